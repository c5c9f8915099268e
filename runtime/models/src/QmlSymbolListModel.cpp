/*
 * Presents a core symbol list as rows with a single role, the address of each symbol's picture.
 * Script edits unwrap the QmlSymbol to its core object and hand that to the inherited element
 * helpers, while get goes the other way through QmlSymbolFactory. The picture takes neither path:
 * data asks the core list by row, and the core list's change signal becomes a dataChanged for that
 * row.
 */
#include "QmlSymbolListModel.h"

#include "QmlError.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"

QmlSymbolListModel::QmlSymbolListModel(const std::shared_ptr<QGVImpl::SymbolListImpl> &list, QObject *parent)
    : QmlCoreListModel(
        list, &QGVImpl::SymbolListImpl::symbolAdded, &QGVImpl::SymbolListImpl::symbolRemoved, parent)
{
    addRole(SymbolUrlRole, "symbolUrl");
    // A row's picture arrives after it was first read.
    if (list) {
        // The row is checked because it comes from the core list: with 3 rows, a report for row 3
        // is dropped instead of sending out an invalid index.
        connect(list.get(), &QGVImpl::SymbolListImpl::symbolUrlChanged, this, [this](int row) {
            if (row >= 0 && row < rowCount())
                emit dataChanged(index(row), index(row), { SymbolUrlRole });
        });
    }
    // An empty error clears the error silently.
    setErrorSignal(ErrorSignal::OnlyForError);
}

QmlSymbolListModel::~QmlSymbolListModel() = default;

void QmlSymbolListModel::append(QmlSymbol *symbol)
{
    // A wrapper that holds no core symbol is ignored just like null.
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
    // Qt's own implementation refuses the write and returns false, so writeRole is not reached
    // from here.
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

QVariant QmlSymbolListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, so the element check covers it along with rows past the end.
    if (role != SymbolUrlRole || !elementAt(index.row()))
        return QVariant();
    return coreList()->symbolUrl(index.row());
}

QVariant QmlSymbolListModel::roleValue(QObject *, int) const
{
    // Stays empty because data answers the one role without a wrapper.
    return QVariant();
}

void QmlSymbolListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
