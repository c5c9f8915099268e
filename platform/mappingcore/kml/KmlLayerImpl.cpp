/*
 * Loads a KML dataset and turns its node tree into pictures that paint without going back to the
 * nodes. Loading waits for the dataset if needed, then connects the nodes' change signals and
 * derives the full extent and time range. A drawing pass flattens the tree to its shown nodes,
 * sorts them into ground overlays, placemark elements and screen overlays, and packs images,
 * corners and symbols into one picture. Node and dataset signals only ask for a new pass; symbols
 * and tinted images are cached between passes.
 */
#include "KmlLayerImpl.h"

#include "ErrorImpl.h"
#include "GeometryImpl.h"
#include "ItemImpl.h"
#include "KmlDatasetImpl.h"
#include "KmlGeometryImpl.h"
#include "KmlGroundOverlayImpl.h"
#include "KmlNodeImpl.h"
#include "KmlPlacemarkImpl.h"
#include "KmlScreenOverlayImpl.h"
#include "SimpleFillSymbolImpl.h"
#include "SimpleLineSymbolImpl.h"
#include "SpatialReferenceImpl.h"
#include "TimeExtentImpl.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace QGVImpl {

using Qelvo::TerrikRuntime::LoadStatus;

namespace {

// Whether a node's TimeStamp or TimeSpan meets the view's time extent; open ends meet everything.
bool kmlInTime(const KmlNodeImpl &node, const ViewState &view)
{
    if (!view.hasTimeExtent)
        return true;
    const QDateTime begin = node.timeBegin();
    const QDateTime end = node.timeEnd();
    // Both comparisons are strict, so intervals that touch still meet: a node ending at 10:00
    // shows in a view starting at 10:00. An invalid time on either side skips its test, so a node
    // without times passes.
    if (view.timeEnd.isValid() && begin.isValid() && begin > view.timeEnd)
        return false;
    return !(view.timeStart.isValid() && end.isValid() && end < view.timeStart);
}

// The nodes shown (visible, under visible containers, in time), in document order.
void kmlShownNodes(const QList<std::shared_ptr<KmlNodeImpl>> &nodes, const ViewState *view,
    QList<std::shared_ptr<KmlNodeImpl>> *shown)
{
    for (const auto &node : nodes) {
        // A node that fails here takes its whole subtree with it, because children are visited
        // only after their parent is appended. A null view turns the time test off.
        if (!node || !node->isVisible() || (view && !kmlInTime(*node, *view)))
            continue;
        shown->append(node);
        kmlShownNodes(node->childNodes(), view, shown);
    }
}

// An image tinted by a KML colour: each channel times the colour's, alpha times its alpha.
QImage kmlTinted(const QImage &image, const QColor &color)
{
    // Opaque white would leave each pixel as it is, so the image is returned in its own format.
    if (image.isNull() || color == QColor(Qt::white))
        return image;
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    // Multiplying by an opaque colour also paints the fully transparent pixels, so the original
    // image is applied afterwards with DestinationIn to cut its shape out again. In an opaque
    // pixel, a channel of 200 under a colour channel of 128 becomes about 100.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    painter.fillRect(tinted.rect(), QColor(color.red(), color.green(), color.blue()));
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, image);
    // DestinationIn uses only the source's alpha, so the black never shows; a colour alpha of 128
    // keeps about half of the opacity.
    painter.fillRect(tinted.rect(), QColor(0, 0, 0, color.alpha()));
    return tinted;
}

// Ground overlays under the placemarks, screen overlays over them, each kind by draw order.
class KmlPicture : public LayerPicture
{
public:
    struct Ground
    {
        QImage image;
        // The image's lower left, lower right, upper right and upper left corners in DIPs.
        QPolygonF corners;
    };
    // Keeps the placement rather than a finished rectangle, because the rectangle depends on the
    // view's size when painting.
    struct Screen
    {
        QImage image;
        KmlScreenOverlayImpl::Placement placement;
    };

    KmlPicture(
        QVector<Ground> grounds, std::shared_ptr<const ElementPicture> elements, QVector<Screen> screens)
        : m_grounds(std::move(grounds))
        , m_elements(std::move(elements))
        , m_screens(std::move(screens))
    { }

    void paint(QPainter &painter, const ViewState &view) const override
    {
        painter.save();
        // Overlays are drawn in DIPs under this scale. It is undone before the elements paint, as
        // they get the view and the unscaled painter.
        painter.scale(view.ratio, view.ratio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        for (const Ground &ground : m_grounds) {
            const QSizeF size = ground.image.size();
            QPolygonF image;
            // The image's corners in the order of Ground::corners, lower left first; y runs down
            // in the image, so the lower edge is at its height. Another order would mirror or turn
            // the picture.
            image << QPointF(0, size.height()) << QPointF(size.width(), size.height())
                  << QPointF(size.width(), 0) << QPointF(0, 0);
            QTransform transform;
            // A quad that no transform can map to, such as one collapsed to a line, drops this
            // overlay and leaves the others.
            if (!QTransform::quadToQuad(image, ground.corners, transform))
                continue;
            painter.save();
            // Combined with the current transform, as replacing it would lose the scale to device
            // pixels.
            painter.setTransform(transform, true);
            painter.drawImage(QPointF(0, 0), ground.image);
            painter.restore();
        }
        painter.restore();
        if (m_elements)
            m_elements->paint(painter, view);
        painter.save();
        painter.scale(view.ratio, view.ratio);
        // The view's size in DIPs: 1600 by 1200 pixels at a ratio of 2 give 800 by 600.
        const QSizeF screen = QSizeF(view.pixelSize) / view.ratio;
        for (const Screen &overlay : m_screens)
            painter.drawImage(
                KmlScreenOverlayImpl::placed(overlay.placement, overlay.image.size(), screen), overlay.image);
        painter.restore();
    }

private:
    QVector<Ground> m_grounds;
    std::shared_ptr<const ElementPicture> m_elements;
    QVector<Screen> m_screens;
};

} // namespace

KmlLayerImpl::KmlLayerImpl() = default;

KmlLayerImpl::KmlLayerImpl(const std::shared_ptr<KmlDatasetImpl> &dataset)
    : m_dataset(dataset)
{ }

KmlLayerImpl::~KmlLayerImpl() = default;

void KmlLayerImpl::loadContent(const LoadDone &done)
{
    // The item's URL only fills a missing dataset; one set beforehand wins.
    if (!m_dataset && item() && item()->dataUrl().isValid())
        m_dataset = std::make_shared<KmlDatasetImpl>(item()->dataUrl());
    if (!m_dataset) {
        done(std::make_shared<ErrorImpl>(QStringLiteral("The KML layer has no dataset"),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        return;
    }
    // Shared by the immediate and the waiting path. A dataset that failed without an error object
    // is still reported with the unknown code, because a null error means success.
    const auto finish = [this, done] {
        if (m_dataset->loadStatus() != LoadStatus::LoadStatusLoaded) {
            done(m_dataset->loadError() ? m_dataset->loadError()
                                        : std::make_shared<ErrorImpl>(int(ErrorImpl::CodeUnknown)));
            return;
        }
        takeDataset();
        done(nullptr);
    };
    const LoadStatus status = m_dataset->loadStatus();
    // A dataset that has already finished is answered at once, so done can run before this method
    // returns.
    if (status == LoadStatus::LoadStatusLoaded || status == LoadStatus::LoadStatusFailedToLoad) {
        finish();
        return;
    }
    // Without this, a repeated load would leave the earlier handler connected and call its done as
    // well.
    disconnect(m_datasetDone);
    // Connected before load() so that a dataset finishing at once is not missed. Having the layer
    // as context ends the connection when the layer is destroyed, so the captured pointer cannot
    // outlive it.
    m_datasetDone = connect(m_dataset.get(), &LoadableImpl::doneLoading, this, [this, finish] {
        disconnect(m_datasetDone);
        finish();
    });
    m_dataset->load();
}

void KmlLayerImpl::setTimeFilteringEnabled(bool enabled)
{
    if (enabled == timeFilteringEnabled())
        return;
    TimeAwareImpl::setTimeFilteringEnabled(enabled);
    emit drawingChanged();
}

QList<std::shared_ptr<KmlPlacemarkImpl>> KmlLayerImpl::drawnPlacemarks() const
{
    // With no view there is no time test, so placemarks outside a view's time extent are listed
    // too.
    return shownPlacemarks(nullptr);
}

QList<std::shared_ptr<KmlPlacemarkImpl>> KmlLayerImpl::shownPlacemarks(const ViewState *view) const
{
    QList<std::shared_ptr<KmlNodeImpl>> nodes;
    if (m_dataset && loadStatus() == LoadStatus::LoadStatusLoaded)
        kmlShownNodes(m_dataset->rootNodes(), timeFilteringEnabled() ? view : nullptr, &nodes);
    QList<std::shared_ptr<KmlPlacemarkImpl>> shown;
    for (const auto &node : qAsConst(nodes)) {
        if (auto placemark = std::dynamic_pointer_cast<KmlPlacemarkImpl>(node))
            shown.append(placemark);
    }
    return shown;
}

QList<std::shared_ptr<GeometryImpl>> KmlLayerImpl::drawnGeometries(const KmlPlacemarkImpl &placemark)
{
    QList<std::shared_ptr<GeometryImpl>> geometries;
    if (placemark.geometry())
        geometries.append(placemark.geometry());
    const auto kmlGeometries = placemark.geometries();
    // Starts at 1 because the placemark's own geometry stands for the first one: KML geometries a,
    // b and c give the current geometry, then b and c.
    for (int i = 1; i < kmlGeometries.size(); ++i) {
        if (kmlGeometries.at(i)->geometry())
            geometries.append(kmlGeometries.at(i)->geometry());
    }
    return geometries;
}

std::shared_ptr<SymbolImpl> KmlLayerImpl::symbol(const KmlNodeImpl::DrawStyle &style, bool area)
{
    // The key holds each style field that goes into a symbol, and area, so equal styles share one
    // object. The icon scale is left out as it affects points only. A further field that changes a
    // symbol must join the key, or styles that differ in it would share a symbol.
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(area)
                            .arg(style.lineColor.rgba())
                            .arg(style.lineWidth)
                            .arg(style.polyColor.rgba())
                            .arg(style.fill)
                            .arg(style.outline);
    // A reference into the hash: a new key starts as null, and assigning made below is what stores
    // the symbol.
    auto &made = m_symbols[key];
    if (made)
        return made;
    auto line = std::make_shared<SimpleLineSymbolImpl>();
    line->setColor(style.lineColor);
    line->setWidth(float(style.lineWidth));
    if (!area) {
        made = line;
        return made;
    }
    auto fill = std::make_shared<SimpleFillSymbolImpl>();
    // An area without fill still needs a fill symbol to carry its outline, so the fill becomes
    // transparent instead.
    fill->setColor(style.fill ? style.polyColor : QColor(Qt::transparent));
    if (style.outline)
        fill->setOutline(line);
    made = fill;
    return made;
}

QImage KmlLayerImpl::tinted(const QImage &image, const QColor &color)
{
    if (color == QColor(Qt::white))
        return image;
    // The image's cache key changes with its contents, so a refreshed image gets a new tint and
    // not the old one.
    const auto key = qMakePair(image.cacheKey(), color.rgba());
    auto it = m_tinted.find(key);
    if (it == m_tinted.end()) {
        // Images come and go with refreshes: the cache starts again rather than grow.
        if (m_tinted.size() > 256)
            m_tinted.clear();
        it = m_tinted.insert(key, kmlTinted(image, color));
    }
    return it.value();
}

std::shared_ptr<const LayerPicture> KmlLayerImpl::picture(const ViewState &view)
{
    if (loadStatus() != LoadStatus::LoadStatusLoaded || view.pixelSize.isEmpty() || !m_dataset)
        return nullptr;
    QList<std::shared_ptr<KmlNodeImpl>> nodes;
    kmlShownNodes(m_dataset->rootNodes(), timeFilteringEnabled() ? &view : nullptr, &nodes);
    QVector<ElementPicture::Item> items;
    QVector<QPair<int, KmlPicture::Ground>> grounds;
    QVector<QPair<int, KmlPicture::Screen>> screens;
    for (const auto &node : qAsConst(nodes)) {
        if (const auto *ground = qobject_cast<const KmlGroundOverlayImpl *>(node.get())) {
            const auto geometry = m_projected.inView(ground, ground->geometry(), view.spatialReference);
            const QImage image = ground->overlayImage();
            if (!geometry || image.isNull())
                continue;
            const auto placed = ElementPicture::place(view, geometry);
            // The painted quad needs four corners, in the order of Ground::corners. Further
            // points, such as a repeated closing one, are cut off below.
            if (placed.parts.isEmpty() || placed.parts.first().size() < 4)
                continue;
            QPolygonF corners = placed.parts.first().mid(0, 4);
            if (ground->rotation() != 0.0) {
                // Counter-clockwise about the box's centre, on a screen whose y runs down.
                const QPointF centre = corners.boundingRect().center();
                // The calls apply from last to first: move the centre to the origin, turn, move
                // back. With centre (50, 50) and rotation 90, the lower right corner (100, 100)
                // goes to (100, 0), the upper right.
                corners = QTransform()
                              .translate(centre.x(), centre.y())
                              .rotate(-ground->rotation())
                              .translate(-centre.x(), -centre.y())
                              .map(corners);
            }
            grounds.append({ ground->drawOrder(), { tinted(image, ground->color()), corners } });
            continue;
        }
        if (const auto *screen = qobject_cast<const KmlScreenOverlayImpl *>(node.get())) {
            // An overlay whose image has not arrived is left out; overlayImageUpdated asks for a
            // new pass when it does.
            if (!screen->overlayImage().isNull())
                screens.append({ screen->drawOrder(),
                    { tinted(screen->overlayImage(), screen->color()), screen->placement() } });
            continue;
        }
        const auto placemark = std::dynamic_pointer_cast<KmlPlacemarkImpl>(node);
        // Containers and links draw nothing themselves; their children have their own entries in
        // the list.
        if (!placemark)
            continue;
        const KmlNodeImpl::DrawStyle &style = placemark->drawStyle();
        // Made at the placemark's first point geometry and reused for its other points; lines and
        // polygons do not need it.
        QImage icon;
        for (const auto &source : drawnGeometries(*placemark)) {
            const auto geometry = m_projected.inView(source.get(), source, view.spatialReference);
            if (!geometry)
                continue;
            ElementPicture::Item item;
            item.parts = ElementPicture::place(view, geometry);
            if (item.parts.parts.isEmpty())
                continue;
            if (item.parts.points) {
                if (icon.isNull())
                    icon = tinted(placemark->uxIcon(), placemark->uxIconColor());
                item.icon = icon;
                item.iconSide = ElementPicture::IconSide * style.iconScale;
            } else {
                item.symbol = symbol(style, item.parts.closed);
            }
            item.selected = placemark->isHighlighted();
            items.append(item);
        }
    }
    m_projected.endPass();
    const auto byOrder = [](const auto &a, const auto &b) { return a.first < b.first; };
    // Stable sorting keeps document order among equal draw orders: 2, 1, 1 becomes 1, 1, 2 with
    // both 1s in their old order, so the later one paints on top.
    std::stable_sort(grounds.begin(), grounds.end(), byOrder);
    std::stable_sort(screens.begin(), screens.end(), byOrder);
    QVector<KmlPicture::Ground> groundPictures;
    for (const auto &ground : qAsConst(grounds))
        groundPictures.append(ground.second);
    QVector<KmlPicture::Screen> screenPictures;
    for (const auto &screen : qAsConst(screens))
        screenPictures.append(screen.second);
    if (items.isEmpty() && groundPictures.isEmpty() && screenPictures.isEmpty())
        return nullptr;
    auto elements = std::make_shared<const ElementPicture>(std::move(items), QColor(0, 255, 255), 2.0);
    return std::make_shared<KmlPicture>(
        std::move(groundPictures), std::move(elements), std::move(screenPictures));
}

void KmlLayerImpl::watchNodes()
{
    for (const auto &node : m_dataset->allNodes()) {
        for (auto signal : { &KmlNodeImpl::visibilityChanged, &KmlNodeImpl::iconUpdated,
                 &KmlNodeImpl::highlightedChanged, &KmlNodeImpl::overlayImageUpdated }) {
            // This runs again over old and new nodes after a refresh, and the unique connection
            // keeps an old node from asking for several redraws per change. Qt can check
            // uniqueness here because both ends are member functions, not lambdas.
            connect(node.get(), signal, this, &LayerImpl::drawingChanged, Qt::UniqueConnection);
        }
        if (auto *placemark = qobject_cast<KmlPlacemarkImpl *>(node.get()))
            connect(placemark, &KmlPlacemarkImpl::geometryChanged, this, &LayerImpl::drawingChanged,
                Qt::UniqueConnection);
    }
}

void KmlLayerImpl::takeDataset()
{
    watchNodes();
    // A lambda cannot be connected uniquely, so the previous connection is dropped by its handle
    // before a new one is made.
    disconnect(m_datasetRefresh);
    m_datasetRefresh = connect(m_dataset.get(), &KmlDatasetImpl::kmlNodeRefreshStatusChanged, this, [this] {
        // Nodes that a network link has just brought in must be connected too, or their later
        // changes would not redraw.
        watchNodes();
        emit drawingChanged();
    });
    setFullExtentInternal(KmlContainerImpl::unionExtent(m_dataset->rootNodes()));
    setSpatialReferenceInternal(SpatialReferenceImpl::wgs84());
    QDateTime begin, end;
    for (const auto &node : m_dataset->allNodes()) {
        // Either time may set either bound, so a span with an open end still counts. Spans of 2001
        // to 2005 and from 2008 on give 2001 to 2008.
        for (const QDateTime &time : { node->timeBegin(), node->timeEnd() }) {
            if (!time.isValid())
                continue;
            if (!begin.isValid() || time < begin)
                begin = time;
            if (!end.isValid() || time > end)
                end = time;
        }
    }
    // Both bounds become valid with the first valid time, so testing one is enough. Without times
    // the extent is null and the flag passed below is false.
    const auto extent = begin.isValid() ? std::make_shared<TimeExtentImpl>(begin, end) : nullptr;
    if (setTimeInfo(extent, extent != nullptr, nullptr))
        emit fullTimeExtentChanged();
}

} // namespace QGVImpl
