/*
 * Chooses the wrapper class from the kind that the core unit reports.
 */
#include "QmlUnitFactory.h"

#include "QmlAngularUnit.h"
#include "QmlAreaUnit.h"
#include "QmlLinearUnit.h"
#include "UnitImpl.h"

#include <QQmlEngine>

QmlUnit *QmlUnitFactory::create(const std::shared_ptr<QGVImpl::UnitImpl> &impl)
{
    if (!impl)
        return nullptr;
    QmlUnit *unit = nullptr;
    switch (impl->unitType()) {
    case Qelvo::TerrikRuntime::UnitType::UnitTypeLinearUnit:
        unit = new QmlLinearUnit(impl, nullptr);
        break;
    case Qelvo::TerrikRuntime::UnitType::UnitTypeAngularUnit:
        unit = new QmlAngularUnit(impl, nullptr);
        break;
    case Qelvo::TerrikRuntime::UnitType::UnitTypeAreaUnit:
        unit = new QmlAreaUnit(impl, nullptr);
        break;
    default:
        break;
    }
    // Ownership is set explicitly because a property read, such as QmlSpatialReference::unit(),
    // does not hand an object to the engine, and this one has no parent to delete it.
    if (unit)
        QQmlEngine::setObjectOwnership(unit, QQmlEngine::JavaScriptOwnership);
    return unit;
}
