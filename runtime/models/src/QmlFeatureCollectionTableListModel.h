#pragma once

#include "FeatureCollectionTableListImpl.h"
#include "QmlCoreListModel.h"

#include <memory>

class QmlFeatureCollectionTable;

// The tables of a feature collection ("FeatureCollectionTableListModel"), made by the collection over its
// core list. Rows read the tables' one wrappers.
class QmlFeatureCollectionTableListModel : public QmlCoreListModel<QGVImpl::FeatureCollectionTableListImpl>
{
    Q_OBJECT

public:
    enum Role { TitleRole = Qt::UserRole + 1, LoadStatusRole };

    // An empty list gives an empty model that ignores every edit.
    QmlFeatureCollectionTableListModel(
        const std::shared_ptr<QGVImpl::FeatureCollectionTableListImpl> &list, QObject *parent);
    ~QmlFeatureCollectionTableListModel() override;

    Q_INVOKABLE void append(QmlFeatureCollectionTable *table);
    // The table's one wrapper; null outside the list.
    Q_INVOKABLE QmlFeatureCollectionTable *get(int index) const;

signals:
    void featureCollectionTableAdded(int index);
    void featureCollectionTableRemoved(int index);

protected:
    void emitAdded(int index) override { emit featureCollectionTableAdded(index); }
    void emitRemoved(int index) override { emit featureCollectionTableRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *, const QModelIndex &, const QVariant &, int) override { }
};
