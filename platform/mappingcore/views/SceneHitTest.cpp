/*
 * Decides whether a graphic is hit at a screen point by projecting it through the view's eye and
 * measuring in DIPs. Geometry, symbol and solid faces come from the shared scene graphics
 * functions, and heights from the view. Points, lines and areas each have their own test, and the
 * first part that is hit ends the search.
 */
#include "SceneHitTest.h"

#include "GeometryImpl.h"
#include "GraphicImpl.h"
#include "GraphicsOverlayImpl.h"
#include "MarkerSceneSymbolImpl.h"
#include "SceneGeometry.h"
#include "SceneGraphics.h"
#include "SceneViewImpl.h"

#include <QPolygonF>

#include <cmath>

namespace QGVImpl {

using namespace SceneGeometry;
using namespace SceneGraphics;

namespace {

// The distance (DIPs) from a screen point to a segment.
double toSegment(const QPointF &at, const QPointF &a, const QPointF &b)
{
    const QPointF d = b - a;
    const double length = QPointF::dotProduct(d, d);
    // Here length is the squared length. Clamping t keeps the nearest point on the segment: from
    // (0, 0) to (10, 0), the point (13, 4) gives t = 1.3, cut to 1, and a distance of 5. A segment
    // of no length measures to its one point.
    const double t = length > 0 ? qBound(0.0, QPointF::dotProduct(at - a, d) / length, 1.0) : 0.0;
    const QPointF off = at - (a + t * d);
    return std::sqrt(QPointF::dotProduct(off, off));
}

// Whether a screen point lies in a drawn outline or within the tolerance of its edges.
bool outlineReaches(const QPolygonF &outline, const QPointF &at, double tolerance)
{
    if (outline.containsPoint(at, Qt::OddEvenFill))
        return true;
    // The modulo joins the last corner to the first, so the outline need not repeat its start.
    for (int i = 0; i < outline.size(); ++i) {
        if (toSegment(at, outline[i], outline[(i + 1) % outline.size()]) <= tolerance)
            return true;
    }
    return false;
}

} // namespace

// The eye is held by value from this moment, while the view is held by pointer: the view must
// outlive the test, and a test made before the camera moves keeps the old eye.
SceneHitTest::SceneHitTest(const SceneViewImpl &view, const QPointF &at, double tolerance)
    : m_view(&view)
    , m_eye(view.eye())
    , m_at(at)
    , m_tolerance(tolerance)
{ }

bool SceneHitTest::operator()(
    const GraphicsOverlayImpl &overlay, const std::shared_ptr<GraphicImpl> &graphic) const
{
    const std::shared_ptr<GeometryImpl> geometry = drawnGeometry(graphic);
    if (!geometry)
        return false;
    const auto surfacePlacement = placement(overlay);
    auto heightAt = [&](const Vertex &vertex) { return m_view->placedHeight(surfacePlacement, vertex); };
    const std::shared_ptr<SymbolImpl> symbol = symbolOf(overlay, graphic);
    const GeometryModel &model = geometry->model();
    for (const auto &part : model.parts()) {
        if (model.dimension() == 0) {
            for (const Vertex &vertex : part) {
                double p[3];
                toEcef(vertex.x, vertex.y, heightAt(vertex), p);
                if (m_eye.beyondHorizon(p))
                    continue;
                const double away[3]
                    = { p[0] - m_eye.position[0], p[1] - m_eye.position[1], p[2] - m_eye.position[2] };
                const std::shared_ptr<SymbolImpl> shown
                    = symbolAtDistance(symbol, std::sqrt(dot(away, away)));
                // A symbol that shows nothing at this distance cannot be hit. A graphic with no
                // symbol at all goes on, and is tested as a flat marker of size 10.
                if (symbol && !shown)
                    continue;
                if (auto marker = std::dynamic_pointer_cast<MarkerSceneSymbolImpl>(shown)) {
                    for (const SolidFace &face : solidFaces(*marker, vertex.x, vertex.y, p, m_eye)) {
                        if (outlineReaches(face.outline, m_at, m_tolerance))
                            return true;
                    }
                    // For a scene symbol the faces alone decide; the flat marker test below is not
                    // a fallback.
                    continue;
                }
                QPointF screen;
                double size = 10.0;
                symbolColour(shown, &size);
                // The marker counts as a circle: size 10 and tolerance 4 reach 9 DIPs from its
                // centre.
                if (m_eye.project(p, &screen)
                    && std::hypot(screen.x() - m_at.x(), screen.y() - m_at.y()) <= size / 2.0 + m_tolerance)
                    return true;
            }
        } else if (model.dimension() == 1) {
            double width = 1.0;
            symbolColour(symbol, &width);
            for (int i = 0; i + 1 < part.size(); ++i) {
                double a[3], b[3];
                toEcef(part[i].x, part[i].y, heightAt(part[i]), a);
                toEcef(part[i + 1].x, part[i + 1].y, heightAt(part[i + 1]), b);
                QPointF sa, sb;
                // A segment is skipped when both ends are beyond the horizon or either end does
                // not project; with one end beyond the horizon it is still tested.
                if ((m_eye.beyondHorizon(a) && m_eye.beyondHorizon(b)) || !m_eye.project(a, &sa)
                    || !m_eye.project(b, &sb))
                    continue;
                // Lines thinner than 1 DIP count as 1 wide, so with tolerance 4 the reach is at
                // least 4.5.
                if (toSegment(m_at, sa, sb) <= qMax(1.0, width) / 2.0 + m_tolerance)
                    return true;
            }
        } else if (model.dimension() == 2) {
            QPolygonF outline;
            for (const Vertex &vertex : part) {
                double p[3];
                toEcef(vertex.x, vertex.y, heightAt(vertex), p);
                QPointF screen;
                if (!m_eye.project(p, &screen))
                    break;
                outline << screen;
            }
            // A vertex that did not project leaves the outline short, and the part is then passed
            // over as a whole.
            if (outline.size() == part.size() && outline.size() > 2
                && outlineReaches(outline, m_at, m_tolerance))
                return true;
        }
    }
    return false;
}

} // namespace QGVImpl
