/*
 * Feeds sample identify answers to WmsFeatureInfo::read and MapServiceIdentifyAnswer::read and
 * compares the outcome as text. The data slots pair a raw answer with the lines it should produce.
 * The test slots read the answer and turn its entries into lines through identifyEntryLine, or
 * turn a refusal into one line that starts with "error", so a single string list covers both
 * outcomes. The last test checks which of several offered formats is picked.
 */
#include "GeometryImpl.h"
#include "GeometryModel.h"
#include "MapServiceIdentifyAnswer.h"
#include "SpatialReferenceImpl.h"
#include "WmsFeatureInfo.h"

#include <QTest>

using namespace QGVImpl;

namespace {

// "<layer>|<name>=<value>;...|<geometry type>/<wkid>|<first x>,<first y>|<parts>" per entry; "error: ..."
// for a refusal.
QString identifyEntryLine(const QString &layer, const QList<QPair<QString, QVariant>> &attributes,
    const std::shared_ptr<GeometryImpl> &geometry)
{
    QStringList values;
    // Attributes keep the order the reader gave them, so the expected lines also pin that order. A
    // null value turns into empty text and leaves "N=" behind.
    for (const auto &attribute : attributes)
        values << attribute.first + QLatin1Char('=') + attribute.second.toString();
    QString shape = QStringLiteral("none");
    if (geometry) {
        const GeometryModel &model = geometry->model();
        // value() falls back to a default part and vertex when the index is out of range, so a
        // geometry without parts still prints a line instead of stopping the test run.
        const Vertex first = model.parts().value(0).value(0);
        shape = QStringLiteral("%1/%2|%3,%4|%5")
                    .arg(int(geometry->geometryType()))
                    .arg(geometry->spatialReference() ? geometry->spatialReference()->wkid() : 0)
                    .arg(first.x)
                    .arg(first.y)
                    .arg(model.parts().size());
    }
    return QStringList { layer, values.join(QLatin1Char(';')), shape }.join(QLatin1Char('|'));
}

} // namespace

// The readers of identify answers: a map service's identify JSON and a WMS's GetFeatureInfo in its
// formats, each with what it gives and what it refuses.
class tst_IdentifyAnswers : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the _data suffix first and then runs its namesake once per row,
    // so the two names of a pair must change together.
    void featureInfo_data();
    void featureInfo();
    void mapServiceAnswer_data();
    void mapServiceAnswer();
    void chooseFormat();
};

void tst_IdentifyAnswers::featureInfo_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("expected");

    // The geometry types go into the expected lines through arg(), so the rows don't depend on the
    // numbers behind the enumerators.
    const int point = int(Qelvo::TerrikRuntime::GeometryType::GeometryTypePoint);
    const int line = int(Qelvo::TerrikRuntime::GeometryType::GeometryTypePolyline);
    const int polygon = int(Qelvo::TerrikRuntime::GeometryType::GeometryTypePolygon);
    // The layer name comes from the feature id: "roads.7" gives roads. Properties come out by key,
    // lanes before name, though the answer has them the other way round. A feature with null
    // properties and null geometry still counts as an entry, "||none".
    QTest::newRow("geojson") << "application/geo+json"
                             << QByteArray(R"({"type": "FeatureCollection", "features": [
        {"type": "Feature", "id": "roads.7", "properties": {"name": "Main", "lanes": 2},
         "geometry": {"type": "LineString", "coordinates": [[3, 4], [5, 6]]}},
        {"type": "Feature", "properties": null, "geometry": null}]})")
                             << QStringList {
                                    QStringLiteral("roads|lanes=2;name=Main|%1/3857|3,4|1").arg(line),
                                    QStringLiteral("||none")
                                };
    // A single Feature reads like a collection of one, and its layerName names the layer. The two
    // polygons have one ring each and become one polygon geometry with two parts. The answer names
    // no spatial reference, so 3857 comes from the one the test passes in.
    QTest::newRow("geojson multipolygon")
        << "application/json; subtype=geojson" << QByteArray(R"({"type": "Feature", "layerName": "lakes",
        "properties": {}, "geometry": {"type": "MultiPolygon", "coordinates":
        [[[[0, 0], [1, 0], [1, 1], [0, 0]]], [[[5, 5], [6, 5], [6, 6], [5, 5]]]]}})")
        << QStringList { QStringLiteral("lakes||%1/3857|0,0|2").arg(polygon) };
    // With the URN form of the reference the latitude is written first, so "59.9 10.7" has to be
    // swapped to x 10.7, y 59.9. The element below featureMember names the layer without its
    // prefix, and the geometry element isn't listed as an attribute.
    QTest::newRow("gml urn latitude first")
        << "application/vnd.ogc.gml/3.1.1"
        << QByteArray(R"(<wfs:FeatureCollection xmlns:wfs="http://www.opengis.net/wfs"
        xmlns:gml="http://www.opengis.net/gml" xmlns:t="urn:t"><gml:featureMember><t:towns>
        <t:name>Oslo</t:name><t:geom><gml:Point srsName="urn:ogc:def:crs:EPSG::4326"><gml:pos>59.9 10.7</gml:pos>
        </gml:Point></t:geom></t:towns></gml:featureMember></wfs:FeatureCollection>)")
        << QStringList { QStringLiteral("towns|name=Oslo|%1/4326|10.7,59.9|1").arg(point) };
    // The layer is "lakes", without the suffix of lakes_layer or lakes_feature. The box in
    // boundedBy must become neither the geometry nor an attribute. The outer ring and the hole are
    // the two parts.
    QTest::newRow("gml old order and a hole")
        << "text/xml"
        << QByteArray(R"(<msGMLOutput xmlns:gml="http://www.opengis.net/gml"><lakes_layer><lakes_feature>
        <gml:boundedBy><gml:Box srsName="EPSG:4326"><gml:coordinates>0,0 4,4</gml:coordinates></gml:Box></gml:boundedBy>
        <geom><gml:Polygon srsName="EPSG:4326"><gml:outerBoundaryIs><gml:LinearRing>
        <gml:coordinates>0,0 4,0 4,4 0,4 0,0</gml:coordinates></gml:LinearRing></gml:outerBoundaryIs>
        <gml:innerBoundaryIs><gml:LinearRing><gml:coordinates>1,1 2,1 2,2 1,1</gml:coordinates>
        </gml:LinearRing></gml:innerBoundaryIs></gml:Polygon></geom><depth>12</depth></lakes_feature>
        </lakes_layer></msGMLOutput>)")
        << QStringList { QStringLiteral("lakes|depth=12|%1/4326|0,0|2").arg(polygon) };
    // Text without structure becomes one entry with the whole answer, line breaks included, under
    // "content", and with no layer and no geometry.
    QTest::newRow("plain text") << "text/plain" << QByteArray("Layer roads\n  name = Main\n")
                                << QStringList { QStringLiteral(
                                       "|content=Layer roads\n  name = Main\n|none") };
    // A blank answer is read successfully and has no entries. A refusal would add an error line
    // and fail the comparison with the empty list.
    QTest::newRow("blank html") << "text/html" << QByteArray(" \n ") << QStringList();
    // The exception arrives as XML although JSON was asked for, so it has to be recognised before
    // the answer is parsed in the requested format.
    QTest::newRow("exception for any format")
        << "application/json" << QByteArray(R"(<?xml version="1.0"?><ServiceExceptionReport version="1.3.0">
        <ServiceException code="LayerNotQueryable">roads cannot be queried</ServiceException></ServiceExceptionReport>)")
        << QStringList { QStringLiteral(
               "error: the service answered with an exception: roads cannot be queried") };
    QTest::newRow("json no collection")
        << "application/json" << QByteArray(R"({"type": "Topology"})")
        << QStringList { QStringLiteral("error: the answer is no GeoJSON feature collection") };
    // The reason counts features from 1. The missing "type" of the collection doesn't matter here:
    // the features array is enough to get as far as the geometry.
    QTest::newRow("json bad coordinates")
        << "application/json"
        << QByteArray(
               R"({"features": [{"properties": {}, "geometry": {"type": "Point", "coordinates": ["a", 1]}}]})")
        << QStringList { QStringLiteral("error: feature 1 of the answer has a geometry that does not read") };
    // A bare "error" accepts whatever reason is given, as long as there is one.
    QTest::newRow("gml cut") << "application/vnd.ogc.gml"
                             << QByteArray("<msGMLOutput><roads_layer><roads_fea")
                             << QStringList { QStringLiteral("error") };
    // Fully expanded, 100000 references to an entity of 5000 characters would make 500 million
    // characters, so the reader has to give up rather than return the text.
    QTest::newRow("gml entity bomb") << "application/vnd.ogc.gml"
                                     << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \""
                                            + QByteArray(5000, 'a') + "\">]><r><member><x><n>"
                                            + QByteArray("&a;").repeated(100000) + "</n></x></member></r>")
                                     << QStringList { QStringLiteral("error") };
    // P is no hexadecimal digit, so the escape ends after 89 and the array holds four bytes.
    QTest::newRow("image") << "image/png" << QByteArray("\x89PNG")
                           << QStringList { QStringLiteral(
                                  "error: the format image/png is not read by this core") };
}

void tst_IdentifyAnswers::featureInfo()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, expected);
    QVector<WmsFeatureInfoEntry> entries;
    QString error;
    QStringList lines;
    // Web Mercator is the reference for geometries whose answer names none; the GML rows carry
    // their own and come out as 4326.
    if (WmsFeatureInfo::read(answer, format, SpatialReferenceImpl::webMercator(), &entries, &error)) {
        QVERIFY(error.isEmpty());
        for (const auto &entry : qAsConst(entries))
            lines << identifyEntryLine(entry.layerName, entry.attributes, entry.geometry);
    } else {
        QVERIFY(!error.isEmpty());
        // Only the reason's start is ours for the XML reader's refusals.
        lines << (expected.value(0) == QLatin1String("error") ? QStringLiteral("error")
                                                              : QStringLiteral("error: ") + error);
    }
    // Comparing whole lists also catches entries that are missing, extra or out of order.
    QCOMPARE(lines, expected);
}

void tst_IdentifyAnswers::mapServiceAnswer_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QStringList>("expected");

    const int polygon = int(Qelvo::TerrikRuntime::GeometryType::GeometryTypePolygon);
    const int multipoint = int(Qelvo::TerrikRuntime::GeometryType::GeometryTypeMultipoint);
    // The member present decides the geometry type: rings give a polygon, points a multipoint, and
    // no geometry gives "none". The reference with wkid 102100 and latestWkid 3857 is reported as
    // 3857. The first column is the layer id, so the missing layerName of the later results has no
    // effect.
    QTest::newRow("results")
        << QByteArray(R"({"results": [
        {"layerId": 3, "layerName": "Rivers", "attributes": {"NAME": "Lake", "DEPTH": 12.5, "OPEN": true},
         "geometry": {"rings": [[[-1, -1], [1, -1], [1, 1], [-1, -1]]], "spatialReference": {"wkid": 102100, "latestWkid": 3857}}},
        {"layerId": 1, "attributes": {}, "geometry": {"points": [[7, 8]], "spatialReference": {"wkid": 4326}}},
        {"layerId": 2, "attributes": {"N": null}}]})")
        << QStringList { QStringLiteral("3|DEPTH=12.5;NAME=Lake;OPEN=true|%1/3857|-1,-1|1").arg(polygon),
               QStringLiteral("1||%1/4326|7,8|1").arg(multipoint), QStringLiteral("2|N=|none") };
    QTest::newRow("service error")
        << QByteArray(
               R"({"error": {"code": 400, "message": "Unable to complete operation.", "details": []}})")
        << QStringList { QStringLiteral(
               "error: the service answered with an error (400): Unable to complete operation.") };
    // A layer name doesn't replace the id: the result is refused although its attributes are
    // there.
    QTest::newRow("no layer id")
        << QByteArray(R"({"results": [{"layerName": "x", "attributes": {}}]})")
        << QStringList { QStringLiteral(
               "error: result 1 of the identify answer has no layer id or attributes") };
    QTest::newRow("unknown geometry")
        << QByteArray(R"({"results": [{"layerId": 1, "attributes": {}, "geometry": {"curvePaths": []}}]})")
        << QStringList { QStringLiteral(
               "error: result 1 of the identify answer has a geometry of no known form") };
    // An answer without "results" is refused rather than taken as one that found nothing.
    QTest::newRow("no results") << QByteArray(
        R"({"layers": []})") << QStringList { QStringLiteral("error: the identify answer has no results") };
}

void tst_IdentifyAnswers::mapServiceAnswer()
{
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, expected);
    QVector<MapServiceIdentifyResult> results;
    QString error;
    QStringList lines;
    if (MapServiceIdentifyAnswer::read(answer, SpatialReferenceImpl::webMercator(), &results, &error)) {
        // qAsConst keeps the range loop from detaching the vector, which would copy it if it were
        // shared.
        for (const auto &result : qAsConst(results))
            lines << identifyEntryLine(QString::number(result.layerId), result.attributes, result.geometry);
    } else {
        lines << QStringLiteral("error: ") + error;
    }
    QCOMPARE(lines, expected);
}

void tst_IdentifyAnswers::chooseFormat()
{
    // JSON is picked although it is offered last, so the choice follows the reader's own
    // preference and not the order of the list.
    QCOMPARE(WmsFeatureInfo::chooseFormat({ QStringLiteral("text/html"), QStringLiteral("text/plain"),
                 QStringLiteral("application/vnd.ogc.gml"), QStringLiteral("application/json") }),
        QStringLiteral("application/json"));
    QCOMPARE(WmsFeatureInfo::chooseFormat({ QStringLiteral("text/html"), QStringLiteral("text/plain") }),
        QStringLiteral("text/plain"));
    // An empty string means that none of the offered formats can be read.
    QCOMPARE(WmsFeatureInfo::chooseFormat({ QStringLiteral("image/png") }), QString());
}

// The class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(tst_IdentifyAnswers)
#include "tst_identifyanswers.moc"
