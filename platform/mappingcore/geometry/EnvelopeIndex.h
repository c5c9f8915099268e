#pragma once

#include <QRectF>
#include <QVector>

namespace QGVImpl {

// A packed R-tree (sort-tile-recursive) over a fixed set of envelopes in map units, built once and read
// only afterwards, so any number of threads may query it at once. An envelope is a QRectF of x, y, width
// and height with y growing upwards (left() is xmin, top() is ymin); an empty or null rectangle is a
// point or a line and still counts. Entries that are not finite are never found.
class EnvelopeIndex
{
public:
    EnvelopeIndex() = default;
    explicit EnvelopeIndex(const QVector<QRectF> &envelopes);

    int size() const { return m_count; }
    // The entries whose envelope meets the box (edges touching count), in ascending order.
    QVector<int> within(double xMin, double yMin, double xMax, double yMax) const;

private:
    struct Node
    {
        double xMin, yMin, xMax, yMax;
        // Children: nodes of the level below, or entries at the leaves.
        int first, count;
    };
    static constexpr int NodeSize = 16;

    int m_count = 0;
    // Levels bottom first; each level's nodes contiguous in m_nodes.
    QVector<Node> m_nodes;
    QVector<int> m_levelStart;
    // The entries in leaf order.
    QVector<int> m_entries;
    QVector<QRectF> m_boxes;
};

} // namespace QGVImpl
