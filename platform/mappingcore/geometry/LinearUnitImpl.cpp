/*
 * Converts lengths with the base class's factor as metres per unit: toMeters multiplies,
 * fromMeters divides, and the two unit-to-unit conversions chain them.
 */
#include "LinearUnitImpl.h"

#include <QtMath>

namespace QGVImpl {

LinearUnitImpl::LinearUnitImpl(int unitId)
    : UnitImpl(unitId, Qelvo::TerrikRuntime::UnitType::UnitTypeLinearUnit)
{ }

LinearUnitImpl::~LinearUnitImpl() = default;

Qelvo::TerrikRuntime::UnitType LinearUnitImpl::unitType() const
{
    return Qelvo::TerrikRuntime::UnitType::UnitTypeLinearUnit;
}

Qelvo::TerrikRuntime::LinearUnitId LinearUnitImpl::linearUnitId() const
{
    return static_cast<Qelvo::TerrikRuntime::LinearUnitId>(unitId());
}

double LinearUnitImpl::fromMeters(double meters) const
{
    return meters / factor();
}

double LinearUnitImpl::toMeters(double unitValue) const
{
    return unitValue * factor();
}

double LinearUnitImpl::convertFrom(const std::shared_ptr<LinearUnitImpl> &fromUnit, double value) const
{
    // The other unit goes to metres first, then this one divides: 1000 of a unit with factor
    // 0.3048 are 304.8 m, or 0.3048 in a unit with factor 1000.
    return fromUnit ? fromMeters(fromUnit->toMeters(value)) : qQNaN();
}

double LinearUnitImpl::convertTo(const std::shared_ptr<LinearUnitImpl> &toUnit, double value) const
{
    return toUnit ? toUnit->fromMeters(toMeters(value)) : qQNaN();
}

} // namespace QGVImpl
