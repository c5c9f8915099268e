#pragma once

#include "GeometryBuilderImpl.h"

namespace QGVImpl {

class PointCollectionImpl;

// Builds a multipoint over a point collection of its own, or one handed to it (setPoints shares it; a null
// collection gives the builder a new empty one).
class MultipointBuilderImpl : public GeometryBuilderImpl
{
    Q_OBJECT

public:
    MultipointBuilderImpl();
    ~MultipointBuilderImpl() override;

    Qelvo::TerrikRuntime::GeometryBuilderType geometryBuilderType() const override;
    bool isSketchValid() const override;
    std::shared_ptr<GeometryImpl> toGeometry() const override;
    bool hasZ() const override;
    bool hasM() const override;
    bool isEmpty() const override;
    // Also the spatial reference of the builder's points.
    void setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference) override;

    // The builder's own points: edits through it change the sketch.
    std::shared_ptr<PointCollectionImpl> points() const { return m_points; }
    void setPoints(const std::shared_ptr<PointCollectionImpl> &points);

protected:
    Qelvo::TerrikRuntime::GeometryType geometryKind() const override;
    void replaceContent(const std::shared_ptr<GeometryImpl> &geometry) override;

private:
    std::shared_ptr<PointCollectionImpl> m_points;
};

} // namespace QGVImpl
