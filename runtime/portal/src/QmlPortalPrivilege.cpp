/*
 * Answers the privilege properties from the core object on each read, without a null check, so a
 * wrapper needs a core object from the start.
 */
#include "QmlPortalPrivilege.h"

#include "PortalPrivilegeImpl.h"

QmlPortalPrivilege::QmlPortalPrivilege(
    const std::shared_ptr<QGVImpl::PortalPrivilegeImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlPortalPrivilege::~QmlPortalPrivilege() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPortalPrivilege::rtObjectImplSP() const
{
    return m_impl;
}

QmlEnums::PortalPrivilegeRealm QmlPortalPrivilege::realm() const
{
    // The cast carries the number over unchanged, so both enums must give the same value to the
    // same realm; role and type rely on this too.
    return static_cast<QmlEnums::PortalPrivilegeRealm>(m_impl->realm());
}

QmlEnums::PortalPrivilegeRole QmlPortalPrivilege::role() const
{
    return static_cast<QmlEnums::PortalPrivilegeRole>(m_impl->role());
}

QmlEnums::PortalPrivilegeType QmlPortalPrivilege::type() const
{
    return static_cast<QmlEnums::PortalPrivilegeType>(m_impl->type());
}

QString QmlPortalPrivilege::typeName() const
{
    return m_impl->typeName();
}
