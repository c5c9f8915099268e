/*
 * Chooses a feature's symbol by its attribute values, and reads and writes the renderer and its
 * entries as JSON. The feature's values are gathered in the order of the field names and compared
 * as text, position by position, with one entry after another; the first that agrees gives the
 * symbol, and the default symbol serves when none does. An entry keeps the JSON left over after
 * reading and writes it back, and its comparison and cloning go through that same JSON form.
 */
#include "UniqueValueRendererImpl.h"

#include "AttributeListImpl.h"
#include "FeatureImpl.h"
#include "JsonMembers.h"
#include "SymbolImpl.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace QGVImpl {

namespace {

const QString UvDescriptionKey = QStringLiteral("description");
const QString UvLabelKey = QStringLiteral("label");
const QString UvSymbolKey = QStringLiteral("symbol");
const QString UvValuesKey = QStringLiteral("values");
const QString UvFieldNamesKey = QStringLiteral("fieldNames");
const QString UvDefaultLabelKey = QStringLiteral("defaultLabel");
const QString UvDefaultSymbolKey = QStringLiteral("defaultSymbol");
const QString UvInfosKey = QStringLiteral("uniqueValueInfos");

// Leaves *object untouched on failure. Valid JSON whose top level is an array fails too.
bool uvParseObject(const QString &json, QJsonObject *object)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    *object = document.object();
    return true;
}

// The member is removed only once it has been read as a symbol. One that could not be read stays
// in the object, so an entry keeps it among its leftover JSON and writes it out again.
std::shared_ptr<SymbolImpl> uvTakeSymbol(QJsonObject &json, const QString &key)
{
    auto symbol = JsonMembers::nestedSymbol(json, key);
    if (symbol)
        json.remove(key);
    return symbol;
}

// A value as the renderer compares it: numbers in their shortest exact form, so 5, 5.0 and "5" agree;
// a null has no text.
bool uvText(const QVariant &value, QString *text)
{
    if (!value.isValid() || value.isNull())
        return false;
    // Strings skip the number form and are compared as they stand: "5" meets the number 5, "5.0"
    // does not. A bool does convert, so true becomes "1".
    if (value.type() != QVariant::String && value.canConvert<double>()) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // canConvert() judges by type alone, so the conversion of a given value can still fail;
        // such a value is compared by its string instead.
        if (ok) {
            *text = QString::number(number, 'g', 17);
            return true;
        }
    }
    *text = value.toString();
    return true;
}

} // namespace

UniqueValueImpl::UniqueValueImpl() = default;

UniqueValueImpl::~UniqueValueImpl() = default;

std::shared_ptr<UniqueValueImpl> UniqueValueImpl::fromJson(const QString &json)
{
    QJsonObject object;
    if (!uvParseObject(json, &object))
        return nullptr;
    auto value = std::make_shared<UniqueValueImpl>();
    value->read(std::move(object));
    return value;
}

// Works on its own copy of the object and takes the known members out of it, so the leftovers must
// be stored last.
void UniqueValueImpl::read(QJsonObject json)
{
    m_description = JsonMembers::takeString(json, UvDescriptionKey);
    m_label = JsonMembers::takeString(json, UvLabelKey);
    m_symbol = uvTakeSymbol(json, UvSymbolKey);
    // A missing member, or one that is not an array, gives an empty list, and matches() then
    // refuses every feature.
    m_values = json.take(UvValuesKey).toArray().toVariantList();
    m_unknownJson = json;
}

QJsonObject UniqueValueImpl::toJsonObject() const
{
    // Starting from the leftovers lets the current members replace any of the same name, such as a
    // symbol that could not be read earlier.
    QJsonObject json = m_unknownJson;
    json.insert(UvDescriptionKey, m_description);
    json.insert(UvLabelKey, m_label);
    if (m_symbol)
        json.insert(UvSymbolKey, m_symbol->toJsonObject());
    json.insert(UvValuesKey, QJsonArray::fromVariantList(m_values));
    return json;
}

QString UniqueValueImpl::toJson() const
{
    return QString::fromUtf8(QJsonDocument(toJsonObject()).toJson(QJsonDocument::Compact));
}

// Leftover JSON members count in the comparison as well; a null other is unequal.
bool UniqueValueImpl::operator==(const std::shared_ptr<UniqueValueImpl> &other) const
{
    return other && other->toJsonObject() == toJsonObject();
}

// Going through text means the copy builds its own symbol and does not share this one's pointer.
std::shared_ptr<UniqueValueImpl> UniqueValueImpl::clone() const
{
    return fromJson(toJson());
}

bool UniqueValueImpl::matches(const QVariantList &featureValues) const
{
    // Without the empty test, an entry with no values would match every feature of a renderer with
    // no fields. Equal sizes also keep the indexing below in range.
    if (featureValues.size() != m_values.size() || m_values.isEmpty())
        return false;
    for (int i = 0; i < m_values.size(); ++i) {
        QString own;
        QString theirs;
        // A null on either side fails the match, even against another null. Entry values "road"
        // and 2 meet a feature's "road" and 2.0, but not "Road" and 2, as case counts.
        if (!uvText(m_values.at(i), &own) || !uvText(featureValues.at(i), &theirs) || own != theirs)
            return false;
    }
    return true;
}

UniqueValueListImpl::UniqueValueListImpl() = default;

UniqueValueListImpl::~UniqueValueListImpl() = default;

UniqueValueRendererImpl::UniqueValueRendererImpl()
    : m_uniqueValues(std::make_shared<UniqueValueListImpl>())
{ }

UniqueValueRendererImpl::~UniqueValueRendererImpl() = default;

QString UniqueValueRendererImpl::kindName()
{
    return QStringLiteral("uniqueValue");
}

QString UniqueValueRendererImpl::typeName() const
{
    return kindName();
}

// No feature gives null, not the default symbol.
std::shared_ptr<SymbolImpl> UniqueValueRendererImpl::symbol(const std::shared_ptr<FeatureImpl> &feature) const
{
    if (!feature)
        return nullptr;
    const auto attributes = feature->attributes();
    QVariantList values;
    // A feature without attributes still adds an invalid value per field, which keeps the count
    // right and matches nothing, so the default symbol is used.
    for (const QString &field : m_fieldNames)
        values.append(attributes ? attributes->attributeValue(field) : QVariant());
    // List order decides between entries with equal values. A matching entry that has no symbol
    // returns null and does not fall back to the default.
    for (const auto &entry : m_uniqueValues->elements()) {
        if (entry && entry->matches(values))
            return entry->symbol();
    }
    return m_defaultSymbol;
}

void UniqueValueRendererImpl::readMembers(QJsonObject &json)
{
    RendererImpl::readMembers(json);
    m_fieldNames.clear();
    for (const QJsonValue &name : json.take(UvFieldNamesKey).toArray())
        m_fieldNames.append(name.toString());
    m_defaultLabel = JsonMembers::takeString(json, UvDefaultLabelKey);
    m_defaultSymbol = uvTakeSymbol(json, UvDefaultSymbolKey);
    // Emptied first, so reading again replaces the entries; JSON without any leaves the list
    // empty.
    m_uniqueValues->clear();
    for (const QJsonValue &info : json.take(UvInfosKey).toArray()) {
        if (!info.isObject())
            continue;
        auto entry = std::make_shared<UniqueValueImpl>();
        entry->read(info.toObject());
        m_uniqueValues->append(entry);
    }
}

void UniqueValueRendererImpl::writeMembers(QJsonObject &json) const
{
    RendererImpl::writeMembers(json);
    json.insert(UvFieldNamesKey, QJsonArray::fromStringList(m_fieldNames));
    json.insert(UvDefaultLabelKey, m_defaultLabel);
    // A null default symbol is left out, not written as a JSON null.
    if (m_defaultSymbol)
        json.insert(UvDefaultSymbolKey, m_defaultSymbol->toJsonObject());
    QJsonArray infos;
    for (const auto &entry : m_uniqueValues->elements())
        infos.append(entry->toJsonObject());
    json.insert(UvInfosKey, infos);
}

} // namespace QGVImpl
