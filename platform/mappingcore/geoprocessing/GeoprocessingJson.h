#pragma once

#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class FeatureSetImpl;
class GeoprocessingParameterImpl;

// The JSON forms of geoprocessing values a service takes and gives, one per parameter type:
//   boolean true/false; long a 32-bit integer; double a number; string a text;
//   date an ISO 8601 UTC text; linearUnit {"distance", "units"} (units by name, see unitName());
//   dataFile {"url"} | {"uploadId"} | {"name", "content"} (a local file, base64, at most MaxInlineFileBytes);
//   raster the data file plus "format";
//   features {"geometryType", "spatialReference", "fields": [{"name", "type", "alias"}],
//             "rows": [{"attributes", "geometry"}], "truncated"} | {"url"};
//   multiValue an array of its elements' forms; any other type name keeps its raw value.
// Geometries and spatial references are the core's JSON. Every URL of an answer is kept only when it is
// http or https once resolved against the tool's URL: a service never makes the app read local files.
class GeoprocessingJson
{
public:
    GeoprocessingJson() = delete;

    static constexpr qint64 MaxInlineFileBytes = 16 * 1024 * 1024;
    static constexpr qint64 MaxAnswerBytes = 64 * 1024 * 1024;

    // The parameter type of a description's type name; the unknown type (10) for any other name.
    static int typeForName(const QString &name);
    static QString nameForType(int type);
    static QString unitName(int unit);
    // -1 for a name that is no unit.
    static int unitForName(const QString &name);

    // The value a service sent, as a parameter of the type; elementType is the element type of a
    // multi-value. Never null: a value of the wrong form gives the type's default.
    static std::shared_ptr<GeoprocessingParameterImpl> fromJson(
        int type, const QJsonValue &value, const QUrl &baseUrl, int elementType = 10);
    // The form a service takes; false with error set when the value cannot be sent (a local file that
    // is missing or too large).
    static bool toJson(const GeoprocessingParameterImpl &parameter, QJsonValue *out, QString *error);

    static std::shared_ptr<FeatureSetImpl> readFeatureSet(const QJsonObject &object);
    static QJsonObject writeFeatureSet(const FeatureSetImpl &features);

    // The URL an answer names, resolved against base; empty unless http or https.
    static QUrl answerUrl(const QUrl &base, const QString &text);
};

} // namespace QGVImpl
