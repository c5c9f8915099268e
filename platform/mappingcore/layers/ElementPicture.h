#pragma once

#include "LayerPicture.h"
#include "SwatchPainting.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QVector>

#include <memory>

namespace QGVImpl {

class GeometryImpl;
class SpatialReferenceImpl;
class SymbolImpl;

// Geo elements of one view placed in DIPs, each drawn with its symbol (or, for points, an icon centred on
// each point at its side, IconSide DIPs unless the item says), in order; selected ones get an outline of the
// selection colour over them. The symbols must be copies no one changes (the render thread paints them).
class ElementPicture : public LayerPicture
{
public:
    static constexpr double IconSide = 24.0;

    struct Item
    {
        SwatchPainting::FittedGeometry parts;
        std::shared_ptr<SymbolImpl> symbol;
        QImage icon;
        double iconSide = IconSide;
        bool selected = false;
    };

    ElementPicture(QVector<Item> items, const QColor &selectionColor, double selectionWidth);

    void paint(QPainter &painter, const ViewState &view) const override;
    // One item as paint() draws it, the painter in DIPs.
    static void paintItem(
        QPainter &painter, const Item &item, const QColor &selectionColor, double selectionWidth);

    // The element's geometry placed in the view's DIPs (y down).
    static SwatchPainting::FittedGeometry place(
        const ViewState &view, const std::shared_ptr<GeometryImpl> &geometry);

private:
    QVector<Item> m_items;
    QColor m_selectionColor;
    double m_selectionWidth;
};

// Drawn elements' geometries in a view's spatial reference, projected once while an element's geometry
// and the reference stay the same. A layer asks for each element it draws, then ends the pass, which
// forgets the elements not asked for.
class ViewProjection
{
public:
    // The geometry in the target reference: itself when either has no reference or they are equal; null
    // when it cannot be projected.
    std::shared_ptr<GeometryImpl> inView(const void *element, const std::shared_ptr<GeometryImpl> &geometry,
        const std::shared_ptr<SpatialReferenceImpl> &target);
    void endPass();
    void clear() { m_entries.clear(); }

private:
    struct Entry
    {
        std::shared_ptr<GeometryImpl> source;
        std::shared_ptr<GeometryImpl> projected;
        bool seen = false;
    };
    std::shared_ptr<SpatialReferenceImpl> m_target;
    QHash<const void *, Entry> m_entries;
};

} // namespace QGVImpl
