#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QLoggingCategory>
#include <QMap>
#include <QStringList>
#include <QVariant>

#include <memory>

Q_DECLARE_LOGGING_CATEGORY(CATEGORY_DESCRIPTIONS)

namespace QGVImpl {

class DomainImpl;
class EnvelopeImpl;
class FieldImpl;
class IdInfoImpl;
class PointImpl;
class RendererImpl;
class SpatialReferenceImpl;
class TimeExtentImpl;
class TimeValueImpl;
class UnitImpl;

// The rules the descriptions' JSON forms share. Each reader takes its members out of a copy of the object,
// so what is left is the description's unknown JSON, written back as it came.
//
// 64-bit values: a JSON number (Qt keeps an integral number exactly, also beyond 2^53) or a decimal text;
// written as a number within +-2^53, else as text so no reader rounds it. Anything else (a fraction, a
// number past the 64-bit range or rounded beyond 2^53, a text that is no integer) reads as unset, with a
// warning naming the member. Null reads as unset without one.
namespace DescriptionJson {

// Null unless the text is a JSON object; then the reader's answer.
template<typename T>
std::shared_ptr<T> fromText(const QString &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isObject())
        return nullptr;
    return T::fromJsonObject(document.object());
}

template<typename T>
QString toText(const T &description)
{
    return QString::fromUtf8(QJsonDocument(description.toJsonObject()).toJson(QJsonDocument::Compact));
}

// The integer value holds exactly; false for anything else.
bool int64FromJson(const QJsonValue &value, qint64 *result);
qint64 takeInt64(QJsonObject &object, const QString &member, qint64 unset);
QJsonValue int64Json(qint64 value);
// A list of 64-bit values; entries that are none are left out with a warning naming the member.
QList<qint64> takeInt64List(QJsonObject &object, const QString &member);
QJsonArray int64ListJson(const QList<qint64> &values);

// Missing or null gives unset (so NaN, which JSON writes as null, comes back).
double takeDouble(QJsonObject &object, const QString &member, double unset);
int takeInt(QJsonObject &object, const QString &member, int unset);
bool takeBool(QJsonObject &object, const QString &member, bool unset = false);
// A text; a number is taken as its shortest text (services write versions as numbers).
QString takeString(QJsonObject &object, const QString &member);
// A list of texts, or one text split at commas (services write capabilities so).
QStringList takeStringList(QJsonObject &object, const QString &member);

// The landed spatial reference form; null when missing or unreadable.
std::shared_ptr<SpatialReferenceImpl> takeSpatialReference(QJsonObject &object, const QString &member);
// Extents {"xmin", "ymin", "xmax", "ymax", "spatialReference"} and points {"x", "y", "spatialReference"}
// as services write them (the landed geometry form, with "type", is read too); one without a spatial
// reference of its own takes the description's. Written in the service form.
std::shared_ptr<EnvelopeImpl> takeEnvelope(QJsonObject &object, const QString &member,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
std::shared_ptr<PointImpl> takePoint(QJsonObject &object, const QString &member,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
QJsonValue envelopeJson(const std::shared_ptr<EnvelopeImpl> &envelope);
QJsonValue pointJson(const std::shared_ptr<PointImpl> &point);

// An enumeration written as text: the index of its name in names (any case), or a number; -1 for anything
// else. Written as the name, or as the number when names has none for it.
int takeNamed(QJsonObject &object, const QString &member, const QStringList &names);
QJsonValue namedJson(int value, const QStringList &names);
// Geometry types as feature layers write them: "point", "multipoint", "polyline", "polygon", "envelope",
// "none" (-1), numbered as the wrappers' GeometryType; numbers are read too.
int takeGeometryType(QJsonObject &object, const QString &member);
QJsonValue geometryTypeJson(int type);

// Units by wkid: a number, or an object with "wkid".
std::shared_ptr<UnitImpl> takeUnit(QJsonObject &object, const QString &member);

// Times in ms since the epoch (UTC); missing or null is an invalid date-time.
QDateTime takeTime(QJsonObject &object, const QString &member);
QJsonValue timeJson(const QDateTime &time);
// {"startTime", "endTime"}.
std::shared_ptr<TimeExtentImpl> takeTimeExtent(QJsonObject &object, const QString &member);
QJsonValue timeExtentJson(const std::shared_ptr<TimeExtentImpl> &extent);
// {"duration", "unit"}.
std::shared_ptr<TimeValueImpl> takeTimeValue(QJsonObject &object, const QString &member);
QJsonValue timeValueJson(const std::shared_ptr<TimeValueImpl> &value);

// Fields: {"name", "alias", "type" (the FieldType name without its prefix, "Text", "Int32", ...; a number is
// read too), "length", "editable", "nullable", "domain"}.
std::shared_ptr<FieldImpl> fieldFromJson(const QJsonObject &object);
QJsonObject fieldJson(const FieldImpl &field);
QList<std::shared_ptr<FieldImpl>> takeFields(QJsonObject &object, const QString &member);
QJsonArray fieldsJson(const QList<std::shared_ptr<FieldImpl>> &fields);

// A value of a JSON map (attributes, codes): numbers beyond 2^53 stay exact.
QVariant variantFromJson(const QJsonValue &value);
QJsonValue variantJson(const QVariant &value);
QVariantMap takeVariantMap(QJsonObject &object, const QString &member);
QJsonObject variantMapJson(const QVariantMap &map);

// A member in the form of T (T::fromJsonObject); null unless an object.
template<typename T>
std::shared_ptr<T> takeDescription(QJsonObject &object, const QString &member)
{
    const QJsonValue value = object.take(member);
    return value.isObject() ? T::fromJsonObject(value.toObject()) : nullptr;
}

// A plain id description (kind 0 unless it says otherwise).
std::shared_ptr<IdInfoImpl> takeIdInfo(QJsonObject &object, const QString &member);
// {field name: domain form}; entries that are no object are left out.
QMap<QString, std::shared_ptr<DomainImpl>> takeDomains(QJsonObject &object, const QString &member);
QJsonObject domainsJson(const QMap<QString, std::shared_ptr<DomainImpl>> &domains);
// The landed renderer form; null when missing.
std::shared_ptr<RendererImpl> takeRenderer(QJsonObject &object, const QString &member);

// Each object entry of an array made by read; other entries are left out.
template<typename T, typename Read>
QList<std::shared_ptr<T>> takeObjects(QJsonObject &object, const QString &member, Read read)
{
    QList<std::shared_ptr<T>> list;
    const QJsonArray entries = object.take(member).toArray();
    for (const QJsonValue &entry : entries) {
        if (!entry.isObject())
            continue;
        if (auto element = read(entry.toObject()))
            list.append(element);
    }
    return list;
}

template<typename T>
QJsonArray objectsJson(const QList<std::shared_ptr<T>> &list)
{
    QJsonArray array;
    for (const auto &element : list) {
        if (element)
            array.append(element->toJsonObject());
    }
    return array;
}

} // namespace DescriptionJson

} // namespace QGVImpl
