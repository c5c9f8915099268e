#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QMetaType>

#include <memory>

namespace QGVImpl {

class PointImpl;
class SpatialReferenceImpl;

// A piece of a part between two points; never changes once made. This base is a segment of no known kind.
// Either point may be missing.
class SegmentImpl : public ObjectImpl
{
    Q_OBJECT

public:
    SegmentImpl(const std::shared_ptr<PointImpl> &startPoint, const std::shared_ptr<PointImpl> &endPoint,
        const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    ~SegmentImpl() override;

    virtual Qelvo::TerrikRuntime::SegmentType segmentType() const;
    std::shared_ptr<PointImpl> startPoint() const { return m_startPoint; }
    std::shared_ptr<PointImpl> endPoint() const { return m_endPoint; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    // Both points exist and have the same ordinates.
    bool isClosed() const;

    // Same kind, same ordinates at both ends (a missing point equals only a missing one) and the same
    // spatial reference.
    bool operator==(const std::shared_ptr<SegmentImpl> &other) const;

private:
    std::shared_ptr<PointImpl> m_startPoint;
    std::shared_ptr<PointImpl> m_endPoint;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::SegmentImpl>)
