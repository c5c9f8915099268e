#include "QmlPortalItemListModel.h"

#include "CreateModeOneToOne.h"
#include "QmlPortalItem.h"

QmlPortalItemListModel::QmlPortalItemListModel(
    const std::shared_ptr<QGVImpl::PortalItemListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::PortalItemListImpl::portalItemAdded,
        &QGVImpl::PortalItemListImpl::portalItemRemoved, parent)
{ }

QmlPortalItemListModel::~QmlPortalItemListModel() = default;

QmlPortalItem *QmlPortalItemListModel::get(int index) const
{
    return CreateModeOneToOne::wrapperFor<QmlPortalItem>(elementAt(index));
}

QObject *QmlPortalItemListModel::element(int row) const
{
    return get(row);
}

QObject *QmlPortalItemListModel::wrapperForRow(int row, bool &created) const
{
    const auto element = elementAt(row);
    return oneToOneWrapper<QmlPortalItem>(
        element, [](const Element &impl) { return CreateModeOneToOne::wrapperFor<QmlPortalItem>(impl); },
        created);
}

QVariant QmlPortalItemListModel::roleValue(QObject *, int) const
{
    return QVariant();
}

void QmlPortalItemListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
