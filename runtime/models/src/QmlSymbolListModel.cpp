#include "QmlSymbolListModel.h"

#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"

QmlSymbolListModel::QmlSymbolListModel(const std::shared_ptr<QGVImpl::SymbolListImpl> &list, QObject *parent)
    : QmlCoreListModel(
        list, &QGVImpl::SymbolListImpl::symbolAdded, &QGVImpl::SymbolListImpl::symbolRemoved, parent)
{
    addRole(SymbolRole, "symbol");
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
