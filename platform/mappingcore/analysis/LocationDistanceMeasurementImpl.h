#pragma once

#include "AnalysisImpl.h"

#include <memory>

namespace QGVImpl {

class DistanceImpl;
class PointImpl;

// Distances between two locations (taken in WGS 84, z in metres above the ellipsoid, a missing z as 0):
// horizontal, the geodesic distance on the WGS 84 ellipsoid (GeographicLib's Geodesic::Inverse); direct,
// the straight distance between the two geocentric positions; vertical, the absolute difference of z. In
// metres for the metric unit system, in international feet for the imperial one (the default: metric).
// measurementChanged comes queued once after every change of an end or of the unit system; while an end is
// missing (or PROJ cannot take it to WGS 84) there are no distances.
class LocationDistanceMeasurementImpl : public AnalysisImpl
{
    Q_OBJECT

public:
    LocationDistanceMeasurementImpl();
    ~LocationDistanceMeasurementImpl() override;

    std::shared_ptr<PointImpl> startLocation() const { return m_start; }
    void setStartLocation(const std::shared_ptr<PointImpl> &location);
    std::shared_ptr<PointImpl> endLocation() const { return m_end; }
    void setEndLocation(const std::shared_ptr<PointImpl> &location);
    Qelvo::TerrikRuntime::UnitSystem unitSystem() const { return m_unitSystem; }
    void setUnitSystem(Qelvo::TerrikRuntime::UnitSystem unitSystem);

    std::shared_ptr<DistanceImpl> directDistance() const { return m_direct; }
    std::shared_ptr<DistanceImpl> horizontalDistance() const { return m_horizontal; }
    std::shared_ptr<DistanceImpl> verticalDistance() const { return m_vertical; }

    struct Distances
    {
        double direct = 0.0;
        double horizontal = 0.0;
        double vertical = 0.0;
    };
    // The three distances in metres between two WGS 84 positions (degrees, metres). Any thread.
    static Distances measure(double lon1, double lat1, double z1, double lon2, double lat2, double z2);

signals:
    void measurementChanged(const std::shared_ptr<QGVImpl::DistanceImpl> &direct,
        const std::shared_ptr<QGVImpl::DistanceImpl> &horizontal,
        const std::shared_ptr<QGVImpl::DistanceImpl> &vertical);

private:
    void remeasure();

    std::shared_ptr<PointImpl> m_start;
    std::shared_ptr<PointImpl> m_end;
    Qelvo::TerrikRuntime::UnitSystem m_unitSystem = Qelvo::TerrikRuntime::UnitSystem::UnitSystemMetric;
    std::shared_ptr<DistanceImpl> m_direct;
    std::shared_ptr<DistanceImpl> m_horizontal;
    std::shared_ptr<DistanceImpl> m_vertical;
};

} // namespace QGVImpl
