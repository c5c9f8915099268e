/*
 * Wraps a core area unit for QML, with the unit itself held by the base class. Units given as
 * pointers pass through the helper below, so the base starts out with an AreaUnitImpl, which the
 * unitAs calls rely on. Both ways of setting an ID end in setUnitId, which swaps the whole unit.
 */
#include "QmlAreaUnit.h"

#include "AreaUnitImpl.h"

namespace {

// A null pointer gives unit 109404. A matching unit is passed through and stays shared, while one
// of another class is rebuilt from its ID alone: ID 9001 gives a new area unit 9001, with nothing
// else carried over.
std::shared_ptr<QGVImpl::AreaUnitImpl> asAreaUnit(const std::shared_ptr<QGVImpl::UnitImpl> &unit)
{
    if (auto areaUnit = std::dynamic_pointer_cast<QGVImpl::AreaUnitImpl>(unit))
        return areaUnit;
    return std::make_shared<QGVImpl::AreaUnitImpl>(unit ? unit->unitId() : 109404);
}

} // namespace

QmlAreaUnit::QmlAreaUnit(QObject *parent)
    : QmlUnit(std::make_shared<QGVImpl::AreaUnitImpl>(), parent)
{ }

QmlAreaUnit::QmlAreaUnit(QmlEnums::AreaUnitId id, QObject *parent)
    : QmlUnit(std::make_shared<QGVImpl::AreaUnitImpl>(int(id)), parent)
{ }

QmlAreaUnit::QmlAreaUnit(const std::shared_ptr<QGVImpl::AreaUnitImpl> &unit, QObject *parent)
    : QmlUnit(asAreaUnit(unit), parent)
{ }

QmlAreaUnit::QmlAreaUnit(const std::shared_ptr<QGVImpl::UnitImpl> &unit, QObject *parent)
    : QmlUnit(asAreaUnit(unit), parent)
{ }

QmlAreaUnit::~QmlAreaUnit() = default;

void QmlAreaUnit::componentComplete()
{
    QmlUnit::componentComplete();
    if (areaUnitId() != QmlEnums::AreaUnitId::AreaUnitIdSquareMeters)
        emit areaUnitIdChanged();
}

void QmlAreaUnit::setUnitId(int unitId)
{
    replaceUnit(unitId, [](int id) { return std::make_shared<QGVImpl::AreaUnitImpl>(id); });
}

QmlEnums::AreaUnitId QmlAreaUnit::areaUnitId() const
{
    // The core ID is cast by number, so the enum's values must equal the core IDs.
    return static_cast<QmlEnums::AreaUnitId>(rtAreaUnitImpl()->areaUnitId());
}

void QmlAreaUnit::setAreaUnitId(QmlEnums::AreaUnitId id)
{
    setUnitId(int(id));
}

double QmlAreaUnit::convertFromSquareMeters(double squareMeters) const
{
    return rtAreaUnitImpl()->fromSquareMeters(squareMeters);
}

double QmlAreaUnit::convertToSquareMeters(double unitValue) const
{
    return rtAreaUnitImpl()->toSquareMeters(unitValue);
}

double QmlAreaUnit::convertFrom(QmlAreaUnit *fromUnit, double area) const
{
    return fromUnit ? rtAreaUnitImpl()->convertFrom(fromUnit->rtAreaUnitImplSP(), area) : qQNaN();
}

double QmlAreaUnit::convertTo(QmlAreaUnit *toUnit, double area) const
{
    return toUnit ? rtAreaUnitImpl()->convertTo(toUnit->rtAreaUnitImplSP(), area) : qQNaN();
}

QGVImpl::AreaUnitImpl *QmlAreaUnit::rtAreaUnitImpl()
{
    return unitAs<QGVImpl::AreaUnitImpl>().get();
}

const QGVImpl::AreaUnitImpl *QmlAreaUnit::rtAreaUnitImpl() const
{
    return unitAs<QGVImpl::AreaUnitImpl>().get();
}

// Shares ownership, as convertFrom and convertTo of another wrapper need.
std::shared_ptr<QGVImpl::AreaUnitImpl> QmlAreaUnit::rtAreaUnitImplSP() const
{
    return unitAs<QGVImpl::AreaUnitImpl>();
}
