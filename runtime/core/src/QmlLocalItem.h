/*
 * Adds three read-only properties for local items to the general item wrapper. It stores no
 * pointer of its own: the core object comes from the base class, and the accessors cast it down.
 */
#pragma once

#include "QmlTerrikItem.h"

namespace QGVImpl {
// Incomplete here, so the downcasts are defined in the .cpp, where the full class is visible.
class LocalItemImpl;
} // namespace QGVImpl

// An item inside a mobile map package ("LocalItem").
class QmlLocalItem : public QmlTerrikItem
{
    Q_OBJECT

    Q_PROPERTY(QString originalPortalItemId READ originalPortalItemId CONSTANT)
    Q_PROPERTY(QmlEnums::LocalItemType localItemType READ localItemType CONSTANT)
    Q_PROPERTY(QUrl path READ path CONSTANT)

public:
    QmlLocalItem(const std::shared_ptr<QGVImpl::LocalItemImpl> &item, QObject *parent);
    ~QmlLocalItem() override;

    QString originalPortalItemId() const;
    QmlEnums::LocalItemType localItemType() const;
    QUrl path() const;

    QGVImpl::LocalItemImpl *rtLocalItemImpl();
    const QGVImpl::LocalItemImpl *rtLocalItemImpl() const;
    std::shared_ptr<QGVImpl::LocalItemImpl> rtLocalItemImplSP();
    std::shared_ptr<QGVImpl::LocalItemImpl> rtLocalItemImplSP() const;
};
