#pragma once

#include "ObjectImpl.h"
#include "Vertex.h"

#include <QMetaType>
#include <QVector>

#include <memory>

namespace QGVImpl {

class PointImpl;
class SpatialReferenceImpl;

// A read-only list of points that share one spatial reference. Points are kept as vertices; each read
// makes a point of the collection's spatial reference. Indexes out of range give null or -1.
class ImmutablePointCollectionImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ImmutablePointCollectionImpl();
    ImmutablePointCollectionImpl(
        const QVector<Vertex> &points, const std::shared_ptr<SpatialReferenceImpl> &spatialReference);
    ~ImmutablePointCollectionImpl() override;

    int size() const { return m_points.size(); }
    bool isEmpty() const { return m_points.isEmpty(); }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    std::shared_ptr<PointImpl> point(int index) const;
    // The first point with the same ordinates; -1 for none or a null point.
    int indexOf(const std::shared_ptr<PointImpl> &point) const;
    const QVector<Vertex> &vertices() const { return m_points; }

protected:
    QVector<Vertex> m_points;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::ImmutablePointCollectionImpl>)
