/*
 * Turns a set of graphics into a picture for one view state and signals when that picture has to
 * be built again. Each change to the graphic list, and each setter of the overlay that affects
 * drawing, ends in drawingChanged. picture() then resolves symbols, projects, drops what lies
 * outside the view, converts to DIPs, clones the symbols and sorts by z-index. The resulting
 * GraphicsPicture carries its own items, so paint() does not go back to the overlay or its
 * graphics. Overlays have to come from create(), which sets the m_self that the list hands to
 * graphics as they join and leave.
 */
#include "GraphicsOverlayImpl.h"

#include "AttributeListImpl.h"
#include "DrawnElements.h"
#include "EnvelopeImpl.h"
#include "GeometryEngineImpl.h"
#include "GeometryImpl.h"
#include "GraphicImpl.h"
#include "LabelDefinitionImpl.h"
#include "LabelMaker.h"
#include "LayerPicture.h"
#include "LayerScenePropertiesImpl.h"
#include "MarkerSymbolImpl.h"
#include "PictureMarkerSymbolImpl.h"
#include "RendererImpl.h"
#include "SimpleLineSymbolImpl.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SpatialReferenceImpl.h"
#include "SwatchPainting.h"
#include "SymbolImpl.h"
#include "Utility.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace QGVImpl {

namespace {

// In DIPs, the part of the halo visible on each side of a symbol. The culling in picture() allows
// for it too, so a change here moves both together.
constexpr double graphicsHaloWidth = 3.0;

// The graphics of one view, placed in DIPs and sorted for drawing.
class GraphicsPicture : public LayerPicture
{
public:
    // One graphic ready to paint, with its geometry already in DIPs. reach and round serve the
    // halo alone and are filled in only for selected graphics; on the others they keep their
    // defaults.
    struct Item
    {
        SwatchPainting::FittedGeometry parts;
        std::shared_ptr<SymbolImpl> symbol;
        bool selected = false;
        // Half the side of a marker's square; a line's width.
        double reach = 0.0;
        bool round = false;
    };

    GraphicsPicture(QVector<Item> items, const QColor &selectionColor)
        : m_items(std::move(items))
        , m_selectionColor(selectionColor)
    { }

    // Items are in DIPs, so the painter is scaled by the ratio: at ratio 2, a point at 10 lands on
    // device pixel 20. Each halo is painted just before its own symbol, so it lies under that
    // symbol but over the items earlier in the list.
    void paint(QPainter &painter, const ViewState &view) const override
    {
        painter.save();
        painter.scale(view.ratio, view.ratio);
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (const Item &item : m_items) {
            if (item.selected)
                paintHalo(painter, item);
            item.symbol->drawParts(painter, item.parts);
        }
        painter.restore();
    }

private:
    // Under the symbol, reaching the halo's width beyond it.
    void paintHalo(QPainter &painter, const Item &item) const
    {
        painter.save();
        if (item.parts.points) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_selectionColor);
            // reach is half the marker's side here. A simple marker of size 12 has reach 6, so
            // half is 9 and the halo is 18 wide, showing 3 on each side.
            const double half = item.reach + graphicsHaloWidth;
            for (const QPolygonF &part : item.parts.parts) {
                for (const QPointF &point : part) {
                    if (item.round)
                        painter.drawEllipse(point, half, half);
                    else
                        painter.drawRect(QRectF(point - QPointF(half, half), QSizeF(2 * half, 2 * half)));
                }
            }
        } else {
            QPen pen(m_selectionColor, item.reach + 2 * graphicsHaloWidth);
            pen.setJoinStyle(Qt::RoundJoin);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            // Without this a selected polygon would be filled with the selection colour and not
            // just outlined.
            painter.setBrush(Qt::NoBrush);
            for (const QPolygonF &part : item.parts.parts) {
                if (item.parts.closed)
                    painter.drawPolygon(part);
                else
                    painter.drawPolyline(part);
            }
        }
        painter.restore();
    }

    QVector<Item> m_items;
    QColor m_selectionColor;
};

// Measures a symbol for its halo. item.parts has to be set before the call, because the fallback
// for other symbol types depends on whether the geometry consists of points.
void graphicsReach(const SymbolImpl &symbol, GraphicsPicture::Item &item)
{
    if (const auto *marker = dynamic_cast<const SimpleMarkerSymbolImpl *>(&symbol)) {
        item.reach = marker->size() / 2.0;
        item.round
            = marker->style() == Qelvo::TerrikRuntime::SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleCircle;
    } else if (const auto *picture = dynamic_cast<const PictureMarkerSymbolImpl *>(&symbol)) {
        // The halo is a square, so the longer side decides: a picture of 20 by 40 gives reach 20
        // and a halo 46 wide.
        item.reach = qMax(picture->width(), picture->height()) / 2.0;
    } else if (const auto *line = dynamic_cast<const SimpleLineSymbolImpl *>(&symbol)) {
        item.reach = line->width();
    } else {
        // Fixed sizes for symbols whose extent is not asked for: points get a halo square 22 wide,
        // lines and outlines a pen 7 wide.
        item.reach = item.parts.points ? 8.0 : 1.0;
    }
}

} // namespace

// Only stores the pointer. The overlay passes this while its own constructor is still running, so
// nothing may be called on it here.
GraphicListImpl::GraphicListImpl(GraphicsOverlayImpl *overlay)
    : m_overlay(overlay)
{ }

GraphicListImpl::~GraphicListImpl() = default;

void GraphicListImpl::elementJoined(int, const std::shared_ptr<GraphicImpl> &graphic)
{
    graphic->joinGraphicsOverlay(m_overlay->m_self);
}

// graphicAdded is emitted for each element, but while m_appendingAll is set the redraw is left to
// allAppended(). Appending 100 graphics that way gives 100 graphicAdded signals and a single
// drawingChanged, not 100 rebuilt pictures.
void GraphicListImpl::elementAdded(int index)
{
    emit graphicAdded(index);
    if (!m_appendingAll)
        emit m_overlay->drawingChanged();
}

void GraphicListImpl::allAppended()
{
    emit m_overlay->drawingChanged();
}

void GraphicListImpl::elementLeft(int, const std::shared_ptr<GraphicImpl> &graphic)
{
    graphic->leaveGraphicsOverlay(m_overlay->m_self);
}

// Removals are not gathered as appends are: each one asks for its own redraw.
void GraphicListImpl::elementRemoved(int index)
{
    emit graphicRemoved(index);
    emit m_overlay->drawingChanged();
}

std::shared_ptr<GraphicsOverlayImpl> GraphicsOverlayImpl::create()
{
    // Gives GraphicImpl a way to make an overlay emit drawingChanged. The function captures
    // nothing, so installing it again with each new overlay changes nothing.
    GraphicImpl::setOverlayNotifier([](GraphicsOverlayImpl &overlay) { emit overlay.drawingChanged(); });
    std::shared_ptr<GraphicsOverlayImpl> overlay(new GraphicsOverlayImpl());
    // Can be set only once the shared pointer exists, hence not in the constructor. Graphics are
    // joined with m_self, so it has to be in place before the first one is added.
    overlay->m_self = overlay;
    return overlay;
}

GraphicsOverlayImpl::GraphicsOverlayImpl()
    : m_graphics(std::make_shared<GraphicListImpl>(this))
    , m_labelDefinitions(std::make_shared<LabelDefinitionListImpl>())
    , m_sceneProperties(std::make_shared<LayerScenePropertiesImpl>())
{
    // Definitions have no effect on the picture while labels are off, so their changes then cause
    // no redraw. Switching labels on emits drawingChanged itself and picks up what changed
    // meanwhile.
    const auto definitionsChanged = [this] {
        if (m_labelsEnabled)
            emit drawingChanged();
    };
    connect(m_labelDefinitions.get(), &LabelDefinitionListImpl::labelDefinitionsChanged, this,
        definitionsChanged);
}

GraphicsOverlayImpl::~GraphicsOverlayImpl() = default;

void GraphicsOverlayImpl::setLabelsEnabled(bool enabled)
{
    if (enabled == m_labelsEnabled)
        return;
    m_labelsEnabled = enabled;
    emit drawingChanged();
}

// Emits even when the same renderer is set again, unlike setLabelsEnabled(), which ignores an
// unchanged value.
void GraphicsOverlayImpl::setRenderer(const std::shared_ptr<RendererImpl> &renderer)
{
    m_renderer = renderer;
    emit drawingChanged();
}

void GraphicsOverlayImpl::setSelectionColor(const QColor &color)
{
    m_selectionColor = color;
    emit drawingChanged();
}

void GraphicsOverlayImpl::setMinScale(double scale)
{
    m_minScale = scale;
    emit drawingChanged();
}

void GraphicsOverlayImpl::setMaxScale(double scale)
{
    m_maxScale = scale;
    emit drawingChanged();
}

void GraphicsOverlayImpl::setOpacity(float opacity)
{
    m_opacity = opacity;
    emit drawingChanged();
}

void GraphicsOverlayImpl::setVisible(bool visible)
{
    m_visible = visible;
    emit drawingChanged();
}

bool GraphicsOverlayImpl::isVisibleAtScale(double scale) const
{
    return Utility::scaleInRange(scale, m_minScale, m_maxScale);
}

// Covers hidden graphics and those without a symbol as well, since only the geometry is looked at.
// Null when no graphic has a geometry that is not empty.
std::shared_ptr<EnvelopeImpl> GraphicsOverlayImpl::extent() const
{
    QList<std::shared_ptr<GeometryImpl>> geometries;
    for (const auto &graphic : m_graphics->elements()) {
        if (graphic && graphic->geometry() && !graphic->geometry()->isEmpty())
            geometries.append(graphic->geometry());
    }
    if (geometries.isEmpty())
        return nullptr;
    return GeometryEngineImpl::instance()->combineExtents(geometries);
}

// Selection is kept on the graphic itself, where selectedGraphics() and picture() read it back.
// The graphics given are not looked up in this overlay's list; null entries are skipped.
void GraphicsOverlayImpl::selectGraphics(const QList<std::shared_ptr<GraphicImpl>> &graphics)
{
    for (const auto &graphic : graphics) {
        if (graphic)
            graphic->setSelected(true);
    }
}

void GraphicsOverlayImpl::unselectGraphics(const QList<std::shared_ptr<GraphicImpl>> &graphics)
{
    for (const auto &graphic : graphics) {
        if (graphic)
            graphic->setSelected(false);
    }
}

void GraphicsOverlayImpl::clearSelection()
{
    for (const auto &graphic : m_graphics->elements())
        graphic->setSelected(false);
}

// Searches the whole list on each call; the result is in list order, not in the order of
// selection.
QList<std::shared_ptr<GraphicImpl>> GraphicsOverlayImpl::selectedGraphics() const
{
    QList<std::shared_ptr<GraphicImpl>> selected;
    for (const auto &graphic : m_graphics->elements()) {
        if (graphic->isSelected())
            selected.append(graphic);
    }
    return selected;
}

// Does not look at the overlay's visibility, scale range or opacity; those are left to the caller.
// Returns null when no graphic is left to draw, and then there are no labels either.
std::shared_ptr<const LayerPicture> GraphicsOverlayImpl::picture(
    const ViewState &view, const QColor &viewSelectionColor) const
{
    const double left = view.left();
    const double top = view.top();
    const double resolution = view.resolution;
    // Map y grows upwards and screen y downwards, so y is measured from the top. With left 1000,
    // top 500 and resolution 2, the map point (1100, 400) lands at (50, 50). Rotation is not
    // applied here.
    const auto place = [left, top, resolution](double x, double y) {
        return QPointF((x - left) / resolution, (top - y) / resolution);
    };
    const std::shared_ptr<SpatialReferenceImpl> &target = view.spatialReference;
    struct Drawn
    {
        int zIndex;
        int order;
        GraphicsPicture::Item item;
    };
    QVector<Drawn> drawn;
    // Copies, so that a symbol changed on the GUI thread never changes under the render thread.
    QHash<const SymbolImpl *, std::shared_ptr<SymbolImpl>> copies;
    // How far each symbol draws beyond its geometry, asked only for graphics outside the view.
    QHash<QPair<const SymbolImpl *, int>, double> reaches;
    const double viewLeft = view.left();
    const double viewRight = view.right();
    const double viewBottom = view.bottom();
    const double viewTop = view.top();
    const QList<std::shared_ptr<GraphicImpl>> all = m_graphics->elements();
    drawn.reserve(all.size());
    LabelMaker labels(
        m_labelsEnabled ? m_labelDefinitions->elements() : QList<std::shared_ptr<LabelDefinitionImpl>>(),
        view.mapScale());
    // Graphics have no table to read a where clause against: such a definition labels none rather than all.
    const QList<std::shared_ptr<LabelDefinitionImpl>> labelling = labels.definitions();
    QVector<bool> admitted;
    for (const auto &definition : labelling) {
        // Parallel to labelling: admits() looks a definition up by its index, so each one needs an
        // entry, refused or not. A clause of blanks alone counts as no clause.
        admitted.append(definition->whereClause().trimmed().isEmpty());
        if (!admitted.last())
            LabelMaker::refuse(*definition, QStringLiteral("graphics are not filtered by where clauses"));
    }
    const auto admits = [&admitted](int definition) { return admitted.at(definition); };
    for (int i = 0; i < all.size(); ++i) {
        const auto &graphic = all.at(i);
        if (!graphic->isVisible() || !graphic->geometry())
            continue;
        // A graphic's own symbol wins over the renderer. With neither, the graphic is neither
        // drawn nor labelled.
        std::shared_ptr<SymbolImpl> symbol = graphic->symbol();
        if (!symbol && m_renderer)
            symbol = m_renderer->symbolForGraphic(graphic);
        if (!symbol)
            continue;
        std::shared_ptr<GeometryImpl> geometry = graphic->geometry();
        const auto from = geometry->spatialReference();
        // A geometry without a spatial reference, or with an empty one, is taken to be in the
        // view's coordinates already and is used unprojected.
        if (target && from && !from->isEmpty() && !target->isEmpty()
            && !SpatialReferenceImpl::equal(from, target)) {
            geometry = GeometryEngineImpl::instance()->project(geometry, target);
            if (!geometry || geometry->isEmpty())
                continue;
        }
        Vertex lower;
        Vertex upper;
        const GeometryModel &model = geometry->model();
        // The plain bounds test comes first because it is cheap; the symbol's reach is worked out
        // only for graphics that fail it. Geometry without bounds is not dropped here but later,
        // if placing it yields no parts.
        if (model.bounds(&lower, &upper)
            && (lower.x > viewRight || upper.x < viewLeft || lower.y > viewTop || upper.y < viewBottom)) {
            const bool points = model.type() == Qelvo::TerrikRuntime::GeometryType::GeometryTypePoint
                || model.type() == Qelvo::TerrikRuntime::GeometryType::GeometryTypeMultipoint;
            const bool closed = model.type() == Qelvo::TerrikRuntime::GeometryType::GeometryTypePolygon
                || model.type() == Qelvo::TerrikRuntime::GeometryType::GeometryTypeEnvelope;
            // The kind of geometry is part of the key because reachOf() is asked separately for
            // points, closed shapes and lines, even with the same symbol.
            const auto key = qMakePair(static_cast<const SymbolImpl *>(symbol.get()),
                points       ? 0
                    : closed ? 1
                             : 2);
            auto known = reaches.find(key);
            if (known == reaches.end())
                known = reaches.insert(key, DrawnElements::reachOf(*symbol, points, closed));
            // The selection halo reaches further; antialiasing a pixel more.
            const double reach = (known.value() + 2 * graphicsHaloWidth + 2.0) * resolution;
            // reach is in map units. A symbol reaching 10 DIPs gets 10 + 6 + 2 = 18, which is 36
            // units at resolution 2: a point 30 units left of the view is kept, one 40 units away
            // is skipped.
            if (lower.x - reach > viewRight || upper.x + reach < viewLeft || lower.y - reach > viewTop
                || upper.y + reach < viewBottom)
                continue;
        }
        Drawn entry { graphic->zIndex(), i, {} };
        entry.item.parts = SwatchPainting::placed(geometry, place);
        if (entry.item.parts.parts.isEmpty())
            continue;
        // One clone per distinct symbol: a thousand graphics sharing a symbol share its copy too.
        auto &copy = copies[symbol.get()];
        if (!copy)
            copy = symbol->clone();
        entry.item.symbol = copy;
        entry.item.selected = graphic->isSelected();
        if (entry.item.selected)
            graphicsReach(*copy, entry.item);
        // Labels are added in list order, before the sort by z-index. Only marker symbols pass an
        // extent; for other symbols it is 0.
        if (!labels.isEmpty()) {
            const auto attributes = graphic->attributes();
            const auto *marker = dynamic_cast<const MarkerSymbolImpl *>(copy.get());
            labels.add(
                entry.item.parts,
                [&attributes](const QString &field) {
                    return attributes ? attributes->attributeValue(field) : QVariant();
                },
                marker ? marker->extent() : 0.0, admits);
        }
        drawn.append(std::move(entry));
    }
    if (drawn.isEmpty())
        return nullptr;
    // The sort has to be stable so that equal z-indexes keep their list order. Graphics A, B and C
    // with z-indexes 1, 0 and 1 are painted B, A, C, which leaves C on top.
    std::stable_sort(
        drawn.begin(), drawn.end(), [](const Drawn &a, const Drawn &b) { return a.zIndex < b.zIndex; });
    QVector<GraphicsPicture::Item> items;
    items.reserve(drawn.size());
    for (auto &entry : drawn)
        items.append(std::move(entry.item));
    // An invalid colour stands for a view without a selection colour of its own.
    auto picture = std::make_shared<GraphicsPicture>(
        std::move(items), viewSelectionColor.isValid() ? viewSelectionColor : m_selectionColor);
    picture->setLabels(labels.take());
    return picture;
}

GraphicsOverlayListImpl::GraphicsOverlayListImpl() = default;
GraphicsOverlayListImpl::~GraphicsOverlayListImpl() = default;

SelectionPropertiesImpl::SelectionPropertiesImpl() = default;
SelectionPropertiesImpl::~SelectionPropertiesImpl() = default;

// Setting the same colour again emits nothing, so listeners do no needless work.
void SelectionPropertiesImpl::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
}

} // namespace QGVImpl
