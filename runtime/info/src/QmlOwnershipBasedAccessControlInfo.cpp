/*
 * Passes each permission question on to the shared implementation and returns its answer
 * unchanged. The permissions are not combined or enforced here; the class only reports them. A
 * non-null implementation is a precondition of the flag getters, which dereference it directly.
 */
#include "QmlOwnershipBasedAccessControlInfo.h"

#include "OwnershipBasedAccessControlInfoImpl.h"
#include "QmlDescriptionList.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNumberForms.h"

QmlOwnershipBasedAccessControlInfo::QmlOwnershipBasedAccessControlInfo(
    const std::shared_ptr<QGVImpl::OwnershipBasedAccessControlInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlOwnershipBasedAccessControlInfo::~QmlOwnershipBasedAccessControlInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlOwnershipBasedAccessControlInfo::rtObjectImplSP() const
{
    // Adds an owner rather than lending a pointer, so the caller's copy keeps the implementation
    // alive after this wrapper is gone.
    return m_impl;
}

bool QmlOwnershipBasedAccessControlInfo::allowAnonymousToUpdate() const
{
    return m_impl->allowAnonymousToUpdate();
}

bool QmlOwnershipBasedAccessControlInfo::allowAnonymousToDelete() const
{
    return m_impl->allowAnonymousToDelete();
}

bool QmlOwnershipBasedAccessControlInfo::allowOthersToDelete() const
{
    return m_impl->allowOthersToDelete();
}

bool QmlOwnershipBasedAccessControlInfo::allowOthersToQuery() const
{
    return m_impl->allowOthersToQuery();
}

bool QmlOwnershipBasedAccessControlInfo::allowOthersToUpdate() const
{
    return m_impl->allowOthersToUpdate();
}
