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

#include <GeographicLib/MGRS.hpp>
#include <GeographicLib/UTMUPS.hpp>

#include <QGuiApplication>
#include <QPainter>

#include <cmath>

namespace QGVImpl {

namespace {

constexpr int gridDensify = 32;

class GridPicture : public LayerPicture
{
public:
    struct Item
    {
        SwatchPainting::FittedGeometry parts;
        std::shared_ptr<SymbolImpl> symbol;
    };
    struct Text
    {
        QString text;
        QPointF at;
    };

    GridPicture(QVector<Item> items, QVector<Text> texts)
        : m_items(std::move(items))
        , m_texts(std::move(texts))
    { }

    void paint(QPainter &painter, const ViewState &view) const override
    {
        painter.save();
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
        for (const Text &text : m_texts)
            painter.drawText(text.at, text.text);
        painter.restore();
    }

private:
    QVector<Item> m_items;
    QVector<Text> m_texts;
};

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

GridImpl::GridImpl(int levels)
    : m_lineSymbols(levels)
    , m_textSymbols(levels)
{ }

GridImpl::~GridImpl() = default;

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

std::shared_ptr<const LayerPicture> GridImpl::picture(const ViewState &view) const
{
    const auto target = view.spatialReference;
    if (!m_visible || !target || target->isEmpty())
        return nullptr;
    auto *engine = GeometryEngineImpl::instance();
    const auto wgs84 = SpatialReferenceImpl::wgs84();
    // The view's window in longitude and latitude, from its corners and edge midpoints.
    double west = 180, east = -180, south = 90, north = -90;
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
    for (int candidate = levelCount() - 1; candidate >= 0; --candidate) {
        const double step = levelDegrees(candidate);
        auto a = std::dynamic_pointer_cast<PointImpl>(
            engine->project(std::make_shared<PointImpl>(centre->x(), centre->y(), wgs84), target));
        auto b = std::dynamic_pointer_cast<PointImpl>(
            engine->project(std::make_shared<PointImpl>(centre->x() + step, centre->y(), wgs84), target));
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
    const auto place = [left, top, resolution](double x, double y) {
        return QPointF((x - left) / resolution, (top - y) / resolution);
    };
    QVector<GridPicture::Item> items;
    const auto symbol = lineSymbol(level) ? lineSymbol(level)->clone() : nullptr;
    for (const Line &line : qAsConst(lines)) {
        GeometryModel::Path path;
        for (const QPointF &point : line.points) {
            Vertex vertex;
            vertex.x = point.x();
            vertex.y = point.y();
            path.append(vertex);
        }
        const auto projected = engine->project(
            std::make_shared<PolylineImpl>(GeometryModel::polyline({ path }, false, false), wgs84), target);
        if (!projected || projected->isEmpty())
            continue;
        items.append({ SwatchPainting::placed(projected, place), symbol });
    }
    QVector<GridPicture::Text> texts;
    QStringList hooked;
    if (m_labelsVisible) {
        for (const Label &label : qAsConst(labels)) {
            auto point = std::dynamic_pointer_cast<PointImpl>(engine->project(
                std::make_shared<PointImpl>(label.anchor.x(), label.anchor.y(), wgs84), target));
            if (!point)
                continue;
            const QPointF at = place(point->x(), point->y());
            if (at.x() < 0 || at.y() < 0 || at.x() > view.pixelSize.width() / view.ratio
                || at.y() > view.pixelSize.height() / view.ratio)
                continue;
            texts.append({ label.text, at + QPointF(m_labelOffset, -m_labelOffset) });
            hooked.append(QStringLiteral("%1@%2,%3")
                              .arg(label.text, gridNumber(label.anchor.x()), gridNumber(label.anchor.y())));
        }
    }
    TestHooks::setGridLabels(hooked);
    return std::make_shared<GridPicture>(std::move(items), std::move(texts));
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
        const long total = std::lround(magnitude * 3600.0);
        return QStringLiteral("%1°%2'%3\"%4")
            .arg(total / 3600)
            .arg((total / 60) % 60, 2, 10, QLatin1Char('0'))
            .arg(total % 60, 2, 10, QLatin1Char('0'))
            .arg(hemisphere);
    };
    const double lonMid = window.center().x();
    const double latMid = window.center().y();
    for (double lon = std::ceil(window.left() / step) * step; lon <= window.right() + 1e-9; lon += step) {
        const double at = std::round(lon / step) * step;
        lines.append({ gridSegment(QPointF(at, window.top()), QPointF(at, window.bottom())) });
        labels.append({ text(at, false), QPointF(at, latMid) });
    }
    for (double lat = std::ceil(window.top() / step) * step; lat <= window.bottom() + 1e-9; lat += step) {
        const double at = std::round(lat / step) * step;
        lines.append({ gridSegment(QPointF(window.left(), at), QPointF(window.right(), at)) });
        labels.append({ text(at, true), QPointF(lonMid, at) });
    }
}

UTMGridImpl::UTMGridImpl()
    : GridImpl(1)
{ }

UTMGridImpl::UTMGridImpl(int levels)
    : GridImpl(levels)
{ }

UTMGridImpl::~UTMGridImpl() = default;

double UTMGridImpl::levelDegrees(int) const
{
    return 6.0;
}

void UTMGridImpl::build(int, const QRectF &window, QVector<Line> &lines, QVector<Label> &labels) const
{
    // Zones every 6° of longitude, bands every 8° of latitude between 80°S and 84°N (X: 12°).
    const double south = qMax(-80.0, window.top());
    const double north = qMin(84.0, window.bottom());
    if (south >= north)
        return;
    for (double lon = std::floor((window.left() + 180.0) / 6.0) * 6.0 - 180.0; lon <= window.right();
         lon += 6.0) {
        if (lon >= window.left())
            lines.append({ gridSegment(QPointF(lon, south), QPointF(lon, north)) });
        for (int band = 0; band < 20; ++band) {
            const double bandSouth = -80.0 + band * 8.0;
            const double bandNorth = band == 19 ? 84.0 : bandSouth + 8.0;
            if (bandNorth <= south || bandSouth >= north)
                continue;
            if (lon == std::floor((window.left() + 180.0) / 6.0) * 6.0 - 180.0)
                lines.append(
                    { gridSegment(QPointF(window.left(), bandSouth), QPointF(window.right(), bandSouth)) });
            const QPointF cell(lon + 3.0, (qMax(bandSouth, south) + qMin(bandNorth, north)) / 2.0);
            const int zone = int(std::floor((cell.x() + 180.0) / 6.0)) % 60 + 1;
            labels.append({ QString::number(zone) + QLatin1Char(gridBands[band]), cell });
        }
    }
}

MGRSGridImpl::MGRSGridImpl()
    : UTMGridImpl(2)
{ }

MGRSGridImpl::~MGRSGridImpl() = default;

void MGRSGridImpl::setLabelUnit(int unit)
{
    m_labelUnit = unit;
    changed();
}

double MGRSGridImpl::levelDegrees(int level) const
{
    return level == 0 ? 6.0 : 1.0;
}

void MGRSGridImpl::build(int level, const QRectF &window, QVector<Line> &lines, QVector<Label> &labels) const
{
    if (level == 0) {
        UTMGridImpl::build(level, window, lines, labels);
        return;
    }
    // 100 km squares of each zone the window touches, in the zone's coordinates.
    const double south = qMax(-80.0, window.top());
    const double north = qMin(84.0, window.bottom());
    if (south >= north)
        return;
    const int firstZone = int(std::floor((window.left() + 180.0) / 6.0)) + 1;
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
                GeographicLib::UTMUPS::Forward(lat, lon, z, northp, x, y, zone);
                if (!northp)
                    y -= GeographicLib::UTMUPS::UTMShift();
                minX = qMin(minX, x);
                maxX = qMax(maxX, x);
                minY = qMin(minY, y);
                maxY = qMax(maxY, y);
            }
        }
        const auto toGeographic = [zone](double x, double y) {
            double lat = 0, lon = 0;
            const bool northp = y >= 0;
            GeographicLib::UTMUPS::Reverse(
                zone, northp, x, northp ? y : y + GeographicLib::UTMUPS::UTMShift(), lat, lon);
            return QPointF(lon, lat);
        };
        const double step = 100000.0;
        for (double x = std::floor(minX / step) * step; x <= maxX; x += step) {
            for (double y = std::floor(minY / step) * step; y <= maxY; y += step) {
                const QPointF centre = toGeographic(x + step / 2, y + step / 2);
                if (centre.x() < -180.0 + (zone - 1) * 6.0 || centre.x() > -180.0 + zone * 6.0)
                    continue;
                std::string mgrs;
                try {
                    GeographicLib::MGRS::Forward(zone, y + step / 2 >= 0, x + step / 2,
                        y + step / 2 >= 0 ? y + step / 2 : y + step / 2 + GeographicLib::UTMUPS::UTMShift(),
                        0, mgrs);
                } catch (const std::exception &) {
                    continue;
                }
                labels.append({ squareLabel(QString::fromStdString(mgrs)), centre });
            }
            QVector<QPointF> easting;
            for (int i = 0; i <= gridDensify; ++i)
                easting.append(toGeographic(x, minY + (maxY - minY) * i / gridDensify));
            lines.append({ easting });
        }
        for (double y = std::floor(minY / step) * step; y <= maxY; y += step) {
            QVector<QPointF> northing;
            for (int i = 0; i <= gridDensify; ++i)
                northing.append(toGeographic(minX + (maxX - minX) * i / gridDensify, y));
            lines.append({ northing });
        }
    }
}

USNGGridImpl::USNGGridImpl() = default;
USNGGridImpl::~USNGGridImpl() = default;

QString USNGGridImpl::squareLabel(const QString &mgrs) const
{
    // "32UMA" as "32U MA": the zone designation, then the square.
    const int split = mgrs.size() - 2;
    return split > 0 ? mgrs.left(split) + QLatin1Char(' ') + mgrs.mid(split) : mgrs;
}

} // namespace QGVImpl
