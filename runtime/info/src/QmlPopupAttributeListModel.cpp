#include "QmlPopupAttributeListModel.h"

#include "ErrorImpl.h"
#include "PopupFieldImpl.h"
#include "PopupManagerImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPopupField.h"

QmlPopupAttributeListModel::QmlPopupAttributeListModel(
    const QList<std::shared_ptr<QGVImpl::PopupFieldImpl>> &fields,
    const std::shared_ptr<QGVImpl::PopupManagerImpl> &manager, QObject *parent)
    : QAbstractListModel(parent)
    , m_fields(fields)
    , m_manager(manager)
{
    // The edit's start and end change what every row shows.
    if (m_manager) {
        connect(m_manager.get(), &QGVImpl::PopupManagerImpl::editingChanged, this,
            &QmlPopupAttributeListModel::refreshAll);
        connect(m_manager.get(), &QGVImpl::PopupManagerImpl::featureTypeChanged, this,
            &QmlPopupAttributeListModel::refreshAll);
    }
}

QmlPopupAttributeListModel::~QmlPopupAttributeListModel() = default;

void QmlPopupAttributeListModel::refreshAll()
{
    if (!m_fields.isEmpty())
        emit dataChanged(index(0), index(m_fields.size() - 1));
}

int QmlPopupAttributeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_fields.size();
}

QVariant QmlPopupAttributeListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_fields.size() || !m_manager)
        return QVariant();
    const auto *field = m_fields.at(index.row()).get();
    switch (role) {
    case FieldNameRole:
        return field->fieldName();
    case LabelRole:
        return m_manager->fieldLabel(field);
    case FieldTypeRole:
        return m_manager->fieldType(field);
    case FieldValueRole:
        return m_manager->fieldValue(field);
    case Qt::DisplayRole:
    case FormattedValueRole:
        return m_manager->formattedValue(field);
    case ValidationErrorRole: {
        const auto error = m_manager->validationError(field);
        return error ? error->message() : QString();
    }
    default:
        return QVariant();
    }
}

bool QmlPopupAttributeListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_fields.size() || !m_manager || role != FieldValueRole)
        return false;
    m_manager->updateValue(value, m_fields.at(index.row()).get());
    // Also on a refusal: the row's validation error changed.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags QmlPopupAttributeListModel::flags(const QModelIndex &index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

QHash<int, QByteArray> QmlPopupAttributeListModel::roleNames() const
{
    return { { FieldNameRole, "fieldName" }, { LabelRole, "label" }, { FieldTypeRole, "fieldType" },
        { FieldValueRole, "fieldValue" }, { FormattedValueRole, "formattedValue" },
        { ValidationErrorRole, "validationError" } };
}

QmlPopupField *QmlPopupAttributeListModel::get(int index) const
{
    if (index < 0 || index >= m_fields.size())
        return nullptr;
    return javaScriptOwned<QmlPopupField>(m_fields.at(index));
}
