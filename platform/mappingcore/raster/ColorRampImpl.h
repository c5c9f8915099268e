#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QColor>
#include <QVector>

#include <memory>

namespace QGVImpl {

// A sequence of colours made from a preset and a size; it cannot be resized. The colours are interpolated
// linearly in RGB between the preset's stops, spread evenly from the first colour to the last:
//   none (-1):   black, white (a grey ramp)
//   elevation:   #2b83ba, #abdda4, #ffffbf, #fdae61, #d7191c (blue lowlands to red peaks)
//   DEM screen:  #00a884, #f5f57a, #ab5c21, #ffffff (green, yellow, brown, snow)
//   DEM light:   #e6f5d0, #f7f7c4, #e0c49a, #f2f2f2 (the same, lighter)
class ColorRampImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ColorRampImpl(Qelvo::TerrikRuntime::PresetColorRampType preset, int size);
    ~ColorRampImpl() override;

    // Null for a negative size or a preset this core does not know. Sizes above 65536 are cut to it.
    static std::shared_ptr<ColorRampImpl> create(Qelvo::TerrikRuntime::PresetColorRampType preset, int size);
    static std::shared_ptr<ColorRampImpl> colorRampElevation();
    static std::shared_ptr<ColorRampImpl> colorRampDemScreen();
    static std::shared_ptr<ColorRampImpl> colorRampDemLight();

    Qelvo::TerrikRuntime::PresetColorRampType preset() const { return m_preset; }
    int size() const { return m_colors.size(); }
    QVector<QRgb> colors() const { return m_colors; }
    // The colour at t in [0, 1] (clamped): the nearest of the ramp's colours.
    QRgb colorAt(double t) const;

private:
    Qelvo::TerrikRuntime::PresetColorRampType m_preset;
    QVector<QRgb> m_colors;
};

} // namespace QGVImpl
