/*
 * Converts areas between units by way of square metres, taking factor() as the number of square
 * metres in one unit. The conversions are pure scalings, so zero stays zero and negative areas
 * keep their sign.
 */
#include "AreaUnitImpl.h"

#include <QtMath>

namespace QGVImpl {

AreaUnitImpl::AreaUnitImpl(int unitId)
    : UnitImpl(unitId, Qelvo::TerrikRuntime::UnitType::UnitTypeAreaUnit)
{ }

AreaUnitImpl::~AreaUnitImpl() = default;

Qelvo::TerrikRuntime::UnitType AreaUnitImpl::unitType() const
{
    return Qelvo::TerrikRuntime::UnitType::UnitTypeAreaUnit;
}

Qelvo::TerrikRuntime::AreaUnitId AreaUnitImpl::areaUnitId() const
{
    return static_cast<Qelvo::TerrikRuntime::AreaUnitId>(unitId());
}

double AreaUnitImpl::fromSquareMeters(double squareMeters) const
{
    return squareMeters / factor();
}

double AreaUnitImpl::toSquareMeters(double unitValue) const
{
    return unitValue * factor();
}

double AreaUnitImpl::convertFrom(const std::shared_ptr<AreaUnitImpl> &fromUnit, double value) const
{
    // 2 in a unit of factor 10000 is 20000 square metres, which is 0.02 in a unit of factor
    // 1000000.
    return fromUnit ? fromSquareMeters(fromUnit->toSquareMeters(value)) : qQNaN();
}

double AreaUnitImpl::convertTo(const std::shared_ptr<AreaUnitImpl> &toUnit, double value) const
{
    return toUnit ? toUnit->fromSquareMeters(toSquareMeters(value)) : qQNaN();
}

} // namespace QGVImpl
