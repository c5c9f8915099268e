#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QJsonObject>
#include <QMetaType>

#include <memory>

namespace QGVImpl {

// One privilege of a user: {"realm", "role", "typeName"}, each the name of its enumeration member with a
// small first letter ({"realm": "portal", "role": "user", "typeName": "createItem"}).
class PortalPrivilegeImpl : public ObjectImpl
{
    Q_OBJECT

public:
    explicit PortalPrivilegeImpl(const QJsonObject &json = QJsonObject());
    ~PortalPrivilegeImpl() override;

    Qelvo::TerrikRuntime::PortalPrivilegeRealm realm() const { return m_realm; }
    Qelvo::TerrikRuntime::PortalPrivilegeRole role() const { return m_role; }
    Qelvo::TerrikRuntime::PortalPrivilegeType type() const { return m_type; }
    QString typeName() const { return m_typeName; }

private:
    Qelvo::TerrikRuntime::PortalPrivilegeRealm m_realm;
    Qelvo::TerrikRuntime::PortalPrivilegeRole m_role;
    Qelvo::TerrikRuntime::PortalPrivilegeType m_type;
    QString m_typeName;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalPrivilegeImpl>)
