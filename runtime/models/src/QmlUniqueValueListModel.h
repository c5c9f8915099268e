#pragma once

#include "QmlCoreListModel.h"
#include "UniqueValueRendererImpl.h"

#include <QJSValue>

#include <memory>

class QmlUniqueValue;

// The unique values of a unique value renderer ("UniqueValueListModel"), made by the renderer over its core
// list; QML children of the renderer reach the list through append.
class QmlUniqueValueListModel : public QmlCoreListModel<QGVImpl::UniqueValueListImpl, QmlListModelBase>
{
    Q_OBJECT

public:
    enum Role {
        DescriptionRole = Qt::UserRole + 1,
        LabelRole,
        ValuesRole,
    };

    // An empty list gives an empty model that ignores every edit.
    QmlUniqueValueListModel(const std::shared_ptr<QGVImpl::UniqueValueListImpl> &list, QObject *parent);
    ~QmlUniqueValueListModel() override;

    // Nothing for null or without a list; the list and the wrapper share the core object.
    Q_INVOKABLE void append(QmlUniqueValue *uniqueValue);
    Q_INVOKABLE void clear();
    // A new wrapper owned by the script engine; null outside the list.
    Q_INVOKABLE QmlUniqueValue *get(int index) const;
    // Nothing outside 0..count.
    Q_INVOKABLE void insert(int index, QmlUniqueValue *uniqueValue);
    // Nothing unless both rows are in the list.
    Q_INVOKABLE void move(int from, int to);
    // The whole range or nothing.
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlUniqueValue *uniqueValue) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

    // Without a list every index is only enabled.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
signals:
    void uniqueValueAdded(int index);
    void uniqueValueRemoved(int index);

protected:
    void emitAdded(int index) override { emit uniqueValueAdded(index); }
    void emitRemoved(int index) override { emit uniqueValueRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
