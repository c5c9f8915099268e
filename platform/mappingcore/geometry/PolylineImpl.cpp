/*
 * Holds a polyline model behind the multipart base class; both constructors end in polylineModel.
 */
#include "PolylineImpl.h"

namespace QGVImpl {

namespace {

// Keeps the base from getting a model that disagrees with geometryType(): a polygon model, say, is
// replaced by a polyline with no parts and without z and m.
GeometryModel polylineModel(const GeometryModel &model)
{
    if (model.type() == Qelvo::TerrikRuntime::GeometryType::GeometryTypePolyline)
        return model;
    return GeometryModel::polyline({}, false, false);
}

} // namespace

PolylineImpl::PolylineImpl()
    : PolylineImpl(GeometryModel::polyline({}, false, false), nullptr)
{ }

PolylineImpl::PolylineImpl(
    const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : MultipartImpl(polylineModel(model), spatialReference)
{ }

PolylineImpl::~PolylineImpl() = default;

Qelvo::TerrikRuntime::GeometryType PolylineImpl::geometryType() const
{
    return Qelvo::TerrikRuntime::GeometryType::GeometryTypePolyline;
}

} // namespace QGVImpl
