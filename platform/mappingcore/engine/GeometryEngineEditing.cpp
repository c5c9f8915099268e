// The geometry engine's editing operations: the core's own vertex work (z and m, densify, cut of lines,
// reshape, extend) and the GEOS-backed ones (generalize, simplify, offset, normalizing, polygon cut,
// auto-completion).
#include "GeometryEngineImpl.h"

#include "EngineSupport.h"
#include "EnvelopeImpl.h"
#include "MultipartImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "PolylineImpl.h"
#include "SpatialReferenceImpl.h"

#include <QtMath>

#include <cmath>
#include <vector>

namespace QGVImpl {

using namespace EngineSupport;
using Qelvo::TerrikRuntime::GeometryType;

namespace {

// Densify and normalizing stop before they would make more than this many vertices.
constexpr int s_editVertexLimit = 1000000;

// Interpolates x, y, z and m alike; a z or m that is NaN at either end comes out as NaN.
Vertex editLerp(const Vertex &a, const Vertex &b, double t)
{
    return { a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.m + (b.m - a.m) * t };
}

// Twice the signed area of the triangle a, b, p, positive when p lies left of the direction a to
// b. For a (0,0), b (10,0) and p (5,2) it gives 20.
double editCross(const Vertex &a, const Vertex &b, const Vertex &p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// The side of the point relative to the nearest segment of the polyline: > 0 left, < 0 right.
double editSide(const QVector<GeometryModel::Path> &lines, const Vertex &p)
{
    // Without a usable segment the side stays 0, which the callers count as left.
    double best = qInf();
    double side = 0;
    for (const GeometryModel::Path &line : lines) {
        for (int i = 0; i + 1 < line.size(); ++i) {
            const Vertex &a = line.at(i);
            const Vertex &b = line.at(i + 1);
            const double dx = b.x - a.x;
            const double dy = b.y - a.y;
            const double squared = dx * dx + dy * dy;
            // A zero-length segment has no direction and would divide by zero below; the negated
            // test skips NaN coordinates too.
            if (!(squared > 0))
                continue;
            // The foot of the perpendicular, held to the segment, so that beyond an end the
            // distance is taken to that end vertex and not to the endless line.
            const double t = qBound(0.0, ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 1.0);
            const double d = std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
            if (d < best) {
                best = d;
                side = editCross(a, b, p);
            }
        }
    }
    return side;
}

// Where segment ab meets segment cd, as the parameter along ab; false when they do not cross.
bool editCrossing(const Vertex &a, const Vertex &b, const Vertex &c, const Vertex &d, double *t, double *u)
{
    const double rx = b.x - a.x, ry = b.y - a.y;
    const double sx = d.x - c.x, sy = d.y - c.y;
    const double denominator = rx * sy - ry * sx;
    // Parallel segments, even ones lying on top of each other, and zero-length ones count as not
    // crossing, and t and u stay untouched.
    if (denominator == 0)
        return false;
    *t = ((c.x - a.x) * sy - (c.y - a.y) * sx) / denominator;
    *u = ((c.x - a.x) * ry - (c.y - a.y) * rx) / denominator;
    // Both ends belong to a segment, so a crossing on a vertex is reported for both segments that
    // share it.
    return *t >= 0 && *t <= 1 && *u >= 0 && *u <= 1;
}

// Each run split where the cutter crosses it.
QVector<GeometryModel::Path> editSplitRuns(
    const QVector<GeometryModel::Path> &runs, const QVector<GeometryModel::Path> &cutter)
{
    QVector<GeometryModel::Path> pieces;
    for (const GeometryModel::Path &run : runs) {
        GeometryModel::Path piece;
        for (int i = 0; i < run.size(); ++i) {
            piece.append(run.at(i));
            if (i + 1 >= run.size())
                break;
            QVector<double> cuts;
            for (const GeometryModel::Path &line : cutter) {
                for (int j = 0; j + 1 < line.size(); ++j) {
                    double t = 0, u = 0;
                    if (editCrossing(run.at(i), run.at(i + 1), line.at(j), line.at(j + 1), &t, &u) && t > 0
                        && (t < 1 || i + 2 == run.size()))
                        cuts.append(t);
                }
            }
            // The cuts come in the cutter's order, but the run must be cut in its own: 0.7 applied
            // before 0.2 would make a piece that doubles back.
            std::sort(cuts.begin(), cuts.end());
            for (double t : qAsConst(cuts)) {
                // The parameters refer to the whole segment, so the point is worked out from the
                // run's own vertices and not from the last cut.
                const Vertex at = editLerp(run.at(i), run.at(i + 1), t);
                // Two cutter segments that meet on the run give the same point twice; the second
                // would make a piece of no length.
                if (piece.last().x == at.x && piece.last().y == at.y)
                    continue;
                piece.append(at);
                pieces.append(piece);
                // The next piece starts on the cut itself, so neighbouring pieces share that
                // vertex.
                piece = { at };
            }
        }
        // What is left after the last cut. A run nothing crosses comes out whole here, so cut can
        // tell from the number of pieces whether anything was split.
        if (piece.size() > 1)
            pieces.append(piece);
    }
    return pieces;
}

// Length in x and y alone; z does not count, and a path of fewer than two vertices has length 0.
double editPathLength(const GeometryModel::Path &path)
{
    double total = 0;
    for (int i = 0; i + 1 < path.size(); ++i)
        total += std::hypot(path.at(i + 1).x - path.at(i).x, path.at(i + 1).y - path.at(i).y);
    return total;
}

// Drops vertices without coordinates, joining their neighbours directly, and then runs left with
// fewer than two vertices. Callers rely on this: whatever comes back has at least one segment, so
// indexes such as size - 2 are valid.
QVector<GeometryModel::Path> editUsableRuns(const QVector<GeometryModel::Path> &runs)
{
    QVector<GeometryModel::Path> usable;
    for (const GeometryModel::Path &run : runs) {
        GeometryModel::Path kept;
        for (const Vertex &v : run) {
            if (v.hasXY())
                kept.append(v);
        }
        if (kept.size() > 1)
            usable.append(kept);
    }
    return usable;
}

} // namespace

// Goes through setZAndM with NaN as the z, so the checks and the m written are the same as there.
Geometry GeometryEngineImpl::setM(const Geometry &geometry, double m)
{
    return setZAndM(geometry, qQNaN(), m);
}

// Gives all vertices the same z. It cannot go through setZAndM, which takes a NaN z as a sign to
// leave z alone and needs an m.
Geometry GeometryEngineImpl::setZ(const Geometry &geometry, double z)
{
    if (!present(this, geometry.get(), "geometry"))
        return nullptr;
    if (qIsNaN(z)) {
        report(QStringLiteral("Argument z is not a number"));
        return nullptr;
    }
    // The parts are a copy, so the geometry passed in keeps its own values; the other z and m
    // setters and removers work the same way.
    QVector<GeometryModel::Path> parts = geometry->model().parts();
    for (GeometryModel::Path &part : parts) {
        for (Vertex &v : part)
            v.z = z;
    }
    // The result is marked as having z even if the input had none, while its m marking carries
    // over.
    return made(withParts(geometry->model(), parts, true, geometry->hasM()), geometry->spatialReference());
}

// Writes one m, and one z unless that is NaN, to all vertices. A NaN m is an error, since removeM
// is the way to clear it.
Geometry GeometryEngineImpl::setZAndM(const Geometry &geometry, double z, double m)
{
    if (!present(this, geometry.get(), "geometry"))
        return nullptr;
    // setM passes no z: only m changes then.
    const bool withZ = !qIsNaN(z);
    if (qIsNaN(m)) {
        report(QStringLiteral("Argument m is not a number"));
        return nullptr;
    }
    QVector<GeometryModel::Path> parts = geometry->model().parts();
    for (GeometryModel::Path &part : parts) {
        for (Vertex &v : part) {
            if (withZ)
                v.z = z;
            v.m = m;
        }
    }
    // Without a new z the result has z just when the input had it.
    return made(
        withParts(geometry->model(), parts, withZ || geometry->hasZ(), true), geometry->spatialReference());
}

// Clears the values as well as the flag, so no old m stays behind in the vertices.
Geometry GeometryEngineImpl::removeM(const Geometry &geometry)
{
    if (!present(this, geometry.get(), "geometry"))
        return nullptr;
    QVector<GeometryModel::Path> parts = geometry->model().parts();
    for (GeometryModel::Path &part : parts) {
        for (Vertex &v : part)
            v.m = qQNaN();
    }
    return made(withParts(geometry->model(), parts, geometry->hasZ(), false), geometry->spatialReference());
}

// The counterpart of removeM: z goes from the vertices and the flag, m stays as it was.
Geometry GeometryEngineImpl::removeZ(const Geometry &geometry)
{
    if (!present(this, geometry.get(), "geometry"))
        return nullptr;
    QVector<GeometryModel::Path> parts = geometry->model().parts();
    for (GeometryModel::Path &part : parts) {
        for (Vertex &v : part)
            v.z = qQNaN();
    }
    return made(withParts(geometry->model(), parts, false, geometry->hasM()), geometry->spatialReference());
}

// Clears both in one pass, so that a single new geometry is made instead of two.
Geometry GeometryEngineImpl::removeZAndM(const Geometry &geometry)
{
    if (!present(this, geometry.get(), "geometry"))
        return nullptr;
    QVector<GeometryModel::Path> parts = geometry->model().parts();
    for (GeometryModel::Path &part : parts) {
        for (Vertex &v : part) {
            v.z = qQNaN();
            v.m = qQNaN();
        }
    }
    return made(withParts(geometry->model(), parts, false, false), geometry->spatialReference());
}

// Splits segments into equal pieces no longer than maxSegmentLength, measured in x and y in the
// geometry's own units. Original vertices stay, and z and m are interpolated. An empty geometry
// gives null without a report.
Geometry GeometryEngineImpl::densify(const Geometry &geometry, double maxSegmentLength)
{
    if (!present(this, geometry.get(), "geometry"))
        return nullptr;
    // Negated so that NaN is refused along with zero and negative lengths.
    if (!(maxSegmentLength > 0) || qIsInf(maxSegmentLength)) {
        report(QStringLiteral("Argument maxSegmentLength must be a positive number"));
        return nullptr;
    }
    if (geometry->isEmpty())
        return nullptr;
    // Points have no segments to split, so they come back as they are.
    if (geometry->dimension() == 0)
        return made(geometry->model(), geometry->spatialReference());
    // An envelope has no vertices along its edges to add to, so it is densified as a polygon, and
    // the result is one too.
    const GeometryModel shape = polygonOfEnvelope(geometry->model());
    const bool rings = shape.type() == GeometryType::GeometryTypePolygon;
    QVector<GeometryModel::Path> parts;
    double pieceTotal = 0;
    for (const GeometryModel::Path &run : segmentRuns(shape)) {
        GeometryModel::Path dense;
        for (int i = 0; i < run.size(); ++i) {
            dense.append(run.at(i));
            if (i + 1 >= run.size())
                break;
            const Vertex &a = run.at(i);
            const Vertex &b = run.at(i + 1);
            // A segment of length 10 with a limit of 3 gives 4 pieces, hence 3 new vertices at
            // 2.5, 5 and 7.5. A zero-length segment gives 0 pieces and adds nothing.
            const double pieces = std::ceil(std::hypot(b.x - a.x, b.y - a.y) / maxSegmentLength);
            pieceTotal += pieces;
            // Tested before any vertex of this segment is made and before pieces is turned into an
            // int, which a huge value would overflow. The total runs over all parts, and a NaN
            // length ends here as well.
            if (!(pieceTotal < s_editVertexLimit)) {
                report(QStringLiteral("Densifying would make more than %1 vertices").arg(s_editVertexLimit));
                return nullptr;
            }
            for (int k = 1; k < int(pieces); ++k)
                dense.append(editLerp(a, b, k / pieces));
        }
        // Ring runs end on their first vertex again so that the closing segment is split too; the
        // model keeps rings open, so that repeated vertex goes.
        if (rings && dense.size() > 1)
            dense.removeLast();
        parts.append(dense);
    }
    return made(withParts(shape, parts, shape.hasZ(), shape.hasM()), geometry->spatialReference());
}

// Thins out vertices with the GEOS simplification that keeps topology, then on request drops parts
// that have shrunk to nothing. Null without a report if no part remains.
Geometry GeometryEngineImpl::generalize(
    const Geometry &geometry, double maxDeviation, bool removeDegenerateParts)
{
    if (!present(this, geometry.get(), "geometry"))
        return nullptr;
    // The negated comparisons refuse NaN as well as values out of range.
    if (!(maxDeviation >= 0) || !(maxDeviation < s_geosLimit)) {
        report(QStringLiteral("Argument maxDeviation must be a number from 0 to 1e150"));
        return nullptr;
    }
    const GeosGeometry g = toGeos(this, *geometry);
    if (!g)
        return nullptr;
    Geometry simpler = fromGeos(this,
        GEOSTopologyPreserveSimplify_r(GeosContext::current(), g.get(), maxDeviation), geometry->dimension(),
        geometry->geometryType() == GeometryType::GeometryTypePoint, geometry->spatialReference());
    // Point results have neither length nor area to judge, so they skip the check for collapsed
    // parts.
    if (!simpler || !removeDegenerateParts || simpler->dimension() == 0)
        return simpler;
    QVector<GeometryModel::Path> kept;
    for (const GeometryModel::Path &part : simpler->model().parts()) {
        // Each ring is judged alone, as a polygon of its own: if GEOS finds no area in it, it has
        // collapsed to a line or a point. A line part has collapsed when its length is 0.
        const bool collapsed = simpler->dimension() == 2
            ? GeosConversion::highestDimension(
                  GeosConversion::toGeos(GeometryModel::polygon({ part }, false, false)).get())
                < 2
            : editPathLength(part) == 0;
        if (!collapsed)
            kept.append(part);
    }
    if (kept.isEmpty())
        return nullptr;
    return made(
        withParts(simpler->model(), kept, simpler->hasZ(), simpler->hasM()), simpler->spatialReference());
}

// Repairs the shape, such as a ring that crosses itself, and does not thin vertices as generalize
// does. The repair can leave pieces of lower dimension, so the input's dimension goes along to
// fromGeos.
Geometry GeometryEngineImpl::simplify(const Geometry &geometry)
{
    if (!present(this, geometry.get(), "geometry"))
        return nullptr;
    const GeosGeometry g = toGeos(this, *geometry);
    if (!g)
        return nullptr;
    return fromGeos(this, GEOSMakeValid_r(GeosContext::current(), g.get()), geometry->dimension(),
        geometry->geometryType() == GeometryType::GeometryTypePoint, geometry->spatialReference());
}

// Polygons are offset as a buffer and polylines as one curve per part, with the same corner
// settings for both. bevelRatio matters for squared corners alone, and flattenError sets how
// finely arcs are drawn.
Geometry GeometryEngineImpl::offset(const Geometry &geometry, double distance,
    Qelvo::TerrikRuntime::GeometryOffsetType offsetType, double bevelRatio, double flattenError)
{
    using Qelvo::TerrikRuntime::GeometryOffsetType;
    if (!present(this, geometry.get(), "geometry"))
        return nullptr;
    if (!usableDistance(this, distance, QStringLiteral("Argument distance")))
        return nullptr;
    if (geometry->dimension() < 1) {
        report(QStringLiteral("Only polylines and polygons can be offset"));
        return nullptr;
    }
    if (geometry->isEmpty())
        return nullptr;
    // Segments per quarter circle when flattenError does not ask for another number.
    int quadrantSegments = 32;
    if (flattenError > 0 && distance != 0) {
        // A chord of angle a strays r(1 - cos(a/2)) from its arc.
        const double ratio = flattenError / qAbs(distance);
        // Distance 100 with an error of 1 gives the ratio 0.01, an angle of about 0.283 and so 6
        // segments per quarter. From a ratio of 1 up a single chord will do, and acos is kept away
        // from values below -1.
        const double angle = ratio >= 1 ? M_PI_2 : 2 * std::acos(1 - ratio);
        quadrantSegments = qBound(1, int(std::ceil(M_PI_2 / angle)), 1024);
    }
    int join = GEOSBUF_JOIN_MITRE;
    // High enough that mitred corners practically keep their full point; GEOS cuts off a mitre
    // longer than this many times the distance.
    double mitreLimit = 1e9;
    switch (offsetType) {
    case GeometryOffsetType::GeometryOffsetTypeBevelled:
        join = GEOSBUF_JOIN_BEVEL;
        break;
    case GeometryOffsetType::GeometryOffsetTypeRounded:
        join = GEOSBUF_JOIN_ROUND;
        break;
    case GeometryOffsetType::GeometryOffsetTypeSquared:
        // Squared corners are mitres cut short by the ratio; a ratio that is not positive falls
        // back to 1.
        mitreLimit = bevelRatio > 0 ? bevelRatio : 1;
        break;
    case GeometryOffsetType::GeometryOffsetTypeMitered:
        break;
    }
    GEOSContextHandle_t h = GeosContext::current();
    // The buffer of an area is an area again, so all rings go to GEOS together; lines need the
    // curve beside them and not an area around them, which is why they take another path below.
    if (geometry->dimension() == 2) {
        const GeosGeometry g = toGeos(this, *geometry);
        if (!g)
            return nullptr;
        return fromGeos(this,
            GEOSBufferWithStyle_r(h, g.get(), distance, quadrantSegments, GEOSBUF_CAP_FLAT, join, mitreLimit),
            2, false, geometry->spatialReference());
    }
    // Raw pointers, since the collection made at the end takes the curves over. Until then this
    // method owns them and must free them when it leaves early.
    std::vector<GEOSGeometry *> curves;
    for (const GeometryModel::Path &part : geometry->model().parts()) {
        const GeosGeometry line
            = GeosConversion::toGeos(GeometryModel::polyline({ part }, geometry->hasZ(), false));
        // A part GEOS cannot make exactly one line of is left out, and the others are still
        // offset.
        if (!line || GEOSGetNumGeometries_r(h, line.get()) != 1)
            continue;
        GEOSGeometry *curve = GEOSOffsetCurve_r(
            h, GEOSGetGeometryN_r(h, line.get(), 0), distance, quadrantSegments, join, mitreLimit);
        if (!curve) {
            // The curves of earlier parts belong to no collection yet and would leak here.
            for (GEOSGeometry *done : curves)
                GeosDeleter()(done);
            reportGeos(this, "GEOS failed to offset the polyline");
            return nullptr;
        }
        curves.push_back(curve);
    }
    // The collection now owns the curves; only the vector's pointers remain, and they must not be
    // freed again.
    return fromGeos(this,
        GEOSGeom_createCollection_r(h, GEOS_GEOMETRYCOLLECTION, curves.data(), unsigned(curves.size())), 1,
        false, geometry->spatialReference());
}

// Moves the geometry into the one world around x = 0. Points are shifted one by one; lines and
// areas are cut at the world's edges first, so that no segment runs back across the whole map.
Geometry GeometryEngineImpl::normalizeCentralMeridian(const Geometry &geometry)
{
    if (!present(this, geometry.get(), "geometry"))
        return nullptr;
    const auto reference = geometry->spatialReference();
    double world = 0;
    if (reference && reference->isGeographic()) {
        world = 360;
    } else if (reference && QList<int> { 3857, 102100, 102113, 900913, 3785 }.contains(reference->wkid())) {
        world = 2 * 20037508.342789244;
    } else {
        report(QStringLiteral(
            "Normalizing to the central meridian needs a geographic or Web Mercator spatial reference"));
        return nullptr;
    }
    if (geometry->isEmpty())
        return nullptr;
    // The number of the world x lies in, 0 for the middle one. With a width of 360, x = 190 gives
    // 1 and moves to -170; -180 stays, while 180 belongs to world 1 and becomes -180.
    const auto strip = [world](double x) { return std::floor((x + world / 2) / world); };
    const GeometryModel shape = polygonOfEnvelope(geometry->model());
    // Points of one geometry may lie in different worlds, so each vertex gets its own shift; z and
    // m are kept.
    if (shape.dimension() == 0) {
        QVector<GeometryModel::Path> parts = shape.parts();
        for (GeometryModel::Path &part : parts) {
            for (Vertex &v : part)
                v.x -= strip(v.x) * world;
        }
        return made(withParts(shape, parts, shape.hasZ(), shape.hasM()), reference);
    }
    Vertex lower, upper;
    shape.bounds(&lower, &upper);
    const double first = strip(lower.x);
    const double last = strip(upper.x);
    // The loop below clips the geometry once per world, so a far-off coordinate could keep it busy
    // almost without end.
    if (last - first > 1000) {
        report(QStringLiteral("The geometry spans too many worlds to normalize"));
        return nullptr;
    }
    GEOSContextHandle_t h = GeosContext::current();
    const GeosGeometry g = toGeos(this, *GeometryImpl::create(shape, reference));
    if (!g)
        return nullptr;
    QVector<GeometryModel::Path> parts;
    // From x = 170 to 190 the worlds are 0 and 1: world 0 keeps 170 to 180, and world 1 keeps 180
    // to 190, which becomes -180 to -170.
    for (double k = first; k <= last; ++k) {
        const double west = k * world - world / 2;
        // The rectangle reaches 1 beyond the shape above and below, so its horizontal edges cut
        // nothing and a flat line still has a rectangle with height around it.
        const GeosGeometry piece(GEOSClipByRect_r(h, g.get(), west, lower.y - 1, west + world, upper.y + 1));
        if (!piece) {
            reportGeos(this, "GEOS failed to cut the geometry at the antimeridian");
            return nullptr;
        }
        // Asks for parts of the shape's own dimension, as an area that merely touches a world's
        // edge can leave a line or a point there.
        GeometryModel model = GeosConversion::fromGeos(piece.get(), shape.dimension(), false);
        for (GeometryModel::Path part : model.parts()) {
            // The whole piece moves by its world's number and not by strip of each vertex, which
            // would throw a vertex on the east edge over to the west one.
            for (Vertex &v : part)
                v.x -= k * world;
            parts.append(part);
        }
    }
    // Clipped pieces are new geometry, so z is looked for in what came back, and m is given up.
    const bool hasZ = GeometryModel::anyZ(parts);
    return made(withParts(shape, parts, hasZ, false), reference);
}

// Returns the part left of the cutter first and the part right of it second, each as one geometry
// that may have several parts. The list is empty if the cutter does not divide the geometry or an
// argument is refused.
GeometryEngineImpl::GeometryList GeometryEngineImpl::cut(
    const Geometry &geometry, const std::shared_ptr<PolylineImpl> &cutter)
{
    GeometryList pieces;
    if (!present(this, geometry.get(), "geometry") || !present(this, cutter.get(), "cutter")
        || !sameReference(this, geometry->spatialReference(), cutter->spatialReference()))
        return pieces;
    if (geometry->dimension() < 1) {
        report(QStringLiteral("Only polylines and polygons can be cut"));
        return pieces;
    }
    // The cutter's reference steps in when the geometry has none.
    const auto reference
        = geometry->spatialReference() ? geometry->spatialReference() : cutter->spatialReference();
    const QVector<GeometryModel::Path> lines = editUsableRuns(cutter->model().parts());
    if (geometry->isEmpty() || lines.isEmpty())
        return pieces;
    QVector<GeometryModel::Path> left;
    QVector<GeometryModel::Path> right;
    if (geometry->dimension() == 1) {
        const QVector<GeometryModel::Path> runs = editUsableRuns(geometry->model().parts());
        const QVector<GeometryModel::Path> split = editSplitRuns(runs, lines);
        // No more pieces than runs means that nothing was split.
        if (split.size() <= runs.size())
            return pieces;
        for (const GeometryModel::Path &piece : split) {
            // The middle of the piece's middle segment tells its side.
            const int i = (piece.size() - 1) / 2;
            const double side = editSide(lines, editLerp(piece.at(i), piece.at(i + 1), 0.5));
            (side >= 0 ? left : right).append(piece);
        }
        const bool hasZ = geometry->hasZ(), hasM = geometry->hasM();
        if (!left.isEmpty())
            pieces.append(made(GeometryModel::polyline(left, hasZ, hasM), reference));
        if (!right.isEmpty())
            pieces.append(made(GeometryModel::polyline(right, hasZ, hasM), reference));
        // All pieces on one side is no cut, even if the line was split, so the caller gets either
        // both sides or nothing.
        if (left.isEmpty() || right.isEmpty())
            pieces.clear();
        return pieces;
    }
    // A polygon: its faces between its rings and the cutter, those inside it sorted by side.
    GEOSContextHandle_t h = GeosContext::current();
    const GeosGeometry area = toGeos(this, *geometry);
    const GeosGeometry knife = area ? toGeos(this, *cutter) : nullptr;
    if (!knife)
        return pieces;
    const GeosGeometry rim(GEOSBoundary_r(h, area.get()));
    // The union puts vertices where the rim and the cutter cross, which polygonizing needs, as it
    // joins edges at their ends alone.
    const GeosGeometry both(rim ? GEOSUnion_r(h, rim.get(), knife.get()) : nullptr);
    const GEOSGeometry *edges[] = { both.get() };
    const GeosGeometry faces(both ? GEOSPolygonize_r(h, edges, 1) : nullptr);
    if (!faces) {
        reportGeos(this, "GEOS failed to cut the polygon");
        return pieces;
    }
    std::vector<GEOSGeometry *> leftFaces;
    std::vector<GEOSGeometry *> rightFaces;
    const int count = GEOSGetNumGeometries_r(h, faces.get());
    for (int i = 0; i < count; ++i) {
        const GEOSGeometry *face = GEOSGetGeometryN_r(h, faces.get(), i);
        const GeosGeometry inside(GEOSPointOnSurface_r(h, face));
        // Polygonizing also fills holes and the loops the cutter makes outside. A point inside
        // each face tells whether the face belongs to the area; a failed test, which is not 1
        // either, drops it too.
        if (!inside || GEOSIntersects_r(h, area.get(), inside.get()) != 1)
            continue;
        const GeometryModel spot = GeosConversion::fromGeos(inside.get(), 0, true);
        const double side = editSide(lines, spot.firstVertex());
        (side >= 0 ? leftFaces : rightFaces).push_back(GEOSGeom_clone_r(h, face));
    }
    // The clones are not in a collection yet, so they are freed by hand before the empty answer.
    if (leftFaces.empty() || rightFaces.empty()) {
        for (GEOSGeometry *face : leftFaces)
            GEOSGeom_destroy_r(h, face);
        for (GEOSGeometry *face : rightFaces)
            GEOSGeom_destroy_r(h, face);
        return pieces;
    }
    for (std::vector<GEOSGeometry *> *side : { &leftFaces, &rightFaces }) {
        // The collection takes over the clones of its side, which is why the vectors are not
        // cleaned up after this.
        const GeosGeometry group(
            GEOSGeom_createCollection_r(h, GEOS_MULTIPOLYGON, side->data(), unsigned(side->size())));
        // The union removes the edges between neighbouring faces of one side, such as those left
        // by a cutter that crosses itself.
        if (Geometry piece = fromGeos(this, GEOSUnaryUnion_r(h, group.get()), 2, false, reference))
            pieces.append(piece);
    }
    return pieces;
}

namespace {

// One meeting point, placed on both lines so that either can be taken apart there. An onPart of
// 2.25 lies a quarter of the way from vertex 2 to vertex 3.
struct EditCrossingPoint
{
    double along = 0; // reshaper segment index + fraction
    double onPart = 0; // part segment index + fraction
    Vertex at;
};

// Where the reshaper crosses the run (a ring's run closed by its first vertex again), in the reshaper's
// order.
QVector<EditCrossingPoint> editCrossings(const GeometryModel::Path &run, const GeometryModel::Path &reshaper)
{
    QVector<EditCrossingPoint> found;
    for (int j = 0; j + 1 < reshaper.size(); ++j) {
        for (int i = 0; i + 1 < run.size(); ++i) {
            double t = 0, u = 0;
            if (!editCrossing(run.at(i), run.at(i + 1), reshaper.at(j), reshaper.at(j + 1), &t, &u))
                continue;
            // Taken from the run and not from the reshaper, so z and m at the crossing are those
            // of the geometry being reshaped.
            Vertex at = editLerp(run.at(i), run.at(i + 1), t);
            found.append({ j + u, i + t, at });
        }
    }
    // The pairs are found segment by segment, so crossings on the same reshaper segment come in
    // the run's order until this sort; reshape takes the first and the last of them.
    std::sort(found.begin(), found.end(),
        [](const EditCrossingPoint &a, const EditCrossingPoint &b) { return a.along < b.along; });
    return found;
}

// The run's vertices strictly between two positions (segment index + fraction), going forward.
GeometryModel::Path editBetween(const GeometryModel::Path &run, double from, double to)
{
    GeometryModel::Path between;
    // From 1.5 to 4 this gives vertices 2 and 3: a position that falls on a vertex leaves that
    // vertex out, as the caller adds the end points itself.
    for (int k = int(std::floor(from)) + 1; k <= int(std::ceil(to)) - 1 && k < run.size(); ++k) {
        if (k > from && k < to)
            between.append(run.at(k));
    }
    return between;
}

// The shoelace sum over an open ring, with the modulo supplying the closing edge. The absolute
// value makes rings of either direction comparable.
double editRingArea(const GeometryModel::Path &ring)
{
    double twice = 0;
    for (int i = 0, n = ring.size(); i < n; ++i)
        twice += ring.at(i).x * ring.at((i + 1) % n).y - ring.at((i + 1) % n).x * ring.at(i).y;
    return qAbs(twice / 2);
}

} // namespace

// Replaces a stretch of one part with the reshaper's course between its first and last crossing.
// The first part with enough crossings is changed and the rest stay as they are; if there is none,
// this is reported and null comes back.
std::shared_ptr<MultipartImpl> GeometryEngineImpl::reshape(
    const std::shared_ptr<MultipartImpl> &geometry, const std::shared_ptr<PolylineImpl> &reshaper)
{
    if (!present(this, geometry.get(), "geometry") || !present(this, reshaper.get(), "reshaper")
        || !sameReference(this, geometry->spatialReference(), reshaper->spatialReference()))
        return nullptr;
    const QVector<GeometryModel::Path> lines = editUsableRuns(reshaper->model().parts());
    if (geometry->isEmpty() || lines.isEmpty())
        return nullptr;
    // Further lines of the reshaper play no part.
    const GeometryModel::Path &cutter = lines.first();
    const bool rings = geometry->dimension() == 2;
    QVector<GeometryModel::Path> parts = geometry->model().parts();
    for (int p = 0; p < parts.size(); ++p) {
        GeometryModel::Path run = parts.at(p);
        // Closes the ring for the search, so that its last edge can be crossed too.
        if (rings && run.size() > 1)
            run.append(run.first());
        const QVector<EditCrossingPoint> crossings = editCrossings(run, cutter);
        // A line may be crossed once and then ends along the reshaper, but a ring needs a way in
        // and a way out.
        if (crossings.size() < (rings ? 2 : 1))
            continue;
        const EditCrossingPoint first = crossings.first();
        const EditCrossingPoint last = crossings.last();
        // The reshaper's run from its first crossing to its last (or, crossed once, to its end).
        GeometryModel::Path middle { first.at };
        // The position of the reshaper's last vertex; editBetween leaves that vertex out, and it
        // is appended below.
        const double end = crossings.size() > 1 ? last.along : cutter.size() - 1;
        middle += editBetween(cutter, first.along, end);
        if (crossings.size() > 1)
            middle.append(last.at);
        else
            middle.append(cutter.last());
        GeometryModel::Path shaped;
        if (!rings) {
            if (crossings.size() == 1 || first.onPart <= last.onPart) {
                // With crossings at 1.5 and 3.25, vertices 0 and 1 stay, the reshaper's stretch
                // follows, and the line goes on from vertex 4. Crossed once, the rest of the line
                // is dropped.
                shaped = run.mid(0, int(std::floor(first.onPart)) + 1);
                shaped += middle;
                if (crossings.size() > 1)
                    shaped += run.mid(int(std::floor(last.onPart)) + 1);
            } else {
                // The reshaper runs against the line, so its last crossing comes first on it; the
                // stretch is turned round to keep the line's own direction.
                shaped = run.mid(0, int(std::floor(last.onPart)) + 1);
                std::reverse(middle.begin(), middle.end());
                shaped += middle;
                shaped += run.mid(int(std::floor(first.onPart)) + 1);
            }
        } else {
            // Two rings can result; the larger one stays.
            const int count = run.size() - 1;
            // The ring without the closing vertex, so that the modulo in arc does not meet the
            // first vertex twice.
            GeometryModel::Path ring = run.mid(0, count);
            const auto arc = [&ring, count](double from, double to) {
                GeometryModel::Path out;
                // The way leads over the ring's start. With 4 vertices, from 3.5 to 0.5 becomes
                // 3.5 to 4.5, and k = 4 picks vertex 0.
                if (to < from)
                    to += count;
                for (int k = int(std::floor(from)) + 1; k < to + 1e-12; ++k) {
                    if (k > from && k < to)
                        out.append(ring.at(k % count));
                }
                return out;
            };
            GeometryModel::Path one = middle;
            // Along the reshaper to the last crossing, then forward on the ring back to the first.
            one += arc(last.onPart, first.onPart);
            GeometryModel::Path other = arc(first.onPart, last.onPart);
            other.prepend(first.at);
            // The other ring goes forward on the old edge from the first crossing to the last and
            // returns along the reshaper. The first crossing already stands at its head, hence the
            // mid(1).
            GeometryModel::Path back = middle.mid(1);
            std::reverse(back.begin(), back.end());
            other += back;
            shaped = editRingArea(one) >= editRingArea(other) ? one : other;
        }
        parts[p] = shaped;
        // The reshaper's vertices bring their own z and m or none, so both flags are worked out
        // afresh.
        const bool hasZ = GeometryModel::anyZ(parts), hasM = GeometryModel::anyM(parts);
        return std::dynamic_pointer_cast<MultipartImpl>(
            made(withParts(geometry->model(), parts, hasZ, hasM), geometry->spatialReference()));
    }
    report(rings ? QStringLiteral("The reshaper does not cross the polygon twice")
                 : QStringLiteral("The reshaper does not cross the polyline"));
    return nullptr;
}

// Lengthens the chosen ends of each part straight on until they meet the extender. An end that
// meets nothing stays as it is; if no end is extended, the answer is null without a report.
std::shared_ptr<PolylineImpl> GeometryEngineImpl::extend(const std::shared_ptr<PolylineImpl> &polyline,
    const std::shared_ptr<PolylineImpl> &extender, Qelvo::TerrikRuntime::GeometryExtendOptions extendOptions)
{
    if (!present(this, polyline.get(), "polyline") || !present(this, extender.get(), "extender")
        || !sameReference(this, polyline->spatialReference(), extender->spatialReference()))
        return nullptr;
    // Bits 8 and 16 switch an end off, so with neither set both ends are extended.
    const int options = int(extendOptions);
    const bool relocate = options & 1;
    const bool noAttributes = options & 4;
    const bool fromStart = !(options & 8);
    const bool fromEnd = !(options & 16);
    const QVector<GeometryModel::Path> targets = editUsableRuns(extender->model().parts());
    // At least two vertices per part are needed for a direction at the ends; shorter parts are
    // left out of the result as well.
    QVector<GeometryModel::Path> parts = editUsableRuns(polyline->model().parts());
    // The nearest point ahead of the end, on the ray from the vertex before it through it.
    const auto reach = [&targets](const Vertex &before, const Vertex &end, Vertex *hit) {
        const double dx = end.x - before.x, dy = end.y - before.y;
        // Two equal vertices at the end give no direction to extend in.
        if (dx == 0 && dy == 0)
            return false;
        double best = qInf();
        for (const GeometryModel::Path &line : targets) {
            for (int j = 0; j + 1 < line.size(); ++j) {
                const Vertex &c = line.at(j), &d = line.at(j + 1);
                const double sx = d.x - c.x, sy = d.y - c.y;
                const double denominator = dx * sy - dy * sx;
                if (denominator == 0)
                    continue;
                // t counts lengths of the end segment beyond the end. From (0,0) through (2,0) to
                // an extender on x = 5 it is 1.5, which gives the point (5,0).
                const double t = ((c.x - end.x) * sy - (c.y - end.y) * sx) / denominator;
                const double u = ((c.x - end.x) * dy - (c.y - end.y) * dx) / denominator;
                // The small lower bound drops hits behind the end and an end that already lies on
                // the extender, which would otherwise be extended by nothing. The smallest t wins.
                if (t > 1e-12 && u >= 0 && u <= 1 && t < best) {
                    best = t;
                    *hit = { end.x + t * dx, end.y + t * dy, end.z, end.m };
                }
            }
        }
        return best < qInf();
    };
    bool extended = false;
    for (GeometryModel::Path &part : parts) {
        for (int side = 0; side < 2; ++side) {
            if ((side == 0 && !fromStart) || (side == 1 && !fromEnd))
                continue;
            // Worked out anew for each side, since extending the start may have put a vertex in
            // front and moved the indexes.
            const int endIndex = side == 0 ? 0 : part.size() - 1;
            const int beforeIndex = side == 0 ? 1 : part.size() - 2;
            Vertex hit;
            if (!reach(part.at(beforeIndex), part.at(endIndex), &hit))
                continue;
            // The hit came with the end vertex's z and m; this option leaves the new vertex
            // without either.
            if (noAttributes) {
                hit.z = qQNaN();
                hit.m = qQNaN();
            }
            extended = true;
            // Relocating moves the old end vertex to the hit; otherwise it stays as an inner
            // vertex and the hit is added beyond it.
            if (relocate)
                part[endIndex] = hit;
            else if (side == 0)
                part.prepend(hit);
            else
                part.append(hit);
        }
    }
    if (!extended)
        return nullptr;
    return std::dynamic_pointer_cast<PolylineImpl>(made(
        GeometryModel::polyline(parts, polyline->hasZ(), polyline->hasM()), polyline->spatialReference()));
}

// Finds the gaps that the new lines close, together with the existing boundaries, and returns each
// as a polygon of its own. All lines are split where they meet and turned into faces, and the
// faces already covered or not bounded by a new line are dropped.
QList<std::shared_ptr<PolygonImpl>> GeometryEngineImpl::autoComplete(
    const GeometryList &existingBoundaries, const GeometryList &newBoundaries)
{
    // This list hides the made function used by the other methods, so polygons are built through
    // fromGeos here.
    QList<std::shared_ptr<PolygonImpl>> made;
    std::shared_ptr<SpatialReferenceImpl> reference;
    if (!commonReference(this, existingBoundaries + newBoundaries, &reference) || newBoundaries.isEmpty())
        return made;
    GEOSContextHandle_t h = GeosContext::current();
    // The lines: the existing polygons' rings (and any lines among them) and the new lines.
    QVector<GeometryModel::Path> existingRuns;
    QVector<GeometryModel::Path> newRuns;
    GeometryList areas;
    for (const Geometry &geometry : existingBoundaries) {
        if (geometry->dimension() >= 1)
            existingRuns += editUsableRuns(segmentRuns(geometry->model()));
        // Lines among the existing boundaries help to close faces but cover no ground, so areas
        // takes polygons alone.
        if (geometry->dimension() == 2)
            areas.append(geometry);
    }
    for (const Geometry &geometry : newBoundaries) {
        if (geometry->dimension() >= 1)
            newRuns += editUsableRuns(segmentRuns(geometry->model()));
    }
    if (newRuns.isEmpty())
        return made;
    // Kept apart from the joined lines for the later test of whether a face is bounded by
    // something new.
    const GeosGeometry addedLines = GeosConversion::toGeos(GeometryModel::polyline(newRuns, false, false));
    const GeosGeometry allLines
        = GeosConversion::toGeos(GeometryModel::polyline(existingRuns + newRuns, false, false));
    const GeosGeometry existing = collection(this, areas);
    // Noded where they meet, then the faces they close.
    const GeosGeometry everything(allLines ? GEOSUnaryUnion_r(h, allLines.get()) : nullptr);
    const GEOSGeometry *edges[] = { everything.get() };
    const GeosGeometry faces(everything ? GEOSPolygonize_r(h, edges, 1) : nullptr);
    // One area for all existing polygons, so a single test per face tells whether it is taken.
    const GeosGeometry taken(faces && existing ? GEOSUnaryUnion_r(h, existing.get()) : nullptr);
    if (!faces || !taken || !addedLines) {
        reportGeos(this, "GEOS failed to close the new lines into polygons");
        return made;
    }
    const int count = GEOSGetNumGeometries_r(h, faces.get());
    for (int i = 0; i < count; ++i) {
        const GEOSGeometry *face = GEOSGetGeometryN_r(h, faces.get(), i);
        // A face is not split by any existing ring, as the rings are among the lines, so one inner
        // point speaks for the whole face.
        const GeosGeometry inside(GEOSPointOnSurface_r(h, face));
        // A face inside an existing polygon is that polygon's; one the new lines do not bound is no gap
        // they close.
        if (!inside || GEOSIntersects_r(h, taken.get(), inside.get()) == 1
            || GEOSRelatePattern_r(h, face, addedLines.get(), "***1*****") != 1)
            continue;
        // The face belongs to the faces collection, so a clone is handed on. The cast leaves out a
        // null or anything that is not a polygon.
        if (auto polygon = std::dynamic_pointer_cast<PolygonImpl>(
                fromGeos(this, GEOSGeom_clone_r(h, face), 2, false, reference)))
            made.append(polygon);
    }
    return made;
}

} // namespace QGVImpl
