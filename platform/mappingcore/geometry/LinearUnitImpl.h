#pragma once

#include "UnitImpl.h"

namespace QGVImpl {

// A unit of length; conversions go through metres.
class LinearUnitImpl : public UnitImpl
{
    Q_OBJECT

public:
    explicit LinearUnitImpl(int unitId = 9001);
    ~LinearUnitImpl() override;

    Qelvo::TerrikRuntime::UnitType unitType() const override;
    Qelvo::TerrikRuntime::LinearUnitId linearUnitId() const;

    double fromMeters(double meters) const;
    double toMeters(double unitValue) const;
    // A value in fromUnit expressed in this unit; NaN for a null unit.
    double convertFrom(const std::shared_ptr<LinearUnitImpl> &fromUnit, double value) const;
    // A value in this unit expressed in toUnit; NaN for a null unit.
    double convertTo(const std::shared_ptr<LinearUnitImpl> &toUnit, double value) const;
};

} // namespace QGVImpl
