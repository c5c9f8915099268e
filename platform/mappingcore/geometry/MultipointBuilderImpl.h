#pragma once

#include "GeometryBuilderImpl.h"

namespace QGVImpl {

class PointCollectionImpl;

class MultipointBuilderImpl : public GeometryBuilderImpl
{
    Q_OBJECT

public:
    MultipointBuilderImpl();
    ~MultipointBuilderImpl() override;

    bool isSketchValid() const override;
    std::shared_ptr<GeometryImpl> toGeometry() const override;
    bool hasZ() const override;
    bool hasM() const override;
    // Also the spatial reference of the builder's points.
    void setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference) override;

    // The builder's own points: edits through it change the sketch.
    std::shared_ptr<PointCollectionImpl> points() const { return m_points; }

private:
    std::shared_ptr<PointCollectionImpl> m_points;
};

} // namespace QGVImpl
