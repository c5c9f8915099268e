/*
 * Reports the editor tracking rules as plain flags read from the shared implementation object. It
 * does not combine or enforce them: a getter returns its flag as the implementation gives it,
 * whatever the others say.
 */
#include "QmlEditorTrackingInfo.h"

#include "EditorTrackingInfoImpl.h"
#include "QmlDescriptionList.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNumberForms.h"

QmlEditorTrackingInfo::QmlEditorTrackingInfo(
    const std::shared_ptr<QGVImpl::EditorTrackingInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlEditorTrackingInfo::~QmlEditorTrackingInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlEditorTrackingInfo::rtObjectImplSP() const
{
    return m_impl;
}

bool QmlEditorTrackingInfo::allowAnonymousToDelete() const
{
    return m_impl->allowAnonymousToDelete();
}

bool QmlEditorTrackingInfo::allowAnonymousToUpdate() const
{
    return m_impl->allowAnonymousToUpdate();
}

bool QmlEditorTrackingInfo::allowOthersToDelete() const
{
    return m_impl->allowOthersToDelete();
}

bool QmlEditorTrackingInfo::allowOthersToUpdate() const
{
    return m_impl->allowOthersToUpdate();
}

bool QmlEditorTrackingInfo::editorTrackingEnabled() const
{
    // This wrapper does not mask the other flags with this one, so a caller that needs the
    // effective rule has to look at both.
    return m_impl->editorTrackingEnabled();
}

bool QmlEditorTrackingInfo::ownershipBasedAccessControlEnabled() const
{
    return m_impl->ownershipBasedAccessControlEnabled();
}
