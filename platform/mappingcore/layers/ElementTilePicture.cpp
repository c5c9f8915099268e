#include "ElementTilePicture.h"

#include "DrawnElements.h"

#include <QMutexLocker>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <atomic>

#include <cmath>

namespace QGVImpl {

namespace {

// How far from a whole pixel a view may lie and still use the grid's tiles.
constexpr double wholePixelTolerance = 1e-3;

bool onWholePixel(double value)
{
    return std::abs(value - std::round(value)) < wholePixelTolerance;
}

// Threads that help the render thread draw a frame's missing tiles; a pool of their own, so that the core's
// reads never wait behind drawing or the other way round.
QThreadPool &tileHelpers()
{
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(qBound(1, QThread::idealThreadCount() / 2, 4));
        made->setExpiryTimeout(2000);
        return made;
    }();
    return *pool;
}

} // namespace

ElementTiles::ElementTiles(
    std::shared_ptr<const DrawnElements> elements, const QPointF &origin, double resolution, double ratio)
    : m_elements(std::move(elements))
    , m_origin(origin)
    , m_resolution(resolution)
    , m_ratio(ratio)
{ }

bool ElementTiles::fits(const std::shared_ptr<const DrawnElements> &elements, const ViewState &view) const
{
    if (elements != m_elements || view.resolution != m_resolution || view.ratio != m_ratio)
        return false;
    return onWholePixel((view.left() - m_origin.x()) / m_resolution * m_ratio)
        && onWholePixel((m_origin.y() - view.top()) / m_resolution * m_ratio);
}

QPoint ElementTiles::offsetOf(const ViewState &view) const
{
    return QPoint(int(std::lround((view.left() - m_origin.x()) / m_resolution * m_ratio)),
        int(std::lround((m_origin.y() - view.top()) / m_resolution * m_ratio)));
}

QImage ElementTiles::tile(int column, int row, int keep)
{
    const QPair<int, int> key(column, row);
    {
        QMutexLocker locker(&m_mutex);
        auto it = m_tiles.find(key);
        if (it != m_tiles.end()) {
            it->used = ++m_clock;
            return it->image;
        }
    }
    // Drawn outside the lock: another view of the same grid waits for nothing.
    const QImage image = draw(column, row);
    keepTile(column, row, image, keep);
    return image;
}

void ElementTiles::prepare(int firstColumn, int lastColumn, int firstRow, int lastRow, int keep)
{
    QVector<QPair<int, int>> missing;
    {
        QMutexLocker locker(&m_mutex);
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                if (!m_tiles.contains(qMakePair(column, row)))
                    missing.append(qMakePair(column, row));
            }
        }
    }
    if (missing.size() < 2)
        return;
    QVector<QImage> images(missing.size());
    std::atomic<int> next { 0 };
    const auto work = [&] {
        for (int i = next++; i < missing.size(); i = next++)
            images[i] = draw(missing[i].first, missing[i].second);
    };
    // The calling thread draws too; it waits only for tiles already begun.
    QSemaphore finished;
    int helpers = 0;
    for (; helpers < missing.size() - 1 && helpers < tileHelpers().maxThreadCount(); ++helpers) {
        tileHelpers().start([&work, &finished] {
            work();
            finished.release();
        });
    }
    work();
    finished.acquire(helpers);
    for (int i = 0; i < missing.size(); ++i)
        keepTile(missing[i].first, missing[i].second, images[i], keep);
}

void ElementTiles::keepTile(int column, int row, const QImage &image, int keep)
{
    QMutexLocker locker(&m_mutex);
    m_tiles.insert(qMakePair(column, row), Kept { image, ++m_clock });
    while (m_tiles.size() > keep) {
        auto oldest = m_tiles.begin();
        for (auto it = m_tiles.begin(); it != m_tiles.end(); ++it) {
            if (it->used < oldest->used)
                oldest = it;
        }
        m_tiles.erase(oldest);
    }
}

QImage ElementTiles::draw(int column, int row) const
{
    // The tile's map box: device pixels are resolution / ratio map units, y down from the origin.
    const double unit = m_resolution / m_ratio;
    const double left = m_origin.x() + column * Side * unit;
    const double top = m_origin.y() - row * Side * unit;
    const QVector<int> drawn
        = m_elements->within(left, top - Side * unit, left + Side * unit, top, m_resolution);
    if (drawn.isEmpty())
        return QImage();
    QImage image(Side, Side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    m_elements->paint(painter, left, top, m_resolution, m_ratio, drawn);
    return image;
}

ElementTilePicture::ElementTilePicture(std::shared_ptr<ElementTiles> tiles)
    : m_tiles(std::move(tiles))
{ }

void ElementTilePicture::paint(QPainter &painter, const ViewState &view) const
{
    const DrawnElements &elements = *m_tiles->elements();
    const QTransform transform = painter.worldTransform();
    const bool onGrid = m_tiles->fits(m_tiles->elements(), view)
        && transform.type() <= QTransform::TxTranslate && onWholePixel(transform.dx())
        && onWholePixel(transform.dy());
    if (!onGrid) {
        // Scaled, turned or between pixels: the elements that meet the view, drawn straight.
        const QVector<int> drawn
            = elements.within(view.left(), view.bottom(), view.right(), view.top(), view.resolution);
        elements.paint(painter, view.left(), view.top(), view.resolution, view.ratio, drawn);
        return;
    }
    const QPoint offset = m_tiles->offsetOf(view);
    constexpr int side = ElementTiles::Side;
    const auto floorDiv = [](int value) { return value >= 0 ? value / side : -((-value + side - 1) / side); };
    const int firstColumn = floorDiv(offset.x());
    const int lastColumn = floorDiv(offset.x() + view.pixelSize.width() - 1);
    const int firstRow = floorDiv(offset.y());
    const int lastRow = floorDiv(offset.y() + view.pixelSize.height() - 1);
    // A view's tiles twice over: panning back finds them, and a few views share a grid.
    const int keep = 2 * (lastColumn - firstColumn + 2) * (lastRow - firstRow + 2);
    m_tiles->prepare(firstColumn, lastColumn, firstRow, lastRow, keep);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const QImage image = m_tiles->tile(column, row, keep);
            if (!image.isNull())
                painter.drawImage(QPoint(column * side - offset.x(), row * side - offset.y()), image);
        }
    }
}

} // namespace QGVImpl
