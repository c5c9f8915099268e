/*
 * Wraps a core angular unit for QML. Each constructor gives the QmlUnit base an AngularUnitImpl,
 * and units that arrive as pointers pass through a helper that makes sure of the class. A change
 * of ID replaces the unit as a whole, and the getters and conversions fetch it again from the base
 * on every call.
 */
#include "QmlAngularUnit.h"

#include "AngularUnitImpl.h"

namespace {

// Returns the same object when the cast succeeds, so it stays shared with the caller. Otherwise it
// builds a new unit: null gives ID 9101, and a unit of another class with ID 9102 gives an angular
// unit 9102.
std::shared_ptr<QGVImpl::AngularUnitImpl> asAngularUnit(const std::shared_ptr<QGVImpl::UnitImpl> &unit)
{
    if (auto angularUnit = std::dynamic_pointer_cast<QGVImpl::AngularUnitImpl>(unit))
        return angularUnit;
    return std::make_shared<QGVImpl::AngularUnitImpl>(unit ? unit->unitId() : 9101);
}

} // namespace

QmlAngularUnit::QmlAngularUnit(QObject *parent)
    : QmlUnit(std::make_shared<QGVImpl::AngularUnitImpl>(), parent)
{ }

QmlAngularUnit::QmlAngularUnit(QmlEnums::AngularUnitId id, QObject *parent)
    : QmlUnit(std::make_shared<QGVImpl::AngularUnitImpl>(int(id)), parent)
{ }

QmlAngularUnit::QmlAngularUnit(const std::shared_ptr<QGVImpl::AngularUnitImpl> &unit, QObject *parent)
    : QmlUnit(asAngularUnit(unit), parent)
{ }

QmlAngularUnit::QmlAngularUnit(const std::shared_ptr<QGVImpl::UnitImpl> &unit, QObject *parent)
    : QmlUnit(asAngularUnit(unit), parent)
{ }

QmlAngularUnit::~QmlAngularUnit() = default;

void QmlAngularUnit::componentComplete()
{
    QmlUnit::componentComplete();
    // Radians counts as the starting value here, so only a different ID is announced.
    if (angularUnitId() != QmlEnums::AngularUnitId::AngularUnitIdRadians)
        emit angularUnitIdChanged();
}

void QmlAngularUnit::setUnitId(int unitId)
{
    replaceUnit(unitId, [](int id) { return std::make_shared<QGVImpl::AngularUnitImpl>(id); });
}

QmlEnums::AngularUnitId QmlAngularUnit::angularUnitId() const
{
    return static_cast<QmlEnums::AngularUnitId>(rtAngularUnitImpl()->angularUnitId());
}

void QmlAngularUnit::setAngularUnitId(QmlEnums::AngularUnitId id)
{
    setUnitId(int(id));
}

double QmlAngularUnit::convertFromRadians(double radians) const
{
    return rtAngularUnitImpl()->fromRadians(radians);
}

double QmlAngularUnit::convertToRadians(double unitValue) const
{
    return rtAngularUnitImpl()->toRadians(unitValue);
}

double QmlAngularUnit::convertFrom(QmlAngularUnit *fromUnit, double angle) const
{
    return fromUnit ? rtAngularUnitImpl()->convertFrom(fromUnit->rtAngularUnitImplSP(), angle) : qQNaN();
}

double QmlAngularUnit::convertTo(QmlAngularUnit *toUnit, double angle) const
{
    return toUnit ? rtAngularUnitImpl()->convertTo(toUnit->rtAngularUnitImplSP(), angle) : qQNaN();
}

QGVImpl::AngularUnitImpl *QmlAngularUnit::rtAngularUnitImpl()
{
    // The raw pointer owns nothing, so fetch it again after an ID change instead of keeping it.
    return unitAs<QGVImpl::AngularUnitImpl>().get();
}

const QGVImpl::AngularUnitImpl *QmlAngularUnit::rtAngularUnitImpl() const
{
    return unitAs<QGVImpl::AngularUnitImpl>().get();
}

std::shared_ptr<QGVImpl::AngularUnitImpl> QmlAngularUnit::rtAngularUnitImplSP() const
{
    return unitAs<QGVImpl::AngularUnitImpl>();
}
