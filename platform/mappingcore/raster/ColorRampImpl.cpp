/*
 * Builds a fixed list of colours by linear interpolation between a preset's stops, and looks
 * colours up in it by a fraction from 0 to 1. create checks the size and the preset before the
 * constructor fills m_colors once; the named ramps are create with 256 colours. After that the
 * list is only read.
 */
#include "ColorRampImpl.h"

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::PresetColorRampType;

namespace {

constexpr int RampLargestSize = 65536;

// Gives an empty list for a value outside the cases, by which create refuses the preset. Each list
// here needs at least two colours, because the constructor reads stop and stop + 1.
QVector<QRgb> rampStops(PresetColorRampType preset)
{
    switch (preset) {
    case PresetColorRampType::PresetColorRampTypeNone:
        return { qRgb(0, 0, 0), qRgb(255, 255, 255) };
    case PresetColorRampType::PresetColorRampTypeElevation:
        return { 0xff2b83ba, 0xffabdda4, 0xffffffbf, 0xfffdae61, 0xffd7191c };
    case PresetColorRampType::PresetColorRampTypeDemScreen:
        return { 0xff00a884, 0xfff5f57a, 0xffab5c21, 0xffffffff };
    case PresetColorRampType::PresetColorRampTypeDemLight:
        return { 0xffe6f5d0, 0xfff7f7c4, 0xffe0c49a, 0xfff2f2f2 };
    }
    return {};
}

int rampMix(int a, int b, double t)
{
    return int(std::lround(a + (b - a) * t));
}

} // namespace

ColorRampImpl::ColorRampImpl(PresetColorRampType preset, int size)
    : m_preset(preset)
{
    const QVector<QRgb> stops = rampStops(preset);
    size = qBound(0, size, RampLargestSize);
    m_colors.reserve(size);
    for (int i = 0; i < size; ++i) {
        const double position = size > 1 ? double(i) / (size - 1) * (stops.size() - 1) : 0.0;
        // The cap keeps stop + 1 in range: the last colour of an elevation ramp has position 4, so
        // stop is 3 and t is 1, which gives the last stop exactly.
        const int stop = qMin(int(position), stops.size() - 2);
        const double t = position - stop;
        const QRgb a = stops.at(stop);
        const QRgb b = stops.at(stop + 1);
        m_colors.append(qRgb(
            rampMix(qRed(a), qRed(b), t), rampMix(qGreen(a), qGreen(b), t), rampMix(qBlue(a), qBlue(b), t)));
    }
}

ColorRampImpl::~ColorRampImpl() = default;

std::shared_ptr<ColorRampImpl> ColorRampImpl::create(PresetColorRampType preset, int size)
{
    if (size < 0 || rampStops(preset).isEmpty())
        return nullptr;
    return std::make_shared<ColorRampImpl>(preset, size);
}

std::shared_ptr<ColorRampImpl> ColorRampImpl::colorRampElevation()
{
    return create(PresetColorRampType::PresetColorRampTypeElevation, 256);
}

std::shared_ptr<ColorRampImpl> ColorRampImpl::colorRampDemScreen()
{
    return create(PresetColorRampType::PresetColorRampTypeDemScreen, 256);
}

std::shared_ptr<ColorRampImpl> ColorRampImpl::colorRampDemLight()
{
    return create(PresetColorRampType::PresetColorRampTypeDemLight, 256);
}

QRgb ColorRampImpl::colorAt(double t) const
{
    if (m_colors.isEmpty())
        return qRgb(0, 0, 0);
    // Written as a negation so that NaN becomes 0 too.
    if (!(t > 0))
        t = 0;
    // With 256 colours, t = 0.5 gives 127.5, which rounds to index 128.
    const int index = qMin(m_colors.size() - 1, int(std::lround(qMin(t, 1.0) * (m_colors.size() - 1))));
    return m_colors.at(index);
}

} // namespace QGVImpl
