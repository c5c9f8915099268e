/*
 * Publishes eighteen chart display switches to QML as bool properties, each with a getter, a
 * setter and a change signal. The wrapper stores nothing but a shared pointer to its
 * implementation, and the calls are passed on to that object. The constructor records the wrapper
 * on the implementation, and wrap uses that record to return the same QML object while it is
 * registered. A wrapper may hold no implementation, in which case reads give false.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
// Declared but not included, since pointers to the type are all this header needs; code that calls
// into the implementation includes its own header.
class EncViewingGroupSettingsImpl;
} // namespace QGVImpl

// Which viewing groups charts show ("EncViewingGroupSettings", not creatable); every read goes to the
// process-wide core settings.
class QmlEncViewingGroupSettings : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(bool allIsolatedDangers READ allIsolatedDangers WRITE setAllIsolatedDangers NOTIFY
            allIsolatedDangersChanged)
    Q_PROPERTY(bool archipelagicSeaLanes READ archipelagicSeaLanes WRITE setArchipelagicSeaLanes NOTIFY
            archipelagicSeaLanesChanged)
    Q_PROPERTY(bool boundariesAndLimits READ boundariesAndLimits WRITE setBoundariesAndLimits NOTIFY
            boundariesAndLimitsChanged)
    Q_PROPERTY(bool buoysBeaconsAidsToNavigation READ buoysBeaconsAidsToNavigation WRITE
            setBuoysBeaconsAidsToNavigation NOTIFY buoysBeaconsAidsToNavigationChanged)
    Q_PROPERTY(bool buoysBeaconsStructures READ buoysBeaconsStructures WRITE setBuoysBeaconsStructures NOTIFY
            buoysBeaconsStructuresChanged)
    Q_PROPERTY(bool chartScaleBoundaries READ chartScaleBoundaries WRITE setChartScaleBoundaries NOTIFY
            chartScaleBoundariesChanged)
    Q_PROPERTY(bool depthContours READ depthContours WRITE setDepthContours NOTIFY depthContoursChanged)
    Q_PROPERTY(bool dryingLine READ dryingLine WRITE setDryingLine NOTIFY dryingLineChanged)
    Q_PROPERTY(bool lights READ lights WRITE setLights NOTIFY lightsChanged)
    Q_PROPERTY(bool magneticVariation READ magneticVariation WRITE setMagneticVariation NOTIFY
            magneticVariationChanged)
    Q_PROPERTY(bool otherMiscellaneous READ otherMiscellaneous WRITE setOtherMiscellaneous NOTIFY
            otherMiscellaneousChanged)
    Q_PROPERTY(bool prohibitedAndRestrictedAreas READ prohibitedAndRestrictedAreas WRITE
            setProhibitedAndRestrictedAreas NOTIFY prohibitedAndRestrictedAreasChanged)
    Q_PROPERTY(bool seabed READ seabed WRITE setSeabed NOTIFY seabedChanged)
    Q_PROPERTY(bool shipsRoutingSystemsAndFerryRoutes READ shipsRoutingSystemsAndFerryRoutes WRITE
            setShipsRoutingSystemsAndFerryRoutes NOTIFY shipsRoutingSystemsAndFerryRoutesChanged)
    Q_PROPERTY(bool spotSoundings READ spotSoundings WRITE setSpotSoundings NOTIFY spotSoundingsChanged)
    Q_PROPERTY(bool standardMiscellaneous READ standardMiscellaneous WRITE setStandardMiscellaneous NOTIFY
            standardMiscellaneousChanged)
    Q_PROPERTY(bool submarineCablesAndPipelines READ submarineCablesAndPipelines WRITE
            setSubmarineCablesAndPipelines NOTIFY submarineCablesAndPipelinesChanged)
    Q_PROPERTY(bool tidal READ tidal WRITE setTidal NOTIFY tidalChanged)

public:
    // Shares ownership of impl and registers this object as its wrapper. Prefer wrap for an impl
    // that may have been wrapped before, since building a second wrapper registers that one
    // instead.
    QmlEncViewingGroupSettings(
        const std::shared_ptr<QGVImpl::EncViewingGroupSettingsImpl> &impl, QObject *parent);
    ~QmlEncViewingGroupSettings() override;

    // Defined in the source file because turning the pointer into one to the base type needs the
    // complete implementation class.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed pointer, null when the wrapper has no implementation. It stays valid only as long
    // as somebody holds a share, so do not store it.
    QGVImpl::EncViewingGroupSettingsImpl *rtEncViewingGroupSettingsImpl() const { return m_impl.get(); }
    // Gives the caller its own share, so the implementation survives the wrapper's destruction for
    // as long as the caller keeps it.
    std::shared_ptr<QGVImpl::EncViewingGroupSettingsImpl> rtEncViewingGroupSettingsImplSP() const
    {
        return m_impl;
    }

    // The registered wrapper of impl, else a new one owned by JavaScript; null for null.
    static QmlEncViewingGroupSettings *wrap(
        const std::shared_ptr<QGVImpl::EncViewingGroupSettingsImpl> &impl);

    // Emits no change signal.
    Q_INVOKABLE void resetToDefaults();

    // Getters read through to the implementation at the time of the call, so two reads in a row
    // may differ if the settings were changed in between by someone else.
    bool allIsolatedDangers() const;
    void setAllIsolatedDangers(bool value);
    bool archipelagicSeaLanes() const;
    void setArchipelagicSeaLanes(bool value);
    bool boundariesAndLimits() const;
    void setBoundariesAndLimits(bool value);
    // This property and buoysBeaconsStructures are separate switches, as are otherMiscellaneous
    // and standardMiscellaneous; keep the similar names apart when wiring a setter to its signal.
    bool buoysBeaconsAidsToNavigation() const;
    void setBuoysBeaconsAidsToNavigation(bool value);
    bool buoysBeaconsStructures() const;
    void setBuoysBeaconsStructures(bool value);
    bool chartScaleBoundaries() const;
    void setChartScaleBoundaries(bool value);
    bool depthContours() const;
    void setDepthContours(bool value);
    bool dryingLine() const;
    void setDryingLine(bool value);
    bool lights() const;
    void setLights(bool value);
    bool magneticVariation() const;
    void setMagneticVariation(bool value);
    bool otherMiscellaneous() const;
    void setOtherMiscellaneous(bool value);
    bool prohibitedAndRestrictedAreas() const;
    void setProhibitedAndRestrictedAreas(bool value);
    bool seabed() const;
    void setSeabed(bool value);
    bool shipsRoutingSystemsAndFerryRoutes() const;
    void setShipsRoutingSystemsAndFerryRoutes(bool value);
    bool spotSoundings() const;
    void setSpotSoundings(bool value);
    bool standardMiscellaneous() const;
    void setStandardMiscellaneous(bool value);
    bool submarineCablesAndPipelines() const;
    void setSubmarineCablesAndPipelines(bool value);
    bool tidal() const;
    void setTidal(bool value);

signals:
    // Raised through the matching setter, which hands the signal to encSetSetting. They have no
    // arguments, so a handler fetches the value from the property. All eighteen have the same
    // signature, and the compiler will not notice if two are swapped.
    void allIsolatedDangersChanged();
    void archipelagicSeaLanesChanged();
    void boundariesAndLimitsChanged();
    void buoysBeaconsAidsToNavigationChanged();
    void buoysBeaconsStructuresChanged();
    void chartScaleBoundariesChanged();
    void depthContoursChanged();
    void dryingLineChanged();
    void lightsChanged();
    void magneticVariationChanged();
    void otherMiscellaneousChanged();
    void prohibitedAndRestrictedAreasChanged();
    void seabedChanged();
    void shipsRoutingSystemsAndFerryRoutesChanged();
    void spotSoundingsChanged();
    void standardMiscellaneousChanged();
    void submarineCablesAndPipelinesChanged();
    void tidalChanged();

private:
    // The only state of the wrapper. It is set once in the constructor and not replaced
    // afterwards, so a wrapper belongs to one implementation for life.
    std::shared_ptr<QGVImpl::EncViewingGroupSettingsImpl> m_impl;
};
