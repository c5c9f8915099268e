/*
 * Wraps a distance with its unit as a geoprocessing parameter for QML. Distance and unit number
 * are changed inside the shared core object, so another wrapper over it reads the new value but
 * emits no signal. Assigning a unit object works differently: it builds a new core object and puts
 * it in place of the former one.
 */
#include "QmlGeoprocessingLinearUnit.h"

#include "GeoprocessingParameterImpl.h"
#include "LinearUnitImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLinearUnit.h"

QmlGeoprocessingLinearUnit::QmlGeoprocessingLinearUnit(QObject *parent)
    : QmlGeoprocessingParameter(std::make_shared<QGVImpl::GeoprocessingLinearUnitImpl>(), parent)
{ }

QmlGeoprocessingLinearUnit::QmlGeoprocessingLinearUnit(
    const std::shared_ptr<QGVImpl::GeoprocessingLinearUnitImpl> &impl, QObject *parent)
    : QmlGeoprocessingParameter(impl, parent)
{ }

QmlGeoprocessingLinearUnit::~QmlGeoprocessingLinearUnit() = default;

QGVImpl::GeoprocessingLinearUnitImpl *QmlGeoprocessingLinearUnit::rtGeoprocessingLinearUnitImpl() const
{
    return implAs<QGVImpl::GeoprocessingLinearUnitImpl>();
}

std::shared_ptr<QGVImpl::GeoprocessingLinearUnitImpl>
QmlGeoprocessingLinearUnit::rtGeoprocessingLinearUnitImplSP() const
{
    return implAsSP<QGVImpl::GeoprocessingLinearUnitImpl>();
}

double QmlGeoprocessingLinearUnit::distance() const
{
    const auto *impl = rtGeoprocessingLinearUnitImpl();
    return impl ? impl->distance() : 0.0;
}

void QmlGeoprocessingLinearUnit::setDistance(double distance)
{
    auto *impl = rtGeoprocessingLinearUnitImpl();
    // Not equal: a NaN always counts as a change.
    if (!impl || impl->distance() == distance)
        return;
    impl->setDistance(distance);
    emit distanceChanged();
}

QmlEnums::GeoprocessingLinearUnits QmlGeoprocessingLinearUnit::unit() const
{
    const auto *impl = rtGeoprocessingLinearUnitImpl();
    // Without a core object of this class the unit reads as -1, while the distance reads as 0.0.
    return static_cast<QmlEnums::GeoprocessingLinearUnits>(impl ? impl->unit() : -1);
}

void QmlGeoprocessingLinearUnit::setUnit(QmlEnums::GeoprocessingLinearUnits unit)
{
    auto *impl = rtGeoprocessingLinearUnitImpl();
    if (!impl || impl->unit() == int(unit))
        return;
    impl->setUnit(int(unit));
    emit unitChanged();
}

QmlLinearUnit *QmlGeoprocessingLinearUnit::linearUnit() const
{
    const auto *impl = rtGeoprocessingLinearUnitImpl();
    return impl ? javaScriptOwned<QmlLinearUnit>(impl->linearUnit()) : nullptr;
}

void QmlGeoprocessingLinearUnit::setLinearUnit(QmlLinearUnit *linearUnit)
{
    // Null is ignored, so the unit cannot be cleared through this property.
    if (!linearUnit)
        return;
    // A new core object: parameters that hold the former one keep it until their inputs are set again.
    setGeoprocessingParameterImpl(
        std::make_shared<QGVImpl::GeoprocessingLinearUnitImpl>(distance(), linearUnit->rtLinearUnitImplSP()));
    // The signals wait until the new core object is in place, so handlers read the new state. The
    // distance is passed along, so 5.0 stays 5.0, yet distanceChanged is emitted too, as nothing
    // is compared here.
    emit objectChanged();
    emit linearUnitChanged();
    emit distanceChanged();
    emit unitChanged();
}
