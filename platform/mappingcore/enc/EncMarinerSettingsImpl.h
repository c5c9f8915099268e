/*
 * Holds the mariner's choices in one Values struct and owns the display categories beside it.
 * Accessors made by QGV_ENC_SETTING cover the struct's fields, while the categories are a separate
 * object with its own signal. A listener that wants every change has to connect to both, as
 * EncDisplaySettingsImpl does.
 */
#pragma once

#include "CoreEnums.h"
#include "EncSetting.h"
#include "ObjectImpl.h"

#include <memory>

namespace QGVImpl {

class EncDisplayCategoriesImpl;

// The mariner's chart display choices. Defaults: symbolized areas, paper-chart points, day colours,
// metres; contours shallow 2 m, safety 30 m, deep 30 m; SCAMIN honoured, isolated dangers and safety
// contour labels shown; data quality, national names, contour labels, low accuracy, shallow pattern and
// two depth shades off. resetToDefaults() also resets the display categories.
class EncMarinerSettingsImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using AreaSymbolization = Qelvo::TerrikRuntime::EncAreaSymbolizationType;
    using ColorScheme = Qelvo::TerrikRuntime::EncColorScheme;
    using DepthUnits = Qelvo::TerrikRuntime::EncDisplayDepthUnits;
    using PointSymbolization = Qelvo::TerrikRuntime::EncPointSymbolizationType;

    EncMarinerSettingsImpl();
    ~EncMarinerSettingsImpl() override;

    // The same object for the lifetime of these settings: it is made in the constructor and a
    // reset changes it in place, so connections to it stay valid.
    std::shared_ptr<EncDisplayCategoriesImpl> displayCategories() const { return m_displayCategories; }

    // The second argument of each line is also the name of a field in Values; a new setting needs
    // both.
    QGV_ENC_SETTING(AreaSymbolization, areaSymbolizationType, setAreaSymbolizationType)
    QGV_ENC_SETTING(ColorScheme, colorScheme, setColorScheme)
    QGV_ENC_SETTING(bool, dataQuality, setDataQuality)
    QGV_ENC_SETTING(double, deepContour, setDeepContour)
    QGV_ENC_SETTING(DepthUnits, displayDepthUnits, setDisplayDepthUnits)
    QGV_ENC_SETTING(bool, displayNobjnm, setDisplayNobjnm)
    QGV_ENC_SETTING(bool, honorScamin, setHonorScamin)
    QGV_ENC_SETTING(bool, isolatedDangers, setIsolatedDangers)
    QGV_ENC_SETTING(bool, labelContours, setLabelContours)
    QGV_ENC_SETTING(bool, labelSafetyContours, setLabelSafetyContours)
    QGV_ENC_SETTING(bool, lowAccuracy, setLowAccuracy)
    QGV_ENC_SETTING(PointSymbolization, pointSymbolizationType, setPointSymbolizationType)
    QGV_ENC_SETTING(double, safetyContour, setSafetyContour)
    QGV_ENC_SETTING(double, shallowContour, setShallowContour)
    QGV_ENC_SETTING(bool, shallowDepthPattern, setShallowDepthPattern)
    QGV_ENC_SETTING(bool, twoDepthShades, setTwoDepthShades)

    void resetToDefaults();

signals:
    void settingChanged();

private:
    // These initialisers are the defaults, both at construction and on a reset, which assigns a
    // fresh Values().
    struct Values
    {
        AreaSymbolization areaSymbolizationType = AreaSymbolization::EncAreaSymbolizationTypeSymbolized;
        ColorScheme colorScheme = ColorScheme::EncColorSchemeDay;
        bool dataQuality = false;
        // Equal to the safety contour by default, so no depth lies between the two until one of
        // them is changed.
        double deepContour = 30.0;
        DepthUnits displayDepthUnits = DepthUnits::EncDisplayDepthUnitsMeters;
        bool displayNobjnm = false;
        bool honorScamin = true;
        bool isolatedDangers = true;
        bool labelContours = false;
        bool labelSafetyContours = true;
        bool lowAccuracy = false;
        PointSymbolization pointSymbolizationType = PointSymbolization::EncPointSymbolizationTypePaperChart;
        double safetyContour = 30.0;
        double shallowContour = 2.0;
        bool shallowDepthPattern = false;
        bool twoDepthShades = false;
    };
    Values m_values;
    // Kept outside Values, so assigning a fresh Values() does not reach it and resetToDefaults()
    // must reset it separately.
    std::shared_ptr<EncDisplayCategoriesImpl> m_displayCategories;
};

} // namespace QGVImpl
