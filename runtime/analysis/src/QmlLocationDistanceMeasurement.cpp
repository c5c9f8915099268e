/*
 * Connects a core distance measurement to QML: locations and unit system go in, three distances
 * come out. The base keeps the implementation, and the accessors cast it to the measurement type
 * at each call. Setters announce their own property, while the distances are announced only when
 * the core reports a new measurement.
 */
#include "QmlLocationDistanceMeasurement.h"

#include "DistanceImpl.h"
#include "LocationDistanceMeasurementImpl.h"
#include "PointImpl.h"
#include "QmlDistance.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"

// Delegates, so that a measurement created in QML also gets the connection made below.
QmlLocationDistanceMeasurement::QmlLocationDistanceMeasurement(QObject *parent)
    : QmlLocationDistanceMeasurement(std::make_shared<QGVImpl::LocationDistanceMeasurementImpl>(), parent)
{ }

QmlLocationDistanceMeasurement::QmlLocationDistanceMeasurement(
    const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent)
    : QmlAnalysis(impl, parent)
{
    if (auto *measurement = rtLocationDistanceMeasurementImpl()) {
        // The wrapper is the context object, so the connection ends with it even if the core
        // measurement lives on.
        connect(measurement, &QGVImpl::LocationDistanceMeasurementImpl::measurementChanged, this, [this] {
            // The core has one signal for the whole measurement, so each of the three properties
            // must be announced for its bindings to update.
            emit directDistanceChanged();
            emit horizontalDistanceChanged();
            emit verticalDistanceChanged();
        });
    }
}

QmlLocationDistanceMeasurement::~QmlLocationDistanceMeasurement() = default;

QGVImpl::LocationDistanceMeasurementImpl *
QmlLocationDistanceMeasurement::rtLocationDistanceMeasurementImpl() const
{
    return rtLocationDistanceMeasurementImplSP().get();
}

std::shared_ptr<QGVImpl::LocationDistanceMeasurementImpl>
QmlLocationDistanceMeasurement::rtLocationDistanceMeasurementImplSP() const
{
    // Gives null for an analysis of another kind, which is why the getters test the result.
    return std::dynamic_pointer_cast<QGVImpl::LocationDistanceMeasurementImpl>(rtAnalysisImplSP());
}

QmlPoint *QmlLocationDistanceMeasurement::startLocation() const
{
    // Holding the shared pointer keeps the implementation alive for the whole read.
    const auto impl = rtLocationDistanceMeasurementImplSP();
    return impl ? javaScriptOwned<QmlPoint>(impl->startLocation()) : nullptr;
}

void QmlLocationDistanceMeasurement::setStartLocation(QmlPoint *location)
{
    auto *impl = rtLocationDistanceMeasurementImpl();
    // Both location setters hand the property name, the core setter and the signal to this helper,
    // which decides whether to apply the value and emit.
    setPointValue(
        "startLocation", location,
        [impl](const std::shared_ptr<QGVImpl::PointImpl> &point) { impl->setStartLocation(point); },
        [this] { emit startLocationChanged(); });
}

QmlPoint *QmlLocationDistanceMeasurement::endLocation() const
{
    const auto impl = rtLocationDistanceMeasurementImplSP();
    return impl ? javaScriptOwned<QmlPoint>(impl->endLocation()) : nullptr;
}

void QmlLocationDistanceMeasurement::setEndLocation(QmlPoint *location)
{
    auto *impl = rtLocationDistanceMeasurementImpl();
    setPointValue(
        "endLocation", location,
        [impl](const std::shared_ptr<QGVImpl::PointImpl> &point) { impl->setEndLocation(point); },
        [this] { emit endLocationChanged(); });
}

QmlEnums::UnitSystem QmlLocationDistanceMeasurement::unitSystem() const
{
    const auto impl = rtLocationDistanceMeasurementImplSP();
    // Metric is the answer when there is no measurement to ask.
    return impl ? static_cast<QmlEnums::UnitSystem>(impl->unitSystem())
                : QmlEnums::UnitSystem::UnitSystemMetric;
}

void QmlLocationDistanceMeasurement::setUnitSystem(QmlEnums::UnitSystem unitSystem)
{
    auto *impl = rtLocationDistanceMeasurementImpl();
    // The null test is needed beside the comparison: without an implementation unitSystem()
    // answers metric, so writing metric would stop here anyway, but any other unit would go on to
    // the null pointer.
    if (!impl || unitSystem == this->unitSystem())
        return;
    // The cast needs both enums to number the units alike.
    impl->setUnitSystem(static_cast<Qelvo::TerrikRuntime::UnitSystem>(unitSystem));
    // The distances are not announced here; their signals wait for measurementChanged from the
    // core.
    emit unitSystemChanged();
}

QmlDistance *QmlLocationDistanceMeasurement::directDistance() const
{
    const auto impl = rtLocationDistanceMeasurementImplSP();
    return impl ? javaScriptOwned<QmlDistance>(impl->directDistance()) : nullptr;
}

QmlDistance *QmlLocationDistanceMeasurement::horizontalDistance() const
{
    const auto impl = rtLocationDistanceMeasurementImplSP();
    return impl ? javaScriptOwned<QmlDistance>(impl->horizontalDistance()) : nullptr;
}

QmlDistance *QmlLocationDistanceMeasurement::verticalDistance() const
{
    const auto impl = rtLocationDistanceMeasurementImplSP();
    return impl ? javaScriptOwned<QmlDistance>(impl->verticalDistance()) : nullptr;
}
