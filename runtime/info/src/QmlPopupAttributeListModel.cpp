/*
 * Presents popup fields as list rows whose roles come from two sources. Display settings such as
 * format, visibility and tooltip are read from the field itself, while values, labels and
 * validation texts are asked of the popup manager, which is held weakly and locked for each
 * access. Writes in setData take the same two ways. Changes in the manager's editing state or
 * feature type reach views through refreshAll, which reports every row as changed.
 */
#include "QmlPopupAttributeListModel.h"

#include "ErrorImpl.h"
#include "PopupFieldImpl.h"
#include "PopupManagerImpl.h"
#include "QmlError.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPopupField.h"

namespace {

// Stand for the settings of a field without a format, or for the type when the manager is gone.
const int unknownDateFormat = -1;
const int defaultDecimalPlaces = 6;
const int unknownFieldType = -1;

} // namespace

QmlPopupAttributeListModel::QmlPopupAttributeListModel(
    const QList<std::shared_ptr<QGVImpl::PopupFieldImpl>> &fields,
    const std::shared_ptr<QGVImpl::PopupManagerImpl> &manager, QObject *parent)
    : QmlListModel(parent)
    , m_fields(fields)
    , m_manager(manager)
{
    addRole(FieldNameRole, "fieldName");
    addRole(FieldValueRole, "fieldValue");
    addRole(PopupDateFormatRole, "popupDateFormat");
    addRole(DecimalPlacesRole, "decimalPlaces");
    addRole(UseThousandsSeparatorRole, "useThousandsSeparator");
    addRole(EditableRole, "editable");
    addRole(VisibleRole, "visible");
    addRole(NullableRole, "nullable");
    addRole(LabelRole, "label");
    addRole(PopupStringFieldOptionRole, "popupStringFieldOption");
    addRole(TooltipRole, "tooltip");
    addRole(FormattedValueRole, "formattedValue");
    addRole(FieldTypeRole, "fieldType");
    addRole(MaxLengthRole, "maxLength");
    addRole(FeatureTypeRole, "featureType");
    addRole(ValidationErrorTextRole, "validationErrorText");
    addRole(RangeDomainValidationTextRole, "rangeDomainValidationText");
    addRole(AttributeVisibleRole, "attributeVisible");
    setErrorSignal(ErrorSignal::OnlyForError);
    // The edit's start and end, and a change of feature type, change what every row shows.
    if (manager) {
        connect(manager.get(), &QGVImpl::PopupManagerImpl::editingChanged, this,
            &QmlPopupAttributeListModel::refreshAll);
        connect(manager.get(), &QGVImpl::PopupManagerImpl::featureTypeChanged, this,
            &QmlPopupAttributeListModel::refreshAll);
    }
}

QmlPopupAttributeListModel::~QmlPopupAttributeListModel() = default;

// Names no roles in dataChanged, which in Qt means that any role may have changed. With 3 fields
// the range runs from row 0 to row 2; an empty list is skipped, as it has no last row to name.
void QmlPopupAttributeListModel::refreshAll()
{
    if (!m_fields.isEmpty())
        emit dataChanged(index(0), index(m_fields.size() - 1));
}

// Works in two passes. The first switch answers what the field and its format know and returns at
// once, so those roles stay readable without the manager. Roles it does not handle fall through to
// the second switch, which needs the manager. A row out of range or a null field gives an invalid
// QVariant.
QVariant QmlPopupAttributeListModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_fields.size() || !m_fields.at(index.row()))
        return QVariant();
    const auto *field = m_fields.at(index.row()).get();
    const auto format = field->format();
    switch (role) {
    case PopupDateFormatRole:
        // A field may have no format; each format role then falls back to a fixed value.
        return format ? format->popupDateFormat() : unknownDateFormat;
    case DecimalPlacesRole:
        return format ? format->decimalPlaces() : defaultDecimalPlaces;
    case UseThousandsSeparatorRole:
        return format ? format->useThousandsSeparator() : true;
    case EditableRole:
        return field->isEditable();
    case VisibleRole:
    case AttributeVisibleRole:
        return field->isVisible();
    case PopupStringFieldOptionRole:
        return field->stringFieldOption();
    case TooltipRole:
        return field->tooltip();
    default:
        break;
    }
    // The rest is the manager's; held only for this read.
    const auto manager = m_manager.lock();
    switch (role) {
    case FieldNameRole:
        // The name is kept by the field, yet it too reads as empty once the manager is gone.
        return manager ? field->fieldName() : QString();
    case FieldValueRole:
        // The fallback is an empty string inside a QVariant, not an invalid one.
        return manager ? manager->fieldValue(field) : QVariant(QString());
    case NullableRole:
        return manager ? manager->isNullable(field) : false;
    case LabelRole:
        return manager ? manager->fieldLabel(field) : QString();
    case FormattedValueRole:
        return manager ? manager->formattedValue(field) : QString();
    case FieldTypeRole:
        return manager ? manager->fieldType(field) : unknownFieldType;
    case MaxLengthRole:
        return manager ? manager->maxLength(field) : -1;
    case FeatureTypeRole:
        return manager ? manager->isFeatureType(field) : false;
    case ValidationErrorTextRole: {
        // Without a validation error the role is an empty text, so a delegate can bind to it
        // directly.
        const auto error = manager ? manager->validationError(field) : nullptr;
        return error ? error->message() : QString();
    }
    case RangeDomainValidationTextRole:
        return manager ? manager->rangeDomainValidationText(field) : QString();
    default:
        return QVariant();
    }
}

bool QmlPopupAttributeListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // isValid already rules out negative rows, so only the upper bound is tested.
    if (!index.isValid() || index.row() >= m_fields.size() || !m_fields.at(index.row()))
        return false;
    const auto &field = m_fields.at(index.row());
    const auto format = field->format();
    switch (role) {
    case FieldValueRole: {
        const auto manager = m_manager.lock();
        // A refused value is told by the field's validation texts, not by the model's error.
        if (manager && !manager->updateValue(value, field.get()))
            roleChanged(index, role);
        break;
    }
    case PopupDateFormatRole:
        // Without a format the write is dropped. canConvert tests the type and not the content:
        // the string "2" is accepted and written as 2.
        if (format && value.canConvert<int>()) {
            format->setPopupDateFormat(value.toInt());
            // Passed to the field again after the change, so setFormat sees the new setting.
            field->setFormat(format);
            roleChanged(index, role);
        }
        break;
    case DecimalPlacesRole:
        if (format && value.canConvert<int>()) {
            format->setDecimalPlaces(value.toInt());
            field->setFormat(format);
            roleChanged(index, role);
        }
        break;
    case UseThousandsSeparatorRole:
        if (format && value.canConvert<bool>()) {
            format->setUseThousandsSeparator(value.toBool());
            field->setFormat(format);
            roleChanged(index, role);
        }
        break;
    case EditableRole:
    case VisibleRole:
        // The field stays as it is; the writer learns of it through the model's error.
        setError(std::make_shared<QGVImpl::ErrorImpl>(
            QStringLiteral("Visible/Editable are not modifiable via the model. Use PopupDefinition instead."),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        break;
    // Writes to the remaining roles are ignored without an error.
    default:
        break;
    }
    return true;
}

bool QmlPopupAttributeListModel::removeRows(int, int, const QModelIndex &)
{
    // The rows are fixed for the life of the model, so a request to remove some fails.
    return false;
}

QmlPopupField *QmlPopupAttributeListModel::get(int index) const
{
    if (index < 0 || index >= m_fields.size())
        return nullptr;
    return javaScriptOwned<QmlPopupField>(m_fields.at(index));
}

QJSValue QmlPopupAttributeListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlPopupAttributeListModel::forEach(const QJSValue &function)
{
    // A default QJSValue is undefined, so the function runs without an instance of the caller's.
    return forEachElement(function, QJSValue());
}

QObject *QmlPopupAttributeListModel::element(int row) const
{
    return get(row);
}

// Rows keep no wrapper of their own: get makes one per call, so created is true whenever a wrapper
// is returned and false for a row out of range.
QObject *QmlPopupAttributeListModel::wrapperForRow(int row, bool &created) const
{
    QObject *wrapper = get(row);
    created = wrapper != nullptr;
    return wrapper;
}
