/*
 * Exposes the tables of a core feature collection to QML as an editable list model whose one role
 * is the title. Edits unwrap the table and leave the work on the core list to the base class.
 * Every path that needs a wrapper uses collectionTableWrapper, so scripts, forEach and the role
 * methods share one object per table. Title reads go through roleValue and title writes through
 * writeRole.
 */
#include "QmlFeatureCollectionTableListModel.h"

#include "QmlError.h"
#include "QmlFeatureCollectionTable.h"

namespace {

// A plain function, so that wrapperForRow can pass it on as the maker of wrappers while get and
// element call it directly. A second way to make wrappers would break the rule of one per table.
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
    // Has to agree with the NOTIFY of the error property: bindings hear of a new error but not of
    // its clearing.
    setErrorSignal(ErrorSignal::OnlyForError);
    watchLoading({});
    addRole(TitleRole, "title");
}

QmlFeatureCollectionTableListModel::~QmlFeatureCollectionTableListModel() = default;

void QmlFeatureCollectionTableListModel::append(QmlFeatureCollectionTable *featureCollectionTable)
{
    // Null is ignored, since the core object can be taken only from a real wrapper.
    if (featureCollectionTable)
        appendElement(featureCollectionTable->rtFeatureCollectionTableImplSP());
}

void QmlFeatureCollectionTableListModel::clear()
{
    clearElements();
}

QmlFeatureCollectionTable *QmlFeatureCollectionTableListModel::get(int index) const
{
    return collectionTableWrapper(elementAt(index));
}

void QmlFeatureCollectionTableListModel::insert(int index, QmlFeatureCollectionTable *featureCollectionTable)
{
    if (featureCollectionTable)
        insertElement(index, featureCollectionTable->rtFeatureCollectionTableImplSP());
}

void QmlFeatureCollectionTableListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlFeatureCollectionTableListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlFeatureCollectionTableListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlFeatureCollectionTableListModel::contains(QmlFeatureCollectionTable *featureCollectionTable) const
{
    // The core table is compared, not the wrapper, and null gives false before anything is
    // dereferenced.
    return featureCollectionTable
        && containsElement(featureCollectionTable->rtFeatureCollectionTableImplSP());
}

void QmlFeatureCollectionTableListModel::setProperty(
    int index, const QString &property, const QVariant &value)
{
    setElementProperty(index, property, value);
}

QJSValue QmlFeatureCollectionTableListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlFeatureCollectionTableListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

QObject *QmlFeatureCollectionTableListModel::element(int row) const
{
    return collectionTableWrapper(elementAt(row));
}

QObject *QmlFeatureCollectionTableListModel::wrapperForRow(int row, bool &created) const
{
    // Hands over the row's core table together with the maker function; created comes back telling
    // whether the wrapper is new or was there before.
    return oneToOneWrapper<QmlFeatureCollectionTable>(elementAt(row), &collectionTableWrapper, created);
}

QVariant QmlFeatureCollectionTableListModel::roleValue(QObject *wrapper, int role) const
{
    const auto *table = static_cast<QmlFeatureCollectionTable *>(wrapper);
    // A role other than the title gives an empty value.
    return role == TitleRole ? QVariant(table->title()) : QVariant();
}

void QmlFeatureCollectionTableListModel::writeRole(
    QObject *wrapper, const QModelIndex &index, const QVariant &value, int role)
{
    // Unchecked cast: the wrapper has to come from wrapperForRow.
    auto *table = static_cast<QmlFeatureCollectionTable *>(wrapper);
    // With the title "Roads", writing "Roads" again ends here without a signal, while "Rivers" is
    // set first and announced afterwards, so that listeners read the new title.
    if (role == TitleRole && value.toString() != table->title()) {
        table->setTitle(value.toString());
        roleChanged(index, role);
    }
}
