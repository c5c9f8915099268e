/*
 * Stores the four values of a search answer as given, without checking them; the header's
 * accessors hand them back.
 */
#include "ProximityResultImpl.h"

#include "PointImpl.h"

namespace QGVImpl {

ProximityResultImpl::ProximityResultImpl(
    const std::shared_ptr<PointImpl> &coordinate, double distance, int partIndex, int pointIndex)
    : m_coordinate(coordinate)
    , m_distance(distance)
    , m_partIndex(partIndex)
    , m_pointIndex(pointIndex)
{ }

ProximityResultImpl::~ProximityResultImpl() = default;

} // namespace QGVImpl
