#pragma once

#include "ObjectImpl.h"

#include <memory>

namespace QGVImpl {

class AngularUnitImpl;
class LinearUnitImpl;

// The answer of distanceGeodetic: the distance in its unit and the azimuths in theirs, clockwise from north.
// azimuth1 leaves the first point towards the second; azimuth2 is the forward azimuth at the second point.
// Never changes once made.
class GeodeticDistanceResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GeodeticDistanceResultImpl(double distance, const std::shared_ptr<LinearUnitImpl> &distanceUnit,
        double azimuth1, double azimuth2, const std::shared_ptr<AngularUnitImpl> &azimuthUnit);
    ~GeodeticDistanceResultImpl() override;

    double distance() const { return m_distance; }
    double azimuth1() const { return m_azimuth1; }
    double azimuth2() const { return m_azimuth2; }
    std::shared_ptr<LinearUnitImpl> distanceUnit() const { return m_distanceUnit; }
    std::shared_ptr<AngularUnitImpl> azimuthUnit() const { return m_azimuthUnit; }

private:
    double m_distance;
    std::shared_ptr<LinearUnitImpl> m_distanceUnit;
    double m_azimuth1;
    double m_azimuth2;
    std::shared_ptr<AngularUnitImpl> m_azimuthUnit;
};

} // namespace QGVImpl
