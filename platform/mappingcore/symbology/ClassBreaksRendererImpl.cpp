/*
 * Chooses a feature's symbol by the class its number falls in, and reads and writes the renderer
 * and its breaks as JSON. Drawing goes from symbol through normalized and cbNumber to the first
 * break that holds the result; a value that cannot be used travels along as NaN and ends at the
 * default symbol. Reading takes known members out of the JSON object, so that what remains in a
 * break can be kept and written back. NaN stands for an unset number in memory and null for it in
 * JSON.
 */
#include "ClassBreaksRendererImpl.h"

#include "AttributeListImpl.h"
#include "FeatureImpl.h"
#include "JsonMembers.h"
#include "SymbolImpl.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace QGVImpl {

using Qelvo::TerrikRuntime::RendererClassificationMethod;
using Qelvo::TerrikRuntime::RendererNormalizationType;

namespace {

const QString CbDescriptionKey = QStringLiteral("description");
const QString CbLabelKey = QStringLiteral("label");
const QString CbSymbolKey = QStringLiteral("symbol");
const QString CbClassMinKey = QStringLiteral("classMinValue");
const QString CbClassMaxKey = QStringLiteral("classMaxValue");
const QString CbFieldKey = QStringLiteral("field");
const QString CbMinValueKey = QStringLiteral("minValue");
const QString CbNormalizationFieldKey = QStringLiteral("normalizationField");
const QString CbNormalizationTotalKey = QStringLiteral("normalizationTotal");
const QString CbNormalizationTypeKey = QStringLiteral("normalizationType");
const QString CbDefaultLabelKey = QStringLiteral("defaultLabel");
const QString CbDefaultSymbolKey = QStringLiteral("defaultSymbol");
const QString CbBackgroundKey = QStringLiteral("backgroundFillSymbol");
const QString CbMethodKey = QStringLiteral("classificationMethod");
const QString CbInfosKey = QStringLiteral("classBreakInfos");

// Enumeration numbers run from 0 to one below these counts: setNormalizationType ignores a number
// outside 0 to 3. A new enumeration value needs its count raised too.
constexpr int CbNormalizationTypeCount = 4;
constexpr int CbMethodCount = 7;

// On failure the object passed in is left as it was.
bool cbParseObject(const QString &json, QJsonObject *object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *object = document.object();
    return true;
}

// The member is removed only when a symbol came out of it. One that could not be read stays in the
// JSON, and in a break it is thereby kept with the unknown members.
std::shared_ptr<SymbolImpl> cbTakeSymbol(QJsonObject &json, const QString &key)
{
    auto symbol = JsonMembers::nestedSymbol(json, key);
    if (symbol)
        json.remove(key);
    return symbol;
}

// Doubles keep their full precision in JSON (JsonMembers' numbers are floats).
double cbTakeDouble(QJsonObject &json, const QString &key, double fallback)
{
    // An explicit null is NaN whatever the fallback; the fallback serves a missing member or one
    // of another type.
    const QJsonValue value = json.take(key);
    if (value.isNull())
        return std::nan("");
    return value.isDouble() ? value.toDouble() : fallback;
}

void cbPutDouble(QJsonObject &json, const QString &key, double value)
{
    // JSON has no NaN or infinity, so both are written as null. An infinite bound therefore comes
    // back as NaN, and such a break holds no value.
    json.insert(key, std::isfinite(value) ? QJsonValue(value) : QJsonValue());
}

// A field value as a number; NaN for a null, or text that is no number.
double cbNumber(const QVariant &value)
{
    // The null test has to come before the conversion: a null variant of a numeric type converts
    // to 0 and reports success, which would put missing values into the class around 0.
    if (!value.isValid() || value.isNull())
        return std::nan("");
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : std::nan("");
}

} // namespace

ClassBreakImpl::ClassBreakImpl() = default;

ClassBreakImpl::~ClassBreakImpl() = default;

std::shared_ptr<ClassBreakImpl> ClassBreakImpl::fromJson(const QString &json)
{
    QJsonObject object;
    if (!cbParseObject(json, &object))
        return nullptr;
    auto entry = std::make_shared<ClassBreakImpl>();
    entry->read(std::move(object));
    return entry;
}

// Works on its own copy of the object. The unknown members are stored last, once the known ones
// have been taken out.
void ClassBreakImpl::read(QJsonObject json)
{
    m_description = JsonMembers::takeString(json, CbDescriptionKey);
    m_label = JsonMembers::takeString(json, CbLabelKey);
    m_symbol = cbTakeSymbol(json, CbSymbolKey);
    m_minValue = cbTakeDouble(json, CbClassMinKey, std::nan(""));
    m_maxValue = cbTakeDouble(json, CbClassMaxKey, std::nan(""));
    m_unknownJson = json;
}

QJsonObject ClassBreakImpl::toJsonObject() const
{
    // Starting from the unknown members lets the break's own values win on the same key. Without a
    // symbol the key is not touched, so a symbol that could not be read is written back unchanged.
    QJsonObject json = m_unknownJson;
    json.insert(CbDescriptionKey, m_description);
    json.insert(CbLabelKey, m_label);
    if (m_symbol)
        json.insert(CbSymbolKey, m_symbol->toJsonObject());
    cbPutDouble(json, CbClassMinKey, m_minValue);
    cbPutDouble(json, CbClassMaxKey, m_maxValue);
    return json;
}

QString ClassBreakImpl::toJson() const
{
    return QString::fromUtf8(QJsonDocument(toJsonObject()).toJson(QJsonDocument::Compact));
}

bool ClassBreakImpl::operator==(const std::shared_ptr<ClassBreakImpl> &other) const
{
    // Comparing the JSON makes two unset bounds equal, which NaN compared with NaN would not be,
    // and lets the symbols and the unknown members count as well.
    return other && other->toJsonObject() == toJsonObject();
}

std::shared_ptr<ClassBreakImpl> ClassBreakImpl::clone() const
{
    // The round trip through JSON rebuilds the symbol too, so the copy does not share it with the
    // original.
    return fromJson(toJson());
}

ClassBreakListImpl::ClassBreakListImpl() = default;

ClassBreakListImpl::~ClassBreakListImpl() = default;

// The list is created here and kept for the renderer's lifetime; symbol, readMembers and
// writeMembers use it without a null test.
ClassBreaksRendererImpl::ClassBreaksRendererImpl()
    : m_classBreaks(std::make_shared<ClassBreakListImpl>())
{ }

ClassBreaksRendererImpl::~ClassBreaksRendererImpl() = default;

QString ClassBreaksRendererImpl::kindName()
{
    return QStringLiteral("classBreaks");
}

QString ClassBreaksRendererImpl::typeName() const
{
    return kindName();
}

void ClassBreaksRendererImpl::setNormalizationType(RendererNormalizationType type)
{
    // A number out of range leaves the previous type in place.
    if (int(type) >= 0 && int(type) < CbNormalizationTypeCount)
        m_normalizationType = type;
}

double ClassBreaksRendererImpl::normalized(const QVariant &value, const QVariant &normalizationValue) const
{
    const double v = cbNumber(value);
    switch (m_normalizationType) {
    case RendererNormalizationType::RendererNormalizationTypeByField: {
        const double divisor = cbNumber(normalizationValue);
        // 50 divided by 200 gives 0.25. A NaN divisor passes the test against 0, but the quotient
        // is NaN all the same.
        return divisor != 0 ? v / divisor : std::nan("");
    }
    case RendererNormalizationType::RendererNormalizationTypeByLog:
        // The test fails for NaN as well as for zero and negative values; 1000 gives 3.
        return v > 0 ? std::log10(v) : std::nan("");
    case RendererNormalizationType::RendererNormalizationTypeByPercentOfTotal:
        // 50 of a total of 200 gives 25. An unset total is NaN and makes the result NaN.
        return m_normalizationTotal != 0 ? 100.0 * v / m_normalizationTotal : std::nan("");
    case RendererNormalizationType::RendererNormalizationTypeNone:
        break;
    }
    return v;
}

std::shared_ptr<SymbolImpl> ClassBreaksRendererImpl::symbol(const std::shared_ptr<FeatureImpl> &feature) const
{
    if (!feature)
        return nullptr;
    const auto attributes = feature->attributes();
    if (!attributes)
        return m_defaultSymbol;
    // An empty normalization field passes a null value, which matters only when normalizing by
    // field: the result is then NaN and the default symbol is used.
    const double value = normalized(attributes->attributeValue(m_fieldName),
        m_normalizationField.isEmpty() ? QVariant() : attributes->attributeValue(m_normalizationField));
    if (std::isfinite(value)) {
        // Ranges are closed at both ends, so with breaks 0 to 10 and 10 to 20 the value 10 goes to
        // whichever is first in the list. The renderer's own minValue takes no part. A matching
        // break without a symbol returns null, not the default symbol.
        for (const auto &entry : m_classBreaks->elements()) {
            if (entry && entry->holds(value))
                return entry->symbol();
        }
    }
    return m_defaultSymbol;
}

void ClassBreaksRendererImpl::readMembers(QJsonObject &json)
{
    RendererImpl::readMembers(json);
    m_fieldName = JsonMembers::takeString(json, CbFieldKey);
    m_minValue = cbTakeDouble(json, CbMinValueKey, std::nan(""));
    m_normalizationField = JsonMembers::takeString(json, CbNormalizationFieldKey);
    m_normalizationTotal = cbTakeDouble(json, CbNormalizationTotalKey, std::nan(""));
    m_normalizationType = JsonMembers::takeEnum(json, CbNormalizationTypeKey,
        RendererNormalizationType::RendererNormalizationTypeNone, CbNormalizationTypeCount);
    m_defaultLabel = JsonMembers::takeString(json, CbDefaultLabelKey);
    m_defaultSymbol = cbTakeSymbol(json, CbDefaultSymbolKey);
    m_backgroundFillSymbol = cbTakeSymbol(json, CbBackgroundKey);
    m_classificationMethod = JsonMembers::takeEnum(
        json, CbMethodKey, RendererClassificationMethod::RendererClassificationMethodManual, CbMethodCount);
    // The list is emptied and refilled, not replaced, so holders of classBreaks() see the new
    // breaks.
    m_classBreaks->clear();
    for (const QJsonValue &info : json.take(CbInfosKey).toArray()) {
        // Entries that are not objects are dropped, which moves later breaks to lower indexes.
        if (!info.isObject())
            continue;
        auto entry = std::make_shared<ClassBreakImpl>();
        entry->read(info.toObject());
        m_classBreaks->append(entry);
    }
}

void ClassBreaksRendererImpl::writeMembers(QJsonObject &json) const
{
    RendererImpl::writeMembers(json);
    json.insert(CbFieldKey, m_fieldName);
    cbPutDouble(json, CbMinValueKey, m_minValue);
    json.insert(CbNormalizationFieldKey, m_normalizationField);
    cbPutDouble(json, CbNormalizationTotalKey, m_normalizationTotal);
    JsonMembers::putEnum(json, CbNormalizationTypeKey, m_normalizationType);
    json.insert(CbDefaultLabelKey, m_defaultLabel);
    // A missing symbol leaves its key out, whereas unset numbers are written as null.
    if (m_defaultSymbol)
        json.insert(CbDefaultSymbolKey, m_defaultSymbol->toJsonObject());
    if (m_backgroundFillSymbol)
        json.insert(CbBackgroundKey, m_backgroundFillSymbol->toJsonObject());
    JsonMembers::putEnum(json, CbMethodKey, m_classificationMethod);
    // The array keeps the list order, since that order decides between breaks that overlap.
    QJsonArray infos;
    for (const auto &entry : m_classBreaks->elements())
        infos.append(entry->toJsonObject());
    json.insert(CbInfosKey, infos);
}

} // namespace QGVImpl
