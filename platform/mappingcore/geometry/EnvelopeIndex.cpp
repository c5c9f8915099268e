/*
 * Answers which rectangles meet a query box, using a static tree packed once in the constructor.
 * Boxes are sorted into spatially close runs, each run becomes a leaf, and levels of parents are
 * stacked on top until one root is left. m_nodes stores the levels one after another, leaves first
 * and root last, while m_entries lists rectangle ids in leaf order. within descends from the root,
 * skips nodes that miss the query and tests the original rectangles at the leaves.
 */
#include "EnvelopeIndex.h"

#include <algorithm>
#include <cmath>

namespace QGVImpl {

namespace {

// The id is the rectangle's input position while leaves are built, and an index into m_nodes when
// the box stands for a node.
struct IndexedBox
{
    double xMin, yMin, xMax, yMax;
    int id;
    double cx() const { return (xMin + xMax) / 2.0; }
    double cy() const { return (yMin + yMax) / 2.0; }
};

// Orders boxes into runs of nodeSize that lie close together: slices by x, then by y inside each slice.
void sortTileRuns(QVector<IndexedBox> &boxes, int nodeSize)
{
    // Rounds up to whole nodes. For 100 boxes and a node size of 16 that is 7 nodes, so
    // ceil(sqrt(7)) = 3 slices of up to 48 boxes: 48, 48 and 4.
    const int nodes = (boxes.size() + nodeSize - 1) / nodeSize;
    const int slices = std::max(1, int(std::ceil(std::sqrt(double(nodes)))));
    const int perSlice = slices * nodeSize;
    std::sort(
        boxes.begin(), boxes.end(), [](const IndexedBox &a, const IndexedBox &b) { return a.cx() < b.cx(); });
    for (int start = 0; start < boxes.size(); start += perSlice) {
        const auto end = boxes.begin() + std::min<int>(boxes.size(), start + perSlice);
        std::sort(boxes.begin() + start, end,
            [](const IndexedBox &a, const IndexedBox &b) { return a.cy() < b.cy(); });
    }
}

// Grows a node's bounds over a box or a child node.
template<typename Node, typename Bounds>
void widenEnvelopeNode(Node &node, const Bounds &other)
{
    node.xMin = std::min(node.xMin, other.xMin);
    node.yMin = std::min(node.yMin, other.yMin);
    node.xMax = std::max(node.xMax, other.xMax);
    node.yMax = std::max(node.yMax, other.yMax);
}

} // namespace

EnvelopeIndex::EnvelopeIndex(const QVector<QRectF> &envelopes)
    : m_count(envelopes.size())
    , m_boxes(envelopes)
{
    QVector<IndexedBox> boxes;
    boxes.reserve(envelopes.size());
    for (int i = 0; i < envelopes.size(); ++i) {
        const QRectF &r = envelopes.at(i);
        const double x0 = r.left(), x1 = r.left() + r.width();
        const double y0 = r.top(), y1 = r.top() + r.height();
        // NaN would break the strict ordering std::sort requires. The rectangle is left out of the
        // tree but stays in m_boxes, so the other ids still match their input positions.
        if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
            continue;
        // Puts the bounds in order for rectangles of negative size: left 5 with width -3 becomes 2
        // to 5.
        boxes.append(
            IndexedBox { std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1), i });
    }
    if (boxes.isEmpty())
        return;
    sortTileRuns(boxes, NodeSize);
    m_entries.reserve(boxes.size());
    for (const IndexedBox &box : qAsConst(boxes))
        m_entries.append(box.id);
    // The leaves over the entries, then each level over the one below, up to one root.
    QVector<IndexedBox> level;
    level.reserve(boxes.size() / NodeSize + 1);
    // 16/15 is the sum of 1 + 1/16 + 1/256 and so on, the ratio of all nodes to leaves at 16
    // children each. It affects allocation only.
    m_nodes.reserve(boxes.size() / NodeSize * 16 / 15 + 8);
    for (int start = 0; start < boxes.size(); start += NodeSize) {
        const int count = std::min<int>(NodeSize, boxes.size() - start);
        Node node { boxes[start].xMin, boxes[start].yMin, boxes[start].xMax, boxes[start].yMax, start,
            count };
        for (int i = start + 1; i < start + count; ++i) {
            node.xMin = std::min(node.xMin, boxes[i].xMin);
            node.yMin = std::min(node.yMin, boxes[i].yMin);
            node.xMax = std::max(node.xMax, boxes[i].xMax);
            node.yMax = std::max(node.yMax, boxes[i].yMax);
        }
        // m_nodes.size() is taken before the append, so it is the index the node is about to get.
        level.append(IndexedBox { node.xMin, node.yMin, node.xMax, node.yMax, m_nodes.size() });
        m_nodes.append(node);
    }
    m_levelStart.append(0);
    // With a single leaf the loop is skipped, and that leaf is also the root.
    while (level.size() > 1) {
        sortTileRuns(level, NodeSize);
        // The children of a node must be contiguous: copy the level below in its new order.
        const int below = m_levelStart.last();
        QVector<Node> reordered;
        reordered.reserve(level.size());
        for (const IndexedBox &box : qAsConst(level))
            reordered.append(m_nodes[box.id]);
        // Going through a separate copy keeps nodes from being overwritten before they are read.
        // Moving them is harmless to their own children, because first points into the level
        // below, which stays put.
        std::copy(reordered.cbegin(), reordered.cend(), m_nodes.begin() + below);
        QVector<IndexedBox> upper;
        const int levelStart = m_nodes.size();
        for (int start = 0; start < reordered.size(); start += NodeSize) {
            const int count = std::min<int>(NodeSize, reordered.size() - start);
            // Starts from the first child's bounds; its first and count still describe that
            // child's own children and must be replaced.
            Node node = reordered[start];
            node.first = below + start;
            node.count = count;
            for (int i = start + 1; i < start + count; ++i)
                widenEnvelopeNode(node, reordered[i]);
            upper.append(IndexedBox { node.xMin, node.yMin, node.xMax, node.yMax, m_nodes.size() });
            m_nodes.append(node);
        }
        m_levelStart.append(levelStart);
        level = upper;
    }
}

QVector<int> EnvelopeIndex::within(double xMin, double yMin, double xMax, double yMax) const
{
    QVector<int> found;
    // The negated comparisons also turn away a query with a NaN bound, besides an inverted one.
    if (m_nodes.isEmpty() || !(xMin <= xMax) || !(yMin <= yMax))
        return found;
    // Bounds are inclusive, so a box ending at x = 10 meets a query starting there.
    const auto meets
        = [&](const Node &n) { return n.xMin <= xMax && n.xMax >= xMin && n.yMin <= yMax && n.yMax >= yMin; };
    // (node, level) pairs; level 0 holds the leaves.
    QVector<QPair<int, int>> stack { { m_nodes.size() - 1, m_levelStart.size() - 1 } };
    // The root is the last node, on the highest level. The level travels with the index because a
    // node does not record whether first refers to m_entries or to m_nodes.
    while (!stack.isEmpty()) {
        const auto [index, level] = stack.takeLast();
        const Node &node = m_nodes.at(index);
        if (!meets(node))
            continue;
        if (level == 0) {
            for (int i = node.first; i < node.first + node.count; ++i) {
                const int id = m_entries.at(i);
                const QRectF &r = m_boxes.at(id);
                // A leaf's bounds cover its whole run, so each rectangle needs its own test. The
                // corners are ordered again because m_boxes holds the rectangles as they were
                // passed in.
                const double x0 = std::min(r.left(), r.left() + r.width());
                const double x1 = std::max(r.left(), r.left() + r.width());
                const double y0 = std::min(r.top(), r.top() + r.height());
                const double y1 = std::max(r.top(), r.top() + r.height());
                if (x0 <= xMax && x1 >= xMin && y0 <= yMax && y1 >= yMin)
                    found.append(id);
            }
            continue;
        }
        for (int child = node.first; child < node.first + node.count; ++child)
            stack.append({ child, level - 1 });
    }
    // The walk finds ids in tree order; sorting returns them in input order. No id appears twice,
    // as each entry belongs to one leaf.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace QGVImpl
