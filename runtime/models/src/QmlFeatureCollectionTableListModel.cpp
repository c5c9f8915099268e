#include "QmlFeatureCollectionTableListModel.h"

#include "QmlFeatureCollectionTable.h"

namespace {

QmlFeatureCollectionTable *collectionTableWrapper(
    const std::shared_ptr<QGVImpl::FeatureCollectionTableImpl> &table)
{
    return CreateModeOneToOne::wrapperFor<QmlFeatureCollectionTable>(table);
}

} // namespace

QmlFeatureCollectionTableListModel::QmlFeatureCollectionTableListModel(
    const std::shared_ptr<QGVImpl::FeatureCollectionTableListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::FeatureCollectionTableListImpl::featureCollectionTableAdded,
        &QGVImpl::FeatureCollectionTableListImpl::featureCollectionTableRemoved, parent)
{
    addRole(TitleRole, "title");
    addRole(LoadStatusRole, "loadStatus");
}

QmlFeatureCollectionTableListModel::~QmlFeatureCollectionTableListModel() = default;

void QmlFeatureCollectionTableListModel::append(QmlFeatureCollectionTable *table)
{
    if (table)
        appendElement(table->rtFeatureCollectionTableImplSP());
}

QmlFeatureCollectionTable *QmlFeatureCollectionTableListModel::get(int index) const
{
    return collectionTableWrapper(elementAt(index));
}

QObject *QmlFeatureCollectionTableListModel::element(int row) const
{
    return collectionTableWrapper(elementAt(row));
}

QObject *QmlFeatureCollectionTableListModel::wrapperForRow(int row, bool &created) const
{
    return oneToOneWrapper<QmlFeatureCollectionTable>(elementAt(row), &collectionTableWrapper, created);
}

QVariant QmlFeatureCollectionTableListModel::roleValue(QObject *wrapper, int role) const
{
    auto *table = qobject_cast<QmlFeatureCollectionTable *>(wrapper);
    if (!table)
        return QVariant();
    switch (role) {
    case TitleRole:
        return table->title();
    case LoadStatusRole:
        return QVariant::fromValue(table->loadStatus());
    default:
        return QVariant();
    }
}
