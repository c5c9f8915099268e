/*
 * Forwards each capability flag of a feature service from a shared impl to QML, without caching or
 * combining the flags, so every call asks the impl again.
 */
#include "QmlSyncCapabilities.h"

#include "QmlDescriptionList.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNumberForms.h"
#include "SyncCapabilitiesImpl.h"

// A null impl is not replaced by a default: every flag getter dereferences m_impl, so callers must
// pass a real one.
QmlSyncCapabilities::QmlSyncCapabilities(
    const std::shared_ptr<QGVImpl::SyncCapabilitiesImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

// Drops only this wrapper's share; the impl lives on while other holders remain.
QmlSyncCapabilities::~QmlSyncCapabilities() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlSyncCapabilities::rtObjectImplSP() const
{
    return m_impl;
}

bool QmlSyncCapabilities::supportsAsync() const
{
    return m_impl->supportsAsync();
}

bool QmlSyncCapabilities::supportsRegisteringExistingData() const
{
    return m_impl->supportsRegisteringExistingData();
}

bool QmlSyncCapabilities::supportsRollbackOnFailure() const
{
    return m_impl->supportsRollbackOnFailure();
}

bool QmlSyncCapabilities::supportsSyncDirectionControl() const
{
    return m_impl->supportsSyncDirectionControl();
}

bool QmlSyncCapabilities::supportsSyncModelGeodatabase() const
{
    return m_impl->supportsSyncModelGeodatabase();
}

bool QmlSyncCapabilities::supportsSyncModelLayer() const
{
    return m_impl->supportsSyncModelLayer();
}

bool QmlSyncCapabilities::supportsSyncModelNone() const
{
    return m_impl->supportsSyncModelNone();
}

bool QmlSyncCapabilities::supportsAttachmentsSyncDirection() const
{
    return m_impl->supportsAttachmentsSyncDirection();
}
