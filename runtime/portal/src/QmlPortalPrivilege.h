/*
 * Exposes a core privilege to QML as constant properties, three of them enums from QmlEnums. There
 * are no setters and no notify signals, and the core object is shared with whoever else holds it.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QDateTime>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class PortalPrivilegeImpl;
} // namespace QGVImpl

// One privilege of a portal user ("PortalPrivilege").
class QmlPortalPrivilege : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::PortalPrivilegeRealm realm READ realm CONSTANT)
    Q_PROPERTY(QmlEnums::PortalPrivilegeRole role READ role CONSTANT)
    Q_PROPERTY(QmlEnums::PortalPrivilegeType type READ type CONSTANT)
    Q_PROPERTY(QString typeName READ typeName CONSTANT)

public:
    QmlPortalPrivilege(const std::shared_ptr<QGVImpl::PortalPrivilegeImpl> &impl, QObject *parent);
    ~QmlPortalPrivilege() override;

    // Returns the same core object under its base type, sharing ownership rather than making a
    // copy of the object.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::PortalPrivilegeImpl *rtPortalPrivilegeImpl() { return m_impl.get(); }
    const QGVImpl::PortalPrivilegeImpl *rtPortalPrivilegeImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PortalPrivilegeImpl> rtPortalPrivilegeImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::PortalPrivilegeImpl> rtPortalPrivilegeImplSP() const { return m_impl; }

    QmlEnums::PortalPrivilegeRealm realm() const;
    QmlEnums::PortalPrivilegeRole role() const;
    QmlEnums::PortalPrivilegeType type() const;
    QString typeName() const;

private:
    // Set in the constructor and not reassigned by this class, which suits the CONSTANT
    // properties: QML does not watch them for changes.
    std::shared_ptr<QGVImpl::PortalPrivilegeImpl> m_impl;
};
