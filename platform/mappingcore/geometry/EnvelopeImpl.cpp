/*
 * Wraps a geometry model that is always of the envelope kind. The public constructors all end in
 * the one taking a model, which passes it through envelopeModel before the base class stores it.
 * The accessors then read the corners back from that model, so no bounds are kept here.
 */
#include "EnvelopeImpl.h"

#include "PointImpl.h"

namespace QGVImpl {

namespace {

GeometryModel envelopeModel(const GeometryModel &model)
{
    // Keeps the promise that lower() and upper() rely on, whatever model a caller passes in.
    if (model.type() == Qelvo::TerrikRuntime::GeometryType::GeometryTypeEnvelope)
        return model;
    return GeometryModel::envelope(Vertex(), Vertex());
}

} // namespace

EnvelopeImpl::EnvelopeImpl()
    : EnvelopeImpl(GeometryModel::envelope(Vertex(), Vertex()), nullptr)
{ }

// NaN for z and m marks them as absent, so the result is a flat envelope.
EnvelopeImpl::EnvelopeImpl(double xMin, double yMin, double xMax, double yMax,
    const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : EnvelopeImpl(
        GeometryModel::envelope({ xMin, yMin, qQNaN(), qQNaN() }, { xMax, yMax, qQNaN(), qQNaN() }),
        spatialReference)
{ }

EnvelopeImpl::EnvelopeImpl(
    const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    : GeometryImpl(envelopeModel(model), spatialReference)
{ }

EnvelopeImpl::EnvelopeImpl(
    const std::shared_ptr<PointImpl> &corner1, const std::shared_ptr<PointImpl> &corner2)
    : EnvelopeImpl(GeometryModel::envelope(vertexOf(corner1), vertexOf(corner2)),
        corner1 && corner1->spatialReference() ? corner1->spatialReference()
                                               : (corner2 ? corner2->spatialReference() : nullptr))
{ }

EnvelopeImpl::~EnvelopeImpl() = default;

Qelvo::TerrikRuntime::GeometryType EnvelopeImpl::geometryType() const
{
    return Qelvo::TerrikRuntime::GeometryType::GeometryTypeEnvelope;
}

Vertex EnvelopeImpl::lower() const
{
    // The first part holds the lower corner at index 0 and the upper at 1; value() yields a
    // default when an index is absent, where at() would not allow it.
    return model().parts().value(0).value(0);
}

Vertex EnvelopeImpl::upper() const
{
    return model().parts().value(0).value(1);
}

std::shared_ptr<PointImpl> EnvelopeImpl::center() const
{
    if (isEmpty())
        return nullptr;
    const Vertex low = lower();
    const Vertex high = upper();
    // A missing z or m bound is NaN and makes that middle value NaN as well.
    const Vertex middle { (low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2,
        (low.m + high.m) / 2 };
    return std::make_shared<PointImpl>(middle, spatialReference());
}

} // namespace QGVImpl
