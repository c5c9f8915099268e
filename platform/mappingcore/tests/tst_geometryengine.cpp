/*
 * Checks the geometry engine against independent tools: shapely in a Python process, the geosop
 * and cs2cs programs, and GEOS called directly. Fixtures are JSON strings, so the same text builds
 * the engine's geometry and goes to the Python peer, while geosop gets WKT written from the
 * engine's model. The Python process is started once before the tests and answers one request at a
 * time; the other programs are run afresh for each row. Rows whose tool is not installed are
 * skipped, while the tests of arguments, buffers, threads and GEOS results need none of them.
 */
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "GeometryEngineImpl.h"
#include "GeometryImpl.h"
#include "GeosConversion.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "PolylineImpl.h"
#include "SpatialReferenceImpl.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <future>
#include <random>

using namespace QGVImpl;
using Geometry = std::shared_ptr<GeometryImpl>;

namespace {

// ShapelyPeer::start() looks for exactly this file, so a Python found elsewhere on the PATH is not
// used and the shapely rows are skipped.
const char *const s_debianPython = "/usr/bin/python3";

// Converts the core's JSON form to shapely and answers one line per request line: a JSON object with the
// measures of the requested operation's result, or of the relation.
const char *const s_shapelyPeer = R"PY(
import json, sys
from shapely.geometry import Point, MultiLineString, Polygon, MultiPoint
def shape(g):
    t = g["type"]
    if t == "point": return Point(g["x"], g["y"])
    if t == "multipoint": return MultiPoint([tuple(p) for p in g["points"]])
    if t == "polyline": return MultiLineString(g["parts"])
    rings = [r + [r[0]] for r in g["parts"]]
    return Polygon(rings[0], rings[1:])
for line in sys.stdin:
    request = json.loads(line)
    a = shape(request["a"]); b = shape(request["b"]) if "b" in request else None
    op = request["op"]
    if op in ("contains", "crosses", "disjoint", "intersects", "overlaps", "touches", "within", "equals"):
        print(json.dumps({"answer": bool(getattr(a, op)(b))}))
    elif op == "distance":
        print(json.dumps({"answer": a.distance(b)}))
    else:
        r = {"union": lambda: a.union(b), "intersection": lambda: a.intersection(b),
             "difference": lambda: a.difference(b), "symmetricDifference": lambda: a.symmetric_difference(b),
             "buffer": lambda: a.buffer(request["distance"], resolution=32),
             "convexHull": lambda: a.convex_hull, "boundary": lambda: a.boundary}[op]()
        print(json.dumps({"area": r.area, "length": r.length}))
    sys.stdout.flush()
)PY";

// qFatal ends the whole run instead of failing one row, so callers may use the result without a
// null check. It is meant for fixtures that must read, not for testing how bad JSON is handled.
Geometry fromJson(const QString &json)
{
    const Geometry geometry = GeometryImpl::fromJson(json);
    if (!geometry)
        qFatal("fixture JSON does not read: %s", qPrintable(json));
    return geometry;
}

// Takes the lower left and upper right corners and lists the ring clockwise (y up), without
// repeating the first vertex. The plain arg() writes six significant digits, so pass short
// coordinates; longer ones would be rounded.
QString square(double x0, double y0, double x1, double y1)
{
    return QStringLiteral(
        R"({"type":"polygon","spatialReference":{"wkid":3857},"parts":[[[%1,%2],[%1,%4],[%3,%4],[%3,%2]]]})")
        .arg(x0)
        .arg(y0)
        .arg(x1)
        .arg(y1);
}

// The two squares share the region from 5 to 10 on both axes, so their intersection has area 25,
// their union 175 and their symmetric difference 150. threadsHaveTheirOwnContexts() counts on the
// 25.
const QString s_a = square(0, 0, 10, 10);
const QString s_b = square(5, 5, 15, 15);
// The first part is the outer ring and the second the hole, which is also how the Python script
// reads it. The area is 400 - 100 = 300, and the hole covers exactly the region of s_b.
const QString s_holed = QStringLiteral(
    R"({"type":"polygon","parts":[[[0,0],[0,20],[20,20],[20,0]],[[5,5],[15,5],[15,15],[5,15]]],"spatialReference":{"wkid":3857}})");
// The horizontal part runs along y = 5, partly on the lower edge of the hole in s_holed, so
// overlays of the two meet a line lying on a boundary. The vertical part at x = 3 passes left of
// the hole.
const QString s_line = QStringLiteral(
    R"({"type":"polyline","parts":[[[-5,5],[25,5]],[[3,-2],[3,30]]],"spatialReference":{"wkid":3857}})");
const QString s_point = QStringLiteral(R"({"type":"point","x":7,"y":3,"spatialReference":{"wkid":3857}})");

// The peer as a process the test starts once and asks line by line.
class ShapelyPeer
{
public:
    // Returns false when the interpreter is missing, does not start or gives no answer to a trial
    // request. The trial uses s_a and s_b, so it also exercises the script's polygon conversion.
    bool start()
    {
        if (!QFileInfo::exists(QString::fromLatin1(s_debianPython)))
            return false;
        m_process.start(QString::fromLatin1(s_debianPython),
            { QStringLiteral("-c"), QString::fromLatin1(s_shapelyPeer) });
        if (!m_process.waitForStarted())
            return false;
        // An answer proves the module imports.
        return !ask({ { "op", "intersects" }, { "a", json(s_a) }, { "b", json(s_b) } }).isEmpty();
    }
    // Closing the peer's standard input ends its read loop, so the script exits by itself. The
    // wait lets that happen before the QProcess is destroyed, which would kill a process still
    // running.
    ~ShapelyPeer()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished();
    }

    // Sends one request and blocks for its one answer. Compact JSON holds no line break, so the
    // added one marks the end of the request. Answers carry no identifier and are matched by order
    // alone, so each must be read before the next request is sent. The result is empty when the
    // peer has ended or stays silent for 30 seconds.
    QJsonObject ask(const QJsonObject &request)
    {
        m_process.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        // Output can arrive in pieces, so one readyRead does not promise a full line; the loop
        // waits until a line break is buffered.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                return {};
        }
        return QJsonDocument::fromJson(m_process.readLine()).object();
    }

    // The peer indexes into the geometry, as in g["type"], so the fixture has to be nested in the
    // request as an object and not as a quoted string.
    static QJsonObject json(const QString &text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }

private:
    QProcess m_process;
};

// Runs a program to its end and returns its standard output without the surrounding white space,
// so callers can check its length or split it directly. A program that does not start gives an
// empty string; exit code and error output are not looked at, so callers check the form of the
// answer.
QString runPeer(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    // A program that reads its input to the end, such as cs2cs, finishes only once the channel is
    // closed; without this the wait below would run into its timeout.
    process.closeWriteChannel();
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Writes the engine's model as WKT for geosop, for points, polylines and polygons. Coordinates get
// 17 significant digits, enough for a double to be read back unchanged, so both sides relate the
// same shapes. For a polygon the first part becomes the outer ring and later parts its holes.
QString wkt(const Geometry &geometry)
{
    const GeometryModel &model = geometry->model();
    QStringList rings;
    for (const auto &part : model.parts()) {
        QStringList points;
        for (const Vertex &v : part)
            points << QStringLiteral("%1 %2").arg(v.x, 0, 'g', 17).arg(v.y, 0, 'g', 17);
        // WKT wants closed rings, while the fixtures leave them open: the ring of s_a gets its
        // starting "0 0" again as a fifth point.
        if (geometry->geometryType() == Qelvo::TerrikRuntime::GeometryType::GeometryTypePolygon)
            points << points.first();
        rings << QLatin1Char('(') + points.join(QLatin1String(", ")) + QLatin1Char(')');
    }
    // The entries in rings already carry their parentheses, so a point needs only the first one:
    // s_point becomes "POINT (7 3)".
    if (geometry->geometryType() == Qelvo::TerrikRuntime::GeometryType::GeometryTypePoint)
        return QStringLiteral("POINT %1").arg(rings.value(0));
    if (geometry->geometryType() == Qelvo::TerrikRuntime::GeometryType::GeometryTypePolyline)
        return QStringLiteral("MULTILINESTRING (%1)").arg(rings.join(QLatin1String(", ")));
    return QStringLiteral("POLYGON (%1)").arg(rings.join(QLatin1String(", ")));
}

} // namespace

// Qt Test runs initTestCase() first, then the other slots. A slot with a partner of the same name
// ending in _data is called once for each row that partner adds, and QFETCH reads the row's
// columns by name and type.
class tst_GeometryEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void overlaysAgainstShapely_data();
    void overlaysAgainstShapely();
    void relationsAgainstShapely_data();
    void relationsAgainstShapely();
    void relateAgainstGeosop_data();
    void relateAgainstGeosop();
    void projectAgainstCs2cs_data();
    void projectAgainstCs2cs();
    void argumentRules();
    void bufferDistances();
    void threadsHaveTheirOwnContexts();
    void areaAsGeos_data();
    void areaAsGeos();
    void intersectsAsGeos();

private:
    GeometryEngineImpl *engine() const { return GeometryEngineImpl::instance(); }

    // One peer process for every row.
    ShapelyPeer m_peer;
    // Remembers the outcome of the single start, so a missing shapely skips rows without a new
    // attempt for each of them.
    bool m_hasPeer = false;
};

void tst_GeometryEngine::initTestCase()
{
    m_hasPeer = m_peer.start();
}

// An empty b marks an operation on one geometry, and distance counts only for the buffer rows. A
// new operation name needs a branch in overlaysAgainstShapely() and an entry in the Python script.
void tst_GeometryEngine::overlaysAgainstShapely_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<double>("distance");

    QTest::newRow("union of squares") << "union" << s_a << s_b << 0.0;
    QTest::newRow("intersection of squares") << "intersection" << s_a << s_b << 0.0;
    QTest::newRow("difference of squares") << "difference" << s_a << s_b << 0.0;
    QTest::newRow("symmetric difference") << "symmetricDifference" << s_a << s_b << 0.0;
    // s_b fills the hole exactly and touches the polygon only along the hole's edge, so nothing is
    // taken away and the area stays 300.
    QTest::newRow("holed minus square") << "difference" << s_holed << s_b << 0.0;
    // The small square lies free inside the hole, so the union has two separate pieces with a
    // total area of 300 + 16 = 316.
    QTest::newRow("holed union square") << "union" << s_holed << square(8, 8, 12, 12) << 0.0;
    QTest::newRow("line within holed polygon") << "intersection" << s_line << s_holed << 0.0;
    // Round buffers are polygons with a fixed number of segments, 32 to a quarter circle in the
    // script. At radius 4 that gives an area of about 50.245 where a true circle has 50.265, so
    // the engine must use the same number to stay within the 1e-6 allowed.
    QTest::newRow("buffer of a point") << "buffer" << s_point << QString() << 4.0;
    QTest::newRow("buffer of lines") << "buffer" << s_line << QString() << 1.5;
    // A negative distance shrinks the polygon from both sides: the outer ring becomes 16 by 16 and
    // the hole grows by 2 with rounded corners, leaving a band 1 wide along the straight sides.
    QTest::newRow("inner buffer of the holed polygon") << "buffer" << s_holed << QString() << -2.0;
    QTest::newRow("hull of lines") << "convexHull" << s_line << QString() << 0.0;
    // The result is linear, with area 0 and length 80 + 40 = 120: the hole's ring counts as well
    // as the outer one.
    QTest::newRow("boundary of the holed polygon") << "boundary" << s_holed << QString() << 0.0;
}

void tst_GeometryEngine::overlaysAgainstShapely()
{
    QFETCH(QString, op);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(double, distance);
    ShapelyPeer &peer = m_peer;
    if (!m_hasPeer)
        QSKIP("python3-shapely is not installed: the peer's rows are skipped");

    const Geometry ga = fromJson(a);
    // The null geometry stands for "no second operand" and later decides whether b goes into the
    // request, since the script tests for the presence of that key.
    const Geometry gb = b.isEmpty() ? nullptr : fromJson(b);
    Geometry ours;
    if (op == QLatin1String("union"))
        ours = engine()->unionOf(ga, gb);
    else if (op == QLatin1String("intersection"))
        ours = engine()->intersection(ga, gb);
    else if (op == QLatin1String("difference"))
        ours = engine()->difference(ga, gb);
    else if (op == QLatin1String("symmetricDifference"))
        ours = engine()->symmetricDifference(ga, gb);
    else if (op == QLatin1String("buffer"))
        ours = engine()->buffer(ga, distance);
    else if (op == QLatin1String("convexHull"))
        ours = engine()->convexHull(ga);
    else
        ours = engine()->boundary(ga);
    // The engine gives null for an empty result, so each row of the table has to be one with a
    // result that is not empty.
    QVERIFY(ours);
    QCOMPARE(ours->spatialReference()->wkid(), 3857);

    QJsonObject request { { "op", op }, { "a", ShapelyPeer::json(a) }, { "distance", distance } };
    if (gb)
        request.insert(QStringLiteral("b"), ShapelyPeer::json(b));
    const QJsonObject theirs = peer.ask(request);
    // Needed before the comparisons: a missing value reads as 0, which would agree with the true
    // area in rows whose result is a line.
    QVERIFY(!theirs.isEmpty());
    // Area and length are compared instead of vertices, so it does not matter where a ring starts
    // or in which order the pieces come. For polygons the length is the perimeter, holes included.
    QVERIFY2(qAbs(engine()->area(ours) - theirs.value(QLatin1String("area")).toDouble()) < 1e-6,
        qPrintable(QStringLiteral("area %1, shapely %2")
                       .arg(engine()->area(ours))
                       .arg(theirs.value("area").toDouble())));
    QVERIFY2(qAbs(engine()->length(ours) - theirs.value(QLatin1String("length")).toDouble()) < 1e-6,
        qPrintable(QStringLiteral("length %1, shapely %2")
                       .arg(engine()->length(ours))
                       .arg(theirs.value("length").toDouble())));
}

// This table also feeds relateAgainstGeosop(). The rows differ in how the interiors and boundaries
// meet: squares sharing an edge touch without overlapping, and the square in the hole is disjoint
// from the polygon although it lies within its outer ring, at distance 1.
void tst_GeometryEngine::relationsAgainstShapely_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");

    QTest::newRow("overlapping squares") << s_a << s_b;
    QTest::newRow("squares sharing an edge") << s_a << square(10, 0, 20, 10);
    QTest::newRow("square in the hole") << square(6, 6, 14, 14) << s_holed;
    QTest::newRow("lines across the holed polygon") << s_line << s_holed;
    QTest::newRow("point in a square") << s_point << s_a;
    QTest::newRow("far apart") << s_a << square(100, 100, 101, 101);
}

void tst_GeometryEngine::relationsAgainstShapely()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    ShapelyPeer &peer = m_peer;
    if (!m_hasPeer)
        QSKIP("python3-shapely is not installed: the peer's rows are skipped");
    const Geometry ga = fromJson(a);
    const Geometry gb = fromJson(b);
    // Each name serves three purposes: the script looks it up as the shapely method to call, it
    // picks the engine's method beside it, and it is the message when the two disagree. It must
    // therefore be spelt as shapely spells it and be in the script's list of relations.
    const QList<QPair<const char *, bool (GeometryEngineImpl::*)(const Geometry &, const Geometry &)>>
        relations { { "contains", &GeometryEngineImpl::contains },
            { "crosses", &GeometryEngineImpl::crosses }, { "disjoint", &GeometryEngineImpl::disjoint },
            { "intersects", &GeometryEngineImpl::intersects }, { "overlaps", &GeometryEngineImpl::overlaps },
            { "touches", &GeometryEngineImpl::touches }, { "within", &GeometryEngineImpl::within },
            { "equals", &GeometryEngineImpl::equals } };
    for (const auto &relation : relations) {
        const QJsonObject theirs = peer.ask(
            { { "op", relation.first }, { "a", ShapelyPeer::json(a) }, { "b", ShapelyPeer::json(b) } });
        QVERIFY2((engine()->*relation.second)(ga, gb) == theirs.value(QLatin1String("answer")).toBool(),
            relation.first);
    }
    // Rows whose geometries meet must give 0; for the far squares the distance runs from corner
    // (10,10) to corner (100,100), 90 times the square root of 2, about 127.28.
    const double distance = engine()->distance(ga, gb);
    const QJsonObject theirs
        = peer.ask({ { "op", "distance" }, { "a", ShapelyPeer::json(a) }, { "b", ShapelyPeer::json(b) } });
    QVERIFY(qAbs(distance - theirs.value(QLatin1String("answer")).toDouble()) < 1e-9);
}

void tst_GeometryEngine::relateAgainstGeosop_data()
{
    relationsAgainstShapely_data();
}

// geosop gives the full DE-9IM matrix: the engine must accept it as a pattern and refuse a changed one.
void tst_GeometryEngine::relateAgainstGeosop()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/geosop")))
        QSKIP("geos-bin is not installed: the peer's rows are skipped");
    const Geometry ga = fromJson(a);
    const Geometry gb = fromJson(b);
    const QString matrix = runPeer(QStringLiteral("/usr/bin/geosop"),
        { QStringLiteral("-a"), wkt(ga), QStringLiteral("-b"), wkt(gb), QStringLiteral("-f"),
            QStringLiteral("txt"), QStringLiteral("relate") });
    // Also catches a geosop that failed or printed something else, before the first character is
    // read below.
    QCOMPARE(matrix.size(), 9);
    QVERIFY(engine()->relate(ga, gb, matrix));
    QString changed = matrix;
    // The changed pattern must contradict the matrix: F means the interiors do not meet, T that
    // they do, and a digit that they meet with that dimension. For the overlapping squares
    // 212101212 becomes F12101212.
    changed[0] = matrix.at(0) == QLatin1Char('F') ? QLatin1Char('T') : QLatin1Char('F');
    QVERIFY(!engine()->relate(ga, gb, changed));
}

// x always holds the longitude or easting and y the latitude or northing, whatever order the
// authority defines. The rows go from geographic to projected, back, and between two projected
// systems, so each case of the axis swap below occurs.
void tst_GeometryEngine::projectAgainstCs2cs_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");

    QTest::newRow("WGS 84 to Web Mercator") << 4326 << 3857 << 10.0 << 50.0;
    QTest::newRow("Web Mercator to WGS 84") << 3857 << 4326 << -8238310.24 << 4970071.58;
    QTest::newRow("WGS 84 to UTM 33N") << 4326 << 32633 << 15.5 << 47.25;
    QTest::newRow("UTM 33N to ETRS89 UTM 32N") << 32633 << 25832 << 500000.0 << 5200000.0;
}

void tst_GeometryEngine::projectAgainstCs2cs()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, x);
    QFETCH(double, y);
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/cs2cs")))
        QSKIP("proj-bin is not installed: the peer's rows are skipped");
    const auto source = std::make_shared<SpatialReferenceImpl>(from);
    const auto target = std::make_shared<SpatialReferenceImpl>(to);
    const auto point = std::make_shared<PointImpl>(x, y, 12.5, source);
    const auto projected = std::dynamic_pointer_cast<PointImpl>(engine()->project(point, target));
    QVERIFY(projected);
    QVERIFY(projected->spatialReference()->wkid() == to);

    // cs2cs takes the authority's axis order: latitude first for geographic systems.
    const bool sourceGeographic = source->isGeographic();
    const bool targetGeographic = target->isGeographic();
    // In the first row x = 10 and y = 50 are sent as "50 10". The answer is swapped the same way
    // when the target is geographic, so there its second field is x.
    const QByteArray input = sourceGeographic
        ? QByteArray::number(y, 'g', 17) + ' ' + QByteArray::number(x, 'g', 17)
        : QByteArray::number(x, 'g', 17) + ' ' + QByteArray::number(y, 'g', 17);
    // The format asks for ten decimals; by default cs2cs prints geographic results in degrees,
    // minutes and seconds, and projected ones too coarsely for the tolerances below.
    const QStringList answer = runPeer(QStringLiteral("/usr/bin/cs2cs"),
        { QStringLiteral("-f"), QStringLiteral("%.10f"), QStringLiteral("EPSG:%1").arg(from),
            QStringLiteral("EPSG:%1").arg(to) },
        input + '\n')
                                   .split(QRegularExpression(QStringLiteral("\\s+")));
    QVERIFY(answer.size() >= 2);
    const double px = answer.at(targetGeographic ? 1 : 0).toDouble();
    const double py = answer.at(targetGeographic ? 0 : 1).toDouble();
    // The units differ, degrees against metres, but both limits come to about a tenth of a
    // millimetre on the ground.
    const double tolerance = targetGeographic ? 1e-9 : 1e-4;
    QVERIFY2(qAbs(projected->x() - px) < tolerance && qAbs(projected->y() - py) < tolerance,
        qPrintable(QStringLiteral("%1 %2 against cs2cs %3 %4")
                       .arg(projected->x(), 0, 'f', 6)
                       .arg(projected->y(), 0, 'f', 6)
                       .arg(px)
                       .arg(py)));
    // The height was not sent to cs2cs: a change between these horizontal systems has to leave it
    // as given.
    QCOMPARE(projected->z(), 12.5);

    // An envelope projects as a region: it holds the projected corners.
    const auto envelope = std::make_shared<EnvelopeImpl>(
        x, y, x + (sourceGeographic ? 1 : 1000), y + (sourceGeographic ? 1 : 1000), source);
    const auto region = std::dynamic_pointer_cast<EnvelopeImpl>(engine()->project(envelope, target));
    QVERIFY(region);
    QVERIFY(region->xMin() <= projected->x() + 1e-6 && region->yMin() <= projected->y() + 1e-6);
}

// Each call that must fail is checked twice, by its return value and by the error it signals. The
// return value depends on the kind of method: false for relations, NaN for measures, an empty list
// or null for geometries.
void tst_GeometryEngine::argumentRules()
{
    QSignalSpy errors(engine(), &ObjectImpl::errorOccurred);
    // Takes the oldest error out of the spy, so after each check the list is empty again and the
    // later isEmpty() checks prove that a call signalled nothing. Without an error it returns an
    // empty text, which fails the comparison.
    const auto message = [&errors] {
        return errors.isEmpty() ? QString()
                                : errors.takeFirst().at(0).value<std::shared_ptr<ErrorImpl>>()->message();
    };
    const Geometry a = fromJson(s_a);
    QVERIFY(!engine()->intersects(nullptr, a));
    QCOMPARE(message(), QStringLiteral("Argument geometry1 is null"));
    QVERIFY(qIsNaN(engine()->area(nullptr)));
    QCOMPARE(message(), QStringLiteral("Argument geometry is null"));
    QVERIFY(!engine()->cut(a, nullptr).size());
    QCOMPARE(message(), QStringLiteral("Argument cutter is null"));

    // A missing spatial reference matches any; the result takes the one there is.
    const Geometry bare
        = fromJson(QStringLiteral(R"({"type":"polygon","parts":[[[5,5],[5,15],[15,15],[15,5]]]})"));
    // The geometry without a reference comes first, so the result cannot simply copy the reference
    // of its first operand.
    const Geometry merged = engine()->unionOf(bare, a);
    QVERIFY(merged);
    QCOMPARE(merged->spatialReference()->wkid(), 3857);
    QVERIFY(errors.isEmpty());

    const Geometry geographic
        = fromJson(QStringLiteral(R"({"type":"point","x":1,"y":1,"spatialReference":{"wkid":4326}})"));
    QVERIFY(!engine()->contains(a, geographic));
    QCOMPARE(
        message(), QStringLiteral("The geometries have different spatial references (WKID 3857 and 4326)"));
    // The pattern has the right length of nine but ends in a character that DE-9IM patterns do not
    // know, so the content has to be checked as well.
    QVERIFY(!engine()->relate(a, a, QStringLiteral("T*T***T*X")));
    QVERIFY(message().contains(QLatin1String("T*T***T*X")));
    QVERIFY(!engine()->densify(a, 0));
    QCOMPARE(message(), QStringLiteral("Argument maxSegmentLength must be a positive number"));
    // Creating the reference with an unknown WKID raises no error that the test sees; the failure
    // is reported when the engine projects to it.
    QVERIFY(!engine()->project(a, std::make_shared<SpatialReferenceImpl>(999999)));
    QCOMPARE(message(), QStringLiteral("PROJ does not know WKID 999999"));

    // An empty result is null, and no error.
    QVERIFY(!engine()->intersection(a, fromJson(square(20, 20, 30, 30))));
    QVERIFY(errors.isEmpty());
}

void tst_GeometryEngine::bufferDistances()
{
    QSignalSpy errors(engine(), &ObjectImpl::errorOccurred);
    QList<Geometry> points;
    for (int i = 0; i < 4; ++i)
        points << fromJson(QStringLiteral(R"({"type":"point","x":%1,"y":0})").arg(i * 100));
    // Shorter list: the last distance serves the rest; NaN: that geometry only is left out, with an error.
    const auto made = engine()->buffer(points, { 1, qQNaN(), 2 }, false);
    QCOMPARE(made.size(), 3);
    QCOMPARE(errors.size(), 1);
    // The 1 in the message is the position of the NaN in the list, counted from 0, and not a
    // distance.
    QCOMPARE(errors.first().at(0).value<std::shared_ptr<ErrorImpl>>()->message(),
        QStringLiteral("Distance 1 is not a number"));
    // Both come from distance 2, one given and one carried over to the last point, so their areas
    // agree. The next check shows that the last result lies around the last point.
    QVERIFY(qAbs(engine()->area(made.at(1)) - engine()->area(made.at(2))) < 1e-9);
    QVERIFY(engine()->contains(made.at(2), points.at(3)));
    // With no distance at all there is nothing to carry over: the list comes back empty and one
    // more error joins the first.
    QVERIFY(engine()->buffer(points, {}, false).isEmpty());
    QCOMPARE(errors.size(), 2);
}

// Four threads work on the same two geometry objects at once. Each intersection has area 25, so
// each thread must return 200 * 25 = 5000.
void tst_GeometryEngine::threadsHaveTheirOwnContexts()
{
    const Geometry a = fromJson(s_a);
    const Geometry b = fromJson(s_b);
    std::vector<std::future<double>> runs;
    for (int i = 0; i < 4; ++i) {
        // The explicit policy forces a new thread; the default one may put the work off until
        // get() and run it on the calling thread. The totals are returned and compared on the
        // test's own thread.
        runs.push_back(std::async(std::launch::async, [a, b] {
            double total = 0;
            for (int k = 0; k < 200; ++k)
                total += GeometryEngineImpl::instance()->area(
                    GeometryEngineImpl::instance()->intersection(a, b));
            return total;
        }));
    }
    for (std::future<double> &run : runs)
        QCOMPARE(run.get(), 200 * 25.0);
}

// The fixed rows cover rings that need care: already closed, closed twice, and reduced to two
// vertices, which enclose nothing. In the bow tie the two lobes turn in opposite directions, so
// their signed areas of 4 cancel to 0.
void tst_GeometryEngine::areaAsGeos_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("square") << s_a;
    QTest::newRow("holed") << s_holed;
    QTest::newRow("closed ring") << QStringLiteral(
        R"({"type":"polygon","parts":[[[0,0],[0,3],[4,3],[4,0],[0,0]]]})");
    QTest::newRow("first vertex repeated at the end")
        << QStringLiteral(R"({"type":"polygon","parts":[[[1,1],[1,3],[4,3],[1,1],[1,1]]]})");
    QTest::newRow("two vertices left")
        << QStringLiteral(R"({"type":"polygon","parts":[[[1,1],[2,3],[1,1]]]})");
    QTest::newRow("bow tie") << QStringLiteral(R"({"type":"polygon","parts":[[[0,0],[4,4],[4,0],[0,4]]]})");
    // Far from the origin, where the order of the arithmetic shows in the last bits.
    std::mt19937 random(98);
    std::uniform_real_distribution<double> offset(-1e7, 1e7);
    std::uniform_real_distribution<double> radius(0.1, 500);
    for (int p = 0; p < 20; ++p) {
        const double cx = offset(random);
        const double cy = offset(random);
        QStringList points;
        // From 3 vertices in the first star to 136 in the last. The angle falls steadily, so the
        // rings run clockwise like those of square() and do not cross themselves, however the
        // radius jumps.
        const int vertices = 3 + p * 7;
        for (int v = 0; v < vertices; ++v) {
            const double angle = -2 * M_PI * v / vertices;
            const double r = radius(random);
            points << QStringLiteral("[%1,%2]")
                          .arg(cx + r * std::cos(angle), 0, 'g', 17)
                          .arg(cy + r * std::sin(angle), 0, 'g', 17);
        }
        QTest::addRow("star %d", p)
            << QStringLiteral(R"({"type":"polygon","parts":[[%1]]})").arg(points.join(QLatin1Char(',')));
    }
}

// The engine's area is GEOS's to the last bit, whichever way it is reached.
void tst_GeometryEngine::areaAsGeos()
{
    QFETCH(QString, json);
    const Geometry geometry = fromJson(json);
    const GeosGeometry converted = GeosConversion::toGeos(geometry->model());
    QVERIFY(converted);
    double expected = 0;
    // GEOS returns 0 here when it fails, so the expected value is used only after a successful
    // call.
    QVERIFY(GEOSArea_r(GeosContext::current(), converted.get(), &expected));
    const double area = engine()->area(geometry);
    // A plain comparison on purpose: QCOMPARE treats doubles as equal when they are merely close
    // and would hide a difference in the last bits.
    QVERIFY2(area == expected,
        qPrintable(QStringLiteral("%1 against GEOS's %2").arg(area, 0, 'g', 17).arg(expected, 0, 'g', 17)));
    // Again, once a relation has left the geometry its GEOS form.
    engine()->intersects(geometry, geometry);
    QVERIFY(engine()->area(geometry) == expected);
}

// Intersection tests against a kept prepared geometry answer as GEOS's plain predicates, first call and
// later ones alike, and on other threads (which convert for themselves).
void tst_GeometryEngine::intersectsAsGeos()
{
    std::mt19937 random(98);
    std::uniform_real_distribution<double> centre(0, 100);
    std::uniform_real_distribution<double> radius(2, 12);
    QVector<Geometry> polygons;
    for (int p = 0; p < 60; ++p) {
        const double cx = centre(random);
        const double cy = centre(random);
        QStringList points;
        for (int v = 0; v < 16; ++v) {
            const double angle = -2 * M_PI * v / 16;
            const double r = radius(random);
            points << QStringLiteral("[%1,%2]")
                          .arg(cx + r * std::cos(angle), 0, 'g', 17)
                          .arg(cy + r * std::sin(angle), 0, 'g', 17);
        }
        polygons << fromJson(QStringLiteral(R"({"type":"polygon","parts":[[%1]]})").arg(points.join(',')));
    }
    polygons << fromJson(s_line) << fromJson(s_point) << fromJson(s_holed);
    // Holds the answers row by row: the pair of geometries i and j is at i * 63 + j, for the 60
    // random polygons and the three fixtures. The loops below must go through the pairs in the
    // same order for k to fit.
    QVector<char> expected;
    for (const Geometry &a : qAsConst(polygons)) {
        const GeosGeometry ga = GeosConversion::toGeos(a->model());
        for (const Geometry &b : qAsConst(polygons)) {
            const GeosGeometry gb = GeosConversion::toGeos(b->model());
            // GEOS answers 1 for yes, 0 for no and 2 for an error, which is why the checks below
            // compare with 1 and 0 explicitly.
            expected << GEOSIntersects_r(GeosContext::current(), ga.get(), gb.get());
        }
    }
    int hits = 0;
    // The second round repeats each pair, when forms kept from the first can be used again; the
    // answers must not change.
    for (int round = 0; round < 2; ++round) {
        int k = 0;
        for (const Geometry &a : qAsConst(polygons)) {
            for (const Geometry &b : qAsConst(polygons)) {
                QCOMPARE(engine()->intersects(a, b), expected.at(k) == 1);
                QCOMPARE(engine()->disjoint(a, b), expected.at(k) == 0);
                hits += expected.at(k) == 1 ? 1 : 0;
                ++k;
            }
        }
    }
    // Both answers occur, so both were tested.
    QVERIFY(hits > polygons.size() * 2 && hits < polygons.size() * polygons.size() * 2);
    // Counts the differences instead of using QCOMPARE, which on failure returns from the
    // enclosing function without a value and so does not fit a lambda that returns an int.
    // Capturing by reference works because get() waits for the thread while the locals still
    // exist.
    auto elsewhere = std::async(std::launch::async, [&] {
        int k = 0;
        int differ = 0;
        for (const Geometry &a : qAsConst(polygons)) {
            for (const Geometry &b : qAsConst(polygons))
                differ += GeometryEngineImpl::instance()->intersects(a, b) == (expected.at(k++) == 1) ? 0 : 1;
        }
        return differ;
    });
    QCOMPARE(elsewhere.get(), 0);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_GeometryEngine)
#include "tst_geometryengine.moc"
