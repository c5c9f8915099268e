/*
 * Exposes a core list of distance symbol ranges to QML as an editable list model. The edit methods
 * take the core object out of the wrapper they get and pass it to the base class, which works on
 * the core list. Reading a role goes through wrapperForRow and then roleValue; writing one ends in
 * writeRole, which calls roleChanged only after something was written. Wrappers are made per
 * request here, so two of them can stand for the same range.
 */
#include "QmlDistanceSymbolRangeListModel.h"

#include "QmlDistanceSymbolRange.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSymbol.h"

// The core list's added and removed signals go to the base as member pointers; the base's
// emitAdded and emitRemoved hooks turn into this model's own signals.
QmlDistanceSymbolRangeListModel::QmlDistanceSymbolRangeListModel(
    const std::shared_ptr<QGVImpl::DistanceSymbolRangeListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::DistanceSymbolRangeListImpl::distanceSymbolRangeAdded,
        &QGVImpl::DistanceSymbolRangeListImpl::distanceSymbolRangeRemoved, parent)
{
    addRole(MaxDistanceRole, "maxDistance");
    addRole(MinDistanceRole, "minDistance");
    addRole(SymbolRole, "symbol");
}

QmlDistanceSymbolRangeListModel::~QmlDistanceSymbolRangeListModel() = default;

void QmlDistanceSymbolRangeListModel::append(QmlDistanceSymbolRange *distanceSymbolRange)
{
    // The wrapper is dereferenced for its core object, so null has to be turned away first.
    if (distanceSymbolRange)
        appendElement(distanceSymbolRange->rtDistanceSymbolRangeImplSP());
}

void QmlDistanceSymbolRangeListModel::clear()
{
    clearElements();
}

QmlDistanceSymbolRange *QmlDistanceSymbolRangeListModel::get(int index) const
{
    return javaScriptOwned<QmlDistanceSymbolRange>(elementAt(index));
}

void QmlDistanceSymbolRangeListModel::insert(int index, QmlDistanceSymbolRange *distanceSymbolRange)
{
    if (distanceSymbolRange)
        insertElement(index, distanceSymbolRange->rtDistanceSymbolRangeImplSP());
}

void QmlDistanceSymbolRangeListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlDistanceSymbolRangeListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlDistanceSymbolRangeListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlDistanceSymbolRangeListModel::contains(QmlDistanceSymbolRange *distanceSymbolRange) const
{
    // The search is for the core object, so another wrapper over the same range counts as
    // contained.
    return distanceSymbolRange && containsElement(distanceSymbolRange->rtDistanceSymbolRangeImplSP());
}

void QmlDistanceSymbolRangeListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    setElementProperty(index, property, value);
}

QJSValue QmlDistanceSymbolRangeListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlDistanceSymbolRangeListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

QObject *QmlDistanceSymbolRangeListModel::element(int row) const
{
    return get(row);
}

QObject *QmlDistanceSymbolRangeListModel::wrapperForRow(int row, bool &created) const
{
    // Unlike get, this makes a wrapper without a parent and without giving it to the script
    // engine; created tells the caller that it is a new one.
    const auto entry = elementAt(row);
    created = entry != nullptr;
    return entry ? new QmlDistanceSymbolRange(entry, nullptr) : nullptr;
}

QVariant QmlDistanceSymbolRangeListModel::roleValue(QObject *wrapper, int role) const
{
    // The cast is unchecked and relies on wrapperForRow making nothing but this type.
    const auto *w = static_cast<QmlDistanceSymbolRange *>(wrapper);
    switch (role) {
    case MaxDistanceRole:
        return w->maxDistance();
    case MinDistanceRole:
        return w->minDistance();
    case SymbolRole:
        return QVariant::fromValue(javaScriptOwned(w->symbol()));
    default:
        return QVariant();
    }
}

void QmlDistanceSymbolRangeListModel::writeRole(
    QObject *wrapper, const QModelIndex &index, const QVariant &value, int role)
{
    using W = QmlDistanceSymbolRange;
    auto *w = static_cast<W *>(wrapper);
    switch (role) {
    case MaxDistanceRole:
        // A false result means nothing was written, and the early return then skips roleChanged at
        // the end.
        if (!writeWhenChanged(w, &W::maxDistance, &W::setMaxDistance, value.toDouble()))
            return;
        break;
    case MinDistanceRole:
        if (!writeWhenChanged(w, &W::minDistance, &W::setMinDistance, value.toDouble()))
            return;
        break;
    case SymbolRole: {
        // A symbol is written, null clears the range's symbol; anything else (an object that is no symbol,
        // a number, a text) changes nothing, as does null on a range without a symbol.
        QObject *object = value.value<QObject *>();
        // A second try for a value that holds a symbol pointer but gave no object in the first
        // conversion.
        if (!object && value.canConvert<QmlSymbol *>())
            object = value.value<QmlSymbol *>();
        // Null here can mean no object at all or an object of another type; the block below tells
        // them apart.
        auto *symbol = qobject_cast<QmlSymbol *>(object);
        if (!symbol) {
            // The number 5 gives no object and does not convert to an object pointer, so it is no
            // null and is ignored. A null object pointer does convert, so it counts as a request
            // to clear.
            const bool null
                = !object && (value.userType() == QMetaType::Nullptr || value.canConvert<QObject *>());
            if (!null || !w->rtDistanceSymbolRangeImplSP()->symbol())
                return;
        }
        // The symbol is null when the range is being cleared. A symbol that is set is not compared
        // with the present one, so writing the same one again is announced as well.
        w->setSymbol(symbol);
        break;
    }
    default:
        return;
    }
    roleChanged(index, role);
}
