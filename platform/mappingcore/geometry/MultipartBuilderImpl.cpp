#include "MultipartBuilderImpl.h"

#include "PartCollectionImpl.h"
#include "PartImpl.h"

namespace QGVImpl {

MultipartBuilderImpl::MultipartBuilderImpl(bool rings, int minimumPoints)
    : m_parts(std::make_shared<PartCollectionImpl>(nullptr, rings))
    , m_minimumPoints(minimumPoints)
{ }

MultipartBuilderImpl::~MultipartBuilderImpl() = default;

bool MultipartBuilderImpl::isSketchValid() const
{
    for (int i = 0; i < m_parts->size(); ++i) {
        if (m_parts->part(i)->pointCount() >= m_minimumPoints)
            return true;
    }
    return false;
}

bool MultipartBuilderImpl::hasZ() const
{
    return GeometryModel::anyZ(paths());
}

bool MultipartBuilderImpl::hasM() const
{
    return GeometryModel::anyM(paths());
}

void MultipartBuilderImpl::setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    GeometryBuilderImpl::setSpatialReference(spatialReference);
    m_parts->setSpatialReference(spatialReference);
}

QVector<GeometryModel::Path> MultipartBuilderImpl::paths() const
{
    QVector<GeometryModel::Path> paths;
    for (int i = 0; i < m_parts->size(); ++i) {
        const GeometryModel::Path &points = m_parts->part(i)->vertices();
        if (!points.isEmpty())
            paths.append(points);
    }
    return paths;
}

} // namespace QGVImpl
