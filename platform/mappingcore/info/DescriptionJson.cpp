/*
 * Converts between the members of JSON descriptions and the runtime's objects, in pairs of readers
 * and writers. The take functions remove the member they read from the caller's object, so what
 * remains afterwards is what nobody has read. A missing or unusable member gives the caller's
 * unset value, null or an empty container instead of an error, in some cases with a logged
 * warning. The integer helpers are the base for times, lists and variants, and they keep 64-bit
 * values exact by switching to strings beyond 2^53. Composite readers such as the one for fields
 * are built from the scalar ones.
 */
#include "DescriptionJson.h"

#include "DomainImpl.h"
#include "EnvelopeImpl.h"
#include "FieldImpl.h"
#include "GeometryImpl.h"
#include "IdInfoImpl.h"
#include "PointImpl.h"
#include "RendererImpl.h"
#include "SpatialReferenceImpl.h"
#include "TimeExtentImpl.h"
#include "TimeValueImpl.h"
#include "UnitImpl.h"

#include <QMetaEnum>

#include <cmath>

Q_LOGGING_CATEGORY(CATEGORY_DESCRIPTIONS, "Qelvo.TerrikRuntime.Core.Descriptions")

namespace QGVImpl {

namespace DescriptionJson {

namespace {

// Up to 2^53 a double holds every integer exactly; at 2^53 + 1 neighbouring integers start to
// share one double.
constexpr qint64 descriptionExactLimit = qint64(1) << 53;

void warnNotInt64(const QString &member, const QJsonValue &value)
{
    // QJsonDocument takes only an object or an array at its root, so the value is wrapped in an
    // array: 1.5 is logged as [1.5].
    qCWarning(CATEGORY_DESCRIPTIONS).noquote()
        << QStringLiteral("The member %1 holds no 64-bit integer (%2); it reads as unset.")
               .arg(member,
                   QString::fromUtf8(QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact)));
}

std::shared_ptr<GeometryImpl> descriptionGeometry(
    const QJsonValue &value, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    if (!value.isObject())
        return nullptr;
    // GeometryImpl parses text, so the object is turned back into compact JSON first.
    auto geometry = GeometryImpl::fromJson(
        QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
    // The given spatial reference is only a fallback: a geometry that states its own keeps it.
    if (geometry && !geometry->spatialReference() && spatialReference)
        geometry = GeometryImpl::create(geometry->model(), spatialReference);
    return geometry;
}

// "Text" for FieldTypeText; numbers are read too.
int takeFieldType(QJsonObject &object, const QString &member)
{
    const QJsonValue value = object.take(member);
    if (value.isString()) {
        // The enum's keys carry the prefix, so "Text" is looked up as "FieldTypeText". The lookup
        // is case-sensitive, and a name without a key gives -1.
        const QMetaEnum meta = QMetaEnum::fromType<Qelvo::TerrikRuntime::FieldType>();
        bool ok = false;
        const int type = meta.keyToValue(("FieldType" + value.toString()).toLatin1().constData(), &ok);
        return ok ? type : -1;
    }
    // The member was already taken, so it is put into a temporary object for takeInt to apply its
    // whole-number and range checks.
    QJsonObject holder { { member, value } };
    return takeInt(holder, member, -1);
}

QString fieldTypeName(Qelvo::TerrikRuntime::FieldType type)
{
    // valueToKey gives null for a number outside the enum, which is then written as "Unknown";
    // otherwise the prefix is cut off, the reverse of takeFieldType.
    const char *key
        = QMetaEnum::fromType<Qelvo::TerrikRuntime::FieldType>().valueToKey(static_cast<int>(type));
    return key ? QString::fromLatin1(key).mid(int(qstrlen("FieldType"))) : QStringLiteral("Unknown");
}

} // namespace

// Accepts an integer written as a number or as a decimal string, the two forms int64Json writes.
// On false, the result is left untouched, so callers must check the return value before using it.
bool int64FromJson(const QJsonValue &value, qint64 *result)
{
    if (value.isString()) {
        bool ok = false;
        // Surrounding spaces are allowed, but the whole rest must be a base 10 number within 64
        // bits: " 42 " reads as 42, while "4.2" and "0x10" fail.
        const qint64 number = value.toString().trimmed().toLongLong(&ok, 10);
        if (ok)
            *result = number;
        return ok;
    }
    if (!value.isDouble())
        return false;
    // Qt keeps an integral JSON number as a 64-bit integer; anything else came as a double.
    const QVariant variant = value.toVariant();
    // Taking the integer directly avoids a detour through double, which would round
    // 9007199254740993 to 9007199254740992.
    if (variant.type() == QVariant::LongLong) {
        *result = variant.toLongLong();
        return true;
    }
    // Reached by numbers that Qt holds as doubles. 1.5 fails the truncation test and 1e300 the
    // limit, and both checks come before the cast because converting a double outside the 64-bit
    // range is undefined.
    const double number = value.toDouble();
    // A double beyond 2^53 may already be rounded: it names no integer for sure.
    if (!std::isfinite(number) || std::trunc(number) != number
        || std::fabs(number) > double(descriptionExactLimit))
        return false;
    *result = static_cast<qint64>(number);
    return true;
}

// A missing or null member is a normal way of saying unset and stays silent; only a value that is
// present but no integer is logged.
qint64 takeInt64(QJsonObject &object, const QString &member, qint64 unset)
{
    const QJsonValue value = object.take(member);
    if (value.isUndefined() || value.isNull())
        return unset;
    qint64 number = 0;
    if (!int64FromJson(value, &number)) {
        warnNotInt64(member, value);
        return unset;
    }
    return number;
}

// Writes 9007199254740992 as a number but 9007199254740993 as a string, since readers that parse
// numbers as doubles would round it. int64FromJson reads both forms back to the same value.
QJsonValue int64Json(qint64 value)
{
    if (value >= -descriptionExactLimit && value <= descriptionExactLimit)
        return QJsonValue(static_cast<double>(value));
    return QJsonValue(QString::number(value));
}

// Entries that are no integers are logged and dropped, so positions can shift: [1, "x", 3] gives 1
// and 3. A member that is not an array gives an empty list.
QList<qint64> takeInt64List(QJsonObject &object, const QString &member)
{
    QList<qint64> list;
    const QJsonArray entries = object.take(member).toArray();
    for (const QJsonValue &entry : entries) {
        qint64 number = 0;
        if (int64FromJson(entry, &number))
            list.append(number);
        else
            warnNotInt64(member, entry);
    }
    return list;
}

QJsonArray int64ListJson(const QList<qint64> &values)
{
    QJsonArray array;
    for (qint64 value : values)
        array.append(int64Json(value));
    return array;
}

// Only a JSON number counts; a string such as "5" gives the unset value. Callers pass NaN as unset
// to detect a missing coordinate, because JSON itself has no NaN.
double takeDouble(QJsonObject &object, const QString &member, double unset)
{
    const QJsonValue value = object.take(member);
    return value.isDouble() ? value.toDouble() : unset;
}

// A value that is not a number gives unset silently, while a number that does not fit is logged.
int takeInt(QJsonObject &object, const QString &member, int unset)
{
    const QJsonValue value = object.take(member);
    if (!value.isDouble())
        return unset;
    const double number = value.toDouble();
    // 3.0 passes as 3, but 3.5 and 2147483648 do not. The range must be checked on the double,
    // before the cast, because casting one that int cannot hold is undefined.
    if (std::trunc(number) != number || number < std::numeric_limits<int>::min()
        || number > std::numeric_limits<int>::max()) {
        warnNotInt64(member, value);
        return unset;
    }
    return static_cast<int>(number);
}

bool takeBool(QJsonObject &object, const QString &member, bool unset)
{
    const QJsonValue value = object.take(member);
    return value.isBool() ? value.toBool() : unset;
}

// A number is accepted as text too, so 10.5 becomes "10.5". Fifteen significant digits keep the
// noise of binary fractions out of the string. Other non-string values give an empty string.
QString takeString(QJsonObject &object, const QString &member)
{
    const QJsonValue value = object.take(member);
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// Takes either one comma-separated string or an array: "a, b" and ["a", "b"] both give a and b.
// Array entries that are not strings are skipped.
QStringList takeStringList(QJsonObject &object, const QString &member)
{
    const QJsonValue value = object.take(member);
    QStringList list;
    if (value.isString()) {
        const QStringList parts = value.toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString &part : parts)
            list.append(part.trimmed());
        return list;
    }
    const QJsonArray entries = value.toArray();
    for (const QJsonValue &entry : entries) {
        if (entry.isString())
            list.append(entry.toString());
    }
    return list;
}

std::shared_ptr<SpatialReferenceImpl> takeSpatialReference(QJsonObject &object, const QString &member)
{
    const QJsonValue value = object.take(member);
    if (!value.isObject())
        return nullptr;
    return SpatialReferenceImpl::fromJson(
        QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
}

// The fallback spatial reference applies only when the extent names none of its own.
std::shared_ptr<EnvelopeImpl> takeEnvelope(
    QJsonObject &object, const QString &member, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    const QJsonValue value = object.take(member);
    if (!value.isObject())
        return nullptr;
    QJsonObject extent = value.toObject();
    // A "type" member marks the geometry form, which GeometryImpl reads. The cast makes any
    // geometry other than an envelope come back as null.
    if (extent.contains(QStringLiteral("type")))
        return std::dynamic_pointer_cast<EnvelopeImpl>(descriptionGeometry(extent, spatialReference));
    const double xMin = takeDouble(extent, QStringLiteral("xmin"), qQNaN());
    const double yMin = takeDouble(extent, QStringLiteral("ymin"), qQNaN());
    const double xMax = takeDouble(extent, QStringLiteral("xmax"), qQNaN());
    const double yMax = takeDouble(extent, QStringLiteral("ymax"), qQNaN());
    // One missing or non-numeric bound rejects the whole extent, so no envelope is built with a
    // NaN edge.
    if (std::isnan(xMin) || std::isnan(yMin) || std::isnan(xMax) || std::isnan(yMax))
        return nullptr;
    auto own = takeSpatialReference(extent, QStringLiteral("spatialReference"));
    return std::make_shared<EnvelopeImpl>(xMin, yMin, xMax, yMax, own ? own : spatialReference);
}

// Follows the same two forms and the same fallback as takeEnvelope; without both x and y the
// result is null.
std::shared_ptr<PointImpl> takePoint(
    QJsonObject &object, const QString &member, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    const QJsonValue value = object.take(member);
    if (!value.isObject())
        return nullptr;
    QJsonObject point = value.toObject();
    if (point.contains(QStringLiteral("type")))
        return std::dynamic_pointer_cast<PointImpl>(descriptionGeometry(point, spatialReference));
    const double x = takeDouble(point, QStringLiteral("x"), qQNaN());
    const double y = takeDouble(point, QStringLiteral("y"), qQNaN());
    if (std::isnan(x) || std::isnan(y))
        return nullptr;
    auto own = takeSpatialReference(point, QStringLiteral("spatialReference"));
    return std::make_shared<PointImpl>(x, y, own ? own : spatialReference);
}

// Gives JSON null for a null envelope and for one whose xyBox reports no box. Otherwise it writes
// the plain xmin form that takeEnvelope reads, without a "type" member.
QJsonValue envelopeJson(const std::shared_ptr<EnvelopeImpl> &envelope)
{
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    if (!envelope || !envelope->xyBox(&xMin, &yMin, &xMax, &yMax))
        return QJsonValue();
    QJsonObject object { { QStringLiteral("xmin"), xMin }, { QStringLiteral("ymin"), yMin },
        { QStringLiteral("xmax"), xMax }, { QStringLiteral("ymax"), yMax } };
    if (envelope->spatialReference())
        object.insert(QStringLiteral("spatialReference"), envelope->spatialReference()->toJsonObject());
    return object;
}

// Writes x, y and the spatial reference, if there is one; no other coordinate is written.
QJsonValue pointJson(const std::shared_ptr<PointImpl> &point)
{
    if (!point)
        return QJsonValue();
    QJsonObject object { { QStringLiteral("x"), point->x() }, { QStringLiteral("y"), point->y() } };
    if (point->spatialReference())
        object.insert(QStringLiteral("spatialReference"), point->spatialReference()->toJsonObject());
    return object;
}

// Turns a name into its index in the list, ignoring case: with names a, b, c, "B" gives 1. An
// unlisted name gives -1. A number is returned as it stands, without a check against the list's
// size.
int takeNamed(QJsonObject &object, const QString &member, const QStringList &names)
{
    const QJsonValue value = object.take(member);
    if (value.isString()) {
        for (int i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(value.toString(), Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }
    QJsonObject holder { { member, value } };
    return takeInt(holder, member, -1);
}

// The reverse of takeNamed. A value outside the list is written as a number, which takeNamed reads
// back unchanged, so values without a name survive a round trip.
QJsonValue namedJson(int value, const QStringList &names)
{
    if (value >= 0 && value < names.size())
        return names.at(value);
    return value;
}

namespace {

// The position in the list is the type's number, so the order must not change and the unnamed
// first entry must stay to keep point at 1.
const QStringList &descriptionGeometryTypeNames()
{
    // By number: 0 has no name; 1 point, 2 envelope, 3 polyline, 4 polygon, 5 multipoint.
    static const QStringList names { QString(), QStringLiteral("point"), QStringLiteral("envelope"),
        QStringLiteral("polyline"), QStringLiteral("polygon"), QStringLiteral("multipoint") };
    return names;
}

} // namespace

int takeGeometryType(QJsonObject &object, const QString &member)
{
    // Only looked at, not taken, because takeNamed below has to find the member still in the
    // object. The "none" branch therefore removes it itself.
    const QJsonValue value = object.value(member);
    if (value.isString() && value.toString().compare(QLatin1String("none"), Qt::CaseInsensitive) == 0) {
        object.remove(member);
        return -1;
    }
    const int type = takeNamed(object, member, descriptionGeometryTypeNames());
    // Number 0 has no geometry type to its name, so it is folded into -1, the same result as for
    // "none" or a missing member.
    return type == 0 ? -1 : type;
}

// Starts at 1 to skip the unnamed entry. Everything outside 1 to 5 is written as "none", which
// takeGeometryType reads as -1.
QJsonValue geometryTypeJson(int type)
{
    if (type >= 1 && type < descriptionGeometryTypeNames().size())
        return descriptionGeometryTypeNames().at(type);
    return QStringLiteral("none");
}

// Accepts the id bare or as the "wkid" of an object. Fractions, zero, negative ids and ids too
// large for int give null before the cast.
std::shared_ptr<UnitImpl> takeUnit(QJsonObject &object, const QString &member)
{
    QJsonValue value = object.take(member);
    if (value.isObject())
        value = value.toObject().value(QStringLiteral("wkid"));
    if (!value.isDouble())
        return nullptr;
    const double wkid = value.toDouble();
    if (std::trunc(wkid) != wkid || wkid <= 0 || wkid > std::numeric_limits<int>::max())
        return nullptr;
    return UnitImpl::fromUnitId(static_cast<int>(wkid));
}

// Times are milliseconds since the epoch, read as UTC: 1000 is one second past midnight on 1
// January 1970. A missing or null member gives an invalid QDateTime silently, any other unreadable
// value does so with a warning.
QDateTime takeTime(QJsonObject &object, const QString &member)
{
    const QJsonValue value = object.take(member);
    qint64 ms = 0;
    if (value.isUndefined() || value.isNull())
        return QDateTime();
    if (!int64FromJson(value, &ms)) {
        warnNotInt64(member, value);
        return QDateTime();
    }
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

// An invalid time becomes null rather than 0, because 0 is a real time, the epoch itself. takeTime
// turns the null back into an invalid time.
QJsonValue timeJson(const QDateTime &time)
{
    return time.isValid() ? int64Json(time.toMSecsSinceEpoch()) : QJsonValue();
}

// Either end may be missing and is then an invalid QDateTime, so an object with only a startTime
// still gives an extent. Null is returned only when the member is no object.
std::shared_ptr<TimeExtentImpl> takeTimeExtent(QJsonObject &object, const QString &member)
{
    const QJsonValue value = object.take(member);
    if (!value.isObject())
        return nullptr;
    QJsonObject extent = value.toObject();
    const QDateTime start = takeTime(extent, QStringLiteral("startTime"));
    const QDateTime end = takeTime(extent, QStringLiteral("endTime"));
    return std::make_shared<TimeExtentImpl>(start, end);
}

QJsonValue timeExtentJson(const std::shared_ptr<TimeExtentImpl> &extent)
{
    if (!extent)
        return QJsonValue();
    return QJsonObject { { QStringLiteral("startTime"), timeJson(extent->startTime()) },
        { QStringLiteral("endTime"), timeJson(extent->endTime()) } };
}

// An object with members missing still gives a value: the duration falls back to 0 and the unit to
// -1, cast to the enum without a check.
std::shared_ptr<TimeValueImpl> takeTimeValue(QJsonObject &object, const QString &member)
{
    const QJsonValue value = object.take(member);
    if (!value.isObject())
        return nullptr;
    QJsonObject entry = value.toObject();
    const double duration = takeDouble(entry, QStringLiteral("duration"), 0.0);
    const int unit = takeInt(entry, QStringLiteral("unit"), -1);
    return std::make_shared<TimeValueImpl>(duration, static_cast<Qelvo::TerrikRuntime::TimeUnit>(unit));
}

// The unit is written as its enum number, the form takeTimeValue expects.
QJsonValue timeValueJson(const std::shared_ptr<TimeValueImpl> &value)
{
    if (!value)
        return QJsonValue();
    return QJsonObject { { QStringLiteral("duration"), value->duration() },
        { QStringLiteral("unit"), static_cast<int>(value->unit()) } };
}

std::shared_ptr<FieldImpl> fieldFromJson(const QJsonObject &source)
{
    // The readers remove what they read, so they work on a copy and the caller's object stays
    // whole.
    QJsonObject object = source;
    const QString name = takeString(object, QStringLiteral("name"));
    const int type = takeFieldType(object, QStringLiteral("type"));
    // A description that says nothing about these two flags gives an editable, nullable field.
    const bool editable = takeBool(object, QStringLiteral("editable"), true);
    const bool nullable = takeBool(object, QStringLiteral("nullable"), true);
    const int length = takeInt(object, QStringLiteral("length"), 0);
    auto field = std::make_shared<FieldImpl>(
        name, static_cast<Qelvo::TerrikRuntime::FieldType>(type), editable, nullable, length);
    field->setAlias(takeString(object, QStringLiteral("alias")));
    const QJsonValue domain = object.take(QStringLiteral("domain"));
    if (domain.isObject())
        field->setDomain(DomainImpl::fromJsonObject(domain.toObject()));
    // FieldImpl has no store of its own for unknown members; they stay out of the form.
    return field;
}

// Writes the type by its short name, as takeFieldType reads it, and leaves the domain out when the
// field has none.
QJsonObject fieldJson(const FieldImpl &field)
{
    QJsonObject object { { QStringLiteral("name"), field.name() }, { QStringLiteral("alias"), field.alias() },
        { QStringLiteral("type"), fieldTypeName(field.fieldType()) },
        { QStringLiteral("length"), field.length() }, { QStringLiteral("editable"), field.editable() },
        { QStringLiteral("nullable"), field.nullable() } };
    if (field.domain())
        object.insert(QStringLiteral("domain"), field.domain()->toJsonObject());
    return object;
}

QList<std::shared_ptr<FieldImpl>> takeFields(QJsonObject &object, const QString &member)
{
    return takeObjects<FieldImpl>(object, member, &fieldFromJson);
}

QJsonArray fieldsJson(const QList<std::shared_ptr<FieldImpl>> &fields)
{
    QJsonArray array;
    // Null entries are skipped, so the array may be shorter than the list.
    for (const auto &field : fields) {
        if (field)
            array.append(fieldJson(*field));
    }
    return array;
}

std::shared_ptr<IdInfoImpl> takeIdInfo(QJsonObject &object, const QString &member)
{
    const QJsonValue value = object.take(member);
    return value.isObject() ? IdInfoImpl::fromJsonObject(value.toObject(), 0) : nullptr;
}

// Keyed by the member names of the JSON object. Entries that are not objects are left out, and a
// missing member gives an empty map.
QMap<QString, std::shared_ptr<DomainImpl>> takeDomains(QJsonObject &object, const QString &member)
{
    QMap<QString, std::shared_ptr<DomainImpl>> domains;
    const QJsonObject entries = object.take(member).toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it.value().isObject())
            domains.insert(it.key(), DomainImpl::fromJsonObject(it.value().toObject()));
    }
    return domains;
}

QJsonObject domainsJson(const QMap<QString, std::shared_ptr<DomainImpl>> &domains)
{
    QJsonObject object;
    for (auto it = domains.cbegin(); it != domains.cend(); ++it) {
        // A key whose domain is null is left out altogether instead of being written as null.
        if (it.value())
            object.insert(it.key(), it.value()->toJsonObject());
    }
    return object;
}

// Anything but an object gives null; an object is passed on as compact text, the form RendererImpl
// parses.
std::shared_ptr<RendererImpl> takeRenderer(QJsonObject &object, const QString &member)
{
    const QJsonValue value = object.take(member);
    if (!value.isObject())
        return nullptr;
    return RendererImpl::fromJson(
        QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
}

// A string stays a string here, even if it holds only digits; int64FromJson is the one that turns
// such text into a number.
QVariant variantFromJson(const QJsonValue &value)
{
    return value.toVariant();
}

QJsonValue variantJson(const QVariant &value)
{
    // 64-bit integers go through int64Json, so those beyond 2^53 are written as strings with all
    // digits kept. Other types follow Qt's own conversion.
    if (value.type() == QVariant::LongLong || value.type() == QVariant::ULongLong)
        return int64Json(value.toLongLong());
    return QJsonValue::fromVariant(value);
}

// A member that is missing or no object gives an empty map.
QVariantMap takeVariantMap(QJsonObject &object, const QString &member)
{
    QVariantMap map;
    const QJsonObject entries = object.take(member).toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it)
        map.insert(it.key(), variantFromJson(it.value()));
    return map;
}

// Each value goes through variantJson, so the 2^53 rule for integers holds for the map's direct
// values.
QJsonObject variantMapJson(const QVariantMap &map)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), variantJson(it.value()));
    return object;
}

} // namespace DescriptionJson

} // namespace QGVImpl
