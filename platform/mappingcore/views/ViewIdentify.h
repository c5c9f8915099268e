#pragma once

#include <QList>
#include <QSizeF>
#include <QUuid>

#include <functional>
#include <memory>

class QObject;

namespace QGVImpl {

class GeoViewImpl;
class GraphicImpl;
class GraphicsOverlayImpl;
class IdentifyGraphicsOverlayResultImpl;
class IdentifyLayerResultImpl;
class LayerImpl;
class SpatialReferenceImpl;
class TaskWatcherImpl;

// What lies under a screen point of a view: the searches behind the view's identify operations.
//
// The search area is a circle of the tolerance in DIPs (held within 0-100; NaN counts as 0) around the
// screen point, turned into map units by the view's transform at the call: its centre is the point's
// location, its radius the tolerance times the view's resolution. A view without a spatial reference or a
// size finds nothing.
//
// Graphics: of overlays that are visible and whose scale range holds the view's scale, the visible graphics
// with a geometry. The geometry is projected into the view's spatial reference (PROJ) and hit when GEOS
// finds it within the radius of the centre. A point or multipoint is hit when its drawn marker reaches the
// circle: around each point a square upright on the screen, a circle for the circle style, as wide as the
// symbol in DIPs (the graphic's symbol, else the overlay renderer's; a picture marker's larger side; none:
// the point alone). Under wrap-around the copy of the world nearest the centre counts. Graphics are searched
// at the call, with the state the view and the overlays have then.
//
// Features: a feature layer that is visible, in scale and loaded has its table queried (on the core's
// workers) by the envelope of the circle projected into the table's spatial reference, with the layer's
// definition expression; each feature found that the layer shows is then projected into the view's spatial
// reference and hit when GEOS finds it within the radius. A layer that is not visible, not in scale or not
// loaded gives nothing. A feature collection layer is searched through its feature layers, each as above: its
// result has no elements of its own and, as sublayer results, those of its layers that report anything,
// top-most first (transferLimitExceeded when any of them says so).
//
// Chart (ENC) and KML layers are searched at the call, over what they draw (their drawn features and
// placemarks, each geometry projected into the view's reference): lines and areas as features are, points
// by their drawn marker (the chart's circles, the placemarks' square icons). They give EncFeature and
// KmlPlacemark elements and no popups.
//
// Layers that their cells or services answer, when visible, in scale and loaded:
// - raster layers: the cell under the point (RasterLayerImpl::cellFeature), the tolerance aside;
// - image tiled layers (tiled services, web tiles, WMTS, tile caches): nothing, as their services have no
//   identify; an empty result, not an error;
// - vector tiled layers: the features of the tile under the point that the circle reaches (points by the
//   point alone), top-most first;
// - map image layers: the service's identify (TerrikMapImageLayerImpl::identify), its features as sublayer
//   results of the sublayers of their ids;
// - WMS layers: GetFeatureInfo of each queryable sublayer (WmsLayerImpl::identify), WmsFeatures as sublayer
//   results.
// The services are asked about an image of the view's size and resolution centred on the point, with the
// tolerance in DIPs. A service's failure ends that layer's result with the error; the other layers' results
// still come. Elements of a sublayer that has popups enabled get popups. Every other layer kind gives a
// result whose error says this core cannot search it.
//
// Order and limits: top-most first: overlays and layers from the top, and in each the drawing order
// reversed (graphics by z-index, then list order; features in the table's order; chart features and
// placemarks in the order their layers draw them). A maximum keeps that many
// (a negative one none); the plain forms keep all. transferLimitExceeded: more were hit than kept.
//
// Popups: a popup-enabled overlay or layer gives one popup per element kept, over its popup definition (none
// set: the popup's own). returnPopupsOnly leaves the elements out and gives only those popups.
//
// Results: the one-overlay and one-layer forms always give one result; the plural forms one per overlay or
// operational layer with something to report (an element, a popup or an error).
//
// Delivery: queued through CoreScheduler under the operation's own task id, so tests may hold it; a search
// of layers delivers once each layer's query has answered too. A cancelled operation delivers nothing.
class ViewIdentify
{
public:
    ViewIdentify() = delete;

    // The circle of a call; valid only for a view with a spatial reference and a size.
    struct Probe
    {
        bool valid = false;
        double x = 0.0;
        double y = 0.0;
        double radius = 0.0;
        double toleranceInDips = 0.0;
        double resolution = 1.0;
        double rotation = 0.0;
        double scale = 0.0;
        // The width of the world to wrap around; 0 without wrap-around.
        double worldWidth = 0.0;
        // The view's size in DIPs: the image a service is asked about.
        QSizeF viewSize;
        std::shared_ptr<SpatialReferenceImpl> spatialReference;
        // Set by a view that draws its own frame: whether a graphic is drawn within the tolerance of the
        // point; it then replaces the 2D test.
        std::function<bool(const GraphicsOverlayImpl &, const std::shared_ptr<GraphicImpl> &)> graphicHit;
    };

    static Probe probe(const GeoViewImpl &view, double screenX, double screenY, double tolerance);

    // The result for one overlay (null overlay: a result with an error), keeping at most maximum (>= 0)
    // graphics.
    static std::shared_ptr<IdentifyGraphicsOverlayResultImpl> searchOverlay(const Probe &probe,
        const std::shared_ptr<GraphicsOverlayImpl> &overlay, bool returnPopupsOnly, int maximum);
    // Whether a result of a plural form reports anything.
    static bool reportsAnything(const IdentifyGraphicsOverlayResultImpl &result);
    static bool reportsAnything(const IdentifyLayerResultImpl &result);

    // Searches the layers, top first as given; deliver gets the operation's task id and one result per
    // layer (keepEmpty) or per layer with something to report. Delivery on owner's thread, queued.
    using LayersDelivery
        = std::function<void(const QUuid &taskId, const QList<std::shared_ptr<IdentifyLayerResultImpl>> &)>;
    static std::shared_ptr<TaskWatcherImpl> searchLayers(QObject *owner, const Probe &probe,
        const QList<std::shared_ptr<LayerImpl>> &layers, bool returnPopupsOnly, int maximum, bool keepEmpty,
        LayersDelivery deliver);
};

} // namespace QGVImpl
