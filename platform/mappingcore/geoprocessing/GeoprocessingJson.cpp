/*
 * Translates the values of geoprocessing parameters between JSON and parameter objects. Reading
 * goes by a type number given by the caller and does not fail: a missing or mistyped value becomes
 * a default, NaN, an invalid date or an empty object. Writing goes by the object's own type and
 * fails only when a local input file cannot be put into the JSON. Both directions call themselves
 * for the elements of a list and share the name tables. URLs that are read are resolved against
 * the base URL passed in, and nothing is kept between calls.
 */
#include "GeoprocessingJson.h"
#include "FileUtility.h"

#include "AttributeListImpl.h"
#include "FeatureImpl.h"
#include "FeatureLayerImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FeatureServiceJson.h"
#include "FieldImpl.h"
#include "GeometryImpl.h"
#include "GeoprocessingParameterImpl.h"
#include "SpatialReferenceImpl.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::GeometryType;

namespace {

// The position of a name is its type number, so the order must match the GeoprocessingType values,
// and the bound 10 in the two lookups must match the length.
const char *const gpjTypeNames[] = { "boolean", "dataFile", "date", "double", "features", "linearUnit",
    "long", "multiValue", "raster", "string" };
// The position is the unit number, 0 to 10; the lookups below repeat that bound.
const char *const gpjUnitNames[] = { "centimeter", "decimeter", "kilometer", "meter", "millimeter", "point",
    "nauticalMile", "surveyFoot", "surveyInch", "surveyMile", "surveyYard" };

// Finds the type by comparing the names FeatureServiceJson gives for it, so reading accepts just
// the spelling that writing uses. Other names give the unknown type.
GeometryType gpjGeometryType(const QString &name)
{
    for (const GeometryType type : { GeometryType::GeometryTypePoint, GeometryType::GeometryTypeMultipoint,
             GeometryType::GeometryTypePolyline, GeometryType::GeometryTypePolygon }) {
        if (FeatureServiceJson::geometryTypeName(type) == name)
            return type;
    }
    return GeometryType::GeometryTypeUnknown;
}

// Turns a nested object back into text, because the geometry and spatial reference readers take
// text. A value that is no object would become "{}", so callers test isObject() first.
QString gpjText(const QJsonValue &value)
{
    return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

// Serves rasters as well as data files, as a raster is a data file with a format. A URL that
// answerUrl refuses is stored as an empty one.
void gpjReadDataFile(GeoprocessingDataFileImpl *file, const QJsonObject &object, const QUrl &baseUrl)
{
    file->setBaseUrl(baseUrl);
    file->setUrl(GeoprocessingJson::answerUrl(baseUrl, object.value(QStringLiteral("url")).toString()));
    file->setUploadId(object.value(QStringLiteral("uploadId")).toString());
}

// Writes one source only, in this order: URL, upload ID, local file. With none of them the object
// stays empty and the call still succeeds. On false, *error holds the message, so error must not
// be null.
bool gpjWriteDataFile(const GeoprocessingDataFileImpl &file, QJsonObject *out, QString *error)
{
    if (!file.url().isEmpty()) {
        out->insert(QStringLiteral("url"), file.url().toString(QUrl::FullyEncoded));
    } else if (!file.uploadId().isEmpty()) {
        out->insert(QStringLiteral("uploadId"), file.uploadId());
    } else if (!file.inputFilePath().isEmpty()) {
        // An input path without the file scheme is used as plain text, so a bare path works too.
        const QString path = file.inputFilePath().isLocalFile() ? file.inputFilePath().toLocalFile()
                                                                : file.inputFilePath().toString();
        QFile input(path);
        if (!input.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("Cannot read the input file %1: %2").arg(path, input.errorString());
            return false;
        }
        // Turns a large file away before any of it is read into memory.
        if (input.size() > GeoprocessingJson::MaxInlineFileBytes) {
            *error = QStringLiteral("The input file %1 is larger than 16 MiB").arg(path);
            return false;
        }
        // Asks for one byte more than the limit, so that content over the limit can be told from
        // content of exactly that size. The size checked above may be out of date by now, or 0 for
        // a file that does not report one.
        const QByteArray content = FileUtility::readAtMost(input, GeoprocessingJson::MaxInlineFileBytes + 1);
        if (content.size() > GeoprocessingJson::MaxInlineFileBytes) {
            *error = QStringLiteral("The input file %1 is larger than 16 MiB").arg(path);
            return false;
        }
        out->insert(QStringLiteral("name"), QFileInfo(path).fileName());
        // Base64 is plain ASCII, so Latin-1 loses nothing. Each 3 bytes become 4 characters, so
        // the text is about a third longer than the file.
        out->insert(QStringLiteral("content"), QString::fromLatin1(content.toBase64()));
    }
    return true;
}

} // namespace

// The comparison is case-sensitive: "linearUnit" gives 5, "linearunit" gives Unknown.
int GeoprocessingJson::typeForName(const QString &name)
{
    for (int i = 0; i < 10; ++i) {
        if (name == QLatin1String(gpjTypeNames[i]))
            return i;
    }
    return GeoprocessingType::Unknown;
}

QString GeoprocessingJson::nameForType(int type)
{
    return type >= 0 && type < 10 ? QString::fromLatin1(gpjTypeNames[type]) : QString();
}

// Empty for a number outside the table, such as the -1 that unitForName gives for an unknown name.
QString GeoprocessingJson::unitName(int unit)
{
    return unit >= 0 && unit <= 10 ? QString::fromLatin1(gpjUnitNames[unit]) : QString();
}

int GeoprocessingJson::unitForName(const QString &name)
{
    for (int i = 0; i <= 10; ++i) {
        if (name == QLatin1String(gpjUnitNames[i]))
            return i;
    }
    return -1;
}

// Gives an absolute http or https URL with a host, or an empty one.
QUrl GeoprocessingJson::answerUrl(const QUrl &base, const QString &text)
{
    if (text.isEmpty())
        return QUrl();
    // Resolved before the checks: a relative text has no scheme or host until it takes those of
    // the base, while an absolute one keeps its own and is judged by them. A "file:" text is
    // therefore refused even under an https base.
    const QUrl url = base.resolved(QUrl(text, QUrl::StrictMode));
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
}

// Fields are read before rows, because they decide which attributes a row may keep. Every element
// of "rows" yields a feature, even one that is no object: it gets no attributes and no geometry,
// so the count and order match the JSON.
std::shared_ptr<FeatureSetImpl> GeoprocessingJson::readFeatureSet(const QJsonObject &object)
{
    QList<std::shared_ptr<FieldImpl>> fields;
    for (const QJsonValue &value : object.value(QStringLiteral("fields")).toArray()) {
        const QJsonObject field = value.toObject();
        const QString name = field.value(QStringLiteral("name")).toString();
        // A field without a name could not be matched to any attribute.
        if (name.isEmpty())
            continue;
        auto made = std::make_shared<FieldImpl>(
            name, FeatureServiceJson::fieldType(field.value(QStringLiteral("type")).toString()), true, true);
        // The name stands in for an alias that is missing or not text.
        made->setAlias(field.value(QStringLiteral("alias")).toString(name));
        fields.append(made);
    }
    const QJsonValue reference = object.value(QStringLiteral("spatialReference"));
    const std::shared_ptr<SpatialReferenceImpl> spatialReference
        = reference.isObject() ? SpatialReferenceImpl::fromJson(gpjText(reference)) : nullptr;
    const QJsonArray rows = object.value(QStringLiteral("rows")).toArray();
    QList<std::shared_ptr<FeatureImpl>> features;
    features.reserve(rows.size());
    for (const QJsonValue &value : rows) {
        const QJsonObject row = value.toObject();
        auto attributes = std::make_shared<AttributeListImpl>();
        QVariantMap map;
        const QJsonObject given = row.value(QStringLiteral("attributes")).toObject();
        // Only the declared fields: a row cannot add columns of its own.
        for (const auto &field : fields) {
            // A declared field the row does not mention stays out of the map, which keeps it apart
            // from one given as null.
            if (given.contains(field->name()))
                map.insert(field->name(), given.value(field->name()).toVariant());
        }
        attributes->setAttributesMap(map);
        const QJsonValue geometry = row.value(QStringLiteral("geometry"));
        features.append(std::make_shared<FeatureImpl>(
            nullptr, attributes, geometry.isObject() ? GeometryImpl::fromJson(gpjText(geometry)) : nullptr));
    }
    auto result = std::make_shared<FeatureQueryResultImpl>(fields,
        gpjGeometryType(object.value(QStringLiteral("geometryType")).toString()), spatialReference, features);
    auto set = std::make_shared<GeoprocessingFeatureSetImpl>(result);
    set->setTransferLimitExceeded(object.value(QStringLiteral("truncated")).toBool());
    return set;
}

// The counterpart of readFeatureSet, with the same member names. "fields" and "rows" are written
// even when empty, and by them fromJson tells an inline set from a URL.
QJsonObject GeoprocessingJson::writeFeatureSet(const FeatureSetImpl &features)
{
    QJsonObject out;
    out.insert(QStringLiteral("geometryType"), FeatureServiceJson::geometryTypeName(features.geometryType()));
    if (const auto reference = features.spatialReference())
        out.insert(QStringLiteral("spatialReference"), reference->toJsonObject());
    QJsonArray fields;
    for (const auto &field : features.fields()) {
        fields.append(QJsonObject { { QStringLiteral("name"), field->name() },
            { QStringLiteral("type"), FeatureServiceJson::fieldTypeName(field->fieldType()) },
            { QStringLiteral("alias"), field->alias() } });
    }
    out.insert(QStringLiteral("fields"), fields);
    QJsonArray rows;
    if (const auto iterator = features.iterator()) {
        for (const auto &feature : iterator->features()) {
            if (!feature)
                continue;
            QJsonObject row;
            // Attributes are written whole, without a check against the declared fields; a feature
            // without an attribute list gets an empty object.
            row.insert(QStringLiteral("attributes"),
                QJsonObject::fromVariantMap(
                    feature->attributes() ? feature->attributes()->attributesMap() : QVariantMap()));
            // The geometry offers its JSON as text, so it is parsed again to nest as an object
            // rather than as a quoted string. Without a geometry the member is left out, which
            // reads back as null.
            if (const auto geometry = feature->geometry())
                row.insert(QStringLiteral("geometry"),
                    QJsonDocument::fromJson(geometry->toJson().toUtf8()).object());
            rows.append(row);
        }
    }
    out.insert(QStringLiteral("rows"), rows);
    out.insert(QStringLiteral("truncated"), false);
    return out;
}

// elementType matters for lists only. An unhandled type number keeps the raw value in an unknown
// parameter, which toJson writes back unchanged.
std::shared_ptr<GeoprocessingParameterImpl> GeoprocessingJson::fromJson(
    int type, const QJsonValue &value, const QUrl &baseUrl, int elementType)
{
    switch (type) {
    case GeoprocessingType::Boolean:
        return std::make_shared<GeoprocessingBooleanImpl>(value.toBool());
    // Text with an offset is converted, so 12:00+02:00 becomes 10:00 UTC; text without one counts
    // as local time. Unreadable text gives an invalid date, which toJson writes as null.
    case GeoprocessingType::Date:
        return std::make_shared<GeoprocessingDateImpl>(
            QDateTime::fromString(value.toString(), Qt::ISODateWithMs).toUTC());
    case GeoprocessingType::Double:
        return std::make_shared<GeoprocessingDoubleImpl>(value.isDouble() ? value.toDouble() : qQNaN());
    case GeoprocessingType::Long: {
        const double number = value.toDouble();
        // The range is tested before the cast, since converting a double outside the range of the
        // integer type is undefined in C++. A fraction is cut off: 3.9 gives 3, while 3000000000
        // gives 0.
        const bool fits = std::isfinite(number) && number >= -2147483648.0 && number <= 2147483647.0;
        return std::make_shared<GeoprocessingLongImpl>(fits ? qint32(number) : 0);
    }
    case GeoprocessingType::String:
        return std::make_shared<GeoprocessingStringImpl>(value.toString());
    // A missing distance reads as 0 and an unknown unit name as -1.
    case GeoprocessingType::LinearUnit: {
        const QJsonObject object = value.toObject();
        return std::make_shared<GeoprocessingLinearUnitImpl>(
            object.value(QStringLiteral("distance")).toDouble(),
            unitForName(object.value(QStringLiteral("units")).toString()));
    }
    case GeoprocessingType::DataFile: {
        auto file = std::make_shared<GeoprocessingDataFileImpl>();
        gpjReadDataFile(file.get(), value.toObject(), baseUrl);
        return file;
    }
    case GeoprocessingType::Raster: {
        auto raster = std::make_shared<GeoprocessingRasterImpl>();
        gpjReadDataFile(raster.get(), value.toObject(), baseUrl);
        raster->setFormat(value.toObject().value(QStringLiteral("format")).toString());
        return raster;
    }
    case GeoprocessingType::Features: {
        auto features = std::make_shared<GeoprocessingFeaturesImpl>();
        features->setBaseUrl(baseUrl);
        const QJsonObject object = value.toObject();
        // Either member is enough to make the value an inline set, and a URL beside it is then
        // ignored.
        if (object.contains(QStringLiteral("rows")) || object.contains(QStringLiteral("fields")))
            features->setFeatures(readFeatureSet(object));
        else
            features->setUrl(answerUrl(baseUrl, object.value(QStringLiteral("url")).toString()));
        return features;
    }
    case GeoprocessingType::MultiValue: {
        // Lists of lists are not a form any tool uses; their elements read as unknown values.
        const int element
            = elementType == GeoprocessingType::MultiValue ? GeoprocessingType::Unknown : elementType;
        auto multi = std::make_shared<GeoprocessingMultiValueImpl>(element);
        QList<std::shared_ptr<GeoprocessingParameterImpl>> values;
        // Elements get the same base URL, so relative URLs inside a list resolve like those
        // outside it. A value that is no array gives an empty list.
        for (const QJsonValue &item : value.toArray())
            values.append(fromJson(element, item, baseUrl));
        multi->setValues(values);
        return multi;
    }
    default:
        return std::make_shared<GeoprocessingUnknownParameterImpl>(value);
    }
}

// False comes only from a data file or raster that cannot be read in, directly or within a list.
// If the object is not of the class its type number names, *out is left untouched and the result
// is still true.
bool GeoprocessingJson::toJson(const GeoprocessingParameterImpl &parameter, QJsonValue *out, QString *error)
{
    switch (parameter.parameterType()) {
    case GeoprocessingType::Boolean:
        if (auto *p = qobject_cast<const GeoprocessingBooleanImpl *>(&parameter))
            *out = p->value();
        return true;
    case GeoprocessingType::Date:
        if (auto *p = qobject_cast<const GeoprocessingDateImpl *>(&parameter))
            *out = p->value().isValid() ? QJsonValue(p->value().toUTC().toString(Qt::ISODateWithMs))
                                        : QJsonValue();
        return true;
    case GeoprocessingType::Double:
        // JSON has no NaN or infinity, so such a value is written as null, which fromJson reads
        // back as NaN.
        if (auto *p = qobject_cast<const GeoprocessingDoubleImpl *>(&parameter))
            *out = std::isfinite(p->value()) ? QJsonValue(p->value()) : QJsonValue();
        return true;
    case GeoprocessingType::Long:
        if (auto *p = qobject_cast<const GeoprocessingLongImpl *>(&parameter))
            *out = p->value();
        return true;
    case GeoprocessingType::String:
        if (auto *p = qobject_cast<const GeoprocessingStringImpl *>(&parameter))
            *out = p->value();
        return true;
    case GeoprocessingType::LinearUnit:
        if (auto *p = qobject_cast<const GeoprocessingLinearUnitImpl *>(&parameter)) {
            *out
                = QJsonObject { { QStringLiteral("distance"),
                                    std::isfinite(p->distance()) ? QJsonValue(p->distance()) : QJsonValue() },
                      { QStringLiteral("units"), unitName(p->unit()) } };
        }
        return true;
    case GeoprocessingType::DataFile:
    case GeoprocessingType::Raster:
        // One cast covers both cases, as a raster is a data file too; the second cast below adds
        // the format for rasters only.
        if (auto *p = qobject_cast<const GeoprocessingDataFileImpl *>(&parameter)) {
            QJsonObject object;
            if (!gpjWriteDataFile(*p, &object, error))
                return false;
            if (auto *raster = qobject_cast<const GeoprocessingRasterImpl *>(&parameter))
                object.insert(QStringLiteral("format"), raster->format());
            *out = object;
        }
        return true;
    case GeoprocessingType::Features:
        if (auto *p = qobject_cast<const GeoprocessingFeaturesImpl *>(&parameter)) {
            // An inline set takes precedence over the URL. With neither, the URL is written as
            // empty text.
            if (p->features())
                *out = writeFeatureSet(*p->features());
            else
                *out = QJsonObject { { QStringLiteral("url"), p->url().toString(QUrl::FullyEncoded) } };
        }
        return true;
    case GeoprocessingType::MultiValue:
        if (auto *p = qobject_cast<const GeoprocessingMultiValueImpl *>(&parameter)) {
            QJsonArray array;
            for (const auto &value : p->values()) {
                QJsonValue element;
                // A null entry is written as JSON null, so the later elements keep their
                // positions. One failing element fails the whole list, and *out is not assigned
                // then.
                if (value && !toJson(*value, &element, error))
                    return false;
                array.append(element);
            }
            *out = array;
        }
        return true;
    default:
        if (auto *p = qobject_cast<const GeoprocessingUnknownParameterImpl *>(&parameter))
            *out = p->raw();
        return true;
    }
}

} // namespace QGVImpl
