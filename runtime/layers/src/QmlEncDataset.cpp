/*
 * Presents one chart of an exchange set as read-only values taken straight from the shared core
 * dataset. Nothing is cached here, and a missing core object yields false, an empty string or
 * null.
 */
#include "QmlEncDataset.h"

#include "EncDatasetImpl.h"
#include "EnvelopeImpl.h"
#include "QmlEnvelope.h"
#include "QmlJavaScriptOwned.h"

QmlEncDataset::QmlEncDataset(const std::shared_ptr<QGVImpl::EncDatasetImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    // Records this wrapper on the core object, so that a later lookup can return it instead of
    // building another.
    if (m_impl)
        m_impl->setOuter(this);
}

QmlEncDataset::~QmlEncDataset() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlEncDataset::rtObjectImplSP() const
{
    return m_impl;
}

QmlEncDataset *QmlEncDataset::wrap(const std::shared_ptr<QGVImpl::EncDatasetImpl> &impl)
{
    return wrapperFor<QmlEncDataset>(impl);
}

bool QmlEncDataset::authorized() const
{
    return m_impl && m_impl->authorized();
}

QString QmlEncDataset::description() const
{
    return m_impl ? m_impl->description() : QString();
}

QmlEnvelope *QmlEncDataset::extent() const
{
    // The envelope is wrapped anew on each call, so callers should not compare results by
    // identity.
    return m_impl ? javaScriptOwned<QmlEnvelope>(m_impl->extent()) : nullptr;
}

QString QmlEncDataset::name() const
{
    return m_impl ? m_impl->name() : QString();
}

QString QmlEncDataset::volumeName() const
{
    return m_impl ? m_impl->volumeName() : QString();
}
