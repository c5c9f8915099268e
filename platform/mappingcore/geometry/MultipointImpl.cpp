/*
 * Keeps a multipoint's points as the model's first path and hands them out as a read-only
 * collection; the constructors see to it that the model is of the multipoint kind.
 */
#include "MultipointImpl.h"

#include "ImmutablePointCollectionImpl.h"

namespace QGVImpl {

namespace {

GeometryModel multipointModel(const GeometryModel &model)
{
    // Checked before the base class is built, so the base receives a model that fits
    // geometryType().
    if (model.type() == Qelvo::TerrikRuntime::GeometryType::GeometryTypeMultipoint)
        return model;
    return GeometryModel::multipoint({}, false, false);
}

} // namespace

MultipointImpl::MultipointImpl()
    : MultipointImpl(GeometryModel::multipoint({}, false, false), nullptr)
{ }

MultipointImpl::MultipointImpl(
    const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : GeometryImpl(multipointModel(model), spatialReference)
{ }

MultipointImpl::~MultipointImpl() = default;

Qelvo::TerrikRuntime::GeometryType MultipointImpl::geometryType() const
{
    return Qelvo::TerrikRuntime::GeometryType::GeometryTypeMultipoint;
}

std::shared_ptr<ImmutablePointCollectionImpl> MultipointImpl::points() const
{
    // A model without paths reads as an empty list.
    return std::make_shared<ImmutablePointCollectionImpl>(model().parts().value(0), spatialReference());
}

} // namespace QGVImpl
