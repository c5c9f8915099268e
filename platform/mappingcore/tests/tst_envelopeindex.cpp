/*
 * Checks two ways of finding what lies in a rectangle: the in-memory envelope index, and a feature
 * table's spatial query on a GeoPackage. The index is compared with a plain scan over random
 * boxes, then with hand-picked edge cases. For the table, a small GeoPackage is written whose
 * R-tree deliberately disagrees with the stored geometry, so the names that come back tell which
 * of the two the query read. The query is asynchronous: load must finish before it is started, and
 * its answer arrives by signal.
 */
#include "AttributeListImpl.h"
#include "EnvelopeImpl.h"
#include "EnvelopeIndex.h"
#include "FeatureImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FeatureTableImpl.h"
#include "GeoPackageGeometry.h"
#include "QueryParametersImpl.h"
#include "SqliteScript.h"
#include "TaskWatcherImpl.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace QGVImpl;

namespace {

// A GeoPackage of points "p1".."pN" at the places given, with an R-tree that says where they are (or,
// where lie moves one, somewhere else), or without one.
QString writeIndexedPoints(const QTemporaryDir &dir, const QVector<QPointF> &places, bool withRtree, int lie)
{
    const QString path = dir.filePath(QStringLiteral("indexed.gpkg"));
    QByteArray sql
        = "CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT, srs_id INTEGER PRIMARY KEY, organization "
          "TEXT, organization_coordsys_id INTEGER, definition TEXT, description TEXT);"
          "INSERT INTO gpkg_spatial_ref_sys VALUES ('Web Mercator', 3857, 'EPSG', 3857, 'undefined', "
          "NULL);"
          "CREATE TABLE gpkg_contents (table_name TEXT PRIMARY KEY, data_type TEXT, identifier TEXT, "
          "srs_id INTEGER);"
          "INSERT INTO gpkg_contents VALUES ('places', 'features', 'places', 3857);"
          "CREATE TABLE gpkg_geometry_columns (table_name TEXT, column_name TEXT, geometry_type_name "
          "TEXT, srs_id INTEGER, z TINYINT, m TINYINT);"
          "INSERT INTO gpkg_geometry_columns VALUES ('places', 'geom', 'POINT', 3857, 0, 0);"
          "CREATE TABLE places (fid INTEGER PRIMARY KEY, geom BLOB, name TEXT);";
    if (withRtree)
        sql += "CREATE VIRTUAL TABLE rtree_places_geom USING rtree(id, minx, maxx, miny, maxy);";
    // Row i gets fid i + 1, and the name and the R-tree id use the same number. lie counts from 1
    // too, so 2 moves p2 and 0 would move none.
    for (int i = 0; i < places.size(); ++i) {
        Vertex vertex;
        vertex.x = places[i].x();
        vertex.y = places[i].y();
        // Hex digits, because the blob is pasted into the script as an X'...' literal.
        const QByteArray blob = GeoPackageGeometry::encode(GeometryModel::point(vertex), 3857).toHex();
        sql += "INSERT INTO places VALUES (" + QByteArray::number(i + 1) + ", X'" + blob + "', 'p"
            + QByteArray::number(i + 1) + "');";
        if (withRtree) {
            const QPointF at = i + 1 == lie ? places[i] + QPointF(1e6, 1e6) : places[i];
            // The columns are id, minx, maxx, miny, maxy. A point has no extent, so x is written
            // twice and then y twice.
            sql += "INSERT INTO rtree_places_geom VALUES (" + QByteArray::number(i + 1) + ", "
                + QByteArray::number(at.x(), 'g', 17) + ", " + QByteArray::number(at.x(), 'g', 17) + ", "
                + QByteArray::number(at.y(), 'g', 17) + ", " + QByteArray::number(at.y(), 'g', 17) + ");";
        }
    }
    const QString error = runSqliteScript(path, sql);
    // Gives back either the path or the error text. The caller tells them apart by asking whether
    // a file of that name exists, and prints the text if not.
    return error.isEmpty() ? path : error;
}

} // namespace

// The index of envelopes that culls what a view draws, and the GeoPackage R-tree that narrows spatial reads.
class tst_EnvelopeIndex : public QObject
{
    Q_OBJECT

private slots:
    void envelopeIndexAgreesWithAScan_data();
    void envelopeIndexAgreesWithAScan();
    void envelopeIndexEdges();
    void rtreeNarrowsSpatialQueries_data();
    void rtreeNarrowsSpatialQueries();
};

void tst_EnvelopeIndex::envelopeIndexAgreesWithAScan_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("size");
    QTest::newRow("empty") << 0 << 1.0;
    QTest::newRow("one") << 1 << 0.0;
    // A size of 0 makes width and height 0, so these boxes are points.
    QTest::newRow("points, one leaf") << 16 << 0.0;
    QTest::newRow("points, three levels") << 5000 << 0.0;
    QTest::newRow("boxes, overlapping") << 3000 << 80.0;
}

void tst_EnvelopeIndex::envelopeIndexAgreesWithAScan()
{
    QFETCH(int, count);
    QFETCH(double, size);
    // Seeding with the count gives the same boxes and queries on every run, so a failing row can
    // be repeated. Boxes and queries draw from one sequence: an extra draw anywhere changes all
    // that follow.
    QRandomGenerator random(count);
    QVector<QRectF> boxes;
    for (int i = 0; i < count; ++i) {
        boxes.append(QRectF(random.bounded(1000.0), random.bounded(1000.0), random.bounded(size + 0.0),
            random.bounded(size + 0.0)));
    }
    const EnvelopeIndex index(boxes);
    QCOMPARE(index.size(), count);
    for (int q = 0; q < 200; ++q) {
        // Corners run from -50 to 1050, past the boxes' corners on both sides, so some queries lie
        // partly or wholly outside. Odd queries reach up to 300 a side, even ones up to 30.
        const double x = random.bounded(1100.0) - 50;
        const double y = random.bounded(1100.0) - 50;
        const double w = random.bounded(q % 2 ? 300.0 : 30.0);
        const double h = random.bounded(q % 2 ? 300.0 : 30.0);
        QVector<int> scanned;
        for (int i = 0; i < boxes.size(); ++i) {
            const QRectF &b = boxes[i];
            // Closed intervals that overlap on both axes: a shared edge counts as a hit. The index
            // must agree exactly, and it takes two corners, not a corner and a size.
            if (b.left() <= x + w && b.left() + b.width() >= x && b.top() <= y + h
                && b.top() + b.height() >= y)
                scanned.append(i);
        }
        // In ascending order: the order elements are drawn in.
        QCOMPARE(index.within(x, y, x + w, y + h), scanned);
    }
}

void tst_EnvelopeIndex::envelopeIndexEdges()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Entry 1 has no usable position and must never be found, yet it keeps its number: the entries
    // after it still answer as 2 and 3. Entry 3 starts at 30 with sides of -5 and so covers 25 to
    // 30.
    const EnvelopeIndex index(
        { QRectF(0, 0, 10, 10), QRectF(nan, 0, 1, 1), QRectF(20, 20, 0, 0), QRectF(30, 30, -5, -5) });
    // Touching edges meet; a point is found on its spot; a box given with negative sides counts as drawn.
    QCOMPARE(index.within(10, 10, 15, 15), QVector<int>({ 0 }));
    QCOMPARE(index.within(20, 20, 20, 20), QVector<int>({ 2 }));
    QCOMPARE(index.within(26, 26, 27, 27), QVector<int>({ 3 }));
    QCOMPARE(index.within(-1e300, -1e300, 1e300, 1e300), QVector<int>({ 0, 2, 3 }));
    // An upside-down or empty query finds nothing rather than everything.
    QVERIFY(index.within(15, 15, 10, 10).isEmpty());
    QVERIFY(index.within(nan, 0, 100, 100).isEmpty());
}

void tst_EnvelopeIndex::rtreeNarrowsSpatialQueries_data()
{
    QTest::addColumn<bool>("withRtree");
    QTest::addColumn<QStringList>("found");
    // The R-tree moves p2 away: a query that reads it misses p2, one that reads every row finds it.
    QTest::newRow("the file's R-tree") << true << QStringList { QStringLiteral("p1") };
    QTest::newRow("no R-tree") << false << QStringList { QStringLiteral("p1"), QStringLiteral("p2") };
}

void tst_EnvelopeIndex::rtreeNarrowsSpatialQueries()
{
    QFETCH(bool, withRtree);
    QFETCH(QStringList, found);
    QTemporaryDir dir;
    // The query covers 0 to 1000. p1 and p2 lie in it, p3 at 5000 does not. With the R-tree p2 is
    // filed at 1000200, outside the query, although its geometry still says 200.
    const QString path = writeIndexedPoints(
        dir, { QPointF(100, 100), QPointF(200, 200), QPointF(5000, 5000) }, withRtree, 2);
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    auto table = std::make_shared<FeatureTableImpl>(path, QStringLiteral("places"));
    // The spy is set up before load, so the signal cannot slip by before anyone listens.
    QSignalSpy loaded(table.get(), &LoadableImpl::doneLoading);
    table->load();
    QVERIFY(loaded.wait(10000));
    QCOMPARE(table->loadStatus(), Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded);

    auto parameters = std::make_shared<QueryParametersImpl>();
    parameters->setGeometry(std::make_shared<EnvelopeImpl>(0, 0, 1000, 1000, table->spatialReference()));
    parameters->setSpatialRelationship(
        Qelvo::TerrikRuntime::SpatialRelationship::SpatialRelationshipIntersects);
    std::shared_ptr<FeatureQueryResultImpl> result;
    bool done = false;
    // Connected before the query starts, for the same reason. The flag is separate from the
    // result, so an answer that carries null ends the wait and fails at the check below instead of
    // timing out.
    connect(table.get(), &FeatureTableImpl::queryFeaturesCompleted, this,
        [&](const QUuid &, const std::shared_ptr<FeatureQueryResultImpl> &answer) {
            result = answer;
            done = true;
        });
    const auto watcher = table->queryFeatures(parameters);
    QVERIFY(watcher && watcher->isValid());
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    QVERIFY(result && result->iterator());
    QStringList names;
    for (const auto &feature : result->iterator()->features())
        names.append(feature->attributes()->attributeValue(QStringLiteral("name")).toString());
    // Sorted, so that the order in which rows are read does not matter.
    names.sort();
    QCOMPARE(names, found);
}

QTEST_GUILESS_MAIN(tst_EnvelopeIndex)
#include "tst_envelopeindex.moc"
