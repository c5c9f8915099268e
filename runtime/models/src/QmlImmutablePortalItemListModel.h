#pragma once

#include "QmlListModel.h"

#include <memory>

namespace QGVImpl {
class PortalItemListImpl;
} // namespace QGVImpl

class QmlPortalItem;

// A read-only list of portal items ("ImmutablePortalItemListModel") whose owner replaces the whole list.
// This least form offers count, get and contains; the rows have no roles yet.
class QmlImmutablePortalItemListModel : public QmlListModel
{
    Q_OBJECT

public:
    explicit QmlImmutablePortalItemListModel(QObject *parent);
    QmlImmutablePortalItemListModel(
        const std::shared_ptr<const QGVImpl::PortalItemListImpl> &list, QObject *parent);
    ~QmlImmutablePortalItemListModel() override;

    // The item's one wrapper: the existing one, else a new one owned by the script engine; null outside
    // the list.
    Q_INVOKABLE QmlPortalItem *get(int index) const;
    Q_INVOKABLE bool contains(QmlPortalItem *portalItem) const;

    // Replaces the list inside one model reset.
    void updatePortalItems(const std::shared_ptr<const QGVImpl::PortalItemListImpl> &list);
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

protected:
    bool hasList() const override { return m_list != nullptr; }
    int rows() const override;
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *, int) const override { return QVariant(); }
    void writeRole(QObject *, const QModelIndex &, const QVariant &, int) override { }
    void removeElements(int, int) override { }

private:
    std::shared_ptr<const QGVImpl::PortalItemListImpl> m_list;
};
