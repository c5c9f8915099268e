#pragma once

#include "List.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>

namespace QGVImpl {

class AnalysisImpl;
class AttributeListImpl;
class AuthenticationChallengeImpl;
class EncFeatureImpl;
class ErrorImpl;
class FeatureLayerImpl;
class FeatureTableImpl;
class GeometryImpl;
class GeoprocessingFeatureSetImpl;
class GeoprocessingParameterImpl;
class KmlNodeImpl;
class LayerImpl;
class MobileBasemapLayerImpl;
class RendererImpl;
class RasterImpl;
class RasterRendererImpl;
class SymbolImpl;
class TestTimeAwareLayerImpl;
class WmsFeatureImpl;

namespace detail {
// The generic list under a concrete one, whose core changes TestHooks may make.
template<typename L>
List<typename L::Element::element_type> &coreList(L &list)
{
    return list;
}
} // namespace detail

// Switches for tests of the wrappers, to reach the refusals and error paths the real core shows only
// under load or failure. Wrappers never call these.
class TestHooks
{
public:
    // Keeps every load and task completion back until releaseCompletions(), which queues them again.
    static void holdCompletions();
    static void releaseCompletions();
    static int heldCompletionCount();

    // The next load attempt of any loadable object ends with this error instead of loading.
    static void failNextLoad(const std::shared_ptr<ErrorImpl> &error);

    // The next asynchronous operation answers a watcher that watches nothing (isValid() false).
    static void returnInvalidWatcherNext();

    // The authentication manager raises this challenge now.
    static void raiseChallenge(const std::shared_ptr<AuthenticationChallengeImpl> &challenge);
    // How many receivers the authentication manager's challenge signal has.
    static int challengeReceiverCount();

    // The next item operation (fetching data, updating properties) fails with this error instead of running.
    static void failNextItemCompletion(const std::shared_ptr<ErrorImpl> &error);
    static std::shared_ptr<ErrorImpl> takeItemFailure();
    // Queues the held completion of one task, in any order; false when none is held for it.
    static bool releaseCompletion(const QUuid &taskId);
    // A cancelled task still completes, as a real core may.
    static void deliverCancelledCompletions(bool deliver);
    // The next cancel() of a running task answers false and leaves it running.
    static void refuseNextCancel();

    // A feature table (type 0) over a table of a GeoPackage file, not loaded.
    static std::shared_ptr<FeatureTableImpl> openFeatureTable(
        const QString &geoPackagePath, const QString &tableName);
    // A layer over the table, which the table then reports as its layer.
    static std::shared_ptr<FeatureLayerImpl> featureLayerFor(const std::shared_ptr<FeatureTableImpl> &table);
    // A geoprocessing feature set of every row of a loaded table (no geometry filter, ordered by nothing).
    static std::shared_ptr<GeoprocessingFeatureSetImpl> geoprocessingFeatureSetFor(
        const std::shared_ptr<FeatureTableImpl> &table);
    // A bare geoprocessing parameter reporting this parameter type, whatever it is.
    static std::shared_ptr<GeoprocessingParameterImpl> makeGeoprocessingParameter(int type);

    // A layer reporting this layer type: the core's class for the type when it has one, else a bare layer.
    static std::shared_ptr<LayerImpl> makeLayer(int layerType);
    // The features of a loaded ENC layer in file order; empty for another layer.
    static QList<std::shared_ptr<EncFeatureImpl>> encFeaturesOf(const std::shared_ptr<LayerImpl> &layer);
    // A mobile basemap layer over a file, not loaded (as mobile map packages hand them out).
    static std::shared_ptr<MobileBasemapLayerImpl> openMobileBasemapLayer(const QString &path);
    // A KML node reporting this node type, empty: the core's class for the type when it has one (containers
    // for documents and folders), else a bare node (also for values no kind has).
    static std::shared_ptr<KmlNodeImpl> makeKmlNode(int type);
    // A time-aware layer (type -1) with no time information yet.
    static std::shared_ptr<TestTimeAwareLayerImpl> makeTimeAwareLayer();
    // The same for symbols.
    static std::shared_ptr<SymbolImpl> makeSymbol(int symbolType);
    // The same for renderers.
    static std::shared_ptr<RendererImpl> makeRenderer(int rendererType);
    // The same for rasters (the kinds this core has; null for the others).
    static std::shared_ptr<RasterImpl> makeRaster(int rasterType);
    // The same for raster renderers (null for the plain base kind).
    static std::shared_ptr<RasterRendererImpl> makeRasterRenderer(int rendererType);
    // A WMS feature as identify makes one.
    static std::shared_ptr<WmsFeatureImpl> makeWmsFeature(
        const std::shared_ptr<AttributeListImpl> &attributes, const std::shared_ptr<GeometryImpl> &geometry);

    // Changes a core list makes on its own (modifiedByApi() false), as while it reads a document. Callable
    // from any thread: the change runs in the list's thread, queued when asked from another one.
    template<typename L>
    static void coreAppend(const std::shared_ptr<L> &list, const typename L::Element &element)
    {
        if (list)
            detail::coreList(*list).coreAppend(element);
    }
    template<typename L>
    static void coreInsert(const std::shared_ptr<L> &list, int index, const typename L::Element &element)
    {
        if (list)
            detail::coreList(*list).coreInsert(index, element);
    }
    template<typename L>
    static void coreRemoveAt(const std::shared_ptr<L> &list, int index)
    {
        if (list)
            detail::coreList(*list).coreRemoveAt(index);
    }
    // The swatch calls of every symbol in order, with their arguments: "createSwatch(#ffffffff)",
    // "createSwatch(2,invalid)", "createSwatch(64,64,2,invalid)", "createSwatch(geometry,64,64,invalid)",
    // "createSwatch(geometry,64,64,2,invalid)"; colours as #aarrggbb, an invalid one as "invalid".
    static QStringList swatchCalls();
    static void clearSwatchCalls();
    static void noteSwatchCall(const QString &call);

    // Tile layers: emits the layer's tileRequest (image tiled layers) or tileUrlRequest (service image
    // tiled layers), or fetches the tile as the layer does (its other kinds), for a tile not held yet.
    static void requestTile(const std::shared_ptr<LayerImpl> &layer, int level, int row, int column);
    // Answers tile layers were given, in order: "data L/R/C <byte count>", "nodata L/R/C",
    // "error L/R/C <text>", "url L/R/C <url>".
    static QStringList tileAnswers();
    static void clearTileAnswers();
    static void noteTileAnswer(const QString &answer);

    // What a viewshed computed at a WGS 84 position: 0 visible, 1 obstructed, -1 not analysed or not
    // computed (also for an analysis that is no viewshed).
    static int viewshedState(
        const std::shared_ptr<AnalysisImpl> &viewshed, double longitude, double latitude);

    // Releases held completions and clears the switches.
    static void reset();

    // Every live and later view reports this as its attribution, as a map's layers would; empty ends it.
    // Thread-safe, like the rest of the view hooks.
    static void setAttributionText(const QString &text);
    static QString attributionText();
    // Views' calls in order: "resize(600,400)", "pause(1)", "pause(0)", "resume()".
    static QStringList viewCalls();
    static void clearViewCalls();
    // Calls of a view's draw().
    static int drawCount();

    // What views report to the hooks above.
    static void noteViewCall(const QString &call);
    static void noteDraw();
    // The coordinate grid's labels of the latest frame made, as "text@longitude,latitude" (WGS 84).
    static QStringList gridLabels();
    static void setGridLabels(const QStringList &labels);
};

} // namespace QGVImpl
