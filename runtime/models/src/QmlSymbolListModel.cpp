#include "QmlSymbolListModel.h"

#include "QmlError.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"

QmlSymbolListModel::QmlSymbolListModel(const std::shared_ptr<QGVImpl::SymbolListImpl> &list, QObject *parent)
    : QmlCoreListModel(
        list, &QGVImpl::SymbolListImpl::symbolAdded, &QGVImpl::SymbolListImpl::symbolRemoved, parent)
{
    addRole(SymbolRole, "symbol");
    // An empty error clears the error silently.
    setErrorSignal(ErrorSignal::OnlyForError);
}

QmlSymbolListModel::~QmlSymbolListModel() = default;

void QmlSymbolListModel::append(QmlSymbol *symbol)
{
    if (symbol && symbol->rtSymbolImplSP() && hasList())
        appendElement(symbol->rtSymbolImplSP());
}

QmlSymbol *QmlSymbolListModel::get(int index) const
{
    return QmlSymbolFactory::create(elementAt(index));
}

void QmlSymbolListModel::clear()
{
    clearElements();
}

void QmlSymbolListModel::insert(int index, QmlSymbol *symbol)
{
    if (symbol)
        insertElement(index, symbol->rtSymbolImplSP());
}

void QmlSymbolListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlSymbolListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlSymbolListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlSymbolListModel::contains(QmlSymbol *symbol) const
{
    return symbol && containsElement(symbol->rtSymbolImplSP());
}

QJSValue QmlSymbolListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlSymbolListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

bool QmlSymbolListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return QAbstractListModel::setData(index, value, role);
}

QObject *QmlSymbolListModel::element(int row) const
{
    return get(row);
}

QObject *QmlSymbolListModel::wrapperForRow(int row, bool &created) const
{
    QmlSymbol *symbol = QmlSymbolFactory::create(elementAt(row));
    created = symbol != nullptr;
    return symbol;
}

QVariant QmlSymbolListModel::roleValue(QObject *wrapper, int role) const
{
    // The row's wrapper is the frame's and goes after the call; the role hands out one of its own.
    auto *symbol = qobject_cast<QmlSymbol *>(wrapper);
    if (role == SymbolRole && symbol)
        return QVariant::fromValue(QmlSymbolFactory::create(symbol->rtSymbolImplSP()));
    return QVariant();
}

void QmlSymbolListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
