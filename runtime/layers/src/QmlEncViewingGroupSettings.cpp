/*
 * Forwards eighteen on/off viewing group properties from QML to one shared implementation object.
 * Reads go straight to it, with false as the answer when the wrapper holds none. Writes go through
 * encSetSetting, which receives the wrapper, the implementation's getter and setter, the new value
 * and the change signal, so the write steps sit in one place. No value is cached here: a change
 * made by another route shows at the next read, but a binding looks again only after a signal.
 */
#include "QmlEncViewingGroupSettings.h"

#include "EncViewingGroupSettingsImpl.h"
#include "QmlEncSettingSetter.h"

// Adopts impl and records this wrapper on it, so that wrap can later find the same QML object. A
// null impl is accepted: the object then answers false to reads and ignores a reset.
QmlEncViewingGroupSettings::QmlEncViewingGroupSettings(
    const std::shared_ptr<QGVImpl::EncViewingGroupSettingsImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    if (m_impl)
        m_impl->setOuter(this);
}

// Gives up this wrapper's share of the implementation, which lives on while another holder keeps
// one.
QmlEncViewingGroupSettings::~QmlEncViewingGroupSettings() = default;

// Lets code that knows only QmlObject reach the implementation. The conversion to the base pointer
// compiles here because the full implementation type is included above.
std::shared_ptr<QGVImpl::ObjectImpl> QmlEncViewingGroupSettings::rtObjectImplSP() const
{
    return m_impl;
}

// Use this rather than the constructor when an implementation may already have a wrapper;
// constructing directly would record a second one on it.
QmlEncViewingGroupSettings *QmlEncViewingGroupSettings::wrap(
    const std::shared_ptr<QGVImpl::EncViewingGroupSettingsImpl> &impl)
{
    return wrapperFor<QmlEncViewingGroupSettings>(impl);
}

// Resets the implementation in one call instead of going through the property setters, so QML that
// shows a flag has to read it again to see the default.
void QmlEncViewingGroupSettings::resetToDefaults()
{
    if (m_impl)
        m_impl->resetToDefaults();
}

// False stands both for a group that is switched off and for a wrapper without an implementation,
// so the value alone does not tell the two apart. The other getters follow the same rule.
bool QmlEncViewingGroupSettings::allIsolatedDangers() const
{
    return m_impl ? m_impl->allIsolatedDangers() : false;
}

// The getter, setter and signal passed on must belong to the same property. The change signals of
// this class share one signature, so naming the wrong one would still compile and would refresh
// the bindings of another property. The pointer is null when there is no implementation, and that
// case is left to encSetSetting.
void QmlEncViewingGroupSettings::setAllIsolatedDangers(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::allIsolatedDangers,
        &QGVImpl::EncViewingGroupSettingsImpl::setAllIsolatedDangers, value,
        &QmlEncViewingGroupSettings::allIsolatedDangersChanged);
}

bool QmlEncViewingGroupSettings::archipelagicSeaLanes() const
{
    return m_impl ? m_impl->archipelagicSeaLanes() : false;
}

void QmlEncViewingGroupSettings::setArchipelagicSeaLanes(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::archipelagicSeaLanes,
        &QGVImpl::EncViewingGroupSettingsImpl::setArchipelagicSeaLanes, value,
        &QmlEncViewingGroupSettings::archipelagicSeaLanesChanged);
}

bool QmlEncViewingGroupSettings::boundariesAndLimits() const
{
    return m_impl ? m_impl->boundariesAndLimits() : false;
}

void QmlEncViewingGroupSettings::setBoundariesAndLimits(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::boundariesAndLimits,
        &QGVImpl::EncViewingGroupSettingsImpl::setBoundariesAndLimits, value,
        &QmlEncViewingGroupSettings::boundariesAndLimitsChanged);
}

bool QmlEncViewingGroupSettings::buoysBeaconsAidsToNavigation() const
{
    return m_impl ? m_impl->buoysBeaconsAidsToNavigation() : false;
}

// Easily confused with buoysBeaconsStructures below: each of the two has its own getter, setter
// and signal, and the three arguments here must stay with the navigation aids flag.
void QmlEncViewingGroupSettings::setBuoysBeaconsAidsToNavigation(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::buoysBeaconsAidsToNavigation,
        &QGVImpl::EncViewingGroupSettingsImpl::setBuoysBeaconsAidsToNavigation, value,
        &QmlEncViewingGroupSettings::buoysBeaconsAidsToNavigationChanged);
}

bool QmlEncViewingGroupSettings::buoysBeaconsStructures() const
{
    return m_impl ? m_impl->buoysBeaconsStructures() : false;
}

void QmlEncViewingGroupSettings::setBuoysBeaconsStructures(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::buoysBeaconsStructures,
        &QGVImpl::EncViewingGroupSettingsImpl::setBuoysBeaconsStructures, value,
        &QmlEncViewingGroupSettings::buoysBeaconsStructuresChanged);
}

bool QmlEncViewingGroupSettings::chartScaleBoundaries() const
{
    return m_impl ? m_impl->chartScaleBoundaries() : false;
}

void QmlEncViewingGroupSettings::setChartScaleBoundaries(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::chartScaleBoundaries,
        &QGVImpl::EncViewingGroupSettingsImpl::setChartScaleBoundaries, value,
        &QmlEncViewingGroupSettings::chartScaleBoundariesChanged);
}

bool QmlEncViewingGroupSettings::depthContours() const
{
    return m_impl ? m_impl->depthContours() : false;
}

void QmlEncViewingGroupSettings::setDepthContours(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::depthContours,
        &QGVImpl::EncViewingGroupSettingsImpl::setDepthContours, value,
        &QmlEncViewingGroupSettings::depthContoursChanged);
}

bool QmlEncViewingGroupSettings::dryingLine() const
{
    return m_impl ? m_impl->dryingLine() : false;
}

void QmlEncViewingGroupSettings::setDryingLine(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::dryingLine,
        &QGVImpl::EncViewingGroupSettingsImpl::setDryingLine, value,
        &QmlEncViewingGroupSettings::dryingLineChanged);
}

bool QmlEncViewingGroupSettings::lights() const
{
    return m_impl ? m_impl->lights() : false;
}

void QmlEncViewingGroupSettings::setLights(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::lights,
        &QGVImpl::EncViewingGroupSettingsImpl::setLights, value, &QmlEncViewingGroupSettings::lightsChanged);
}

bool QmlEncViewingGroupSettings::magneticVariation() const
{
    return m_impl ? m_impl->magneticVariation() : false;
}

// Separate from magneticVariationAndSweptDepth in the text group settings, which belongs to
// another class with its own implementation type.
void QmlEncViewingGroupSettings::setMagneticVariation(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::magneticVariation,
        &QGVImpl::EncViewingGroupSettingsImpl::setMagneticVariation, value,
        &QmlEncViewingGroupSettings::magneticVariationChanged);
}

bool QmlEncViewingGroupSettings::otherMiscellaneous() const
{
    return m_impl ? m_impl->otherMiscellaneous() : false;
}

// The counterpart of standardMiscellaneous further down. The two are independent properties here,
// so writing one sends no signal for the other.
void QmlEncViewingGroupSettings::setOtherMiscellaneous(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::otherMiscellaneous,
        &QGVImpl::EncViewingGroupSettingsImpl::setOtherMiscellaneous, value,
        &QmlEncViewingGroupSettings::otherMiscellaneousChanged);
}

bool QmlEncViewingGroupSettings::prohibitedAndRestrictedAreas() const
{
    return m_impl ? m_impl->prohibitedAndRestrictedAreas() : false;
}

void QmlEncViewingGroupSettings::setProhibitedAndRestrictedAreas(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::prohibitedAndRestrictedAreas,
        &QGVImpl::EncViewingGroupSettingsImpl::setProhibitedAndRestrictedAreas, value,
        &QmlEncViewingGroupSettings::prohibitedAndRestrictedAreasChanged);
}

bool QmlEncViewingGroupSettings::seabed() const
{
    return m_impl ? m_impl->seabed() : false;
}

void QmlEncViewingGroupSettings::setSeabed(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::seabed,
        &QGVImpl::EncViewingGroupSettingsImpl::setSeabed, value, &QmlEncViewingGroupSettings::seabedChanged);
}

bool QmlEncViewingGroupSettings::shipsRoutingSystemsAndFerryRoutes() const
{
    return m_impl ? m_impl->shipsRoutingSystemsAndFerryRoutes() : false;
}

// The longest of the setters, but with the same five parts in the same order as the rest: target,
// getter, setter, value, signal.
void QmlEncViewingGroupSettings::setShipsRoutingSystemsAndFerryRoutes(bool value)
{
    encSetSetting(this, m_impl.get(),
        &QGVImpl::EncViewingGroupSettingsImpl::shipsRoutingSystemsAndFerryRoutes,
        &QGVImpl::EncViewingGroupSettingsImpl::setShipsRoutingSystemsAndFerryRoutes, value,
        &QmlEncViewingGroupSettings::shipsRoutingSystemsAndFerryRoutesChanged);
}

bool QmlEncViewingGroupSettings::spotSoundings() const
{
    return m_impl ? m_impl->spotSoundings() : false;
}

void QmlEncViewingGroupSettings::setSpotSoundings(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::spotSoundings,
        &QGVImpl::EncViewingGroupSettingsImpl::setSpotSoundings, value,
        &QmlEncViewingGroupSettings::spotSoundingsChanged);
}

bool QmlEncViewingGroupSettings::standardMiscellaneous() const
{
    return m_impl ? m_impl->standardMiscellaneous() : false;
}

void QmlEncViewingGroupSettings::setStandardMiscellaneous(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::standardMiscellaneous,
        &QGVImpl::EncViewingGroupSettingsImpl::setStandardMiscellaneous, value,
        &QmlEncViewingGroupSettings::standardMiscellaneousChanged);
}

bool QmlEncViewingGroupSettings::submarineCablesAndPipelines() const
{
    return m_impl ? m_impl->submarineCablesAndPipelines() : false;
}

void QmlEncViewingGroupSettings::setSubmarineCablesAndPipelines(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::submarineCablesAndPipelines,
        &QGVImpl::EncViewingGroupSettingsImpl::setSubmarineCablesAndPipelines, value,
        &QmlEncViewingGroupSettings::submarineCablesAndPipelinesChanged);
}

bool QmlEncViewingGroupSettings::tidal() const
{
    return m_impl ? m_impl->tidal() : false;
}

// Adding a group means extending this pattern in step: a getter and a setter here, and in the
// class a Q_PROPERTY, the two declarations and a signal with the name given after NOTIFY.
void QmlEncViewingGroupSettings::setTidal(bool value)
{
    encSetSetting(this, m_impl.get(), &QGVImpl::EncViewingGroupSettingsImpl::tidal,
        &QGVImpl::EncViewingGroupSettingsImpl::setTidal, value, &QmlEncViewingGroupSettings::tidalChanged);
}
