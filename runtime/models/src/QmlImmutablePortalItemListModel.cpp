#include "QmlImmutablePortalItemListModel.h"

#include "CreateModeOneToOne.h"
#include "PortalItemListImpl.h"
#include "QmlPortalItem.h"

QmlImmutablePortalItemListModel::QmlImmutablePortalItemListModel(QObject *parent)
    : QmlListModel(parent)
{ }

QmlImmutablePortalItemListModel::QmlImmutablePortalItemListModel(
    const std::shared_ptr<const QGVImpl::PortalItemListImpl> &list, QObject *parent)
    : QmlListModel(parent)
    , m_list(list)
{ }

QmlImmutablePortalItemListModel::~QmlImmutablePortalItemListModel() = default;

int QmlImmutablePortalItemListModel::rows() const
{
    return m_list ? m_list->size() : 0;
}

QmlPortalItem *QmlImmutablePortalItemListModel::get(int index) const
{
    return m_list ? CreateModeOneToOne::wrapperFor<QmlPortalItem>(m_list->at(index)) : nullptr;
}

bool QmlImmutablePortalItemListModel::contains(QmlPortalItem *portalItem) const
{
    return m_list && portalItem && m_list->contains(portalItem->rtPortalItemImplSP());
}

QObject *QmlImmutablePortalItemListModel::element(int row) const
{
    return get(row);
}

QObject *QmlImmutablePortalItemListModel::wrapperForRow(int row, bool &created) const
{
    created = false;
    return get(row);
}

void QmlImmutablePortalItemListModel::updatePortalItems(
    const std::shared_ptr<const QGVImpl::PortalItemListImpl> &list)
{
    const int before = rows();
    beginResetModel();
    m_list = list;
    endResetModel();
    if (rows() != before)
        emit countChanged();
}

bool QmlImmutablePortalItemListModel::setData(const QModelIndex &, const QVariant &, int)
{
    return false;
}
