/*
 * Shows a list of portal items to QML for reading only, by forwarding to an inner model that does
 * the real work. Row count, roles, data, wrappers and the error are all asked of the inner model
 * on each call, so nothing here can fall out of step with it. Its change and error signals are
 * passed on, except during updatePortalItems, where this model announces the reset itself.
 */
#include "QmlImmutablePortalItemListModel.h"

#include "PortalItemListImpl.h"
#include "QmlError.h"
#include "QmlPortalItem.h"
#include "QmlPortalItemListModel.h"

// The inner model is a child of this one, so QObject deletes it and the destructor has nothing to
// do.
QmlImmutablePortalItemListModel::QmlImmutablePortalItemListModel(QObject *parent)
    : QmlListModel(parent)
    , m_inner(new QmlPortalItemListModel(this))
{
    connectSignals();
}

QmlImmutablePortalItemListModel::QmlImmutablePortalItemListModel(
    const std::shared_ptr<const QGVImpl::PortalItemListImpl> &list, QObject *parent)
    : QmlListModel(parent)
    , m_inner(new QmlPortalItemListModel(this))
{
    // Filled before the signals are connected, so the first list raises no forwarded signals.
    m_inner->updatePortalItems(list);
    connectSignals();
}

QmlImmutablePortalItemListModel::~QmlImmutablePortalItemListModel() = default;

void QmlImmutablePortalItemListModel::connectSignals()
{
    // The inner model's rows are this model's rows.
    connect(m_inner, &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QVector<int> &roles) {
            // An index belongs to the model that made it, so the rows are turned into indexes of
            // this model before views see them.
            emit dataChanged(index(topLeft.row()), index(bottomRight.row()), roles);
        });
    connect(m_inner, &QmlListModel::errorChanged, this, &QmlListModel::errorChanged);
}

QmlPortalItem *QmlImmutablePortalItemListModel::get(int index) const
{
    return m_inner->get(index);
}

bool QmlImmutablePortalItemListModel::contains(QmlPortalItem *portalItem) const
{
    return m_inner->contains(portalItem);
}

QJSValue QmlImmutablePortalItemListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

void QmlImmutablePortalItemListModel::updatePortalItems(
    const std::shared_ptr<const QGVImpl::PortalItemListImpl> &list)
{
    // Must be read before the swap, since rows() asks the inner model. Going from 3 items to 5
    // emits countChanged after the reset; going from 4 to 4 gives the reset alone.
    const int before = rows();
    beginResetModel();
    {
        // The inner model resets and counts for itself; only this model's views matter.
        const QSignalBlocker blocker(m_inner);
        m_inner->updatePortalItems(list);
    }
    endResetModel();
    if (rows() != before)
        emit countChanged();
}

QmlPortalItem *QmlImmutablePortalItemListModel::getInternal(int index, bool &created) const
{
    return m_inner->getInternal(index, created);
}

QmlError *QmlImmutablePortalItemListModel::error() const
{
    return m_inner->error();
}

void QmlImmutablePortalItemListModel::setError(const std::shared_ptr<QGVImpl::ErrorImpl> &error)
{
    m_inner->setError(error);
}

QVariant QmlImmutablePortalItemListModel::data(const QModelIndex &index, int role) const
{
    // The index is rebuilt by row for the inner model, which did not make the one passed in.
    return index.isValid() ? m_inner->data(m_inner->index(index.row()), role) : QVariant();
}

bool QmlImmutablePortalItemListModel::setData(const QModelIndex &, const QVariant &, int)
{
    // False is Qt's answer for a write that was not made.
    return false;
}

bool QmlImmutablePortalItemListModel::removeRows(int, int, const QModelIndex &)
{
    return false;
}

QHash<int, QByteArray> QmlImmutablePortalItemListModel::roleNames() const
{
    return m_inner->roleNames();
}

bool QmlImmutablePortalItemListModel::hasList() const
{
    return m_inner->coreList() != nullptr;
}

int QmlImmutablePortalItemListModel::rows() const
{
    return m_inner->rowCount();
}

QObject *QmlImmutablePortalItemListModel::element(int row) const
{
    return m_inner->get(row);
}

QObject *QmlImmutablePortalItemListModel::wrapperForRow(int row, bool &created) const
{
    return m_inner->getInternal(row, created);
}
