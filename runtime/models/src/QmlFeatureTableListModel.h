#pragma once

#include "FeatureTableListImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlError;
class QmlFeatureTable;

// The feature tables of a map or scene ("FeatureTableListModel"), made by their owner over its core list.
// Rows read the tables' one wrappers; no role is writable. Tables still loading when they join are watched:
// the end of their loading changes their row and sets the model's error.
class QmlFeatureTableListModel : public QmlCoreListModel<QGVImpl::FeatureTableListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        GeometryTypeRole,
        HasGeometryRole,
        EditableRole,
        NumberOfFeaturesRole,
        LoadErrorRole,
        LoadStatusRole
    };

    // An empty list gives an empty model that ignores every edit.
    QmlFeatureTableListModel(const std::shared_ptr<QGVImpl::FeatureTableListImpl> &list, QObject *parent);
    ~QmlFeatureTableListModel() override;

    Q_INVOKABLE void append(QmlFeatureTable *featureTable);
    Q_INVOKABLE void clear();
    // The table's one wrapper; null outside the list and for table kinds without a wrapper.
    Q_INVOKABLE QmlFeatureTable *get(int index) const;
    // No role is writable: rows change through setProperty or the tables themselves.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Q_INVOKABLE void insert(int index, QmlFeatureTable *featureTable);
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlFeatureTable *featureTable) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

signals:
    void featureTableAdded(int index);
    void featureTableRemoved(int index);

protected:
    void emitAdded(int index) override { emit featureTableAdded(index); }
    void emitRemoved(int index) override { emit featureTableRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *, const QModelIndex &, const QVariant &, int) override { }
};
