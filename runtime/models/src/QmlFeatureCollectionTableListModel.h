#pragma once

#include "FeatureCollectionTableListImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlError;
class QmlFeatureCollectionTable;

// The tables of a feature collection ("FeatureCollectionTableListModel"), made by the collection over its
// core list. Rows read and write through the tables' one wrappers; the role title is writable. Tables still
// loading when they join are watched: the end of their loading changes their row and sets the model's error
// (a cleared error is not announced).
class QmlFeatureCollectionTableListModel : public QmlCoreListModel<QGVImpl::FeatureCollectionTableListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role { TitleRole = Qt::UserRole + 1 };

    // An empty list gives an empty model that ignores every edit.
    QmlFeatureCollectionTableListModel(
        const std::shared_ptr<QGVImpl::FeatureCollectionTableListImpl> &list, QObject *parent);
    ~QmlFeatureCollectionTableListModel() override;

    Q_INVOKABLE void append(QmlFeatureCollectionTable *featureCollectionTable);
    Q_INVOKABLE void clear();
    // The table's one wrapper; null outside the list.
    Q_INVOKABLE QmlFeatureCollectionTable *get(int index) const;
    Q_INVOKABLE void insert(int index, QmlFeatureCollectionTable *featureCollectionTable);
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlFeatureCollectionTable *featureCollectionTable) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

signals:
    void featureCollectionTableAdded(int index);
    void featureCollectionTableRemoved(int index);

protected:
    void emitAdded(int index) override { emit featureCollectionTableAdded(index); }
    void emitRemoved(int index) override { emit featureCollectionTableRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
