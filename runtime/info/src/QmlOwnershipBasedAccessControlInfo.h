/*
 * Presents a set of independent permission flags to QML, held by one shared implementation object.
 * As the properties are CONSTANT, a different set of permissions calls for a new wrapper, not a
 * change to this one. The rt accessors let other C++ code borrow the implementation or share its
 * ownership.
 */
#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class OwnershipBasedAccessControlInfoImpl;
} // namespace QGVImpl

// Who may query, update and delete features that others created ("OwnershipBasedAccessControlInfo"),
// read-only.
class QmlOwnershipBasedAccessControlInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool allowAnonymousToUpdate READ allowAnonymousToUpdate CONSTANT REVISION 3)
    Q_PROPERTY(bool allowAnonymousToDelete READ allowAnonymousToDelete CONSTANT REVISION 3)
    Q_PROPERTY(bool allowOthersToDelete READ allowOthersToDelete CONSTANT)
    Q_PROPERTY(bool allowOthersToQuery READ allowOthersToQuery CONSTANT)
    Q_PROPERTY(bool allowOthersToUpdate READ allowOthersToUpdate CONSTANT)

public:
    // The parent follows the usual QObject rule and deletes the wrapper; the implementation goes
    // only when its last shared_ptr does.
    QmlOwnershipBasedAccessControlInfo(
        const std::shared_ptr<QGVImpl::OwnershipBasedAccessControlInfoImpl> &impl, QObject *parent);
    ~QmlOwnershipBasedAccessControlInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed, not to be deleted by the caller; use the SP form where the pointer has to outlast
    // this wrapper.
    QGVImpl::OwnershipBasedAccessControlInfoImpl *rtOwnershipBasedAccessControlInfoImpl()
    {
        return m_impl.get();
    }
    const QGVImpl::OwnershipBasedAccessControlInfoImpl *rtOwnershipBasedAccessControlInfoImpl() const
    {
        return m_impl.get();
    }
    std::shared_ptr<QGVImpl::OwnershipBasedAccessControlInfoImpl> rtOwnershipBasedAccessControlInfoImplSP()
    {
        return m_impl;
    }
    std::shared_ptr<QGVImpl::OwnershipBasedAccessControlInfoImpl>
    rtOwnershipBasedAccessControlInfoImplSP() const
    {
        return m_impl;
    }

    bool allowAnonymousToUpdate() const;
    bool allowAnonymousToDelete() const;
    bool allowOthersToDelete() const;
    bool allowOthersToQuery() const;
    bool allowOthersToUpdate() const;

private:
    // Has no setter, so the wrapper reports on the same implementation from construction to
    // destruction.
    std::shared_ptr<QGVImpl::OwnershipBasedAccessControlInfoImpl> m_impl;
};
