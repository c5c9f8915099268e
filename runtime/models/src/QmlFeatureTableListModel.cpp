/*
 * Exposes a core list of feature tables to QML, where rows can be added, moved and removed but no
 * role can be written. Edits unwrap the table and pass its core object to the base class. Role
 * reads take the table's one shared wrapper from wrapperForRow and answer in roleValue, which asks
 * the wrapper for all but the load error. Tables that are still loading are watched, so their rows
 * can change without an edit of the list.
 */
#include "QmlFeatureTableListModel.h"

#include "ErrorImpl.h"
#include "QmlFeatureTable.h"

QmlFeatureTableListModel::QmlFeatureTableListModel(
    const std::shared_ptr<QGVImpl::FeatureTableListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::FeatureTableListImpl::featureTableAdded,
        &QGVImpl::FeatureTableListImpl::featureTableRemoved, parent)
{
    // Needed for the roles that depend on loading, such as loadStatus and loadError: without it a
    // row would not be refreshed when its table finishes.
    watchLoading({});
    addRole(NameRole, "name");
    addRole(GeometryTypeRole, "geometryType");
    addRole(HasGeometryRole, "hasGeometry");
    addRole(EditableRole, "editable");
    addRole(NumberOfFeaturesRole, "numberOfFeatures");
    addRole(LoadErrorRole, "loadError");
    addRole(LoadStatusRole, "loadStatus");
}

QmlFeatureTableListModel::~QmlFeatureTableListModel() = default;

void QmlFeatureTableListModel::append(QmlFeatureTable *featureTable)
{
    if (featureTable)
        appendElement(featureTable->rtFeatureTableImplSP());
}

void QmlFeatureTableListModel::clear()
{
    clearElements();
}

QmlFeatureTable *QmlFeatureTableListModel::get(int index) const
{
    // The factory hands out the shared wrapper, so repeated calls for one table give the same
    // object.
    return QmlFeatureTableFactory::create(elementAt(index));
}

void QmlFeatureTableListModel::insert(int index, QmlFeatureTable *featureTable)
{
    if (featureTable)
        insertElement(index, featureTable->rtFeatureTableImplSP());
}

void QmlFeatureTableListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlFeatureTableListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlFeatureTableListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlFeatureTableListModel::contains(QmlFeatureTable *featureTable) const
{
    return featureTable && containsElement(featureTable->rtFeatureTableImplSP());
}

void QmlFeatureTableListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    // This path takes a property name instead of a role and does not pass through the setData
    // below.
    setElementProperty(index, property, value);
}

bool QmlFeatureTableListModel::setData(const QModelIndex &, const QVariant &, int)
{
    // Refuses for every role, so a delegate that assigns to a role leaves the table as it is.
    return false;
}

QJSValue QmlFeatureTableListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlFeatureTableListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

QObject *QmlFeatureTableListModel::element(int row) const
{
    return get(row);
}

QObject *QmlFeatureTableListModel::wrapperForRow(int row, bool &created) const
{
    // Uses the same factory as get, which keeps rows and scripts on one wrapper; created tells
    // whether it had to be made now.
    return oneToOneWrapper<QmlFeatureTable>(elementAt(row), &QmlFeatureTableFactory::create, created);
}

QVariant QmlFeatureTableListModel::roleValue(QObject *wrapper, int role) const
{
    const auto *table = static_cast<QmlFeatureTable *>(wrapper);
    // Kept for the load error, whose code is read from the core table and not from the wrapper.
    const auto impl = table->rtFeatureTableImplSP();
    switch (role) {
    case NameRole:
        return table->tableName();
    case GeometryTypeRole:
        // Enums leave as int, here and for the load status, so QML gets a plain number.
        return static_cast<int>(table->geometryType());
    case HasGeometryRole:
        return table->hasGeometry();
    case EditableRole:
        return table->editable();
    case NumberOfFeaturesRole:
        return table->numberOfFeatures();
    case LoadErrorRole:
        // -1 stands for no error and also covers a wrapper without a core table. A table whose
        // loading failed with code 5 would give 5.
        return impl && impl->loadError() ? impl->loadError()->code() : -1;
    case LoadStatusRole:
        return static_cast<int>(table->loadStatus());
    default:
        return QVariant();
    }
}
