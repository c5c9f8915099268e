#pragma once

#include "QmlCoreListModel.h"
#include "SymbolStyleImpl.h"

#include <QJSValue>

#include <memory>

class QmlError;
class QmlSymbolStyleSearchResult;

// The symbols a style search found ("SymbolStyleSearchResultListModel"): read-only rows with the found
// symbol's describing texts and a picture of it, read straight from the core results. Only a row's picture
// changes, when the core list has made it.
class QmlSymbolStyleSearchResultListModel : public QmlCoreListModel<QGVImpl::SymbolStyleSearchResultListImpl>
{
    Q_OBJECT

    // A search's result never changes.
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role {
        CategoryRole = Qt::UserRole + 1,
        KeyRole,
        NameRole,
        SymbolClassRole,
        TagsRole,
        SymbolUrlRole
    };

    QmlSymbolStyleSearchResultListModel(
        const std::shared_ptr<QGVImpl::SymbolStyleSearchResultListImpl> &list, QObject *parent);
    ~QmlSymbolStyleSearchResultListModel() override;

    // A new wrapper on every call, owned by the script engine; null outside the list.
    Q_INVOKABLE QmlSymbolStyleSearchResult *get(int index) const;
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

protected:
    // The rows never change: there is nothing to tell.
    void emitAdded(int) override { }
    void emitRemoved(int) override { }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *, int) const override { return QVariant(); }
    void writeRole(QObject *, const QModelIndex &, const QVariant &, int) override { }
};
