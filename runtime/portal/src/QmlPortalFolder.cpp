/*
 * Forwards reads of a portal folder to the shared core object and keeps no other state; the
 * getters dereference that pointer directly, so the constructor needs a non-null impl.
 */
#include "QmlPortalFolder.h"

#include "PortalFolderImpl.h"

QmlPortalFolder::QmlPortalFolder(const std::shared_ptr<QGVImpl::PortalFolderImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlPortalFolder::~QmlPortalFolder() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPortalFolder::rtObjectImplSP() const
{
    return m_impl;
}

QDateTime QmlPortalFolder::created() const
{
    return m_impl->created();
}

QString QmlPortalFolder::folderId() const
{
    return m_impl->folderId();
}

QString QmlPortalFolder::title() const
{
    return m_impl->title();
}
