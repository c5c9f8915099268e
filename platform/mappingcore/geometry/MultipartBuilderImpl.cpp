/*
 * Collects points into parts for sketches of several runs or rings. The coordinate overloads and
 * the point overload meet in add(), which puts the vertex in the last part; the state questions
 * read the parts back, through paths() or part by part. The builder and its part collection each
 * hold a spatial reference, and setSpatialReference changes both. Loading a geometry empties the
 * collection and refills it in place.
 */
#include "MultipartBuilderImpl.h"

#include "GeometryImpl.h"
#include "PartCollectionImpl.h"
#include "PartImpl.h"
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"

namespace QGVImpl {

MultipartBuilderImpl::MultipartBuilderImpl(bool rings, int minimumPoints)
    : m_parts(std::make_shared<PartCollectionImpl>(nullptr, rings))
    , m_rings(rings)
    , m_minimumPoints(minimumPoints)
{ }

MultipartBuilderImpl::~MultipartBuilderImpl() = default;

bool MultipartBuilderImpl::isSketchValid() const
{
    for (int i = 0; i < m_parts->size(); ++i) {
        // One part with enough points will do: with a minimum of 3, parts of 2 and 4 points are
        // valid.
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

bool MultipartBuilderImpl::isEmpty() const
{
    return paths().isEmpty();
}

void MultipartBuilderImpl::setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
{
    GeometryBuilderImpl::setSpatialReference(spatialReference);
    m_parts->setSpatialReference(spatialReference);
}

void MultipartBuilderImpl::setParts(const std::shared_ptr<PartCollectionImpl> &parts)
{
    m_parts = parts ? parts : std::make_shared<PartCollectionImpl>(spatialReference(), m_rings);
}

int MultipartBuilderImpl::addPoint(const std::shared_ptr<PointImpl> &point)
{
    if (!point)
        return -1;
    const auto mine = spatialReference();
    const auto theirs = point->spatialReference();
    if (mine && theirs && !SpatialReferenceImpl::equal(mine, theirs))
        return -1;
    return add(point->vertex());
}

int MultipartBuilderImpl::addPoint(double x, double y)
{
    return add({ x, y, qQNaN(), qQNaN() });
}

int MultipartBuilderImpl::addPoint(double x, double y, double z)
{
    return add({ x, y, z, qQNaN() });
}

void MultipartBuilderImpl::addPoints(const QList<std::shared_ptr<PointImpl>> &points)
{
    for (const std::shared_ptr<PointImpl> &point : points)
        addPoint(point);
}

int MultipartBuilderImpl::add(const Vertex &vertex)
{
    if (!vertex.hasXY())
        return -1;
    if (m_parts->isEmpty())
        m_parts->addPart(std::make_shared<PartImpl>(spatialReference(), m_rings));
    // Read back from the collection, since addPart stores a copy: a point added to the part made
    // above would not reach the sketch.
    const std::shared_ptr<PartImpl> last = m_parts->part(m_parts->size() - 1);
    return last->addPoint(std::make_shared<PointImpl>(vertex, spatialReference()));
}

QVector<GeometryModel::Path> MultipartBuilderImpl::paths() const
{
    QVector<GeometryModel::Path> paths;
    for (int i = 0; i < m_parts->size(); ++i) {
        // The reference outlives the temporary pointer because the collection still owns the part.
        const GeometryModel::Path &points = m_parts->part(i)->vertices();
        if (!points.isEmpty())
            paths.append(points);
    }
    return paths;
}

void MultipartBuilderImpl::replaceContent(const std::shared_ptr<GeometryImpl> &geometry)
{
    // Clears the collection object and does not swap it, so holders of parts() see the new
    // content.
    m_parts->removeAll();
    if (!geometry)
        return;
    for (const GeometryModel::Path &path : geometry->model().parts()) {
        auto part = std::make_shared<PartImpl>(spatialReference(), m_rings);
        for (const Vertex &vertex : path)
            part->addPoint(std::make_shared<PointImpl>(vertex, spatialReference()));
        // Added after its points, because the collection copies the part as it is at this moment.
        m_parts->addPart(part);
    }
}

} // namespace QGVImpl
