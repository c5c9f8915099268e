/*
 * Tests many geometries against one query geometry through GEOS. The constructor does the costly
 * part once, converting and preparing the query geometry; matches then converts each candidate,
 * asks one predicate and frees the candidate again. The two envelope relations need no GEOS
 * geometry and compare bounding boxes instead. The GEOS handle taken at construction serves for
 * the later calls and the cleanup.
 */
#include "SpatialGeos.h"

#include "GeosConversion.h"

#include <memory>
#include <vector>

namespace QGVImpl {

using Qelvo::TerrikRuntime::GeometryType;
using Qelvo::TerrikRuntime::SpatialRelationship;

struct SpatialGeos::Filter::Private
{
    GEOSContextHandle_t handle = nullptr;
    GEOSGeometry *query = nullptr;
    const GEOSPreparedGeometry *prepared = nullptr;
    SpatialRelationship relationship;
    bool boxOnly = false;
    // False when the query geometry has no extent; a box relation then matches nothing.
    bool queryBounded = false;
    Vertex lower, upper;
};

SpatialGeos::Filter::Filter(const GeometryModel &query, SpatialRelationship relationship)
    : d(new Private)
{
    d->relationship = relationship;
    d->boxOnly = relationship == SpatialRelationship::SpatialRelationshipEnvelopeIntersects
        || relationship == SpatialRelationship::SpatialRelationshipIndexIntersects;
    d->queryBounded = query.bounds(&d->lower, &d->upper);
    // The filter runs on the thread that made it, in that thread's GEOS context.
    d->handle = GeosContext::current();
    if (!d->boxOnly && !query.isEmpty()) {
        d->query = GeosConversion::toGeos(query).release();
        if (d->query)
            d->prepared = GEOSPrepare_r(d->handle, d->query);
    }
}

SpatialGeos::Filter::~Filter()
{
    // The prepared form refers to the query geometry, so it has to go first.
    if (d->prepared)
        GEOSPreparedGeom_destroy_r(d->handle, d->prepared);
    if (d->query)
        GEOSGeom_destroy_r(d->handle, d->query);
    delete d;
}

bool SpatialGeos::Filter::matches(const GeometryModel &geometry) const
{
    if (d->boxOnly) {
        // The comparisons include the edges: boxes spanning 0 to 10 and 10 to 20 in x meet at 10
        // and match if they also meet in y.
        Vertex lo, hi;
        return d->queryBounded && geometry.bounds(&lo, &hi) && lo.x <= d->upper.x && hi.x >= d->lower.x
            && lo.y <= d->upper.y && hi.y >= d->lower.y;
    }
    // An empty geometry shares no point with another one, so only Disjoint holds; the same goes
    // for an empty candidate below.
    if (!d->prepared)
        return d->relationship == SpatialRelationship::SpatialRelationshipDisjoint;
    GEOSGeometry *g = geometry.isEmpty() ? nullptr : GeosConversion::toGeos(geometry).release();
    if (!g)
        return d->relationship == SpatialRelationship::SpatialRelationshipDisjoint;
    char answer = 0;
    const auto *q = d->prepared;
    auto *h = d->handle;
    // The prepared query geometry answers the converse relation: "g within q" is "q contains g".
    switch (d->relationship) {
    case SpatialRelationship::SpatialRelationshipIntersects:
        answer = GEOSPreparedIntersects_r(h, q, g);
        break;
    case SpatialRelationship::SpatialRelationshipDisjoint:
        answer = GEOSPreparedDisjoint_r(h, q, g);
        break;
    case SpatialRelationship::SpatialRelationshipTouches:
        answer = GEOSPreparedTouches_r(h, q, g);
        break;
    case SpatialRelationship::SpatialRelationshipCrosses:
        answer = GEOSPreparedCrosses_r(h, q, g);
        break;
    case SpatialRelationship::SpatialRelationshipWithin:
        answer = GEOSPreparedContains_r(h, q, g);
        break;
    case SpatialRelationship::SpatialRelationshipContains:
        answer = GEOSPreparedWithin_r(h, q, g);
        break;
    case SpatialRelationship::SpatialRelationshipOverlaps:
        answer = GEOSPreparedOverlaps_r(h, q, g);
        break;
    case SpatialRelationship::SpatialRelationshipEquals:
        // Runs on the plain query geometry, not the prepared one. Equality is symmetric, so the
        // argument order does not matter here.
        answer = GEOSEquals_r(h, d->query, g);
        break;
    default:
        answer = 0;
    }
    GEOSGeom_destroy_r(h, g);
    // GEOS predicates return 1 for true, 0 for false and 2 for an exception. Comparing with 1
    // keeps a failed test from counting as a match, which a plain conversion to bool would not.
    return answer == 1;
}

} // namespace QGVImpl
