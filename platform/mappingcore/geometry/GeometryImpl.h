#pragma once

#include "GeometryModel.h"
#include "ObjectImpl.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <atomic>
#include <memory>

namespace QGVImpl {

class ChunkArena;
class EnvelopeImpl;
class GeosCache;
class SpatialReferenceImpl;

// A geometry value of the core: a model with its spatial reference (which may be none). Never changes
// once made. The default constructor makes a geometry of no known kind.
//
// JSON: {"type": "point"|"envelope"|"multipoint"|"polyline"|"polygon", "spatialReference": {...},
// "hasZ": true, "hasM": true (each only when true), then "x", "y", "z", "m" (point), "xMin" ... "mMax"
// (envelope), "points": [[x, y], ...] (multipoint) or "parts": [[[x, y], ...], ...] (polyline, and the
// rings of a polygon, not repeated closed). A position is [x, y], then z with hasZ, then m with hasM; a
// missing ordinate is null. Members the core does not read are kept as unknown and written back.
class GeometryImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GeometryImpl();
    ~GeometryImpl() override;

    // Null for text that is no JSON object, has no known "type", or has coordinates that are not numbers.
    static std::shared_ptr<GeometryImpl> fromJson(const QString &json);
    // The implementation class of the model's kind over it; null for a model of no known kind. With an
    // arena, the object's memory is taken from it.
    static std::shared_ptr<GeometryImpl> create(const GeometryModel &model,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference, ChunkArena *arena = nullptr);

    virtual Qelvo::TerrikRuntime::GeometryType geometryType() const;
    const GeometryModel &model() const { return m_model; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }

    int dimension() const { return m_model.dimension(); }
    bool isEmpty() const { return m_model.isEmpty(); }
    // The core has no curved segments.
    bool hasCurves() const { return false; }
    bool hasZ() const { return m_model.hasZ(); }
    bool hasM() const { return m_model.hasM(); }
    // The envelope around the vertices, with z and m ranges when the geometry has them; null when empty.
    std::shared_ptr<EnvelopeImpl> extent() const;

    // The box around the vertices that have x and y, kept from construction on; false when there is none.
    bool xyBox(double *xMin, double *yMin, double *xMax, double *yMax) const;

    // The GEOS form kept with the geometry for the engine's repeated use (see GeosCache).
    GeosCache &geosCache() const;

    // Same kind, vertices and spatial reference.
    bool operator==(const std::shared_ptr<GeometryImpl> &other) const;
    bool equalsWithTolerance(const std::shared_ptr<GeometryImpl> &other, double tolerance) const;

    virtual QString toJson() const;
    virtual QJsonObject unknownJson() const;
    virtual QJsonObject unsupportedJson() const;

protected:
    GeometryImpl(const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);

private:
    GeometryModel m_model;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    // Kept because relations and overlays test boxes first, many times over for one geometry.
    bool m_hasBox = false;
    double m_box[4] = { 0, 0, 0, 0 };
    QJsonObject m_unknownJson;
    // Made by the first thread that asks, then never replaced.
    mutable std::atomic<GeosCache *> m_geosCache { nullptr };
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GeometryImpl>)
