#include "QmlPortalGroupListModel.h"

#include "CreateModeOneToOne.h"
#include "QmlPortalGroup.h"

QmlPortalGroupListModel::QmlPortalGroupListModel(
    const std::shared_ptr<QGVImpl::PortalGroupListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::PortalGroupListImpl::portalGroupAdded,
        &QGVImpl::PortalGroupListImpl::portalGroupRemoved, parent)
{ }

QmlPortalGroupListModel::~QmlPortalGroupListModel() = default;

QmlPortalGroup *QmlPortalGroupListModel::get(int index) const
{
    return CreateModeOneToOne::wrapperFor<QmlPortalGroup>(elementAt(index));
}

QObject *QmlPortalGroupListModel::element(int row) const
{
    return get(row);
}

QObject *QmlPortalGroupListModel::wrapperForRow(int row, bool &created) const
{
    const auto element = elementAt(row);
    return oneToOneWrapper<QmlPortalGroup>(
        element, [](const Element &impl) { return CreateModeOneToOne::wrapperFor<QmlPortalGroup>(impl); },
        created);
}

QVariant QmlPortalGroupListModel::roleValue(QObject *, int) const
{
    return QVariant();
}

void QmlPortalGroupListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
