#pragma once

#include "UnitImpl.h"

namespace QGVImpl {

// A unit of angle; conversions go through radians.
class AngularUnitImpl : public UnitImpl
{
    Q_OBJECT

public:
    explicit AngularUnitImpl(int unitId = 9101);
    ~AngularUnitImpl() override;

    Qelvo::TerrikRuntime::UnitType unitType() const override;
    Qelvo::TerrikRuntime::AngularUnitId angularUnitId() const;

    double fromRadians(double radians) const;
    double toRadians(double unitValue) const;
    // A value in fromUnit expressed in this unit; NaN for a null unit.
    double convertFrom(const std::shared_ptr<AngularUnitImpl> &fromUnit, double value) const;
    // A value in this unit expressed in toUnit; NaN for a null unit.
    double convertTo(const std::shared_ptr<AngularUnitImpl> &toUnit, double value) const;
};

} // namespace QGVImpl
