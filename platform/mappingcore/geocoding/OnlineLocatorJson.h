#pragma once

#include "LocatorInfoImpl.h"
#include "LocatorTaskImpl.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <memory>

namespace QGVImpl {

class GeocodeParametersImpl;
class ReverseGeocodeParametersImpl;
class SuggestParametersImpl;

// The JSON a locator service speaks. Answers come from outside: every reader checks each member it uses,
// skips entries of the wrong shape and fails, naming why, only when the answer as a whole is not the
// expected object.
//   description: {"name", "description", "version", "spatialReference", "searchAttributes",
//                 "resultAttributes", "intersectionResultAttributes", "supports", "properties"},
//                attributes {"name", "displayName", "type": "string"|"integer"|"double"|"boolean",
//                "required"}, supports a list of "addresses", "poi", "suggestions", "intersections";
//   results:     {"results": [{"label", "score", "displayLocation", "routeLocation", "inputLocation",
//                 "extent", "attributes"}]}, points and the extent in the core's geometry JSON;
//   suggestions: {"suggestions": [{"label", "key", "collection"}]}.
// Requests carry "parameters": the parameter object's properties under their QML names.
namespace OnlineLocatorJson {

// An answer's entries beyond these are dropped: a service cannot make the task hold without bound.
constexpr int maxEntries = 10000;

bool readDescription(const QByteArray &json, LocatorInfoImpl::Values *info, QString *why);
bool readResults(const QByteArray &json, LocatorTaskImpl::GeocodeResults *results, QString *why);
bool readSuggestions(const QByteArray &json, LocatorTaskImpl::SuggestResults *suggestions, QString *why);

// Absent parameters give the core's defaults.
QJsonObject geocodeParameters(const std::shared_ptr<GeocodeParametersImpl> &parameters);
QJsonObject reverseGeocodeParameters(const std::shared_ptr<ReverseGeocodeParametersImpl> &parameters);
QJsonObject suggestParameters(const std::shared_ptr<SuggestParametersImpl> &parameters);

} // namespace OnlineLocatorJson

} // namespace QGVImpl
