/*
 * Represents a length unit for QML on top of the general unit class, which stores the core unit.
 * The constructors see to it that a linear core unit is stored, and both ID setters end in the
 * base class's replaceUnit(). Conversions are left to the core unit.
 */
#include "QmlLinearUnit.h"

#include "LinearUnitImpl.h"

namespace {

// Keeps the same shared object when it is already linear. Otherwise a new linear unit is made from
// the ID, so a null unit ends up as 9001.
std::shared_ptr<QGVImpl::LinearUnitImpl> asLinearUnit(const std::shared_ptr<QGVImpl::UnitImpl> &unit)
{
    if (auto linearUnit = std::dynamic_pointer_cast<QGVImpl::LinearUnitImpl>(unit))
        return linearUnit;
    return std::make_shared<QGVImpl::LinearUnitImpl>(unit ? unit->unitId() : 9001);
}

} // namespace

QmlLinearUnit::QmlLinearUnit(QObject *parent)
    : QmlUnit(std::make_shared<QGVImpl::LinearUnitImpl>(), parent)
{ }

QmlLinearUnit::QmlLinearUnit(QmlEnums::LinearUnitId id, QObject *parent)
    : QmlUnit(std::make_shared<QGVImpl::LinearUnitImpl>(int(id)), parent)
{ }

QmlLinearUnit::QmlLinearUnit(const std::shared_ptr<QGVImpl::LinearUnitImpl> &unit, QObject *parent)
    : QmlUnit(asLinearUnit(unit), parent)
{ }

QmlLinearUnit::QmlLinearUnit(const std::shared_ptr<QGVImpl::UnitImpl> &unit, QObject *parent)
    : QmlUnit(asLinearUnit(unit), parent)
{ }

QmlLinearUnit::~QmlLinearUnit() = default;

void QmlLinearUnit::componentComplete()
{
    QmlUnit::componentComplete();
    // Runs after the base class has completed. A unit of meters emits nothing here; any other unit
    // emits once.
    if (linearUnitId() != QmlEnums::LinearUnitId::LinearUnitIdMeters)
        emit linearUnitIdChanged();
}

void QmlLinearUnit::setUnitId(int unitId)
{
    // The factory makes the base class's replacement a linear core unit, the kind the accessors
    // below ask for.
    replaceUnit(unitId, [](int id) { return std::make_shared<QGVImpl::LinearUnitImpl>(id); });
}

QmlEnums::LinearUnitId QmlLinearUnit::linearUnitId() const
{
    return static_cast<QmlEnums::LinearUnitId>(rtLinearUnitImpl()->linearUnitId());
}

void QmlLinearUnit::setLinearUnitId(QmlEnums::LinearUnitId id)
{
    // Goes through the virtual setter so that the enum and the plain integer share one path.
    setUnitId(int(id));
}

double QmlLinearUnit::convertFromMeters(double meters) const
{
    return rtLinearUnitImpl()->fromMeters(meters);
}

double QmlLinearUnit::convertToMeters(double unitValue) const
{
    return rtLinearUnitImpl()->toMeters(unitValue);
}

double QmlLinearUnit::convertFrom(QmlLinearUnit *fromUnit, double value) const
{
    // This object's core unit does the conversion; the other unit is only an argument to it.
    return fromUnit ? rtLinearUnitImpl()->convertFrom(fromUnit->rtLinearUnitImplSP(), value) : qQNaN();
}

double QmlLinearUnit::convertTo(QmlLinearUnit *toUnit, double value) const
{
    return toUnit ? rtLinearUnitImpl()->convertTo(toUnit->rtLinearUnitImplSP(), value) : qQNaN();
}

QGVImpl::LinearUnitImpl *QmlLinearUnit::rtLinearUnitImpl()
{
    return unitAs<QGVImpl::LinearUnitImpl>().get();
}

const QGVImpl::LinearUnitImpl *QmlLinearUnit::rtLinearUnitImpl() const
{
    return unitAs<QGVImpl::LinearUnitImpl>().get();
}

std::shared_ptr<QGVImpl::LinearUnitImpl> QmlLinearUnit::rtLinearUnitImplSP() const
{
    return unitAs<QGVImpl::LinearUnitImpl>();
}
