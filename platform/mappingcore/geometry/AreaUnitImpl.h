#pragma once

#include "UnitImpl.h"

namespace QGVImpl {

// A unit of area; conversions go through square metres.
class AreaUnitImpl : public UnitImpl
{
    Q_OBJECT

public:
    explicit AreaUnitImpl(int unitId = 109404);
    ~AreaUnitImpl() override;

    Qelvo::TerrikRuntime::UnitType unitType() const override;
    Qelvo::TerrikRuntime::AreaUnitId areaUnitId() const;

    double fromSquareMeters(double squareMeters) const;
    double toSquareMeters(double unitValue) const;
    // A value in fromUnit expressed in this unit; NaN for a null unit.
    double convertFrom(const std::shared_ptr<AreaUnitImpl> &fromUnit, double value) const;
    // A value in this unit expressed in toUnit; NaN for a null unit.
    double convertTo(const std::shared_ptr<AreaUnitImpl> &toUnit, double value) const;
};

} // namespace QGVImpl
