#pragma once

#include "ImmutablePointCollectionImpl.h"

#include <QList>

namespace QGVImpl {

// An editable list of points. A point without x and y is not taken (-1, or no change); an index out of
// range changes nothing. The core stores coordinates only: the spatial reference of a point added is not
// compared with the collection's.
class PointCollectionImpl : public ImmutablePointCollectionImpl
{
    Q_OBJECT

public:
    explicit PointCollectionImpl(const std::shared_ptr<SpatialReferenceImpl> &spatialReference = nullptr);
    ~PointCollectionImpl() override;

    void setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference);

    // Each answers the new point's index, or -1.
    int addPoint(const std::shared_ptr<PointImpl> &point);
    int addPoint(double x, double y);
    int addPoint(double x, double y, double z);
    // Points without x and y are left out.
    void addPoints(const QList<std::shared_ptr<PointImpl>> &points);
    void addPoints(const std::shared_ptr<ImmutablePointCollectionImpl> &points);
    // index may be the size, which appends.
    void insertPoint(int index, const std::shared_ptr<PointImpl> &point);
    void insertPoint(int index, double x, double y);
    void insertPoint(int index, double x, double y, double z);
    void setPoint(int index, const std::shared_ptr<PointImpl> &point);
    void removePoint(int index);
    void removeAll();

private:
    int add(const Vertex &vertex);
    void insert(int index, const Vertex &vertex);
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PointCollectionImpl>)
