/*
 * Finds what lies within a tolerance circle around a screen point of a map view and turns it into
 * results for graphics overlays and layers. A probe built from the view carries the circle's
 * centre, radius, scale and rotation, and the searches work from that copy rather than from the
 * view. Overlays and locally drawn elements are tested inside the call, while feature tables and
 * services are asked and may answer later. For layers, a shared gathering holds one result slot
 * per layer and counts the outstanding answers; when the count reaches zero it delivers the slots
 * in layer order and finishes the operation's watcher.
 */
#include "ViewIdentify.h"

#include "CoreScheduler.h"
#include "ElementPicture.h"
#include "EncFeatureImpl.h"
#include "EncLayerImpl.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "FeatureCollectionLayerImpl.h"
#include "FeatureImpl.h"
#include "FeatureLayerImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FeatureTableImpl.h"
#include "GeoViewImpl.h"
#include "GeometryEngineImpl.h"
#include "GeometryImpl.h"
#include "GeosConversion.h"
#include "GraphicImpl.h"
#include "GraphicsOverlayImpl.h"
#include "IdentifyGraphicsOverlayResultImpl.h"
#include "IdentifyLayerResultImpl.h"
#include "ImageTiledLayerImpl.h"
#include "KmlLayerImpl.h"
#include "KmlPlacemarkImpl.h"
#include "LayerIdentify.h"
#include "PictureMarkerSymbolImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "PopupImpl.h"
#include "QueryParametersImpl.h"
#include "RasterImpl.h"
#include "RasterLayerImpl.h"
#include "RendererImpl.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SpatialReferenceImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikMapImageLayerImpl.h"
#include "TerrikVectorTiledLayerImpl.h"
#include "TileInfoImpl.h"
#include "WmsLayerImpl.h"

#include <QHash>
#include <QPointer>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace QGVImpl {

namespace {

using Probe = ViewIdentify::Probe;

std::shared_ptr<ErrorImpl> identifyError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

// A missing or empty reference counts as the same as the other one, so coordinates of unknown
// reference are used as they stand and no projection is tried.
bool identifySameReference(
    const std::shared_ptr<SpatialReferenceImpl> &a, const std::shared_ptr<SpatialReferenceImpl> &b)
{
    return !a || !b || a->isEmpty() || b->isEmpty() || SpatialReferenceImpl::equal(a, b);
}

// The geometry in the view's spatial reference; null when it cannot be projected.
std::shared_ptr<GeometryImpl> identifyInView(
    const Probe &probe, const std::shared_ptr<GeometryImpl> &geometry)
{
    if (!geometry || geometry->isEmpty())
        return nullptr;
    if (identifySameReference(geometry->spatialReference(), probe.spatialReference))
        return geometry;
    auto projected = GeometryEngineImpl::instance()->project(geometry, probe.spatialReference);
    // An empty projection is treated like a failed one, so callers need to test for null alone.
    return projected && !projected->isEmpty() ? projected : nullptr;
}

// GEOS's distance from the centre (or, under wrap-around, its nearest copy) to the geometry is within the
// radius.
bool identifyWithinRadius(const Probe &probe, const GeometryModel &model)
{
    // The model must already be in the probe's spatial reference, which identifyInView provides,
    // because the radius is in that reference's units. GEOS gives distance 0 for a point inside a
    // polygon, so a polygon around the centre is hit even when its boundary is far away.
    const GeosGeometry geometry = GeosConversion::toGeos(model);
    if (!geometry)
        return false;
    GEOSContextHandle_t handle = GeosContext::current();
    // The centre is moved rather than the geometry, which is converted once. With a world width of
    // 360, a centre at x = 179 and a geometry at -179 are 358 apart, but the copy of the centre at
    // -181 is 2 away.
    QVector<double> shifts { 0.0 };
    if (probe.worldWidth > 0)
        shifts << probe.worldWidth << -probe.worldWidth;
    for (double shift : qAsConst(shifts)) {
        Vertex centre;
        centre.x = probe.x + shift;
        centre.y = probe.y;
        const GeosGeometry point = GeosConversion::toGeos(GeometryModel::point(centre));
        double distance = 0.0;
        // GEOSDistance_r returns 1 on success. A failed measurement counts as no hit for this copy
        // of the centre, and the remaining copies are still tried.
        if (point && GEOSDistance_r(handle, geometry.get(), point.get(), &distance) == 1
            && distance <= probe.radius)
            return true;
    }
    return false;
}

// Half the marker's width in DIPs and whether it is round.
double identifyMarkerReach(const SymbolImpl *symbol, bool *round)
{
    *round = false;
    // A null symbol fails both casts and falls through to a reach of 0, which leaves the bare
    // point to be tested against the tolerance.
    if (const auto *marker = dynamic_cast<const SimpleMarkerSymbolImpl *>(symbol)) {
        *round
            = marker->style() == Qelvo::TerrikRuntime::SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleCircle;
        return marker->size() / 2.0;
    }
    // The longer side serves for both directions: a picture 20 wide and 40 high is tested as a
    // square reaching 20 from its centre.
    if (const auto *picture = dynamic_cast<const PictureMarkerSymbolImpl *>(symbol))
        return qMax(picture->width(), picture->height()) / 2.0;
    return 0.0;
}

// Some point of the model has its marker, upright on the screen, reach the circle.
bool identifyMarkerHit(const Probe &probe, const GeometryModel &model, double reach, bool round)
{
    // The marker stays upright while the map turns, so the offset is rotated into screen axes
    // before it is compared with the marker's box.
    const double angle = qDegreesToRadians(probe.rotation);
    for (const auto &part : model.parts()) {
        for (const Vertex &vertex : part) {
            double dx = vertex.x - probe.x;
            const double dy = vertex.y - probe.y;
            // Takes the offset to the nearest copy of the vertex. With a world width of 360, a dx
            // of 358 rounds to one whole world and becomes -2.
            if (probe.worldWidth > 0)
                dx -= probe.worldWidth * std::round(dx / probe.worldWidth);
            // The offset on the screen, in DIPs.
            const double sx = (dx * std::cos(angle) - dy * std::sin(angle)) / probe.resolution;
            // Dividing by the resolution turns map units into DIPs, the unit of both the reach and
            // the tolerance. Just the size of the offsets is used below, so the direction of the y
            // axis does not matter.
            const double sy = (dx * std::sin(angle) + dy * std::cos(angle)) / probe.resolution;
            double distance = 0.0;
            // The distance runs from the circle's centre to the marker's edge and is 0 inside the
            // marker. With a reach of 6, a tolerance of 4 and an offset of (8, 8), a round marker
            // is 11.3 - 6 = 5.3 away and is missed.
            if (round) {
                distance = qMax(0.0, std::hypot(sx, sy) - reach);
            } else {
                // For a square marker, what exceeds the reach is taken per axis: the same offset
                // of (8, 8) leaves (2, 2), a distance of 2.8, and is a hit.
                distance = std::hypot(qMax(0.0, std::abs(sx) - reach), qMax(0.0, std::abs(sy) - reach));
            }
            if (distance <= probe.toleranceInDips)
                return true;
        }
    }
    return false;
}

// Decides one graphic: points are tested by the size of their marker on the screen, lines and
// areas by map distance. Visibility is left to the caller.
bool identifyGraphicHit(
    const Probe &probe, const GraphicsOverlayImpl &overlay, const std::shared_ptr<GraphicImpl> &graphic)
{
    // A test supplied with the probe replaces the geometric one altogether, so neither projection
    // nor symbol is looked at here.
    if (probe.graphicHit)
        return probe.graphicHit(overlay, graphic);
    const auto geometry = identifyInView(probe, graphic->geometry());
    if (!geometry)
        return false;
    const GeometryModel &model = geometry->model();
    // Lines and areas go by their geometry alone; the width of their symbol adds nothing to the
    // reach.
    if (model.dimension() != 0)
        return identifyWithinRadius(probe, model);
    // The graphic's own symbol comes first, and the overlay's renderer is asked when there is
    // none. With neither, the reach is 0.
    std::shared_ptr<SymbolImpl> symbol = graphic->symbol();
    if (!symbol && overlay.renderer())
        symbol = overlay.renderer()->symbolForGraphic(graphic);
    bool round = false;
    const double reach = identifyMarkerReach(symbol.get(), &round);
    return identifyMarkerHit(probe, model, reach, round);
}

// The source is whatever owns the element, an overlay, a layer or a sublayer. No definition is set
// on the popup when the source has none.
std::shared_ptr<PopupImpl> identifyPopup(
    const std::shared_ptr<GeoElementImpl> &element, const PopupSourceImpl &source)
{
    auto popup = std::make_shared<PopupImpl>();
    popup->setGeoElement(element);
    if (source.popupDefinition())
        popup->setPopupDefinition(source.popupDefinition());
    return popup;
}

// The circle in the table's spatial reference as an envelope, a little larger than the projected ring so
// that curved projections lose nothing at its edges; null when it cannot be projected.
std::shared_ptr<EnvelopeImpl> identifyQueryEnvelope(
    const Probe &probe, const std::shared_ptr<SpatialReferenceImpl> &tableReference)
{
    if (identifySameReference(probe.spatialReference, tableReference)) {
        // The square around the circle also lets in features near its corners that the circle
        // misses; identifyFeatureResult tests the exact distance afterwards.
        return std::make_shared<EnvelopeImpl>(probe.x - probe.radius, probe.y - probe.radius,
            probe.x + probe.radius, probe.y + probe.radius, probe.spatialReference);
    }
    // The circle is projected as a ring of 64 vertices, because a projection can bend or turn the
    // square so that its four corners no longer bound it.
    GeometryModel::Path ring;
    constexpr int steps = 64;
    for (int i = 0; i < steps; ++i) {
        const double angle = 2.0 * M_PI * i / steps;
        Vertex vertex;
        // Outside the circle everywhere: the ring's sides cut no part of it off.
        const double reach = probe.radius / std::cos(M_PI / steps);
        // The vertices lie at radius / cos(pi / 64), about 1.0012 times the radius. For a radius
        // of 1000 they are 1001.2 from the centre, and the middle of a side touches the circle at
        // 1000.
        vertex.x = probe.x + reach * std::cos(angle);
        vertex.y = probe.y + reach * std::sin(angle);
        ring.append(vertex);
    }
    const auto circle = std::make_shared<PolygonImpl>(
        GeometryModel::polygon({ ring }, false, false), probe.spatialReference);
    const auto projected = GeometryEngineImpl::instance()->project(circle, tableReference);
    Vertex lower, upper;
    if (!projected || projected->isEmpty() || !projected->model().bounds(&lower, &upper))
        return nullptr;
    // One hundredth of the extent is added on either side, so a projected width of 200 becomes
    // 204.
    const double marginX = (upper.x - lower.x) * 0.01;
    const double marginY = (upper.y - lower.y) * 0.01;
    return std::make_shared<EnvelopeImpl>(
        lower.x - marginX, lower.y - marginY, upper.x + marginX, upper.y + marginY, tableReference);
}

// The result of a feature layer from its query's answer.
std::shared_ptr<IdentifyLayerResultImpl> identifyFeatureResult(const Probe &probe,
    const std::shared_ptr<FeatureLayerImpl> &layer, const std::shared_ptr<FeatureQueryResultImpl> &answer,
    bool returnPopupsOnly, int maximum)
{
    // A null answer means that the query failed and gives a result with an error, whereas an
    // answer without features gives an empty result without one.
    if (!answer) {
        return std::make_shared<IdentifyLayerResultImpl>(layer, QList<std::shared_ptr<GeoElementImpl>>(),
            QList<std::shared_ptr<PopupImpl>>(), false,
            identifyError(
                QStringLiteral("The features of layer \"%1\" could not be read.").arg(layer->name())));
    }
    QList<std::shared_ptr<FeatureImpl>> hits;
    const auto features
        = answer->iterator() ? answer->iterator()->features() : QList<std::shared_ptr<FeatureImpl>>();
    for (const auto &feature : features) {
        // The query knows the table and the definition expression but not the features hidden in
        // this layer, so those are dropped here.
        if (!feature || !layer->isFeatureVisible(feature->objectId()))
            continue;
        const auto geometry = identifyInView(probe, feature->geometry());
        // Point features are measured from the bare point; the size of their marker is not
        // considered here, unlike for graphics.
        if (geometry && identifyWithinRadius(probe, geometry->model()))
            hits.append(feature);
    }
    // The order is reversed before the cut, so that the hits kept are those that came last. With a
    // maximum of 2, the answers A, B, C give C, B and the exceeded mark.
    std::reverse(hits.begin(), hits.end());
    const bool exceeded = hits.size() > maximum;
    if (exceeded)
        hits = hits.mid(0, maximum);
    QList<std::shared_ptr<GeoElementImpl>> elements;
    QList<std::shared_ptr<PopupImpl>> popups;
    for (const auto &feature : qAsConst(hits)) {
        // A search for popups alone leaves out the elements, but the hits still count towards the
        // maximum and still give popups if the layer has them enabled.
        if (!returnPopupsOnly)
            elements.append(feature);
        if (layer->popupEnabled())
            popups.append(identifyPopup(feature, *layer));
    }
    return std::make_shared<IdentifyLayerResultImpl>(layer, elements, popups, exceeded);
}

// An element a layer draws, with the geometries it draws for it.
struct IdentifyDrawn
{
    std::shared_ptr<GeoElementImpl> element;
    // Kept in their own spatial references; identifyDrawnHit projects them one by one.
    QList<std::shared_ptr<GeometryImpl>> geometries;
};

// Hit when one of its geometries is: points by their drawn marker of the reach, the rest within the radius.
bool identifyDrawnHit(const Probe &probe, const IdentifyDrawn &drawn, double pointReach, bool round)
{
    // A geometry that cannot be projected is passed over and the others still count. The first hit
    // ends the search, so an element with several geometries is found once.
    for (const auto &source : drawn.geometries) {
        const auto geometry = identifyInView(probe, source);
        if (!geometry)
            continue;
        const GeometryModel &model = geometry->model();
        if (model.dimension() == 0 ? identifyMarkerHit(probe, model, pointReach, round)
                                   : identifyWithinRadius(probe, model))
            return true;
    }
    return false;
}

// The result of a layer whose drawn elements are searched at the call, given in drawing order.
std::shared_ptr<IdentifyLayerResultImpl> identifyDrawnResult(const Probe &probe,
    const std::shared_ptr<LayerImpl> &layer, const QList<IdentifyDrawn> &drawn, double pointReach, bool round,
    bool returnPopupsOnly, int maximum)
{
    QList<std::shared_ptr<GeoElementImpl>> hits;
    bool exceeded = false;
    // Walking the drawing order backwards gives the top-most element first, so the maximum cuts
    // off the lowest ones.
    for (auto it = drawn.crbegin(); it != drawn.crend(); ++it) {
        if (!identifyDrawnHit(probe, *it, pointReach, round))
            continue;
        // The limit is checked after a further hit has been found. With a maximum of 2, exactly
        // two hits leave exceeded false, and a third sets it and ends the search.
        if (hits.size() >= maximum) {
            exceeded = true;
            break;
        }
        hits.append(it->element);
    }
    // These layers have no popups: a search for popups only finds nothing to give.
    if (returnPopupsOnly)
        hits.clear();
    // The exceeded mark stays as the search found it, even when the hits were cleared for a search
    // for popups.
    return std::make_shared<IdentifyLayerResultImpl>(
        layer, hits, QList<std::shared_ptr<PopupImpl>>(), exceeded);
}

// What a chart or KML layer draws, in drawing order; false for other layer kinds.
bool identifyDrawnElements(
    const std::shared_ptr<LayerImpl> &layer, QList<IdentifyDrawn> *drawn, double *pointReach, bool *round)
{
    // The reach and the shape are set together with the list, because both belong to the way this
    // kind of layer draws its points. For other kinds the caller's values stay untouched.
    if (const auto enc = std::dynamic_pointer_cast<EncLayerImpl>(layer)) {
        for (const auto &feature : enc->drawnFeatures())
            drawn->append({ feature, { feature->geometry() } });
        *pointReach = EncLayerImpl::PointMarkerSize / 2.0;
        *round = true;
        return true;
    }
    if (const auto kml = std::dynamic_pointer_cast<KmlLayerImpl>(layer)) {
        // A placemark may draw several geometries, and they share one entry so that it is reported
        // as one element.
        for (const auto &placemark : kml->drawnPlacemarks())
            drawn->append({ placemark, KmlLayerImpl::drawnGeometries(*placemark) });
        *pointReach = ElementPicture::IconSide / 2.0;
        *round = false;
        return true;
    }
    return false;
}

// One operation over several layers: the answers gathered, delivered once all are in and the operation's
// own turn through the scheduler has come. It keeps the operation's watcher until then; the connections to
// the tables and the scheduler's turn keep it.
struct IdentifyGathering
{
    // One slot per layer, in the order of the call. Answers are written by index, so their order
    // of arrival does not affect the order delivered.
    QList<std::shared_ptr<IdentifyLayerResultImpl>> results;
    // Kept so that cancelling the operation can cancel the table queries still under way.
    QList<std::shared_ptr<TaskWatcherImpl>> queries;
    // Their slots hold shared pointers to this gathering, a cycle that dropConnections breaks.
    QList<QMetaObject::Connection> connections;
    // Counts the answers still to come, including the operation's own turn. An increment must be
    // matched by one call of answered, or the results are never delivered.
    int waiting = 0;
    bool keepEmpty = false;
    ViewIdentify::LayersDelivery deliver;
    // The watcher's cancel callback holds this gathering weakly, so keeping the watcher here makes
    // no cycle.
    std::shared_ptr<TaskWatcherImpl> watcher;

    void dropConnections()
    {
        // The list is moved to a local variable first: disconnecting destroys slots that may hold
        // the last reference to this gathering, so the loop must not touch its members.
        const auto dropped = std::move(connections);
        connections.clear();
        for (const auto &connection : dropped)
            QObject::disconnect(connection);
    }

    void answered()
    {
        // With two table queries under way and the operation's turn pending, waiting is 3; the
        // first two calls return here and the third delivers, whichever comes last.
        if (--waiting > 0)
            return;
        // Taking the watcher out lets the delivery happen once at most: a later call would find it
        // null and return.
        const auto outer = std::move(watcher);
        watcher.reset();
        dropConnections();
        // A watcher that is already done, for instance because its owner was destroyed, gets no
        // delivery unless the scheduler is set to deliver cancelled operations.
        if (!outer || (outer->isDone() && !CoreScheduler::deliverCancelled()))
            return;
        QList<std::shared_ptr<IdentifyLayerResultImpl>> delivered;
        for (const auto &result : qAsConst(results)) {
            // Empty results are left out unless the caller asked to keep them. A result with an
            // error counts as reporting something and is passed on either way.
            if (result && (keepEmpty || ViewIdentify::reportsAnything(*result)))
                delivered.append(result);
        }
        // The results are delivered before the watcher is finished here, under the task id the
        // caller knows from the returned watcher.
        deliver(outer->taskId(), delivered);
        outer->finish();
    }
};

using IdentifyStore = std::function<void(const std::shared_ptr<IdentifyLayerResultImpl> &)>;

// Searches one feature layer: its table queried by the circle's envelope, then each feature tested exactly.
// store takes the result, at once for a layer that gives nothing, else when the table has answered.
void identifyFeatureLayer(const std::shared_ptr<IdentifyGathering> &gathering, QObject *owner,
    const Probe &probe, const std::shared_ptr<FeatureLayerImpl> &featureLayer, bool returnPopupsOnly,
    int maximum, const IdentifyStore &store)
{
    const auto empty = std::make_shared<IdentifyLayerResultImpl>(
        featureLayer, QList<std::shared_ptr<GeoElementImpl>>(), QList<std::shared_ptr<PopupImpl>>(), false);
    const auto table = featureLayer->featureTable();
    // A layer that is hidden, out of scale, not loaded or without a table gives an empty result,
    // not an error.
    if (!probe.valid || !table || !featureLayer->isVisible() || !featureLayer->isVisibleAtScale(probe.scale)
        || featureLayer->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded)
        return store(empty);
    // The search area has to be in the table's own reference, while the exact test later brings
    // the features back into the view's.
    const auto envelope = identifyQueryEnvelope(probe, table->spatialReference());
    if (!envelope) {
        return store(std::make_shared<IdentifyLayerResultImpl>(featureLayer,
            QList<std::shared_ptr<GeoElementImpl>>(), QList<std::shared_ptr<PopupImpl>>(), false,
            identifyError(QStringLiteral("The search area cannot be projected into the spatial reference "
                                         "of layer \"%1\".")
                              .arg(featureLayer->name()))));
    }
    auto parameters = std::make_shared<QueryParametersImpl>();
    parameters->setGeometry(envelope);
    parameters->setSpatialRelationship(
        Qelvo::TerrikRuntime::SpatialRelationship::SpatialRelationshipIntersects);
    // Without this clause the search would report features that the layer's definition expression
    // keeps from being shown.
    if (!featureLayer->definitionExpression().isEmpty())
        parameters->setWhereClause(featureLayer->definitionExpression());
    const auto query = table->queryFeatures(parameters);
    // The slot is filled before the answer arrives, so an invalid query leaves an empty result
    // rather than a null one. The answer replaces it later.
    store(empty);
    if (!query || !query->isValid())
        return;
    // The signal belongs to the table, which may run other queries at the same time; the id picks
    // out the answer to this one.
    const QUuid queryId = query->taskId();
    gathering->queries.append(query);
    // Counted once the query is known to be valid, since an invalid one will not bring the answer
    // that lowers the count.
    ++gathering->waiting;
    // The connection is made after the query has started, so it relies on the table sending its
    // answer after queryFeatures has returned. The slot's shared pointer keeps the gathering alive
    // until then, and the connection ends with the owner.
    gathering->connections.append(
        QObject::connect(table.get(), &FeatureTableImpl::queryFeaturesCompleted, owner,
            [raw = gathering, queryId, probe, featureLayer, returnPopupsOnly, maximum, store](
                const QUuid &taskId, const std::shared_ptr<FeatureQueryResultImpl> &answer) {
                if (taskId != queryId)
                    return;
                // The result must be stored first, because answered may deliver at once.
                store(identifyFeatureResult(probe, featureLayer, answer, returnPopupsOnly, maximum));
                raw->answered();
            }));
}

// A feature collection layer's result: no elements of its own, its feature layers' results that report
// anything as sublayer results, top-most first.
std::shared_ptr<IdentifyLayerResultImpl> identifyCollectionResult(
    const std::shared_ptr<LayerImpl> &layer, const QList<std::shared_ptr<IdentifyLayerResultImpl>> &parts)
{
    QList<std::shared_ptr<IdentifyLayerResultImpl>> sublayers;
    bool exceeded = false;
    // Parts are null for inner layers that are not feature layers or have stored nothing yet, and
    // those are passed over.
    for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
        if (!*it || !ViewIdentify::reportsAnything(**it))
            continue;
        sublayers.append(*it);
        // One cut-off sublayer is enough to mark the whole collection as exceeded.
        exceeded = exceeded || (*it)->transferLimitExceeded();
    }
    return std::make_shared<IdentifyLayerResultImpl>(layer, QList<std::shared_ptr<GeoElementImpl>>(),
        QList<std::shared_ptr<PopupImpl>>(), exceeded, nullptr, sublayers);
}

// A result of a layer whose service or cells answered: the hits under their sublayers (one sublayer
// result each, in the order the hits came) or, for hits of no sublayer, as the layer's own elements; the
// error ends the result.
std::shared_ptr<IdentifyLayerResultImpl> identifyHitsResult(const std::shared_ptr<LayerImpl> &layer,
    const QList<LayerIdentifyHit> &hits, bool exceeded, const QString &error, bool returnPopupsOnly)
{
    // With an error, hits that came along with it are dropped.
    if (!error.isEmpty()) {
        return std::make_shared<IdentifyLayerResultImpl>(layer, QList<std::shared_ptr<GeoElementImpl>>(),
            QList<std::shared_ptr<PopupImpl>>(), false, identifyError(error));
    }
    // The hashes have no order of their own, so this list remembers the owners in the order of
    // their first hit.
    QList<std::shared_ptr<LayerContentImpl>> order;
    QHash<LayerContentImpl *, QList<std::shared_ptr<GeoElementImpl>>> elements;
    QHash<LayerContentImpl *, QList<std::shared_ptr<PopupImpl>>> popups;
    for (const auto &hit : hits) {
        const std::shared_ptr<LayerContentImpl> owner = hit.sublayer ? hit.sublayer : layer;
        if (!elements.contains(owner.get()))
            order.append(owner);
        // The bare subscript in the popups-only branch inserts an empty list. Without it the owner
        // would look new at its next hit and get a second sublayer result.
        if (!returnPopupsOnly)
            elements[owner.get()].append(hit.element);
        else
            elements[owner.get()];
        // Popups need an owner that is a popup source and has them enabled; hits of other owners
        // give elements alone.
        const auto *source = dynamic_cast<const PopupSourceImpl *>(owner.get());
        if (source && source->popupEnabled())
            popups[owner.get()].append(identifyPopup(hit.element, *source));
    }
    QList<std::shared_ptr<IdentifyLayerResultImpl>> sublayers;
    for (const auto &owner : qAsConst(order)) {
        // Hits owned by the layer itself go into the outer result below, not into a sublayer's.
        if (owner == layer)
            continue;
        // The service reports one limit for the whole layer, so the exceeded mark goes on the
        // outer result and sublayers carry false.
        sublayers.append(std::make_shared<IdentifyLayerResultImpl>(
            owner, elements.value(owner.get()), popups.value(owner.get()), false));
    }
    return std::make_shared<IdentifyLayerResultImpl>(
        layer, elements.value(layer.get()), popups.value(layer.get()), exceeded, nullptr, sublayers);
}

// The view a service is asked about: the view's size and resolution around the point.
LayerIdentifyRequest identifyRequest(const Probe &probe, int maximum)
{
    LayerIdentifyRequest request;
    // The view is centred on the probe's point, so the point asked about lies in the middle: at
    // (400, 300) for a view of 800 by 600.
    request.view.center = QPointF(probe.x, probe.y);
    request.view.resolution = probe.resolution;
    // Sizes are rounded to whole pixels and held to at least 1, so a width of 0.3 is sent as 1
    // rather than 0.
    request.view.pixelSize
        = QSize(qMax(1, qRound(probe.viewSize.width())), qMax(1, qRound(probe.viewSize.height())));
    request.view.spatialReference = probe.spatialReference;
    request.tolerance = probe.toleranceInDips;
    request.maximum = maximum;
    return request;
}

// The point of the probe in another reference; false when it cannot be projected.
bool identifyPointIn(
    const Probe &probe, const std::shared_ptr<SpatialReferenceImpl> &reference, QPointF *point)
{
    if (identifySameReference(probe.spatialReference, reference)) {
        *point = QPointF(probe.x, probe.y);
        return true;
    }
    const auto projected = GeometryEngineImpl::instance()->project(
        std::make_shared<PointImpl>(probe.x, probe.y, probe.spatialReference), reference);
    // The cast of a failed, null projection gives null as well, so one test covers both cases.
    const auto *moved = dynamic_cast<const PointImpl *>(projected.get());
    if (!moved || moved->isEmpty())
        return false;
    *point = QPointF(moved->x(), moved->y());
    return true;
}

// The features of a vector tile that the circle reaches, top-most first.
QList<LayerIdentifyHit> identifyTileHits(
    const Probe &probe, const QList<std::shared_ptr<FeatureImpl>> &features, int maximum, bool *exceeded)
{
    QList<LayerIdentifyHit> hits;
    // The features are taken to come in drawing order, so walking backwards puts the top-most
    // first and the maximum cuts the lowest.
    for (auto it = features.crbegin(); it != features.crend(); ++it) {
        const auto geometry = identifyInView(probe, (*it)->geometry());
        if (!geometry)
            continue;
        const GeometryModel &model = geometry->model();
        // Tile points are tested with a reach of 0: no marker size is taken into account, just the
        // tolerance around the point.
        if (!(model.dimension() == 0 ? identifyMarkerHit(probe, model, 0.0, true)
                                     : identifyWithinRadius(probe, model)))
            continue;
        if (hits.size() >= maximum) {
            *exceeded = true;
            break;
        }
        // The null sublayer makes identifyHitsResult list the feature as the layer's own element.
        hits.append({ nullptr, *it });
    }
    return hits;
}

// Searches a layer that its service, its cells or its tiles answer: raster, tiled, vector tiled, map image
// and WMS layers. store takes the result, at once or when the service has answered; false for other kinds.
bool identifyServiceLayer(const std::shared_ptr<IdentifyGathering> &gathering, QObject *owner,
    const Probe &probe, const std::shared_ptr<LayerImpl> &layer, bool shown, bool returnPopupsOnly,
    int maximum, const IdentifyStore &store)
{
    const auto empty = std::make_shared<IdentifyLayerResultImpl>(
        layer, QList<std::shared_ptr<GeoElementImpl>>(), QList<std::shared_ptr<PopupImpl>>(), false);
    if (const auto raster = std::dynamic_pointer_cast<RasterLayerImpl>(layer)) {
        QPointF point;
        // A raster gives the one cell under the centre; the tolerance plays no part. The
        // conditions run left to right, so point is filled before cellFeature reads it.
        const auto cell = shown && raster->raster()
                && identifyPointIn(probe, raster->raster()->spatialReference(), &point)
            ? raster->cellFeature(point.x(), point.y())
            : nullptr;
        // A maximum of 0 gives the empty result even when a cell was found.
        store(cell && maximum > 0
                ? identifyHitsResult(layer, { { nullptr, cell } }, false, QString(), returnPopupsOnly)
                : empty);
        return true;
    }
    // Tiles of pictures have nothing to identify.
    if (std::dynamic_pointer_cast<ImageTiledLayerImpl>(layer)) {
        store(empty);
        return true;
    }
    const auto mapImage = std::dynamic_pointer_cast<TerrikMapImageLayerImpl>(layer);
    const auto wms = std::dynamic_pointer_cast<WmsLayerImpl>(layer);
    const auto vectorTiles = std::dynamic_pointer_cast<TerrikVectorTiledLayerImpl>(layer);
    if (!mapImage && !wms && !vectorTiles)
        return false;
    // Stored first, so that a layer that is not shown, or whose service has not answered, has an
    // empty result in its slot.
    store(empty);
    if (!shown)
        return true;
    ++gathering->waiting;
    // Capturing the gathering by shared pointer keeps it alive for as long as the service holds
    // this callback. The result is stored before answered, which may deliver it.
    const auto answer = [raw = gathering, layer, returnPopupsOnly, store](
                            const QList<LayerIdentifyHit> &hits, bool exceeded, const QString &error) {
        store(identifyHitsResult(layer, hits, exceeded, error, returnPopupsOnly));
        raw->answered();
    };
    if (mapImage) {
        mapImage->identify(owner, identifyRequest(probe, maximum), answer);
    } else if (wms) {
        wms->identify(owner, identifyRequest(probe, maximum), answer);
    } else {
        QPointF point;
        // The tile grid's reference is preferred, since the tile is looked up in its coordinates;
        // the layer's own serves when there is no grid.
        const auto grid = vectorTiles->tileInfo() ? vectorTiles->tileInfo()->spatialReference() : nullptr;
        if (!identifyPointIn(probe, grid ? grid : vectorTiles->spatialReference(), &point)) {
            answer({}, false,
                QStringLiteral("The point cannot be projected into the tiles of layer \"%1\".")
                    .arg(layer->name()));
            return true;
        }
        // The probe is copied into the callback because the caller's may be gone when the tiles
        // arrive. On an error no feature is tested and the message is passed on.
        vectorTiles->tileFeatures(owner, point.x(), point.y(), probe.resolution,
            [probe, maximum, answer](
                const QList<std::shared_ptr<FeatureImpl>> &features, const QString &error) {
                bool exceeded = false;
                const auto hits = error.isEmpty() ? identifyTileHits(probe, features, maximum, &exceeded)
                                                  : QList<LayerIdentifyHit>();
                answer(hits, exceeded, error);
            });
    }
    return true;
}

} // namespace

// Turns a screen point and a tolerance in DIPs into the circle, in map units, that the searches
// use.
ViewIdentify::Probe ViewIdentify::probe(
    const GeoViewImpl &view, double screenX, double screenY, double tolerance)
{
    Probe probe;
    // A point off the map, or a view without a spatial reference, gives the probe as constructed,
    // without the valid mark that the searches test.
    const auto centre = view.screenToLocation(screenX, screenY);
    if (!centre || centre->isEmpty() || !view.spatialReference())
        return probe;
    probe.valid = true;
    probe.x = centre->x();
    probe.y = centre->y();
    // NaN is caught first because comparisons with it are false and would not clamp it. Otherwise
    // -3 becomes 0 and 250 becomes 100.
    probe.toleranceInDips = std::isnan(tolerance) ? 0.0 : qBound(0.0, tolerance, 100.0);
    probe.resolution = view.unitsPerDIP();
    // A tolerance of 10 DIPs at 2.5 map units per DIP gives a radius of 25 map units.
    probe.radius = probe.toleranceInDips * probe.resolution;
    probe.rotation = view.rotation();
    probe.scale = view.scale();
    // A width of 0 switches off the tests of neighbouring world copies.
    probe.worldWidth = view.isWrapAroundEnabled() ? view.worldWidth() : 0.0;
    probe.spatialReference = view.spatialReference();
    // The size is in DIPs to match the resolution: 1600 by 1200 pixels at a device pixel ratio of
    // 2 give 800 by 600.
    probe.viewSize = QSizeF(view.widthInPixels(), view.heightInPixels()) / view.devicePixelRatio();
    return probe;
}

std::shared_ptr<IdentifyGraphicsOverlayResultImpl> ViewIdentify::searchOverlay(const Probe &probe,
    const std::shared_ptr<GraphicsOverlayImpl> &overlay, bool returnPopupsOnly, int maximum)
{
    if (!overlay) {
        return std::make_shared<IdentifyGraphicsOverlayResultImpl>(nullptr,
            QList<std::shared_ptr<GraphicImpl>>(), QList<std::shared_ptr<PopupImpl>>(),
            identifyError(QStringLiteral("No graphics overlay was given to identify in.")));
    }
    QList<std::shared_ptr<GraphicImpl>> hits;
    // A hidden or out-of-scale overlay, or an invalid probe, gives an empty result without an
    // error.
    if (probe.valid && overlay->isVisible() && overlay->isVisibleAtScale(probe.scale)) {
        // Drawing order: by z-index, then list order.
        QList<std::shared_ptr<GraphicImpl>> drawn = overlay->graphics()->elements();
        // The sort has to be stable so that graphics of equal z-index keep their list order. It
        // works on a local list and leaves the overlay's own order alone.
        std::stable_sort(drawn.begin(), drawn.end(),
            [](const std::shared_ptr<GraphicImpl> &a, const std::shared_ptr<GraphicImpl> &b) {
                return a->zIndex() < b->zIndex();
            });
        // Goes from the top-most graphic down and stops once the maximum is reached, without
        // looking for further hits or recording that there were any.
        for (auto it = drawn.crbegin(); it != drawn.crend() && hits.size() < maximum; ++it) {
            const auto &graphic = *it;
            if (graphic && graphic->isVisible() && identifyGraphicHit(probe, *overlay, graphic))
                hits.append(graphic);
        }
    }
    QList<std::shared_ptr<GraphicImpl>> graphics;
    QList<std::shared_ptr<PopupImpl>> popups;
    for (const auto &graphic : qAsConst(hits)) {
        if (!returnPopupsOnly)
            graphics.append(graphic);
        if (overlay->popupEnabled())
            popups.append(identifyPopup(graphic, *overlay));
    }
    return std::make_shared<IdentifyGraphicsOverlayResultImpl>(overlay, graphics, popups);
}

bool ViewIdentify::reportsAnything(const IdentifyGraphicsOverlayResultImpl &result)
{
    return !result.graphics().isEmpty() || !result.popups().isEmpty() || result.error();
}

// An error counts, so failed layers are not filtered out with the empty ones. An exceeded limit on
// its own does not count.
bool ViewIdentify::reportsAnything(const IdentifyLayerResultImpl &result)
{
    return !result.geoElements().isEmpty() || !result.popups().isEmpty() || result.error()
        || !result.sublayerResults().isEmpty();
}

std::shared_ptr<TaskWatcherImpl> ViewIdentify::searchLayers(QObject *owner, const Probe &probe,
    const QList<std::shared_ptr<LayerImpl>> &layers, bool returnPopupsOnly, int maximum, bool keepEmpty,
    LayersDelivery deliver)
{
    // Returns a default-made watcher without calling deliver.
    if (!owner || CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();

    auto gathering = std::make_shared<IdentifyGathering>();
    gathering->keepEmpty = keepEmpty;
    gathering->deliver = std::move(deliver);
    // The gathering owns the watcher, so a shared pointer in the watcher's callback would keep
    // both alive for good.
    const std::weak_ptr<IdentifyGathering> weak = gathering;
    // Becomes null when the owner is destroyed, so a late cancel posts nothing to it.
    QPointer<QObject> context(owner);
    auto outer = std::make_shared<TaskWatcherImpl>([weak, context] {
        const auto cancelled = weak.lock();
        if (!cancelled)
            return;
        for (const auto &query : qAsConst(cancelled->queries))
            query->cancel();
        // Cancelled queries answer nothing: let go of the operation once this call has returned.
        if (!CoreScheduler::deliverCancelled() && context) {
            QMetaObject::invokeMethod(
                context.data(),
                [weak] {
                    // The gathering may be gone by the time the queued call runs, so it is locked
                    // again.
                    if (const auto later = weak.lock())
                        later->dropConnections();
                },
                Qt::QueuedConnection);
        }
    });
    gathering->watcher = outer;
    // When the owner goes, the watcher is finished, which answered takes as a reason not to
    // deliver.
    QObject::connect(owner, &QObject::destroyed, outer.get(), &TaskWatcherImpl::finish);

    for (int i = 0; i < layers.size(); ++i) {
        const auto &layer = layers.at(i);
        // The slot is added before the layer is searched, because the store callbacks write to
        // results[i] and may do so at once.
        gathering->results.append(nullptr);
        if (!layer) {
            gathering->results[i] = std::make_shared<IdentifyLayerResultImpl>(nullptr,
                QList<std::shared_ptr<GeoElementImpl>>(), QList<std::shared_ptr<PopupImpl>>(), false,
                identifyError(QStringLiteral("No layer was given to identify in.")));
            continue;
        }
        const auto empty = std::make_shared<IdentifyLayerResultImpl>(
            layer, QList<std::shared_ptr<GeoElementImpl>>(), QList<std::shared_ptr<PopupImpl>>(), false);
        // Tested once for the kinds below; a plain feature layer makes the same checks in
        // identifyFeatureLayer.
        const bool shown = probe.valid && layer->isVisible() && layer->isVisibleAtScale(probe.scale)
            && layer->loadStatus() == Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded;
        QList<IdentifyDrawn> drawn;
        double pointReach = 0.0;
        bool round = false;
        // The return value tells the layer's kind and not whether it drew anything, so a chart or
        // KML layer that is not shown ends here with an empty result.
        if (identifyDrawnElements(layer, &drawn, &pointReach, &round)) {
            gathering->results[i] = shown
                ? identifyDrawnResult(probe, layer, drawn, pointReach, round, returnPopupsOnly, maximum)
                : empty;
            continue;
        }
        if (const auto collection = std::dynamic_pointer_cast<FeatureCollectionLayerImpl>(layer)) {
            gathering->results[i] = empty;
            const auto inner = shown ? collection->layers() : QList<std::shared_ptr<LayerImpl>>();
            // Shared by the callbacks, which may run after this loop has ended. Inner layers that
            // are not feature layers keep their null entry.
            auto parts = std::make_shared<QList<std::shared_ptr<IdentifyLayerResultImpl>>>();
            for (int j = 0; j < inner.size(); ++j)
                parts->append(nullptr);
            for (int j = 0; j < inner.size(); ++j) {
                if (const auto featureLayer = std::dynamic_pointer_cast<FeatureLayerImpl>(inner.at(j))) {
                    // The callback's plain pointer to the gathering stays valid because the
                    // table's connection holds a shared one beside it.
                    identifyFeatureLayer(gathering, owner, probe, featureLayer, returnPopupsOnly, maximum,
                        [raw = gathering.get(), i, j, parts, layer](
                            const std::shared_ptr<IdentifyLayerResultImpl> &result) {
                            (*parts)[j] = result;
                            // The collection's result is rebuilt from the parts known so far
                            // whenever one arrives. With two inner layers, the first answer gives
                            // a result with one sublayer at most and the second completes it.
                            raw->results[i] = identifyCollectionResult(layer, *parts);
                        });
                }
            }
            continue;
        }
        const IdentifyStore storeResult
            = [raw = gathering.get(), i](
                  const std::shared_ptr<IdentifyLayerResultImpl> &result) { raw->results[i] = result; };
        // False means that the kind is not one of these, and the layer is tried as a feature layer
        // next.
        if (identifyServiceLayer(
                gathering, owner, probe, layer, shown, returnPopupsOnly, maximum, storeResult))
            continue;
        const auto featureLayer = std::dynamic_pointer_cast<FeatureLayerImpl>(layer);
        // An unsupported kind is reported as an error whether or not the layer is shown.
        if (!featureLayer) {
            gathering->results[i] = std::make_shared<IdentifyLayerResultImpl>(layer,
                QList<std::shared_ptr<GeoElementImpl>>(), QList<std::shared_ptr<PopupImpl>>(), false,
                identifyError(QStringLiteral("Layer \"%1\" cannot be identified: this core does not search "
                                             "layers of its kind.")
                                  .arg(layer->name())));
            continue;
        }
        identifyFeatureLayer(gathering, owner, probe, featureLayer, returnPopupsOnly, maximum,
            [raw = gathering.get(), i](
                const std::shared_ptr<IdentifyLayerResultImpl> &result) { raw->results[i] = result; });
    }
    // The operation's own turn, which a test may hold: the answer never comes inside this call.
    ++gathering->waiting;
    // The posted call holds a shared pointer, which keeps an operation without pending answers
    // alive until its turn. It goes under the watcher's task id.
    CoreScheduler::post(
        owner, [gathering] { gathering->answered(); }, outer->taskId());
    return outer;
}

} // namespace QGVImpl
