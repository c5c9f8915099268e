#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QList>

#include <memory>

namespace QGVImpl {

class ColorRampImpl;
class StretchParametersImpl;

// Base of the core's raster renderers: how cell values become colours.
class RasterRendererImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ~RasterRendererImpl() override;
    virtual Qelvo::TerrikRuntime::RasterRendererType rendererType() const = 0;

protected:
    RasterRendererImpl();
};

// The renderers that stretch each band to 0-255: stretch parameters (none: min-max from the statistics),
// a gamma per band (band i takes gammas[i]; missing, or not a positive number: 1) and whether statistics may
// be estimated from a sample of the cells.
class BaseStretchRendererImpl : public RasterRendererImpl
{
    Q_OBJECT

public:
    ~BaseStretchRendererImpl() override;

    QList<double> gammas() const { return m_gammas; }
    void setGammas(const QList<double> &gammas) { m_gammas = gammas; }
    bool isEstimateStatistics() const { return m_estimateStatistics; }
    void setEstimateStatistics(bool estimate) { m_estimateStatistics = estimate; }
    // Shared, not copied.
    std::shared_ptr<StretchParametersImpl> stretchParameters() const { return m_stretchParameters; }
    void setStretchParameters(const std::shared_ptr<StretchParametersImpl> &parameters)
    {
        m_stretchParameters = parameters;
    }

protected:
    BaseStretchRendererImpl();

private:
    QList<double> m_gammas;
    bool m_estimateStatistics = false;
    std::shared_ptr<StretchParametersImpl> m_stretchParameters;
};

// A stretch renderer: with a colour ramp, the first band's stretched value picks the ramp's colour; without
// one, three bands or more draw the first three as red, green and blue and fewer draw the first as grey.
class StretchRendererImpl : public BaseStretchRendererImpl
{
    Q_OBJECT

public:
    StretchRendererImpl();
    ~StretchRendererImpl() override;

    Qelvo::TerrikRuntime::RasterRendererType rendererType() const override
    {
        return Qelvo::TerrikRuntime::RasterRendererType::RasterRendererTypeStretchRenderer;
    }
    std::shared_ptr<ColorRampImpl> colorRamp() const { return m_colorRamp; }
    void setColorRamp(const std::shared_ptr<ColorRampImpl> &ramp) { m_colorRamp = ramp; }

private:
    std::shared_ptr<ColorRampImpl> m_colorRamp;
};

} // namespace QGVImpl
