#pragma once

#include "LayerPicture.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPoint>
#include <QPointF>

#include <memory>

namespace QGVImpl {

class DrawnElements;

// Tiles of DrawnElements drawn for one grid of device pixels: the origin is a map point, the resolution and
// pixel ratio fixed. A view that pans by whole pixels over the grid draws only the tiles it has not drawn
// yet. Tiles are drawn where they are painted (the render thread); the least recently painted go first
// once more than a few views' worth are kept.
class ElementTiles
{
public:
    static constexpr int Side = 256;

    ElementTiles(std::shared_ptr<const DrawnElements> elements, const QPointF &origin, double resolution,
        double ratio);

    const std::shared_ptr<const DrawnElements> &elements() const { return m_elements; }
    // Whether the view lies on this grid: the same elements, resolution and ratio, shifted by whole pixels.
    bool fits(const std::shared_ptr<const DrawnElements> &elements, const ViewState &view) const;
    // The view's top left in the grid's device pixels (only meaningful where fits()).
    QPoint offsetOf(const ViewState &view) const;
    // The tile (null: nothing drawn there), drawn now when it is not kept.
    QImage tile(int column, int row, int keep);
    // Draws the tiles of the range that are not kept, several at once (a first frame needs them all).
    void prepare(int firstColumn, int lastColumn, int firstRow, int lastRow, int keep);

private:
    QImage draw(int column, int row) const;
    void keepTile(int column, int row, const QImage &image, int keep);

    const std::shared_ptr<const DrawnElements> m_elements;
    const QPointF m_origin;
    const double m_resolution;
    const double m_ratio;
    QMutex m_mutex;
    struct Kept
    {
        QImage image;
        quint64 used = 0;
    };
    // By column and row.
    QHash<QPair<int, int>, Kept> m_tiles;
    quint64 m_clock = 0;
};

// A layer's elements for one view: painted from the tiles of its grid where the painter only translates by
// whole pixels, else drawn directly (only the elements that meet the view, either way).
class ElementTilePicture : public LayerPicture
{
public:
    explicit ElementTilePicture(std::shared_ptr<ElementTiles> tiles);

    void paint(QPainter &painter, const ViewState &view) const override;

private:
    std::shared_ptr<ElementTiles> m_tiles;
};

} // namespace QGVImpl
