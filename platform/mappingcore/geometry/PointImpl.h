#pragma once

#include "GeometryImpl.h"

namespace QGVImpl {

// A point; empty while x or y is missing (NaN). It has z when z is a number, m alike.
class PointImpl : public GeometryImpl
{
    Q_OBJECT

public:
    PointImpl();
    PointImpl(double x, double y, const std::shared_ptr<SpatialReferenceImpl> &spatialReference = nullptr);
    PointImpl(double x, double y, double z,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference = nullptr);
    PointImpl(const Vertex &vertex, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    // Over a point model as it is, with no second one built from its vertex.
    PointImpl(const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    ~PointImpl() override;

    Qelvo::TerrikRuntime::GeometryType geometryType() const override;
    Vertex vertex() const { return model().firstVertex(); }
    double x() const { return vertex().x; }
    double y() const { return vertex().y; }
    double z() const { return vertex().z; }
    double m() const { return vertex().m; }
};

// A point's vertex; an empty one when there is no point.
inline Vertex vertexOf(const std::shared_ptr<PointImpl> &point)
{
    return point ? point->vertex() : Vertex();
}

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PointImpl>)
