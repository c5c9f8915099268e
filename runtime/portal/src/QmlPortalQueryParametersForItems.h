/*
 * Declares item search parameters for creation in QML or for wrapping a core object that already
 * exists. State lives in the core object held by the base class, and the accessors here reach it
 * through a typed cast.
 */
#pragma once

#include "QmlPortalQueryParameters.h"

#include <QVariantList>

namespace QGVImpl {
class PortalQueryParametersForItemsImpl;
} // namespace QGVImpl

// An item search ("PortalQueryParametersForItems"). Made by QML, its criteria also emit queryChanged.
class QmlPortalQueryParametersForItems : public QmlPortalQueryParameters
{
    Q_OBJECT

    Q_PROPERTY(QString groupId READ groupId WRITE setGroupId NOTIFY groupIdChanged)
    Q_PROPERTY(QString itemId READ itemId WRITE setItemId NOTIFY itemIdChanged)
    Q_PROPERTY(QString owner READ owner WRITE setOwner NOTIFY ownerChanged)
    // PortalItemType values; each element written goes through toInt (0 when it does not convert).
    Q_PROPERTY(QVariantList types READ types WRITE setTypes NOTIFY typesChanged)

public:
    // Makes its own core object, so two instances created in QML share no criteria.
    Q_INVOKABLE explicit QmlPortalQueryParametersForItems(QObject *parent = nullptr);
    QmlPortalQueryParametersForItems(
        const std::shared_ptr<QGVImpl::PortalQueryParametersForItemsImpl> &impl, QObject *parent);
    ~QmlPortalQueryParametersForItems() override;

    // Shares ownership with the base, so the result stays usable after the wrapper is destroyed.
    std::shared_ptr<QGVImpl::PortalQueryParametersForItemsImpl> rtPortalQueryParametersForItemsImplSP() const;

    QString groupId() const;
    void setGroupId(const QString &groupId);
    QString itemId() const;
    void setItemId(const QString &itemId);
    QString owner() const;
    void setOwner(const QString &owner);
    QVariantList types() const;
    // Replaces the whole list; there is no call here to add or remove a single type.
    void setTypes(const QVariantList &types);

signals:
    void groupIdChanged();
    void itemIdChanged();
    void ownerChanged();
    void typesChanged();

private:
    // Dereferenced unchecked by the accessors, so the wrapped core object must not be null.
    QGVImpl::PortalQueryParametersForItemsImpl *items() const;
};
