/*
 * Measures the direct, horizontal and vertical distance between two points and gives them in
 * metres or feet. The setters store their value and call remeasure(), which replaces all three
 * results, or clears them when either point has no WGS 84 position. It emits drawingChanged at
 * once, while measurementChanged follows from the event loop.
 */
#include "LocationDistanceMeasurementImpl.h"

#include "CameraImpl.h"
#include "DistanceImpl.h"
#include "LinearUnitImpl.h"
#include "PointImpl.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Geodesic.hpp>

#include <QMetaObject>

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::UnitSystem;

namespace {

constexpr int measurementMetreUnit = 9001;
constexpr int measurementFootUnit = 9002;
constexpr double measurementMetresPerFoot = 0.3048;

} // namespace

LocationDistanceMeasurementImpl::LocationDistanceMeasurementImpl()
    : AnalysisImpl(Qelvo::TerrikRuntime::AnalysisType::AnalysisTypeLocationDistanceMeasurement)
{ }

LocationDistanceMeasurementImpl::~LocationDistanceMeasurementImpl() = default;

void LocationDistanceMeasurementImpl::setStartLocation(const std::shared_ptr<PointImpl> &location)
{
    m_start = location;
    remeasure();
}

void LocationDistanceMeasurementImpl::setEndLocation(const std::shared_ptr<PointImpl> &location)
{
    m_end = location;
    remeasure();
}

void LocationDistanceMeasurementImpl::setUnitSystem(UnitSystem unitSystem)
{
    m_unitSystem = unitSystem;
    remeasure();
}

// Works in metres and degrees, whatever the unit system. remeasure() does the conversion
// afterwards.
LocationDistanceMeasurementImpl::Distances LocationDistanceMeasurementImpl::measure(
    double lon1, double lat1, double z1, double lon2, double lat2, double z2)
{
    Distances distances;
    const GeographicLib::Geodesic &geodesic = GeographicLib::Geodesic::WGS84();
    // Takes latitude before longitude and returns the length along the ellipsoid, in which the
    // heights play no part.
    geodesic.Inverse(lat1, lon1, lat2, lon2, distances.horizontal);
    const GeographicLib::Geocentric &earth = GeographicLib::Geocentric::WGS84();
    double x1 = 0, y1 = 0, c1 = 0, x2 = 0, y2 = 0, c2 = 0;
    earth.Forward(lat1, lon1, z1, x1, y1, c1);
    earth.Forward(lat2, lon2, z2, x2, y2, c2);
    // The straight line through space, so over long distances it can be shorter than the
    // horizontal one: for two points at height 0 and 100 km along the ellipsoid, by about 1 m.
    distances.direct = std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (c2 - c1) * (c2 - c1));
    // Without sign, so swapping start and end gives the same value.
    distances.vertical = std::fabs(z2 - z1);
    return distances;
}

void LocationDistanceMeasurementImpl::remeasure()
{
    double lon1 = 0, lat1 = 0, z1 = 0, lon2 = 0, lat2 = 0, z2 = 0;
    if (CameraImpl::toWgs84(m_start, lon1, lat1, z1) && CameraImpl::toWgs84(m_end, lon2, lat2, z2)) {
        const Distances metres = measure(lon1, lat1, z1, lon2, lat2, z2);
        const bool imperial = m_unitSystem == UnitSystem::UnitSystemImperial;
        // Factor from metres to the chosen unit: 10 m become 10 / 0.3048, about 32.81 feet.
        const double scale = imperial ? 1.0 / measurementMetresPerFoot : 1.0;
        const auto unit
            = std::make_shared<LinearUnitImpl>(imperial ? measurementFootUnit : measurementMetreUnit);
        // New objects are made each time, so an announcement still waiting in the queue keeps the
        // values it captured.
        m_direct = std::make_shared<DistanceImpl>(metres.direct * scale, unit);
        m_horizontal = std::make_shared<DistanceImpl>(metres.horizontal * scale, unit);
        m_vertical = std::make_shared<DistanceImpl>(metres.vertical * scale, unit);
    } else {
        // Null stands for no measurement, and the announcement below still goes out, with three
        // null pointers.
        m_direct.reset();
        m_horizontal.reset();
        m_vertical.reset();
    }
    emit drawingChanged();
    // Announced after the change, once per change, with the distances as they were then.
    QMetaObject::invokeMethod(
        this,
        [this, direct = m_direct, horizontal = m_horizontal, vertical = m_vertical] {
            // Two setters called in a row give two announcements, the first with the distances
            // from between the calls. Qt drops a queued call if this object is destroyed first, so
            // the captured pointer is not used after that.
            emit measurementChanged(direct, horizontal, vertical);
        },
        Qt::QueuedConnection);
}

} // namespace QGVImpl
