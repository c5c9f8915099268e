#pragma once

#include "ObjectImpl.h"

#include <memory>

namespace QGVImpl {

class LinearUnitImpl;

// A length with its unit; never changes once made.
class DistanceImpl : public ObjectImpl
{
    Q_OBJECT

public:
    DistanceImpl(double value, const std::shared_ptr<LinearUnitImpl> &unit);
    ~DistanceImpl() override;

    double value() const { return m_value; }
    std::shared_ptr<LinearUnitImpl> unit() const { return m_unit; }

private:
    double m_value;
    std::shared_ptr<LinearUnitImpl> m_unit;
};

} // namespace QGVImpl
