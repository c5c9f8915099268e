#include "QmlLabelDefinitionListModel.h"

#include "CreateModeOneToOne.h"
#include "QmlError.h"
#include "QmlLabelDefinition.h"

QmlLabelDefinitionListModel::QmlLabelDefinitionListModel(
    const std::shared_ptr<QGVImpl::LabelDefinitionListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::LabelDefinitionListImpl::labelDefinitionAdded,
        &QGVImpl::LabelDefinitionListImpl::labelDefinitionRemoved, parent)
{
    addRole(LabelDefinitionRole, "labelDefinition");
}

QmlLabelDefinitionListModel::~QmlLabelDefinitionListModel() = default;

void QmlLabelDefinitionListModel::append(QmlLabelDefinition *definition)
{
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

void QmlLabelDefinitionListModel::remove(int index)
{
    removeElements(index, 1);
}

QObject *QmlLabelDefinitionListModel::element(int row) const
{
    return get(row);
}

QObject *QmlLabelDefinitionListModel::wrapperForRow(int row, bool &created) const
{
    const auto definition = elementAt(row);
    created = definition && !definition->outer();
    return CreateModeOneToOne::wrapperFor<QmlLabelDefinition>(definition);
}

QVariant QmlLabelDefinitionListModel::roleValue(QObject *wrapper, int role) const
{
    if (role == LabelDefinitionRole)
        return QVariant::fromValue(wrapper);
    return QVariant();
}

void QmlLabelDefinitionListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }
