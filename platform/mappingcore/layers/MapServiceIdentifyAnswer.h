#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

namespace QGVImpl {

class GeometryImpl;
class SpatialReferenceImpl;

// A map service's answer to <layer URL>/identify, as plain values:
//   {"results": [{"layerId", "layerName", "attributes": {name: value}, "geometryType", "geometry"}]}
// or {"error": {"code", "message", "details"}}. Geometries are in the service's JSON form ({"x", "y"},
// {"points"}, {"paths"}, {"rings"}, {"xmin", ...}), in their own "spatialReference" or else the one the
// request named. A result without a layer id, with attributes that are no object or a geometry that does
// not read, fails the answer: nothing of a damaged answer is shown as if it were the service's.
struct MapServiceIdentifyResult
{
    qint64 layerId = -1;
    QString layerName;
    QList<QPair<QString, QVariant>> attributes;
    // Null when the result has none.
    std::shared_ptr<GeometryImpl> geometry;
};

class MapServiceIdentifyAnswer
{
public:
    // Results past this many are not read: more than a view can show.
    static constexpr int MaximumResults = 100000;

    MapServiceIdentifyAnswer() = delete;

    // False with a sentence in error (the service's own message for an error answer).
    static bool read(const QByteArray &answer, const std::shared_ptr<SpatialReferenceImpl> &reference,
        QVector<MapServiceIdentifyResult> *results, QString *error);

    // A geometry in the service's JSON form; null for an object of no known form or with coordinates
    // that are not numbers.
    static std::shared_ptr<GeometryImpl> geometry(
        const QJsonObject &json, const std::shared_ptr<SpatialReferenceImpl> &reference);
    // The attributes' values as plain variants, by name.
    static QList<QPair<QString, QVariant>> attributes(const QJsonObject &json);
};

} // namespace QGVImpl
