#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QMetaType>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;
class GeometryImpl;
class SpatialReferenceImpl;

// Base of the builders, which gather a geometry's values step by step. A sketch is valid once it makes a
// geometry of its kind: a point with x and y, an envelope with its four x and y bounds, a multipoint with a
// point, a polyline with a part of two points, a polygon with a part of three.
//
// A builder takes only a geometry of its own kind (validateGeomeryType); replacing the content with one
// takes its vertices and its spatial reference (one without keeps the builder's), and an empty pointer
// clears the content (the spatial reference stays).
class GeometryBuilderImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ~GeometryBuilderImpl() override;

    // The GeometryBuilderType value of the builder's kind.
    virtual Qelvo::TerrikRuntime::GeometryBuilderType geometryBuilderType() const = 0;
    virtual bool isSketchValid() const = 0;
    // The geometry of the sketch with the builder's spatial reference; null while the sketch is not valid.
    virtual std::shared_ptr<GeometryImpl> toGeometry() const = 0;
    virtual bool hasZ() const = 0;
    virtual bool hasM() const = 0;
    // True while the builder holds no coordinate at all (a point without x and y, an envelope without its
    // x and y bounds, no points in any part).
    virtual bool isEmpty() const = 0;
    // The envelope of the sketch; null while it has no valid geometry.
    std::shared_ptr<EnvelopeImpl> extent() const;

    // True for a geometry of the builder's own kind (spelled as the wrappers call it).
    bool validateGeomeryType(const std::shared_ptr<GeometryImpl> &geometry) const;
    // The geometry's vertices and spatial reference become the sketch; an empty pointer clears the sketch.
    // A geometry of another kind changes nothing.
    void replaceGeometry(const std::shared_ptr<GeometryImpl> &geometry);

    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    virtual void setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference);

protected:
    GeometryBuilderImpl();

    virtual Qelvo::TerrikRuntime::GeometryType geometryKind() const = 0;
    // Called with a geometry of the builder's kind, or null to clear.
    virtual void replaceContent(const std::shared_ptr<GeometryImpl> &geometry) = 0;

private:
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::GeometryBuilderImpl>)
