/*
 * Keeps one on/off switch per chart text group and emits settingChanged() when a setter changes a
 * value. EncPresentation::Choices::current() reads the switches through their getters and packs
 * them into a bit mask.
 */
#pragma once

#include "EncSetting.h"
#include "ObjectImpl.h"

namespace QGVImpl {

// Which text groups charts show; all on by default.
class EncTextGroupVisibilitySettingsImpl : public ObjectImpl
{
    Q_OBJECT

public:
    EncTextGroupVisibilitySettingsImpl();
    ~EncTextGroupVisibilitySettingsImpl() override;

    QGV_ENC_SETTING(bool, berthNumber, setBerthNumber)
    QGV_ENC_SETTING(bool, currentVelocity, setCurrentVelocity)
    QGV_ENC_SETTING(bool, geographicNames, setGeographicNames)
    QGV_ENC_SETTING(bool, heightOfIsletOrLandFeature, setHeightOfIsletOrLandFeature)
    QGV_ENC_SETTING(bool, importantText, setImportantText)
    QGV_ENC_SETTING(bool, lightDescription, setLightDescription)
    QGV_ENC_SETTING(bool, magneticVariationAndSweptDepth, setMagneticVariationAndSweptDepth)
    QGV_ENC_SETTING(bool, namesForPositionReporting, setNamesForPositionReporting)
    QGV_ENC_SETTING(bool, natureOfSeabed, setNatureOfSeabed)
    QGV_ENC_SETTING(bool, noteOnChartData, setNoteOnChartData)

    void resetToDefaults()
    {
        // Replaces all switches at once and emits a single signal, even when the values were
        // already the defaults; the setters stay silent in that case.
        m_values = Values();
        emit settingChanged();
    }

signals:
    void settingChanged();

private:
    // Field names must equal the name given to QGV_ENC_SETTING, whose getter and setter access
    // m_values by that name.
    struct Values
    {
        bool berthNumber = true;
        bool currentVelocity = true;
        bool geographicNames = true;
        bool heightOfIsletOrLandFeature = true;
        bool importantText = true;
        bool lightDescription = true;
        bool magneticVariationAndSweptDepth = true;
        bool namesForPositionReporting = true;
        bool natureOfSeabed = true;
        bool noteOnChartData = true;
    };
    Values m_values;
};

} // namespace QGVImpl
