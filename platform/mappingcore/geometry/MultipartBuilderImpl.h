#pragma once

#include "GeometryBuilderImpl.h"
#include "GeometryModel.h"

namespace QGVImpl {

class PartCollectionImpl;

// Base of the polyline and polygon builders.
class MultipartBuilderImpl : public GeometryBuilderImpl
{
    Q_OBJECT

public:
    ~MultipartBuilderImpl() override;

    bool isSketchValid() const override;
    bool hasZ() const override;
    bool hasM() const override;
    // Also the spatial reference of the builder's parts.
    void setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference) override;

    // The builder's own parts: edits through it change the sketch.
    std::shared_ptr<PartCollectionImpl> parts() const { return m_parts; }

protected:
    // minimumPoints: the points one part needs for a valid sketch.
    MultipartBuilderImpl(bool rings, int minimumPoints);
    // The points of the parts that have any.
    QVector<GeometryModel::Path> paths() const;

private:
    std::shared_ptr<PartCollectionImpl> m_parts;
    int m_minimumPoints;
};

} // namespace QGVImpl
