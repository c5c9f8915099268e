/*
 * Keeps one on/off switch per viewing group of the chart display. Getters and setters come from
 * QGV_ENC_SETTING, and they share the m_values struct and the one settingChanged() signal, which
 * does not say which switch changed; a listener has to read the values again.
 */
#pragma once

#include "EncSetting.h"
#include "ObjectImpl.h"

namespace QGVImpl {

// Which viewing groups charts show; all on by default.
class EncViewingGroupSettingsImpl : public ObjectImpl
{
    Q_OBJECT

public:
    EncViewingGroupSettingsImpl();
    ~EncViewingGroupSettingsImpl() override;

    QGV_ENC_SETTING(bool, allIsolatedDangers, setAllIsolatedDangers)
    QGV_ENC_SETTING(bool, archipelagicSeaLanes, setArchipelagicSeaLanes)
    QGV_ENC_SETTING(bool, boundariesAndLimits, setBoundariesAndLimits)
    QGV_ENC_SETTING(bool, buoysBeaconsAidsToNavigation, setBuoysBeaconsAidsToNavigation)
    QGV_ENC_SETTING(bool, buoysBeaconsStructures, setBuoysBeaconsStructures)
    QGV_ENC_SETTING(bool, chartScaleBoundaries, setChartScaleBoundaries)
    QGV_ENC_SETTING(bool, depthContours, setDepthContours)
    QGV_ENC_SETTING(bool, dryingLine, setDryingLine)
    QGV_ENC_SETTING(bool, lights, setLights)
    QGV_ENC_SETTING(bool, magneticVariation, setMagneticVariation)
    QGV_ENC_SETTING(bool, otherMiscellaneous, setOtherMiscellaneous)
    QGV_ENC_SETTING(bool, prohibitedAndRestrictedAreas, setProhibitedAndRestrictedAreas)
    QGV_ENC_SETTING(bool, seabed, setSeabed)
    QGV_ENC_SETTING(bool, shipsRoutingSystemsAndFerryRoutes, setShipsRoutingSystemsAndFerryRoutes)
    QGV_ENC_SETTING(bool, spotSoundings, setSpotSoundings)
    QGV_ENC_SETTING(bool, standardMiscellaneous, setStandardMiscellaneous)
    QGV_ENC_SETTING(bool, submarineCablesAndPipelines, setSubmarineCablesAndPipelines)
    QGV_ENC_SETTING(bool, tidal, setTidal)

    void resetToDefaults()
    {
        // Assigning a fresh Values restores the field initialisers below in one step. Listeners
        // get one signal instead of one per switch, and they get it even if nothing differed.
        m_values = Values();
        emit settingChanged();
    }

signals:
    void settingChanged();

private:
    // The initialisers here are the only place where defaults are set: construction and
    // resetToDefaults() both take them. A new switch needs a field here and a QGV_ENC_SETTING line
    // with the same name; without the field the macro's getter does not compile.
    struct Values
    {
        bool allIsolatedDangers = true;
        bool archipelagicSeaLanes = true;
        bool boundariesAndLimits = true;
        bool buoysBeaconsAidsToNavigation = true;
        bool buoysBeaconsStructures = true;
        bool chartScaleBoundaries = true;
        bool depthContours = true;
        bool dryingLine = true;
        bool lights = true;
        bool magneticVariation = true;
        bool otherMiscellaneous = true;
        bool prohibitedAndRestrictedAreas = true;
        bool seabed = true;
        bool shipsRoutingSystemsAndFerryRoutes = true;
        bool spotSoundings = true;
        bool standardMiscellaneous = true;
        bool submarineCablesAndPipelines = true;
        bool tidal = true;
    };
    Values m_values;
};

} // namespace QGVImpl
