/*
 * Converts angles between units by way of radians, taking factor() as the number of radians in one
 * unit. Both conversions chain one unit's toRadians with the other's fromRadians, so no factor per
 * pair of units is needed.
 */
#include "AngularUnitImpl.h"

#include <QtMath>

namespace QGVImpl {

AngularUnitImpl::AngularUnitImpl(int unitId)
    : UnitImpl(unitId, Qelvo::TerrikRuntime::UnitType::UnitTypeAngularUnit)
{ }

AngularUnitImpl::~AngularUnitImpl() = default;

Qelvo::TerrikRuntime::UnitType AngularUnitImpl::unitType() const
{
    return Qelvo::TerrikRuntime::UnitType::UnitTypeAngularUnit;
}

Qelvo::TerrikRuntime::AngularUnitId AngularUnitImpl::angularUnitId() const
{
    return static_cast<Qelvo::TerrikRuntime::AngularUnitId>(unitId());
}

double AngularUnitImpl::fromRadians(double radians) const
{
    return radians / factor();
}

double AngularUnitImpl::toRadians(double unitValue) const
{
    return unitValue * factor();
}

double AngularUnitImpl::convertFrom(const std::shared_ptr<AngularUnitImpl> &fromUnit, double value) const
{
    // 180 in a unit of factor 0.0174533 is about 3.14159 radians, which a unit of factor 1 leaves
    // unchanged.
    return fromUnit ? fromRadians(fromUnit->toRadians(value)) : qQNaN();
}

double AngularUnitImpl::convertTo(const std::shared_ptr<AngularUnitImpl> &toUnit, double value) const
{
    return toUnit ? toUnit->fromRadians(toRadians(value)) : qQNaN();
}

} // namespace QGVImpl
