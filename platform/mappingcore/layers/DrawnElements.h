#pragma once

#include "ElementPicture.h"
#include "EnvelopeIndex.h"
#include "SwatchPainting.h"

#include <QColor>
#include <QRectF>
#include <QVector>

#include <memory>

class QPainter;

namespace QGVImpl {

class GeometryImpl;
class SymbolImpl;

// The elements a layer draws, decoded, projected and placed in map units once, with an index of where
// their drawing reaches: a frame visits only the elements that meet it. Immutable once made, so pictures
// of any thread share it; the symbols must be copies no one changes.
class DrawnElements
{
public:
    struct Element
    {
        // In map units, y up.
        SwatchPainting::FittedGeometry parts;
        std::shared_ptr<SymbolImpl> symbol;
        bool selected = false;
    };

    // The elements in drawing order; selected ones are outlined in the colour and width.
    DrawnElements(QVector<Element> elements, const QColor &selectionColor, double selectionWidth);

    // The parts of a geometry in map units, as Element wants them.
    static SwatchPainting::FittedGeometry inMapUnits(const std::shared_ptr<GeometryImpl> &geometry);

    int size() const { return m_elements.size(); }
    const Element &element(int index) const { return m_elements.at(index); }
    // The elements whose drawing meets a map box (x and y ranges) at a resolution in map units per DIP,
    // in drawing order: their envelope widened by how far their symbol draws beyond it.
    QVector<int> within(double xMin, double yMin, double xMax, double yMax, double resolution) const;

    // Paints the elements listed onto a painter whose origin is the map point (left, top), with device
    // pixels ratio times DIPs.
    void paint(QPainter &painter, double left, double top, double resolution, double ratio,
        const QVector<int> &elements) const;

    // How far, in DIPs, a symbol draws beyond the envelope of the parts it is given (points or a line or
    // ring of the kind): measured once by recording a drawing of it.
    static double reachOf(const SymbolImpl &symbol, bool points, bool closed);

private:
    QVector<Element> m_elements;
    // Per element: its envelope in map units, and how far its drawing reaches beyond it in DIPs.
    QVector<QRectF> m_envelopes;
    QVector<double> m_reach;
    EnvelopeIndex m_index;
    double m_maxReach = 0.0;
    QColor m_selectionColor;
    double m_selectionWidth;
};

} // namespace QGVImpl
