#pragma once

#include "ObjectImpl.h"

#include <QMetaType>

#include <memory>

namespace QGVImpl {

class PointImpl;

// The answer of a nearest-coordinate or nearest-vertex search: the coordinate found, its distance from the
// point searched from, the index of its part, and the index of the vertex in that part when the coordinate
// is a vertex (npos otherwise). Never changes once made.
class ProximityResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ProximityResultImpl(
        const std::shared_ptr<PointImpl> &coordinate, double distance, int partIndex, int pointIndex);
    ~ProximityResultImpl() override;

    std::shared_ptr<PointImpl> coordinate() const { return m_coordinate; }
    double distance() const { return m_distance; }
    int partIndex() const { return m_partIndex; }
    int pointIndex() const { return m_pointIndex; }
    static int npos() { return -1; }

private:
    std::shared_ptr<PointImpl> m_coordinate;
    double m_distance;
    int m_partIndex;
    int m_pointIndex;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::ProximityResultImpl>)
