#include "QmlDistanceSymbolRangeListModel.h"

#include "QmlDistanceSymbolRange.h"
#include "QmlJavaScriptOwned.h"

QmlDistanceSymbolRangeListModel::QmlDistanceSymbolRangeListModel(
    const std::shared_ptr<QGVImpl::DistanceSymbolRangeListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::DistanceSymbolRangeListImpl::distanceSymbolRangeAdded,
        &QGVImpl::DistanceSymbolRangeListImpl::distanceSymbolRangeRemoved, parent)
{
    addRole(DistanceSymbolRangeRole, "distanceSymbolRange");
}

QmlDistanceSymbolRangeListModel::~QmlDistanceSymbolRangeListModel() = default;

void QmlDistanceSymbolRangeListModel::append(QmlDistanceSymbolRange *range)
{
    if (range && hasList())
        appendElement(range->rtDistanceSymbolRangeImplSP());
}

QmlDistanceSymbolRange *QmlDistanceSymbolRangeListModel::get(int index) const
{
    const auto range = elementAt(index);
    return range ? javaScriptOwned(new QmlDistanceSymbolRange(range, nullptr)) : nullptr;
}

QObject *QmlDistanceSymbolRangeListModel::element(int row) const
{
    return get(row);
}

QObject *QmlDistanceSymbolRangeListModel::wrapperForRow(int row, bool &created) const
{
    const auto range = elementAt(row);
    created = range != nullptr;
    return range ? new QmlDistanceSymbolRange(range, nullptr) : nullptr;
}

QVariant QmlDistanceSymbolRangeListModel::roleValue(QObject *wrapper, int role) const
{
    // The row's wrapper is the frame's and goes after the call; the role hands out one of its own.
    auto *range = qobject_cast<QmlDistanceSymbolRange *>(wrapper);
    if (role == DistanceSymbolRangeRole && range)
        return QVariant::fromValue(
            javaScriptOwned(new QmlDistanceSymbolRange(range->rtDistanceSymbolRangeImplSP(), nullptr)));
    return QVariant();
}

void QmlDistanceSymbolRangeListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
