#pragma once

#include "GeometryImpl.h"

namespace QGVImpl {

class ImmutablePointCollectionImpl;

// Points in one list.
class MultipointImpl : public GeometryImpl
{
    Q_OBJECT

public:
    MultipointImpl();
    // A model of another kind gives the empty multipoint.
    MultipointImpl(const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    ~MultipointImpl() override;

    Qelvo::TerrikRuntime::GeometryType geometryType() const override;
    // A read-only copy of the points, with the multipoint's spatial reference.
    std::shared_ptr<ImmutablePointCollectionImpl> points() const;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::MultipointImpl>)
