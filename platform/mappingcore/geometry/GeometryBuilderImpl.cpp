/*
 * Does the work of a builder that does not depend on its kind: it keeps the spatial reference,
 * checks the kind of geometries handed in and takes the extent from a newly made geometry, while
 * subclasses hold the coordinates.
 */
#include "GeometryBuilderImpl.h"

#include "EnvelopeImpl.h"
#include "GeometryImpl.h"

namespace QGVImpl {

GeometryBuilderImpl::GeometryBuilderImpl() = default;

GeometryBuilderImpl::~GeometryBuilderImpl() = default;

std::shared_ptr<EnvelopeImpl> GeometryBuilderImpl::extent() const
{
    const std::shared_ptr<GeometryImpl> geometry = toGeometry();
    return geometry ? geometry->extent() : nullptr;
}

bool GeometryBuilderImpl::validateGeomeryType(const std::shared_ptr<GeometryImpl> &geometry) const
{
    return geometry && geometry->geometryType() == geometryKind();
}

void GeometryBuilderImpl::replaceGeometry(const std::shared_ptr<GeometryImpl> &geometry)
{
    if (!geometry) {
        replaceContent(nullptr);
        return;
    }
    if (!validateGeomeryType(geometry))
        return;
    // The reference is set before the content, so replaceContent() already finds the new one in
    // place.
    if (geometry->spatialReference())
        setSpatialReference(geometry->spatialReference());
    replaceContent(geometry);
}

void GeometryBuilderImpl::setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    m_spatialReference = spatialReference;
}

} // namespace QGVImpl
