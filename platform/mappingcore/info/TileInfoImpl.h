#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QJsonObject>
#include <QList>
#include <QRectF>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;
class LevelOfDetailImpl;
class PointImpl;
class SpatialReferenceImpl;

// A tiling scheme: tile size in pixels, image format, dots per inch, the grid's origin (its top left
// corner) and spatial reference, and the levels of detail. A new one has 256 x 256 PNG tiles at 96 dpi,
// no origin, no spatial reference and no levels.
//
// JSON: "tileWidth", "tileHeight", "dpi", "format" (its text), "compressionQuality", "origin" (the landed
// point form; without a spatial reference of its own it takes the scheme's), "spatialReference",
// "levelsOfDetail" [{"level", "resolution", "scale"}]. Missing members keep the new scheme's values; other
// members are kept and written back.
class TileInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // The tiles of one level from the first to the last column and row (rows from the origin down).
    struct TileRange
    {
        std::shared_ptr<LevelOfDetailImpl> level;
        int firstColumn = 0;
        int lastColumn = -1;
        int firstRow = 0;
        int lastRow = -1;
        // The origin, and a tile's width and height in map units.
        double originX = 0.0;
        double originY = 0.0;
        double spanX = 0.0;
        double spanY = 0.0;

        // Where a tile lies on the map (y up).
        QRectF mapRect(int row, int column) const
        {
            return QRectF(originX + column * spanX, originY - (row + 1) * spanY, spanX, spanY);
        }
    };

    TileInfoImpl();
    ~TileInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<TileInfoImpl> fromJson(const QString &json);
    // A spatial reference of its container stands in for a missing one.
    static std::shared_ptr<TileInfoImpl> fromJsonObject(
        const QJsonObject &object, const std::shared_ptr<SpatialReferenceImpl> &spatialReference = nullptr);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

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
    // The tiles a view needs: those of the level nearest its resolution that cover its area (map units,
    // y up), within the extent when one is given. False when they are none, or more than maximumTiles.
    bool tileRange(double resolution, double left, double right, double bottom, double top,
        const EnvelopeImpl *within, int maximumTiles, TileRange *range) const;

    // "PNG", "PNG8", "PNG24", "PNG32", "JPG"/"JPEG", "MIXED", "LERC" in any case; anything else is unknown.
    static Qelvo::TerrikRuntime::TileImageFormat formatFromText(const QString &text);
    // The first text of the format's above; "UNKNOWN" for an unknown one.
    static QString formatText(Qelvo::TerrikRuntime::TileImageFormat format);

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
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::TileInfoImpl>)
