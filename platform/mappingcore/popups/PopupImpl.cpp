/*
 * Turns the attributes of one element into display text. The title and other templates go through
 * substitute() and single fields through formattedValue(); both reach formatted(), which either
 * runs an expression or looks the attribute up and hands it with its table column to the static
 * formatValue(). Attribute reads, those for scripts included, use the override map in place of the
 * element while one is set, so the text follows edits before they reach the element. That map is
 * held as a raw pointer, so its owner must reset it before the map goes away.
 */
#include "PopupImpl.h"

#include "AttributeListImpl.h"
#include "CodedValueDomainImpl.h"
#include "CodedValueImpl.h"
#include "ErrorImpl.h"
#include "FeatureImpl.h"
#include "FeatureLayerImpl.h"
#include "FeatureTableImpl.h"
#include "FieldImpl.h"
#include "PopupDefinitionImpl.h"
#include "PopupFieldImpl.h"
#include "PopupScript.h"
#include "RendererImpl.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::FieldType;

namespace {

// The QLocale::toString patterns of the PopupDateFormat values; index 1 is the locale's long date.
const char *const popupDatePatterns[] = { "d MMM yyyy", nullptr, "MMMM d, yyyy", "MMMM yyyy", "M/d/yyyy",
    "d/M/yyyy", "d/M/yyyy h:mm:ss AP", "d/M/yyyy H:mm:ss", "d/M/yyyy h:mm AP", "d/M/yyyy H:mm",
    "M/d/yyyy h:mm:ss AP", "M/d/yyyy H:mm:ss", "M/d/yyyy h:mm AP", "M/d/yyyy H:mm", "MMM yyyy", "yyyy" };

bool popupIsIntegerType(FieldType type)
{
    return type == FieldType::FieldTypeInt16 || type == FieldType::FieldTypeInt32
        || type == FieldType::FieldTypeOID;
}

// Picks a formatting branch for a value without a usable column type. The 64-bit integers share
// FieldTypeInt32 because the result just selects the integer branch, which reads the value as
// qlonglong and so does not cut it to 32 bits.
FieldType popupTypeOfValue(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldType::FieldTypeInt32;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::FieldTypeFloat64;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldType::FieldTypeDate;
    default:
        return FieldType::FieldTypeText;
    }
}

// Compares as numbers when both sides convert, so a code stored as the text "1" matches the value
// 1 or 1.0. Otherwise the texts must be equal, case included.
bool popupCodesEqual(const QVariant &code, const QVariant &value)
{
    bool codeNumber = false;
    bool valueNumber = false;
    const double codeValue = code.toDouble(&codeNumber);
    const double valueValue = value.toDouble(&valueNumber);
    if (codeNumber && valueNumber)
        return codeValue == valueValue;
    return code.toString() == value.toString();
}

} // namespace

PopupImpl::PopupImpl() = default;
PopupImpl::~PopupImpl() = default;

void PopupImpl::setGeoElement(const std::shared_ptr<GeoElementImpl> &element)
{
    m_geoElement = element;
    // The derived definition came from the previous element's table, so it has to be built again.
    // A definition that was set explicitly stays.
    m_derived.reset();
}

void PopupImpl::setPopupDefinition(const std::shared_ptr<PopupDefinitionImpl> &definition)
{
    m_definition = definition;
}

std::shared_ptr<FeatureTableImpl> PopupImpl::featureTable() const
{
    const auto feature = std::dynamic_pointer_cast<FeatureImpl>(m_geoElement);
    return feature ? feature->featureTable() : nullptr;
}

std::shared_ptr<PopupDefinitionImpl> PopupImpl::popupDefinition() const
{
    if (m_definition)
        return m_definition;
    const auto table = featureTable();
    if (!table)
        return nullptr;
    if (const auto own = table->popupDefinition())
        return own;
    // The cache is consulted last, so a definition given to the table later still wins over one
    // derived earlier.
    if (!m_derived)
        m_derived = PopupDefinitionImpl::fromTable(*table);
    return m_derived;
}

QString PopupImpl::title() const
{
    const auto definition = popupDefinition();
    return definition ? substitute(definition->title()) : QString();
}

std::shared_ptr<SymbolImpl> PopupImpl::symbol() const
{
    const auto feature = std::dynamic_pointer_cast<FeatureImpl>(m_geoElement);
    const auto table = featureTable();
    const auto layer = table ? table->featureLayer() : nullptr;
    const auto renderer = layer ? layer->renderer() : nullptr;
    return renderer ? renderer->symbol(feature) : nullptr;
}

// Finds an attribute by name in any case and tells two empty results apart: an invalid variant
// means the name is unknown, while a null string variant, which is valid, means the name exists
// without a value. substitute() relies on this difference. actualName is written when the name is
// found.
QVariant PopupImpl::attributeValue(const QString &name, QString *actualName) const
{
    if (m_override) {
        for (auto it = m_override->cbegin(); it != m_override->cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                *actualName = it.key();
                return it.value().isValid() ? it.value() : QVariant(QVariant::String);
            }
        }
        // The override replaces the element completely: a name it lacks is unknown, even if the
        // element has it.
        return QVariant();
    }
    const auto attributes = m_geoElement ? m_geoElement->attributes() : nullptr;
    if (!attributes)
        return QVariant();
    for (const auto &entry : attributes->entries()) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            *actualName = entry.first;
            // A null of the store is still a known name.
            return entry.second.isValid() ? entry.second : QVariant(QVariant::String);
        }
    }
    return QVariant();
}

QString PopupImpl::formatValue(
    const QVariant &value, const FieldImpl *column, const PopupFieldFormatImpl *format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (column) {
        // A value that matches no code falls through and is formatted by its type.
        if (const auto coded = std::dynamic_pointer_cast<CodedValueDomainImpl>(column->domain())) {
            for (const auto &codedValue : coded->codedValues()) {
                if (codedValue && popupCodesEqual(codedValue->code(), value))
                    return codedValue->name();
            }
        }
    }
    FieldType type = column ? column->fieldType() : popupTypeOfValue(value);
    if (type == FieldType::FieldTypeUnknown)
        type = popupTypeOfValue(value);
    QLocale locale;
    // The option is set or cleared explicitly, so grouping does not depend on what the default
    // locale carries.
    if (format && !format->useThousandsSeparator())
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    else
        locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);

    if (popupIsIntegerType(type)) {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        if (ok)
            return locale.toString(number);
        // Text such as "3.7" in an integer column fails the whole-number conversion but reads as a
        // real, and is shown rounded as "4". Text that is no number is shown as it is.
        const double real = value.toDouble(&ok);
        return ok ? locale.toString(real, 'f', 0) : value.toString();
    }
    if (type == FieldType::FieldTypeFloat32 || type == FieldType::FieldTypeFloat64) {
        bool ok = false;
        const double real = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        // Infinity and NaN have no decimals to fix or trim, so they leave before the format is
        // applied.
        if (!std::isfinite(real))
            return locale.toString(real);
        // The bound keeps a negative or very large decimalPlaces of the format within 0 to 15.
        if (format)
            return locale.toString(real, 'f', qBound(0, format->decimalPlaces(), 15));
        // Without a format, trailing zeros are cut after the decimal point. 2.5 becomes "2.500000"
        // and end moves from 8 back to 3, giving "2.5". For 3 the loop stops right behind the
        // point, so the point goes too and "3" remains. The separator and zero digit are the
        // locale's, since the text was written with them.
        QString text = locale.toString(real, 'f', 6);
        const int point = text.lastIndexOf(locale.decimalPoint());
        if (point >= 0) {
            int end = text.size();
            while (end > point + 1 && text.at(end - 1) == locale.zeroDigit())
                --end;
            if (end == point + 1)
                end = point;
            text.truncate(end);
        }
        return text;
    }
    if (type == FieldType::FieldTypeDate) {
        QDateTime when = value.toDateTime();
        if (!when.isValid())
            return value.toString();
        when = when.toLocalTime();
        const int dateFormat = format ? format->popupDateFormat() : -1;
        // Must come before the pattern lookup, because entry 1 of the table is null.
        if (dateFormat == 1)
            return locale.toString(when.date(), QLocale::LongFormat);
        // The range check sends -1 and values beyond the table to the short format below. With
        // format 9, 14:05 on 7 April 2021 gives "7/4/2021 14:05".
        if (dateFormat >= 0 && dateFormat < int(sizeof(popupDatePatterns) / sizeof(*popupDatePatterns)))
            return locale.toString(when, QString::fromLatin1(popupDatePatterns[dateFormat]));
        return locale.toString(when, QLocale::ShortFormat);
    }
    return value.toString();
}

// Looks the script up in the definition in effect and runs it over the same attributes the popup
// formats. A missing expression and a failed script end in the same way: reason is filled,
// errorOccurred is emitted and an invalid variant is returned.
QVariant PopupImpl::evaluateExpression(const QString &name) const
{
    const auto definition = popupDefinition();
    const auto expression = definition ? definition->expression(name) : nullptr;
    QString reason;
    QVariant result;
    if (!expression) {
        reason = QStringLiteral("no such expression");
    } else {
        QVariantMap attributes;
        if (m_override) {
            attributes = *m_override;
        } else if (const auto list = m_geoElement ? m_geoElement->attributes() : nullptr) {
            for (const auto &entry : list->entries())
                attributes.insert(entry.first, entry.second);
        }
        result
            = PopupScript::run(expression->expression(), attributes, expression->returnType() == 1, &reason);
        // An empty reason is the sign of success; the result may itself be an empty value.
        if (reason.isEmpty())
            return result;
    }
    auto error = std::make_shared<ErrorImpl>(QStringLiteral("Expression \"%1\" failed: %2").arg(name, reason),
        Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
    // The signal is not const while this method is, hence the cast; no member is changed here.
    emit const_cast<PopupImpl *>(this)->errorOccurred(error);
    return QVariant();
}

QString PopupImpl::formatted(const QString &fieldName, const PopupFieldFormatImpl *format) const
{
    static const QString prefix = QStringLiteral("expression:");
    if (fieldName.startsWith(prefix, Qt::CaseInsensitive)) {
        const QVariant result = evaluateExpression(fieldName.mid(prefix.size()));
        // The format applies to numeric results. Other results are shown as plain text, and the
        // invalid variant of a failure becomes "".
        if (result.userType() == QMetaType::Double)
            return formatValue(result, nullptr, format);
        return result.toString();
    }
    QString actualName;
    const QVariant value = attributeValue(fieldName, &actualName);
    const auto table = featureTable();
    // The column supplies the domain and type. Without one, formatValue() goes by the type of the
    // value itself.
    const auto column = table ? table->field(fieldName) : nullptr;
    return formatValue(value, column.get(), format);
}

QString PopupImpl::formattedValue(const PopupFieldImpl *field) const
{
    if (!field)
        return QString();
    return formatted(field->fieldName(), field->format().get());
}

QString PopupImpl::substitute(const QString &text) const
{
    // A placeholder is a pair of braces around at least one character that is not a brace, so "{}"
    // stays in the text untouched.
    static const QRegularExpression placeholder(QStringLiteral("\\{([^{}]+)\\}"));
    static const QString prefix = QStringLiteral("expression:");
    const auto definition = popupDefinition();
    QString out;
    int last = 0;
    // Copies the text between matches and the replacement of each match in turn. For "Pop: {POP}!"
    // the match spans 5 to 10, so "Pop: " is copied, then the value, and the "!" follows after the
    // loop. Replacements are not scanned again, so braces inside a value stay as text.
    auto it = placeholder.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        out += text.midRef(last, match.capturedStart() - last);
        last = match.capturedEnd();
        const QString name = match.captured(1);
        const auto field = definition ? definition->field(name) : nullptr;
        const auto *format = field ? field->format().get() : nullptr;
        // Whether the name is known has to be settled before formatting, since formatted() gives
        // "" for an unknown name as well as for a null. A known null thus disappears from the text
        // while an unknown placeholder remains. The check also keeps a missing expression from
        // emitting an error.
        bool known = false;
        if (name.startsWith(prefix, Qt::CaseInsensitive)) {
            known = definition && definition->expression(name.mid(prefix.size()));
        } else {
            QString actualName;
            known = attributeValue(name, &actualName).isValid();
        }
        out += known ? formatted(name, format) : match.captured(0);
    }
    out += text.midRef(last);
    return out;
}

} // namespace QGVImpl
