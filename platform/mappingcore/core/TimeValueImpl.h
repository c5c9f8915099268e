#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

namespace QGVImpl {

// A duration in a time unit; a new one is 0 of no known unit.
class TimeValueImpl : public ObjectImpl
{
    Q_OBJECT

public:
    TimeValueImpl();
    TimeValueImpl(double duration, Qelvo::TerrikRuntime::TimeUnit unit);
    ~TimeValueImpl() override;

    double duration() const { return m_duration; }
    void setDuration(double duration) { m_duration = duration; }
    Qelvo::TerrikRuntime::TimeUnit unit() const { return m_unit; }
    void setUnit(Qelvo::TerrikRuntime::TimeUnit unit) { m_unit = unit; }

private:
    double m_duration = 0.0;
    Qelvo::TerrikRuntime::TimeUnit m_unit = Qelvo::TerrikRuntime::TimeUnit::TimeUnitUnknown;
};

} // namespace QGVImpl
