/*
 * Holds a polygon model behind the multipart base and hands out its rings as a polyline. Both
 * constructors go through polygonModel, so the base gets nothing but a polygon model, and
 * toPolyline relies on that.
 */
#include "PolygonImpl.h"

namespace QGVImpl {

namespace {

GeometryModel polygonModel(const GeometryModel &model)
{
    if (model.type() == Qelvo::TerrikRuntime::GeometryType::GeometryTypePolygon)
        return model;
    return GeometryModel::polygon({}, false, false);
}

} // namespace

PolygonImpl::PolygonImpl()
    : PolygonImpl(GeometryModel::polygon({}, false, false), nullptr)
{ }

PolygonImpl::PolygonImpl(
    const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : MultipartImpl(polygonModel(model), spatialReference)
{ }

PolygonImpl::~PolygonImpl() = default;

Qelvo::TerrikRuntime::GeometryType PolygonImpl::geometryType() const
{
    return Qelvo::TerrikRuntime::GeometryType::GeometryTypePolygon;
}

// A new object on each call, with the polygon's own spatial reference.
std::shared_ptr<PolylineImpl> PolygonImpl::toPolyline() const
{
    return std::make_shared<PolylineImpl>(model().polygonToPolyline(), spatialReference());
}

} // namespace QGVImpl
