#pragma once

#include "DistanceCompositeSceneSymbolImpl.h"
#include "QmlCoreListModel.h"

#include <memory>

class QmlDistanceSymbolRange;

// The ranges of a distance composite scene symbol ("DistanceSymbolRangeListModel"), over its core list:
// append and get, a new wrapper over the shared range at every get, and the frame's edits.
class QmlDistanceSymbolRangeListModel : public QmlCoreListModel<QGVImpl::DistanceSymbolRangeListImpl>
{
    Q_OBJECT

public:
    enum Role { DistanceSymbolRangeRole = Qt::UserRole + 1 };

    QmlDistanceSymbolRangeListModel(
        const std::shared_ptr<QGVImpl::DistanceSymbolRangeListImpl> &list, QObject *parent);
    ~QmlDistanceSymbolRangeListModel() override;

    // Nothing for null or without a list; the range and the list share the core object.
    Q_INVOKABLE void append(QmlDistanceSymbolRange *range);
    // A new wrapper owned by the script engine; null outside the list.
    Q_INVOKABLE QmlDistanceSymbolRange *get(int index) const;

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
