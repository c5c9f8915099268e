/*
 * Turns geometry models into GEOS geometries and back, always through a GEOS context that belongs
 * to the calling thread. On the way out, vertices without x and y are dropped, coordinates are
 * copied in flat buffers, and polygon rings are sorted by nesting into shells and holes. On the
 * way back, a GEOS geometry of whatever nesting is flattened into points, lines and rings, from
 * which one model of the chosen dimension is built. The cache keeps one converted geometry, and
 * its prepared form, for its owner thread. Failures show as null results, with GEOS's message
 * waiting in the thread's state until it is taken.
 */
#include "GeosConversion.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace QGVImpl {

using Qelvo::TerrikRuntime::GeometryType;

namespace {

// The error handler is given the address of this object, so it must stay where it was built; the
// deleted copy operations see to that.
struct GeosThreadState
{
    GeosThreadState()
        : handle(GEOS_init_r())
    {
        GEOSContext_setNoticeMessageHandler_r(handle, &GeosThreadState::ignore, nullptr);
        GEOSContext_setErrorMessageHandler_r(handle, &GeosThreadState::keep, this);
    }
    ~GeosThreadState() { GEOS_finish_r(handle); }
    GeosThreadState(const GeosThreadState &) = delete;
    GeosThreadState &operator=(const GeosThreadState &) = delete;

    static void ignore(const char *, void *) { }
    static void keep(const char *message, void *state)
    {
        // The text is copied into a QString, so it outlives GEOS's message buffer. A later error
        // replaces an earlier one that was not taken.
        static_cast<GeosThreadState *>(state)->lastError = QString::fromUtf8(message);
    }

    GEOSContextHandle_t handle;
    QString lastError;
};

GeosThreadState &geosThreadState()
{
    // Built on a thread's first use and finished when that thread ends, so a handle taken from
    // here must not be kept beyond its thread.
    thread_local GeosThreadState state;
    return state;
}

// Keeps the order of the vertices that stay, so the neighbours of a dropped vertex become joined:
// (0,0), one without x and y, (5,5) gives the run (0,0), (5,5).
GeometryModel::Path usableVertices(const GeometryModel::Path &path)
{
    GeometryModel::Path usable;
    usable.reserve(path.size());
    for (const Vertex &vertex : path) {
        if (vertex.hasXY())
            usable.append(vertex);
    }
    return usable;
}

GEOSCoordSequence *geosSequence(GEOSContextHandle_t h, const GeometryModel::Path &path, bool close, bool hasZ)
{
    // Closing looks at x and y alone, so a ring whose ends differ only in z counts as closed
    // already. An open ring of 3 vertices with z gives size 4 and a buffer of 12 doubles.
    const bool addClose
        = close && !path.isEmpty() && (path.first().x != path.last().x || path.first().y != path.last().y);
    const int stride = hasZ ? 3 : 2;
    const int size = path.size() + (addClose ? 1 : 0);
    // One copy of a flat buffer is much cheaper than a call per vertex.
    std::vector<double> buffer(size_t(size * stride));
    double *at = buffer.data();
    for (int i = 0; i < size; ++i) {
        // The one index past the end is the added closing vertex, which repeats vertex 0.
        const Vertex &v = path.at(i < path.size() ? i : 0);
        *at++ = v.x;
        *at++ = v.y;
        if (hasZ)
            *at++ = v.z;
    }
    return GEOSCoordSeq_copyFromBuffer_r(h, buffer.data(), unsigned(size), hasZ ? 1 : 0, 0);
}

GEOSGeometry *geosPoint(GEOSContextHandle_t h, const Vertex &v, bool hasZ)
{
    if (!hasZ)
        return GEOSGeom_createPointFromXY_r(h, v.x, v.y);
    // The point takes over the sequence, so nothing is left to free here; the same holds for the
    // rings and lines made from geosSequence.
    return GEOSGeom_createPoint_r(h, geosSequence(h, { v }, false, true));
}

// Shoelace sum over the implied closing segment too; positive for a counterclockwise ring. For
// (0,0), (4,0), (4,3) the terms are 0, 12 and 0, so the area is 6.
double ringArea(const GeometryModel::Path &ring)
{
    double twice = 0;
    for (int i = 0, n = ring.size(); i < n; ++i) {
        const Vertex &a = ring.at(i);
        const Vertex &b = ring.at((i + 1) % n);
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

// Even-odd rule: counts the edges crossed by a ray from the point towards larger x. For the square
// from (0,0) to (4,4) and the point (1,2), only the edge at x = 4 is crossed, so the point is
// inside.
bool ringContains(const GeometryModel::Path &ring, double x, double y)
{
    bool inside = false;
    for (int i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vertex &a = ring.at(i);
        const Vertex &b = ring.at(j);
        // The first test holds only when the edge's ends lie on different sides of y, so
        // horizontal edges are skipped and the division by b.y - a.y is never by zero. It also
        // makes a ray through a shared vertex count consistently for both edges.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Whether ring inner lies inside ring outer, judged by inner's first vertex that is not one of outer's.
bool ringInside(const GeometryModel::Path &inner, const GeometryModel::Path &outer)
{
    for (const Vertex &v : inner) {
        const bool shared = std::any_of(
            outer.cbegin(), outer.cend(), [&v](const Vertex &o) { return o.x == v.x && o.y == v.y; });
        if (!shared)
            return ringContains(outer, v.x, v.y);
    }
    // Reached when inner has no vertex of its own, as with an exact duplicate of outer: such a
    // ring counts as not inside.
    return false;
}

GEOSGeometry *geosPolygons(GEOSContextHandle_t h, const QVector<GeometryModel::Path> &parts, bool hasZ)
{
    QVector<GeometryModel::Path> rings;
    for (const GeometryModel::Path &part : parts) {
        GeometryModel::Path ring = usableVertices(part);
        // The model should hold each ring open, but repeated closing vertices are removed all the
        // same, so that the count below sees distinct ends; geosSequence closes the ring again.
        while (ring.size() > 1 && ring.first().x == ring.last().x && ring.first().y == ring.last().y)
            ring.removeLast();
        if (ring.size() >= 3)
            rings.append(ring);
    }
    std::vector<GEOSGeometry *> polygons;
    if (rings.size() == 1) {
        GEOSGeometry *shell = GEOSGeom_createLinearRing_r(h, geosSequence(h, rings.first(), true, hasZ));
        if (!shell)
            return nullptr;
        polygons.push_back(GEOSGeom_createPolygon_r(h, shell, nullptr, 0));
    } else if (!rings.isEmpty()) {
        // Larger rings first, so that each ring's container comes before it.
        QVector<int> order(rings.size());
        QVector<double> areas(rings.size());
        for (int i = 0; i < rings.size(); ++i) {
            order[i] = i;
            // The absolute value makes the order independent of the direction in which a ring
            // runs.
            areas[i] = qAbs(ringArea(rings.at(i)));
        }
        std::stable_sort(order.begin(), order.end(), [&areas](int a, int b) { return areas[a] > areas[b]; });
        QVector<int> depth(rings.size(), 0);
        QVector<int> parent(rings.size(), -1);
        for (int k = 0; k < order.size(); ++k) {
            const int i = order.at(k);
            // Walking back from the nearest larger ring finds the smallest container first, and
            // its depth is already final. Nested squares with sides 10, 6 and 2 get depths 0, 1
            // and 2: the first is a shell, the second its hole, the third a shell of its own.
            for (int j = k - 1; j >= 0; --j) {
                const int candidate = order.at(j);
                if (ringInside(rings.at(i), rings.at(candidate))) {
                    parent[i] = candidate;
                    depth[i] = depth[candidate] + 1;
                    break;
                }
            }
        }
        for (int k = 0; k < order.size(); ++k) {
            const int i = order.at(k);
            // Odd depths are holes and are picked up below by the ring that is their parent.
            if (depth.at(i) % 2 != 0)
                continue;
            std::vector<GEOSGeometry *> holes;
            for (int j = 0; j < rings.size(); ++j) {
                if (parent.at(j) == i && depth.at(j) % 2 != 0) {
                    if (GEOSGeometry *hole
                        = GEOSGeom_createLinearRing_r(h, geosSequence(h, rings.at(j), true, hasZ)))
                        holes.push_back(hole);
                }
            }
            GEOSGeometry *shell = GEOSGeom_createLinearRing_r(h, geosSequence(h, rings.at(i), true, hasZ));
            if (!shell) {
                // Holes pass to GEOS only with createPolygon, so without a shell they must be
                // freed here; the other polygons are still built.
                for (GEOSGeometry *hole : holes)
                    GEOSGeom_destroy_r(h, hole);
                continue;
            }
            polygons.push_back(GEOSGeom_createPolygon_r(h, shell, holes.data(), unsigned(holes.size())));
        }
    }
    // A polygon GEOS refused is null and must not reach the collection. With none left, the result
    // is an empty multipolygon.
    polygons.erase(std::remove(polygons.begin(), polygons.end(), nullptr), polygons.end());
    // A lone polygon goes as itself: GEOS does more work for a collection of one (buffers, for instance).
    if (polygons.size() == 1)
        return polygons.front();
    return GEOSGeom_createCollection_r(h, GEOS_MULTIPOLYGON, polygons.data(), unsigned(polygons.size()));
}

struct Gathered
{
    GeometryModel::Path points;
    QVector<GeometryModel::Path> lines;
    QVector<GeometryModel::Path> rings;
};

// Returns an empty path when GEOS cannot give the sequence, its size or its coordinates. The
// vertices' m is left as the default, since only x, y and perhaps z are read.
GeometryModel::Path readSequence(GEOSContextHandle_t h, const GEOSGeometry *g)
{
    GeometryModel::Path path;
    const GEOSCoordSequence *seq = GEOSGeom_getCoordSeq_r(h, g);
    unsigned size = 0;
    unsigned dimensions = 0;
    if (!seq || !GEOSCoordSeq_getSize_r(h, seq, &size) || !GEOSCoordSeq_getDimensions_r(h, seq, &dimensions))
        return path;
    const bool hasZ = dimensions > 2;
    const int stride = hasZ ? 3 : 2;
    std::vector<double> buffer(size_t(size) * size_t(stride));
    if (!GEOSCoordSeq_copyToBuffer_r(h, seq, buffer.data(), hasZ ? 1 : 0, 0))
        return path;
    path.resize(int(size));
    const double *at = buffer.data();
    for (Vertex &v : path) {
        v.x = *at++;
        v.y = *at++;
        if (hasZ)
            v.z = *at++;
    }
    return path;
}

// A ring without its closing vertex, as the polygon model keeps rings: dropped here, before the ring is
// shared, it costs no copy.
GeometryModel::Path readRing(GEOSContextHandle_t h, const GEOSGeometry *g)
{
    GeometryModel::Path ring = readSequence(h, g);
    if (ring.size() > 1 && ring.constLast() == ring.constFirst())
        ring.removeLast();
    return ring;
}

// Recurses through multi-geometries and collections, adding to out. The geometries it visits still
// belong to g and must not be destroyed.
void gather(GEOSContextHandle_t h, const GEOSGeometry *g, Gathered *out)
{
    if (!g || GEOSisEmpty_r(h, g) == 1)
        return;
    switch (GEOSGeomTypeId_r(h, g)) {
    case GEOS_POINT:
        // Appending a path to points joins its vertices on, whereas lines and rings take each path
        // as one element.
        out->points.append(readSequence(h, g));
        break;
    case GEOS_LINESTRING:
    case GEOS_LINEARRING:
        out->lines.append(readSequence(h, g));
        break;
    case GEOS_POLYGON: {
        // The outer ring goes first and its holes follow, an order that the polygon model's parts
        // keep.
        out->rings.append(readRing(h, GEOSGetExteriorRing_r(h, g)));
        const int holes = GEOSGetNumInteriorRings_r(h, g);
        for (int i = 0; i < holes; ++i)
            out->rings.append(readRing(h, GEOSGetInteriorRingN_r(h, g, i)));
        break;
    }
    default: {
        const int count = GEOSGetNumGeometries_r(h, g);
        for (int i = 0; i < count; ++i)
            gather(h, GEOSGetGeometryN_r(h, g, i), out);
    }
    }
}

bool anyZValue(const QVector<GeometryModel::Path> &paths)
{
    return GeometryModel::anyZ(paths);
}

} // namespace

GEOSContextHandle_t GeosContext::current()
{
    return geosThreadState().handle;
}

QString GeosContext::takeError()
{
    QString error;
    // The swap leaves the stored message empty, so one error is not reported twice.
    std::swap(error, geosThreadState().lastError);
    return error;
}

// The constructing thread becomes the owner for the life of the cache.
GeosCache::GeosCache()
    : m_owner(std::this_thread::get_id())
{ }

GeosCache::~GeosCache()
{
    // Any thread may drop the last reference, also after its own context has ended: a handle of its own,
    // never finished, frees what the owner made (freeing uses the handle only to report).
    static const GEOSContextHandle_t s_release = GEOS_init_r();
    // The prepared geometry refers to the plain one, so it has to go first.
    if (m_prepared)
        GEOSPreparedGeom_destroy_r(s_release, m_prepared);
    if (m_geometry)
        GEOSGeom_destroy_r(s_release, m_geometry);
}

const GEOSGeometry *GeosCache::geometry(const GeometryModel &model)
{
    // Checked before the members below are touched, so only the owner converts.
    if (std::this_thread::get_id() != m_owner)
        return nullptr;
    if (!m_converted) {
        // Set before the attempt, so a model GEOS refuses is not tried again. After the first call
        // the model argument is no longer looked at, so callers must pass the same geometry each
        // time.
        m_converted = true;
        // Released from its holder because the destructor frees it with its own handle, not with
        // the context of the current thread.
        m_geometry = GeosConversion::toGeos(model).release();
    }
    return m_geometry;
}

const GEOSPreparedGeometry *GeosCache::prepared(const GeometryModel &model)
{
    if (!m_prepared && geometry(model))
        m_prepared = GEOSPrepare_r(GeosContext::current(), m_geometry);
    // Asking again makes another thread get null even when the owner has already prepared the
    // geometry.
    return geometry(model) ? m_prepared : nullptr;
}

GeosGeometry GeosConversion::toGeos(const GeometryModel &model)
{
    GEOSContextHandle_t h = GeosContext::current();
    const bool hasZ = model.hasZ();
    switch (model.type()) {
    case GeometryType::GeometryTypePoint: {
        const Vertex v = model.firstVertex();
        if (!v.hasXY())
            return GeosGeometry(GEOSGeom_createEmptyPoint_r(h));
        return GeosGeometry(geosPoint(h, v, hasZ));
    }
    case GeometryType::GeometryTypeEnvelope: {
        Vertex lo, hi;
        if (model.isEmpty() || !model.bounds(&lo, &hi))
            return GeosGeometry(GEOSGeom_createEmptyPolygon_r(h));
        return GeosGeometry(GEOSGeom_createRectangle_r(h, lo.x, lo.y, hi.x, hi.y));
    }
    case GeometryType::GeometryTypeMultipoint: {
        std::vector<GEOSGeometry *> points;
        // value(0) gives an empty path when there are no parts, which leads to an empty
        // multipoint.
        for (const Vertex &v : model.parts().value(0)) {
            if (v.hasXY())
                points.push_back(geosPoint(h, v, hasZ));
        }
        points.erase(std::remove(points.begin(), points.end(), nullptr), points.end());
        return GeosGeometry(
            GEOSGeom_createCollection_r(h, GEOS_MULTIPOINT, points.data(), unsigned(points.size())));
    }
    case GeometryType::GeometryTypePolyline: {
        std::vector<GEOSGeometry *> lines;
        for (const GeometryModel::Path &part : model.parts()) {
            const GeometryModel::Path path = usableVertices(part);
            if (path.size() < 2)
                continue;
            if (GEOSGeometry *line = GEOSGeom_createLineString_r(h, geosSequence(h, path, false, hasZ)))
                lines.push_back(line);
        }
        // As with polygons, a lone line goes as itself; no usable line at all gives an empty
        // multilinestring.
        if (lines.size() == 1)
            return GeosGeometry(lines.front());
        return GeosGeometry(
            GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, lines.data(), unsigned(lines.size())));
    }
    case GeometryType::GeometryTypePolygon:
        return GeosGeometry(geosPolygons(h, model.parts(), hasZ));
    case GeometryType::GeometryTypeUnknown:
        break;
    }
    return nullptr;
}

// Leaves area untouched when it returns false.
bool GeosConversion::singleRingArea(const GeometryModel &model, double *area)
{
    if (model.type() != GeometryType::GeometryTypePolygon || model.parts().size() != 1)
        return false;
    const GeometryModel::Path &part = model.parts().constFirst();
    // toGeos would drop vertices without x and y and so change the ring; such models are left to
    // the full conversion.
    if (!std::all_of(part.cbegin(), part.cend(), [](const Vertex &v) { return v.hasXY(); }))
        return false;
    // As geosPolygons: trailing copies of the first vertex go, then the ring is closed again.
    int n = part.size();
    while (n > 1 && part.at(n - 1).x == part.at(0).x && part.at(n - 1).y == part.at(0).y)
        --n;
    if (n < 3)
        return false;
    // Index n stands for the closing vertex, so the ring needs no copy to be closed.
    const auto at = [&part, n](int i) -> const Vertex & { return part.at(i == n ? 0 : i); };
    // GEOS's Area::ofRingSigned over the n + 1 coordinates, term by term in its order.
    const int length = n + 1;
    // Measuring x from the first vertex keeps the products small, and so the rounding, for rings
    // far from the origin. For (0,0), (4,0), (4,3) the terms are 4 * (0 - 3) = -12 and 0, giving
    // 6.
    const double x0 = at(0).x;
    double sum = 0.0;
    for (int i = 1; i < length - 1; ++i) {
        const double x = at(i).x - x0;
        const double y1 = at(i + 1).y;
        const double y2 = at(i - 1).y;
        sum += x * (y2 - y1);
    }
    *area = std::fabs(sum / 2.0);
    return true;
}

GeometryModel GeosConversion::fromGeos(const GEOSGeometry *geometry, int dimension, bool singlePoint)
{
    Gathered parts;
    gather(GeosContext::current(), geometry, &parts);
    // With nothing gathered, also for a null geometry, this settles on 0 and the result is an
    // empty multipoint.
    if (dimension < 0)
        dimension = !parts.rings.isEmpty() ? 2 : !parts.lines.isEmpty() ? 1 : 0;
    switch (dimension) {
    case 0: {
        const bool hasZ = anyZValue({ parts.points });
        // Without z the vertex is rebuilt from x and y alone, with z and m set to NaN.
        if (singlePoint && parts.points.size() == 1)
            return GeometryModel::point(hasZ
                    ? parts.points.first()
                    : Vertex { parts.points.first().x, parts.points.first().y, qQNaN(), qQNaN() });
        return GeometryModel::multipoint(parts.points, hasZ, false);
    }
    case 1:
        return GeometryModel::polyline(parts.lines, anyZValue(parts.lines), false);
    default:
        return GeometryModel::polygon(parts.rings, anyZValue(parts.rings), false);
    }
}

int GeosConversion::dimensions(const GEOSGeometry *geometry)
{
    Gathered parts;
    gather(GeosContext::current(), geometry, &parts);
    // Points and polygons together give 1 | 4 = 5, from which highestDimension answers 2; nothing
    // gathered gives 0, and there -1.
    return (parts.points.isEmpty() ? 0 : 1) | (parts.lines.isEmpty() ? 0 : 2)
        | (parts.rings.isEmpty() ? 0 : 4);
}

int GeosConversion::highestDimension(const GEOSGeometry *geometry)
{
    const int present = dimensions(geometry);
    return present & 4 ? 2 : present & 2 ? 1 : present & 1 ? 0 : -1;
}

} // namespace QGVImpl
