#pragma once

#include "CompositeSymbolImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlError;
class QmlSymbol;

// The symbols of a composite symbol ("SymbolListModel"), over its core list: append and get, a new wrapper
// of the symbol's kind at every get, and the frame's edits.
class QmlSymbolListModel : public QmlCoreListModel<QGVImpl::SymbolListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role { SymbolUrlRole = Qt::UserRole + 1 };

    QmlSymbolListModel(const std::shared_ptr<QGVImpl::SymbolListImpl> &list, QObject *parent);
    ~QmlSymbolListModel() override;

    // Nothing for null or without a list; the list and the symbol share the core object.
    Q_INVOKABLE void append(QmlSymbol *symbol);
    // A new wrapper owned by the script engine; null outside the list.
    Q_INVOKABLE QmlSymbol *get(int index) const;
    Q_INVOKABLE void clear();
    // Nothing outside 0..count.
    Q_INVOKABLE void insert(int index, QmlSymbol *symbol);
    // Nothing unless both rows are in the list.
    Q_INVOKABLE void move(int from, int to);
    // The whole range or nothing.
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlSymbol *symbol) const;
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

    // Read from the core list: showing the rows makes no symbol wrappers.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // No role is writable.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void symbolAdded(int index);
    void symbolRemoved(int index);

protected:
    void emitAdded(int index) override { emit symbolAdded(index); }
    void emitRemoved(int index) override { emit symbolRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
