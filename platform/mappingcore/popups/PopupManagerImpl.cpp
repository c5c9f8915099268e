/*
 * Runs an editing session on the feature of a popup and answers what a form needs to know about
 * its fields. startEditing() copies the attributes into m_buffer and points the popup at that
 * copy; updateValue() converts and checks each input, storing it in the buffer or its error in
 * m_errors. finishEditing() writes the buffer and the edited geometry to the feature and starts
 * the table update, whose result arrives through editingCompleted. A failed update restores the
 * feature but keeps the session open, while cancelEditing() just drops the buffer. Field queries
 * resolve their table column by name through column().
 */
#include "PopupManagerImpl.h"

#include "AttributeListImpl.h"
#include "CodedValueDomainImpl.h"
#include "CodedValueImpl.h"
#include "ErrorImpl.h"
#include "FeatureImpl.h"
#include "FeatureTableImpl.h"
#include "FeatureTemplateImpl.h"
#include "FieldImpl.h"
#include "GeometryBuilderImpl.h"
#include "PopupAttachmentManagerImpl.h"
#include "PopupDefinitionImpl.h"
#include "PopupFieldImpl.h"
#include "PopupImpl.h"
#include "RangeDomainImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikFeatureImpl.h"
#include "TerrikFeatureTableImpl.h"

#include <QDateTime>
#include <QPointer>

#include <cmath>
#include <limits>

namespace QGVImpl {

using Qelvo::TerrikRuntime::FieldType;

namespace {

std::shared_ptr<ErrorImpl> popupEditError(int code, const QString &message)
{
    auto error = std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
    error->setCode(code);
    return error;
}

bool popupIsNull(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

// Numbers are compared by value, so the text "2" fits the code 2; anything else is compared as
// exact text.
bool popupSameCode(const QVariant &code, const QVariant &value)
{
    bool codeNumber = false;
    bool valueNumber = false;
    const double a = code.toDouble(&codeNumber);
    const double b = value.toDouble(&valueNumber);
    if (codeNumber && valueNumber)
        return a == b;
    return code.toString() == value.toString();
}

} // namespace

PopupManagerImpl::PopupManagerImpl(const std::shared_ptr<PopupImpl> &popup)
    : m_popup(popup)
{ }

// The popup holds a raw pointer to m_buffer during editing and is shared, so it can outlive this
// object. Resetting the override keeps it from reading a destroyed map.
PopupManagerImpl::~PopupManagerImpl()
{
    if (m_popup)
        m_popup->setValueOverride(nullptr);
}

std::shared_ptr<FeatureImpl> PopupManagerImpl::feature() const
{
    return m_popup ? std::dynamic_pointer_cast<FeatureImpl>(m_popup->geoElement()) : nullptr;
}

QList<std::shared_ptr<FeatureTypeImpl>> PopupManagerImpl::featureTypes() const
{
    const auto terrik = std::dynamic_pointer_cast<TerrikFeatureImpl>(feature());
    const auto table = terrik ? terrik->terrikTable() : nullptr;
    return table ? table->featureTypes() : QList<std::shared_ptr<FeatureTypeImpl>>();
}

// Creates the manager on first use and keeps it. While the table is missing or has no attachments
// nothing is stored, so a later call looks again.
std::shared_ptr<PopupAttachmentManagerImpl> PopupManagerImpl::attachmentManager() const
{
    if (m_attachmentManager)
        return m_attachmentManager;
    const auto terrik = std::dynamic_pointer_cast<TerrikFeatureImpl>(feature());
    const auto table = terrik ? terrik->terrikTable() : nullptr;
    if (table && table->hasAttachments())
        m_attachmentManager = std::make_shared<PopupAttachmentManagerImpl>(terrik);
    return m_attachmentManager;
}

// Valid here means that the element is a feature and belongs to a table, which editing needs for
// its columns and for the update.
bool PopupManagerImpl::isGeoElementValid() const
{
    const auto element = feature();
    return element && element->featureTable();
}

QList<std::shared_ptr<PopupFieldImpl>> PopupManagerImpl::displayedFields() const
{
    QList<std::shared_ptr<PopupFieldImpl>> fields;
    const auto definition = m_popup ? m_popup->popupDefinition() : nullptr;
    if (!definition)
        return fields;
    // Null entries are dropped together with hidden ones, so callers such as editableFields() can
    // use each field without a check.
    for (const auto &field : definition->fields()) {
        if (field && field->isVisible())
            fields.append(field);
    }
    return fields;
}

QList<std::shared_ptr<PopupFieldImpl>> PopupManagerImpl::editableFields() const
{
    QList<std::shared_ptr<PopupFieldImpl>> fields;
    for (const auto &field : displayedFields()) {
        // An expression field is computed and has no attribute to write to, so it is left out even
        // when marked editable.
        if (field->isEditable() && field->expressionName().isEmpty())
            fields.append(field);
    }
    return fields;
}

std::shared_ptr<PopupFieldImpl> PopupManagerImpl::fieldByName(const QString &name) const
{
    const auto definition = m_popup ? m_popup->popupDefinition() : nullptr;
    return definition ? definition->field(name) : nullptr;
}

QString PopupManagerImpl::title() const
{
    return m_popup ? m_popup->title() : QString();
}

QString PopupManagerImpl::customHtmlDescription() const
{
    const auto definition = m_popup ? m_popup->popupDefinition() : nullptr;
    return definition ? m_popup->substitute(definition->description()) : QString();
}

std::shared_ptr<SymbolImpl> PopupManagerImpl::symbol() const
{
    return m_popup ? m_popup->symbol() : nullptr;
}

QString PopupManagerImpl::substitute(const QString &text) const
{
    // Without a popup the text comes back unchanged, placeholders included, whereas title() gives
    // an empty string.
    return m_popup ? m_popup->substitute(text) : text;
}

bool PopupManagerImpl::isEditingAllowed() const
{
    const auto definition = m_popup ? m_popup->popupDefinition() : nullptr;
    // The definition's permission alone is not enough; startEditing() relies on the validity check
    // here before it uses the feature.
    return definition && definition->editingAllowed() && isGeoElementValid();
}

bool PopupManagerImpl::isEditGeometryAllowed() const
{
    const auto definition = m_popup ? m_popup->popupDefinition() : nullptr;
    return definition && definition->editGeometryAllowed() && isGeoElementValid();
}

bool PopupManagerImpl::isDeleteAllowed() const
{
    const auto definition = m_popup ? m_popup->popupDefinition() : nullptr;
    return definition && definition->deleteAllowed() && isGeoElementValid();
}

bool PopupManagerImpl::isShowEditSummary() const
{
    const auto definition = m_popup ? m_popup->popupDefinition() : nullptr;
    // An empty summary hides the section even when the definition asks for it.
    return definition && definition->showEditSummary() && !editSummary().isEmpty();
}

bool PopupManagerImpl::isShowMedia() const
{
    const auto definition = m_popup ? m_popup->popupDefinition() : nullptr;
    return definition && !definition->media().isEmpty();
}

bool PopupManagerImpl::isShowAttachments() const
{
    const auto definition = m_popup ? m_popup->popupDefinition() : nullptr;
    // Asking this may create the attachment manager as a side effect, because its existence tells
    // whether the table supports attachments.
    return definition && definition->showAttachments() && attachmentManager();
}

// Resolves the table column behind a popup field. It gives null for a null field and for an
// element without a table, so callers that get a column know that field is not null.
std::shared_ptr<FieldImpl> PopupManagerImpl::column(const PopupFieldImpl *field) const
{
    const auto element = feature();
    const auto table = element ? element->featureTable() : nullptr;
    return table && field ? table->field(field->fieldName()) : nullptr;
}

// Opens a session, or returns false when one is already open or editing is not allowed. The
// feature itself is not changed until finishEditing().
bool PopupManagerImpl::startEditing()
{
    if (m_editing || !isEditingAllowed())
        return false;
    m_buffer.clear();
    for (const auto &entry : feature()->attributes()->entries())
        m_buffer.insert(entry.first, entry.second);
    m_errors.clear();
    m_editing = true;
    // From here on the popup formats the buffered values. The buffer and the flag are set up
    // before editingChanged, so that a slot reading values gets those of the session.
    m_popup->setValueOverride(&m_buffer);
    emit editingChanged();
    // A builder that is already present is loaded with the current geometry. Otherwise one is
    // requested, and a slot that answers with setEditingGeometryBuilder() gets it loaded there,
    // since m_editing is already true.
    if (m_builder)
        m_builder->replaceGeometry(feature()->geometry());
    else if (isEditGeometryAllowed())
        emit geometryBuilderRequired();
    return true;
}

void PopupManagerImpl::setEditingGeometryBuilder(const std::shared_ptr<GeometryBuilderImpl> &builder)
{
    m_builder = builder;
    if (m_builder && m_editing)
        m_builder->replaceGeometry(feature()->geometry());
}

// Input went to the buffer and not to the feature, so discarding the buffer and the errors is
// enough to undo it. Without a session this does nothing and emits nothing.
void PopupManagerImpl::cancelEditing()
{
    if (!m_editing)
        return;
    m_editing = false;
    m_finishing = false;
    m_buffer.clear();
    m_errors.clear();
    m_popup->setValueOverride(nullptr);
    emit editingChanged();
}

// Reports through the event loop, so a caller of finishEditing() sees editingCompleted after that
// call has returned, even for failures found at once. The guarded pointer covers a manager
// destroyed in the meantime.
void PopupManagerImpl::complete(const std::shared_ptr<ErrorImpl> &error)
{
    QPointer<PopupManagerImpl> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, error] {
            if (self)
                emit self->editingCompleted(error);
        },
        Qt::QueuedConnection);
}

// Works in three steps: check everything that can fail without touching the feature, write
// geometry and attributes to it, then start the table update and wait for its completion signal.
// Apart from a call made during a running update, each path ends in editingCompleted, with a null
// error for success.
void PopupManagerImpl::finishEditing()
{
    if (!m_editing) {
        complete(popupEditError(ErrorImpl::CodeUnknown, QStringLiteral("The popup is not being edited.")));
        return;
    }
    // A second call while an update is running is ignored; the running one will report.
    if (m_finishing)
        return;
    // One rejected input is enough to stop here. The session stays open, so the value can be
    // corrected with updateValue() and finishing tried again.
    for (auto it = m_errors.cbegin(); it != m_errors.cend(); ++it) {
        if (it.value()) {
            complete(it.value());
            return;
        }
    }
    const auto element = feature();
    const auto table = element->featureTable();
    const auto attributes = element->attributes();
    // These copies are what the feature is restored to when the update does not start or fails, so
    // they must be taken before the first write.
    const QVariantMap before = attributes->attributesMap();
    const auto geometryBefore = element->geometry();
    const bool newGeometry = m_builder && isEditGeometryAllowed();
    // Checked ahead of the first change, so this exit has nothing to restore.
    if (newGeometry && !m_builder->isSketchValid()) {
        complete(popupEditError(ErrorImpl::CodeUnknown, QStringLiteral("The edited geometry is not valid.")));
        return;
    }
    if (newGeometry)
        element->setGeometry(m_builder->toGeometry());
    for (auto it = m_buffer.cbegin(); it != m_buffer.cend(); ++it) {
        // Unchanged values are skipped, so just the attributes that differ from the feature are
        // replaced.
        if (attributes->attributeValue(it.key()) != it.value())
            attributes->replaceAttribute(it.key(), it.value());
    }
    m_finishing = true;
    const auto watcher = table->updateFeature(element);
    const QUuid taskId = watcher ? watcher->taskId() : QUuid();
    // A null id means no task was started and no completion will follow, so the feature is
    // restored here and the failure reported directly.
    if (taskId.isNull()) {
        m_finishing = false;
        attributes->setAttributesMap(before);
        element->setGeometry(geometryBefore);
        complete(popupEditError(ErrorImpl::CodeUnknown, QStringLiteral("The feature could not be updated.")));
        return;
    }
    // The lambda has to disconnect the connection that called it, but that connection exists only
    // once connect() has returned. The shared holder lets the lambda read it later.
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto failure = std::make_shared<QMetaObject::Connection>();
    // The completion signal carries a success flag but no text, so the message is collected from
    // errorOccurred of the table; the last one received is used.
    auto reason = std::make_shared<QString>();
    *failure = connect(
        table.get(), &ObjectImpl::errorOccurred, this, [reason](const std::shared_ptr<ErrorImpl> &error) {
            if (error)
                *reason = error->message();
        });
    *connection = connect(table.get(), &FeatureTableImpl::updateFeatureCompleted, this,
        [this, connection, failure, reason, taskId, before, attributes, element, geometryBefore](
            const QUuid &done, bool success) {
            // The table signals the completion of other updates too, so the task id picks out this
            // one.
            if (done != taskId)
                return;
            disconnect(*connection);
            disconnect(*failure);
            m_finishing = false;
            // The feature goes back to its former state, but m_editing, the buffer and the
            // override remain, so the user's input is kept for another attempt.
            if (!success) {
                attributes->setAttributesMap(before);
                element->setGeometry(geometryBefore);
                emit editingCompleted(popupEditError(ErrorImpl::CodeUnknown,
                    reason->isEmpty() ? QStringLiteral("The feature could not be updated.") : *reason));
                return;
            }
            // The session is closed before the signals, so slots find the popup showing the
            // feature's own values and can start a new session.
            m_editing = false;
            m_buffer.clear();
            m_errors.clear();
            m_popup->setValueOverride(nullptr);
            emit editingCompleted(nullptr);
            emit editingChanged();
        });
}

// Turns an input into the value type of the column and checks it against nullability, type, length
// and domain. It returns null on success with the result in converted; on an error the caller must
// not use converted.
std::shared_ptr<ErrorImpl> PopupManagerImpl::convert(
    const QVariant &value, const FieldImpl &column, QVariant *converted) const
{
    const QString name = column.name();
    // An accepted null is stored as an invalid variant and skips the type and domain checks, so a
    // domain does not forbid an empty value in a nullable column.
    if (popupIsNull(value)) {
        if (!column.nullable()) {
            return popupEditError(ErrorNullNotAllowed,
                QStringLiteral("The field \"%1\" does not accept an empty value.").arg(name));
        }
        *converted = QVariant();
        return nullptr;
    }
    const auto outOfRange = [&name] {
        return popupEditError(
            ErrorValueOutOfRange, QStringLiteral("The value is not valid for the field \"%1\".").arg(name));
    };
    switch (column.fieldType()) {
    case FieldType::FieldTypeInt16:
    case FieldType::FieldTypeInt32: {
        bool ok = false;
        // Going through double accepts text such as "12" and lets 12.5 be refused instead of
        // rounded. A double holds 32-bit integers exactly, so the limits are precise: for
        // FieldTypeInt16 they are -32768 to 32767, and 40000 is out of range.
        const double number = value.toDouble(&ok);
        const double limit = column.fieldType() == FieldType::FieldTypeInt16 ? 32767.0 : 2147483647.0;
        if (!ok || !std::isfinite(number) || number != std::floor(number) || number > limit
            || number < -limit - 1)
            return outOfRange();
        *converted = QVariant(int(number));
        break;
    }
    case FieldType::FieldTypeFloat32:
    case FieldType::FieldTypeFloat64: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return outOfRange();
        *converted = number;
        break;
    }
    case FieldType::FieldTypeDate: {
        QDateTime when = value.toDateTime();
        // Text that the general conversion does not read gets a second try as an ISO date with
        // milliseconds.
        if (!when.isValid() && value.userType() == QMetaType::QString)
            when = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
        if (!when.isValid())
            return outOfRange();
        *converted = when;
        break;
    }
    case FieldType::FieldTypeText: {
        const QString text = value.toString();
        // A column length of 0 or less means no limit. The size counts UTF-16 units, so a
        // character outside the basic plane counts as two.
        if (column.length() > 0 && text.size() > column.length()) {
            return popupEditError(ErrorExceedsMaxLength,
                QStringLiteral("The value is longer than the %1 characters of the field \"%2\".")
                    .arg(column.length())
                    .arg(name));
        }
        *converted = text;
        break;
    }
    // Columns of these types take no typed input here, so a non-null value is refused whatever it
    // holds.
    case FieldType::FieldTypeOID:
    case FieldType::FieldTypeGlobalID:
    case FieldType::FieldTypeGeometry:
    case FieldType::FieldTypeBlob:
    case FieldType::FieldTypeRaster:
    case FieldType::FieldTypeXml:
        return outOfRange();
    default:
        *converted = value.toString();
        break;
    }
    // The domain is checked on the converted value, not on the raw input. Both bounds are
    // inclusive: with 0 to 100, 100 passes and 100.5 does not.
    if (const auto range = std::dynamic_pointer_cast<RangeDomainImpl>(column.domain())) {
        const double number = converted->toDouble();
        bool ok = false;
        const double low = range->minValue().toDouble(&ok);
        // A bound that is no number is not enforced. The null test is needed as well, because a
        // null variant of a numeric type converts to 0 with ok set and would act as a real limit.
        if (ok && !range->minValue().isNull() && number < low)
            return outOfRange();
        const double high = range->maxValue().toDouble(&ok);
        if (ok && !range->maxValue().isNull() && number > high)
            return outOfRange();
    } else if (const auto coded = std::dynamic_pointer_cast<CodedValueDomainImpl>(column.domain())) {
        // Stricter than display: formatValue() shows a value without a matching code as it is,
        // while here the input is refused.
        bool known = false;
        for (const auto &codedValue : coded->codedValues())
            known = known || (codedValue && popupSameCode(codedValue->code(), *converted));
        if (!known)
            return outOfRange();
    }
    return nullptr;
}

// Checks one input and stores it for the session. Good input replaces the buffered value and
// clears the field's earlier error. Bad input leaves the buffer as it was and is remembered in
// m_errors, where it blocks finishEditing() until a later value for the field is accepted. A
// missing feature, column or session is returned as an error but not remembered.
std::shared_ptr<ErrorImpl> PopupManagerImpl::updateValue(const QVariant &value, const PopupFieldImpl *field)
{
    if (!isGeoElementValid())
        return popupEditError(ErrorInvalidGeoElement, QStringLiteral("The popup has no valid feature."));
    const auto target = column(field);
    if (!target) {
        return popupEditError(ErrorValueOutOfRange,
            QStringLiteral("The field \"%1\" is not a field of the feature.")
                .arg(field ? field->fieldName() : QString()));
    }
    if (!m_editing)
        return popupEditError(
            ErrorImpl::CodeUnknown, QStringLiteral("Start editing before changing a value."));
    QVariant converted;
    auto error = convert(value, *target, &converted);
    // Errors are keyed by the column's name in lower case, so fields that spell it differently
    // share one entry. validationError() and the template overload build the same key.
    const QString key = target->name().toLower();
    if (error) {
        m_errors.insert(key, error);
        return error;
    }
    m_errors.remove(key);
    // The value goes under the key already in the buffer. If the feature has "Name" and the column
    // is called "NAME", a plain insert would leave two entries for one attribute.
    for (auto it = m_buffer.begin(); it != m_buffer.end(); ++it) {
        if (it.key().compare(target->name(), Qt::CaseInsensitive) == 0) {
            it.value() = converted;
            return nullptr;
        }
    }
    m_buffer.insert(target->name(), converted);
    return nullptr;
}

// Applies the template's prototype values to the visible, editable fields through the other
// overload, so each gets the same checks. It carries on after an error and returns the first one;
// later ones can be read with validationError().
std::shared_ptr<ErrorImpl> PopupManagerImpl::updateValue(
    const FeatureTemplateImpl *featureTemplate, int changeMode)
{
    if (!isGeoElementValid())
        return popupEditError(ErrorInvalidGeoElement, QStringLiteral("The popup has no valid feature."));
    if (!featureTemplate || !m_editing)
        return popupEditError(
            ErrorImpl::CodeUnknown, QStringLiteral("Start editing with a feature template."));
    const QVariantMap prototype = featureTemplate->prototypeAttributes();
    std::shared_ptr<ErrorImpl> first;
    for (const auto &field : editableFields()) {
        const auto target = column(field.get());
        if (!target)
            continue;
        // Mode 1 fills gaps: a field that has a value and no pending error is kept. In other modes
        // the field is overwritten.
        if (changeMode == 1) {
            const QVariant current = fieldValue(field.get());
            if (!popupIsNull(current) && !m_errors.value(target->name().toLower()))
                continue;
        }
        // A field the prototype does not mention keeps this invalid value, which clears it, or
        // gives ErrorNullNotAllowed when the column is not nullable.
        QVariant value;
        for (auto it = prototype.cbegin(); it != prototype.cend(); ++it) {
            if (it.key().compare(target->name(), Qt::CaseInsensitive) == 0)
                value = it.value();
        }
        auto error = updateValue(value, field.get());
        if (error && !first)
            first = error;
    }
    // Emitted even when some fields were refused, since others may have changed.
    emit featureTypeChanged();
    return first;
}

QString PopupManagerImpl::formattedValue(const PopupFieldImpl *field) const
{
    return m_popup ? m_popup->formattedValue(field) : QString();
}

// Gives the raw value, not display text. During a session it comes from the buffer, so it includes
// accepted edits that the feature does not have yet; a name missing there gives an invalid
// variant.
QVariant PopupManagerImpl::fieldValue(const PopupFieldImpl *field) const
{
    if (!field)
        return QVariant();
    if (m_editing) {
        for (auto it = m_buffer.cbegin(); it != m_buffer.cend(); ++it) {
            if (it.key().compare(field->fieldName(), Qt::CaseInsensitive) == 0)
                return it.value();
        }
        return QVariant();
    }
    const auto element = feature();
    return element ? element->attributes()->attributeValue(field->fieldName()) : QVariant();
}

int PopupManagerImpl::fieldType(const PopupFieldImpl *field) const
{
    const auto target = column(field);
    return target ? int(target->fieldType()) : int(FieldType::FieldTypeUnknown);
}

std::shared_ptr<DomainImpl> PopupManagerImpl::domain(const PopupFieldImpl *field) const
{
    const auto target = column(field);
    return target ? target->domain() : nullptr;
}

int PopupManagerImpl::maxLength(const PopupFieldImpl *field) const
{
    const auto target = column(field);
    // 0 stands for no limit to show, which covers columns that are not text as well as fields
    // without a column.
    return target && target->fieldType() == FieldType::FieldTypeText ? target->length() : 0;
}

bool PopupManagerImpl::isNullable(const PopupFieldImpl *field) const
{
    const auto target = column(field);
    // A field without a column counts as nullable, so a form does not mark it as required.
    return !target || target->nullable();
}

std::shared_ptr<ErrorImpl> PopupManagerImpl::validationError(const PopupFieldImpl *field) const
{
    const auto target = column(field);
    return target ? m_errors.value(target->name().toLower()) : nullptr;
}

QString PopupManagerImpl::rangeDomainValidationText(const PopupFieldImpl *field) const
{
    const auto target = column(field);
    const auto range = target ? std::dynamic_pointer_cast<RangeDomainImpl>(target->domain()) : nullptr;
    if (!range)
        return QString();
    // Both bounds use the field's own format, so the hint matches the way values are displayed. An
    // integer range of 0 to 100 gives "Enter a value between 0 and 100".
    return QStringLiteral("Enter a value between %1 and %2")
        .arg(PopupImpl::formatValue(range->minValue(), target.get(), field->format().get()),
            PopupImpl::formatValue(range->maxValue(), target.get(), field->format().get()));
}

QString PopupManagerImpl::fieldLabel(const PopupFieldImpl *field) const
{
    if (!field)
        return QString();
    // The label of the definition wins, then the alias of the column, and the field name is the
    // last resort.
    if (!field->label().isEmpty())
        return field->label();
    const auto target = column(field);
    if (target && !target->alias().isEmpty())
        return target->alias();
    return field->fieldName();
}

} // namespace QGVImpl
