#pragma once

#include "GeometryImpl.h"
#include "GeosConversion.h"

#include <QList>

namespace QGVImpl {

class GeometryEngineImpl;

// What the geometry engine's operations share: argument checks that report as the engine does, and the
// hand-over to GEOS and back.
namespace EngineSupport {

using Geometry = std::shared_ptr<GeometryImpl>;

// False, with "Argument <name> is null" reported, for a null argument.
bool present(GeometryEngineImpl *engine, const void *argument, const char *name);
// False, with an error reported, when both have spatial references and they differ.
bool sameReference(GeometryEngineImpl *engine, const std::shared_ptr<SpatialReferenceImpl> &a,
    const std::shared_ptr<SpatialReferenceImpl> &b);
// The first of the geometries' spatial references that exists; false, with an error reported, when two
// that exist differ.
bool commonReference(GeometryEngineImpl *engine, const QList<Geometry> &geometries,
    std::shared_ptr<SpatialReferenceImpl> *common);
// True when both geometries have content and their bounding boxes do not meet: every relation but
// disjointness is false then, and their intersection empty, without asking GEOS.
bool boxesApart(const GeometryImpl &a, const GeometryImpl &b);
// Coordinates and distances GEOS takes: its arithmetic squares them, and GEOS 3.11 crashes on the
// overflow that larger ones cause.
constexpr double s_geosLimit = 1e150;
// False, with an error naming the argument, for a distance GEOS cannot take (NaN, or beyond the limit).
bool usableDistance(GeometryEngineImpl *engine, double distance, const QString &name);
// False, with the error reported, when a coordinate is beyond the limit.
bool withinGeosLimit(GeometryEngineImpl *engine, const GeometryImpl &geometry);
// The geometry in GEOS; null, with the error reported, when GEOS refuses it or a coordinate is beyond
// the limit.
GeosGeometry toGeos(GeometryEngineImpl *engine, const GeometryImpl &geometry);
// A GEOS geometry to read from: the one kept with the geometry when this thread may use it (see
// GeosCache), else a conversion of its own.
class GeosInput
{
public:
    GeosInput() = default;
    explicit GeosInput(const GEOSGeometry *kept)
        : m_kept(kept)
    { }
    explicit GeosInput(GeosGeometry converted)
        : m_converted(std::move(converted))
        , m_kept(m_converted.get())
    { }
    const GEOSGeometry *get() const { return m_kept; }
    explicit operator bool() const { return m_kept != nullptr; }

private:
    GeosGeometry m_converted;
    const GEOSGeometry *m_kept = nullptr;
};
// As toGeos, for reading only: null, with the error reported, where toGeos gives null.
GeosInput geosOf(GeometryEngineImpl *engine, const GeometryImpl &geometry);
// The geometry prepared in GEOS for this thread; null where it has none (use geosOf then).
const GEOSPreparedGeometry *preparedOf(const GeometryImpl &geometry);
// Takes the GEOS result: null, with GEOS's error reported, for a failed call; null for an empty result;
// otherwise a geometry of the dimension's kind (-1: the highest present).
Geometry fromGeos(GeometryEngineImpl *engine, GEOSGeometry *result, int dimension, bool singlePoint,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
// The geometry of the model; null for an empty one, as every engine answer.
Geometry made(const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
// Reports GEOS's last error, or the operation's name when GEOS gave none.
void reportGeos(GeometryEngineImpl *engine, const char *operation);
// A GEOS collection of the geometries that are not empty; null when one of them cannot be handed over
// (reported).
GeosGeometry collection(GeometryEngineImpl *engine, const QList<Geometry> &geometries);
// The model with new parts and z/m flags, of the same kind (an envelope's parts are its two corners).
GeometryModel withParts(
    const GeometryModel &kind, const QVector<GeometryModel::Path> &parts, bool hasZ, bool hasM);
// A polygon model of an envelope's rectangle (clockwise from the lower left); other models unchanged.
GeometryModel polygonOfEnvelope(const GeometryModel &model);
// The parts as runs of segments: a polygon's rings closed by their first vertex again.
QVector<GeometryModel::Path> segmentRuns(const GeometryModel &model);

} // namespace EngineSupport

} // namespace QGVImpl
