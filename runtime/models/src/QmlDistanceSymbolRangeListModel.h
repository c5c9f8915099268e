#pragma once

#include "DistanceCompositeSceneSymbolImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlDistanceSymbolRange;

// The distance ranges of a distance composite scene symbol ("DistanceSymbolRangeListModel"), made by the
// symbol over its core list; QML children of the symbol reach the list through append.
class QmlDistanceSymbolRangeListModel
    : public QmlCoreListModel<QGVImpl::DistanceSymbolRangeListImpl, QmlListModelBase>
{
    Q_OBJECT

public:
    enum Role {
        MaxDistanceRole = Qt::UserRole + 1,
        MinDistanceRole,
        SymbolRole,
    };

    // An empty list gives an empty model that ignores every edit.
    QmlDistanceSymbolRangeListModel(
        const std::shared_ptr<QGVImpl::DistanceSymbolRangeListImpl> &list, QObject *parent);
    ~QmlDistanceSymbolRangeListModel() override;

    // Nothing for null or without a list; the list and the wrapper share the core object.
    Q_INVOKABLE void append(QmlDistanceSymbolRange *distanceSymbolRange);
    Q_INVOKABLE void clear();
    // A new wrapper owned by the script engine; null outside the list.
    Q_INVOKABLE QmlDistanceSymbolRange *get(int index) const;
    // Nothing outside 0..count.
    Q_INVOKABLE void insert(int index, QmlDistanceSymbolRange *distanceSymbolRange);
    // Nothing unless both rows are in the list.
    Q_INVOKABLE void move(int from, int to);
    // The whole range or nothing.
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlDistanceSymbolRange *distanceSymbolRange) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

signals:
    void distanceSymbolRangeAdded(int index);
    void distanceSymbolRangeRemoved(int index);

protected:
    void emitAdded(int index) override { emit distanceSymbolRangeAdded(index); }
    void emitRemoved(int index) override { emit distanceSymbolRangeRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
