/*
 * Measures the geometry engine's geodetic operations against independent answers: the
 * GeographicLib tools and PROJ's cct run as child processes, closed formulas written out here, and
 * properties that must hold, such as pieces adding up to the whole. Curve kinds travel through the
 * data rows as ints: 0 geodesic, 1 loxodrome, 2 great elliptic, 3 normal section. Points are built
 * longitude first, while the GeographicLib tools read and print latitude first, so the order flips
 * at each exchange. Tests that need a tool skip when it is not installed; the others run
 * regardless.
 */
#include "AngularUnitImpl.h"
#include "AreaUnitImpl.h"
#include "ErrorImpl.h"
#include "GeodesicEllipseParametersImpl.h"
#include "GeodeticDistanceResultImpl.h"
#include "GeometryEngineImpl.h"
#include "GeometryImpl.h"
#include "LinearUnitImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "SpatialReferenceImpl.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::GeodeticCurveType;
using Qelvo::TerrikRuntime::GeometryType;

namespace {

// One run of a GeographicLib tool over the input lines; its output's numbers, line by line.
QList<QList<double>> geodesyPeer(const QString &program, const QStringList &arguments, const QString &input)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that does not start gives an empty list. Callers therefore compare the number of
    // lines before they take any of them.
    if (!process.waitForStarted(10000))
        return {};
    process.write(input.toLatin1());
    // The tools answer until their input ends; closing it lets them finish, so that
    // waitForFinished returns before its minute is up.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    QList<QList<double>> lines;
    const QStringList texts = QString::fromLatin1(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &text : texts) {
        if (text.trimmed().isEmpty())
            continue;
        QList<double> numbers;
        // Columns may be parted by several spaces, hence the skipping of empty parts. A word that
        // is not a number becomes 0, so an error message shows up as wrong values and not as a
        // missing line.
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            numbers.append(word.toDouble());
        lines.append(numbers);
    }
    return lines;
}

bool hasTool(const char *name)
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/") + QLatin1String(name));
}

// Longitude first, unlike the input lines written for the tools.
std::shared_ptr<PointImpl> wgs84Point(double lon, double lat)
{
    return std::make_shared<PointImpl>(lon, lat, SpatialReferenceImpl::wgs84());
}

// Points on the sphere of EPSG:4047 (radius 6371007 m).
std::shared_ptr<PointImpl> spherePoint(double lon, double lat)
{
    return std::make_shared<PointImpl>(lon, lat, std::make_shared<SpatialReferenceImpl>(4047));
}

// Earth-centred coordinates on WGS 84, written out here rather than taken from the library under test.
struct Cartesian
{
    double x, y, z;
};

// The point on the ellipsoid's surface, at height 0. n is the radius of curvature across the
// meridian, and the factor 1 - e2 flattens z. At 0, 0 this gives x = 6378137; at a pole z is the
// semi-minor axis, about 6356752 m.
Cartesian wgs84Cartesian(double lon, double lat)
{
    const double a = 6378137, f = 1 / 298.257223563, e2 = f * (2 - f);
    const double phi = lat * M_PI / 180, lambda = lon * M_PI / 180;
    const double n = a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    return { n * std::cos(phi) * std::cos(lambda), n * std::cos(phi) * std::sin(lambda),
        n * (1 - e2) * std::sin(phi) };
}

// The great elliptic's length as an arc of the ellipse the plane through the centre cuts: semi-major axis
// a along the line where the plane meets the equator, semi-minor axis b' across it, from the incomplete
// elliptic integral of the second kind.
double greatEllipseArc(double lon1, double lat1, double lon2, double lat2)
{
    const double a = 6378137, b = a * (1 - 1 / 298.257223563);
    const Cartesian p = wgs84Cartesian(lon1, lat1), q = wgs84Cartesian(lon2, lat2);
    // The cross product of the two positions is the normal of the plane through them and the
    // centre. It vanishes for equal or opposite points, so the division below needs two points
    // that fix a plane.
    Cartesian n { p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x };
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    n = { n.x / length, n.y / length, n.z / length };
    // u: the nodes' line (z × n; any line in the equator's plane for the equator); v = n × u rises from
    // the equator by the plane's inclination: its horizontal part |n_z|, its vertical part |n_xy|.
    const double h = std::hypot(n.x, n.y);
    const double pLength = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    // On the equator n points along the axis and h is 0, so the nodes' line does not exist and the
    // direction of p takes its place.
    const Cartesian u = h > 1e-12 ? Cartesian { -n.y / h, n.x / h, 0 }
                                  : Cartesian { p.x / pLength, p.y / pLength, p.z / pLength };
    const Cartesian v { n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x };
    // The ellipsoid's radius in the direction of v. For a meridian n_z is 0 and h is 1, which
    // gives b; for the equator it gives a, so k is 0 and the ellipse a circle.
    const double minor = 1 / std::sqrt(n.z * n.z / (a * a) + h * h / (b * b));
    const double k = std::sqrt(1 - minor * minor / (a * a));
    // The ellipse parameter t of a point, counted from u and growing towards v. u has no z part,
    // so x and y are enough for the first axis. It suits arcs that do not cross the equator
    // southwards, where t would jump from π to -π; the rows stay on one side, run along the
    // equator or cross it northwards.
    const auto parameter = [&](const Cartesian &r) {
        return std::atan2((r.x * v.x + r.y * v.y + r.z * v.z) / minor, (r.x * u.x + r.y * u.y) / a);
    };
    // x = a cos t, y = b' sin t: ds = a sqrt(1 - k² sin²(π/2 - t)) dt.
    return a * qAbs(std::ellint_2(k, M_PI / 2 - parameter(p)) - std::ellint_2(k, M_PI / 2 - parameter(q)));
}

// Shared by all tests and never changed. equatorDegree relies on there being one object, as it
// compares pointers.
const auto s_meters = std::make_shared<LinearUnitImpl>(9001);
const auto s_degrees = std::make_shared<AngularUnitImpl>(9102);
const auto s_squareMeters = std::make_shared<AreaUnitImpl>(109404);

} // namespace

class tst_Geodesy : public QObject
{
    Q_OBJECT

private:
    GeometryEngineImpl *engine() { return GeometryEngineImpl::instance(); }

private slots:
    void distanceAgainstPeers_data()
    {
        QTest::addColumn<int>("curve");
        QTest::addColumn<double>("lon1");
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<double>("lat2");
        QTest::newRow("geodesic along the equator") << 0 << 0.0 << 0.0 << 1.0 << 0.0;
        QTest::newRow("geodesic across the world") << 0 << -74.0 << 40.7 << 139.7 << 35.7;
        // The longitudes are 180 degrees apart, so the shortest way runs over the pole: 0.5
        // degrees up and 1 degree down.
        QTest::newRow("geodesic near a pole") << 0 << 10.0 << 89.5 << -170.0 << 89.0;
        QTest::newRow("loxodrome along the equator") << 1 << 0.0 << 0.0 << 1.0 << 0.0;
        QTest::newRow("loxodrome north-east") << 1 << -3.0 << 40.0 << 20.0 << 55.0;
        // The short way is 30 degrees eastwards over the 180th meridian, not 330 degrees back.
        QTest::newRow("loxodrome over the antimeridian") << 1 << 170.0 << -20.0 << -160.0 << 10.0;
    }

    void distanceAgainstPeers()
    {
        QFETCH(int, curve);
        QFETCH(double, lon1);
        QFETCH(double, lat1);
        QFETCH(double, lon2);
        QFETCH(double, lat2);
        // The rows hold curves 0 and 1 only. A third kind would be sent to RhumbSolve and needs a
        // case of its own here.
        const char *tool = curve == 0 ? "GeodSolve" : "RhumbSolve";
        if (!hasTool(tool))
            QSKIP("geographiclib-tools is not installed: the peer's rows are skipped");
        // GeodSolve -i prints azi1 azi2 s12; RhumbSolve -i prints azi12 s12 S12.
        const auto lines = geodesyPeer(QString::fromLatin1(tool),
            { QStringLiteral("-i"), QStringLiteral("-p"), QStringLiteral("9") },
            QStringLiteral("%1 %2 %3 %4\n")
                .arg(lat1, 0, 'g', 17)
                .arg(lon1, 0, 'g', 17)
                .arg(lat2, 0, 'g', 17)
                .arg(lon2, 0, 'g', 17));
        QCOMPARE(lines.size(), 1);
        const auto result = engine()->distanceGeodetic(wgs84Point(lon1, lat1), wgs84Point(lon2, lat2),
            s_meters, s_degrees, static_cast<GeodeticCurveType>(curve));
        QVERIFY(result);
        const QList<double> peer = lines.first();
        const double distance = curve == 0 ? peer.at(2) : peer.at(1);
        const double azimuth1 = peer.first();
        // A loxodrome keeps one azimuth along its whole length, so RhumbSolve prints a single one
        // and it serves for both ends.
        const double azimuth2 = curve == 0 ? peer.at(1) : peer.first();
        // Within a micrometre. The text has nine decimals, so a failure shows by how much it
        // missed.
        QVERIFY2(qAbs(result->distance() - distance) < 1e-6,
            qPrintable(QString::number(result->distance(), 'f', 9)));
        QVERIFY(qAbs(result->azimuth1() - azimuth1) < 1e-9);
        QVERIFY(qAbs(result->azimuth2() - azimuth2) < 1e-9);
    }

    void equatorDegree()
    {
        const auto result = engine()->distanceGeodetic(wgs84Point(0, 0), wgs84Point(1, 0), s_meters,
            s_degrees, GeodeticCurveType::GeodeticCurveTypeGeodesic);
        QVERIFY(result);
        // The equator is a circle of radius 6378137 m, so one degree is 6378137 * π / 180 =
        // 111319.4908 m, or 111319491 when rounded to millimetres. This needs no tool.
        QCOMPARE(qRound64(result->distance() * 1000), qint64(111319491));
        QCOMPARE(result->azimuth1(), 90.0);
        // Compares shared pointers: the result must carry the very unit object that was passed in,
        // not an equal one.
        QCOMPARE(result->distanceUnit(), s_meters);
    }

    void triangleAgainstPlanimeter_data()
    {
        QTest::addColumn<int>("curve");
        QTest::newRow("geodesic") << 0;
        QTest::newRow("loxodrome") << 1;
    }

    void triangleAgainstPlanimeter()
    {
        QFETCH(int, curve);
        if (!hasTool("Planimeter"))
            QSKIP("geographiclib-tools is not installed: the peer's rows are skipped");
        // Clockwise, as the core's outer rings are.
        const QList<QPair<double, double>> corners { { 0, 0 }, { 5, 40 }, { 30, 10 } };
        QString input;
        for (const auto &corner : corners)
            input += QStringLiteral("%1 %2\n").arg(corner.second).arg(corner.first);
        QStringList arguments { QStringLiteral("-p"), QStringLiteral("9") };
        if (curve == 1)
            arguments << QStringLiteral("-R");
        // Planimeter prints number-of-points perimeter area, the area negative for a clockwise ring.
        const auto lines = geodesyPeer(QStringLiteral("Planimeter"), arguments, input);
        QCOMPARE(lines.size(), 1);
        const double perimeter = lines.first().at(1);
        // The signs run opposite ways: the engine counts a clockwise ring as positive, Planimeter
        // as negative. The size is taken here and the sign tested below.
        const double peerArea = qAbs(lines.first().at(2));
        GeometryModel::Path ring;
        for (const auto &corner : corners)
            ring.append(Vertex { corner.first, corner.second });
        const auto triangle = GeometryImpl::create(
            GeometryModel::polygon({ ring }, false, false), SpatialReferenceImpl::wgs84());
        const auto curveType = static_cast<GeodeticCurveType>(curve);
        const double area = engine()->areaGeodetic(triangle, s_squareMeters, curveType);
        const double length = engine()->lengthGeodetic(triangle, s_meters, curveType);
        QVERIFY2(qAbs(area - peerArea) / peerArea < 1e-6,
            qPrintable(QStringLiteral("%1 %2").arg(area).arg(peerArea)));
        // The ring does not repeat its first corner, so agreeing with the perimeter shows that the
        // engine adds the closing edge by itself.
        QVERIFY(qAbs(length - perimeter) / perimeter < 1e-6);
        // Counter-clockwise, the same ring is a hole.
        std::reverse(ring.begin(), ring.end());
        const auto hole = GeometryImpl::create(
            GeometryModel::polygon({ ring }, false, false), SpatialReferenceImpl::wgs84());
        QVERIFY(qAbs(engine()->areaGeodetic(hole, s_squareMeters, curveType) + peerArea) / peerArea < 1e-6);
    }

    void moveAgainstGeodSolve()
    {
        if (!hasTool("GeodSolve"))
            QSKIP("geographiclib-tools is not installed: the peer's rows are skipped");
        const auto lines
            = geodesyPeer(QStringLiteral("GeodSolve"), { QStringLiteral("-p"), QStringLiteral("9") },
                QStringLiteral("10 20 35 500000\n-30 100 35 500000\n"));
        QCOMPARE(lines.size(), 2);
        const auto kilometres = std::make_shared<LinearUnitImpl>(9036);
        // A null point among the inputs gives a null in the same place, so results can still be
        // matched to inputs by position.
        const auto moved = engine()->moveGeodetic({ wgs84Point(20, 10), nullptr, wgs84Point(100, -30) }, 500,
            kilometres, 35, s_degrees, GeodeticCurveType::GeodeticCurveTypeGeodesic);
        QCOMPARE(moved.size(), 3);
        QVERIFY(!moved.at(1));
        for (int i : { 0, 2 }) {
            const QList<double> peer = lines.at(i / 2);
            QVERIFY(moved.at(i));
            QVERIFY(qAbs(moved.at(i)->y() - peer.at(0)) < 1e-9);
            QVERIFY(qAbs(moved.at(i)->x() - peer.at(1)) < 1e-9);
        }
    }

    void shapePreservingMoves_data()
    {
        // In longitude and latitude a straight line north is a meridian (a geodesic) and one east a
        // parallel (a loxodrome): GeodSolve and RhumbSolve place their ends.
        QTest::addColumn<double>("azimuth");
        QTest::addColumn<double>("meters");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("north along the meridian") << 0.0 << 500000.0 << QStringLiteral("GeodSolve") << 1e-9;
        // The parallel is measured as 64 geodesic chords, which cut its curve by some centimetres here.
        QTest::newRow("east along the parallel") << 90.0 << 500000.0 << QStringLiteral("RhumbSolve") << 2e-6;
        // A negative distance runs against the azimuth, so 90 degrees with -300 km ends in the
        // west. The engine and the tool must both read it that way.
        QTest::newRow("back west") << 90.0 << -300000.0 << QStringLiteral("RhumbSolve") << 2e-6;
    }

    void shapePreservingMoves()
    {
        QFETCH(double, azimuth);
        QFETCH(double, meters);
        QFETCH(QString, tool);
        QFETCH(double, tolerance);
        if (!hasTool(qPrintable(tool)))
            QSKIP("geographiclib-tools is not installed: the peer's rows are skipped");
        const auto lines = geodesyPeer(tool, { QStringLiteral("-p"), QStringLiteral("9") },
            QStringLiteral("50 10 %1 %2\n").arg(azimuth).arg(meters, 0, 'f', 3));
        QCOMPARE(lines.size(), 1);
        const auto curve = GeodeticCurveType::GeodeticCurveTypeShapePreserving;
        const auto moved
            = engine()->moveGeodetic({ wgs84Point(10, 50) }, meters, s_meters, azimuth, s_degrees, curve);
        QCOMPARE(moved.size(), 1);
        QVERIFY(moved.first());
        // 2e-6 degrees is about 0.22 m in latitude and 0.14 m in longitude at 50 N; 1e-9 degrees
        // is about a tenth of a millimetre.
        QVERIFY2(qAbs(moved.first()->y() - lines.first().at(0)) < tolerance
                && qAbs(moved.first()->x() - lines.first().at(1)) < tolerance,
            qPrintable(QStringLiteral("%1 %2")
                           .arg(moved.first()->x(), 0, 'f', 10)
                           .arg(moved.first()->y(), 0, 'f', 10)));
        // Measured back along the same kind of line, it is as far as asked.
        const auto back
            = engine()->distanceGeodetic(wgs84Point(10, 50), moved.first(), s_meters, s_degrees, curve);
        QVERIFY(back);
        // The distance measured back has no sign, so the westward row compares with 300000. The
        // tolerance is far tighter than above because both calls measure the line the same way.
        QVERIFY2(qAbs(back->distance() - qAbs(meters)) < 1e-6,
            qPrintable(QString::number(back->distance(), 'f', 9)));
    }

    void projectedPointsMeasureOnTheirEllipsoid()
    {
        // The same two places in Web Mercator and in WGS 84: one geodesic between them.
        const auto a = engine()->project(wgs84Point(2, 48), SpatialReferenceImpl::webMercator());
        const auto b = engine()->project(wgs84Point(13, 52), SpatialReferenceImpl::webMercator());
        // project returns a general geometry and the distance wants points, hence the casts.
        const auto projected = engine()->distanceGeodetic(std::static_pointer_cast<PointImpl>(a),
            std::static_pointer_cast<PointImpl>(b), s_meters, s_degrees,
            GeodeticCurveType::GeodeticCurveTypeGeodesic);
        const auto geographic = engine()->distanceGeodetic(wgs84Point(2, 48), wgs84Point(13, 52), s_meters,
            s_degrees, GeodeticCurveType::GeodeticCurveTypeGeodesic);
        QVERIFY(projected && geographic);
        // A millimetre is left for the way into Web Mercator and back. Measured on the plane
        // instead, the distance would be stretched by more than 1 / cos(48°), about half as much
        // again.
        QVERIFY(qAbs(projected->distance() - geographic->distance()) < 1e-3);
        // Shape-preserving in Web Mercator follows the straight line there, a loxodrome: longer than a
        // geodesic.
        const auto shaped = engine()->distanceGeodetic(std::static_pointer_cast<PointImpl>(a),
            std::static_pointer_cast<PointImpl>(b), s_meters, s_degrees,
            GeodeticCurveType::GeodeticCurveTypeShapePreserving);
        const auto rhumb = engine()->distanceGeodetic(wgs84Point(2, 48), wgs84Point(13, 52), s_meters,
            s_degrees, GeodeticCurveType::GeodeticCurveTypeLoxodrome);
        QVERIFY(shaped && rhumb);
        QVERIFY(shaped->distance() > geographic->distance());
        // Web Mercator's straight line is a spherical rhumb line over ellipsoidal latitudes: close to the
        // ellipsoid's rhumb line, not equal to it.
        QVERIFY2(qAbs(shaped->distance() - rhumb->distance()) < 1e-3 * rhumb->distance(),
            qPrintable(QStringLiteral("%1 %2").arg(shaped->distance()).arg(rhumb->distance())));
    }

    void densifyKeepsPiecesShort()
    {
        GeometryModel::Path path { Vertex { 0, 0 }, Vertex { 40, 30 } };
        const auto line = GeometryImpl::create(
            GeometryModel::polyline({ path }, false, false), SpatialReferenceImpl::wgs84());
        const auto dense
            = engine()->densifyGeodetic(line, 100000, s_meters, GeodeticCurveType::GeodeticCurveTypeGeodesic);
        QVERIFY(dense);
        const GeometryModel::Path vertices = dense->model().parts().value(0);
        const double total
            = engine()->lengthGeodetic(line, s_meters, GeodeticCurveType::GeodeticCurveTypeGeodesic);
        // The line is cut into as few pieces as keep each within the limit. A length of 250 km
        // would give 3 pieces and so 4 vertices.
        QCOMPARE(vertices.size(), int(std::ceil(total / 100000)) + 1);
        // The ends must come back exactly, not through a calculation that moves them by a rounding
        // error.
        QCOMPARE(vertices.first(), path.first());
        QCOMPARE(vertices.last(), path.last());
        // The pieces lie on the one geodesic: their lengths add up to it.
        QVERIFY(qAbs(engine()->lengthGeodetic(dense, s_meters, GeodeticCurveType::GeodeticCurveTypeGeodesic)
                    - total)
            < 1e-4);
    }

    void bufferIsAGeodesicCircle()
    {
        const auto centre = wgs84Point(10, 60);
        const auto buffer = engine()->bufferGeodetic(
            centre, 50000, s_meters, 1, GeodeticCurveType::GeodeticCurveTypeGeodesic);
        QVERIFY(buffer);
        const GeometryModel::Path ring = buffer->model().parts().value(0);
        QVERIFY(ring.size() > 32);
        for (const Vertex &v : ring) {
            const auto result = engine()->distanceGeodetic(centre, wgs84Point(v.x, v.y), s_meters, s_degrees,
                GeodeticCurveType::GeodeticCurveTypeGeodesic);
            // Every vertex lies on the circle to a millimetre; the edges between them cut slightly
            // inside it.
            QVERIFY(qAbs(result->distance() - 50000) < 1e-3);
        }
        // Its area is nearly the circle's, short by no more than the chords' sagittas allow.
        const double area
            = engine()->areaGeodetic(buffer, s_squareMeters, GeodeticCurveType::GeodeticCurveTypeGeodesic);
        // A regular polygon of n corners covers about 1 - (2π / n)² / 6 of its circle. The lower
        // bound of 0.9999 therefore asks for some 260 vertices or more, well above the 32 checked
        // first.
        QVERIFY(area < M_PI * 50000.0 * 50000.0 && area > M_PI * 50000.0 * 50000.0 * 0.9999);
        // A point's buffer of 0 has no area: nothing, and only the other geometry's buffer remains.
        const auto buffers = engine()->bufferGeodetic({ wgs84Point(0, 0), centre }, { 0, 10 }, s_meters, 0,
            GeodeticCurveType::GeodeticCurveTypeGeodesic, false);
        QCOMPARE(buffers.size(), 1);
        QVERIFY(engine()->contains(buffers.first(), centre));
    }

    void loxodromeAndShapePreservingBuffers()
    {
        if (!hasTool("RhumbSolve"))
            QSKIP("geographiclib-tools is not installed: the peer's rows are skipped");
        // Around a point: every vertex a loxodrome of the distance from it, as RhumbSolve measures.
        const auto centre = wgs84Point(10, 60);
        const auto circle = engine()->bufferGeodetic(
            centre, 50000, s_meters, 0, GeodeticCurveType::GeodeticCurveTypeLoxodrome);
        QVERIFY(circle);
        const GeometryModel::Path ring = circle->model().parts().value(0);
        QVERIFY(ring.size() >= 64);
        QString input;
        // One line for each vertex, each starting from the centre at 60 N, 10 E. A single run of
        // the tool then measures them all, and the line count must equal the vertex count.
        for (const Vertex &v : ring)
            input += QStringLiteral("60 10 %1 %2\n").arg(v.y, 0, 'g', 17).arg(v.x, 0, 'g', 17);
        const auto measured = geodesyPeer(QStringLiteral("RhumbSolve"),
            { QStringLiteral("-i"), QStringLiteral("-p"), QStringLiteral("9") }, input);
        QCOMPARE(measured.size(), ring.size());
        // The second number of the inverse answer is the length; the first is the azimuth.
        for (const auto &line : measured)
            QVERIFY2(qAbs(line.at(1) - 50000) < 1e-6, qPrintable(QString::number(line.at(1), 'f', 9)));

        // Around a line: across its middle, 2 % inside the distance is in, 2 % beyond it out.
        GeometryModel::Path path { Vertex { 0, 0 }, Vertex { 10, 10 } };
        const auto line = GeometryImpl::create(
            GeometryModel::polyline({ path }, false, false), SpatialReferenceImpl::wgs84());
        const auto band = engine()->bufferGeodetic(
            line, 100000, s_meters, 0, GeodeticCurveType::GeodeticCurveTypeLoxodrome);
        QVERIFY(band);
        // Three runs build the test points: the line's azimuth and length, then the point half
        // that length along it, then four points at right angles to the line there.
        const auto heading = geodesyPeer(QStringLiteral("RhumbSolve"),
            { QStringLiteral("-i"), QStringLiteral("-p"), QStringLiteral("9") },
            QStringLiteral("0 0 10 10\n"));
        QCOMPARE(heading.size(), 1);
        const auto middle
            = geodesyPeer(QStringLiteral("RhumbSolve"), { QStringLiteral("-p"), QStringLiteral("9") },
                QStringLiteral("0 0 %1 %2\n")
                    .arg(heading.first().at(0), 0, 'g', 17)
                    .arg(heading.first().at(1) / 2, 0, 'g', 17));
        QCOMPARE(middle.size(), 1);
        // To the right of the line's course; the negative distances below reach the left side with
        // the same azimuth.
        const double across = heading.first().at(0) + 90;
        QString sideInput;
        for (double distance : { 98000, 102000, -98000, -102000 })
            sideInput += QStringLiteral("%1 %2 %3 %4\n")
                             .arg(middle.first().at(0), 0, 'g', 17)
                             .arg(middle.first().at(1), 0, 'g', 17)
                             .arg(across, 0, 'g', 17)
                             .arg(distance);
        const auto sides = geodesyPeer(
            QStringLiteral("RhumbSolve"), { QStringLiteral("-p"), QStringLiteral("9") }, sideInput);
        QCOMPARE(sides.size(), 4);
        // Even entries are 98 km out and must be inside, odd ones are 102 km out and must not be.
        // The tool prints latitude first, hence at(1) before at(0).
        for (int i = 0; i < 4; ++i)
            QCOMPARE(engine()->contains(band, wgs84Point(sides.at(i).at(1), sides.at(i).at(0))), i % 2 == 0);

        // Shape-preserving, in longitude and latitude: every vertex that far along the straight line from
        // the centre; a polygon shrinks inwards with a negative distance.
        const auto shaped = engine()->bufferGeodetic(
            centre, 20000, s_meters, 0, GeodeticCurveType::GeodeticCurveTypeShapePreserving);
        QVERIFY(shaped);
        for (const Vertex &v : shaped->model().parts().value(0)) {
            const auto back = engine()->distanceGeodetic(centre, wgs84Point(v.x, v.y), s_meters, s_degrees,
                GeodeticCurveType::GeodeticCurveTypeShapePreserving);
            // Measured with the same curve kind as the buffer was made with. Another kind would
            // give slightly different lengths and miss this tolerance.
            QVERIFY2(
                qAbs(back->distance() - 20000) < 1e-6, qPrintable(QString::number(back->distance(), 'f', 9)));
        }
        // Great elliptic and normal section circles: their vertices that far along their own curves.
        for (auto curve : { GeodeticCurveType::GeodeticCurveTypeGreatElliptic,
                 GeodeticCurveType::GeodeticCurveTypeNormalSection }) {
            const auto round = engine()->bufferGeodetic(centre, 300000, s_meters, 0, curve);
            QVERIFY(round);
            for (const Vertex &v : round->model().parts().value(0)) {
                const auto back
                    = engine()->distanceGeodetic(centre, wgs84Point(v.x, v.y), s_meters, s_degrees, curve);
                QVERIFY2(qAbs(back->distance() - 300000) < 1e-6,
                    qPrintable(QString::number(back->distance(), 'f', 9)));
            }
        }
        // Clockwise, so that it is an outer ring with an inside to shrink.
        GeometryModel::Path square { Vertex { 0, 0 }, Vertex { 0, 2 }, Vertex { 2, 2 }, Vertex { 2, 0 } };
        const auto block = GeometryImpl::create(
            GeometryModel::polygon({ square }, false, false), SpatialReferenceImpl::wgs84());
        const auto inner = engine()->bufferGeodetic(
            block, -20000, s_meters, 0, GeodeticCurveType::GeodeticCurveTypeShapePreserving);
        QVERIFY(inner);
        QVERIFY(engine()->contains(block, inner));
        QVERIFY(engine()->contains(inner, wgs84Point(1, 1)));
        // 20 km is about 0.18 degrees here, so the shrunken edge lies between 0.1, now outside,
        // and 0.2, still inside.
        QVERIFY(!engine()->contains(inner, wgs84Point(0.1, 1)));
        QVERIFY(engine()->contains(inner, wgs84Point(0.2, 1)));
    }

    void ellipseVertices()
    {
        auto parameters = std::make_shared<GeodesicEllipseParametersImpl>();
        parameters->setCenter(wgs84Point(-20, 45));
        parameters->setSemiAxis1Length(30000);
        parameters->setSemiAxis2Length(10000);
        parameters->setAxisDirection(60);
        parameters->setMaxPointCount(36);
        const auto ellipse = engine()->ellipseGeodesic(parameters);
        QVERIFY(ellipse);
        QCOMPARE(ellipse->geometryType(), GeometryType::GeometryTypePolygon);
        const GeometryModel::Path ring = ellipse->model().parts().value(0);
        QCOMPARE(ring.size(), 36);
        // The first vertex lies along the axis direction, semiAxis1Length away; the one a quarter on, the
        // second semi-axis away.
        const auto along
            = engine()->distanceGeodetic(parameters->center(), wgs84Point(ring.at(0).x, ring.at(0).y),
                s_meters, s_degrees, GeodeticCurveType::GeodeticCurveTypeGeodesic);
        QVERIFY(qAbs(along->distance() - 30000) < 1e-6);
        QVERIFY(qAbs(along->azimuth1() - 60) < 1e-9);
        // 36 vertices are 10 degrees apart in the ellipse's parameter, so number 9 is a quarter
        // turn on. Directions turn clockwise: 60 + 90 = 150.
        const auto across
            = engine()->distanceGeodetic(parameters->center(), wgs84Point(ring.at(9).x, ring.at(9).y),
                s_meters, s_degrees, GeodeticCurveType::GeodeticCurveTypeGeodesic);
        QVERIFY(qAbs(across->distance() - 10000) < 1e-6);
        QVERIFY(qAbs(across->azimuth1() - 150) < 1e-9);
        // A segment length bound asks for fewer vertices than the count allows.
        parameters->setMaxSegmentLength(20000);
        parameters->setGeometryType(GeometryType::GeometryTypeMultipoint);
        const auto sparse = engine()->ellipseGeodesic(parameters);
        QVERIFY(sparse);
        QCOMPARE(sparse->model().parts().value(0).size(), 8);

        auto sector = std::make_shared<GeodesicSectorParametersImpl>();
        sector->setCenter(wgs84Point(0, 0));
        sector->setSemiAxis1Length(1000);
        sector->setSemiAxis2Length(1000);
        sector->setStartDirection(0);
        sector->setSectorAngle(90);
        sector->setMaxPointCount(10);
        const auto wedge = engine()->sectorGeodesic(sector);
        QVERIFY(wedge);
        const GeometryModel::Path outline = wedge->model().parts().value(0);
        // The centre comes first and the ten points of the arc follow, so the outline has one
        // vertex more than the point count.
        QCOMPARE(outline.size(), 11);
        // The brackets around the vertex are needed: without them the macro would split its
        // argument at the comma.
        QCOMPARE(outline.first(), (Vertex { 0, 0 }));
        // The arc starts at azimuth 0, due north, so x is 0 and y positive. After a quarter turn
        // it ends due east.
        QVERIFY(qAbs(outline.at(1).x) < 1e-12 && outline.at(1).y > 0);
        QVERIFY(qAbs(outline.last().y) < 1e-12 && outline.last().x > 0);
    }

    void sectionsOnASphereAreGreatCircles_data()
    {
        // On a sphere the normals all pass through the centre, so both kinds of section are great
        // circles, which are also the geodesics there. That makes GeodSolve a peer for curves it
        // does not know on an ellipsoid.
        QTest::addColumn<int>("curve");
        QTest::addColumn<double>("lon1");
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<double>("lat2");
        QTest::newRow("great elliptic, short") << 2 << 10.0 << 45.0 << 11.0 << 45.5;
        QTest::newRow("great elliptic, across an ocean") << 2 << -74.0 << 40.7 << -9.1 << 38.7;
        QTest::newRow("great elliptic, over the antimeridian") << 2 << 170.0 << -20.0 << -150.0 << 30.0;
        QTest::newRow("normal section, short") << 3 << 10.0 << 45.0 << 11.0 << 45.5;
        QTest::newRow("normal section, across an ocean") << 3 << -74.0 << 40.7 << -9.1 << 38.7;
        QTest::newRow("normal section, over a pole") << 3 << 0.0 << 80.0 << 170.0 << 75.0;
    }

    void sectionsOnASphereAreGreatCircles()
    {
        QFETCH(int, curve);
        QFETCH(double, lon1);
        QFETCH(double, lat1);
        QFETCH(double, lon2);
        QFETCH(double, lat2);
        if (!hasTool("GeodSolve"))
            QSKIP("geographiclib-tools is not installed: the peer's rows are skipped");
        const auto lines = geodesyPeer(QStringLiteral("GeodSolve"),
            { QStringLiteral("-i"), QStringLiteral("-e"), QStringLiteral("6371007"), QStringLiteral("0"),
                QStringLiteral("-p"), QStringLiteral("9") },
            QStringLiteral("%1 %2 %3 %4\n").arg(lat1).arg(lon1).arg(lat2).arg(lon2));
        QCOMPARE(lines.size(), 1);
        const auto curveType = static_cast<GeodeticCurveType>(curve);
        const auto result = engine()->distanceGeodetic(
            spherePoint(lon1, lat1), spherePoint(lon2, lat2), s_meters, s_degrees, curveType);
        QVERIFY(result);
        QVERIFY2(qAbs(result->distance() - lines.first().at(2)) < 1e-5,
            qPrintable(QStringLiteral("%1 %2").arg(result->distance(), 0, 'f', 9).arg(lines.first().at(2))));
        QVERIFY2(qAbs(result->azimuth1() - lines.first().at(0)) < 1e-7,
            qPrintable(QString::number(result->azimuth1())));
        QVERIFY2(qAbs(result->azimuth2() - lines.first().at(1)) < 1e-7,
            qPrintable(QString::number(result->azimuth2())));
        // Moving that far along the curve from the start at its azimuth ends at the end.
        const auto moved = engine()->moveGeodetic({ spherePoint(lon1, lat1) }, result->distance(), s_meters,
            result->azimuth1(), s_degrees, curveType);
        QCOMPARE(moved.size(), 1);
        QVERIFY(moved.first());
        // Folded by 360 degrees, since an end at -150 may as well come back as 210.
        QVERIFY2(qAbs(std::remainder(moved.first()->x() - lon2, 360.0)) < 1e-9
                && qAbs(moved.first()->y() - lat2) < 1e-9,
            qPrintable(QStringLiteral("%1 %2")
                           .arg(moved.first()->x(), 0, 'f', 12)
                           .arg(moved.first()->y(), 0, 'f', 12)));
    }

    void greatEllipticOnTheEllipsoid_data()
    {
        QTest::addColumn<double>("lon1");
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<double>("lat2");
        QTest::newRow("along a meridian") << 5.0 << -10.0 << 5.0 << 60.0;
        // The row for which greatEllipseArc has no nodes' line and starts from the first point
        // instead.
        QTest::newRow("along the equator") << -20.0 << 0.0 << 70.0 << 0.0;
        QTest::newRow("short") << 2.35 << 48.85 << 4.35 << 50.85;
        QTest::newRow("long") << -74.0 << 40.7 << 139.7 << 35.7;
        QTest::newRow("south-west") << 151.2 << -33.9 << -70.6 << -33.4;
    }

    void greatEllipticOnTheEllipsoid()
    {
        QFETCH(double, lon1);
        QFETCH(double, lat1);
        QFETCH(double, lon2);
        QFETCH(double, lat2);
        const auto great = engine()->distanceGeodetic(wgs84Point(lon1, lat1), wgs84Point(lon2, lat2),
            s_meters, s_degrees, GeodeticCurveType::GeodeticCurveTypeGreatElliptic);
        const auto geodesic = engine()->distanceGeodetic(wgs84Point(lon1, lat1), wgs84Point(lon2, lat2),
            s_meters, s_degrees, GeodeticCurveType::GeodeticCurveTypeGeodesic);
        QVERIFY(great && geodesic);
        // Worked out by an elliptic integral in this file, so the engine is not checked against
        // itself.
        const double arc = greatEllipseArc(lon1, lat1, lon2, lat2);
        QVERIFY2(qAbs(great->distance() - arc) < 1e-4,
            qPrintable(QStringLiteral("%1 %2").arg(great->distance(), 0, 'f', 6).arg(arc, 0, 'f', 6)));
        // A geodesic is the shortest line; along a meridian or the equator the great ellipse is one.
        const double longer = great->distance() - geodesic->distance();
        // The small negative bound leaves room for rounding where both lengths are equal.
        QVERIFY2(longer > -1e-6, qPrintable(QString::number(longer)));
        // Exact comparison is fine here, as the values are literals from the rows and not results.
        if (lon1 == lon2 || (lat1 == 0 && lat2 == 0))
            QVERIFY2(longer < 1e-5, qPrintable(QString::number(longer)));
    }

    void normalSectionOnTheEllipsoid_data()
    {
        QTest::addColumn<double>("lon1");
        QTest::addColumn<double>("lat1");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<double>("lat2");
        // How much longer than the geodesic the section may be, in metres. The excess grows
        // steeply with distance, so each row has its own bound.
        QTest::addColumn<double>("longerAtMost");
        QTest::newRow("short") << 10.0 << 45.0 << 10.9 << 45.6 << 1e-6;
        QTest::newRow("1000 km") << 0.0 << 45.0 << 9.0 << 51.0 << 1e-3;
        QTest::newRow("long") << -74.0 << 40.7 << -9.1 << 38.7 << 2.0;
    }

    void normalSectionOnTheEllipsoid()
    {
        QFETCH(double, lon1);
        QFETCH(double, lat1);
        QFETCH(double, lon2);
        QFETCH(double, lat2);
        QFETCH(double, longerAtMost);
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/cct")))
            QSKIP("proj-bin is not installed: the peer's rows are skipped");
        const auto section = engine()->distanceGeodetic(wgs84Point(lon1, lat1), wgs84Point(lon2, lat2),
            s_meters, s_degrees, GeodeticCurveType::GeodeticCurveTypeNormalSection);
        const auto geodesic = engine()->distanceGeodetic(wgs84Point(lon1, lat1), wgs84Point(lon2, lat2),
            s_meters, s_degrees, GeodeticCurveType::GeodeticCurveTypeGeodesic);
        QVERIFY(section && geodesic);
        // The normal section leaves the start towards the end as seen from there: PROJ's topocentric east
        // and north of the end.
        QProcess cct;
        // Turns the end into earth-centred coordinates and then into metres east, north and up as
        // seen from the start, which is the origin of the last step.
        cct.start(QStringLiteral("cct"),
            { QStringLiteral("-d"), QStringLiteral("9"), QStringLiteral("+proj=pipeline"),
                QStringLiteral("+step"), QStringLiteral("+proj=cart"), QStringLiteral("+ellps=WGS84"),
                QStringLiteral("+step"), QStringLiteral("+proj=topocentric"), QStringLiteral("+ellps=WGS84"),
                QStringLiteral("+lon_0=%1").arg(lon1), QStringLiteral("+lat_0=%1").arg(lat1),
                QStringLiteral("+h_0=0") });
        QVERIFY(cct.waitForStarted(10000));
        // PROJ takes longitude first, unlike the GeographicLib tools.
        cct.write(QStringLiteral("%1 %2 0\n").arg(lon2).arg(lat2).toLatin1());
        cct.closeWriteChannel();
        QVERIFY(cct.waitForFinished(30000));
        const QStringList enu
            = QString::fromLatin1(cct.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // East and north are needed; what is printed after them is ignored.
        QVERIFY(enu.size() >= 2);
        // East over north, not the usual y over x, gives an angle clockwise from north: equal
        // parts of both are 45 degrees.
        const double seen = std::atan2(enu.at(0).toDouble(), enu.at(1).toDouble()) * 180 / M_PI;
        QVERIFY2(qAbs(section->azimuth1() - seen) < 1e-8,
            qPrintable(QStringLiteral("%1 %2").arg(section->azimuth1(), 0, 'f', 10).arg(seen, 0, 'f', 10)));
        // No shorter than the geodesic, longer by the little the plane's twist away from it adds.
        const double longer = section->distance() - geodesic->distance();
        QVERIFY2(longer > -1e-6 && longer < longerAtMost, qPrintable(QString::number(longer, 'g', 10)));
        // Its azimuth differs from the geodesic's by a third of the angle between the two reciprocal
        // normal sections, e'² s² cos²φ sin 2α / (4 N²), to within a tenth for lines up to 1000 km (the
        // rule's first order stops there).
        if (geodesic->distance() > 1.1e6)
            return;
        // This e2 is the second eccentricity squared, e'². It is not the e2 of wgs84Cartesian,
        // which is f * (2 - f), the value used for n below.
        const double e2 = 0.00673949674227, a = 6378137, f = 1 / 298.257223563;
        const double phi = lat1 * M_PI / 180;
        const double n = a / std::sqrt(1 - f * (2 - f) * std::sin(phi) * std::sin(phi));
        const double s = geodesic->distance();
        // The rule gives radians; the last factors turn them into degrees to match the azimuths.
        const double apart = e2 * s * s * std::cos(phi) * std::cos(phi)
            * std::sin(2 * geodesic->azimuth1() * M_PI / 180) / (4 * n * n) * 180 / M_PI;
        const double turned = qAbs(section->azimuth1() - geodesic->azimuth1());
        // A tenth of the expected third is allowed, plus 1e-9 degrees for rounding where the angle
        // itself is tiny.
        QVERIFY2(qAbs(turned - qAbs(apart) / 3) <= 0.1 * qAbs(apart) / 3 + 1e-9,
            qPrintable(QStringLiteral("%1 %2").arg(turned, 0, 'g', 10).arg(qAbs(apart) / 3, 0, 'g', 10)));
    }

    void sectionAreasAndDensifying()
    {
        // On the sphere every curve but the loxodrome is the great circle: one area, one length.
        GeometryModel::Path ring { Vertex { 0, 0 }, Vertex { 5, 40 }, Vertex { 30, 10 } };
        // Reference 4047 is the sphere also used by spherePoint.
        const auto triangle = GeometryImpl::create(
            GeometryModel::polygon({ ring }, false, false), std::make_shared<SpatialReferenceImpl>(4047));
        const double geodesicArea
            = engine()->areaGeodetic(triangle, s_squareMeters, GeodeticCurveType::GeodeticCurveTypeGeodesic);
        for (auto curve : { GeodeticCurveType::GeodeticCurveTypeGreatElliptic,
                 GeodeticCurveType::GeodeticCurveTypeNormalSection }) {
            const double area = engine()->areaGeodetic(triangle, s_squareMeters, curve);
            QVERIFY2(qAbs(area - geodesicArea) / geodesicArea < 1e-9, qPrintable(QString::number(area)));
        }
        // Densified along a great elliptic of WGS 84: the pieces' great elliptic lengths add up to the
        // whole, and the middle vertex lies on the ellipse's plane through the centre.
        GeometryModel::Path path { Vertex { -74, 40.7 }, Vertex { 139.7, 35.7 } };
        const auto line = GeometryImpl::create(
            GeometryModel::polyline({ path }, false, false), SpatialReferenceImpl::wgs84());
        const auto curve = GeodeticCurveType::GeodeticCurveTypeGreatElliptic;
        const auto dense = engine()->densifyGeodetic(line, 1000000, s_meters, curve);
        QVERIFY(dense);
        const GeometryModel::Path vertices = dense->model().parts().value(0);
        const double total = engine()->lengthGeodetic(line, s_meters, curve);
        // The same count as for geodesics: as few pieces of at most 1000 km as cover the line,
        // plus one vertex.
        QCOMPARE(vertices.size(), int(std::ceil(total / 1000000)) + 1);
        QVERIFY(qAbs(engine()->lengthGeodetic(dense, s_meters, curve) - total) < 1e-4);
        const Cartesian p = wgs84Cartesian(-74, 40.7), q = wgs84Cartesian(139.7, 35.7);
        const Cartesian n { p.y * q.z - p.z * q.y, p.z * q.x - p.x * q.z, p.x * q.y - p.y * q.x };
        // With more than two vertices, half the size picks one strictly between the ends, a vertex
        // the engine has put there itself.
        const Vertex &middle = vertices.at(vertices.size() / 2);
        const Cartesian m = wgs84Cartesian(middle.x, middle.y);
        // Divided by the normal's length, the dot product is the vertex's distance from the plane
        // in metres.
        QVERIFY(
            qAbs(m.x * n.x + m.y * n.y + m.z * n.z) / std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) < 1e-6);
    }

    void refusals_data()
    {
        QTest::addColumn<int>("curve");
        QTest::addColumn<double>("lon2");
        QTest::addColumn<double>("lat2");
        QTest::addColumn<QString>("message");
        // Both rows end opposite the start at 0, 0. Every plane through the centre and one of
        // these points holds the other as well. The start's normal runs through the centre too, so
        // the normal section is just as undetermined.
        QTest::newRow("great elliptic between antipodes")
            << 2 << 180.0 << 0.0 << QStringLiteral("not defined");
        QTest::newRow("normal section to the far pole") << 3 << 180.0 << 0.0 << QStringLiteral("not defined");
    }

    void refusals()
    {
        QFETCH(int, curve);
        QFETCH(double, lon2);
        QFETCH(double, lat2);
        QFETCH(QString, message);
        QSignalSpy errors(engine(), &ObjectImpl::errorOccurred);
        QVERIFY(!engine()->distanceGeodetic(wgs84Point(0, 0), wgs84Point(lon2, lat2), s_meters, s_degrees,
            static_cast<GeodeticCurveType>(curve)));
        // Exactly one error for each refusal. The count also guards the next step, which reads the
        // first signal's first argument.
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().first().value<std::shared_ptr<ErrorImpl>>()->message().contains(message),
            qPrintable(errors.first().first().value<std::shared_ptr<ErrorImpl>>()->message()));
    }

    void errors()
    {
        QSignalSpy errors(engine(), &ObjectImpl::errorOccurred);
        // A point without a spatial reference has no ellipsoid to measure on.
        const auto bare = std::make_shared<PointImpl>(0, 0);
        QVERIFY(!engine()->distanceGeodetic(
            bare, bare, s_meters, s_degrees, GeodeticCurveType::GeodeticCurveTypeGeodesic));
        // A length is a plain number and cannot be null, so failure shows as NaN.
        QVERIFY(qIsNaN(
            engine()->lengthGeodetic(nullptr, s_meters, GeodeticCurveType::GeodeticCurveTypeGeodesic)));
        // Pieces of at most 0 m would never cover a line, so the limit is refused.
        QVERIFY(!engine()->densifyGeodetic(
            wgs84Point(0, 0), 0, s_meters, GeodeticCurveType::GeodeticCurveTypeGeodesic));
        QVERIFY(!engine()->ellipseGeodesic(std::make_shared<GeodesicEllipseParametersImpl>()));
        // The one spy counts all the calls above: each of the four reports once and none reports
        // twice.
        QCOMPARE(errors.size(), 4);
    }
};

QTEST_GUILESS_MAIN(tst_Geodesy)
#include "tst_geodesy.moc"
