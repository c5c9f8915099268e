/*
 * Translates between the JSON of a locator service and the core's objects, in both directions and
 * without any state of its own. The readers pass the raw bytes through one shared parse step, then
 * take members out one by one, replacing what is absent or of the wrong type with an empty value,
 * a default or null. They return false with a reason in the caller's string before they have
 * written anything to the caller's output. The writers go the other way and build the parameters
 * object of a request, working from a default-constructed parameter object when they are given
 * none.
 */
#include "OnlineLocatorJson.h"

#include "EnvelopeImpl.h"
#include "GeocodeParametersImpl.h"
#include "GeocodeResultImpl.h"
#include "GeometryImpl.h"
#include "LocatorAttributeImpl.h"
#include "PointImpl.h"
#include "ReverseGeocodeParametersImpl.h"
#include "SpatialReferenceImpl.h"
#include "SuggestParametersImpl.h"
#include "SuggestResultImpl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace QGVImpl {

namespace OnlineLocatorJson {

namespace {

// The attribute types of the core: the numbers of the matching variant types.
constexpr int olAttributeBool = 1;
constexpr int olAttributeInt = 2;
constexpr int olAttributeDouble = 6;
constexpr int olAttributeString = 10;

// Shared first step of the three readers. The word in what goes into the message, so "description"
// gives "The locator's description is not valid JSON: ...". On failure *object stays as it was and
// *why is written, so why must not be null.
bool olObject(const QByteArray &json, const QString &what, QJsonObject *object, QString *why)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        *why = QStringLiteral("The locator's %1 is not valid JSON: %2").arg(what, error.errorString());
        return false;
    }
    // Valid JSON need not be an object: an answer of [] parses without error and is turned away
    // here.
    if (!document.isObject()) {
        *why = QStringLiteral("The locator's %1 is not a JSON object").arg(what);
        return false;
    }
    *object = document.object();
    return true;
}

// A missing member arrives as an undefined value and gives null, as does anything else that is not
// an object. The object is turned back into compact text because GeometryImpl::fromJson takes a
// string.
std::shared_ptr<GeometryImpl> olGeometry(const QJsonValue &value)
{
    if (!value.isObject())
        return nullptr;
    return GeometryImpl::fromJson(
        QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)));
}

// The cast gives null both for a missing geometry and for one of another kind, so a polygon sent
// as a display location ends up as no location.
std::shared_ptr<PointImpl> olPoint(const QJsonValue &value)
{
    return std::dynamic_pointer_cast<PointImpl>(olGeometry(value));
}

// The match is exact and case-sensitive. A missing type or an unlisted one, such as "date" or
// "Integer", counts as a string.
int olAttributeType(const QString &name)
{
    if (name == QLatin1String("boolean"))
        return olAttributeBool;
    if (name == QLatin1String("integer"))
        return olAttributeInt;
    if (name == QLatin1String("double"))
        return olAttributeDouble;
    return olAttributeString;
}

// A value that is not an array reads as an empty array and so gives an empty list, not an error.
LocatorInfoImpl::Attributes olAttributes(const QJsonValue &value)
{
    LocatorInfoImpl::Attributes attributes;
    const QJsonArray list = value.toArray();
    for (const QJsonValue &entry : list) {
        // The limit counts attributes kept, not entries read: nameless entries skipped below do
        // not use it up.
        if (attributes.size() >= maxEntries)
            break;
        const QJsonObject object = entry.toObject();
        const QString name = object.value(QLatin1String("name")).toString();
        if (name.isEmpty())
            continue;
        // The name stands in when displayName is missing or not a string; a displayName sent as ""
        // stays empty.
        const QString displayName = object.value(QLatin1String("displayName")).toString(name);
        attributes.append(std::make_shared<LocatorAttributeImpl>(name, displayName,
            olAttributeType(object.value(QLatin1String("type")).toString()),
            object.value(QLatin1String("required")).toBool(false)));
    }
    return attributes;
}

QJsonArray olTexts(const QStringList &texts)
{
    return QJsonArray::fromStringList(texts);
}

// No geometry becomes an explicit null, so the member is still present in the request. Otherwise
// the geometry's JSON text is parsed again, so that it is embedded as an object and not as a
// quoted string.
QJsonValue olGeometryJson(const std::shared_ptr<GeometryImpl> &geometry)
{
    if (!geometry)
        return QJsonValue::Null;
    return QJsonDocument::fromJson(geometry->toJson().toUtf8()).object();
}

QJsonValue olSpatialReferenceJson(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    if (!spatialReference)
        return QJsonValue::Null;
    return spatialReference->toJsonObject();
}

// JSON has no NaN: a minimum score that is none is sent as null.
QJsonValue olNumber(double value)
{
    // Infinity is treated like NaN; a finite value such as 85.5 passes unchanged.
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

} // namespace

// Fails only in the shared parse step; a description of {} succeeds with empty texts and lists.
bool readDescription(const QByteArray &json, LocatorInfoImpl::Values *info, QString *why)
{
    QJsonObject object;
    if (!olObject(json, QStringLiteral("description"), &object, why))
        return false;
    info->name = object.value(QLatin1String("name")).toString();
    info->description = object.value(QLatin1String("description")).toString();
    info->version = object.value(QLatin1String("version")).toString();
    const QJsonValue spatialReference = object.value(QLatin1String("spatialReference"));
    if (spatialReference.isObject()) {
        // Reached only for an object; otherwise the spatial reference already in *info is left
        // alone.
        info->spatialReference = SpatialReferenceImpl::fromJson(
            QString::fromUtf8(QJsonDocument(spatialReference.toObject()).toJson(QJsonDocument::Compact)));
    }
    info->searchAttributes = olAttributes(object.value(QLatin1String("searchAttributes")));
    info->resultAttributes = olAttributes(object.value(QLatin1String("resultAttributes")));
    info->intersectionResultAttributes
        = olAttributes(object.value(QLatin1String("intersectionResultAttributes")));
    info->properties = object.value(QLatin1String("properties")).toObject().toVariantMap();
    const QJsonArray supports = object.value(QLatin1String("supports")).toArray();
    // Flags are only switched on here, never cleared, so *info should start with them unset.
    // Unknown words and entries that are not strings match nothing and are passed over; repeats
    // change nothing.
    for (const QJsonValue &entry : supports) {
        const QString what = entry.toString();
        if (what == QLatin1String("addresses"))
            info->supportsAddresses = true;
        else if (what == QLatin1String("poi"))
            info->supportsPoi = true;
        else if (what == QLatin1String("suggestions"))
            info->supportsSuggestions = true;
        else if (what == QLatin1String("intersections"))
            info->supportsIntersections = true;
    }
    return true;
}

// Appends to *results without clearing it, so entries already in the list come first and count
// towards maxEntries. With an empty list, an answer of 12000 valid entries leaves 10000.
bool readResults(const QByteArray &json, LocatorTaskImpl::GeocodeResults *results, QString *why)
{
    QJsonObject object;
    if (!olObject(json, QStringLiteral("answer"), &object, why))
        return false;
    const QJsonValue list = object.value(QLatin1String("results"));
    // Separates "nothing found" from a malformed answer: "results": [] succeeds with no results,
    // while a missing list is an error.
    if (!list.isArray()) {
        *why = QStringLiteral("The locator's answer has no list of results");
        return false;
    }
    const QJsonArray entries = list.toArray();
    for (const QJsonValue &entry : entries) {
        if (results->size() >= maxEntries)
            break;
        // Without this check toObject() would turn a stray number or string into an empty object,
        // and a blank result would be appended.
        if (!entry.isObject())
            continue;
        const QJsonObject result = entry.toObject();
        GeocodeResultImpl::Values values;
        values.label = result.value(QLatin1String("label")).toString();
        // Only a JSON number counts: a missing score, or "95" in quotes, becomes 0.
        const double score = result.value(QLatin1String("score")).toDouble(0);
        values.score = std::isfinite(score) ? score : 0;
        values.displayLocation = olPoint(result.value(QLatin1String("displayLocation")));
        values.routeLocation = olPoint(result.value(QLatin1String("routeLocation")));
        values.inputLocation = olPoint(result.value(QLatin1String("inputLocation")));
        // An extent that is a geometry but not an envelope becomes null, and the result is still
        // kept.
        values.extent
            = std::dynamic_pointer_cast<EnvelopeImpl>(olGeometry(result.value(QLatin1String("extent"))));
        values.attributes = result.value(QLatin1String("attributes")).toObject().toVariantMap();
        results->append(std::make_shared<GeocodeResultImpl>(values));
    }
    return true;
}

// Works like readResults: it appends, counts existing entries towards the limit and takes an empty
// list as success.
bool readSuggestions(const QByteArray &json, LocatorTaskImpl::SuggestResults *suggestions, QString *why)
{
    QJsonObject object;
    if (!olObject(json, QStringLiteral("answer"), &object, why))
        return false;
    const QJsonValue list = object.value(QLatin1String("suggestions"));
    if (!list.isArray()) {
        *why = QStringLiteral("The locator's answer has no list of suggestions");
        return false;
    }
    const QJsonArray entries = list.toArray();
    for (const QJsonValue &entry : entries) {
        if (suggestions->size() >= maxEntries)
            break;
        // Entries that are not objects need no check of their own: they read as an empty object,
        // have no label and are skipped below.
        const QJsonObject suggestion = entry.toObject();
        const QString label = suggestion.value(QLatin1String("label")).toString();
        if (label.isEmpty())
            continue;
        // The key may be empty: a suggestion without one is kept, since only the label is
        // required.
        suggestions->append(
            std::make_shared<SuggestResultImpl>(label, suggestion.value(QLatin1String("key")).toString(),
                suggestion.value(QLatin1String("collection")).toBool(false)));
    }
    return true;
}

// Every member is written on each call, with null for an unset geometry or spatial reference and
// [] for an empty list. The search text is not among them and has to be added to the request by
// the caller.
QJsonObject geocodeParameters(const std::shared_ptr<GeocodeParametersImpl> &parameters)
{
    const auto given = parameters ? parameters : std::make_shared<GeocodeParametersImpl>();
    return QJsonObject {
        { QStringLiteral("categories"), olTexts(given->categories()) },
        { QStringLiteral("countryCode"), given->countryCode() },
        { QStringLiteral("forStorage"), given->isForStorage() },
        { QStringLiteral("maxResults"), given->maxResults() },
        { QStringLiteral("minScore"), olNumber(given->minScore()) },
        { QStringLiteral("outputLanguageCode"), given->outputLanguageCode() },
        { QStringLiteral("outputSpatialReference"), olSpatialReferenceJson(given->outputSpatialReference()) },
        { QStringLiteral("preferredSearchLocation"), olGeometryJson(given->preferredSearchLocation()) },
        { QStringLiteral("resultAttributeNames"), olTexts(given->resultAttributeNames()) },
        { QStringLiteral("searchArea"), olGeometryJson(given->searchArea()) },
    };
}

// Same scheme as geocodeParameters. A maximum distance that is not finite is sent as null, and the
// location to look up is not part of this object.
QJsonObject reverseGeocodeParameters(const std::shared_ptr<ReverseGeocodeParametersImpl> &parameters)
{
    const auto given = parameters ? parameters : std::make_shared<ReverseGeocodeParametersImpl>();
    return QJsonObject {
        { QStringLiteral("featureTypes"), olTexts(given->featureTypes()) },
        { QStringLiteral("forStorage"), given->isForStorage() },
        { QStringLiteral("maxDistance"), olNumber(given->maxDistance()) },
        { QStringLiteral("maxResults"), given->maxResults() },
        { QStringLiteral("outputLanguageCode"), given->outputLanguageCode() },
        { QStringLiteral("outputSpatialReference"), olSpatialReferenceJson(given->outputSpatialReference()) },
        { QStringLiteral("resultAttributeNames"), olTexts(given->resultAttributeNames()) },
    };
}

// A smaller set than for geocoding: no score, output or attribute members are sent for
// suggestions.
QJsonObject suggestParameters(const std::shared_ptr<SuggestParametersImpl> &parameters)
{
    const auto given = parameters ? parameters : std::make_shared<SuggestParametersImpl>();
    return QJsonObject {
        { QStringLiteral("categories"), olTexts(given->categories()) },
        { QStringLiteral("countryCode"), given->countryCode() },
        { QStringLiteral("maxResults"), given->maxResults() },
        { QStringLiteral("preferredSearchLocation"), olGeometryJson(given->preferredSearchLocation()) },
        { QStringLiteral("searchArea"), olGeometryJson(given->searchArea()) },
    };
}

} // namespace OnlineLocatorJson

} // namespace QGVImpl
