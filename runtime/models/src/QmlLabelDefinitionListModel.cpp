/*
 * Exposes a core list of label definitions to QML, with the JSON text of each as the one role.
 * Edits to the list pass the core object behind a wrapper to the base class, and reads find or
 * make the wrapper of a row. Entries can be added, moved and removed, but role writes are refused
 * in setData and have no effect in writeRole.
 */
#include "QmlLabelDefinitionListModel.h"

#include "CreateModeOneToOne.h"
#include "QmlLabelDefinition.h"

QmlLabelDefinitionListModel::QmlLabelDefinitionListModel(
    const std::shared_ptr<QGVImpl::LabelDefinitionListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::LabelDefinitionListImpl::labelDefinitionAdded,
        &QGVImpl::LabelDefinitionListImpl::labelDefinitionRemoved, parent)
{
    addRole(JsonRole, "json");
}

QmlLabelDefinitionListModel::~QmlLabelDefinitionListModel() = default;

void QmlLabelDefinitionListModel::append(QmlLabelDefinition *definition)
{
    // The core object is taken from the wrapper, so null has to be stopped before the call.
    if (definition)
        appendElement(definition->rtLabelDefinitionImplSP());
}

void QmlLabelDefinitionListModel::clear()
{
    clearElements();
}

QmlLabelDefinition *QmlLabelDefinitionListModel::get(int index) const
{
    return CreateModeOneToOne::wrapperFor<QmlLabelDefinition>(elementAt(index));
}

void QmlLabelDefinitionListModel::insert(int index, QmlLabelDefinition *definition)
{
    if (definition)
        insertElement(index, definition->rtLabelDefinitionImplSP());
}

void QmlLabelDefinitionListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlLabelDefinitionListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlLabelDefinitionListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlLabelDefinitionListModel::contains(QmlLabelDefinition *definition) const
{
    return definition && containsElement(definition->rtLabelDefinitionImplSP());
}

void QmlLabelDefinitionListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    setElementProperty(index, property, value);
}

QJSValue QmlLabelDefinitionListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlLabelDefinitionListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

bool QmlLabelDefinitionListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Goes past the nearer base classes to Qt's default, which changes nothing and returns false.
    return QAbstractListModel::setData(index, value, role);
}

QObject *QmlLabelDefinitionListModel::element(int row) const
{
    return get(row);
}

QObject *QmlLabelDefinitionListModel::wrapperForRow(int row, bool &created) const
{
    const auto definition = elementAt(row);
    // Has to be worked out before wrapperFor, which registers a new wrapper on the definition;
    // asked afterwards, liveOuter would find that one and created would be false even for a fresh
    // wrapper. A null definition also gives false, as there is nothing to dispose of.
    created = definition && !QmlObject::liveOuter(definition);
    return CreateModeOneToOne::wrapperFor<QmlLabelDefinition>(definition);
}

QVariant QmlLabelDefinitionListModel::roleValue(QObject *wrapper, int role) const
{
    if (role == JsonRole)
        return static_cast<QmlLabelDefinition *>(wrapper)->toJsonString();
    return QVariant();
}

// Left empty so that a write reaching this point leaves the definition and the views as they are.
void QmlLabelDefinitionListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
