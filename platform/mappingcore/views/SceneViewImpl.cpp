#include "SceneViewImpl.h"

#include "AnalysisListImpl.h"
#include "AnalysisOverlayImpl.h"
#include "AnalysisOverlayListImpl.h"
#include "CameraControllerImpl.h"
#include "CameraImpl.h"
#include "DistanceCompositeSceneSymbolImpl.h"
#include "ElevationGrid.h"
#include "FillSymbolImpl.h"
#include "GeometryEngineImpl.h"
#include "GraphicImpl.h"
#include "GraphicsOverlayImpl.h"
#include "LayerContentImpl.h"
#include "LayerPicture.h"
#include "LayerScenePropertiesImpl.h"
#include "LineOfSightImpl.h"
#include "LineSymbolImpl.h"
#include "LocationDistanceMeasurementImpl.h"
#include "LocationToScreenResultImpl.h"
#include "MarkerSceneSymbolImpl.h"
#include "ModelSceneSymbolImpl.h"
#include "OrbitCameraControllerImpl.h"
#include "PointImpl.h"
#include "ProjContext.h"
#include "RendererImpl.h"
#include "SceneImpl.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SpatialReferenceImpl.h"
#include "SurfaceImpl.h"
#include "TaskWatcherImpl.h"
#include "ViewpointImpl.h"
#include "ViewshedImpl.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/LocalCartesian.hpp>

#include <QCoreApplication>
#include <QEasingCurve>
#include <QElapsedTimer>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QThread>
#include <QtMath>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>

namespace QGVImpl {

// The heights of a surface: its grids for queries and a coarse mesh of each for drawing.
struct SceneTerrain
{
    struct Mesh
    {
        int columns = 0;
        int rows = 0;
        // lon, lat, height (exaggerated; NaN where the grid has none) per sample, row by row.
        QVector<double> samples;
    };
    QList<std::shared_ptr<const ElevationGrid>> grids;
    double exaggeration = 1.0;
    double minHeight = 0.0;
    double maxHeight = 0.0;
    QVector<Mesh> meshes;
};

// The layers' 2D drawing over the ground the camera sees, in longitude and latitude or Web Mercator (as the
// layers draw), sampled by geographic position. Longitudes are taken around centerLon.
struct SceneDrape
{
    QImage image;
    bool mercator = false;
    double centerLon = 0.0;
    double left = 0.0;
    double top = 0.0;
    double resolution = 1.0;

    static constexpr double mercatorLatitude = 85.0511287798066;

    QPointF mapPoint(double lon, double lat) const
    {
        lon = centerLon + std::remainder(lon - centerLon, 360.0);
        if (!mercator)
            return QPointF(lon, lat);
        const double radius = 6378137.0;
        const double phi = qDegreesToRadians(qBound(-mercatorLatitude, lat, mercatorLatitude));
        return QPointF(radius * qDegreesToRadians(lon), radius * std::log(std::tan(M_PI / 4 + phi / 2)));
    }
    // Where a position falls in the image, in its pixels; outside the image for a position it does not hold.
    QPointF texel(double lon, double lat) const
    {
        const QPointF map = mapPoint(lon, lat);
        return QPointF((map.x() - left) / resolution, (top - map.y()) / resolution);
    }
    // The drawing over the colour; the colour where nothing is drawn.
    QColor over(const QColor &base, double lon, double lat) const
    {
        if (image.isNull() || !std::isfinite(lon) || !std::isfinite(lat))
            return base;
        if (mercator && qAbs(lat) > mercatorLatitude)
            return base;
        const QPointF map = mapPoint(lon, lat);
        const int x = static_cast<int>(std::floor((map.x() - left) / resolution));
        const int y = static_cast<int>(std::floor((top - map.y()) / resolution));
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
            return base;
        const QRgb drawn = image.pixel(x, y);
        const int alpha = qAlpha(drawn);
        if (alpha == 0)
            return base;
        if (alpha == 255)
            return QColor(drawn);
        const double a = alpha / 255.0;
        return QColor::fromRgbF(qRed(drawn) / 255.0 * a + base.redF() * (1 - a),
            qGreen(drawn) / 255.0 * a + base.greenF() * (1 - a),
            qBlue(drawn) / 255.0 * a + base.blueF() * (1 - a), base.alphaF());
    }
};

struct SceneViewImpl::CameraAnimation
{
    int serial = 0;
    Pose from;
    Pose to;
    double durationMs = 0;
    QElapsedTimer clock;
    std::shared_ptr<TaskWatcherImpl> watcher;
    void (SceneViewImpl::*completed)(bool) = &SceneViewImpl::setViewpointCameraCompleted;
};

namespace {

std::atomic<quint64> sceneMemoryLimit { 0 };
int s_cameraSerial = 0;

constexpr int meshSide = 64;

const GeographicLib::Geocentric &earth()
{
    return GeographicLib::Geocentric::WGS84();
}

void toEcef(double lon, double lat, double h, double out[3])
{
    earth().Forward(lat, lon, h, out[0], out[1], out[2]);
}

double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void normalize(double v[3])
{
    const double length = std::sqrt(dot(v, v));
    if (length > 0) {
        v[0] /= length;
        v[1] /= length;
        v[2] /= length;
    }
}

void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// East, north and up at a geodetic position.
void enu(double lon, double lat, double e[3], double n[3], double u[3])
{
    const double l = qDegreesToRadians(lon);
    const double p = qDegreesToRadians(lat);
    e[0] = -std::sin(l);
    e[1] = std::cos(l);
    e[2] = 0;
    n[0] = -std::sin(p) * std::cos(l);
    n[1] = -std::sin(p) * std::sin(l);
    n[2] = std::cos(p);
    u[0] = std::cos(p) * std::cos(l);
    u[1] = std::cos(p) * std::sin(l);
    u[2] = std::sin(p);
}

// The nearest positive distance along a unit ray to the ellipsoid raised by h; -1 when it misses. far
// gives the second crossing instead.
double ellipsoidHit(const double origin[3], const double direction[3], double h, bool far = false)
{
    const double a = earth().EquatorialRadius() + h;
    const double b = earth().EquatorialRadius() * (1.0 - earth().Flattening()) + h;
    if (!(a > 0) || !(b > 0))
        return -1;
    const double o[3] = { origin[0] / a, origin[1] / a, origin[2] / b };
    const double d[3] = { direction[0] / a, direction[1] / a, direction[2] / b };
    const double qa = dot(d, d);
    const double qb = 2 * dot(o, d);
    const double qc = dot(o, o) - 1.0;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0)
        return -1;
    const double root = std::sqrt(disc);
    const double t1 = (-qb - root) / (2 * qa);
    const double t2 = (-qb + root) / (2 * qa);
    if (far)
        return t2 > 0 ? t2 : -1;
    if (t1 > 0)
        return t1;
    return t2 > 0 ? t2 : -1;
}

double shortWay(double from, double to)
{
    return std::fmod(std::fmod(to - from, 360.0) + 540.0, 360.0) - 180.0;
}

QColor mixed(const QColor &a, const QColor &b, double t)
{
    t = qBound(0.0, t, 1.0);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// The sun's direction (geocentric, unit) at a time: the subsolar point from the day of the year and the hour.
void sunDirection(const QDateTime &time, double out[3])
{
    const QDateTime utc = time.isValid() ? time.toUTC() : QDateTime::currentDateTimeUtc();
    const double day = utc.date().dayOfYear();
    const double hours = utc.time().msecsSinceStartOfDay() / 3600000.0;
    const double declination = qDegreesToRadians(23.44 * std::sin(2 * M_PI * (day - 81) / 365.0));
    const double longitude = qDegreesToRadians(-15.0 * (hours - 12.0));
    out[0] = std::cos(declination) * std::cos(longitude);
    out[1] = std::cos(declination) * std::sin(longitude);
    out[2] = std::sin(declination);
}

QColor heightColour(double h)
{
    static const QColor low(110, 145, 95);
    static const QColor mid(150, 130, 95);
    static const QColor high(235, 235, 235);
    if (h <= 0)
        return low;
    if (h < 1500)
        return mixed(low, mid, h / 1500.0);
    return mixed(mid, high, (h - 1500) / 2500.0);
}

QColor symbolColour(const std::shared_ptr<SymbolImpl> &symbol, double *size)
{
    *size = 10.0;
    if (auto marker = std::dynamic_pointer_cast<SimpleMarkerSymbolImpl>(symbol)) {
        *size = marker->size();
        return marker->color();
    }
    if (auto marker = std::dynamic_pointer_cast<MarkerSceneSymbolImpl>(symbol))
        return marker->color();
    if (auto line = std::dynamic_pointer_cast<LineSymbolImpl>(symbol)) {
        *size = line->width();
        return line->color();
    }
    if (auto fill = std::dynamic_pointer_cast<FillSymbolImpl>(symbol))
        return fill->color();
    return QColor(255, 0, 0);
}

// The symbol a point shows with the camera this far (metres) away: a distance composite gives the symbol of
// its first range holding the distance (a maximum of 0 or less has no upper limit), null when none does.
std::shared_ptr<SymbolImpl> symbolAtDistance(
    const std::shared_ptr<SymbolImpl> &symbol, double distance, int depth = 0)
{
    auto composite = std::dynamic_pointer_cast<DistanceCompositeSceneSymbolImpl>(symbol);
    if (!composite)
        return symbol;
    if (depth > 8)
        return nullptr;
    for (const auto &range : composite->ranges()->elements()) {
        if (!range || !range->symbol())
            continue;
        if (distance >= range->minDistance()
            && (range->maxDistance() <= 0 || distance <= range->maxDistance()))
            return symbolAtDistance(range->symbol(), distance, depth + 1);
    }
    return nullptr;
}

// A closed convex shape in a unit box (x east, y north, z up, each -0.5 to 0.5); faces wind counter-clockwise
// seen from outside.
using SceneShape = QVector<QVector<QVector3D>>;

SceneShape sceneShape(Qelvo::TerrikRuntime::SimpleMarkerSceneSymbolStyle style)
{
    using Style = Qelvo::TerrikRuntime::SimpleMarkerSceneSymbolStyle;
    SceneShape faces;
    const int sides = 24;
    auto around = [&](int k, float z, float r = 0.5f) {
        const double a = 2 * M_PI * k / sides;
        return QVector3D(float(r * std::cos(a)), float(r * std::sin(a)), z);
    };
    switch (style) {
    case Style::SimpleMarkerSceneSymbolStyleCube: {
        const float h = 0.5f;
        const QVector3D c[8] = { { -h, -h, -h }, { h, -h, -h }, { h, h, -h }, { -h, h, -h }, { -h, -h, h },
            { h, -h, h }, { h, h, h }, { -h, h, h } };
        faces = { { c[0], c[3], c[2], c[1] }, { c[4], c[5], c[6], c[7] }, { c[0], c[1], c[5], c[4] },
            { c[1], c[2], c[6], c[5] }, { c[2], c[3], c[7], c[6] }, { c[3], c[0], c[4], c[7] } };
        break;
    }
    case Style::SimpleMarkerSceneSymbolStyleCylinder:
    case Style::SimpleMarkerSceneSymbolStyleCone: {
        const bool cone = style == Style::SimpleMarkerSceneSymbolStyleCone;
        QVector<QVector3D> bottom, top;
        for (int k = 0; k < sides; ++k) {
            bottom.prepend(around(k, -0.5f));
            top << around(k, 0.5f);
            if (cone)
                faces << QVector<QVector3D> { around(k, -0.5f), around(k + 1, -0.5f), QVector3D(0, 0, 0.5f) };
            else
                faces << QVector<QVector3D> { around(k, -0.5f), around(k + 1, -0.5f), around(k + 1, 0.5f),
                    around(k, 0.5f) };
        }
        faces << bottom;
        if (!cone)
            faces << top;
        break;
    }
    case Style::SimpleMarkerSceneSymbolStyleDiamond: {
        const QVector3D ring[4] = { { 0.5f, 0, 0 }, { 0, 0.5f, 0 }, { -0.5f, 0, 0 }, { 0, -0.5f, 0 } };
        for (int k = 0; k < 4; ++k) {
            faces << QVector<QVector3D> { ring[k], ring[(k + 1) % 4], QVector3D(0, 0, 0.5f) };
            faces << QVector<QVector3D> { ring[(k + 1) % 4], ring[k], QVector3D(0, 0, -0.5f) };
        }
        break;
    }
    case Style::SimpleMarkerSceneSymbolStyleTetrahedron: {
        QVector3D base[3];
        for (int k = 0; k < 3; ++k) {
            const double a = M_PI / 2 + 2 * M_PI * k / 3;
            base[k] = QVector3D(float(0.5 * std::cos(a)), float(0.5 * std::sin(a)), -0.5f);
        }
        faces << QVector<QVector3D> { base[2], base[1], base[0] };
        for (int k = 0; k < 3; ++k)
            faces << QVector<QVector3D> { base[k], base[(k + 1) % 3], QVector3D(0, 0, 0.5f) };
        break;
    }
    default: {
        // A sphere in bands of latitude.
        const int bands = 12;
        for (int b = 0; b < bands; ++b) {
            const double a0 = -M_PI / 2 + M_PI * b / bands;
            const double a1 = -M_PI / 2 + M_PI * (b + 1) / bands;
            const float r0 = float(0.5 * std::cos(a0)), r1 = float(0.5 * std::cos(a1));
            const float z0 = float(0.5 * std::sin(a0)), z1 = float(0.5 * std::sin(a1));
            for (int k = 0; k < sides; ++k)
                faces << QVector<QVector3D> { around(k, z0, r0), around(k + 1, z0, r0), around(k + 1, z1, r1),
                    around(k, z1, r1) };
        }
        break;
    }
    }
    return faces;
}

// Geocentric offsets of a scene symbol's shape: its unit box scaled to width, depth and height, moved so
// the anchor sits on the point, turned by roll, pitch and heading, in the point's east-north-up frame.
struct SceneSymbolPlacement
{
    double origin[3];
    double east[3], north[3], up[3];
    QVector3D size;
    double lift = 0.0; // the box centre above the point, in metres along the turned up axis
    double heading = 0.0, pitch = 0.0, roll = 0.0;

    void place(const QVector3D &unit, double out[3]) const
    {
        double x = unit.x() * size.x(), y = unit.y() * size.y(), z = unit.z() * size.z() + lift;
        // Roll about north, pitch about east, heading clockwise about up.
        const double r = qDegreesToRadians(roll), p = qDegreesToRadians(pitch),
                     h = qDegreesToRadians(heading);
        double x1 = x * std::cos(r) + z * std::sin(r), z1 = -x * std::sin(r) + z * std::cos(r);
        double y2 = y * std::cos(p) - z1 * std::sin(p), z2 = y * std::sin(p) + z1 * std::cos(p);
        double x3 = x1 * std::cos(h) + y2 * std::sin(h), y3 = -x1 * std::sin(h) + y2 * std::cos(h);
        for (int k = 0; k < 3; ++k)
            out[k] = origin[k] + x3 * east[k] + y3 * north[k] + z2 * up[k];
    }
};

// A scene symbol's faces turned to the eye, in screen DIPs, with their geocentric unit normal and how
// squarely they face the eye (0-1). A model gives its bounding box once loaded, nothing before.
struct SolidFace
{
    QPolygonF outline;
    // The corners (geocentric) behind the outline.
    QVector<std::array<double, 3>> corners;
    double normal[3];
    double facing;
};

// The faces turned to the eye; every corner of the solid, front or back, goes to corners when given.
QVector<SolidFace> solidFaces(const MarkerSceneSymbolImpl &marker, double lon, double lat, const double p[3],
    const double eye[3], const std::function<bool(const double[3], QPointF *)> &project,
    QVector<std::array<double, 3>> *every = nullptr)
{
    QVector<SolidFace> faces;
    SceneSymbolPlacement placement;
    SceneShape shape;
    placement.size
        = QVector3D(float(qAbs(marker.width())), float(qAbs(marker.depth())), float(qAbs(marker.height())));
    if (auto model = qobject_cast<const ModelSceneSymbolImpl *>(&marker)) {
        if (model->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
            return faces;
        shape = sceneShape(
            Qelvo::TerrikRuntime::SimpleMarkerSceneSymbolStyle::SimpleMarkerSceneSymbolStyleCube);
        const ModelFileInfo info = model->model();
        const double extent = info.maximum.y() - info.minimum.y();
        // Models are y-up: the origin sits where the file puts it within the height.
        if (info.hasBounds && extent > 0)
            placement.lift = (info.minimum.y() + info.maximum.y()) / 2.0 / extent * placement.size.z();
    } else if (auto simple = qobject_cast<const SimpleMarkerSceneSymbolImpl *>(&marker)) {
        shape = sceneShape(simple->style());
    }
    if (shape.isEmpty() || placement.size.x() <= 0 || placement.size.y() <= 0 || placement.size.z() <= 0)
        return faces;
    switch (marker.anchorPosition()) {
    case Qelvo::TerrikRuntime::SceneSymbolAnchorPosition::SceneSymbolAnchorPositionBottom:
        placement.lift = placement.size.z() / 2.0;
        break;
    case Qelvo::TerrikRuntime::SceneSymbolAnchorPosition::SceneSymbolAnchorPositionTop:
        placement.lift = -placement.size.z() / 2.0;
        break;
    case Qelvo::TerrikRuntime::SceneSymbolAnchorPosition::SceneSymbolAnchorPositionCenter:
        placement.lift = 0.0;
        break;
    default:
        break;
    }
    for (int k = 0; k < 3; ++k)
        placement.origin[k] = p[k];
    enu(lon, lat, placement.east, placement.north, placement.up);
    placement.heading = marker.heading();
    placement.pitch = marker.pitch();
    placement.roll = marker.roll();
    for (const auto &face : qAsConst(shape)) {
        QVector<std::array<double, 3>> corners;
        double centre[3] = { 0, 0, 0 };
        for (const QVector3D &unit : face) {
            std::array<double, 3> c;
            placement.place(unit, c.data());
            corners << c;
            if (every)
                every->append(c);
            for (int k = 0; k < 3; ++k)
                centre[k] += c[k] / face.size();
        }
        // Newell's normal, sound for faces with a repeated corner (the sphere's poles).
        SolidFace solid;
        double *normal = solid.normal;
        normal[0] = normal[1] = normal[2] = 0.0;
        for (int i = 0; i < corners.size(); ++i) {
            const auto &a = corners[i];
            const auto &b = corners[(i + 1) % corners.size()];
            normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
            normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
            normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
        }
        if (dot(normal, normal) <= 0)
            continue;
        normalize(normal);
        double toFace[3] = { centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2] };
        if (dot(normal, toFace) >= 0)
            continue;
        for (const auto &c : qAsConst(corners)) {
            QPointF screen;
            if (!project(c.data(), &screen))
                break;
            solid.outline << screen;
        }
        if (solid.outline.size() != corners.size())
            continue;
        normalize(toFace);
        solid.facing = -dot(normal, toFace);
        solid.corners = corners;
        faces << solid;
    }
    return faces;
}

// Keeps per DIP of a buffer over rect the nearest depth (distance along the line of sight) of a screen
// triangle; 1/depth is what varies linearly on the screen.
void nearestDepths(QVector<float> &buffer, const QRect &rect, const QPointF s[3], const double depth[3])
{
    if (!(depth[0] > 0) || !(depth[1] > 0) || !(depth[2] > 0))
        return;
    auto edge = [](const QPointF &a, const QPointF &b, double x, double y) {
        return (b.x() - a.x()) * (y - a.y()) - (b.y() - a.y()) * (x - a.x());
    };
    const double area = edge(s[0], s[1], s[2].x(), s[2].y());
    if (!(std::abs(area) > 1e-9))
        return;
    const int x0 = qMax(rect.left(), static_cast<int>(std::floor(qMin(s[0].x(), qMin(s[1].x(), s[2].x())))));
    const int x1 = qMin(rect.right(), static_cast<int>(std::ceil(qMax(s[0].x(), qMax(s[1].x(), s[2].x())))));
    const int y0 = qMax(rect.top(), static_cast<int>(std::floor(qMin(s[0].y(), qMin(s[1].y(), s[2].y())))));
    const int y1 = qMin(rect.bottom(), static_cast<int>(std::ceil(qMax(s[0].y(), qMax(s[1].y(), s[2].y())))));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const double w0 = edge(s[1], s[2], x + 0.5, y + 0.5) / area;
            const double w1 = edge(s[2], s[0], x + 0.5, y + 0.5) / area;
            const double w2 = 1.0 - w0 - w1;
            if (w0 < -1e-6 || w1 < -1e-6 || w2 < -1e-6)
                continue;
            const float d = static_cast<float>(1.0 / (w0 / depth[0] + w1 / depth[1] + w2 / depth[2]));
            float &kept = buffer[(y - rect.top()) * rect.width() + (x - rect.left())];
            kept = qMin(kept, d);
        }
    }
}

// The convex hull of screen points (Andrew's monotone chain).
QPolygonF convexHull(QVector<QPointF> points)
{
    std::sort(points.begin(), points.end(), [](const QPointF &a, const QPointF &b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    if (points.size() < 3)
        return QPolygonF(points);
    auto turn = [](const QPointF &o, const QPointF &a, const QPointF &b) {
        return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
    };
    QVector<QPointF> hull(2 * points.size());
    int k = 0;
    for (int i = 0; i < points.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (int i = points.size() - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(qMax(0, k - 1));
    return QPolygonF(hull);
}

// The distance (DIPs) from a screen point to a segment.
double toSegment(const QPointF &at, const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    const double length = QPointF::dotProduct(d, d);
    const double t = length > 0 ? qBound(0.0, QPointF::dotProduct(at - a, d) / length, 1.0) : 0.0;
    const QPointF off = at - (a + t * d);
    return std::sqrt(QPointF::dotProduct(off, off));
}

// Whether a screen point lies in a drawn outline or within the tolerance of its edges.
bool outlineReaches(const QPolygonF &outline, const QPointF &at, double tolerance)
{
    if (outline.containsPoint(at, Qt::OddEvenFill))
        return true;
    for (int i = 0; i < outline.size(); ++i) {
        if (toSegment(at, outline[i], outline[(i + 1) % outline.size()]) <= tolerance)
            return true;
    }
    return false;
}

// A grid's coordinates to WGS 84 longitude and latitude.
class ToWgs84
{
public:
    explicit ToWgs84(const QString &wkt)
    {
        PJ_CONTEXT *context = ProjContext::current();
        const ProjObject source = ProjContext::crsFromWkt(wkt);
        const ProjObject target = ProjContext::crsFromCode(4326);
        if (!source || !target)
            return;
        const ProjObject raw(
            proj_create_crs_to_crs_from_pj(context, source.get(), target.get(), nullptr, nullptr));
        if (raw)
            m_operation.reset(proj_normalize_for_visualization(context, raw.get()));
    }
    bool map(double x, double y, double *lon, double *lat) const
    {
        if (!m_operation)
            return false;
        PJ_COORD c = proj_trans(m_operation.get(), PJ_FWD, proj_coord(x, y, 0, 0));
        *lon = c.xy.x;
        *lat = c.xy.y;
        return std::isfinite(*lon) && std::isfinite(*lat);
    }

private:
    ProjObject m_operation;
};

std::shared_ptr<const SceneTerrain> buildTerrain(const std::shared_ptr<SurfaceImpl> &surface)
{
    if (!surface || surface->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return nullptr;
    auto terrain = std::make_shared<SceneTerrain>();
    terrain->grids = surface->heightGrids();
    const float exaggeration = surface->elevationExaggeration();
    terrain->exaggeration = std::isfinite(exaggeration) ? exaggeration : 1.0;
    if (terrain->grids.isEmpty())
        return nullptr;
    for (const auto &grid : qAsConst(terrain->grids)) {
        const QVector<float> &cells = grid->cells();
        for (float value : cells) {
            if (!std::isfinite(value) || (grid->hasNoData() && value == grid->noData()))
                continue;
            terrain->minHeight = qMin(terrain->minHeight, value * terrain->exaggeration);
            terrain->maxHeight = qMax(terrain->maxHeight, value * terrain->exaggeration);
        }
        const ToWgs84 toWgs84(grid->wkt());
        const auto &gt = grid->geoTransform();
        const int step = qMax(1, (qMax(grid->width(), grid->height()) + meshSide - 1) / meshSide);
        SceneTerrain::Mesh mesh;
        mesh.columns = (grid->width() + step - 1) / step;
        mesh.rows = (grid->height() + step - 1) / step;
        mesh.samples.reserve(mesh.columns * mesh.rows * 3);
        for (int row = 0; row < mesh.rows; ++row) {
            for (int column = 0; column < mesh.columns; ++column) {
                const int i = qMin(column * step, grid->width() - 1);
                const int j = qMin(row * step, grid->height() - 1);
                const double x = gt[0] + (i + 0.5) * gt[1] + (j + 0.5) * gt[2];
                const double y = gt[3] + (i + 0.5) * gt[4] + (j + 0.5) * gt[5];
                double lon = qQNaN(), lat = qQNaN();
                double h = cells.value(j * grid->width() + i, qQNaN());
                if (!toWgs84.map(x, y, &lon, &lat) || (grid->hasNoData() && h == grid->noData()))
                    h = qQNaN();
                mesh.samples << lon << lat << h * terrain->exaggeration;
            }
        }
        terrain->meshes.append(mesh);
    }
    return terrain;
}

} // namespace

quint64 SceneViewImpl::memoryLimit()
{
    return sceneMemoryLimit.load();
}

void SceneViewImpl::setMemoryLimit(quint64 limit)
{
    sceneMemoryLimit.store(limit);
}

SceneViewImpl::SceneViewImpl(int width, int height)
    : GeoViewImpl(GeoViewType::GeoViewTypeSceneView, width, height)
    , m_sunTime(QDateTime::currentDateTimeUtc())
    , m_cameraController(std::make_shared<GlobeCameraControllerImpl>())
    , m_analysisOverlays(std::make_shared<AnalysisOverlayListImpl>())
{
    // The whole earth in view at first.
    m_pose.z = 2.0e7;
    m_cameraTimer.setInterval(1000 / 60);
    m_cameraTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_cameraTimer, &QTimer::timeout, this, &SceneViewImpl::cameraFrame);
    connect(m_analysisOverlays.get(), &AnalysisOverlayListImpl::analysisOverlayAdded, this,
        &SceneViewImpl::overlayAdded);
    connect(m_analysisOverlays.get(), &AnalysisOverlayListImpl::analysisOverlayRemoved, this,
        &SceneViewImpl::overlayRemoved);
    connect(this, &GeoViewImpl::rectChanged, this, [this] { setPose(m_pose); });
    setPose(m_pose);
}

SceneViewImpl::~SceneViewImpl()
{
    for (const auto &connection : qAsConst(m_sceneConnections))
        disconnect(connection);
    for (const auto &connection : qAsConst(m_overlayConnections))
        disconnect(connection);
    disconnect(m_controllerConnection);
    // The scene, its surface, the overlays and the controller live on the GUI thread: a view that goes last
    // on the render thread lets the GUI thread drop its hold on them.
    QCoreApplication *application = QCoreApplication::instance();
    if (application && application->thread() != QThread::currentThread()) {
        QMetaObject::invokeMethod(
            application,
            [scene = std::move(m_scene), surface = std::move(m_surface),
                overlays = std::move(m_analysisOverlays),
                controller = std::move(m_cameraController)]() mutable {
                scene.reset();
                surface.reset();
                overlays.reset();
                controller.reset();
            },
            Qt::QueuedConnection);
    }
}

void SceneViewImpl::setScene(const std::shared_ptr<SceneImpl> &scene)
{
    if (scene == m_scene)
        return;
    for (const auto &connection : qAsConst(m_sceneConnections))
        disconnect(connection);
    m_sceneConnections.clear();
    m_scene = scene;
    setSpatialReferenceInternal(nullptr);
    if (scene) {
        SceneImpl *raw = scene.get();
        m_sceneConnections.append(connect(raw, &MapImpl::drawnLayersChanged, this, [this] {
            if (m_scene)
                setLayers(m_scene->drawnLayers());
        }));
        m_sceneConnections.append(
            connect(raw, &LoadableImpl::doneLoading, this, &SceneViewImpl::sceneLoaded));
        setLayers(scene->drawnLayers());
        if (scene->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
            sceneLoaded();
        else
            scene->load();
    } else {
        setLayers({});
    }
    surfaceChanged();
    setPose(m_pose);
    emit sceneChanged();
}

void SceneViewImpl::sceneLoaded()
{
    if (!m_scene || m_scene->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return;
    setLayers(m_scene->drawnLayers());
    // A scene view works in longitude and latitude, whatever its scene's layers use.
    setSpatialReferenceInternal(SpatialReferenceImpl::wgs84());
    surfaceChanged();
    const auto initial = m_scene->initialViewpoint();
    bool ok = false;
    const Pose pose = initial ? poseOf(initial->camera(), &ok) : Pose();
    if (ok)
        setPose(pose);
    else if (initial)
        setViewpoint(initial);
    else
        setPose(m_pose);
}

void SceneViewImpl::surfaceChanged()
{
    const auto surface = m_scene ? m_scene->baseSurface() : nullptr;
    if (surface != m_surface) {
        m_surface = surface;
        if (surface) {
            m_sceneConnections.append(connect(surface.get(), &LoadableImpl::doneLoading, this, [this] {
                m_terrain = buildTerrain(m_surface);
                requestFrameLater();
            }));
            if (surface->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusNotLoaded)
                surface->load();
        }
        for (const auto &overlay : m_analysisOverlays->elements())
            overlay->setSurface(m_surface);
    }
    m_terrain = buildTerrain(m_surface);
    requestFrameLater();
}

void SceneViewImpl::overlayAdded(int index)
{
    if (const auto overlay = m_analysisOverlays->at(index))
        overlay->setSurface(m_surface);
    connectOverlays();
}

void SceneViewImpl::overlayRemoved(int)
{
    connectOverlays();
}

void SceneViewImpl::connectOverlays()
{
    for (const auto &connection : qAsConst(m_overlayConnections))
        disconnect(connection);
    m_overlayConnections.clear();
    for (const auto &overlay : m_analysisOverlays->elements()) {
        m_overlayConnections.append(connect(
            overlay.get(), &AnalysisOverlayImpl::drawingChanged, this, &SceneViewImpl::requestFrameLater));
    }
    requestFrameLater();
}

void SceneViewImpl::setAmbientLightColor(const QColor &color)
{
    if (color == m_ambientLightColor)
        return;
    m_ambientLightColor = color;
    requestFrame();
}

void SceneViewImpl::setAtmosphereEffect(AtmosphereEffect effect)
{
    if (effect == m_atmosphereEffect)
        return;
    m_atmosphereEffect = effect;
    requestFrame();
}

void SceneViewImpl::setSunTime(const QDateTime &time)
{
    if (time == m_sunTime)
        return;
    m_sunTime = time;
    requestFrame();
}

void SceneViewImpl::setSunLighting(LightingMode mode)
{
    if (mode == m_sunLighting)
        return;
    m_sunLighting = mode;
    requestFrame();
}

std::shared_ptr<CameraImpl> SceneViewImpl::currentViewpointCamera() const
{
    return cameraOf(m_pose);
}

void SceneViewImpl::setCameraController(const std::shared_ptr<CameraControllerImpl> &controller)
{
    disconnect(m_controllerConnection);
    m_cameraController = controller ? controller : std::make_shared<GlobeCameraControllerImpl>();
    m_controllerConnection = connect(m_cameraController.get(), &CameraControllerImpl::cameraChanged, this,
        &SceneViewImpl::followController);
    followController();
}

void SceneViewImpl::followController()
{
    bool ok = false;
    const Pose pose = poseOf(m_cameraController->camera(), &ok);
    if (!ok)
        return;
    stopCameraAnimation();
    stopViewpointOperation();
    setPose(pose);
}

SceneViewImpl::Pose SceneViewImpl::poseOf(const std::shared_ptr<CameraImpl> &camera, bool *ok)
{
    Pose pose;
    *ok = false;
    if (!camera || camera->isEmpty())
        return pose;
    if (!CameraImpl::toWgs84(camera->location(), pose.lon, pose.lat, pose.z))
        return pose;
    pose.heading = camera->heading();
    pose.pitch = camera->pitch();
    pose.roll = camera->roll();
    *ok = std::isfinite(pose.lon) && std::isfinite(pose.lat) && std::isfinite(pose.z)
        && std::isfinite(pose.heading) && std::isfinite(pose.pitch) && std::isfinite(pose.roll);
    return pose;
}

std::shared_ptr<CameraImpl> SceneViewImpl::cameraOf(const Pose &pose)
{
    return std::make_shared<CameraImpl>(
        std::make_shared<PointImpl>(pose.lon, pose.lat, pose.z, SpatialReferenceImpl::wgs84()), pose.heading,
        pose.pitch, pose.roll);
}

QSizeF SceneViewImpl::sizeInDips() const
{
    const double ratio = devicePixelRatio() > 0 ? devicePixelRatio() : 1.0;
    return QSizeF(widthInPixels() / ratio, heightInPixels() / ratio);
}

SceneViewImpl::Eye SceneViewImpl::eye() const
{
    Eye eye;
    eye.size = sizeInDips();
    eye.focal = qMax(1.0, eye.size.height()) / 2.0 / std::tan(qDegreesToRadians(fieldOfView) / 2.0);
    toEcef(m_pose.lon, m_pose.lat, m_pose.z, eye.position);
    double e[3], n[3], u[3];
    enu(m_pose.lon, m_pose.lat, e, n, u);
    const double h = qDegreesToRadians(m_pose.heading);
    const double p = qDegreesToRadians(m_pose.pitch);
    const double r = qDegreesToRadians(m_pose.roll);
    double level[3], up0[3], right0[3];
    for (int k = 0; k < 3; ++k) {
        level[k] = std::sin(h) * e[k] + std::cos(h) * n[k];
        eye.forward[k] = std::sin(p) * level[k] - std::cos(p) * u[k];
        up0[k] = std::cos(p) * level[k] + std::sin(p) * u[k];
    }
    cross(eye.forward, up0, right0);
    for (int k = 0; k < 3; ++k) {
        eye.right[k] = std::cos(r) * right0[k] - std::sin(r) * up0[k];
        eye.up[k] = std::sin(r) * right0[k] + std::cos(r) * up0[k];
    }
    return eye;
}

bool SceneViewImpl::project(const Eye &eye, const double point[3], QPointF *screen)
{
    const double v[3]
        = { point[0] - eye.position[0], point[1] - eye.position[1], point[2] - eye.position[2] };
    const double z = dot(v, eye.forward);
    if (!(z > 0.01))
        return false;
    *screen = QPointF(eye.size.width() / 2.0 + eye.focal * dot(v, eye.right) / z,
        eye.size.height() / 2.0 - eye.focal * dot(v, eye.up) / z);
    return std::isfinite(screen->x()) && std::isfinite(screen->y());
}

void SceneViewImpl::ray(const Eye &eye, const QPointF &screen, double direction[3])
{
    const double dx = screen.x() - eye.size.width() / 2.0;
    const double dy = eye.size.height() / 2.0 - screen.y();
    for (int k = 0; k < 3; ++k)
        direction[k] = eye.forward[k] * eye.focal + eye.right[k] * dx + eye.up[k] * dy;
    normalize(direction);
}

double SceneViewImpl::groundHeightIn(const SceneTerrain *terrain, double lon, double lat) const
{
    if (!terrain)
        return 0.0;
    const ElevationPoint point = ElevationPoint::fromWgs84(lon, lat);
    for (const auto &grid : terrain->grids) {
        const double value = grid->valueAt(point);
        if (std::isfinite(value))
            return value * terrain->exaggeration;
    }
    return 0.0;
}

double SceneViewImpl::groundHeight(double lon, double lat) const
{
    return groundHeightIn(m_terrain.get(), lon, lat);
}

bool SceneViewImpl::intersectGround(
    const Eye &eye, const double direction[3], double *lon, double *lat, double *h) const
{
    const SceneTerrain *terrain = m_terrain.get();
    auto at = [&](double t, double *x, double *y, double *z) {
        const double p[3] = { eye.position[0] + t * direction[0], eye.position[1] + t * direction[1],
            eye.position[2] + t * direction[2] };
        earth().Reverse(p[0], p[1], p[2], *y, *x, *z);
    };
    if (!terrain) {
        const double t = ellipsoidHit(eye.position, direction, 0.0);
        if (t < 0)
            return false;
        at(t, lon, lat, h);
        *h = 0.0;
        return true;
    }
    double cameraLon, cameraLat, cameraHeight;
    at(0, &cameraLon, &cameraLat, &cameraHeight);
    double start = 0.0;
    if (cameraHeight > terrain->maxHeight) {
        start = ellipsoidHit(eye.position, direction, terrain->maxHeight);
        if (start < 0)
            return false;
    }
    double end = ellipsoidHit(eye.position, direction, terrain->minHeight);
    if (end < 0)
        end = ellipsoidHit(eye.position, direction, terrain->maxHeight, true);
    if (!(end > start))
        return false;
    // Above ground is positive.
    auto clearance = [&](double t) {
        double x, y, z;
        at(t, &x, &y, &z);
        return z - groundHeightIn(terrain, x, y);
    };
    const int steps = 256;
    double previous = start;
    if (clearance(start) <= 0) {
        at(start, lon, lat, h);
        return true;
    }
    for (int i = 1; i <= steps; ++i) {
        const double t = start + (end - start) * i / steps;
        if (clearance(t) > 0) {
            previous = t;
            continue;
        }
        double low = previous, high = t;
        for (int k = 0; k < 40; ++k) {
            const double middle = (low + high) / 2.0;
            if (clearance(middle) > 0)
                low = middle;
            else
                high = middle;
        }
        at(high, lon, lat, h);
        *h = groundHeightIn(terrain, *lon, *lat);
        return true;
    }
    return false;
}

std::shared_ptr<PointImpl> SceneViewImpl::screenToBaseSurface(double x, double y) const
{
    const QSizeF size = sizeInDips();
    if (size.isEmpty() || !std::isfinite(x) || !std::isfinite(y))
        return nullptr;
    const Eye view = eye();
    double direction[3];
    ray(view, QPointF(x, y), direction);
    double lon, lat, h;
    if (!intersectGround(view, direction, &lon, &lat, &h))
        return nullptr;
    return std::make_shared<PointImpl>(lon, lat, h, SpatialReferenceImpl::wgs84());
}

std::shared_ptr<PointImpl> SceneViewImpl::screenToLocation(double x, double y) const
{
    return screenToBaseSurface(x, y);
}

std::shared_ptr<TaskWatcherImpl> SceneViewImpl::screenToLocationAsync(double x, double y)
{
    const auto point = screenToBaseSurface(x, y);
    return TaskWatcherImpl::start(
        this, [this, point](const QUuid &taskId) { emit screenToLocationCompleted(taskId, point); });
}

std::shared_ptr<LocationToScreenResultImpl> SceneViewImpl::locationToScreen(
    const std::shared_ptr<PointImpl> &point) const
{
    double lon, lat, z;
    if (!CameraImpl::toWgs84(point, lon, lat, z))
        return nullptr;
    const Eye view = eye();
    double p[3];
    toEcef(lon, lat, z, p);
    QPointF screen(qQNaN(), qQNaN());
    using Visibility = Qelvo::TerrikRuntime::SceneLocationVisibility;
    auto result = [&](Visibility visibility) {
        return std::make_shared<LocationToScreenResultImpl>(screen, static_cast<int>(visibility));
    };
    if (!project(view, p, &screen) || screen.x() < 0 || screen.y() < 0 || screen.x() > view.size.width()
        || screen.y() > view.size.height())
        return result(Visibility::SceneLocationVisibilityNotOnScreen);
    // The earth hides what lies beyond its horizon; the point lifted to the ground tells that apart from a
    // point below the ground nearby.
    const double ground = groundHeight(lon, lat);
    double lifted[3];
    toEcef(lon, lat, qMax(z, qMax(ground, 0.0)), lifted);
    double direction[3]
        = { lifted[0] - view.position[0], lifted[1] - view.position[1], lifted[2] - view.position[2] };
    const double distance = std::sqrt(dot(direction, direction));
    normalize(direction);
    const double crossing = ellipsoidHit(view.position, direction, 0.0);
    if (crossing > 0 && crossing < distance - 1.0)
        return result(Visibility::SceneLocationVisibilityHiddenByEarth);
    if (z < ground - 0.5)
        return result(Visibility::SceneLocationVisibilityHiddenByBaseSurface);
    if (m_terrain) {
        for (int i = 1; i < 128; ++i) {
            const double f = 0.98 * i / 128.0;
            double x, y, h;
            earth().Reverse(view.position[0] + (p[0] - view.position[0]) * f,
                view.position[1] + (p[1] - view.position[1]) * f,
                view.position[2] + (p[2] - view.position[2]) * f, y, x, h);
            if (h < groundHeight(x, y) - 0.5)
                return result(Visibility::SceneLocationVisibilityHiddenByElevation);
        }
    }
    return result(Visibility::SceneLocationVisibilityVisible);
}

void SceneViewImpl::setPose(const Pose &pose)
{
    m_pose = pose;
    m_pose.lon = std::fmod(std::fmod(pose.lon + 180.0, 360.0) + 360.0, 360.0) - 180.0;
    m_pose.lat = qBound(-90.0, pose.lat, 90.0);
    // The base's 2D state: the ground under the screen centre, or under the camera.
    const Eye view = eye();
    double direction[3];
    ray(view, QPointF(view.size.width() / 2.0, view.size.height() / 2.0), direction);
    QPointF center(m_pose.lon, m_pose.lat);
    double distance = qMax(1.0, m_pose.z);
    const double t = ellipsoidHit(view.position, direction, 0.0);
    if (t > 0) {
        double lon, lat, h;
        earth().Reverse(view.position[0] + t * direction[0], view.position[1] + t * direction[1],
            view.position[2] + t * direction[2], lat, lon, h);
        center = QPointF(lon, lat);
        distance = qMax(1.0, t);
    }
    const double metresPerDip = distance / view.focal;
    GeoViewImpl::applyView(center, metresPerDip / metresPerDegree, -m_pose.heading);
}

void SceneViewImpl::applyView(const QPointF &center, double resolution, double rotation)
{
    if (!(resolution > 0) || !std::isfinite(resolution) || !std::isfinite(center.x())
        || !std::isfinite(center.y()) || !std::isfinite(rotation))
        return;
    stopCameraAnimation();
    const Eye view = eye();
    const double distance = resolution * metresPerDegree * view.focal;
    const auto target = std::make_shared<PointImpl>(
        center.x(), center.y(), groundHeight(center.x(), center.y()), SpatialReferenceImpl::wgs84());
    bool ok = false;
    const Pose pose = poseOf(std::make_shared<CameraImpl>(target, distance, -rotation, 0.0, 0.0), &ok);
    if (ok)
        setPose(pose);
}

std::shared_ptr<TaskWatcherImpl> SceneViewImpl::setViewpointCamera(const std::shared_ptr<CameraImpl> &camera)
{
    return setViewpointCamera(camera, 0.0f);
}

std::shared_ptr<TaskWatcherImpl> SceneViewImpl::setViewpointCamera(
    const std::shared_ptr<CameraImpl> &camera, float seconds)
{
    bool ok = false;
    const Pose pose = poseOf(camera, &ok);
    // An orbit controller places the camera itself.
    if (!ok || m_cameraController->cameraControllerType() != CameraControllerImpl::Type::Globe) {
        return TaskWatcherImpl::start(
            this, [this](const QUuid &) { emit setViewpointCameraCompleted(false); });
    }
    return moveToPose(pose, seconds, &SceneViewImpl::setViewpointCameraCompleted);
}

std::shared_ptr<TaskWatcherImpl> SceneViewImpl::moveToCamera(
    const std::shared_ptr<ViewpointImpl> &viewpoint, float seconds, bool bookmark)
{
    bool ok = false;
    const Pose pose = viewpoint ? poseOf(viewpoint->camera(), &ok) : Pose();
    if (!ok)
        return nullptr;
    const auto completed
        = bookmark ? &SceneViewImpl::setBookmarkCompleted : &SceneViewImpl::setViewpointCompleted;
    if (m_cameraController->cameraControllerType() != CameraControllerImpl::Type::Globe)
        return TaskWatcherImpl::start(
            this, [this, completed](const QUuid &) { emit(this->*completed)(false); });
    return moveToPose(pose, seconds, completed);
}

std::shared_ptr<TaskWatcherImpl> SceneViewImpl::moveToPose(
    const Pose &pose, float seconds, void (SceneViewImpl::*completed)(bool))
{
    stopCameraAnimation();
    stopViewpointOperation();
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        setPose(pose);
        return TaskWatcherImpl::start(
            this, [this, completed](const QUuid &) { emit(this->*completed)(true); });
    }
    auto animation = std::make_unique<CameraAnimation>();
    animation->serial = ++s_cameraSerial;
    animation->from = m_pose;
    animation->to = pose;
    animation->durationMs = seconds * 1000.0;
    animation->completed = completed;
    QPointer<SceneViewImpl> self(this);
    const int serial = animation->serial;
    animation->watcher = std::make_shared<TaskWatcherImpl>([self, serial] {
        if (self && self->m_cameraAnimation && self->m_cameraAnimation->serial == serial)
            self->stopCameraAnimation();
    });
    animation->clock.start();
    auto watcher = animation->watcher;
    m_cameraAnimation = std::move(animation);
    m_cameraTimer.start();
    return watcher;
}

void SceneViewImpl::setViewpointCameraAndWait(const std::shared_ptr<CameraImpl> &camera)
{
    bool ok = false;
    const Pose pose = poseOf(camera, &ok);
    if (!ok || m_cameraController->cameraControllerType() != CameraControllerImpl::Type::Globe)
        return;
    stopCameraAnimation();
    stopViewpointOperation();
    setPose(pose);
}

void SceneViewImpl::stopCameraAnimation()
{
    if (!m_cameraAnimation)
        return;
    m_cameraTimer.stop();
    std::unique_ptr<CameraAnimation> animation = std::move(m_cameraAnimation);
    emit(this->*animation->completed)(false);
    animation->watcher->finish();
}

void SceneViewImpl::cameraFrame()
{
    if (!m_cameraAnimation) {
        m_cameraTimer.stop();
        return;
    }
    const CameraAnimation &a = *m_cameraAnimation;
    const double t = qBound(0.0, a.clock.elapsed() / a.durationMs, 1.0);
    if (t < 1.0) {
        const double e = QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(t);
        Pose pose;
        pose.lon = a.from.lon + shortWay(a.from.lon, a.to.lon) * e;
        pose.lat = a.from.lat + (a.to.lat - a.from.lat) * e;
        pose.z = a.from.z + (a.to.z - a.from.z) * e;
        pose.heading = a.from.heading + shortWay(a.from.heading, a.to.heading) * e;
        pose.pitch = a.from.pitch + (a.to.pitch - a.from.pitch) * e;
        pose.roll = a.from.roll + (a.to.roll - a.from.roll) * e;
        setPose(pose);
        return;
    }
    m_cameraTimer.stop();
    std::unique_ptr<CameraAnimation> done = std::move(m_cameraAnimation);
    setPose(done->to);
    emit(this->*done->completed)(true);
    done->watcher->finish();
}

void SceneViewImpl::panBy(const QPointF &deltaInDips)
{
    emit navigatedByUser();
    if (auto orbit = std::dynamic_pointer_cast<OrbitCameraControllerImpl>(m_cameraController)) {
        if (orbit->isCameraHeadingOffsetInteractive())
            orbit->setCameraHeadingOffset(orbit->cameraHeadingOffset() - deltaInDips.x() * 0.25);
        if (orbit->isCameraPitchOffsetInteractive())
            orbit->setCameraPitchOffset(orbit->cameraPitchOffset() - deltaInDips.y() * 0.25);
        return;
    }
    stopCameraAnimation();
    stopViewpointOperation();
    // The ground that was at the centre less the drag comes to the centre.
    const QSizeF size = sizeInDips();
    const QPointF middle(size.width() / 2.0, size.height() / 2.0);
    const auto here = screenToBaseSurface(middle.x(), middle.y());
    const auto there = screenToBaseSurface(middle.x() - deltaInDips.x(), middle.y() - deltaInDips.y());
    if (!here || !there)
        return;
    Pose pose = m_pose;
    pose.lon += shortWay(here->x(), there->x());
    pose.lat = qBound(-89.9, pose.lat + there->y() - here->y(), 89.9);
    setPose(pose);
}

void SceneViewImpl::zoomAt(const QPointF &screenPoint, double factor)
{
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    emit navigatedByUser();
    if (auto orbit = std::dynamic_pointer_cast<OrbitCameraControllerImpl>(m_cameraController)) {
        if (orbit->isCameraDistanceInteractive())
            orbit->setCameraDistance(orbit->cameraDistance() / factor);
        return;
    }
    stopCameraAnimation();
    stopViewpointOperation();
    bool ok = false;
    Pose pose;
    if (const auto target = screenToBaseSurface(screenPoint.x(), screenPoint.y())) {
        pose = poseOf(cameraOf(m_pose)->zoomToward(target, factor), &ok);
        // Looking the same way as before, the target stays under the pointer.
        if (ok)
            pose = looking(pose, eye());
    }
    if (!ok) {
        pose = m_pose;
        pose.z = m_pose.z / factor;
        ok = true;
    }
    setPose(pose);
}

SceneViewImpl::Pose SceneViewImpl::looking(const Pose &at, const Eye &like)
{
    Pose pose = at;
    double e[3], n[3], u[3];
    enu(at.lon, at.lat, e, n, u);
    const double down = qBound(-1.0, -dot(like.forward, u), 1.0);
    pose.pitch = qRadiansToDegrees(std::acos(down));
    double level[3];
    if (std::abs(down) > 1.0 - 1e-12) {
        // Straight down (or up): the heading is where screen up points; no roll.
        pose.heading = qRadiansToDegrees(std::atan2(dot(like.up, e), dot(like.up, n)));
        pose.roll = 0.0;
        return pose;
    }
    pose.heading = qRadiansToDegrees(std::atan2(dot(like.forward, e), dot(like.forward, n)));
    const double h = qDegreesToRadians(pose.heading);
    const double p = qDegreesToRadians(pose.pitch);
    double up0[3], right0[3];
    for (int k = 0; k < 3; ++k) {
        level[k] = std::sin(h) * e[k] + std::cos(h) * n[k];
        up0[k] = std::cos(p) * level[k] + std::sin(p) * u[k];
    }
    cross(like.forward, up0, right0);
    pose.roll = qRadiansToDegrees(std::atan2(dot(like.up, right0), dot(like.up, up0)));
    return pose;
}

void SceneViewImpl::rotateAt(const QPointF &screenPoint, double degrees)
{
    Q_UNUSED(screenPoint)
    if (!std::isfinite(degrees))
        return;
    emit navigatedByUser();
    if (auto orbit = std::dynamic_pointer_cast<OrbitCameraControllerImpl>(m_cameraController)) {
        if (orbit->isCameraHeadingOffsetInteractive())
            orbit->setCameraHeadingOffset(orbit->cameraHeadingOffset() - degrees);
        return;
    }
    stopCameraAnimation();
    stopViewpointOperation();
    // Counter-clockwise on the screen turns the heading back, about the ground at the centre.
    const QSizeF size = sizeInDips();
    bool ok = false;
    Pose pose;
    if (const auto target = screenToBaseSurface(size.width() / 2.0, size.height() / 2.0))
        pose = poseOf(cameraOf(m_pose)->rotateAround(target, -degrees, 0.0, 0.0), &ok);
    if (!ok) {
        pose = m_pose;
        pose.heading -= degrees;
    }
    setPose(pose);
}

namespace {

// What one frame draws, in DIPs: the background as a coarse image, then shapes far to near.
class FrameBuilder
{
public:
    FrameBuilder(QPainter &painter, const std::function<bool(const double[3], QPointF *)> &project,
        const std::function<bool(const double[3])> &hidden)
        : m_painter(painter)
        , m_project(project)
        , m_hidden(hidden)
    { }

    void line(double lon1, double lat1, double h1, double lon2, double lat2, double h2, const QPen &pen)
    {
        double a[3], b[3];
        toEcef(lon1, lat1, h1, a);
        toEcef(lon2, lat2, h2, b);
        segment(a, b, pen);
    }

    void segment(const double a[3], const double b[3], const QPen &pen)
    {
        QPointF sa, sb;
        if (m_hidden(a) && m_hidden(b))
            return;
        if (!m_project(a, &sa) || !m_project(b, &sb))
            return;
        m_painter.setPen(pen);
        m_painter.drawLine(sa, sb);
    }

    bool polygon(const QVector<QVector3D> &ring, const QColor &fill)
    {
        QPolygonF shape;
        for (const QVector3D &vertex : ring) {
            double p[3];
            toEcef(vertex.x(), vertex.y(), vertex.z(), p);
            QPointF screen;
            if (!m_project(p, &screen))
                return false;
            shape << screen;
        }
        m_painter.setPen(QPen(fill, 0.5));
        m_painter.setBrush(fill);
        m_painter.drawPolygon(shape);
        return true;
    }

private:
    QPainter &m_painter;
    std::function<bool(const double[3], QPointF *)> m_project;
    std::function<bool(const double[3])> m_hidden;
};

} // namespace

GeoViewImpl::DrawnGraphicTest SceneViewImpl::drawnGraphicTest(double x, double y, double tolerance) const
{
    const Eye view = eye();
    const QPointF at(x, y);
    return [this, view, at, tolerance](
               const GraphicsOverlayImpl &overlay, const std::shared_ptr<GraphicImpl> &graphic) {
        if (!graphic || !graphic->isVisible() || !graphic->geometry() || graphic->geometry()->isEmpty())
            return false;
        std::shared_ptr<GeometryImpl> geometry = graphic->geometry();
        const auto sr = geometry->spatialReference();
        if (sr && !sr->isEmpty() && sr->wkid() != 4326) {
            geometry = GeometryEngineImpl::instance()->project(geometry, SpatialReferenceImpl::wgs84());
            if (!geometry || geometry->isEmpty())
                return false;
        }
        const auto placement = overlay.sceneProperties()
            ? overlay.sceneProperties()->surfacePlacement()
            : Qelvo::TerrikRuntime::SurfacePlacement::SurfacePlacementDraped;
        auto heightAt = [&](const Vertex &vertex) {
            const double z = std::isfinite(vertex.z) ? vertex.z : 0.0;
            switch (placement) {
            case Qelvo::TerrikRuntime::SurfacePlacement::SurfacePlacementAbsolute:
                return z;
            case Qelvo::TerrikRuntime::SurfacePlacement::SurfacePlacementRelative:
                return groundHeight(vertex.x, vertex.y) + z;
            default:
                return groundHeight(vertex.x, vertex.y);
            }
        };
        auto project
            = [view](const double p[3], QPointF *screen) { return SceneViewImpl::project(view, p, screen); };
        auto hidden = [view](const double p[3]) {
            double direction[3]
                = { p[0] - view.position[0], p[1] - view.position[1], p[2] - view.position[2] };
            const double distance = std::sqrt(dot(direction, direction));
            normalize(direction);
            const double t = ellipsoidHit(view.position, direction, 0.0);
            return t > 0 && t < distance - 1.0;
        };
        std::shared_ptr<SymbolImpl> symbol = graphic->symbol();
        if (!symbol && overlay.renderer())
            symbol = overlay.renderer()->symbolForGraphic(graphic);
        const GeometryModel &model = geometry->model();
        for (const auto &part : model.parts()) {
            if (model.dimension() == 0) {
                for (const Vertex &vertex : part) {
                    double p[3];
                    toEcef(vertex.x, vertex.y, heightAt(vertex), p);
                    if (hidden(p))
                        continue;
                    const double away[3]
                        = { p[0] - view.position[0], p[1] - view.position[1], p[2] - view.position[2] };
                    const std::shared_ptr<SymbolImpl> shown
                        = symbolAtDistance(symbol, std::sqrt(dot(away, away)));
                    if (symbol && !shown)
                        continue;
                    if (auto marker = std::dynamic_pointer_cast<MarkerSceneSymbolImpl>(shown)) {
                        for (const SolidFace &face :
                            solidFaces(*marker, vertex.x, vertex.y, p, view.position, project)) {
                            if (outlineReaches(face.outline, at, tolerance))
                                return true;
                        }
                        continue;
                    }
                    QPointF screen;
                    double size = 10.0;
                    symbolColour(shown, &size);
                    if (project(p, &screen)
                        && std::hypot(screen.x() - at.x(), screen.y() - at.y()) <= size / 2.0 + tolerance)
                        return true;
                }
            } else if (model.dimension() == 1) {
                double width = 1.0;
                symbolColour(symbol, &width);
                for (int i = 0; i + 1 < part.size(); ++i) {
                    double a[3], b[3];
                    toEcef(part[i].x, part[i].y, heightAt(part[i]), a);
                    toEcef(part[i + 1].x, part[i + 1].y, heightAt(part[i + 1]), b);
                    QPointF sa, sb;
                    if ((hidden(a) && hidden(b)) || !project(a, &sa) || !project(b, &sb))
                        continue;
                    if (toSegment(at, sa, sb) <= qMax(1.0, width) / 2.0 + tolerance)
                        return true;
                }
            } else if (model.dimension() == 2) {
                QPolygonF outline;
                for (const Vertex &vertex : part) {
                    double p[3];
                    toEcef(vertex.x, vertex.y, heightAt(vertex), p);
                    QPointF screen;
                    if (!project(p, &screen))
                        break;
                    outline << screen;
                }
                if (outline.size() == part.size() && outline.size() > 2
                    && outlineReaches(outline, at, tolerance))
                    return true;
            }
        }
        return false;
    };
}

SceneDrape SceneViewImpl::drapeOver(const QVector<QPointF> &ground, double centerLon) const
{
    using Qelvo::TerrikRuntime::LoadStatus;
    SceneDrape drape;
    drape.centerLon = centerLon;
    if (ground.isEmpty() || layers().isEmpty())
        return drape;
    // Tiles are not reprojected: Web Mercator layers (the usual basemaps) are drawn in their own system, as
    // they are for a scene tiled in Web Mercator.
    drape.mercator = m_scene && m_scene->sceneViewTilingScheme() == 1;
    for (const auto &layer : layers()) {
        if (drape.mercator)
            break;
        if (!layer || layer->loadStatus() != LoadStatus::LoadStatusLoaded || !layer->spatialReference())
            continue;
        const int wkid = layer->spatialReference()->wkid();
        drape.mercator = wkid == 3857 || wkid == 102100 || wkid == 102113;
        break;
    }
    double xMin = std::numeric_limits<double>::infinity();
    double yMin = xMin;
    double xMax = -xMin;
    double yMax = -xMin;
    for (const QPointF &place : ground) {
        const QPointF map = drape.mapPoint(place.x(), place.y());
        xMin = qMin(xMin, map.x());
        xMax = qMax(xMax, map.x());
        yMin = qMin(yMin, map.y());
        yMax = qMax(yMax, map.y());
    }
    // The places are block centres: a margin covers the blocks' edges.
    const double world = drape.mercator ? 2.0 * M_PI * 6378137.0 : 360.0;
    const double poles = drape.mercator ? world / 2.0 : 90.0;
    const double margin = qMax(qMax(xMax - xMin, yMax - yMin) * 0.05, world * 1e-6);
    const double middle = drape.mapPoint(centerLon, 0).x();
    xMin = qMax(xMin - margin, middle - world / 2.0);
    xMax = qMin(xMax + margin, middle + world / 2.0);
    yMin = qMax(yMin - margin, -poles);
    yMax = qMin(yMax + margin, poles);
    if (!(xMin < xMax) || !(yMin < yMax))
        return drape;
    // About two texels a DIP, at most 2048 a side.
    const QSizeF dips = sizeInDips();
    const double texels = qMax(1.0, 2.0 * dips.width() * dips.height());
    const double width = xMax - xMin;
    const double height = yMax - yMin;
    const double resolution = qMax(std::sqrt(width * height / texels), qMax(width, height) / 2048.0);
    ViewState state;
    state.center = QPointF((xMin + xMax) / 2.0, (yMin + yMax) / 2.0);
    state.resolution = resolution;
    state.pixelSize = QSize(qMax(1, static_cast<int>(std::ceil(width / resolution))),
        qMax(1, static_cast<int>(std::ceil(height / resolution))));
    state.ratio = 1.0;
    state.spatialReference
        = drape.mercator ? SpatialReferenceImpl::webMercator() : SpatialReferenceImpl::wgs84();
    double viewScale = scale();
    if (!std::isfinite(viewScale))
        viewScale = resolution * (drape.mercator ? 1.0 : metresPerDegree) * 96.0 / 0.0254;
    drape.left = state.left();
    drape.top = state.top();
    drape.resolution = resolution;
    const QImage drawn = layersImage(state, viewScale);
    if (!drawn.isNull())
        drape.image = drawn.convertToFormat(QImage::Format_ARGB32);
    return drape;
}

GeoViewImpl::FramePainter SceneViewImpl::framePainter() const
{
    const QSizeF size = sizeInDips();
    const double ratio = devicePixelRatio() > 0 ? devicePixelRatio() : 1.0;
    const QSize pixels(widthInPixels(), heightInPixels());
    if (pixels.isEmpty())
        return [](QPainter &, const QSize &, double) {};
    auto image = std::make_shared<QImage>(pixels, QImage::Format_ARGB32_Premultiplied);
    image->fill(Qt::black);
    const Eye view = eye();
    const bool lit = m_sunLighting != LightingMode::LightingModeNoLight;
    double sun[3];
    sunDirection(m_sunTime, sun);
    const QColor ambient = m_ambientLightColor.isValid() ? m_ambientLightColor : QColor(220, 220, 220);
    auto light = [&](const QColor &base, const double normal[3]) {
        if (!lit)
            return base;
        const double diffuse = qMax(0.0, dot(normal, sun));
        return QColor::fromRgbF(qBound(0.0, base.redF() * (0.35 * ambient.redF() + 0.75 * diffuse), 1.0),
            qBound(0.0, base.greenF() * (0.35 * ambient.greenF() + 0.75 * diffuse), 1.0),
            qBound(0.0, base.blueF() * (0.35 * ambient.blueF() + 0.75 * diffuse), 1.0), base.alphaF());
    };
    auto project
        = [view](const double p[3], QPointF *screen) { return SceneViewImpl::project(view, p, screen); };
    // Beyond the horizon of the ellipsoid, seen from the camera.
    auto hidden = [view](const double p[3]) {
        double direction[3] = { p[0] - view.position[0], p[1] - view.position[1], p[2] - view.position[2] };
        const double distance = std::sqrt(dot(direction, direction));
        normalize(direction);
        const double t = ellipsoidHit(view.position, direction, 0.0);
        return t > 0 && t < distance - 1.0;
    };

    QPainter painter(image.get());
    painter.scale(ratio, ratio);

    // Sky and ellipsoid, one ray per block.
    const int block = 4;
    const int columns = qMax(1, static_cast<int>(std::ceil(size.width() / block)));
    const int rows = qMax(1, static_cast<int>(std::ceil(size.height() / block)));
    QImage background(columns, rows, QImage::Format_ARGB32);
    const QColor space(0, 0, 0);
    const QColor skyBlue(135, 190, 235);
    const QColor earthColour(122, 150, 104);
    const double radius = earth().EquatorialRadius();
    double cameraLat, cameraLon, cameraHeight;
    earth().Reverse(view.position[0], view.position[1], view.position[2], cameraLat, cameraLon, cameraHeight);
    // Where each block's ray meets the ellipsoid (NaN: the sky); the layers are drawn over those places.
    QVector<QPointF> places(columns * rows, QPointF(qQNaN(), qQNaN()));
    QVector<QPointF> ground;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            double direction[3];
            ray(view, QPointF((column + 0.5) * block, (row + 0.5) * block), direction);
            const double t = ellipsoidHit(view.position, direction, 0.0);
            if (t <= 0)
                continue;
            double lat, lon, h;
            earth().Reverse(view.position[0] + t * direction[0], view.position[1] + t * direction[1],
                view.position[2] + t * direction[2], lat, lon, h);
            places[row * columns + column] = QPointF(lon, lat);
            ground.append(QPointF(lon, lat));
        }
    }
    const SceneDrape drape = drapeOver(ground, cameraLon);
    // Per block: where its centre falls in the drape's image and how the light scales colours there, for
    // the drape's detail between block centres.
    QVector<QPointF> texels(columns * rows, QPointF(qQNaN(), qQNaN()));
    QVector<std::array<float, 3>> shades(columns * rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            double direction[3];
            ray(view, QPointF((column + 0.5) * block, (row + 0.5) * block), direction);
            const QPointF place = places.at(row * columns + column);
            QColor colour;
            if (std::isfinite(place.x())) {
                double normal[3];
                double unused[3];
                enu(place.x(), place.y(), unused, unused, normal);
                colour = light(drape.over(earthColour, place.x(), place.y()), normal);
                if (!drape.image.isNull()) {
                    const int index = row * columns + column;
                    texels[index] = drape.texel(place.x(), place.y());
                    const QColor white = light(Qt::white, normal);
                    shades[index] = { float(white.redF()), float(white.greenF()), float(white.blueF()) };
                }
            } else if (m_atmosphereEffect == AtmosphereEffect::AtmosphereEffectNone) {
                colour = space;
            } else {
                // The glow fades with the height of the ray's closest approach to the earth.
                const double along = -dot(view.position, direction);
                double closest[3];
                for (int k = 0; k < 3; ++k)
                    closest[k] = view.position[k] + qMax(0.0, along) * direction[k];
                const double above = std::sqrt(dot(closest, closest)) - radius;
                colour = mixed(space, skyBlue, std::exp(-qMax(0.0, above) / (radius * 0.05)));
                if (m_atmosphereEffect == AtmosphereEffect::AtmosphereEffectRealistic)
                    colour = mixed(colour, skyBlue, 1.0 - qBound(0.0, cameraHeight / 100000.0, 1.0));
            }
            background.setPixel(column, row, colour.rgba());
        }
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(0, 0, columns * block, rows * block), background);
    if (!drape.image.isNull() && columns > 1 && rows > 1) {
        // The drape in full detail: each pixel between four ground blocks takes its texel from theirs.
        QImage detail(pixels, QImage::Format_ARGB32_Premultiplied);
        detail.fill(Qt::transparent);
        const QRgb earthRgb = earthColour.rgb();
        for (int py = 0; py < pixels.height(); ++py) {
            const double v = qBound(0.0, (py + 0.5) / ratio / block - 0.5, rows - 1.0);
            const int r0 = qMin(static_cast<int>(v), rows - 2);
            const double fv = v - r0;
            auto *line = reinterpret_cast<QRgb *>(detail.scanLine(py));
            for (int px = 0; px < pixels.width(); ++px) {
                const double u = qBound(0.0, (px + 0.5) / ratio / block - 0.5, columns - 1.0);
                const int c0 = qMin(static_cast<int>(u), columns - 2);
                const double fu = u - c0;
                const int i00 = r0 * columns + c0;
                const int i10 = i00 + 1;
                const int i01 = i00 + columns;
                const int i11 = i01 + 1;
                const QPointF &t00 = texels[i00];
                const QPointF &t10 = texels[i10];
                const QPointF &t01 = texels[i01];
                const QPointF &t11 = texels[i11];
                const int finite = std::isfinite(t00.x()) + std::isfinite(t10.x()) + std::isfinite(t01.x())
                    + std::isfinite(t11.x());
                if (finite == 0)
                    continue;
                if (finite < 4) {
                    // At the globe's rim a ray of its own tells ground from sky.
                    double direction[3];
                    ray(view, QPointF((px + 0.5) / ratio, (py + 0.5) / ratio), direction);
                    const double hit = ellipsoidHit(view.position, direction, 0.0);
                    if (!(hit > 0)) {
                        int sky = i00;
                        for (int index : { i11, i01, i10, i00 }) {
                            if (!std::isfinite(texels[index].x()))
                                sky = index;
                        }
                        line[px] = background.pixel(sky % columns, sky / columns);
                        continue;
                    }
                    double lat, lon, h;
                    earth().Reverse(view.position[0] + hit * direction[0],
                        view.position[1] + hit * direction[1], view.position[2] + hit * direction[2], lat,
                        lon, h);
                    int lit = i00;
                    for (int index : { i00, i10, i01, i11 }) {
                        if (std::isfinite(texels[index].x()))
                            lit = index;
                    }
                    const QColor colour = drape.over(earthColour, lon, lat);
                    line[px] = qRgb(qBound(0, qRound(colour.red() * shades[lit][0]), 255),
                        qBound(0, qRound(colour.green() * shades[lit][1]), 255),
                        qBound(0, qRound(colour.blue() * shades[lit][2]), 255));
                    continue;
                }
                // Blocks on both sides of the drape's seam: left to the blocks' colours.
                const double spread = qMax(qMax(t00.x(), t10.x()), qMax(t01.x(), t11.x()))
                    - qMin(qMin(t00.x(), t10.x()), qMin(t01.x(), t11.x()));
                if (spread > drape.image.width() / 2.0)
                    continue;
                const QPointF t = (t00 * (1 - fu) + t10 * fu) * (1 - fv) + (t01 * (1 - fu) + t11 * fu) * fv;
                const int x = static_cast<int>(std::floor(t.x()));
                const int y = static_cast<int>(std::floor(t.y()));
                QRgb drawn = earthRgb;
                if (x >= 0 && y >= 0 && x < drape.image.width() && y < drape.image.height()) {
                    const QRgb texel = reinterpret_cast<const QRgb *>(drape.image.constScanLine(y))[x];
                    const int a = qAlpha(texel);
                    drawn = qRgb((qRed(texel) * a + qRed(earthRgb) * (255 - a)) / 255,
                        (qGreen(texel) * a + qGreen(earthRgb) * (255 - a)) / 255,
                        (qBlue(texel) * a + qBlue(earthRgb) * (255 - a)) / 255);
                }
                float shade[3];
                for (int k = 0; k < 3; ++k) {
                    shade[k] = float((shades[i00][k] * (1 - fu) + shades[i10][k] * fu) * (1 - fv)
                        + (shades[i01][k] * (1 - fu) + shades[i11][k] * fu) * fv);
                }
                line[px] = qRgb(qBound(0, qRound(qRed(drawn) * shade[0]), 255),
                    qBound(0, qRound(qGreen(drawn) * shade[1]), 255),
                    qBound(0, qRound(qBlue(drawn) * shade[2]), 255));
            }
        }
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels) / ratio), detail);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);

    FrameBuilder builder(painter, project, hidden);
    // The graticule, every 15 degrees, on a globe without layers.
    const QPen graticule(QColor(255, 255, 255, 70), 1.0);
    for (int lon = -180; lon < 180 && drape.image.isNull(); lon += 15) {
        for (int lat = -90; lat < 90; lat += 2)
            builder.line(lon, lat, 0, lon, lat + 2, 0, graticule);
    }
    for (int lat = -75; lat <= 75 && drape.image.isNull(); lat += 15) {
        for (int lon = -180; lon < 180; lon += 2)
            builder.line(lon, lat, 0, lon + 2, lat, 0, graticule);
    }

    // The distance along the line of sight, what hides one thing behind another.
    auto depthOf = [view](const double p[3]) {
        return (p[0] - view.position[0]) * view.forward[0] + (p[1] - view.position[1]) * view.forward[1]
            + (p[2] - view.position[2]) * view.forward[2];
    };

    // The surface's heights, far to near.
    struct Quad
    {
        double depth;
        QPolygonF shape;
        QColor colour;
        double depths[4];
    };
    QVector<Quad> quads;
    auto quadDepths = [](QVector<float> &buffer, const QRect &rect, const Quad &quad) {
        const QPointF first[3] = { quad.shape[0], quad.shape[1], quad.shape[2] };
        const double firstDepths[3] = { quad.depths[0], quad.depths[1], quad.depths[2] };
        nearestDepths(buffer, rect, first, firstDepths);
        const QPointF second[3] = { quad.shape[0], quad.shape[2], quad.shape[3] };
        const double secondDepths[3] = { quad.depths[0], quad.depths[2], quad.depths[3] };
        nearestDepths(buffer, rect, second, secondDepths);
    };
    if (const SceneTerrain *terrain = m_terrain.get()) {
        for (const auto &mesh : terrain->meshes) {
            auto sample = [&](int column, int row, double out[3], double *h) {
                const int index = (row * mesh.columns + column) * 3;
                *h = mesh.samples[index + 2];
                if (!std::isfinite(*h) || !std::isfinite(mesh.samples[index]))
                    return false;
                toEcef(mesh.samples[index], mesh.samples[index + 1], *h, out);
                return true;
            };
            for (int row = 0; row + 1 < mesh.rows; ++row) {
                for (int column = 0; column + 1 < mesh.columns; ++column) {
                    double corners[4][3];
                    double heights[4];
                    const int offsets[4][2] = { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } };
                    bool ok = true;
                    QPolygonF shape;
                    for (int k = 0; k < 4 && ok; ++k) {
                        QPointF screen;
                        ok = sample(column + offsets[k][0], row + offsets[k][1], corners[k], &heights[k])
                            && project(corners[k], &screen);
                        shape << screen;
                    }
                    if (!ok || hidden(corners[0]))
                        continue;
                    if (!shape.boundingRect().intersects(QRectF(QPointF(0, 0), size)))
                        continue;
                    double a[3], b[3], normal[3], middle[3];
                    for (int k = 0; k < 3; ++k) {
                        a[k] = corners[2][k] - corners[0][k];
                        b[k] = corners[3][k] - corners[1][k];
                        middle[k] = (corners[0][k] + corners[2][k]) / 2.0 - view.position[k];
                    }
                    cross(a, b, normal);
                    normalize(normal);
                    if (dot(normal, middle) > 0) {
                        for (double &value : normal)
                            value = -value;
                    }
                    const double h = (heights[0] + heights[1] + heights[2] + heights[3]) / 4.0
                        / (terrain->exaggeration != 0 ? terrain->exaggeration : 1.0);
                    const int centre = (row * mesh.columns + column) * 3;
                    const int opposite = ((row + 1) * mesh.columns + column + 1) * 3;
                    const QColor ground
                        = drape.over(heightColour(h), (mesh.samples[centre] + mesh.samples[opposite]) / 2.0,
                            (mesh.samples[centre + 1] + mesh.samples[opposite + 1]) / 2.0);
                    quads.append(Quad { std::sqrt(dot(middle, middle)), shape, light(ground, normal),
                        { depthOf(corners[0]), depthOf(corners[1]), depthOf(corners[2]),
                            depthOf(corners[3]) } });
                }
            }
        }
        std::sort(quads.begin(), quads.end(), [](const Quad &a, const Quad &b) { return a.depth > b.depth; });
        painter.setRenderHint(QPainter::Antialiasing, false);
        for (const Quad &quad : qAsConst(quads)) {
            painter.setPen(QPen(quad.colour, 1.0));
            painter.setBrush(quad.colour);
            painter.drawPolygon(quad.shape);
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
    }

    // Scene symbols are solids in metres, drawn after the graphics far to near; each is convex, so its faces
    // turned away from the camera are left out.
    struct Solid
    {
        double depth;
        QVector<QPair<QPolygonF, QColor>> faces;
        // Per face, the depth of each corner of its outline.
        QVector<QVector<double>> depths;
    };
    QVector<Solid> solids;
    // Shadows of the solids on the ground while the sun is up there, drawn below the solids.
    QVector<QPolygonF> shadows;
    const bool shadowed = m_sunLighting == LightingMode::LightingModeLightAndShadows;
    auto addSolid = [&](MarkerSceneSymbolImpl &marker, const Vertex &vertex, const double p[3],
                        const QColor &selection) {
        if (auto model = qobject_cast<ModelSceneSymbolImpl *>(&marker)) {
            // The view starts the load, and draws once it is done.
            if (model->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusNotLoaded) {
                QPointer<SceneViewImpl> self(const_cast<SceneViewImpl *>(this));
                connect(model, &ModelSceneSymbolImpl::doneLoading, this,
                    [self](const std::shared_ptr<ErrorImpl> &) {
                        if (self)
                            self->requestFrame();
                    });
                model->load();
            }
        }
        const QColor colour = selection.isValid() ? selection : marker.color();
        Solid solid;
        const double away[3] = { p[0] - view.position[0], p[1] - view.position[1], p[2] - view.position[2] };
        solid.depth = dot(away, away);
        QVector<std::array<double, 3>> every;
        const auto faces = solidFaces(marker, vertex.x, vertex.y, p, view.position, project, &every);
        double east[3], north[3], up[3];
        enu(vertex.x, vertex.y, east, north, up);
        const double sunUp = dot(sun, up);
        if (shadowed && sunUp > 0.01 && !every.isEmpty()) {
            // Along the sun's rays onto the level ground under the point.
            double ground[3];
            toEcef(vertex.x, vertex.y, groundHeightIn(m_terrain.get(), vertex.x, vertex.y), ground);
            QVector<QPointF> cast;
            for (const auto &corner : qAsConst(every)) {
                const double lift = (corner[0] - ground[0]) * up[0] + (corner[1] - ground[1]) * up[1]
                    + (corner[2] - ground[2]) * up[2];
                const double t = qMax(0.0, lift) / sunUp;
                const double at[3]
                    = { corner[0] - sun[0] * t, corner[1] - sun[1] * t, corner[2] - sun[2] * t };
                QPointF screen;
                if (!project(at, &screen)) {
                    cast.clear();
                    break;
                }
                cast << screen;
            }
            if (cast.size() >= 3)
                shadows << convexHull(cast);
        }
        for (const SolidFace &face : faces) {
            QColor shade;
            if (lit) {
                shade = light(colour, face.normal);
            } else {
                // Without the sun, faces turned from the eye darken a little so the shape reads.
                const double f = 0.6 + 0.4 * face.facing;
                shade = QColor::fromRgbF(
                    colour.redF() * f, colour.greenF() * f, colour.blueF() * f, colour.alphaF());
            }
            solid.faces << qMakePair(face.outline, shade);
            QVector<double> depths;
            for (const auto &corner : face.corners)
                depths << depthOf(corner.data());
            solid.depths << depths;
        }
        if (!solid.faces.isEmpty())
            solids << solid;
    };

    // Whether the surface's mesh comes nearer than a depth at a screen point; the mesh's depths are made on
    // first use.
    QVector<float> meshDepths;
    const QRect screenRect(QPoint(0, 0), size.toSize());
    auto behindMesh = [&](const QPointF &screen, double depth) {
        if (quads.isEmpty() || !screenRect.contains(screen.toPoint()))
            return false;
        if (meshDepths.isEmpty()) {
            meshDepths.fill(std::numeric_limits<float>::infinity(), screenRect.width() * screenRect.height());
            for (const Quad &quad : qAsConst(quads))
                quadDepths(meshDepths, screenRect, quad);
        }
        const QPoint at = screen.toPoint();
        return meshDepths[at.y() * screenRect.width() + at.x()] * 1.001f + 1.0f < depth;
    };

    // Graphics overlays.
    const auto wgs84 = SpatialReferenceImpl::wgs84();
    const QColor viewSelection = selectionProperties() ? selectionProperties()->color() : QColor();
    for (const auto &overlay : graphicsOverlays()->elements()) {
        if (!overlay || !overlay->isVisible())
            continue;
        const auto placement = overlay->sceneProperties()
            ? overlay->sceneProperties()->surfacePlacement()
            : Qelvo::TerrikRuntime::SurfacePlacement::SurfacePlacementDraped;
        auto heightAt = [&](const Vertex &vertex) {
            const double z = std::isfinite(vertex.z) ? vertex.z : 0.0;
            switch (placement) {
            case Qelvo::TerrikRuntime::SurfacePlacement::SurfacePlacementAbsolute:
                return z;
            case Qelvo::TerrikRuntime::SurfacePlacement::SurfacePlacementRelative:
                return groundHeight(vertex.x, vertex.y) + z;
            default:
                return groundHeight(vertex.x, vertex.y);
            }
        };
        QList<std::shared_ptr<GraphicImpl>> graphics = overlay->graphics()->elements();
        std::stable_sort(graphics.begin(), graphics.end(),
            [](const std::shared_ptr<GraphicImpl> &a, const std::shared_ptr<GraphicImpl> &b) {
                return a && b && a->zIndex() < b->zIndex();
            });
        for (const auto &graphic : qAsConst(graphics)) {
            if (!graphic || !graphic->isVisible() || !graphic->geometry() || graphic->geometry()->isEmpty())
                continue;
            std::shared_ptr<GeometryImpl> geometry = graphic->geometry();
            const auto sr = geometry->spatialReference();
            if (sr && !sr->isEmpty() && sr->wkid() != 4326) {
                geometry = GeometryEngineImpl::instance()->project(geometry, wgs84);
                if (!geometry || geometry->isEmpty())
                    continue;
            }
            std::shared_ptr<SymbolImpl> symbol = graphic->symbol();
            if (!symbol && overlay->renderer())
                symbol = overlay->renderer()->symbolForGraphic(graphic);
            const QColor selection = !graphic->isSelected() ? QColor()
                : viewSelection.isValid()                   ? viewSelection
                                                            : overlay->selectionColor();
            double size = 10.0;
            QColor colour = symbolColour(symbol, &size);
            if (selection.isValid())
                colour = selection;
            const GeometryModel &model = geometry->model();
            if (model.dimension() == 0) {
                for (const auto &part : model.parts()) {
                    for (const Vertex &vertex : part) {
                        double p[3];
                        toEcef(vertex.x, vertex.y, heightAt(vertex), p);
                        if (hidden(p))
                            continue;
                        const double away[3]
                            = { p[0] - view.position[0], p[1] - view.position[1], p[2] - view.position[2] };
                        const std::shared_ptr<SymbolImpl> shown
                            = symbolAtDistance(symbol, std::sqrt(dot(away, away)));
                        if (symbol && !shown)
                            continue;
                        if (auto marker = std::dynamic_pointer_cast<MarkerSceneSymbolImpl>(shown)) {
                            addSolid(*marker, vertex, p, selection);
                            continue;
                        }
                        QPointF screen;
                        if (!project(p, &screen) || behindMesh(screen, depthOf(p)))
                            continue;
                        double markerSize = 10.0;
                        QColor markerColour = symbolColour(shown, &markerSize);
                        if (selection.isValid())
                            markerColour = selection;
                        painter.setPen(QPen(Qt::black, 1.0));
                        painter.setBrush(markerColour);
                        painter.drawEllipse(screen, markerSize / 2.0, markerSize / 2.0);
                    }
                }
            } else if (model.dimension() == 1) {
                const QPen pen(colour, qMax(1.0, size), Qt::SolidLine, Qt::RoundCap);
                for (const auto &part : model.parts()) {
                    for (int i = 0; i + 1 < part.size(); ++i) {
                        builder.line(part[i].x, part[i].y, heightAt(part[i]), part[i + 1].x, part[i + 1].y,
                            heightAt(part[i + 1]), pen);
                    }
                }
            } else if (model.dimension() == 2) {
                QColor fill = colour;
                fill.setAlphaF(fill.alphaF() * 0.7);
                for (const auto &part : model.parts()) {
                    QVector<QVector3D> ring;
                    for (const Vertex &vertex : part)
                        ring << QVector3D(float(vertex.x), float(vertex.y), float(heightAt(vertex)));
                    builder.polygon(ring, fill);
                }
            }
        }
    }

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 90));
    for (const QPolygonF &shadow : qAsConst(shadows))
        painter.drawPolygon(shadow);
    painter.restore();

    std::stable_sort(
        solids.begin(), solids.end(), [](const Solid &a, const Solid &b) { return a.depth > b.depth; });
    QRectF reach;
    for (const Solid &solid : qAsConst(solids)) {
        for (const auto &face : solid.faces)
            reach |= face.first.boundingRect();
    }
    const QRect box = reach.toAlignedRect().adjusted(-1, -1, 1, 1) & QRect(QPoint(0, 0), size.toSize());
    if (!box.isEmpty()) {
        // Solids are drawn on a layer of their own; where the ground (the ellipsoid or the surface's mesh)
        // comes nearer than the nearest solid, the layer is cut away.
        QVector<float> ground(box.width() * box.height(), std::numeric_limits<float>::infinity());
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                double direction[3];
                ray(view, QPointF(x + 0.5, y + 0.5), direction);
                const double t = ellipsoidHit(view.position, direction, 0.0);
                if (t > 0)
                    ground[(y - box.top()) * box.width() + (x - box.left())]
                        = static_cast<float>(t * dot(direction, view.forward));
            }
        }
        for (const Quad &quad : qAsConst(quads)) {
            if (!quad.shape.boundingRect().intersects(QRectF(box)))
                continue;
            quadDepths(ground, box, quad);
        }
        QVector<float> nearest(ground.size(), std::numeric_limits<float>::infinity());
        for (const Solid &solid : qAsConst(solids)) {
            for (int f = 0; f < solid.faces.size(); ++f) {
                const QPolygonF &outline = solid.faces[f].first;
                const QVector<double> &depths = solid.depths[f];
                for (int k = 1; k + 1 < outline.size(); ++k) {
                    const QPointF triangle[3] = { outline[0], outline[k], outline[k + 1] };
                    const double triangleDepths[3] = { depths[0], depths[k], depths[k + 1] };
                    nearestDepths(nearest, box, triangle, triangleDepths);
                }
            }
        }
        QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        for (int y = 0; y < box.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(mask.scanLine(y));
            for (int x = 0; x < box.width(); ++x) {
                const int index = y * box.width() + x;
                // A solid standing on the ground meets it at its foot: a little slack keeps the foot.
                if (std::isfinite(nearest[index]) && nearest[index] <= ground[index] * 1.001f + 1.0f)
                    line[x] = 0xffffffff;
            }
        }
        QImage layer(box.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter solidPainter(&layer);
            solidPainter.setRenderHint(QPainter::Antialiasing, true);
            solidPainter.scale(ratio, ratio);
            solidPainter.translate(-box.topLeft());
            for (const Solid &solid : qAsConst(solids)) {
                for (const auto &face : solid.faces) {
                    solidPainter.setPen(QPen(face.second, 0.5));
                    solidPainter.setBrush(face.second);
                    solidPainter.drawPolygon(face.first);
                }
            }
            solidPainter.resetTransform();
            solidPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            solidPainter.drawImage(QRectF(QPointF(0, 0), QSizeF(layer.size())), mask);
        }
        painter.drawImage(QRectF(box), layer);
    }

    // Analysis overlays.
    for (const auto &overlay : m_analysisOverlays->elements()) {
        if (!overlay || !overlay->visible())
            continue;
        for (const auto &analysis : overlay->analyses()->elements()) {
            if (!analysis || !analysis->visible())
                continue;
            if (auto sight = std::dynamic_pointer_cast<LineOfSightImpl>(analysis)) {
                LineOfSightImpl::Position observer, target;
                if (!sight->ends(&observer, &target))
                    continue;
                double a[3], b[3], c[3];
                toEcef(observer.lon, observer.lat, observer.z, a);
                toEcef(target.lon, target.lat, target.z, b);
                const double f = qBound(0.0, sight->obstructionFraction(), 1.0);
                for (int k = 0; k < 3; ++k)
                    c[k] = a[k] + (b[k] - a[k]) * f;
                const double width = qMax(1.0f, LineOfSightImpl::lineWidth());
                builder.segment(
                    a, c, QPen(LineOfSightImpl::visibleColor(), width, Qt::SolidLine, Qt::RoundCap));
                if (f < 1.0)
                    builder.segment(
                        c, b, QPen(LineOfSightImpl::obstructedColor(), width, Qt::SolidLine, Qt::RoundCap));
            } else if (auto measurement
                = std::dynamic_pointer_cast<LocationDistanceMeasurementImpl>(analysis)) {
                double lon1, lat1, z1, lon2, lat2, z2;
                if (!CameraImpl::toWgs84(measurement->startLocation(), lon1, lat1, z1)
                    || !CameraImpl::toWgs84(measurement->endLocation(), lon2, lat2, z2))
                    continue;
                const QColor colour(255, 215, 0);
                builder.line(lon1, lat1, z1, lon2, lat2, z2, QPen(colour, 2.0));
                // The legs: up or down at the lower end, then level to the higher one.
                if (z1 > z2) {
                    std::swap(lon1, lon2);
                    std::swap(lat1, lat2);
                    std::swap(z1, z2);
                }
                const QPen leg(colour, 1.5, Qt::DashLine);
                builder.line(lon1, lat1, z1, lon1, lat1, z2, leg);
                const int steps = 16;
                for (int i = 0; i < steps; ++i) {
                    const double s = double(i) / steps, e = double(i + 1) / steps;
                    builder.line(lon1 + (lon2 - lon1) * s, lat1 + (lat2 - lat1) * s, z2,
                        lon1 + (lon2 - lon1) * e, lat1 + (lat2 - lat1) * e, z2, leg);
                }
            } else if (auto viewshed = std::dynamic_pointer_cast<ViewshedImpl>(analysis)) {
                ViewshedImpl::Observer observer;
                if (!viewshed->observer(&observer))
                    continue;
                const double reach = qBound(1.0, viewshed->maxDistance(), 50000.0);
                if (viewshed->isComputed()) {
                    const int cells = 48;
                    const double dLat = reach / metresPerDegree;
                    const double dLon = dLat / qMax(0.01, std::cos(qDegreesToRadians(observer.lat)));
                    for (int row = 0; row < cells; ++row) {
                        for (int column = 0; column < cells; ++column) {
                            const double lon0 = observer.lon - dLon + 2 * dLon * column / cells;
                            const double lat0 = observer.lat - dLat + 2 * dLat * row / cells;
                            const double lon1 = lon0 + 2 * dLon / cells, lat1 = lat0 + 2 * dLat / cells;
                            const int state = viewshed->stateAt((lon0 + lon1) / 2, (lat0 + lat1) / 2);
                            if (state < 0)
                                continue;
                            QColor colour
                                = state == 0 ? ViewshedImpl::visibleColor() : ViewshedImpl::obstructedColor();
                            if (colour.alpha() == 255)
                                colour.setAlpha(128);
                            auto at = [&](double lon, double lat) {
                                return QVector3D(float(lon), float(lat), float(groundHeight(lon, lat) + 1.0));
                            };
                            builder.polygon(
                                { at(lon0, lat0), at(lon1, lat0), at(lon1, lat1), at(lon0, lat1) }, colour);
                        }
                    }
                }
                if (viewshed->frustumOutlineVisible()) {
                    const GeographicLib::LocalCartesian frame(observer.lat, observer.lon, observer.z);
                    double apex[3];
                    toEcef(observer.lon, observer.lat, observer.z, apex);
                    double corners[4][3];
                    const double hs[2]
                        = { -viewshed->horizontalAngle() / 2, viewshed->horizontalAngle() / 2 };
                    const double ps[2] = { -viewshed->verticalAngle() / 2, viewshed->verticalAngle() / 2 };
                    for (int k = 0; k < 4; ++k) {
                        const double h = qDegreesToRadians(observer.heading + hs[k == 1 || k == 2]);
                        const double p = qDegreesToRadians(observer.pitch + ps[k >= 2]);
                        double lat, lon, z;
                        frame.Reverse(reach * std::sin(p) * std::sin(h), reach * std::sin(p) * std::cos(h),
                            -reach * std::cos(p), lat, lon, z);
                        toEcef(lon, lat, z, corners[k]);
                    }
                    const QPen outline(ViewshedImpl::frustumOutlineColor(), 1.0);
                    for (int k = 0; k < 4; ++k) {
                        builder.segment(apex, corners[k], outline);
                        builder.segment(corners[k], corners[(k + 1) % 4], outline);
                    }
                }
            }
        }
    }
    painter.end();
    std::shared_ptr<const QImage> frame = image;
    return [frame](QPainter &target, const QSize &, double) { target.drawImage(QPointF(0, 0), *frame); };
}

} // namespace QGVImpl
