/*
 * Registers the layer, sublayer, sublayer source, tiling and cache classes under their QML names
 * in the module given by uri. Where a class is registered again at a higher number, the later
 * lines give that number as template argument too. Types QML may only receive go through
 * uncreatable(), those it may instantiate through creatable(); some move from the first to the
 * second at a higher number. The KML and ENC types are handed on to their own registration classes
 * with the same uri.
 */
#include "QmlLayerRegistration.h"

#include "QmlBingMapsLayer.h"
#include "QmlEncRegistration.h"
#include "QmlFeatureCollectionLayer.h"
#include "QmlFeatureLayer.h"
#include "QmlImageAdjustmentLayer.h"
#include "QmlImageTiledLayer.h"
#include "QmlKmlRegistration.h"
#include "QmlLabelDefinitionListModel.h"
#include "QmlLayerSceneProperties.h"
#include "QmlLevelOfDetail.h"
#include "QmlMapSublayerSource.h"
#include "QmlMobileBasemapLayer.h"
#include "QmlRasterLayer.h"
#include "QmlRasterSublayerSource.h"
#include "QmlRegistration.h"
#include "QmlServiceImageTiledLayer.h"
#include "QmlSublayerSource.h"
#include "QmlTableJoinSublayerSource.h"
#include "QmlTableQuerySublayerSource.h"
#include "QmlTableSublayerSource.h"
#include "QmlTerrikMapImageLayer.h"
#include "QmlTerrikMapImageSublayer.h"
#include "QmlTerrikSceneLayer.h"
#include "QmlTerrikSublayer.h"
#include "QmlTerrikSublayerListModel.h"
#include "QmlTerrikTiledLayer.h"
#include "QmlTerrikTiledSublayer.h"
#include "QmlTerrikVectorTiledLayer.h"
#include "QmlTileCache.h"
#include "QmlTileInfo.h"
#include "QmlTileKey.h"
#include "QmlVectorTileCache.h"
#include "QmlWebTiledLayer.h"
#include "QmlWmsFeature.h"
#include "QmlWmsLayer.h"
#include "QmlWmsSublayer.h"
#include "QmlWmtsLayer.h"

void QmlLayerRegistration::registerTypes(const char *uri)
{
    using R = QmlRegistration;
    R::creatable<QmlRasterLayer>(uri, 0, "RasterLayer");
    // The template argument and the number after uri agree in every line that has both, here 3 and
    // 3; a new line should keep them equal.
    R::creatable<QmlRasterLayer, 3>(uri, 3, "RasterLayer");

    R::creatable<QmlFeatureLayer>(uri, 0, "FeatureLayer");
    R::creatable<QmlFeatureLayer, 1>(uri, 1, "FeatureLayer");
    R::creatable<QmlFeatureLayer, 2>(uri, 2, "FeatureLayer");
    R::creatable<QmlFeatureLayer, 3>(uri, 3, "FeatureLayer");

    // A base of QmlRasterLayer: QML can name the type but not create it.
    R::uncreatable<QmlImageAdjustmentLayer>(uri, 0, "ImageAdjustmentLayer");
    R::uncreatable<QmlImageTiledLayer>(uri, 0, "ImageTiledLayer");
    R::uncreatable<QmlImageTiledLayer, 1>(uri, 1, "ImageTiledLayer");
    // From 2 on QML can create the type; at 0 and 1 it can only receive one made in C++.
    R::creatable<QmlImageTiledLayer, 2>(uri, 2, "ImageTiledLayer");
    R::uncreatable<QmlServiceImageTiledLayer>(uri, 1, "ServiceImageTiledLayer");
    R::creatable<QmlServiceImageTiledLayer, 2>(uri, 2, "ServiceImageTiledLayer");
    R::creatable<QmlWebTiledLayer>(uri, 1, "WebTiledLayer");
    // QmlOpenStreetMapLayer has no include under its own name; its declaration comes in through
    // another of the headers above.
    R::creatable<QmlOpenStreetMapLayer>(uri, 1, "OpenStreetMapLayer");
    R::creatable<QmlOpenStreetMapLayer, 2>(uri, 2, "OpenStreetMapLayer");
    R::creatable<QmlBingMapsLayer>(uri, 1, "BingMapsLayer");
    R::creatable<QmlTerrikTiledLayer>(uri, 0, "TerrikTiledLayer");
    R::creatable<QmlTerrikTiledLayer, 1>(uri, 1, "TerrikTiledLayer");
    R::creatable<QmlTerrikVectorTiledLayer>(uri, 0, "TerrikVectorTiledLayer");
    R::creatable<QmlTerrikVectorTiledLayer, 1>(uri, 1, "TerrikVectorTiledLayer");
    R::creatable<QmlTerrikVectorTiledLayer, 2>(uri, 2, "TerrikVectorTiledLayer");
    R::creatable<QmlTerrikMapImageLayer>(uri, 0, "TerrikMapImageLayer");
    R::creatable<QmlTerrikMapImageLayer, 1>(uri, 1, "TerrikMapImageLayer");
    R::creatable<QmlTerrikMapImageLayer, 3>(uri, 3, "TerrikMapImageLayer");
    R::creatable<QmlFeatureCollectionLayer>(uri, 0, "FeatureCollectionLayer");
    R::creatable<QmlTerrikSceneLayer>(uri, 0, "TerrikSceneLayer");
    R::creatable<QmlTerrikSceneLayer, 1>(uri, 1, "TerrikSceneLayer");
    R::creatable<QmlTerrikSceneLayer, 3>(uri, 3, "TerrikSceneLayer");

    // Stays uncreatable at each of its numbers, while the map image sublayer below can be created
    // from 0 on.
    R::uncreatable<QmlTerrikSublayer>(uri, 0, "TerrikSublayer");
    R::uncreatable<QmlTerrikSublayer, 1>(uri, 1, "TerrikSublayer");
    R::uncreatable<QmlTerrikSublayer, 3>(uri, 3, "TerrikSublayer");
    R::uncreatable<QmlTerrikTiledSublayer>(uri, 0, "TerrikTiledSublayer");
    R::creatable<QmlTerrikMapImageSublayer>(uri, 0, "TerrikMapImageSublayer");
    R::creatable<QmlTerrikMapImageSublayer, 1>(uri, 1, "TerrikMapImageSublayer");
    R::creatable<QmlTerrikMapImageSublayer, 3>(uri, 3, "TerrikMapImageSublayer");

    // The base of QmlMapSublayerSource, so it can be named as a type but not created.
    R::uncreatable<QmlSublayerSource>(uri, 1, "SublayerSource");
    R::creatable<QmlMapSublayerSource>(uri, 1, "MapSublayerSource");
    // The mapSublayerIdAsInt property of this class is marked REVISION 3, the same number as in
    // this line.
    R::creatable<QmlMapSublayerSource, 3>(uri, 3, "MapSublayerSource");
    R::creatable<QmlTableSublayerSource>(uri, 1, "TableSublayerSource");
    R::creatable<QmlTableQuerySublayerSource>(uri, 1, "TableQuerySublayerSource");
    R::creatable<QmlTableJoinSublayerSource>(uri, 1, "TableJoinSublayerSource");
    R::creatable<QmlRasterSublayerSource>(uri, 1, "RasterSublayerSource");

    R::uncreatable<QmlTileInfo>(uri, 0, "TileInfo");
    // TileInfo and LevelOfDetail both become creatable at 1, whereas TileKey stays uncreatable.
    R::creatable<QmlTileInfo, 1>(uri, 1, "TileInfo");
    R::uncreatable<QmlLevelOfDetail>(uri, 0, "LevelOfDetail");
    R::creatable<QmlLevelOfDetail, 1>(uri, 1, "LevelOfDetail");
    R::creatable<QmlLevelOfDetail, 4>(uri, 4, "LevelOfDetail");
    R::uncreatable<QmlTileKey>(uri, 0, "TileKey");
    R::creatable<QmlTileCache>(uri, 0, "TileCache");
    R::creatable<QmlTileCache, 2>(uri, 2, "TileCache");
    // First appears at 2, the number at which TileCache gets its second line.
    R::creatable<QmlVectorTileCache>(uri, 2, "VectorTileCache");
    // Feature layers take it; graphics overlays will too.
    R::creatable<QmlLayerSceneProperties>(uri, 0, "LayerSceneProperties");

    R::uncreatable<QmlTerrikSublayerListModel>(uri, 0, "TerrikSublayerListModel");
    R::uncreatable<QmlWmsFeature>(uri, 2, "WmsFeature");
    R::creatable<QmlWmsLayer>(uri, 2, "WmsLayer");
    R::creatable<QmlWmsLayer, 3>(uri, 3, "WmsLayer");
    // WmsSublayer keeps step with WmsLayer at 2 and 3 but stays uncreatable.
    R::uncreatable<QmlWmsSublayer>(uri, 2, "WmsSublayer");
    R::uncreatable<QmlWmsSublayer, 3>(uri, 3, "WmsSublayer");
    R::creatable<QmlWmtsLayer>(uri, 1, "WmtsLayer");
    R::uncreatable<QmlLabelDefinitionListModel>(uri, 1, "LabelDefinitionListModel");

    // Its constructor always needs an implementation object, so QML could not create one.
    R::uncreatable<QmlMobileBasemapLayer>(uri, 0, "MobileBasemapLayer");
    QmlKmlRegistration::registerTypes(uri);
    QmlEncRegistration::registerTypes(uri);
}
