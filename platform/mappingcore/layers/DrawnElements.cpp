/*
 * Picks the elements whose drawing meets a map box and paints them. The constructor computes an
 * envelope and a reach per element, and the list position ties elements, envelopes, reaches and
 * index together. within() turns a box into such positions; paint() takes them, moves the parts
 * from map units to DIPs and hands them to ElementPicture::paintItem(). Reach stays in DIPs until
 * a query multiplies it by the resolution, so one instance serves different resolutions.
 */
#include "DrawnElements.h"

#include "GeometryImpl.h"
#include "SymbolImpl.h"

#include <QHash>
#include <QPainter>
#include <QPicture>

#include <cmath>

namespace QGVImpl {

namespace {

// Antialiasing spreads a drawing by a pixel; a little more covers rounding at any ratio.
constexpr double elementAntialiasReach = 2.0;
// A selected point's outline circle (ElementPicture's).
constexpr double selectedPointRadius = 8.0;

// The running value comes first in std::min and std::max, so a NaN coordinate compares false and
// is passed over.
QRectF elementEnvelope(const SwatchPainting::FittedGeometry &parts)
{
    double xMin = qInf(), yMin = qInf(), xMax = -qInf(), yMax = -qInf();
    for (const QPolygonF &part : parts.parts) {
        for (const QPointF &p : part) {
            xMin = std::min(xMin, p.x());
            yMin = std::min(yMin, p.y());
            xMax = std::max(xMax, p.x());
            yMax = std::max(yMax, p.y());
        }
    }
    // A single vertex gives a rectangle of no size; without vertices the infinities remain and the
    // corner becomes NaN.
    return xMin <= xMax ? QRectF(xMin, yMin, xMax - xMin, yMax - yMin) : QRectF(qQNaN(), qQNaN(), 0, 0);
}

} // namespace

DrawnElements::DrawnElements(QVector<Element> elements, const QColor &selectionColor, double selectionWidth)
    : m_elements(std::move(elements))
    , m_selectionColor(selectionColor)
    , m_selectionWidth(selectionWidth)
{
    m_envelopes.reserve(m_elements.size());
    m_reach.reserve(m_elements.size());
    // Symbols are shared between elements: measure each once per kind of parts.
    QHash<QPair<const SymbolImpl *, int>, double> reaches;
    // A pen is centred on its path, so half its width lies outside: a width of 3 adds 1.5.
    const double outline = qMax(1.0, m_selectionWidth) / 2.0;
    for (const Element &element : qAsConst(m_elements)) {
        m_envelopes.append(elementEnvelope(element.parts));
        double reach = 0.0;
        if (element.symbol) {
            const int kind = element.parts.points ? 0 : element.parts.closed ? 1 : 2;
            const auto key = qMakePair(static_cast<const SymbolImpl *>(element.symbol.get()), kind);
            auto it = reaches.find(key);
            if (it == reaches.end())
                it = reaches.insert(
                    key, reachOf(*element.symbol, element.parts.points, element.parts.closed));
            reach = it.value();
        }
        // The larger reach counts, not the sum: a selected point with a symbol reach of 5 and a
        // width of 3 gets max(5, 8 + 1.5) = 9.5, then 11.5 with the antialiasing margin.
        if (element.selected)
            reach = qMax(reach, (element.parts.points ? selectedPointRadius : 0.0) + outline);
        reach += elementAntialiasReach;
        m_reach.append(reach);
        m_maxReach = qMax(m_maxReach, reach);
    }
    m_index = EnvelopeIndex(m_envelopes);
}

SwatchPainting::FittedGeometry DrawnElements::inMapUnits(const std::shared_ptr<GeometryImpl> &geometry)
{
    // Most layers are points: their one vertex, without making the model's parts.
    if (geometry && geometry->model().type() == Qelvo::TerrikRuntime::GeometryType::GeometryTypePoint) {
        SwatchPainting::FittedGeometry fitted;
        fitted.points = true;
        const Vertex vertex = geometry->model().firstVertex();
        if (vertex.hasXY() && std::isfinite(vertex.x) && std::isfinite(vertex.y))
            fitted.parts.append(QPolygonF({ QPointF(vertex.x, vertex.y) }));
        return fitted;
    }
    return SwatchPainting::placed(geometry, [](double x, double y) { return QPointF(x, y); });
}

QVector<int> DrawnElements::within(
    double xMin, double yMin, double xMax, double yMax, double resolution) const
{
    // A reach of 10 DIPs at 5 map units per DIP widens the box by 50 units.
    const double widest = m_maxReach * resolution;
    QVector<int> found = m_index.within(xMin - widest, yMin - widest, xMax + widest, yMax + widest);
    // Most symbols reach about as far as the widest: keep only those whose own reach meets the box.
    int kept = 0;
    for (const int i : qAsConst(found)) {
        if (m_reach.at(i) < m_maxReach) {
            const double reach = m_reach.at(i) * resolution;
            const QRectF &envelope = m_envelopes.at(i);
            // The envelope was built with the lowest map y as its top, so top() is tested against
            // yMax and bottom() against yMin. An edge that just touches is kept.
            if (envelope.left() - reach > xMax || envelope.right() + reach < xMin
                || envelope.top() - reach > yMax || envelope.bottom() + reach < yMin)
                continue;
        }
        // The write position never passes the read position, so the list is compacted in place and
        // keeps its order.
        found[kept++] = i;
    }
    found.resize(kept);
    return found;
}

void DrawnElements::paint(QPainter &painter, double left, double top, double resolution, double ratio,
    const QVector<int> &elements) const
{
    painter.save();
    painter.scale(ratio, ratio);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    ElementPicture::Item item;
    for (const int i : elements) {
        const Element &element = m_elements.at(i);
        item.parts.points = element.parts.points;
        item.parts.closed = element.parts.closed;
        item.parts.parts.resize(element.parts.parts.size());
        for (int p = 0; p < element.parts.parts.size(); ++p) {
            const QPolygonF &from = element.parts.parts.at(p);
            QPolygonF &to = item.parts.parts[p];
            to.resize(from.size());
            // With left 100, top 200 and resolution 2, the map point (110, 190) lands at (5, 5).
            for (int v = 0; v < from.size(); ++v)
                to[v] = QPointF((from.at(v).x() - left) / resolution, (top - from.at(v).y()) / resolution);
        }
        item.symbol = element.symbol;
        item.selected = element.selected;
        ElementPicture::paintItem(painter, item, m_selectionColor, m_selectionWidth);
    }
    painter.restore();
}

double DrawnElements::reachOf(const SymbolImpl &symbol, bool points, bool closed)
{
    // A point, or a small square, drawn where the recording can tell how far the drawing spreads.
    SwatchPainting::FittedGeometry parts;
    parts.points = points;
    parts.closed = closed;
    const double side = points ? 0.0 : 10.0;
    // A line is measured on the same four corners as a ring, but left open.
    parts.parts.append(points
            ? QPolygonF({ QPointF(0, 0) })
            : QPolygonF({ QPointF(0, 0), QPointF(side, 0), QPointF(side, side), QPointF(0, side) }));
    QPicture recording;
    {
        // The inner block ends the painter, which completes the recording before its bounds are
        // read.
        QPainter painter(&recording);
        symbol.drawParts(painter, parts);
    }
    // Whole pixels, and QRect's right and bottom are one short.
    const QRect drawn = recording.boundingRect();
    if (drawn.isEmpty())
        return 0.0;
    // For the square of side 10, a drawing from -3 to a right() of 12 spreads 3 on both sides, and
    // the extra pixel makes the reach 4.
    return 1.0
        + qMax(qMax<double>(-drawn.left(), -drawn.top()),
            qMax(drawn.right() + 1 - side, drawn.bottom() + 1 - side));
}

} // namespace QGVImpl
