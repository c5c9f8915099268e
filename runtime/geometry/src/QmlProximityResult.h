#pragma once

#include "QmlObject.h"

namespace QGVImpl {
class ProximityResultImpl;
} // namespace QGVImpl

class QmlPoint;

// The answer of GeometryEngine.nearestCoordinate and nearestVertex ("ProximityResult"); never changes.
class QmlProximityResult : public QmlObject
{
    Q_OBJECT

    // A new point on every read.
    Q_PROPERTY(QmlPoint *coordinate READ coordinate CONSTANT)
    Q_PROPERTY(double distance READ distance CONSTANT)
    Q_PROPERTY(int partIndex READ partIndex CONSTANT)
    // The vertex's index when the coordinate is a vertex, npos otherwise.
    Q_PROPERTY(int pointIndex READ pointIndex CONSTANT)
    Q_PROPERTY(int npos READ npos CONSTANT)

public:
    QmlProximityResult(const std::shared_ptr<QGVImpl::ProximityResultImpl> &result, QObject *parent);
    ~QmlProximityResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QmlPoint *coordinate() const;
    double distance() const;
    int partIndex() const;
    int pointIndex() const;
    int npos() const;

    QGVImpl::ProximityResultImpl *rtProximityResultImpl() { return m_result.get(); }
    const QGVImpl::ProximityResultImpl *rtProximityResultImpl() const { return m_result.get(); }
    std::shared_ptr<QGVImpl::ProximityResultImpl> rtProximityResultImplSP() const { return m_result; }

private:
    std::shared_ptr<QGVImpl::ProximityResultImpl> m_result;
};
