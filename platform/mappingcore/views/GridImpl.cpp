/*
 * Turns a view into a picture of coordinate grid lines and labels. picture() finds the view's
 * window in longitude and latitude, takes the finest level whose lines stay far enough apart, and
 * has build() supply lines and labels in degrees; it then projects them into the view and settles
 * each label's box. The grids differ in their level steps, in build() and in their label texts,
 * and the metric ones work in each UTM zone's own metres. A label names its line by index, or
 * carries -1 and the corners of a cell. The finished picture keeps its own geometry and symbols,
 * so painting projects nothing.
 */
#include "GridImpl.h"

#include "GeometryEngineImpl.h"
#include "GeometryModel.h"
#include "LayerPicture.h"
#include "PointImpl.h"
#include "PolylineImpl.h"
#include "SpatialReferenceImpl.h"
#include "SwatchPainting.h"
#include "SymbolImpl.h"
#include "TestHooks.h"
#include "TextSymbolImpl.h"

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace QGVImpl {

namespace {

// Pieces per grid line, giving 33 points with both ends, so that a line straight in degrees or
// metres can follow its curve in the view's projection.
constexpr int gridDensify = 32;

// Lines and labels laid out in DIPs. Of the view, paint() reads only the pixel ratio.
class GridPicture : public LayerPicture
{
public:
    struct Item
    {
        SwatchPainting::FittedGeometry parts;
        // One clone shared by all the lines of a picture; null draws them with a plain grey pen.
        std::shared_ptr<SymbolImpl> symbol;
    };
    struct Text
    {
        QString text;
        // The label's box in DIPs.
        QRectF box;
        // Its own copy of the level's text symbol, holding the text; null: the default font.
        std::shared_ptr<TextSymbolImpl> symbol;
    };

    GridPicture(QVector<Item> items, QVector<Text> texts)
        : m_items(std::move(items))
        , m_texts(std::move(texts))
    { }

    void paint(QPainter &painter, const ViewState &view) const override
    {
        painter.save();
        // From here on one unit is one DIP; save and restore keep this scale, the pen and the font
        // from reaching what is painted next.
        painter.scale(view.ratio, view.ratio);
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (const Item &item : m_items) {
            if (item.symbol) {
                item.symbol->drawParts(painter, item.parts);
                continue;
            }
            painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.0));
            painter.setBrush(Qt::NoBrush);
            for (const QPolygonF &part : item.parts.parts)
                painter.drawPolyline(part);
        }
        painter.setFont(QGuiApplication::font());
        painter.setPen(QColor(0x20, 0x20, 0x20));
        for (const Text &text : m_texts) {
            if (text.symbol) {
                // The symbol's copy is centred both ways, so drawing it as one point at the middle
                // of the box puts the text where the box was measured.
                SwatchPainting::FittedGeometry at;
                at.points = true;
                at.parts.append(QPolygonF({ text.box.center() }));
                text.symbol->drawParts(painter, at);
            } else {
                painter.drawText(text.box, Qt::AlignCenter, text.text);
            }
        }
        painter.restore();
    }

private:
    QVector<Item> m_items;
    QVector<Text> m_texts;
};

// Six decimals without trailing zeros: 10.5 gives "10.5" and 10 gives "10". The fixed format
// always writes a decimal point, so the zeros of a whole number such as 100 are never cut.
QString gridNumber(double value)
{
    return QString::number(value, 'f', 6).remove(QRegExp(QStringLiteral("\\.?0+$")));
}

// Densified in longitude-latitude.
QVector<QPointF> gridSegment(const QPointF &from, const QPointF &to)
{
    QVector<QPointF> points;
    for (int i = 0; i <= gridDensify; ++i)
        points.append(from + (to - from) * (double(i) / gridDensify));
    return points;
}

const char gridBands[] = "CDEFGHJKLMNPQRSTUVWX";

} // namespace

// Each level gets a slot for a line symbol and one for a text symbol. They start null, which means
// the default pen and font.
GridImpl::GridImpl(int levels)
    : m_lineSymbols(levels)
    , m_textSymbols(levels)
{ }

GridImpl::~GridImpl() = default;

// Like the other setters, stores the value and then calls changed(), even when the value is the
// same as before.
void GridImpl::setVisible(bool visible)
{
    m_visible = visible;
    changed();
}

void GridImpl::setLabelOffset(double offset)
{
    m_labelOffset = offset;
    changed();
}

void GridImpl::setLabelPosition(int position)
{
    m_labelPosition = position;
    changed();
}

void GridImpl::setLabelsVisible(bool visible)
{
    m_labelsVisible = visible;
    changed();
}

std::shared_ptr<SymbolImpl> GridImpl::lineSymbol(int level) const
{
    return level >= 0 && level < m_lineSymbols.size() ? m_lineSymbols.at(level) : nullptr;
}

// A level outside the grid's range is ignored and changed() is not called; the getter answers null
// for such a level.
void GridImpl::setLineSymbol(int level, const std::shared_ptr<SymbolImpl> &symbol)
{
    if (level < 0 || level >= m_lineSymbols.size())
        return;
    m_lineSymbols[level] = symbol;
    changed();
}

std::shared_ptr<SymbolImpl> GridImpl::textSymbol(int level) const
{
    return level >= 0 && level < m_textSymbols.size() ? m_textSymbols.at(level) : nullptr;
}

void GridImpl::setTextSymbol(int level, const std::shared_ptr<SymbolImpl> &symbol)
{
    if (level < 0 || level >= m_textSymbols.size())
        return;
    m_textSymbols[level] = symbol;
    changed();
}

// Null when the grid is hidden, the view has no spatial reference, or neither the window nor the
// centre can be found in longitude and latitude. Otherwise the steps run in a fixed order: window,
// level, build(), lines, labels. Labels come last because line labels are placed where the
// projected lines cross the screen.
std::shared_ptr<const LayerPicture> GridImpl::picture(const ViewState &view) const
{
    const auto target = view.spatialReference;
    if (!m_visible || !target || target->isEmpty())
        return nullptr;
    auto *engine = GeometryEngineImpl::instance();
    const auto wgs84 = SpatialReferenceImpl::wgs84();
    // The view's window in longitude and latitude, from its corners and edge midpoints.
    double west = 180, east = -180, south = 90, north = -90;
    // Stays true while none of the nine sample points has projected. Points that fail or come back
    // as NaN, such as those beyond the edge of the world, are left out of the window.
    bool first = true;
    const double xs[] = { view.left(), view.center.x(), view.right() };
    const double ys[] = { view.bottom(), view.center.y(), view.top() };
    for (double x : xs) {
        for (double y : ys) {
            auto point = std::dynamic_pointer_cast<PointImpl>(
                engine->project(std::make_shared<PointImpl>(x, y, target), wgs84));
            if (!point || std::isnan(point->x()) || std::isnan(point->y()))
                continue;
            west = qMin(west, point->x());
            east = qMax(east, point->x());
            south = qMin(south, point->y());
            north = qMax(north, point->y());
            first = false;
        }
    }
    if (first)
        return nullptr;
    // x longitude, y latitude growing with top(); empty rectangles would vanish in unions.
    const QRectF window(
        QPointF(qMax(-180.0, west), qMax(-90.0, south)), QPointF(qMin(180.0, east), qMin(90.0, north)));
    const auto centre = std::dynamic_pointer_cast<PointImpl>(
        engine->project(std::make_shared<PointImpl>(view.center.x(), view.center.y(), target), wgs84));
    if (!centre)
        return nullptr;
    // The finest level whose lines stay apart enough.
    int level = 0;
    const QPointF centreDegrees(centre->x(), centre->y());
    // Goes from finest to coarsest and stops at the first level that fits. The distance between
    // the centre and a point one step away, divided by the resolution, is the spacing in DIPs: in
    // Web Mercator one degree of longitude is about 111,319 m, so at a resolution of 1000 the
    // lines are about 111 DIPs apart. When no level fits, level 0 stays.
    for (int candidate = levelCount() - 1; candidate >= 0; --candidate) {
        const QPointF step = levelStep(candidate, centreDegrees);
        auto a = std::dynamic_pointer_cast<PointImpl>(
            engine->project(std::make_shared<PointImpl>(centre->x(), centre->y(), wgs84), target));
        auto b = std::dynamic_pointer_cast<PointImpl>(
            engine->project(std::make_shared<PointImpl>(step.x(), step.y(), wgs84), target));
        if (!a || !b)
            continue;
        if (std::hypot(b->x() - a->x(), b->y() - a->y()) / view.resolution >= minimumSpacing) {
            level = candidate;
            break;
        }
    }
    QVector<Line> lines;
    QVector<Label> labels;
    build(level, window, lines, labels);

    const double left = view.left();
    const double top = view.top();
    const double resolution = view.resolution;
    // Map coordinates to DIPs from the view's top left corner; y is turned over because map y
    // grows upwards. With left 1000, top 5000 and resolution 10, the map point (1200, 4900) lands
    // on (20, 10).
    const auto place = [left, top, resolution](double x, double y) {
        return QPointF((x - left) / resolution, (top - y) / resolution);
    };
    const auto toScreen = [&](const QPointF &degrees, bool *ok) {
        auto point = std::dynamic_pointer_cast<PointImpl>(
            engine->project(std::make_shared<PointImpl>(degrees.x(), degrees.y(), wgs84), target));
        *ok = point && !std::isnan(point->x()) && !std::isnan(point->y());
        return *ok ? place(point->x(), point->y()) : QPointF();
    };
    QVector<GridPicture::Item> items;
    // Each line's drawn parts by its index, for the labels placed on it.
    QVector<QVector<QPolygonF>> placedLines(lines.size());
    const auto symbol = lineSymbol(level) ? lineSymbol(level)->clone() : nullptr;
    for (int i = 0; i < lines.size(); ++i) {
        GeometryModel::Path path;
        for (const QPointF &point : lines.at(i).points) {
            Vertex vertex;
            vertex.x = point.x();
            vertex.y = point.y();
            path.append(vertex);
        }
        const auto projected = engine->project(
            std::make_shared<PolylineImpl>(GeometryModel::polyline({ path }, false, false), wgs84), target);
        // A line that does not project keeps an empty entry in placedLines, so the line indexes
        // held by the labels stay right and its label simply finds no crossing.
        if (!projected || projected->isEmpty())
            continue;
        items.append({ SwatchPainting::placed(projected, place), symbol });
        placedLines[i] = items.last().parts.parts;
    }

    // The visible area in DIPs: 1600 by 1200 pixels at a ratio of 2 give 800 by 600.
    const QRectF screen(0, 0, view.pixelSize.width() / view.ratio, view.pixelSize.height() / view.ratio);
    // A symbol that is not a text symbol becomes null here, and the labels fall back to the
    // default font.
    const auto textSymbol = std::dynamic_pointer_cast<TextSymbolImpl>(this->textSymbol(level));
    const QFontMetricsF defaultMetrics(QGuiApplication::font());
    QVector<GridPicture::Text> texts;
    QStringList hooked;
    // Measures one label, settles its box around the given place, adds it to the picture and
    // records it for the test hook.
    const auto addText = [&](const Label &label, const QPointF &at, Qt::Alignment alignment,
                             bool geographic) {
        std::shared_ptr<TextSymbolImpl> copy;
        QSizeF size;
        if (textSymbol) {
            // Each label needs its own clone because the text is set on the symbol itself. The
            // centre and middle alignment match paint(), which draws at the middle of the box.
            copy = std::static_pointer_cast<TextSymbolImpl>(textSymbol->clone());
            copy->setText(label.text);
            copy->setHorizontalAlignment(
                Qelvo::TerrikRuntime::HorizontalAlignment::HorizontalAlignmentCenter);
            copy->setVerticalAlignment(Qelvo::TerrikRuntime::VerticalAlignment::VerticalAlignmentMiddle);
            const QFontMetricsF metrics(copy->font());
            size = QSizeF(metrics.horizontalAdvance(label.text), metrics.height());
        } else {
            size = QSizeF(defaultMetrics.horizontalAdvance(label.text), defaultMetrics.height());
        }
        // The box against its place: a geographic label starts at it on its baseline, others sit on
        // the side the alignment names, centred along the other axis.
        QRectF box(QPointF(), size);
        if (geographic) {
            box.moveTopLeft(at - QPointF(0, textSymbol ? size.height() : defaultMetrics.ascent()));
        } else {
            box.moveCenter(at);
            if (alignment & Qt::AlignLeft)
                box.moveLeft(at.x());
            if (alignment & Qt::AlignRight)
                box.moveRight(at.x());
            if (alignment & Qt::AlignTop)
                box.moveTop(at.y());
            if (alignment & Qt::AlignBottom)
                box.moveBottom(at.y());
        }
        texts.append({ label.text, box, copy });
        QPointF anchor = label.anchor;
        // The hook reports where the label really went, so an edge or corner placement is turned
        // back into degrees, undoing place(). The text is already in the picture by now; a place
        // that does not project only stays out of the hook's list.
        if (!geographic) {
            auto point = std::dynamic_pointer_cast<PointImpl>(engine->project(
                std::make_shared<PointImpl>(left + at.x() * resolution, top - at.y() * resolution, target),
                wgs84));
            if (!point)
                return;
            anchor = QPointF(point->x(), point->y());
        }
        // For example "10°E@10,50.5". The three-argument arg() fills all places in one pass, so a
        // percent sign in the label text is not taken for a placeholder.
        hooked.append(
            QStringLiteral("%1@%2,%3").arg(label.text, gridNumber(anchor.x()), gridNumber(anchor.y())));
    };
    const double offset = m_labelOffset;
    const int position = m_labelPosition;
    if (m_labelsVisible) {
        for (const Label &label : qAsConst(labels)) {
            // Position 0 puts the label at its own geographic anchor, moved right and up by the
            // offset, and drops it when the anchor is off the screen. The other positions are tied
            // to the screen.
            if (position == 0) {
                bool ok = false;
                const QPointF at = toScreen(label.anchor, &ok);
                if (ok && screen.contains(at))
                    addText(label, at + QPointF(offset, -offset), {}, true);
                continue;
            }
            if (label.line >= 0) {
                // The edges the label goes to, as screen lines: a meridian crosses a row, a parallel a
                // column.
                const bool lower = position == 1 || position == 2;
                const bool west = position == 1 || position == 3;
                // Positions 1 to 4 are lower left, lower right, upper left and upper right; 5 is
                // the centre and 6 all sides. Position 1 therefore labels meridians along the
                // bottom and parallels along the left, while 6 gives each line up to two labels,
                // one at either end.
                QVector<QPair<double, Qt::Alignment>> crossings;
                if (label.meridian) {
                    if (position == 5)
                        crossings.append({ screen.center().y(), Qt::AlignVCenter });
                    if (lower || position == 6)
                        crossings.append({ screen.bottom() - offset, Qt::AlignBottom });
                    if ((!lower && position != 5) || position == 6)
                        crossings.append({ screen.top() + offset, Qt::AlignTop });
                } else {
                    if (position == 5)
                        crossings.append({ screen.center().x(), Qt::AlignHCenter });
                    if (west || position == 6)
                        crossings.append({ screen.left() + offset, Qt::AlignLeft });
                    if ((!west && position != 5) || position == 6)
                        crossings.append({ screen.right() - offset, Qt::AlignRight });
                }
                for (const auto &crossing : qAsConst(crossings)) {
                    bool found = false;
                    QPointF at;
                    // The first crossing that lies on the screen wins, so a line gets at most one
                    // label for each edge. A crossing off the screen does not end the search, as
                    // the line may cross again.
                    for (const QPolygonF &part : placedLines.at(label.line)) {
                        for (int i = 1; i < part.size() && !found; ++i) {
                            const QPointF a = part.at(i - 1);
                            const QPointF b = part.at(i);
                            const double from = label.meridian ? a.y() : a.x();
                            const double to = label.meridian ? b.y() : b.x();
                            const double at0 = crossing.first;
                            // Both ends on the same side means no crossing. A piece lying along
                            // the row or column is skipped too, since the interpolation below
                            // would divide by zero.
                            if ((from - at0) * (to - at0) > 0 || from == to)
                                continue;
                            // Linear interpolation along the piece: from 100 to 300 with the edge
                            // at 150 gives a quarter of the way from a to b.
                            const QPointF hit = a + (b - a) * ((at0 - from) / (to - from));
                            if (screen.contains(hit)) {
                                at = hit;
                                found = true;
                            }
                        }
                    }
                    if (found)
                        addText(label, at, crossing.second, false);
                }
                continue;
            }
            // A cell: the chosen corner of its visible part.
            QPolygonF corners;
            for (const QPointF &corner : label.cell) {
                bool ok = false;
                const QPointF at = toScreen(corner, &ok);
                if (ok)
                    corners.append(at);
            }
            // Only the part on the screen counts, so the label of a cell larger than the view
            // stays in sight. With fewer than three projected corners the cell gets no label.
            const QRectF visible = corners.boundingRect().intersected(screen);
            if (corners.size() < 3 || visible.isEmpty())
                continue;
            QPointF at = visible.center();
            Qt::Alignment alignment;
            // The alignment names the corner of the text box that sits at the place. For a visible
            // part from (100, 50) to (300, 200) and offset 4, position 1 puts the box's bottom
            // left at (104, 196). Positions 5 and 6 keep the centre.
            switch (position) {
            case 1:
                at = visible.bottomLeft() + QPointF(offset, -offset);
                alignment = Qt::AlignLeft | Qt::AlignBottom;
                break;
            case 2:
                at = visible.bottomRight() + QPointF(-offset, -offset);
                alignment = Qt::AlignRight | Qt::AlignBottom;
                break;
            case 3:
                at = visible.topLeft() + QPointF(offset, offset);
                alignment = Qt::AlignLeft | Qt::AlignTop;
                break;
            case 4:
                at = visible.topRight() + QPointF(-offset, offset);
                alignment = Qt::AlignRight | Qt::AlignTop;
                break;
            default:
                break;
            }
            addText(label, at, alignment, false);
        }
    }
    TestHooks::setGridLabels(hooked);
    return std::make_shared<GridPicture>(std::move(items), std::move(texts));
}

// A point one step of the level away from the centre, used by picture() to measure line spacing.
// Here the step goes east by the level's degrees.
QPointF GridImpl::levelStep(int level, const QPointF &centre) const
{
    return centre + QPointF(levelDegrees(level), 0);
}

LatitudeLongitudeGridImpl::LatitudeLongitudeGridImpl()
    : GridImpl(6)
{ }

LatitudeLongitudeGridImpl::~LatitudeLongitudeGridImpl() = default;

void LatitudeLongitudeGridImpl::setLabelFormat(int format)
{
    m_labelFormat = format;
    changed();
}

// Levels run from coarse to fine, the last two being ten minutes and one minute of arc. The table
// has to match the six levels given to the constructor.
double LatitudeLongitudeGridImpl::levelDegrees(int level) const
{
    static const double steps[] = { 10.0, 5.0, 1.0, 0.5, 1.0 / 6.0, 1.0 / 60.0 };
    return steps[qBound(0, level, 5)];
}

void LatitudeLongitudeGridImpl::build(
    int level, const QRectF &window, QVector<Line> &lines, QVector<Label> &labels) const
{
    const double step = levelDegrees(level);
    const auto text = [this](double value, bool latitude) {
        const QChar hemisphere = latitude ? (value < 0 ? QLatin1Char('S') : QLatin1Char('N'))
                                          : (value < 0 ? QLatin1Char('W') : QLatin1Char('E'));
        const double magnitude = std::fabs(value);
        if (m_labelFormat == 0)
            return gridNumber(magnitude) + QStringLiteral("°") + hemisphere;
        // Rounding to whole seconds before splitting lets carries through: 10.99999 becomes 39600
        // seconds and reads 11°00'00", not 10°59'60". Likewise 12.2575 becomes 44127 seconds and
        // reads 12°15'27".
        const long total = std::lround(magnitude * 3600.0);
        return QStringLiteral("%1°%2'%3\"%4")
            .arg(total / 3600)
            .arg((total / 60) % 60, 2, 10, QLatin1Char('0'))
            .arg(total % 60, 2, 10, QLatin1Char('0'))
            .arg(hemisphere);
    };
    const double lonMid = window.center().x();
    const double latMid = window.center().y();
    // Starts at the first multiple of the step inside the window: a left edge of 8.3 with step 0.5
    // starts at 8.5. The small tolerance keeps a line on the right edge despite the error that
    // adding steps builds up, and rounding to the multiple keeps that error out of the label.
    for (double lon = std::ceil(window.left() / step) * step; lon <= window.right() + 1e-9; lon += step) {
        const double at = std::round(lon / step) * step;
        lines.append({ gridSegment(QPointF(at, window.top()), QPointF(at, window.bottom())) });
        // The label takes the index of the line just appended, so the line has to go in first.
        labels.append({ text(at, false), QPointF(at, latMid), lines.size() - 1, true, {} });
    }
    // The window's top() is its southern edge, so this runs from south to north.
    for (double lat = std::ceil(window.top() / step) * step; lat <= window.bottom() + 1e-9; lat += step) {
        const double at = std::round(lat / step) * step;
        lines.append({ gridSegment(QPointF(window.left(), at), QPointF(window.right(), at)) });
        labels.append({ text(at, true), QPointF(lonMid, at), lines.size() - 1, false, {} });
    }
}

UTMGridImpl::UTMGridImpl()
    : GridImpl(4)
{ }

UTMGridImpl::~UTMGridImpl() = default;

// Level 0 has no metre spacing, as it shows the zones; its 0 tells levelStep to use degrees.
double UTMGridImpl::levelMetres(int level)
{
    static const double steps[] = { 0.0, 100000.0, 10000.0, 1000.0 };
    return steps[qBound(0, level, 3)];
}

double UTMGridImpl::levelDegrees(int level) const
{
    // About a metre level's spacing along a meridian.
    return level == 0 ? 6.0 : levelMetres(level) / 111320.0;
}

QPointF UTMGridImpl::levelStep(int level, const QPointF &centre) const
{
    const double step = levelMetres(level);
    if (step <= 0)
        return GridImpl::levelStep(level, centre);
    // One step east in the centre's zone.
    try {
        int zone = 0;
        bool north = false;
        double x = 0, y = 0, lat = 0, lon = 0;
        // The latitude is held to the range UTM covers. At exactly 84° GeographicLib still answers
        // in its polar system, with zone 0, and the step is then taken in degrees, as it is after
        // an exception.
        GeographicLib::UTMUPS::Forward(qBound(-80.0, centre.y(), 84.0), centre.x(), zone, north, x, y);
        if (zone == 0)
            return GridImpl::levelStep(level, centre);
        GeographicLib::UTMUPS::Reverse(zone, north, x + step, y, lat, lon);
        return QPointF(lon, lat);
    } catch (const std::exception &) {
        return GridImpl::levelStep(level, centre);
    }
}

void UTMGridImpl::build(int level, const QRectF &window, QVector<Line> &lines, QVector<Label> &labels) const
{
    if (level == 0) {
        buildZones(window, lines, labels);
        return;
    }
    // The zone designations stay, over the finer lines.
    QVector<Line> zoneLines;
    // These zone lines are thrown away and only the labels kept. That works because zone labels
    // carry -1 for their line; an index here would point into the wrong list.
    buildZones(window, zoneLines, labels);
    buildMetric(levelMetres(level), false, window, lines, labels);
}

void UTMGridImpl::buildZones(const QRectF &window, QVector<Line> &lines, QVector<Label> &labels) const
{
    // Zones every 6° of longitude, bands every 8° of latitude between 80°S and 84°N (X: 12°).
    const double south = qMax(-80.0, window.top());
    const double north = qMin(84.0, window.bottom());
    if (south >= north)
        return;
    // The western edge of the zone that holds the window's left side: 8.3 gives 6. Its meridian is
    // drawn only if it lies in the window, but its cells are still labelled.
    const double firstLon = std::floor((window.left() + 180.0) / 6.0) * 6.0 - 180.0;
    for (double lon = firstLon; lon <= window.right(); lon += 6.0) {
        if (lon >= window.left())
            lines.append({ gridSegment(QPointF(lon, south), QPointF(lon, north)) });
        for (int band = 0; band < 20; ++band) {
            const double bandSouth = -80.0 + band * 8.0;
            const double bandNorth = band == 19 ? 84.0 : bandSouth + 8.0;
            if (bandNorth <= south || bandSouth >= north)
                continue;
            // A band's parallel spans the whole window, so it is added once, with the first zone.
            if (lon == firstLon)
                lines.append(
                    { gridSegment(QPointF(window.left(), bandSouth), QPointF(window.right(), bandSouth)) });
            const double cellSouth = qMax(bandSouth, south);
            const double cellNorth = qMin(bandNorth, north);
            // The centre of the cell's part in the window.
            const QPointF cell((qMax(lon, window.left()) + qMin(lon + 6.0, window.right())) / 2.0,
                (cellSouth + cellNorth) / 2.0);
            // Counted from the middle of the zone, away from rounding at its edges: 6° gives 31.5,
            // so zone 32. The remainder turns a start at 180° into zone 1.
            const int zone = int(std::floor((lon + 3.0 + 180.0) / 6.0)) % 60 + 1;
            labels.append({ QString::number(zone) + QLatin1Char(gridBands[band]), cell, -1, false,
                { QPointF(lon, cellSouth), QPointF(lon + 6.0, cellSouth), QPointF(lon + 6.0, cellNorth),
                    QPointF(lon, cellNorth) } });
        }
    }
}

void UTMGridImpl::buildMetric(
    double step, bool cells, const QRectF &window, QVector<Line> &lines, QVector<Label> &labels) const
{
    // Lines every step metres of each zone the window touches, in the zone's coordinates; y below zero
    // in the southern hemisphere, so that a zone's lines run on across the equator.
    const double south = qMax(-80.0, window.top());
    const double north = qMin(84.0, window.bottom());
    if (south >= north)
        return;
    const int firstZone = int(std::floor((window.left() + 180.0) / 6.0)) + 1;
    // Held just below 180°, because 180° itself would give a zone 61.
    const int lastZone = int(std::floor((qMin(window.right(), 179.999) + 180.0) / 6.0)) + 1;
    for (int zone = firstZone; zone <= lastZone; ++zone) {
        const double zoneWest = qMax(window.left(), -180.0 + (zone - 1) * 6.0);
        const double zoneEast = qMin(window.right(), -180.0 + zone * 6.0);
        double minX = 1e12, maxX = -1e12, minY = 1e12, maxY = -1e12;
        for (double lon : { zoneWest, (zoneWest + zoneEast) / 2, zoneEast }) {
            for (double lat : { south, (south + north) / 2, north }) {
                int z = 0;
                bool northp = false;
                double x = 0, y = 0;
                // The zone is forced, since a point on the eastern edge would otherwise be given
                // in the next zone's coordinates.
                GeographicLib::UTMUPS::Forward(lat, lon, z, northp, x, y, zone);
                if (!northp)
                    y -= GeographicLib::UTMUPS::UTMShift();
                minX = qMin(minX, x);
                maxX = qMax(maxX, x);
                minY = qMin(minY, y);
                maxY = qMax(maxY, y);
            }
        }
        // A window far wider than the level fits has no readable lines at it.
        if ((maxX - minX) / step > 400 || (maxY - minY) / step > 400)
            continue;
        // The way back from the continuous y: its sign picks the hemisphere, and below zero the
        // shift is added again before GeographicLib sees it.
        const auto toGeographic = [zone](double x, double y) {
            double lat = 0, lon = 0;
            const bool northp = y >= 0;
            GeographicLib::UTMUPS::Reverse(
                zone, northp, x, northp ? y : y + GeographicLib::UTMUPS::UTMShift(), lat, lon);
            return QPointF(lon, lat);
        };
        const double zoneLeft = -180.0 + (zone - 1) * 6.0;
        // Rounded down to a multiple of the step, so the first cell covers the edge of the window:
        // 431,250 at 10,000 starts at 430,000.
        const double firstX = std::floor(minX / step) * step;
        const double firstY = std::floor(minY / step) * step;
        for (double x = firstX; x <= maxX; x += step) {
            QVector<QPointF> easting;
            for (int i = 0; i <= gridDensify; ++i)
                easting.append(toGeographic(x, minY + (maxY - minY) * i / gridDensify));
            lines.append({ easting });
            // Without cells each line carries its own easting or northing; with cells the lines
            // stay bare and the squares between them are labelled.
            if (!cells) {
                labels.append({ QStringLiteral("%1mE").arg(qint64(std::llround(x))),
                    toGeographic(x, (minY + maxY) / 2), lines.size() - 1, true, {} });
                continue;
            }
            for (double y = firstY; y <= maxY; y += step) {
                const QPointF centre = toGeographic(x + step / 2, y + step / 2);
                // The metre squares run on past the zone's 6° edges. A square belongs to the zone
                // that holds its centre, so neighbouring zones do not both label the same ground.
                if (centre.x() < zoneLeft || centre.x() > zoneLeft + 6.0)
                    continue;
                const bool northp = y + step / 2 >= 0;
                const QString text
                    = cellLabel(zone, northp, x, northp ? y : y + GeographicLib::UTMUPS::UTMShift(), step);
                if (text.isEmpty())
                    continue;
                labels.append({ text, centre, -1, false,
                    { toGeographic(x, y), toGeographic(x + step, y), toGeographic(x + step, y + step),
                        toGeographic(x, y + step) } });
            }
        }
        for (double y = firstY; y <= maxY; y += step) {
            QVector<QPointF> northing;
            for (int i = 0; i <= gridDensify; ++i)
                northing.append(toGeographic(minX + (maxX - minX) * i / gridDensify, y));
            lines.append({ northing });
            if (!cells) {
                // Shown as the usual southern northing: -20,000 reads 9980000mN.
                const double value = y >= 0 ? y : y + GeographicLib::UTMUPS::UTMShift();
                labels.append({ QStringLiteral("%1mN").arg(qint64(std::llround(value))),
                    toGeographic((minX + maxX) / 2, y), lines.size() - 1, false, {} });
            }
        }
    }
}

// Used by buildMetric only when it labels cells, which this grid's own build() does not ask for.
// An empty text means no label.
QString UTMGridImpl::cellLabel(int, bool, double, double, double) const
{
    return {};
}

MGRSGridImpl::MGRSGridImpl() = default;
MGRSGridImpl::~MGRSGridImpl() = default;

void MGRSGridImpl::setLabelUnit(int unit)
{
    m_labelUnit = unit;
    changed();
}

// Unlike the UTM grid, the finer levels add no separate zone labels, because the reference made
// for each cell already begins with the zone designation.
void MGRSGridImpl::build(int level, const QRectF &window, QVector<Line> &lines, QVector<Label> &labels) const
{
    if (level == 0)
        buildZones(window, lines, labels);
    else
        buildMetric(levelMetres(level), true, window, lines, labels);
}

QString MGRSGridImpl::cellLabel(int zone, bool north, double x, double y, double step) const
{
    // Digits per axis: none for the 100 km square, then one per tenfold; in metres always five.
    const int levelDigits = int(std::lround(std::log10(100000.0 / step)));
    const int digits = levelDigits > 0 && m_labelUnit == 1 ? 5 : levelDigits;
    // The centre truncates to the cell's corner at the level's digits; in metres the corner itself.
    const double inside = digits == levelDigits ? step / 2 : 0.5;
    std::string mgrs;
    try {
        // Throws for coordinates outside the range MGRS covers; the empty text then makes
        // buildMetric leave the cell without a label.
        GeographicLib::MGRS::Forward(zone, north, x + inside, y + inside, digits, mgrs);
    } catch (const std::exception &) {
        return {};
    }
    return squareLabel(QString::fromStdString(mgrs), digits);
}

USNGGridImpl::USNGGridImpl() = default;
USNGGridImpl::~USNGGridImpl() = default;

QString USNGGridImpl::squareLabel(const QString &mgrs, int digits) const
{
    // "32UMA1234" as "32U MA 12 34": the zone designation, the square, then easting and northing.
    const int zoneEnd = mgrs.size() - 2 - 2 * digits;
    if (zoneEnd <= 0)
        return mgrs;
    QString text = mgrs.left(zoneEnd) + QLatin1Char(' ') + mgrs.mid(zoneEnd, 2);
    // The 100 km square has no digits and ends after its letters, as "32U MA".
    if (digits > 0)
        text += QLatin1Char(' ') + mgrs.mid(zoneEnd + 2, digits) + QLatin1Char(' ')
            + mgrs.mid(zoneEnd + 2 + digits);
    return text;
}

} // namespace QGVImpl
