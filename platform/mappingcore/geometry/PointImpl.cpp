/*
 * Turns each way of giving a point into one model plus a spatial reference for the base class. The
 * ordinate constructors fill a Vertex, with NaN for what was not given, and delegate to the one
 * that builds the point model.
 */
#include "PointImpl.h"

namespace QGVImpl {

PointImpl::PointImpl()
    : PointImpl(Vertex(), nullptr)
{ }

PointImpl::PointImpl(double x, double y, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : PointImpl(Vertex { x, y, qQNaN(), qQNaN() }, spatialReference)
{ }

PointImpl::PointImpl(
    double x, double y, double z, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : PointImpl(Vertex { x, y, z, qQNaN() }, spatialReference)
{ }

PointImpl::PointImpl(const Vertex &vertex, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : GeometryImpl(GeometryModel::point(vertex), spatialReference)
{ }

// The model's kind is not tested here, so callers must pass a point model.
PointImpl::PointImpl(
    const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : GeometryImpl(model, spatialReference)
{ }

PointImpl::~PointImpl() = default;

Qelvo::TerrikRuntime::GeometryType PointImpl::geometryType() const
{
    return Qelvo::TerrikRuntime::GeometryType::GeometryTypePoint;
}

} // namespace QGVImpl
