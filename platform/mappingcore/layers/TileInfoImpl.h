#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QList>

#include <memory>

namespace QGVImpl {

class LevelOfDetailImpl;
class PointImpl;
class SpatialReferenceImpl;

// A tiling scheme: tile size in pixels, image format, dots per inch, the grid's origin (its top left
// corner) and spatial reference, and the levels of detail. A new one has 256 x 256 PNG tiles at 96 dpi,
// no origin, no spatial reference and no levels.
class TileInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    TileInfoImpl();
    ~TileInfoImpl() override;

    int dpi() const { return m_dpi; }
    void setDpi(int dpi) { m_dpi = dpi; }
    int tileWidth() const { return m_tileWidth; }
    void setTileWidth(int width) { m_tileWidth = width; }
    int tileHeight() const { return m_tileHeight; }
    void setTileHeight(int height) { m_tileHeight = height; }
    Qelvo::TerrikRuntime::TileImageFormat format() const { return m_format; }
    void setFormat(Qelvo::TerrikRuntime::TileImageFormat format) { m_format = format; }
    float compressionQuality() const { return m_compressionQuality; }
    std::shared_ptr<PointImpl> origin() const { return m_origin; }
    void setOrigin(const std::shared_ptr<PointImpl> &origin) { m_origin = origin; }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    void setSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    {
        m_spatialReference = spatialReference;
    }
    QList<std::shared_ptr<LevelOfDetailImpl>> levelsOfDetail() const { return m_levels; }
    void setLevelsOfDetail(const QList<std::shared_ptr<LevelOfDetailImpl>> &levels) { m_levels = levels; }

    // The level whose resolution is nearest (by ratio) to resolution, among the levels with a positive
    // resolution; null when there is none.
    std::shared_ptr<LevelOfDetailImpl> nearestLevel(double resolution) const;
    // Whether the scheme can place tiles: a positive tile size, an origin and a level.
    bool isUsable() const;

    // "PNG", "PNG8", "PNG24", "PNG32", "JPG"/"JPEG", "MIXED", "LERC" in any case; anything else is unknown.
    static Qelvo::TerrikRuntime::TileImageFormat formatFromText(const QString &text);

private:
    int m_dpi = 96;
    int m_tileWidth = 256;
    int m_tileHeight = 256;
    Qelvo::TerrikRuntime::TileImageFormat m_format
        = Qelvo::TerrikRuntime::TileImageFormat::TileImageFormatPNG;
    float m_compressionQuality = 0.0f;
    std::shared_ptr<PointImpl> m_origin;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    QList<std::shared_ptr<LevelOfDetailImpl>> m_levels;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::TileInfoImpl>)
