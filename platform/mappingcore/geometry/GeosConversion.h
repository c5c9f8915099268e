#pragma once

#include "GeometryModel.h"

#include <geos_c.h>

#include <QString>

#include <memory>
#include <thread>

namespace QGVImpl {

// The calling thread's GEOS context: GEOS contexts must not be shared between threads, so each thread gets
// its own on first use. GEOS's notices are dropped; its last error message is kept for the caller.
class GeosContext
{
public:
    static GEOSContextHandle_t current();
    // The last error GEOS reported on this thread, then forgotten; empty when none.
    static QString takeError();
};

struct GeosDeleter
{
    void operator()(GEOSGeometry *geometry) const { GEOSGeom_destroy_r(GeosContext::current(), geometry); }
};

// A GEOS geometry of the calling thread's context, destroyed with its holder.
using GeosGeometry = std::unique_ptr<GEOSGeometry, GeosDeleter>;

// The GEOS form of a geometry that never changes, kept with it for the thread that first asks: GEOS
// geometries (and prepared ones all the more) compute and keep things as they are used, so they are not
// shared between threads. On any other thread the getters answer null and the caller converts for itself.
class GeosCache
{
public:
    GeosCache();
    ~GeosCache();
    GeosCache(const GeosCache &) = delete;
    GeosCache &operator=(const GeosCache &) = delete;

    // The model's GEOS form, converted on the first call; null on another thread, or when GEOS refuses it.
    const GEOSGeometry *geometry(const GeometryModel &model);
    // The same prepared for repeated predicates; null as geometry().
    const GEOSPreparedGeometry *prepared(const GeometryModel &model);

private:
    const std::thread::id m_owner;
    bool m_converted = false;
    GEOSGeometry *m_geometry = nullptr;
    const GEOSPreparedGeometry *m_prepared = nullptr;
};

// The one converter between the core's geometry model and GEOS geometries, for the geometry engine and the
// feature store's spatial filter.
//
// To GEOS: a point is a point, a multipoint a multipoint, a polyline a (multi)linestring, an envelope its
// rectangle, a polygon a (multi)polygon whose rings are sorted by nesting: a ring inside an odd number of
// other rings is a hole of the smallest ring around it, any other ring is an outer ring. Vertices without x
// and y are left out, as are runs of fewer than two points and rings of fewer than three; z goes along when
// the model has it (GEOS has no m). An empty model gives an empty geometry of its kind.
//
// From GEOS: the components of one dimension are gathered into one model of that dimension's kind: points
// a multipoint (a point when asked for and there is exactly one), lines a polyline, polygons a polygon with
// each outer ring followed by its holes.
class GeosConversion
{
public:
    GeosConversion() = delete;

    // Null only when GEOS refuses the vertices.
    static GeosGeometry toGeos(const GeometryModel &model);
    // dimension -1 takes the highest dimension present.
    static GeometryModel fromGeos(const GEOSGeometry *geometry, int dimension = -1, bool singlePoint = false);
    // The area GEOS gives for a polygon model of one ring whose vertices all have x and y, computed as
    // GEOS computes it (the ring as toGeos hands it over, GEOS's shoelace) without building the polygon;
    // false for any other model.
    static bool singleRingArea(const GeometryModel &model, double *area);
    // The dimensions of the non-empty components, as bits (1 << dimension).
    static int dimensions(const GEOSGeometry *geometry);
    static int highestDimension(const GEOSGeometry *geometry);
};

} // namespace QGVImpl
