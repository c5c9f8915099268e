#pragma once

#include "CoreEnums.h"
#include "GdalAccess.h"
#include "ObjectImpl.h"

#include <QImage>
#include <QList>
#include <QLoggingCategory>

#include <memory>

Q_DECLARE_LOGGING_CATEGORY(CATEGORY_RASTER_DRAWING)

namespace QGVImpl {

class ColorRampImpl;
class ColormapImpl;
class RasterImpl;
class StretchParametersImpl;

// Base of the core's raster renderers: how cell values become colours.
class RasterRendererImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ~RasterRendererImpl() override;
    virtual Qelvo::TerrikRuntime::RasterRendererType rendererType() const = 0;

    // Draws a loaded raster into an ARGB32 image, one pixel per cell; cells without data are transparent.
    // Null, with a warning, when the raster is not loaded or cannot be drawn.
    virtual QImage render(const std::shared_ptr<RasterImpl> &raster) const;
    // Changes whenever what render() reads changes (renderers are edited in place, so a drawing cache
    // compares this key rather than the renderer's address).
    virtual QString drawingKey() const;

protected:
    RasterRendererImpl();
    // The raster's cells, or null with a warning naming why.
    static const RasterContent *loadedContent(const std::shared_ptr<RasterImpl> &raster);
    void touch() { ++m_revision; }

private:
    quint64 m_revision = 0;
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
    void setGammas(const QList<double> &gammas)
    {
        m_gammas = gammas;
        touch();
    }
    bool isEstimateStatistics() const { return m_estimateStatistics; }
    void setEstimateStatistics(bool estimate)
    {
        m_estimateStatistics = estimate;
        touch();
    }
    // Shared, not copied.
    std::shared_ptr<StretchParametersImpl> stretchParameters() const { return m_stretchParameters; }
    void setStretchParameters(const std::shared_ptr<StretchParametersImpl> &parameters)
    {
        m_stretchParameters = parameters;
        touch();
    }
    // The stretch parameters' values are edited in place: the key reads them.
    QString drawingKey() const override;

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
    void setColorRamp(const std::shared_ptr<ColorRampImpl> &ramp)
    {
        m_colorRamp = ramp;
        touch();
    }
    QImage render(const std::shared_ptr<RasterImpl> &raster) const override;

private:
    std::shared_ptr<ColorRampImpl> m_colorRamp;
};

// Draws band 1 through a colormap: an integral value v in [0, size) takes colors[v]; any other value, an
// invalid colour and no-data are transparent (gdaldem color-relief -nearest_color_entry -alpha over a
// colour file listing each index).
class ColormapRendererImpl : public RasterRendererImpl
{
    Q_OBJECT

public:
    ColormapRendererImpl();
    ~ColormapRendererImpl() override;

    Qelvo::TerrikRuntime::RasterRendererType rendererType() const override
    {
        return Qelvo::TerrikRuntime::RasterRendererType::RasterRendererTypeColormapRenderer;
    }
    std::shared_ptr<ColormapImpl> colormap() const { return m_colormap; }
    void setColormap(const std::shared_ptr<ColormapImpl> &colormap)
    {
        m_colormap = colormap;
        touch();
    }
    QImage render(const std::shared_ptr<RasterImpl> &raster) const override;

private:
    std::shared_ptr<ColormapImpl> m_colormap;
};

// Shaded relief of band 1 as gdaldem hillshade draws it with scale 1: Horn's slope and aspect from the
// 3 x 3 neighbourhood, grey = 1 + 254 * cos(incidence) (1 where the light is not above the surface).
// Border cells and cells beside no-data are transparent. Slope type Scaled takes the z factor as
// zFactor + cellSize^pixelSizePower * pixelSizeFactor. Always drawn with 8 bits.
class HillshadeRendererImpl : public RasterRendererImpl
{
    Q_OBJECT

public:
    HillshadeRendererImpl();
    ~HillshadeRendererImpl() override;

    Qelvo::TerrikRuntime::RasterRendererType rendererType() const override
    {
        return Qelvo::TerrikRuntime::RasterRendererType::RasterRendererTypeHillshadeRenderer;
    }
    double altitude() const { return m_altitude; }
    void setAltitude(double altitude)
    {
        m_altitude = altitude;
        touch();
    }
    double azimuth() const { return m_azimuth; }
    void setAzimuth(double azimuth)
    {
        m_azimuth = azimuth;
        touch();
    }
    int outputBitDepth() const { return m_outputBitDepth; }
    void setOutputBitDepth(int depth)
    {
        m_outputBitDepth = depth;
        touch();
    }
    double pixelSizeFactor() const { return m_pixelSizeFactor; }
    void setPixelSizeFactor(double factor)
    {
        m_pixelSizeFactor = factor;
        touch();
    }
    double pixelSizePower() const { return m_pixelSizePower; }
    void setPixelSizePower(double power)
    {
        m_pixelSizePower = power;
        touch();
    }
    Qelvo::TerrikRuntime::SlopeType slopeType() const { return m_slopeType; }
    void setSlopeType(Qelvo::TerrikRuntime::SlopeType type)
    {
        m_slopeType = type;
        touch();
    }
    double zFactor() const { return m_zFactor; }
    void setZFactor(double factor)
    {
        m_zFactor = factor;
        touch();
    }

    QImage render(const std::shared_ptr<RasterImpl> &raster) const override;
    // The shade of every cell (1-255), 0 where there is none (border, no-data); the grid's own size.
    QByteArray shades(const RasterContent &content) const;

private:
    double m_altitude = 45.0;
    double m_azimuth = 315.0;
    int m_outputBitDepth = 8;
    double m_pixelSizeFactor = 1.0;
    double m_pixelSizePower = 1.0;
    Qelvo::TerrikRuntime::SlopeType m_slopeType = Qelvo::TerrikRuntime::SlopeType::SlopeTypeNone;
    double m_zFactor = 1.0;
};

// Band 1 of the drawn raster, stretched from the source range (missing: the band's min-max) to the output
// range (missing: 0-255) with gamma, coloured by the ramp (none: grey), times the hillshade of the
// elevation raster read at each cell's centre (same spatial reference assumed; cells the elevation does
// not cover, or without shade, are not darkened). Values listed in noDataValues are transparent.
class BlendRendererImpl : public HillshadeRendererImpl
{
    Q_OBJECT

public:
    BlendRendererImpl();
    ~BlendRendererImpl() override;

    Qelvo::TerrikRuntime::RasterRendererType rendererType() const override
    {
        return Qelvo::TerrikRuntime::RasterRendererType::RasterRendererTypeBlendRenderer;
    }
    std::shared_ptr<RasterImpl> elevationRaster() const { return m_elevationRaster; }
    void setElevationRaster(const std::shared_ptr<RasterImpl> &raster)
    {
        m_elevationRaster = raster;
        touch();
    }
    QList<double> gammas() const { return m_gammas; }
    void setGammas(const QList<double> &values)
    {
        m_gammas = values;
        touch();
    }
    QList<double> outputMinValues() const { return m_outputMinValues; }
    void setOutputMinValues(const QList<double> &values)
    {
        m_outputMinValues = values;
        touch();
    }
    QList<double> outputMaxValues() const { return m_outputMaxValues; }
    void setOutputMaxValues(const QList<double> &values)
    {
        m_outputMaxValues = values;
        touch();
    }
    QList<double> sourceMinValues() const { return m_sourceMinValues; }
    void setSourceMinValues(const QList<double> &values)
    {
        m_sourceMinValues = values;
        touch();
    }
    QList<double> sourceMaxValues() const { return m_sourceMaxValues; }
    void setSourceMaxValues(const QList<double> &values)
    {
        m_sourceMaxValues = values;
        touch();
    }
    QList<double> noDataValues() const { return m_noDataValues; }
    void setNoDataValues(const QList<double> &values)
    {
        m_noDataValues = values;
        touch();
    }
    std::shared_ptr<ColorRampImpl> colorRamp() const { return m_colorRamp; }
    void setColorRamp(const std::shared_ptr<ColorRampImpl> &ramp)
    {
        m_colorRamp = ramp;
        touch();
    }

    QImage render(const std::shared_ptr<RasterImpl> &raster) const override;
    // The elevation raster loads separately: its cells are part of the drawing.
    QString drawingKey() const override;

private:
    std::shared_ptr<RasterImpl> m_elevationRaster;
    QList<double> m_gammas;
    QList<double> m_outputMinValues;
    QList<double> m_outputMaxValues;
    QList<double> m_sourceMinValues;
    QList<double> m_sourceMaxValues;
    QList<double> m_noDataValues;
    std::shared_ptr<ColorRampImpl> m_colorRamp;
};

// Three bands as red, green and blue, each stretched as the stretch renderer does (parameters and gammas
// by position in bandIndexes). bandIndexes are 0-based; empty takes the first three. A Brovey pansharpen
// type with a loaded panchromatic raster draws GDAL's weighted Brovey pansharpening at the panchromatic
// raster's resolution; other types draw unsharpened with a warning (GDAL has no other method).
class RGBRendererImpl : public BaseStretchRendererImpl
{
    Q_OBJECT

public:
    RGBRendererImpl();
    ~RGBRendererImpl() override;

    Qelvo::TerrikRuntime::RasterRendererType rendererType() const override
    {
        return Qelvo::TerrikRuntime::RasterRendererType::RasterRendererTypeRgbRenderer;
    }
    QList<int> bandIndexes() const { return m_bandIndexes; }
    void setBandIndexes(const QList<int> &indexes)
    {
        m_bandIndexes = indexes;
        touch();
    }
    QList<double> weights() const { return m_weights; }
    void setWeights(const QList<double> &weights)
    {
        m_weights = weights;
        touch();
    }
    std::shared_ptr<RasterImpl> panchromaticRaster() const { return m_panchromaticRaster; }
    void setPanchromaticRaster(const std::shared_ptr<RasterImpl> &raster)
    {
        m_panchromaticRaster = raster;
        touch();
    }
    Qelvo::TerrikRuntime::PansharpenType pansharpenType() const { return m_pansharpenType; }
    void setPansharpenType(Qelvo::TerrikRuntime::PansharpenType type)
    {
        m_pansharpenType = type;
        touch();
    }

    QImage render(const std::shared_ptr<RasterImpl> &raster) const override;
    QString drawingKey() const override;

private:
    QList<int> m_bandIndexes;
    QList<double> m_weights;
    std::shared_ptr<RasterImpl> m_panchromaticRaster;
    Qelvo::TerrikRuntime::PansharpenType m_pansharpenType
        = Qelvo::TerrikRuntime::PansharpenType::PansharpenTypeNone;
};

} // namespace QGVImpl
