/*
 * Finds which stretches of a network's edges each facility reaches within its cutoffs, and turns
 * them into buffered polygons and polylines with costs. The public solve copies parameters into
 * plain structs, and areaSolve works over those on a worker. There, edges become parts, parts are
 * clipped into cutoff bands, the pieces are optionally split between facilities, and the pieces
 * are buffered with GEOS. The completion callback then builds the result objects and emits the
 * signal. Per-facility lists share one index from input to result, so no step may drop or reorder
 * an entry on its own.
 */
#include "ServiceAreaTaskImpl.h"

#include "FacilityResultImpl.h"
#include "GeosConversion.h"
#include "NetworkOutput.h"
#include "NetworkTableInput.h"
#include "PolygonImpl.h"
#include "PolylineImpl.h"
#include "SpatialReferenceImpl.h"
#include "StopImpl.h"
#include "TaskWatcherImpl.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace QGVImpl {

namespace {

// Metres a degree of latitude spans, for buffers on a geographic network.
constexpr double areaMetresPerDegree = 111320.0;

// One facility's input as plain values, so the worker need not touch the facility object. An empty
// cutoffs list means the defaults in AreaOptions apply.
struct AreaFacility
{
    NetworkTaskImpl::Input input;
    QList<double> cutoffs;
};

// A reached part of an edge, outwards from the facility: fractions and the impedance at both ends.
struct AreaPart
{
    int edge = -1;
    // from is the end nearer the facility, so it is larger than to when the edge is reached from
    // its end: a part from 1 to 0.6 covers the last 40% of the edge, walked backwards.
    double from = 0;
    double to = 0;
    double costFrom = 0;
    double costTo = 0;
    int band = 0; // the index of the first cutoff it lies within
    QVector<double> sums; // the accumulated attributes at from
};

// The cost attributes accumulated besides the impedance, by index in the network.
struct AreaSums
{
    // Not owned; the network must outlive this object.
    const NetworkDatabase *network = nullptr;
    QVector<int> attributes;

    // The sums of a part at a fraction of its edge.
    QVector<double> at(const AreaPart &part, double fraction) const
    {
        QVector<double> sums = part.sums;
        const auto &costs = network->edges().at(part.edge).costs;
        // costs holds whole-edge values, so the stretch from the part's start adds its share of
        // them. With from 0.25, fraction 0.75 and an edge cost of 8, each sum grows by 0.5 * 8 =
        // 4. The absolute value makes this work for parts walked backwards too.
        const double share = std::abs(fraction - part.from);
        for (int k = 0; k < sums.size(); ++k)
            sums[k] += share * costs.at(attributes.at(k));
        return sums;
    }
    // The stretch of a part between two shares of it (0 at from, 1 at to).
    AreaPart within(const AreaPart &part, double t0, double t1) const
    {
        // span is negative for a part walked backwards, so from + t * span moves outwards in
        // either case. The sums are taken anew at the new start because they belong to the part's
        // from end.
        const double span = part.to - part.from;
        const double rise = part.costTo - part.costFrom;
        const double from = part.from + t0 * span;
        return AreaPart { part.edge, from, part.from + t1 * span, part.costFrom + t0 * rise,
            part.costFrom + t1 * rise, part.band, at(part, from) };
    }
};

// The parameters reduced to plain values before the solve starts, so changing the parameters
// object later does not affect a running solve.
struct AreaOptions
{
    bool reverse = false;
    // In the units of the network's coordinates, hence degrees on a geographic network.
    double bufferUnits = 100;
    int quadrantSegments = 8;
    int overlap = 0; // Overlap, Dissolve, Split
    bool rings = true;
    bool polygons = true;
    QVector<double> defaultCutoffs;
    QStringList accumulate; // attribute names
};

// What the worker hands to the completion callback. The per-facility vectors are indexed like the
// facilities given to areaSolve. A set error means that no result is built from the rest.
struct AreaWork
{
    QString error;
    QStringList messages;
    QString impedance;
    QStringList accumulated; // the names of AreaPart::sums
    QVector<int> attributes; // and their indexes
    QVector<NetworkDatabase::Location> locations;
    QVector<QVector<double>> cutoffs; // per facility, ascending
    QVector<QVector<AreaPart>> pieces; // per facility, split at its cutoffs
    QVector<QVector<GeometryModel>> polygons; // per facility, per cutoff
    // Grows in step with polygons: entry k here gives the from and to cutoffs of polygon k.
    QVector<QVector<QPair<double, double>>> ranges; // the cutoffs each polygon lies between
};

// Drops non-finite, non-positive and repeated cutoffs and sorts the rest, which the bands rely on:
// {10, 5, 5, -1} gives {5, 10}.
QVector<double> areaCutoffs(const QList<double> &given, const QVector<double> &fallback)
{
    QVector<double> cutoffs;
    for (double cutoff : given) {
        if (std::isfinite(cutoff) && cutoff > 0 && !cutoffs.contains(cutoff))
            cutoffs.append(cutoff);
    }
    // A facility with its own cutoffs, none of them usable, gets none at all rather than the
    // defaults; only an empty list falls back.
    if (cutoffs.isEmpty() && !given.isEmpty())
        return cutoffs;
    if (cutoffs.isEmpty()) {
        for (double cutoff : fallback) {
            if (std::isfinite(cutoff) && cutoff > 0 && !cutoffs.contains(cutoff))
                cutoffs.append(cutoff);
        }
    }
    std::sort(cutoffs.begin(), cutoffs.end());
    return cutoffs;
}

// The parts of the edges reached from the origin within limit. Each interval of an edge is reached from its
// two ends; it is split where both ways cost the same.
QVector<AreaPart> areaParts(const NetworkSolver &solver, const AreaSums &sums,
    const NetworkDatabase::Location &origin, bool reverse, double limit)
{
    const NetworkDatabase &network = solver.network();
    QVector<QVector<double>> nodeSums;
    const QVector<double> nodes = solver.nodeCosts(origin, reverse, limit, sums.attributes, &nodeSums);
    const QVector<double> none(sums.attributes.size(), 0.0);
    QVector<AreaPart> parts;
    const auto &edges = network.edges();
    // The negated comparisons also skip an end whose cost is NaN. The origin's own edge is kept
    // even when both its ends lie beyond the limit, since the stretch around the origin is still
    // reached.
    for (int e = 0; e < edges.size(); ++e) {
        const double atFrom = nodes.at(edges.at(e).from);
        const double atTo = nodes.at(edges.at(e).to);
        if (!(atFrom <= limit) && !(atTo <= limit) && e != origin.edge)
            continue;
        // Impedance of the whole edge, outwards from its start and from its end.
        const double up = reverse ? solver.pieceWeight(e, 1, 0) : solver.pieceWeight(e, 0, 1);
        const double down = reverse ? solver.pieceWeight(e, 0, 1) : solver.pieceWeight(e, 1, 0);
        // A stretch of the edge with known costs c0 and c1 at its two ends s0 and s1, and the
        // accumulated attributes there.
        struct Interval
        {
            double s0, c0, s1, c1;
            QVector<double> sums0, sums1;
        };
        const QVector<double> &sumsFrom = nodeSums.at(edges.at(e).from);
        const QVector<double> &sumsTo = nodeSums.at(edges.at(e).to);
        QVector<Interval> intervals;
        // The origin has cost 0 inside its own edge, so that edge is cut there: an origin at 0.3
        // gives the intervals 0 to 0.3 and 0.3 to 1. An origin at either end of the edge leaves
        // one interval empty, and the loop below skips it.
        if (e == origin.edge)
            intervals = { { 0, atFrom, origin.fraction, 0, sumsFrom, none },
                { origin.fraction, 0, 1, atTo, none, sumsTo } };
        else
            intervals = { { 0, atFrom, 1, atTo, sumsFrom, sumsTo } };
        for (const Interval &interval : qAsConst(intervals)) {
            if (!(interval.s1 > interval.s0))
                continue;
            // An end counts only if it has a finite cost and the edge has a finite weight going
            // from that end. If just one end counts, the whole interval is reached from it.
            const bool low = std::isfinite(interval.c0) && std::isfinite(up);
            const bool high = std::isfinite(interval.c1) && std::isfinite(down);
            if (!low && !high)
                continue;
            // The fraction where going up from s0 and down from s1 cost the same, found by solving
            // c0 + (s - s0) * up = c1 + (s1 - s) * down. For the interval 0 to 1 with c0 = 2, c1 =
            // 4 and up = down = 10 it is 12 / 20 = 0.6, where both ways cost 8. When both weights
            // are 0 there is nothing to divide by, and the middle serves.
            double meet;
            if (!high)
                meet = interval.s1;
            else if (!low)
                meet = interval.s0;
            else if (up + down > 0)
                meet = (interval.c1 - interval.c0 + interval.s0 * up + interval.s1 * down) / (up + down);
            else
                meet = (interval.s0 + interval.s1) / 2;
            // One end can be cheaper over the whole interval, which puts the solution outside it.
            // With c0 = 0, c1 = 30 and up = down = 10 over 0 to 1 it is 2; clamped to 1, the part
            // from s1 vanishes.
            meet = std::min(interval.s1, std::max(interval.s0, meet));
            if (low && meet > interval.s0)
                parts.append(AreaPart { e, interval.s0, meet, interval.c0,
                    interval.c0 + (meet - interval.s0) * up, 0, interval.sums0 });
            // This part starts at s1 and runs back to the meeting point, so its from exceeds its
            // to. Parts are not cut at the limit here; areaClip does that later.
            if (high && meet < interval.s1)
                parts.append(AreaPart { e, interval.s1, meet, interval.c1,
                    interval.c1 + (interval.s1 - meet) * down, 0, interval.sums1 });
        }
    }
    return parts;
}

// The piece of a part whose impedance lies between low and high; false when there is none.
bool areaClip(const AreaSums &sums, const AreaPart &part, double low, double high, AreaPart *piece)
{
    // Cost is taken as linear along a part, so the bounds turn into shares of it. For a part
    // costing 2 to 8 and a band of 5 to 10, t0 is 3 / 6 = 0.5 and t1 is 8 / 6 cut to 1, which
    // keeps the outer half.
    const double rise = part.costTo - part.costFrom;
    double t0 = 0;
    double t1 = 1;
    if (rise > 0) {
        t0 = std::max(0.0, (low - part.costFrom) / rise);
        // A part of constant cost has no share to solve for: it is taken whole or not at all.
        t1 = std::min(1.0, (high - part.costFrom) / rise);
    } else if (part.costFrom > high || part.costFrom < low) {
        return false;
    }
    // Also rejects a part that lies wholly outside the band, where t0 and t1 end up crossed.
    if (!(t1 > t0))
        return false;
    *piece = sums.within(part, t0, t1);
    return true;
}

// The impedance at a fraction of an edge by the parts of one facility; infinite where it has none.
double areaCostAt(const QMultiHash<int, AreaPart> &parts, int edge, double fraction)
{
    double best = NetworkSolver::unreachable;
    // QMultiHash keeps the entries of one key next to each other, so the walk from constFind can
    // stop at the first other key.
    for (auto it = parts.constFind(edge); it != parts.constEnd() && it.key() == edge; ++it) {
        const AreaPart &part = it.value();
        const double low = std::min(part.from, part.to);
        const double high = std::max(part.from, part.to);
        // Both ends of a part count as inside it. Parts without length are skipped because the
        // share below divides by the length.
        if (fraction < low || fraction > high || high <= low)
            continue;
        const double share = std::abs(fraction - part.from) / (high - low);
        best = std::min(best, part.costFrom + share * (part.costTo - part.costFrom));
    }
    return best;
}

// The stretches of a piece of facility f that no other facility reaches cheaper (ties go to the earlier
// facility). The piece is cut where another facility's cost crosses its own and where that facility's parts
// end, so each stretch has one cheapest facility all along.
QVector<AreaPart> areaSplit(
    const QVector<QMultiHash<int, AreaPart>> &reached, int f, const AreaPart &piece, const AreaSums &sums)
{
    // Signed, as are the slopes: cost per unit of edge fraction, negative for a part walked
    // backwards. That lets pieces running in opposite directions be compared on one axis.
    const double span = piece.to - piece.from;
    if (span == 0)
        return {};
    const double slope = (piece.costTo - piece.costFrom) / span;
    QVector<double> cuts { 0, 1 };
    // Takes an edge fraction and records it as a share of the piece, ignoring places outside it
    // and its own ends, which are already in the list.
    auto cutAt = [&](double fraction) {
        const double t = (fraction - piece.from) / span;
        if (t > 0 && t < 1)
            cuts.append(t);
    };
    for (int g = 0; g < reached.size(); ++g) {
        if (g == f)
            continue;
        for (auto it = reached.at(g).constFind(piece.edge);
             it != reached.at(g).constEnd() && it.key() == piece.edge; ++it) {
            const AreaPart &other = it.value();
            cutAt(other.from);
            cutAt(other.to);
            if (other.to == other.from)
                continue;
            // Two lines of different slope cross once, and the cut goes there. A piece costing 0
            // to 10 over fractions 0 to 1 has slope 10; another running from 1 to 0 at 4 to 14 has
            // slope -10. They cross at 14 / 20 = 0.7, where both cost 7. A crossing outside the
            // other part only adds a needless cut, since each stretch is judged on its own below.
            const double otherSlope = (other.costTo - other.costFrom) / (other.to - other.from);
            if (otherSlope != slope)
                cutAt((other.costFrom - otherSlope * other.from - piece.costFrom + slope * piece.from)
                    / (slope - otherSlope));
        }
    }
    std::sort(cuts.begin(), cuts.end());
    QVector<AreaPart> kept;
    double start = -1; // of the stretch being kept
    double end = -1;
    // Closes the current run of neighbouring winning stretches as one piece, so cuts that did not
    // change the winner leave no seams in the output.
    auto keep = [&]() {
        if (start >= 0)
            kept.append(sums.within(piece, start, end));
        start = -1;
    };
    for (int i = 1; i < cuts.size(); ++i) {
        const double t0 = cuts.at(i - 1);
        const double t1 = cuts.at(i);
        // Equal cuts give stretches of no length; these, and ones thin enough to be rounding
        // noise, are passed over without ending the run.
        if (!(t1 - t0 > 1e-12))
            continue;
        // No cost lines cross inside a stretch, so comparing at its middle decides for all of it.
        const double middle = piece.from + (t0 + t1) / 2 * span;
        const double own = piece.costFrom + (t0 + t1) / 2 * (piece.costTo - piece.costFrom);
        bool cheapest = true;
        for (int g = 0; g < reached.size() && cheapest; ++g) {
            if (g == f)
                continue;
            const double other = areaCostAt(reached.at(g), piece.edge, middle);
            // An earlier facility needs only to tie to win, a later one must be cheaper. If
            // facilities 0 and 1 both cost 7 here, 0 keeps the stretch and 1 loses it, so it is
            // never given out twice.
            cheapest = g < f ? own < other : own <= other;
        }
        if (!cheapest) {
            keep();
            continue;
        }
        if (start < 0)
            start = t0;
        end = t1;
    }
    keep();
    return kept;
}

// The buffer of the pieces and the origin's place, as a GEOS geometry of the calling thread.
GeosGeometry areaBuffer(const NetworkDatabase &network, const QVector<AreaPart> &pieces,
    const QVector<QPointF> &origins, const AreaOptions &options)
{
    GEOSContextHandle_t context = GeosContext::current();
    QVector<GeometryModel::Path> paths;
    for (const AreaPart &piece : pieces) {
        GeometryModel::Path path;
        for (const QPointF &point :
            network.pathBetween(network.edges().at(piece.edge), piece.from, piece.to)) {
            Vertex vertex;
            vertex.x = point.x();
            vertex.y = point.y();
            // Repeated vertices are dropped, so a piece that collapses to a point ends up with one
            // vertex and is left out below.
            if (path.isEmpty() || path.last() != vertex)
                path.append(vertex);
        }
        if (path.size() >= 2)
            paths.append(path);
    }
    GeometryModel::Path places;
    for (const QPointF &origin : origins) {
        Vertex vertex;
        vertex.x = origin.x();
        vertex.y = origin.y();
        places.append(vertex);
    }
    GeosGeometry area;
    // Buffers one geometry and merges it into area. If GEOS fails at any step, area stays as it
    // was.
    auto add = [&](const GeometryModel &model) {
        GeosGeometry geometry = GeosConversion::toGeos(model);
        if (!geometry)
            return;
        // The last argument is the mitre limit, which has no effect with round joins.
        GeosGeometry buffered(GEOSBufferWithStyle_r(context, geometry.get(), options.bufferUnits,
            options.quadrantSegments, GEOSBUF_CAP_ROUND, GEOSBUF_JOIN_ROUND, 5));
        if (!buffered)
            return;
        if (!area)
            area = std::move(buffered);
        else if (GEOSGeometry *joined = GEOSUnion_r(context, area.get(), buffered.get()))
            area.reset(joined);
    };
    // Buffering the places themselves gives a facility an area even when it has no pieces, for
    // instance when Split awards them all to others.
    if (!places.isEmpty())
        add(GeometryModel::multipoint(places, false, false));
    if (!paths.isEmpty())
        add(GeometryModel::polyline(paths, false, false));
    return area;
}

// Runs on a worker and touches only its arguments. Each stage reads the lists filled by the one
// before. A cancelled run returns what it has so far, without setting an error.
AreaWork areaSolve(const std::shared_ptr<const NetworkSolver> &shared,
    const QVector<AreaFacility> &facilities, const AreaOptions &options, const TaskCancel &cancel)
{
    AreaWork work;
    const NetworkSolver &solver = *shared;
    if (!solver.isValid()) {
        work.error = solver.error();
        return work;
    }
    const NetworkDatabase &network = solver.network();
    work.impedance = network.costs().at(solver.impedanceIndex()).name;
    if (facilities.isEmpty()) {
        work.error = QStringLiteral("A service area solve needs facilities");
        return work;
    }
    AreaSums sums;
    sums.network = &network;
    for (const QString &name : options.accumulate) {
        const int index = network.costIndex(name);
        // The impedance is left out because every part already carries it as its cost. Name and
        // index are appended together, so position k means the same attribute in accumulated,
        // attributes and each part's sums.
        if (index >= 0 && index != solver.impedanceIndex() && !sums.attributes.contains(index)) {
            sums.attributes.append(index);
            work.accumulated.append(name);
        }
    }
    work.attributes = sums.attributes;
    const auto &edges = network.edges();
    // The index is the edge's distance from the start of the edge array, so this works only on
    // references into that array, not on copies of an edge.
    auto open = [&solver, &edges](const NetworkDatabase::Edge &edge) {
        return solver.isOpen(static_cast<int>(&edge - edges.constData()));
    };
    bool any = false;
    // Locations and cutoffs get an entry for unlocated facilities as well, which keeps index f
    // valid in every list.
    for (const auto &facility : facilities) {
        work.locations.append(NetworkTaskImpl::locate(network, facility.input, open));
        work.cutoffs.append(areaCutoffs(facility.cutoffs, options.defaultCutoffs));
        if (work.locations.last().edge < 0)
            work.messages.append(
                QStringLiteral("Facility %1 is not located on the network").arg(facility.input.name));
        else
            any = true;
    }
    if (!any) {
        work.error = QStringLiteral("No facility is located on the network");
        return work;
    }
    QVector<QMultiHash<int, AreaPart>> reached(facilities.size());
    QVector<QVector<AreaPart>> parts(facilities.size());
    for (int f = 0; f < facilities.size(); ++f) {
        if (cancel.isCancelled())
            return work;
        // Skipping empty cutoffs also guards the call to last(), which on the ascending list is
        // the farthest distance worth searching.
        if (work.locations.at(f).edge < 0 || work.cutoffs.at(f).isEmpty())
            continue;
        parts[f] = areaParts(solver, sums, work.locations.at(f), options.reverse, work.cutoffs.at(f).last());
        for (const AreaPart &part : qAsConst(parts.at(f)))
            reached[f].insert(part.edge, part);
    }
    work.pieces.resize(facilities.size());
    // A second loop, because areaSplit compares a piece with the parts of all the other
    // facilities, which must therefore be complete first.
    for (int f = 0; f < facilities.size(); ++f) {
        const QVector<double> &cutoffs = work.cutoffs.at(f);
        for (const AreaPart &part : qAsConst(parts.at(f))) {
            for (int band = 0; band < cutoffs.size(); ++band) {
                AreaPart piece;
                // Each band starts where the previous one ended. With cutoffs 5 and 10, a part
                // costing 2 to 12 gives a piece from 2 to 5 in band 0 and one from 5 to 10 in band
                // 1; the rest is beyond the last cutoff and dropped.
                if (!areaClip(sums, part, band == 0 ? 0 : cutoffs.at(band - 1), cutoffs.at(band), &piece))
                    continue;
                piece.band = band;
                if (options.overlap == 2)
                    work.pieces[f] += areaSplit(reached, f, piece, sums);
                else
                    work.pieces[f].append(piece);
            }
        }
    }
    // The pieces are complete at this point, so polylines can still be returned without any
    // buffering.
    if (!options.polygons)
        return work;
    work.polygons.resize(facilities.size());
    work.ranges.resize(facilities.size());
    // Builds the full disk from 0 for a cutoff, over one or more facilities. A band of -1 looks
    // the cutoff up in each owner's own list, as its index may differ: 10 is band 1 of {5, 10} but
    // band 0 of {10}. Owners must therefore have that cutoff.
    auto shape = [&](const QVector<int> &owners, int band, double cutoff) {
        QVector<AreaPart> within;
        QVector<QPointF> origins;
        for (int f : owners) {
            origins.append(work.locations.at(f).point);
            const int last = band >= 0 ? band : work.cutoffs.at(f).indexOf(cutoff);
            for (const AreaPart &piece : qAsConst(work.pieces.at(f))) {
                if (piece.band <= last)
                    within.append(piece);
            }
        }
        return areaBuffer(network, within, origins, options);
    };
    // Consumes the disk and leaves inner untouched. If the difference fails, the whole disk is
    // returned.
    auto ringed = [&](GeosGeometry disk, const GeosGeometry &inner) {
        if (options.rings && disk && inner) {
            if (GEOSGeometry *ring = GEOSDifference_r(GeosContext::current(), disk.get(), inner.get()))
                disk.reset(ring);
        }
        return disk ? GeosConversion::fromGeos(disk.get(), 2) : GeometryModel();
    };
    if (options.overlap == 1) {
        // Dissolve: equal cutoffs of all facilities make one area, kept by the first located facility.
        QVector<double> all;
        int first = -1;
        for (int f = 0; f < facilities.size(); ++f) {
            if (work.locations.at(f).edge < 0)
                continue;
            if (first < 0)
                first = f;
            for (double cutoff : work.cutoffs.at(f)) {
                if (!all.contains(cutoff))
                    all.append(cutoff);
            }
        }
        std::sort(all.begin(), all.end());
        GeosGeometry inner;
        double previous = 0;
        for (double cutoff : qAsConst(all)) {
            QVector<int> owners;
            for (int f = 0; f < facilities.size(); ++f) {
                if (work.locations.at(f).edge >= 0 && work.cutoffs.at(f).contains(cutoff))
                    owners.append(f);
            }
            GeosGeometry disk = shape(owners, -1, cutoff);
            // ringed takes the disk over, and the next ring must be cut by this whole disk rather
            // than by the ring left of it, hence the clone.
            GeosGeometry kept(disk ? GEOSGeom_clone_r(GeosContext::current(), disk.get()) : nullptr);
            // With rings, cutoffs 5 and 10 give the ranges 0 to 5 and 5 to 10; with disks, 0 to 5
            // and 0 to 10.
            work.ranges[first].append(qMakePair(options.rings && inner ? previous : 0.0, cutoff));
            work.polygons[first].append(ringed(std::move(disk), inner));
            inner = std::move(kept);
            previous = cutoff;
        }
        return work;
    }
    for (int f = 0; f < facilities.size(); ++f) {
        if (cancel.isCancelled())
            return work;
        if (work.locations.at(f).edge < 0)
            continue;
        GeosGeometry inner;
        for (int band = 0; band < work.cutoffs.at(f).size(); ++band) {
            // With a band given, shape does not use the cutoff argument.
            GeosGeometry disk = shape({ f }, band, 0);
            GeosGeometry kept(disk ? GEOSGeom_clone_r(GeosContext::current(), disk.get()) : nullptr);
            work.ranges[f].append(qMakePair(options.rings && band > 0 ? work.cutoffs.at(f).at(band - 1) : 0.0,
                work.cutoffs.at(f).at(band)));
            work.polygons[f].append(ringed(std::move(disk), inner));
            inner = std::move(kept);
        }
    }
    return work;
}

} // namespace

ServiceAreaTaskImpl::ServiceAreaTaskImpl()
{
    // Qt needs these types registered by name before queued signal connections can carry them.
    qRegisterMetaType<std::shared_ptr<ServiceAreaParametersImpl>>();
    qRegisterMetaType<std::shared_ptr<ServiceAreaResultImpl>>();
}

ServiceAreaTaskImpl::~ServiceAreaTaskImpl() = default;

std::shared_ptr<ServiceAreaParametersImpl> ServiceAreaTaskImpl::defaultParameters() const
{
    return defaultParametersOf<ServiceAreaParametersImpl>();
}

std::shared_ptr<TaskWatcherImpl> ServiceAreaTaskImpl::createDefaultParameters()
{
    return createDefaultParametersFor(&ServiceAreaTaskImpl::createDefaultParametersCompleted);
}

std::shared_ptr<TaskWatcherImpl> ServiceAreaTaskImpl::solveServiceArea(
    const std::shared_ptr<ServiceAreaParametersImpl> &parameters)
{
    // Null parameters leave the facility list empty here; solveServiceAreaWith has its own answer
    // for them.
    NetworkSolveInputs given;
    if (parameters)
        given.serviceAreaFacilities = parameters->facilities();
    return solveOver(parameters, given, &ServiceAreaTaskImpl::solveServiceAreaWith,
        &ServiceAreaTaskImpl::solveServiceAreaCompleted);
}

std::shared_ptr<TaskWatcherImpl> ServiceAreaTaskImpl::solveServiceAreaWith(
    const std::shared_ptr<ServiceAreaParametersImpl> &parameters, const NetworkSolveInputs &given,
    const QUuid &answerAs)
{
    // The callbacks below can run after the task is destroyed; the guarded pointer then reads as
    // null and they do nothing.
    QPointer<ServiceAreaTaskImpl> self(this);
    const auto network = this->network();
    if (!network || !parameters) {
        const QString why = network ? QStringLiteral("No service area parameters")
                                    : QStringLiteral("The service area task is not loaded");
        // Even a solve that cannot start answers through a watcher and the completed signal with a
        // null result, so callers handle a single path.
        auto watcher = TaskWatcherImpl::start(this, [self, why, answerAs](const QUuid &taskId) {
            if (!self)
                return;
            self->reportError(why);
            emit self->solveServiceAreaCompleted(answerId(answerAs, taskId), nullptr);
        });
        remember(watcher);
        return watcher;
    }

    // Inputs are copied now; the solve runs on a worker over plain values.
    ServiceAreaParametersImpl::Facilities facilities;
    // Filled side by side with null entries skipped, so index f means the same facility in both
    // lists, in AreaWork and in the result.
    QVector<AreaFacility> inputs;
    for (const auto &facility : given.serviceAreaFacilities) {
        if (!facility)
            continue;
        facilities.append(facility);
        inputs.append(AreaFacility { inputOf(*facility), facility->impedanceCutoffs() });
    }
    const NetworkDatabase::TravelMode mode = travelModeOf(parameters->travelMode());
    const auto solver = solverFor(
        mode, barriersOf(given.pointBarriers, given.polylineBarriers, given.polygonBarriers, mode));
    AreaOptions options;
    options.reverse = parameters->travelDirection() == 1;
    const double distance = parameters->polygonBufferDistance();
    // A buffer must have a size: a bad distance takes the default one.
    const double metres = std::isfinite(distance) && distance > 0 ? distance : 100;
    // On a geographic network the default 100 metres become 100 / 111320, about 0.0009 degrees.
    options.bufferUnits = network->isGeographic() ? metres / areaMetresPerDegree : metres;
    options.quadrantSegments = parameters->polygonDetail() == 0 ? 2
        : parameters->polygonDetail() == 2                      ? 16
                                                                : 8;
    options.overlap = parameters->geometryAtOverlap();
    options.rings = parameters->geometryAtCutoff() == 0;
    options.polygons = parameters->returnPolygons();
    options.defaultCutoffs = parameters->defaultImpedanceCutoffs().toVector();
    options.accumulate = parameters->accumulateAttributeNames();
    const bool returnPolylines = parameters->returnPolylines();
    const auto output = parameters->outputSpatialReference();
    const auto reference = spatialReference();

    // The first function gets copies of the plain inputs and shares the solver. The second holds
    // the network by shared pointer, so edges can still be looked up when it runs, and carries
    // each kind of barrier only if the parameters ask for it back.
    auto watcher = TaskWatcherImpl::startWork<AreaWork>(
        this,
        [solver, inputs, options](
            const TaskCancel &cancel) { return areaSolve(solver, inputs, options, cancel); },
        [self, answerAs, network, facilities, output, reference, returnPolylines,
            pointBarriers = parameters->returnPointBarriers() ? given.pointBarriers
                                                              : ServiceAreaParametersImpl::PointBarriers(),
            polylineBarriers = parameters->returnPolylineBarriers()
                ? given.polylineBarriers
                : ServiceAreaParametersImpl::PolylineBarriers(),
            polygonBarriers = parameters->returnPolygonBarriers()
                ? given.polygonBarriers
                : ServiceAreaParametersImpl::PolygonBarriers()](const QUuid &taskId, AreaWork &work) {
            if (!self)
                return;
            if (!work.error.isEmpty()) {
                self->reportError(work.error);
                emit self->solveServiceAreaCompleted(answerId(answerAs, taskId), nullptr);
                return;
            }
            auto result = std::make_shared<ServiceAreaResultImpl>();
            ServiceAreaParametersImpl::Facilities solved;
            for (int f = 0; f < facilities.size(); ++f) {
                // Results go on a copy, leaving the caller's facility unchanged. It gets the
                // cutoffs as the caller gave them, not the filtered and sorted list the solve
                // used.
                auto copy = NetworkOutput::locatedCopy<ServiceAreaFacilityImpl>(
                    *facilities.at(f), *network, work.locations.at(f));
                copy->setImpedanceCutoffs(facilities.at(f)->impedanceCutoffs());
                solved.append(copy);
                ServiceAreaResultImpl::Polygons polygons;
                // value() yields an empty list when no polygons were asked for and the outer
                // vector was never sized.
                const auto shapes = work.polygons.value(f);
                const auto ranges = work.ranges.value(f);
                for (int k = 0; k < shapes.size(); ++k) {
                    auto polygon = std::make_shared<ServiceAreaPolygonImpl>();
                    polygon->setFromImpedanceCutoff(ranges.at(k).first);
                    polygon->setToImpedanceCutoff(ranges.at(k).second);
                    // A polygon without a shape is still appended with its range, so that the
                    // cutoffs stay complete.
                    if (!shapes.at(k).isEmpty())
                        polygon->setGeometry(std::dynamic_pointer_cast<PolygonImpl>(NetworkOutput::toOutput(
                            std::make_shared<PolygonImpl>(shapes.at(k), reference), output)));
                    polygons.append(polygon);
                }
                result->setResultPolygons(f, polygons);
                if (!returnPolylines)
                    continue;
                ServiceAreaResultImpl::Polylines polylines;
                for (const AreaPart &piece : work.pieces.value(f)) {
                    auto polyline = std::make_shared<ServiceAreaPolylineImpl>();
                    const auto &edge = network->edges().at(piece.edge);
                    polyline->setGeometry(std::dynamic_pointer_cast<PolylineImpl>(NetworkOutput::toOutput(
                        NetworkOutput::polyline(network->pathBetween(edge, piece.from, piece.to), reference),
                        output)));
                    // The same location object serves both ends. The from end is the one nearer
                    // the facility, even when travel is towards it.
                    NetworkDatabase::Location at;
                    at.edge = piece.edge;
                    at.fraction = piece.from;
                    polyline->setFromNetworkLocation(NetworkOutput::networkLocation(*network, at));
                    at.fraction = piece.to;
                    polyline->setToNetworkLocation(NetworkOutput::networkLocation(*network, at));
                    QHash<QString, double> fromCosts { { work.impedance, piece.costFrom } };
                    QHash<QString, double> toCosts { { work.impedance, piece.costTo } };
                    // A piece stores its sums only at from, so those at its far end are worked out
                    // here.
                    const QVector<double> toSums
                        = AreaSums { network.get(), work.attributes }.at(piece, piece.to);
                    for (int k = 0; k < work.accumulated.size(); ++k) {
                        fromCosts.insert(work.accumulated.at(k), piece.sums.at(k));
                        toCosts.insert(work.accumulated.at(k), toSums.at(k));
                    }
                    polyline->setCumulativeCosts(fromCosts, toCosts);
                    polylines.append(polyline);
                }
                result->setResultPolylines(f, polylines);
            }
            result->setFacilities(solved);
            result->setPointBarriers(pointBarriers);
            result->setPolylineBarriers(polylineBarriers);
            result->setPolygonBarriers(polygonBarriers);
            result->setMessages(work.messages);
            emit self->solveServiceAreaCompleted(answerId(answerAs, taskId), result);
        });
    remember(watcher);
    return watcher;
}

} // namespace QGVImpl
