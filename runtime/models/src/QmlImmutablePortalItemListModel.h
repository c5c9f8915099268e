#pragma once

#include "QmlListModel.h"

#include <QJSValue>

#include <memory>

namespace QGVImpl {
class ErrorImpl;
class PortalItemListImpl;
} // namespace QGVImpl

class QmlError;
class QmlPortalItem;
class QmlPortalItemListModel;

// A read-only list of portal items ("ImmutablePortalItemListModel") whose owner replaces the whole list.
// It reads through an inner portal item list model, its child, and offers none of its edits.
class QmlImmutablePortalItemListModel : public QmlListModel
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    explicit QmlImmutablePortalItemListModel(QObject *parent);
    QmlImmutablePortalItemListModel(
        const std::shared_ptr<const QGVImpl::PortalItemListImpl> &list, QObject *parent);
    ~QmlImmutablePortalItemListModel() override;

    // The item's one wrapper: the existing one, else a new one owned by the script engine; null outside
    // the list.
    Q_INVOKABLE QmlPortalItem *get(int index) const;
    Q_INVOKABLE bool contains(QmlPortalItem *portalItem) const;
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance = QJSValue());

    // Replaces the list inside one model reset; countChanged follows when the count changed.
    void updatePortalItems(const std::shared_ptr<const QGVImpl::PortalItemListImpl> &list);
    QmlPortalItem *getInternal(int index, bool &created) const;
    // The inner model's error.
    QmlError *error() const;
    void setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    bool hasList() const override;
    int rows() const override;
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *, int) const override { return QVariant(); }
    void writeRole(QObject *, const QModelIndex &, const QVariant &, int) override { }
    void removeElements(int, int) override { }

private:
    void connectSignals();

    QmlPortalItemListModel *m_inner;
};
