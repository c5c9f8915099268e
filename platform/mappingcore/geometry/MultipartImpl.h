#pragma once

#include "GeometryImpl.h"

namespace QGVImpl {

class ImmutablePartCollectionImpl;

// Base of polylines and polygons: vertices grouped in parts.
class MultipartImpl : public GeometryImpl
{
    Q_OBJECT

public:
    ~MultipartImpl() override;

    // A read-only copy of the parts (a polygon's as rings), with the geometry's spatial reference.
    std::shared_ptr<ImmutablePartCollectionImpl> parts() const;

protected:
    MultipartImpl(const GeometryModel &model, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::MultipartImpl>)
