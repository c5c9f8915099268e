#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace QGVImpl {

class GeometryImpl;
class SpatialReferenceImpl;

// One place a GetFeatureInfo answer describes: its attributes, its geometry (null without one) and the
// name of the service layer it belongs to, where the answer says.
struct WmsFeatureInfoEntry
{
    QString layerName;
    QList<QPair<QString, QVariant>> attributes;
    std::shared_ptr<GeometryImpl> geometry;
};

// Reads a WMS's GetFeatureInfo answers by their format:
// - JSON (application/json, application/geo+json, ...): a GeoJSON FeatureCollection or Feature; each
//   feature's "properties" become attributes and its geometry (Point, MultiPoint, LineString,
//   MultiLineString, Polygon, MultiPolygon) is in the request's reference; a layer name from the feature's
//   "layerName" member or its id's part before the last '.'.
// - GML (application/vnd.ogc.gml, application/gml+xml, text/xml, ...): the features of a GML feature
//   collection (the children of featureMember, featureMembers and member elements), or of a layer in
//   MapServer's form (<name>_layer holding <name>_feature elements); a feature's child elements with text
//   become attributes, its GML geometry (Point, LineString, Polygon, their Multi forms, Envelope and Box;
//   pos, posList, coordinates) its geometry, in its srsName's reference (latitude first for a geographic
//   reference named by URN or URL) or else the request's. A ServiceExceptionReport fails with its text.
// - plain text and HTML: one entry whose attribute "content" holds the text; none for blank text.
// Limits: at most MaximumEntries entries, XmlEntityBound's total and MaximumDepth nested elements. Anything
// that does not read fails with a sentence in error.
class WmsFeatureInfo
{
public:
    enum class Kind { Unknown, Json, Gml, Text, Html };
    static constexpr int MaximumEntries = 10000;
    static constexpr int MaximumDepth = 64;

    WmsFeatureInfo() = delete;

    // The kind a format's MIME type reads as (parameters such as "; subtype=gml/3.1.1" ignored).
    static Kind kindOf(const QString &format);
    // The offered format an identify asks for: JSON, then GML, then plain text, then HTML; empty when none
    // of them is offered.
    static QString chooseFormat(const QStringList &offered);

    static bool read(const QByteArray &answer, const QString &format,
        const std::shared_ptr<SpatialReferenceImpl> &reference, QVector<WmsFeatureInfoEntry> *entries,
        QString *error);
};

} // namespace QGVImpl
