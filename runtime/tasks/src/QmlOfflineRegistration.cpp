/*
 * Makes the wrappers for tile and vector tile export, preplanned areas, offline map generation and
 * offline map sync known to QML under one module uri. Apart from one hand-over to the geodatabase
 * registrar, each call gives a wrapper class, the minor version from which it applies and its QML
 * name, and chooses between types script may create and types it can only receive. A type that
 * gained members later is registered again under the same name with a higher minor, and its second
 * template argument then repeats that minor.
 */
#include "QmlOfflineRegistration.h"

#include "QmlDownloadPreplannedOfflineMapJob.h"
#include "QmlDownloadPreplannedOfflineMapParameters.h"
#include "QmlDownloadPreplannedOfflineMapResult.h"
#include "QmlEstimateTileCacheSizeJob.h"
#include "QmlEstimateTileCacheSizeResult.h"
#include "QmlExportTileCacheJob.h"
#include "QmlExportTileCacheParameters.h"
#include "QmlExportTileCacheTask.h"
#include "QmlExportVectorTilesJob.h"
#include "QmlExportVectorTilesParameters.h"
#include "QmlExportVectorTilesResult.h"
#include "QmlExportVectorTilesTask.h"
#include "QmlGenerateOfflineMapJob.h"
#include "QmlGenerateOfflineMapParameterOverrides.h"
#include "QmlGenerateOfflineMapParameters.h"
#include "QmlGeodatabaseSyncRegistration.h"
#include "QmlImmutablePortalItemListModel.h"
#include "QmlOfflineMapItemInfo.h"
#include "QmlOfflineMapSyncTask.h"
#include "QmlOfflineMapTask.h"
#include "QmlOfflineResultPairs.h"
#include "QmlPreplannedMapArea.h"
#include "QmlPreplannedMapAreaListModel.h"
#include "QmlRegistration.h"

// QML resolves a name to the registration with the highest minor that is not above the imported
// one. A member added to a wrapper with a new revision therefore needs its own line here with that
// minor; without it, script goes on getting the older registration, where the member is hidden.
// The uri goes unchanged to every call, so the caller alone decides the module.
void QmlOfflineRegistration::registerTypes(const char *uri)
{
    using R = QmlRegistration;
    // Tile caches; requestConfiguration of the task came with 100.1, fileSizeAsInt with 100.3.
    R::creatable<QmlExportTileCacheTask>(uri, 0, "ExportTileCacheTask");
    // Same class and same QML name, one minor up: an import of minor 0 finds the line above, an
    // import of minor 1 or later finds this one and with it the members of revision 1.
    R::creatable<QmlExportTileCacheTask, 1>(uri, 1, "ExportTileCacheTask");
    R::creatable<QmlExportTileCacheParameters>(uri, 0, "ExportTileCacheParameters");
    R::creatable<QmlExportTileCacheJob>(uri, 0, "ExportTileCacheJob");
    R::creatable<QmlEstimateTileCacheSizeJob>(uri, 0, "EstimateTileCacheSizeJob");
    R::uncreatable<QmlEstimateTileCacheSizeResult>(uri, 0, "EstimateTileCacheSizeResult");
    // Both registrations of the result are uncreatable: the higher minor changes which members
    // script sees, not who can make the object.
    R::uncreatable<QmlEstimateTileCacheSizeResult, 3>(uri, 3, "EstimateTileCacheSizeResult");
    // The geodatabase sync types join the same module through their own registrar, so their names
    // and minors are set there and not in this list.
    QmlGeodatabaseSyncRegistration::registerTypes(uri);
    // Vector tiles.
    R::creatable<QmlExportVectorTilesTask>(uri, 2, "ExportVectorTilesTask");
    R::creatable<QmlExportVectorTilesParameters>(uri, 2, "ExportVectorTilesParameters");
    R::creatable<QmlExportVectorTilesJob>(uri, 2, "ExportVectorTilesJob");
    R::uncreatable<QmlExportVectorTilesResult>(uri, 2, "ExportVectorTilesResult");
    // Preplanned map areas; their content items came with 100.3.
    R::creatable<QmlPreplannedMapArea>(uri, 2, "PreplannedMapArea");
    // contentItems, cancelTask, contentItemsStatus and contentItemsResult carry revision 3 in the
    // class, so an import of minor 2 gets an area without them and an import of minor 3 gets them
    // all.
    R::creatable<QmlPreplannedMapArea, 3>(uri, 3, "PreplannedMapArea");
    R::uncreatable<QmlPreplannedMapAreaListModel>(uri, 2, "PreplannedMapAreaListModel");
    // Starts at the same minor as the contentItemsResult property that hands it out.
    R::uncreatable<QmlImmutablePortalItemListModel>(uri, 3, "ImmutablePortalItemListModel");
    // Preplanned downloads; the job's parameters and the parameters type came with 100.4.
    R::creatable<QmlDownloadPreplannedOfflineMapJob>(uri, 2, "DownloadPreplannedOfflineMapJob");
    R::creatable<QmlDownloadPreplannedOfflineMapJob, 4>(uri, 4, "DownloadPreplannedOfflineMapJob");
    R::uncreatable<QmlDownloadPreplannedOfflineMapResult>(uri, 2, "DownloadPreplannedOfflineMapResult");
    R::creatable<QmlDownloadPreplannedOfflineMapParameters>(uri, 4, "DownloadPreplannedOfflineMapParameters");
    // Taking a map offline on demand.
    R::creatable<QmlOfflineMapItemInfo>(uri, 1, "OfflineMapItemInfo");
    R::creatable<QmlOfflineMapItemInfo, 4>(uri, 4, "OfflineMapItemInfo");
    R::creatable<QmlGenerateOfflineMapParameters>(uri, 1, "GenerateOfflineMapParameters");
    R::creatable<QmlGenerateOfflineMapParameters, 3>(uri, 3, "GenerateOfflineMapParameters");
    // With registrations at 1, 3 and 4, an import of minor 2 still resolves to the first, minor 3
    // to the second, and minor 4 or later to this one.
    R::creatable<QmlGenerateOfflineMapParameters, 4>(uri, 4, "GenerateOfflineMapParameters");
    R::creatable<QmlOfflineMapTask>(uri, 1, "OfflineMapTask");
    R::creatable<QmlOfflineMapTask, 2>(uri, 2, "OfflineMapTask");
    R::creatable<QmlOfflineMapTask, 4>(uri, 4, "OfflineMapTask");
    R::creatable<QmlGenerateOfflineMapJob>(uri, 1, "GenerateOfflineMapJob");
    R::creatable<QmlGenerateOfflineMapJob, 4>(uri, 4, "GenerateOfflineMapJob");
    R::uncreatable<QmlGenerateOfflineMapResult>(uri, 1, "GenerateOfflineMapResult");
    R::uncreatable<QmlOfflineMapCapabilities>(uri, 1, "OfflineMapCapabilities");
    R::uncreatable<QmlGenerateOfflineMapParameterOverrides>(uri, 4, "GenerateOfflineMapParameterOverrides");
    // Script can create a key, while the three dictionaries below are uncreatable and have to be
    // handed to it.
    R::creatable<QmlOfflineMapParametersKey>(uri, 4, "OfflineMapParametersKey");
    R::uncreatable<QmlExportTileCacheParametersDictionary>(uri, 4, "ExportTileCacheParametersDictionary");
    R::uncreatable<QmlExportVectorTilesParametersDictionary>(uri, 4, "ExportVectorTilesParametersDictionary");
    R::uncreatable<QmlGenerateGeodatabaseParametersDictionary>(
        uri, 4, "GenerateGeodatabaseParametersDictionary");
    // Synchronising an offline map; the job's parameters came with 100.2.
    R::creatable<QmlOfflineMapSyncTask>(uri, 1, "OfflineMapSyncTask");
    R::creatable<QmlOfflineMapSyncJob>(uri, 1, "OfflineMapSyncJob");
    R::creatable<QmlOfflineMapSyncJob, 2>(uri, 2, "OfflineMapSyncJob");
    R::creatable<QmlOfflineMapSyncParameters>(uri, 1, "OfflineMapSyncParameters");
    R::uncreatable<QmlOfflineMapSyncResult>(uri, 1, "OfflineMapSyncResult");
    R::uncreatable<QmlOfflineMapSyncLayerResult>(uri, 1, "OfflineMapSyncLayerResult");
    R::uncreatable<QmlFeatureLayerOfflineMapSyncLayerResultPair>(
        uri, 1, "FeatureLayerOfflineMapSyncLayerResultPair");
    R::uncreatable<QmlFeatureTableOfflineMapSyncLayerResultPair>(
        uri, 1, "FeatureTableOfflineMapSyncLayerResultPair");
    // Per layer and per table entries of offline results.
    R::uncreatable<QmlLayerErrorPair>(uri, 1, "LayerErrorPair");
    // The error and capability pairs have no constructor that works without core objects; script
    // meets them as elements of list properties, so they stay uncreatable.
    R::uncreatable<QmlFeatureTableErrorPair>(uri, 1, "FeatureTableErrorPair");
    R::uncreatable<QmlLayerOfflineCapabilityPair>(uri, 1, "LayerOfflineCapabilityPair");
    R::uncreatable<QmlFeatureTableOfflineCapabilityPair>(uri, 1, "FeatureTableOfflineCapabilityPair");
    R::uncreatable<QmlOfflineCapability>(uri, 1, "OfflineCapability");
}
