/*
 * Registers the QML names of maps, scenes, surfaces, basemaps, grids, graphics and related results
 * under one module uri. The calls go through QmlRegistration in three forms: creatable types can
 * be written as elements, uncreatable ones can only be named, and an anonymous one has no name at
 * all. Some classes are registered again at later minor versions to open members added there. The
 * method keeps no state and has to run before QML loads a document that imports the module.
 */
#include "QmlViewRegistration.h"

#include "QmlBasemap.h"
#include "QmlBasemapListModel.h"
#include "QmlCalloutData.h"
#include "QmlElevationSource.h"
#include "QmlElevationSourceListModel.h"
#include "QmlFeatureTableListModel.h"
#include "QmlGraphic.h"
#include "QmlGraphicListModel.h"
#include "QmlGraphicsOverlay.h"
#include "QmlGraphicsOverlayListModel.h"
#include "QmlIdentifyGraphicsOverlayResult.h"
#include "QmlIdentifyLayerResult.h"
#include "QmlItemResourceCache.h"
#include "QmlLayerViewState.h"
#include "QmlLocationDisplay.h"
#include "QmlMap.h"
#include "QmlNamedBasemaps.h"
#include "QmlRasterElevationSource.h"
#include "QmlRegistration.h"
#include "QmlScene.h"
#include "QmlSurface.h"
#include "QmlTerrikGrid.h"
#include "QmlTerrikTiledElevationSource.h"
#include "QmlViewInsets.h"
#include "QmlViewLabelProperties.h"

void QmlViewRegistration::registerTypes(const char *uri)
{
    using R = QmlRegistration;

    R::creatable<QmlMap>(uri, 0, "Map");
    // A second template argument repeats the minor version: it is the revision of the class's
    // members that this entry opens. Through the plain entry above, revisioned members stay
    // hidden.
    R::creatable<QmlMap, 1>(uri, 1, "Map");
    R::creatable<QmlMap, 2>(uri, 2, "Map");
    R::creatable<QmlBasemap>(uri, 0, "Basemap");
    R::creatable<QmlScene>(uri, 0, "Scene");
    // Minor 1 has no entry of its own. Qt takes the highest entry not above the imported minor, so
    // an import at 1 gets the entry for 0, an import at 2 gets this one, and an import at 3 gets
    // the next.
    R::creatable<QmlScene, 2>(uri, 2, "Scene");
    R::creatable<QmlScene, 3>(uri, 3, "Scene");
    R::creatable<QmlSurface>(uri, 0, "Surface");
    R::creatable<QmlSurface, 1>(uri, 1, "Surface");
    // Base class of the tiled source below, named so that QML can use it as a property type.
    R::uncreatable<QmlElevationSource>(uri, 0, "ElevationSource");
    R::creatable<QmlTerrikTiledElevationSource>(uri, 0, "TerrikTiledElevationSource");
    // Needed for tileCache, whose property and signal carry revision 1. Without this entry QML
    // would find url, credential and item on the element, but not tileCache.
    R::creatable<QmlTerrikTiledElevationSource, 1>(uri, 1, "TerrikTiledElevationSource");
    R::creatable<QmlRasterElevationSource>(uri, 0, "RasterElevationSource");
    R::creatable<QmlRasterElevationSource, 3>(uri, 3, "RasterElevationSource");
    R::uncreatable<QmlElevationSourceListModel>(uri, 0, "ElevationSourceListModel");
    R::creatable<QmlBasemapDarkGrayCanvasVector>(uri, 0, "BasemapDarkGrayCanvasVector");
    R::creatable<QmlBasemapImagery>(uri, 0, "BasemapImagery");
    R::creatable<QmlBasemapImageryWithLabels>(uri, 0, "BasemapImageryWithLabels");
    R::creatable<QmlBasemapImageryWithLabelsVector>(uri, 0, "BasemapImageryWithLabelsVector");
    R::creatable<QmlBasemapLightGrayCanvas>(uri, 0, "BasemapLightGrayCanvas");
    R::creatable<QmlBasemapLightGrayCanvasVector>(uri, 0, "BasemapLightGrayCanvasVector");
    R::creatable<QmlBasemapNationalGeographic>(uri, 0, "BasemapNationalGeographic");
    R::creatable<QmlBasemapNavigationVector>(uri, 0, "BasemapNavigationVector");
    R::creatable<QmlBasemapOceans>(uri, 0, "BasemapOceans");
    // The one named basemap in this block that starts at minor 1; an import at 0 does not find the
    // name.
    R::creatable<QmlBasemapOpenStreetMap>(uri, 1, "BasemapOpenStreetMap");
    R::creatable<QmlBasemapStreets>(uri, 0, "BasemapStreets");
    R::creatable<QmlBasemapStreetsNightVector>(uri, 0, "BasemapStreetsNightVector");
    R::creatable<QmlBasemapStreetsVector>(uri, 0, "BasemapStreetsVector");
    R::creatable<QmlBasemapStreetsWithReliefVector>(uri, 0, "BasemapStreetsWithReliefVector");
    R::creatable<QmlBasemapTerrainWithLabels>(uri, 0, "BasemapTerrainWithLabels");
    R::creatable<QmlBasemapTerrainWithLabelsVector>(uri, 0, "BasemapTerrainWithLabelsVector");
    R::creatable<QmlBasemapTopographic>(uri, 0, "BasemapTopographic");
    R::creatable<QmlBasemapTopographicVector>(uri, 0, "BasemapTopographicVector");

    R::creatable<QmlViewLabelProperties>(uri, 0, "ViewLabelProperties");
    R::uncreatable<QmlLayerViewState>(uri, 0, "LayerViewState");
    R::uncreatable<QmlLayerViewState, 1>(uri, 1, "LayerViewState");
    // Has no QML name, as its objects are reached through a property; registering it still makes
    // the type known to the engine.
    R::anonymous<QmlViewInsets>(uri);
    R::creatable<QmlItemResourceCache>(uri, 2, "ItemResourceCache");
    R::uncreatable<QmlBasemapListModel>(uri, 0, "BasemapListModel");
    R::uncreatable<QmlFeatureTableListModel>(uri, 1, "FeatureTableListModel");

    R::creatable<QmlGraphic>(uri, 0, "Graphic");
    R::creatable<QmlGraphicsOverlay>(uri, 0, "GraphicsOverlay");
    R::creatable<QmlGraphicsOverlay, 1>(uri, 1, "GraphicsOverlay");
    R::creatable<QmlGraphicsOverlay, 2>(uri, 2, "GraphicsOverlay");
    // The highest minor in this list: an import at 3 does not find this name.
    R::creatable<QmlSelectionProperties>(uri, 4, "SelectionProperties");
    R::uncreatable<QmlIdentifyGraphicsOverlayResult>(uri, 0, "IdentifyGraphicsOverlayResult");
    R::uncreatable<QmlIdentifyLayerResult>(uri, 0, "IdentifyLayerResult");
    R::uncreatable<QmlCalloutData>(uri, 0, "CalloutData");
    R::uncreatable<QmlLocationDisplay>(uri, 0, "LocationDisplay");
    R::uncreatable<QmlTerrikGrid>(uri, 0, "TerrikGrid");
    R::creatable<QmlLatitudeLongitudeGrid>(uri, 0, "LatitudeLongitudeGrid");
    R::creatable<QmlUTMGrid>(uri, 0, "UTMGrid");
    R::creatable<QmlMGRSGrid>(uri, 0, "MGRSGrid");
    R::creatable<QmlUSNGGrid>(uri, 0, "USNGGrid");
    R::creatable<QmlBackgroundGrid>(uri, 0, "BackgroundGrid");
    R::creatable<QmlBackgroundGrid, 3>(uri, 3, "BackgroundGrid");
    R::uncreatable<QmlLocation>(uri, 0, "Location");
    R::uncreatable<QmlLocationToScreenResult>(uri, 0, "LocationToScreenResult");
    // List models are handed out by other objects, so QML may name them but not create them.
    R::uncreatable<QmlGraphicListModel>(uri, 0, "GraphicListModel");
    R::uncreatable<QmlGraphicsOverlayListModel>(uri, 0, "GraphicsOverlayListModel");
}
