/*
 * Merges label sets and paints them with a greedy overlap test. Merging shifts style indices so
 * that each label still finds its own style. Painting walks the layers twice, first for the labels
 * that are always drawn and then for the rest, and turns each label into a box on the screen. A
 * grid of boxes, local to one paint call, remembers the space already taken, so earlier layers and
 * labels win and nothing carries over to the next call.
 */
#include "TextLabels.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace QGVImpl {

namespace {

// Boxes already drawn, found by the cells of a coarse grid they touch, so that a test looks at neighbours
// only.
class DrawnBoxes
{
public:
    // Boxes are listed under the cells they touch, so the cells of the tested box lead to its
    // possible partners. Boxes that only share an edge do not meet.
    bool meets(const QRectF &box) const
    {
        bool found = false;
        forCells(box, [&](quint64 cell) {
            const auto it = m_cells.constFind(cell);
            if (it == m_cells.constEnd())
                return;
            for (int index : *it) {
                if (m_boxes.at(index).intersects(box)) {
                    found = true;
                    return;
                }
            }
        });
        return found;
    }

    void add(const QRectF &box)
    {
        const int index = m_boxes.size();
        m_boxes.append(box);
        forCells(box, [&](quint64 cell) { m_cells[cell].append(index); });
    }

private:
    static constexpr qreal CellSide = 64;
    // Texts are bounded in size, so a box spans a few cells; a larger one is bounded all the same.
    static constexpr int MaximumSpan = 64;

    template<typename Visit>
    static void forCells(const QRectF &box, Visit visit)
    {
        const qint64 left = static_cast<qint64>(std::floor(box.left() / CellSide));
        const qint64 top = static_cast<qint64>(std::floor(box.top() / CellSide));
        const qint64 right
            = qMin(left + MaximumSpan, static_cast<qint64>(std::floor(box.right() / CellSide)));
        const qint64 bottom
            = qMin(top + MaximumSpan, static_cast<qint64>(std::floor(box.bottom() / CellSide)));
        // A cell's key holds x in the high 32 bits and y in the low ones. Going through quint32
        // keeps a negative index within its half: a left edge at -10 gives cell -1, stored as
        // 0xFFFFFFFF.
        for (qint64 y = top; y <= bottom; ++y) {
            for (qint64 x = left; x <= right; ++x)
                visit((static_cast<quint64>(static_cast<quint32>(x)) << 32) | static_cast<quint32>(y));
        }
    }

    QVector<QRectF> m_boxes;
    QHash<quint64, QVector<int>> m_cells;
};

} // namespace

std::shared_ptr<const TextLabels> TextLabels::joined(const QVector<std::shared_ptr<const TextLabels>> &sets)
{
    std::shared_ptr<TextLabels> all;
    for (const auto &set : sets) {
        if (!set || set->isEmpty())
            continue;
        if (!all)
            all = std::make_shared<TextLabels>();
        const int first = all->styles.size();
        all->styles += set->styles;
        for (Label label : set->labels) {
            // With two styles already taken over, style 1 of this set becomes 3 in the joined
            // list.
            label.style += first;
            all->labels.append(label);
        }
    }
    return all;
}

void TextLabels::paint(QPainter &painter, const QVector<Layer> &layers, const QRectF &bounds)
{
    // Far outside the view nothing is drawn, which also keeps the grid's cells in range.
    const QRectF reach = bounds.adjusted(-bounds.width(), -bounds.height(), bounds.width(), bounds.height());
    DrawnBoxes drawn;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QTransform base = painter.transform();
    for (bool always : { true, false }) {
        for (const Layer &layer : layers) {
            if (!layer.labels || layer.labels->isEmpty())
                continue;
            const float opacity = std::isfinite(layer.opacity) ? qBound(0.0f, layer.opacity, 1.0f) : 1.0f;
            // Skipped before any box is made, so an invisible layer takes no space from the
            // others.
            if (opacity <= 0.0f)
                continue;
            painter.setOpacity(opacity);
            const TextLabels &set = *layer.labels;
            QVector<QFontMetricsF> metrics;
            metrics.reserve(set.styles.size());
            for (const TextStyle &style : set.styles)
                metrics.append(QFontMetricsF(style.font));
            for (const Label &label : set.labels) {
                if (label.always != always || label.text.isEmpty() || label.style < 0
                    || label.style >= set.styles.size() || !reach.contains(label.anchor))
                    continue;
                const TextStyle &style = set.styles.at(label.style);
                const qreal margin = (style.haloColor.isValid() ? style.haloWidth : 0)
                    + (style.outlineColor.isValid() ? style.outlineWidth : 0);
                const QRectF box = style.box(label.text, metrics.at(label.style))
                                       .adjusted(-margin, -margin, margin, margin);
                QTransform place;
                place.translate(label.anchor.x(), label.anchor.y());
                place.rotate(label.angle);
                // The upright rectangle around the turned box: 100 by 20 at 45 degrees takes about
                // 85 by 85, so a slanted text keeps more space free than its letters cover.
                const QRectF onScreen = place.mapRect(box);
                if (!onScreen.intersects(bounds) || (!always && drawn.meets(onScreen)))
                    continue;
                drawn.add(onScreen);
                // The label's own turn and shift come first, then the painter's original
                // transform. Starting from base each time keeps one label's placement out of the
                // next.
                painter.setTransform(place * base);
                style.paint(painter, label.text);
            }
        }
    }
    painter.restore();
}

} // namespace QGVImpl
