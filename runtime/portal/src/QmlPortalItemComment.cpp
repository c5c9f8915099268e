/*
 * Reads each property of a portal comment straight from the shared core object and caches nothing.
 * The object passed to the constructor must not be null, because the getters dereference it
 * unchecked.
 */
#include "QmlPortalItemComment.h"

#include "PortalItemCommentImpl.h"

QmlPortalItemComment::QmlPortalItemComment(
    const std::shared_ptr<QGVImpl::PortalItemCommentImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlPortalItemComment::~QmlPortalItemComment() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPortalItemComment::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlPortalItemComment::comment() const
{
    return m_impl->comment();
}

QString QmlPortalItemComment::commentId() const
{
    return m_impl->commentId();
}

QDateTime QmlPortalItemComment::created() const
{
    return m_impl->created();
}

QString QmlPortalItemComment::owner() const
{
    return m_impl->owner();
}
