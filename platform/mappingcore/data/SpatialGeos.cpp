#include "SpatialGeos.h"

#include <geos_c.h>

#include <memory>
#include <vector>

namespace QGVImpl {

using Qelvo::TerrikRuntime::GeometryType;
using Qelvo::TerrikRuntime::SpatialRelationship;

namespace {

void geosMessage(const char *, void *) { }

GEOSCoordSequence *sequence(GEOSContextHandle_t h, const GeometryModel::Path &path, bool close)
{
    const bool addClose = close && !path.isEmpty() && path.first() != path.last();
    const unsigned size = unsigned(path.size() + (addClose ? 1 : 0));
    GEOSCoordSequence *seq = GEOSCoordSeq_create_r(h, size, 2);
    if (!seq)
        return nullptr;
    for (int i = 0; i < path.size(); ++i)
        GEOSCoordSeq_setXY_r(h, seq, unsigned(i), path.at(i).x, path.at(i).y);
    if (addClose)
        GEOSCoordSeq_setXY_r(h, seq, size - 1, path.first().x, path.first().y);
    return seq;
}

// Null when GEOS refuses the vertices (too few for a line or ring, for instance).
GEOSGeometry *toGeos(GEOSContextHandle_t h, const GeometryModel &model)
{
    if (model.isEmpty())
        return nullptr;
    switch (model.type()) {
    case GeometryType::GeometryTypePoint: {
        const Vertex v = model.firstVertex();
        return GEOSGeom_createPointFromXY_r(h, v.x, v.y);
    }
    case GeometryType::GeometryTypeEnvelope: {
        Vertex lo, hi;
        if (!model.bounds(&lo, &hi))
            return nullptr;
        return GEOSGeom_createRectangle_r(h, lo.x, lo.y, hi.x, hi.y);
    }
    case GeometryType::GeometryTypeMultipoint: {
        std::vector<GEOSGeometry *> points;
        for (const Vertex &v : model.parts().value(0)) {
            if (v.hasXY())
                points.push_back(GEOSGeom_createPointFromXY_r(h, v.x, v.y));
        }
        return GEOSGeom_createCollection_r(h, GEOS_MULTIPOINT, points.data(), unsigned(points.size()));
    }
    case GeometryType::GeometryTypePolyline: {
        std::vector<GEOSGeometry *> lines;
        for (const auto &part : model.parts()) {
            if (part.size() < 2)
                continue;
            if (GEOSGeometry *line = GEOSGeom_createLineString_r(h, sequence(h, part, false)))
                lines.push_back(line);
        }
        return GEOSGeom_createCollection_r(h, GEOS_MULTILINESTRING, lines.data(), unsigned(lines.size()));
    }
    case GeometryType::GeometryTypePolygon: {
        std::vector<GEOSGeometry *> rings;
        for (const auto &part : model.parts()) {
            if (part.size() < 3)
                continue;
            if (GEOSGeometry *ring = GEOSGeom_createLinearRing_r(h, sequence(h, part, true)))
                rings.push_back(ring);
        }
        if (rings.empty())
            return nullptr;
        // The first ring bounds the polygon, the others are its holes.
        return GEOSGeom_createPolygon_r(h, rings.front(), rings.data() + 1, unsigned(rings.size() - 1));
    }
    default:
        return nullptr;
    }
}

} // namespace

struct SpatialGeos::Filter::Private
{
    GEOSContextHandle_t handle = nullptr;
    GEOSGeometry *query = nullptr;
    const GEOSPreparedGeometry *prepared = nullptr;
    SpatialRelationship relationship;
    bool boxOnly = false;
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
    d->handle = GEOS_init_r();
    GEOSContext_setNoticeMessageHandler_r(d->handle, geosMessage, nullptr);
    GEOSContext_setErrorMessageHandler_r(d->handle, geosMessage, nullptr);
    if (!d->boxOnly) {
        d->query = toGeos(d->handle, query);
        if (d->query)
            d->prepared = GEOSPrepare_r(d->handle, d->query);
    }
}

SpatialGeos::Filter::~Filter()
{
    if (d->prepared)
        GEOSPreparedGeom_destroy_r(d->handle, d->prepared);
    if (d->query)
        GEOSGeom_destroy_r(d->handle, d->query);
    GEOS_finish_r(d->handle);
    delete d;
}

bool SpatialGeos::Filter::matches(const GeometryModel &geometry) const
{
    if (d->boxOnly) {
        Vertex lo, hi;
        return d->queryBounded && geometry.bounds(&lo, &hi) && lo.x <= d->upper.x && hi.x >= d->lower.x
            && lo.y <= d->upper.y && hi.y >= d->lower.y;
    }
    if (!d->prepared)
        return d->relationship == SpatialRelationship::SpatialRelationshipDisjoint;
    GEOSGeometry *g = toGeos(d->handle, geometry);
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
        answer = GEOSEquals_r(h, d->query, g);
        break;
    default:
        answer = 0;
    }
    GEOSGeom_destroy_r(h, g);
    return answer == 1;
}

} // namespace QGVImpl
