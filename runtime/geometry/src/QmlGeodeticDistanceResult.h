#pragma once

#include "QmlObject.h"

namespace QGVImpl {
class GeodeticDistanceResultImpl;
} // namespace QGVImpl

class QmlAngularUnit;
class QmlLinearUnit;

// The answer of GeometryEngine.distanceGeodetic ("GeodeticDistanceResult"); never changes. The units are new
// objects on every read.
class QmlGeodeticDistanceResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlAngularUnit *azimuthUnit READ azimuthUnit CONSTANT)
    Q_PROPERTY(QmlLinearUnit *distanceUnit READ distanceUnit CONSTANT)
    // Clockwise from north: leaving the first point, and onwards at the second.
    Q_PROPERTY(double azimuth1 READ azimuth1 CONSTANT)
    Q_PROPERTY(double azimuth2 READ azimuth2 CONSTANT)
    Q_PROPERTY(double distance READ distance CONSTANT)

public:
    QmlGeodeticDistanceResult(
        const std::shared_ptr<QGVImpl::GeodeticDistanceResultImpl> &result, QObject *parent);
    ~QmlGeodeticDistanceResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QmlAngularUnit *azimuthUnit() const;
    QmlLinearUnit *distanceUnit() const;
    double azimuth1() const;
    double azimuth2() const;
    double distance() const;

    QGVImpl::GeodeticDistanceResultImpl *rtGeodeticDistanceResultImpl() { return m_result.get(); }
    const QGVImpl::GeodeticDistanceResultImpl *rtGeodeticDistanceResultImpl() const { return m_result.get(); }
    std::shared_ptr<QGVImpl::GeodeticDistanceResultImpl> rtGeodeticDistanceResultImplSP() const
    {
        return m_result;
    }

private:
    std::shared_ptr<QGVImpl::GeodeticDistanceResultImpl> m_result;
};
