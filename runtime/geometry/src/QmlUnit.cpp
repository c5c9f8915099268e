/*
 * Presents a core unit to QML, where each getter reads the unit or returns a neutral value if
 * there is none. Changing the ID goes through replaceUnit(), which swaps the core object, and
 * componentComplete() then announces the values that are set.
 */
#include "QmlUnit.h"

#include "UnitImpl.h"

QmlUnit::QmlUnit(const std::shared_ptr<QGVImpl::UnitImpl> &unit, QObject *parent)
    : QmlObject(parent)
    , m_unit(unit)
{ }

QmlUnit::~QmlUnit() = default;

void QmlUnit::componentComplete()
{
    QmlObject::componentComplete();
    if (unitId() != -1)
        emit unitIdChanged();
    if (!name().isEmpty())
        emit nameChanged();
    if (!displayName().isEmpty())
        emit displayNameChanged();
    if (!pluralDisplayName().isEmpty())
        emit pluralDisplayNameChanged();
    if (!abbreviation().isEmpty())
        emit abbreviationChanged();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlUnit::rtObjectImplSP() const
{
    return m_unit;
}

const QGVImpl::UnitImpl *QmlUnit::rtUnitImpl() const
{
    return m_unit.get();
}

QGVImpl::UnitImpl *QmlUnit::rtUnitImpl()
{
    return m_unit.get();
}

const QGVImpl::ObjectImpl *QmlUnit::rtObject() const
{
    return m_unit.get();
}

QGVImpl::ObjectImpl *QmlUnit::rtObject()
{
    return m_unit.get();
}

void QmlUnit::setUnitId(int unitId)
{
    // Passes the lookup as a function, so that replaceUnit() keeps the rules for writing in one
    // place.
    replaceUnit(unitId, [](int id) { return QGVImpl::UnitImpl::fromUnitId(id); });
}

int QmlUnit::unitId() const
{
    return m_unit ? m_unit->unitId() : -1;
}

QmlEnums::UnitType QmlUnit::unitType() const
{
    // The cast needs both enumerations to give the same number to the same kind.
    return m_unit ? static_cast<QmlEnums::UnitType>(m_unit->unitType()) : QmlEnums::UnitType::UnitTypeUnknown;
}

QString QmlUnit::name() const
{
    return m_unit ? m_unit->name() : QString();
}

QString QmlUnit::displayName() const
{
    return m_unit ? m_unit->displayName() : QString();
}

QString QmlUnit::pluralDisplayName() const
{
    return m_unit ? m_unit->pluralDisplayName() : QString();
}

QString QmlUnit::abbreviation() const
{
    return m_unit ? m_unit->abbreviation() : QString();
}

void QmlUnit::replaceUnit(int unitId, const std::function<std::shared_ptr<QGVImpl::UnitImpl>(int)> &make)
{
    // Without a unit the current ID reads as -1, so writing -1 counts as unchanged and the lookup
    // is not run.
    if (!isInstantiating() || unitId == this->unitId())
        return;
    // An ID of no known kind leaves the unit as it is.
    const std::shared_ptr<QGVImpl::UnitImpl> unit = make(unitId);
    if (!unit)
        return;
    m_unit = unit;
    emit objectChanged();
}
