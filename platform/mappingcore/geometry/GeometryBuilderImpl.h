#pragma once

#include "ObjectImpl.h"

#include <QMetaType>

#include <memory>

namespace QGVImpl {

class GeometryImpl;
class SpatialReferenceImpl;

// Base of the builders, which gather a geometry's values step by step. A sketch is valid once it makes a
// geometry of its kind: a point with x and y, an envelope with its four x and y bounds, a multipoint with a
// point, a polyline with a part of two points, a polygon with a part of three.
class GeometryBuilderImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ~GeometryBuilderImpl() override;

    virtual bool isSketchValid() const = 0;
    // The geometry of the sketch with the builder's spatial reference; null while the sketch is not valid.
    virtual std::shared_ptr<GeometryImpl> toGeometry() const = 0;
    virtual bool hasZ() const = 0;
    virtual bool hasM() const = 0;

    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    virtual void setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference);

protected:
    GeometryBuilderImpl();

private:
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
};

} // namespace QGVImpl
