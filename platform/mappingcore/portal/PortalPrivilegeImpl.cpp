/*
 * Builds a privilege from its JSON object by matching three texts to enumeration members through
 * PortalJson::member.
 */
#include "PortalPrivilegeImpl.h"

#include "PortalJson.h"

#include <QMetaEnum>

namespace QGVImpl {

using namespace Qelvo::TerrikRuntime;

// A missing or unfamiliar text gives that field's unknown value, so an empty object is accepted.
// The type name is also kept as text, so a name without a member stays readable through
// typeName().
PortalPrivilegeImpl::PortalPrivilegeImpl(const QJsonObject &json)
    : m_realm(static_cast<PortalPrivilegeRealm>(
        PortalJson::member(QMetaEnum::fromType<PortalPrivilegeRealm>(), "PortalPrivilegeRealm",
            PortalJson::text(json, "realm"), int(PortalPrivilegeRealm::PortalPrivilegeRealmUnknown))))
    , m_role(static_cast<PortalPrivilegeRole>(
          PortalJson::member(QMetaEnum::fromType<PortalPrivilegeRole>(), "PortalPrivilegeRole",
              PortalJson::text(json, "role"), int(PortalPrivilegeRole::PortalPrivilegeRoleUnknown))))
    , m_type(static_cast<PortalPrivilegeType>(
          PortalJson::member(QMetaEnum::fromType<PortalPrivilegeType>(), "PortalPrivilegeType",
              PortalJson::text(json, "typeName"), int(PortalPrivilegeType::PortalPrivilegeTypeUnknown))))
    , m_typeName(PortalJson::text(json, "typeName"))
{ }

PortalPrivilegeImpl::~PortalPrivilegeImpl() = default;

} // namespace QGVImpl
