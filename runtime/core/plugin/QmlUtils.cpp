/*
 * Makes the runtime's C++ classes and enums known to QML, and sets up the shared image provider
 * and the logging. registerTypes() gives the classes their QML names group by group, passes the
 * same uri to the sibling registrars, then registers the enums and the module. For a name
 * registered twice in one version the later call wins, so the order of such pairs decides what
 * scripts get. The image provider is shared: the first call makes it, and engines are connected to
 * it one by one.
 */
#include "QmlUtils.h"

#include "QmlAuthenticationChallenge.h"
#include "QmlAuthenticationManager.h"
#include "QmlCredential.h"
#include "QmlCredentialCache.h"
#include "QmlDebug.h"
#include "QmlEngineImageProvider.h"
#include "QmlEnums.h"
#include "QmlError.h"
#include "QmlGeodatabaseDataset.h"
#include "QmlImageProvider.h"
#include "QmlLocalItem.h"
#include "QmlNetworkRequestProgress.h"
#include "QmlOAuthClientInfo.h"
#include "QmlObject.h"
#include "QmlOrderBy.h"
#include "QmlPkcs12Info.h"
#include "QmlQueryParameters.h"
#include "QmlRegistration.h"
#include "QmlRequestConfiguration.h"
#include "QmlTerrikDataRegistration.h"
#include "QmlTerrikItem.h"
#include "QmlTerrikRuntimeEnvironment.h"
#include "QmlUtils2.h"
#include "TerrikRuntimeLogging.h"

#include "QmlAngularUnit.h"
#include "QmlAreaUnit.h"
#include "QmlCoordinateFormatter.h"
#include "QmlDatumTransformation.h"
#include "QmlDistance.h"
#include "QmlEnvelope.h"
#include "QmlEnvelopeBuilder.h"
#include "QmlGeodesicEllipseParameters.h"
#include "QmlGeodesicSectorParameters.h"
#include "QmlGeodeticDistanceResult.h"
#include "QmlGeographicTransformation.h"
#include "QmlGeographicTransformationStep.h"
#include "QmlGeometryBuilder.h"
#include "QmlGeometryEngine.h"
#include "QmlImmutablePart.h"
#include "QmlImmutablePartCollection.h"
#include "QmlImmutablePointCollection.h"
#include "QmlLineSegment.h"
#include "QmlLinearUnit.h"
#include "QmlMultipartBuilder.h"
#include "QmlMultipoint.h"
#include "QmlMultipointBuilder.h"
#include "QmlPart.h"
#include "QmlPartCollection.h"
#include "QmlPoint.h"
#include "QmlPointBuilder.h"
#include "QmlPointCollection.h"
#include "QmlPolygon.h"
#include "QmlPolygonBuilder.h"
#include "QmlPolyline.h"
#include "QmlPolylineBuilder.h"
#include "QmlProximityResult.h"
#include "QmlSpatialReference.h"
#include "QmlTransformationCatalog.h"

#include "QmlCodedValue.h"
#include "QmlCodedValueDomain.h"
#include "QmlDomain.h"
#include "QmlDrawingInfo.h"
#include "QmlEditFieldsInfo.h"
#include "QmlEditorTrackingInfo.h"
#include "QmlFeatureServiceCapabilities.h"
#include "QmlFeatureSubtype.h"
#include "QmlFeatureTemplate.h"
#include "QmlFeatureType.h"
#include "QmlIdInfo.h"
#include "QmlInheritedDomain.h"
#include "QmlLabelingInfo.h"
#include "QmlLayerTimeInfo.h"
#include "QmlMapServiceCapabilities.h"
#include "QmlMapServiceLayerIdInfo.h"
#include "QmlOwnershipBasedAccessControlInfo.h"
#include "QmlRangeDomain.h"
#include "QmlRelationshipInfo.h"
#include "QmlRenderingRuleInfo.h"
#include "QmlServiceDocumentInfo.h"
#include "QmlServiceTimeInfo.h"
#include "QmlSyncCapabilities.h"
#include "QmlTerrikFeatureLayerInfo.h"
#include "QmlTerrikFeatureServiceInfo.h"
#include "QmlTerrikImageServiceInfo.h"
#include "QmlTerrikMapServiceInfo.h"
#include "QmlTerrikMapServiceSublayerInfo.h"
#include "QmlTimeExtent.h"
#include "QmlTimeReference.h"
#include "QmlTimeValue.h"
#include "QmlVectorTileSourceInfo.h"
#include "QmlVectorTileStyle.h"
#include "QmlWmsLayerInfo.h"
#include "QmlWmsService.h"
#include "QmlWmsServiceInfo.h"
#include "QmlWmtsLayerInfo.h"
#include "QmlWmtsService.h"
#include "QmlWmtsServiceInfo.h"
#include "QmlWmtsTileMatrix.h"
#include "QmlWmtsTileMatrixSet.h"

#include "QmlAttributeListModel.h"
#include "QmlBookmark.h"
#include "QmlBookmarkListModel.h"
#include "QmlCamera.h"
#include "QmlFeature.h"
#include "QmlFeatureLayer.h"
#include "QmlFeatureQueryResult.h"
#include "QmlFeatureTable.h"
#include "QmlField.h"
#include "QmlGeoprocessingFeatureSet.h"
#include "QmlKeyEvent.h"
#include "QmlLabelDefinition.h"
#include "QmlLayer.h"
#include "QmlLayerListModel.h"
#include "QmlLayerRegistration.h"
#include "QmlLegendInfo.h"
#include "QmlLegendInfoListModel.h"
#include "QmlLoadSettings.h"
#include "QmlLocalDataRegistration.h"
#include "QmlMapView.h"
#include "QmlMouseEvent.h"
#include "QmlOfflineRegistration.h"
#include "QmlPopupRegistration.h"
#include "QmlPortalRegistration.h"
#include "QmlRenderer.h"
#include "QmlRendererSceneProperties.h"
#include "QmlSceneRegistration.h"
#include "QmlSimpleRenderer.h"
#include "QmlStatisticDefinition.h"
#include "QmlStatisticRecord.h"
#include "QmlStatisticRecordIterator.h"
#include "QmlStatisticsQueryParameters.h"
#include "QmlStatisticsQueryResult.h"
#include "QmlSwatchOptions.h"
#include "QmlSymbol.h"
#include "QmlSymbologyRegistration.h"
#include "QmlViewRegistration.h"

#include "QmlFillSymbol.h"
#include "QmlLineSymbol.h"
#include "QmlMarkerSymbol.h"
#include "QmlSimpleFillSymbol.h"
#include "QmlSimpleLineSymbol.h"
#include "QmlSimpleMarkerSymbol.h"

#include "QmlViewpointCenter.h"
#include "QmlViewpointExtent.h"
#include "QmlWheelEvent.h"

#include <QCoreApplication>

// One provider for the whole process, whatever the number of engines. The pointer is weak: if the
// provider were ever deleted it would turn null, and the next initializeImageProvider() would make
// a new one instead of using a dead object.
QPointer<QmlImageProvider> QmlUtils::m_ImageProvider;

// The number passed after the uri is the minor version in which a name enters the import: Error
// has 0, so it is there from 100.0, while Distance has 3 and is unknown to a script that imports
// 100.2. Where a template number is given as well, it equals that version and stands for the
// revision of the class, as in Qt's own registration functions. A class that gained members later
// is registered again for that version, next to its earlier entries, which have to stay for older
// imports.
void QmlUtils::registerTypes(const char *uri)
{
    // Logged under the plugin's category, so it appears only when that category is enabled for
    // debug output.
    qCDebug(QML_PLUGIN) << Q_FUNC_INFO << uri;
    using R = QmlRegistration;

    // Core objects, credentials and request configuration.
    R::uncreatable<QmlObject>(uri, 0, "RuntimeObject");
    // Gives scripts the enum values by name, as Enums.something. This is the QML half of the
    // enums; registerEnumMetaTypes() does the half that signals, properties and variants need.
    R::uncreatableMetaObject(QmlEnums::staticMetaObject, uri, 0, "Enums");
    R::creatable<QmlError>(uri, 0, "Error");
    // The same class under the same name, with revision 3. An import of 100.3 or later gets this
    // entry, and an import below that stays with the one above, so newer members do not turn up in
    // older scripts.
    R::creatable<QmlError, 3>(uri, 3, "Error");
    // The environment's uncreatable twin comes first: the later registration wins, and the singleton
    // must be the one scripts reach.
    R::uncreatable<QmlTerrikRuntimeEnvironment>(uri, 0, "TerrikRuntimeEnvironment");
    R::singleton<QmlTerrikRuntimeEnvironment>(uri, 0, "TerrikRuntimeEnvironment");
    // The same order as for the environment, for the same reason. Swapped, scripts would find a
    // type they cannot create in place of the one manager.
    R::uncreatable<QmlAuthenticationManager>(uri, 0, "AuthenticationManager");
    R::singleton<QmlAuthenticationManager>(uri, 0, "AuthenticationManager");
    R::creatable<QmlAuthenticationChallenge>(uri, 0, "AuthenticationChallenge");
    R::creatable<QmlCredential>(uri, 0, "Credential");
    R::creatable<QmlCredential, 1>(uri, 1, "Credential");
    R::creatable<QmlOAuthClientInfo>(uri, 0, "OAuthClientInfo");
    R::creatable<QmlPkcs12Info>(uri, 0, "Pkcs12Info");
    // Uncreatable here means that a script may use the name, for instance as the type of a
    // property, but cannot declare such an object; instances come from C++.
    R::uncreatable<QmlCredentialCache>(uri, 0, "CredentialCache");
    // Enters with version 1, so under an import of 100.0 the name does not exist at all.
    R::creatable<QmlRequestConfiguration>(uri, 1, "RequestConfiguration");
    R::uncreatable<QmlNetworkRequestProgress>(uri, 0, "NetworkRequestProgress");
    R::uncreatable<QmlNetworkRequestProgress, 3>(uri, 3, "NetworkRequestProgress");
    R::uncreatable<QmlTerrikItem>(uri, 0, "TerrikItem");
    R::uncreatable<QmlTerrikItem, 4>(uri, 4, "TerrikItem");
    R::uncreatable<QmlLocalItem>(uri, 0, "LocalItem");
    R::creatable<QmlOrderBy>(uri, 0, "OrderBy");
    R::creatable<QmlQueryParameters>(uri, 0, "QueryParameters");
    // With entries at 0, 1 and 3, an import takes the highest one that is not above its own
    // version. Under 100.2 that is this one, and under 100.4 it is the entry for 3.
    R::creatable<QmlQueryParameters, 1>(uri, 1, "QueryParameters");
    R::creatable<QmlQueryParameters, 3>(uri, 3, "QueryParameters");

    // Geometry values, spatial references, units, point and part collections, segments. Where a singleton
    // and a type share a name, the singleton comes first and the later registration wins: declarations
    // work, and the singleton's helpers are static invokables that any instance serves.
    R::uncreatable<QmlGeometry>(uri, 0, "Geometry");
    // The base class is uncreatable and its concrete kinds below, such as Point and Polygon, can
    // be declared. QmlGeometry has no include line of its own; it comes in with the headers of
    // those kinds, and the same holds for QmlUnit, QmlSegment and QmlMultipart. Keep that in mind
    // before removing an include that looks unused.
    R::uncreatable<QmlGeometry, 1>(uri, 1, "Geometry");
    R::uncreatable<QmlGeometry, 4>(uri, 4, "Geometry");
    R::creatable<QmlPoint>(uri, 0, "Point");
    // The scene analysis tests import 100.4, so the points they declare are made through this
    // entry.
    R::creatable<QmlPoint, 4>(uri, 4, "Point");
    R::creatable<QmlEnvelope>(uri, 0, "Envelope");
    R::creatable<QmlEnvelope, 1>(uri, 1, "Envelope");
    R::creatable<QmlEnvelope, 4>(uri, 4, "Envelope");
    R::creatable<QmlMultipoint>(uri, 0, "Multipoint");
    R::uncreatable<QmlMultipart>(uri, 0, "Multipart");
    R::creatable<QmlPolyline>(uri, 0, "Polyline");
    R::creatable<QmlPolygon>(uri, 0, "Polygon");
    R::creatable<QmlPolygon, 3>(uri, 3, "Polygon");
    // The reverse of the environment's order: here the creatable type must be last, or a
    // declaration such as SpatialReference { wkid: 32632 } would meet the singleton and fail.
    R::singleton<QmlSpatialReference>(uri, 0, "SpatialReference");
    R::creatable<QmlSpatialReference>(uri, 0, "SpatialReference");
    // The common base of the three kinds of unit below. It gained members in version 4 and so did
    // they, so base and kinds have the same pair of entries.
    R::uncreatable<QmlUnit>(uri, 0, "Unit");
    R::uncreatable<QmlUnit, 4>(uri, 4, "Unit");
    R::creatable<QmlLinearUnit>(uri, 0, "LinearUnit");
    R::creatable<QmlLinearUnit, 4>(uri, 4, "LinearUnit");
    R::creatable<QmlAngularUnit>(uri, 0, "AngularUnit");
    R::creatable<QmlAngularUnit, 4>(uri, 4, "AngularUnit");
    R::creatable<QmlAreaUnit>(uri, 0, "AreaUnit");
    R::creatable<QmlAreaUnit, 4>(uri, 4, "AreaUnit");
    // The plain collection can be declared by scripts, while the immutable one cannot. The same
    // split runs through Part and PartCollection below.
    R::creatable<QmlPointCollection>(uri, 0, "PointCollection");
    R::uncreatable<QmlImmutablePointCollection>(uri, 0, "ImmutablePointCollection");
    R::creatable<QmlPart>(uri, 0, "Part");
    R::creatable<QmlPart, 1>(uri, 1, "Part");
    R::uncreatable<QmlImmutablePart>(uri, 0, "ImmutablePart");
    R::creatable<QmlPartCollection>(uri, 0, "PartCollection");
    R::creatable<QmlPartCollection, 1>(uri, 1, "PartCollection");
    R::uncreatable<QmlImmutablePartCollection>(uri, 0, "ImmutablePartCollection");
    R::uncreatable<QmlSegment>(uri, 0, "Segment");
    R::uncreatable<QmlSegment, 4>(uri, 4, "Segment");
    // Follows the pattern of SpatialReference: singleton first, creatable type second. Keep the
    // two lines in this order.
    R::singleton<QmlLineSegment>(uri, 0, "LineSegment");
    R::creatable<QmlLineSegment>(uri, 0, "LineSegment");

    // Geometry builders and the geometry engine.
    R::uncreatable<QmlGeometryBuilder>(uri, 0, "GeometryBuilder");
    R::creatable<QmlPointBuilder>(uri, 0, "PointBuilder");
    R::creatable<QmlEnvelopeBuilder>(uri, 0, "EnvelopeBuilder");
    R::creatable<QmlEnvelopeBuilder, 1>(uri, 1, "EnvelopeBuilder");
    R::creatable<QmlMultipointBuilder>(uri, 0, "MultipointBuilder");
    R::uncreatable<QmlMultipartBuilder>(uri, 0, "MultipartBuilder");
    R::uncreatable<QmlMultipartBuilder, 1>(uri, 1, "MultipartBuilder");
    R::creatable<QmlPolylineBuilder>(uri, 0, "PolylineBuilder");
    R::creatable<QmlPolygonBuilder>(uri, 0, "PolygonBuilder");
    // A result of the geometry engine, so scripts receive it and do not make it. The parameter
    // objects for the geodesic ellipse and sector below are input, and therefore creatable.
    R::uncreatable<QmlProximityResult>(uri, 0, "ProximityResult");
    // A singleton without a twin: the name is registered once, so no order has to be kept.
    // CoordinateFormatter below is the same, but enters with version 1.
    R::singleton<QmlGeometryEngine>(uri, 0, "GeometryEngine");
    R::creatable<QmlGeodesicEllipseParameters>(uri, 0, "GeodesicEllipseParameters");
    R::creatable<QmlGeodesicSectorParameters>(uri, 0, "GeodesicSectorParameters");
    R::uncreatable<QmlGeodeticDistanceResult>(uri, 0, "GeodeticDistanceResult");
    // Enters at version 3 but has no template number, so it is registered with the default
    // revision. The transformations below do have a number from their first version on.
    R::uncreatable<QmlDistance>(uri, 3, "Distance");
    R::singleton<QmlCoordinateFormatter>(uri, 1, "CoordinateFormatter");
    R::uncreatable<QmlDatumTransformation, 2>(uri, 2, "DatumTransformation");
    R::creatable<QmlGeographicTransformation, 2>(uri, 2, "GeographicTransformation");
    R::creatable<QmlGeographicTransformationStep, 2>(uri, 2, "GeographicTransformationStep");
    // The uncreatable twin first: the later registration wins, and scripts must reach the singleton.
    R::uncreatable<QmlTransformationCatalog, 2>(uri, 2, "TransformationCatalog");
    // Has no revision number, though the twin above it has one. Both carry version 2, so they
    // still compete for the same name and their order counts.
    R::singleton<QmlTransformationCatalog>(uri, 2, "TransformationCatalog");

    // Service descriptions and time.
    R::creatable<QmlTimeExtent>(uri, 3, "TimeExtent");
    // A type that enters in version 3 and grows in version 4. Under 100.3 a script gets this
    // entry, under 100.4 the next one.
    R::creatable<QmlTimeValue>(uri, 3, "TimeValue");
    R::creatable<QmlTimeValue, 4>(uri, 4, "TimeValue");
    // A field can be declared in a script. The domains below cannot; they are handed out by C++
    // objects.
    R::creatable<QmlField>(uri, 0, "Field");
    R::uncreatable<QmlDomain>(uri, 0, "Domain");
    R::uncreatable<QmlCodedValueDomain>(uri, 0, "CodedValueDomain");
    R::uncreatable<QmlRangeDomain>(uri, 0, "RangeDomain");
    R::uncreatable<QmlInheritedDomain>(uri, 0, "InheritedDomain");
    R::uncreatable<QmlCodedValue>(uri, 0, "CodedValue");
    R::uncreatable<QmlVectorTileSourceInfo>(uri, 0, "VectorTileSourceInfo");
    // Entries at 0, 2 and 3 with none at 1: an import of 100.1 falls back to the entry for 0,
    // because nothing changed in between.
    R::uncreatable<QmlVectorTileSourceInfo, 2>(uri, 2, "VectorTileSourceInfo");
    R::uncreatable<QmlVectorTileSourceInfo, 3>(uri, 3, "VectorTileSourceInfo");
    R::uncreatable<QmlVectorTileStyle>(uri, 0, "VectorTileStyle");
    R::creatable<QmlRenderingRuleInfo>(uri, 1, "RenderingRuleInfo");
    // The service is the entry point that scripts declare. Its info, layer and tile matrix objects
    // are uncreatable, since they describe what a service offers and a script could not fill them
    // in. The WMS types below are split in the same way.
    R::creatable<QmlWmtsService>(uri, 1, "WmtsService");
    R::uncreatable<QmlWmtsServiceInfo>(uri, 1, "WmtsServiceInfo");
    R::uncreatable<QmlWmtsLayerInfo>(uri, 1, "WmtsLayerInfo");
    R::uncreatable<QmlWmtsTileMatrix>(uri, 1, "WmtsTileMatrix");
    R::uncreatable<QmlWmtsTileMatrixSet>(uri, 1, "WmtsTileMatrixSet");
    R::creatable<QmlWmsService>(uri, 2, "WmsService");
    R::creatable<QmlWmsService, 3>(uri, 3, "WmsService");
    R::uncreatable<QmlWmsServiceInfo>(uri, 2, "WmsServiceInfo");
    R::uncreatable<QmlWmsLayerInfo>(uri, 2, "WmsLayerInfo");
    R::uncreatable<QmlTerrikFeatureServiceInfo>(uri, 0, "TerrikFeatureServiceInfo");
    R::uncreatable<QmlTerrikFeatureServiceInfo, 3>(uri, 3, "TerrikFeatureServiceInfo");
    // Creatable, unlike the feature and image service infos next to it, so it is not an oversight
    // to be evened out: scripts may already declare it.
    R::creatable<QmlTerrikMapServiceInfo>(uri, 0, "TerrikMapServiceInfo");
    R::uncreatable<QmlTerrikImageServiceInfo>(uri, 1, "TerrikImageServiceInfo");
    R::uncreatable<QmlTerrikFeatureLayerInfo>(uri, 0, "TerrikFeatureLayerInfo");
    // The type with the most entries in this group: 0, 1, 3 and 4. An import of 100.2 uses this
    // one.
    R::uncreatable<QmlTerrikFeatureLayerInfo, 1>(uri, 1, "TerrikFeatureLayerInfo");
    R::uncreatable<QmlTerrikFeatureLayerInfo, 3>(uri, 3, "TerrikFeatureLayerInfo");
    R::uncreatable<QmlTerrikFeatureLayerInfo, 4>(uri, 4, "TerrikFeatureLayerInfo");
    R::uncreatable<QmlTerrikMapServiceSublayerInfo>(uri, 1, "TerrikMapServiceSublayerInfo");
    R::uncreatable<QmlTerrikMapServiceSublayerInfo, 2>(uri, 2, "TerrikMapServiceSublayerInfo");
    R::uncreatable<QmlTerrikMapServiceSublayerInfo, 3>(uri, 3, "TerrikMapServiceSublayerInfo");
    R::uncreatable<QmlDrawingInfo>(uri, 0, "DrawingInfo");
    R::uncreatable<QmlLabelingInfo>(uri, 0, "LabelingInfo");
    R::uncreatable<QmlEditFieldsInfo>(uri, 0, "EditFieldsInfo");
    R::uncreatable<QmlEditorTrackingInfo>(uri, 0, "EditorTrackingInfo");
    R::uncreatable<QmlEditorTrackingInfo, 3>(uri, 3, "EditorTrackingInfo");
    R::uncreatable<QmlOwnershipBasedAccessControlInfo>(uri, 0, "OwnershipBasedAccessControlInfo");
    R::uncreatable<QmlOwnershipBasedAccessControlInfo, 3>(uri, 3, "OwnershipBasedAccessControlInfo");
    R::uncreatable<QmlFeatureType>(uri, 0, "FeatureType");
    // Enters with version 3, although FeatureType beside it has been there since 0.
    R::uncreatable<QmlFeatureSubtype>(uri, 3, "FeatureSubtype");
    R::uncreatable<QmlFeatureTemplate>(uri, 0, "FeatureTemplate");
    R::uncreatable<QmlIdInfo>(uri, 0, "IdInfo");
    R::uncreatable<QmlIdInfo, 3>(uri, 3, "IdInfo");
    R::uncreatable<QmlMapServiceLayerIdInfo>(uri, 0, "MapServiceLayerIdInfo");
    R::uncreatable<QmlMapServiceLayerIdInfo, 3>(uri, 3, "MapServiceLayerIdInfo");
    // Enters at 1 and grows at 2 and 3. A type that enters after 0 still starts with an entry that
    // has no template number, followed by one for each later version that changed it.
    R::uncreatable<QmlRelationshipInfo>(uri, 1, "RelationshipInfo");
    R::uncreatable<QmlRelationshipInfo, 2>(uri, 2, "RelationshipInfo");
    R::uncreatable<QmlRelationshipInfo, 3>(uri, 3, "RelationshipInfo");
    R::uncreatable<QmlFeatureServiceCapabilities>(uri, 0, "FeatureServiceCapabilities");
    R::uncreatable<QmlMapServiceCapabilities>(uri, 0, "MapServiceCapabilities");
    R::uncreatable<QmlMapServiceCapabilities, 2>(uri, 2, "MapServiceCapabilities");
    R::uncreatable<QmlSyncCapabilities>(uri, 0, "SyncCapabilities");
    R::uncreatable<QmlServiceDocumentInfo>(uri, 0, "ServiceDocumentInfo");
    R::uncreatable<QmlLayerTimeInfo>(uri, 0, "LayerTimeInfo");
    R::uncreatable<QmlLayerTimeInfo, 3>(uri, 3, "LayerTimeInfo");
    R::uncreatable<QmlServiceTimeInfo>(uri, 0, "ServiceTimeInfo");
    R::uncreatable<QmlTimeReference>(uri, 0, "TimeReference");

    // Views and the values they take.
    R::uncreatable<QmlGeoView>(uri, 0, "GeoView");
    // GeoView gained members in every version from 1 to 4, so it has an entry for each. MapView,
    // its concrete kind, has its own entries only at 0 and 4.
    R::uncreatable<QmlGeoView, 1>(uri, 1, "GeoView");
    R::uncreatable<QmlGeoView, 2>(uri, 2, "GeoView");
    R::uncreatable<QmlGeoView, 3>(uri, 3, "GeoView");
    R::uncreatable<QmlGeoView, 4>(uri, 4, "GeoView");
    R::creatable<QmlMapView>(uri, 0, "MapView");
    R::creatable<QmlMapView, 4>(uri, 4, "MapView");
    // The common base of the three events below. All four are uncreatable, because events are made
    // by a view and merely passed to the script's handlers.
    R::uncreatable<QmlInputEvent>(uri, 0, "InputEvent");
    R::uncreatable<QmlMouseEvent>(uri, 0, "MouseEvent");
    R::uncreatable<QmlWheelEvent>(uri, 0, "WheelEvent");
    R::uncreatable<QmlKeyEvent>(uri, 0, "KeyEvent");
    // Scripts declare cameras themselves, for example as the child of a LocationViewshed, where
    // the camera becomes its initial camera.
    R::creatable<QmlCamera>(uri, 0, "Camera");
    R::creatable<QmlCamera, 4>(uri, 4, "Camera");
    // The base is uncreatable; a script picks one of its two kinds, by centre or by extent. All
    // three have entries at 0 and 4, so base and kinds change together.
    R::uncreatable<QmlViewpoint>(uri, 0, "Viewpoint");
    R::uncreatable<QmlViewpoint, 4>(uri, 4, "Viewpoint");
    R::creatable<QmlViewpointCenter>(uri, 0, "ViewpointCenter");
    R::creatable<QmlViewpointCenter, 4>(uri, 4, "ViewpointCenter");
    R::creatable<QmlViewpointExtent>(uri, 0, "ViewpointExtent");
    R::creatable<QmlViewpointExtent, 4>(uri, 4, "ViewpointExtent");
    R::creatable<QmlBookmark>(uri, 0, "Bookmark");
    R::creatable<QmlLoadSettings>(uri, 2, "LoadSettings");

    // Features, tables, statistics and geodatabases.
    R::uncreatable<QmlGeodatabaseDataset>(uri, 0, "GeodatabaseDataset");
    // Features and tables are uncreatable under these names. A script gets them from objects that
    // supply them, and uses the names for property types.
    R::uncreatable<QmlFeature>(uri, 0, "Feature");
    R::uncreatable<QmlFeature, 4>(uri, 4, "Feature");
    R::uncreatable<QmlFeatureTable>(uri, 0, "FeatureTable");
    R::uncreatable<QmlFeatureTable, 1>(uri, 1, "FeatureTable");
    R::uncreatable<QmlFeatureTable, 2>(uri, 2, "FeatureTable");
    R::uncreatable<QmlFeatureTable, 3>(uri, 3, "FeatureTable");
    R::uncreatable<QmlFeatureQueryResult>(uri, 0, "FeatureQueryResult");
    R::uncreatable<QmlFeatureIterator>(uri, 0, "FeatureIterator");
    // The statistics types enter together in version 2. The definition and the query parameters
    // are what a script fills in, so they can be declared; the result, its iterator and the
    // records come back from the query.
    R::creatable<QmlStatisticDefinition>(uri, 2, "StatisticDefinition");
    R::creatable<QmlStatisticsQueryParameters>(uri, 2, "StatisticsQueryParameters");
    R::creatable<QmlStatisticsQueryParameters, 3>(uri, 3, "StatisticsQueryParameters");
    R::uncreatable<QmlStatisticsQueryResult>(uri, 2, "StatisticsQueryResult");
    R::uncreatable<QmlStatisticRecordIterator>(uri, 2, "StatisticRecordIterator");
    R::uncreatable<QmlStatisticRecord>(uri, 2, "StatisticRecord");

    // Layers.
    R::uncreatable<QmlLayerContent>(uri, 0, "LayerContent");
    // These are the general layer types, and none of them can be declared. UnknownLayer and
    // UnsupportedLayer stand for what could not be made into a usable layer, so a script meets
    // them but has no cause to create one.
    R::uncreatable<QmlLayer>(uri, 0, "Layer");
    R::uncreatable<QmlUnknownLayer>(uri, 0, "UnknownLayer");
    R::uncreatable<QmlUnsupportedLayer>(uri, 0, "UnsupportedLayer");
    R::uncreatable<QmlLegendInfo>(uri, 0, "LegendInfo");

    // Symbols and their swatches.
    R::uncreatable<QmlSymbol>(uri, 0, "Symbol");
    // The abstract symbols and the swatch options are uncreatable. The three simple symbols at the
    // end of the group are the ones a script can declare.
    R::uncreatable<QmlSwatchOptions>(uri, 0, "SwatchOptions");
    R::uncreatable<QmlFillSymbol>(uri, 0, "FillSymbol");
    R::uncreatable<QmlLineSymbol>(uri, 0, "LineSymbol");
    R::uncreatable<QmlMarkerSymbol>(uri, 0, "MarkerSymbol");
    R::creatable<QmlSimpleFillSymbol>(uri, 0, "SimpleFillSymbol");
    R::creatable<QmlSimpleLineSymbol>(uri, 0, "SimpleLineSymbol");
    // The simple line gained members in version 2, while the simple fill and marker beside it
    // still have a single entry.
    R::creatable<QmlSimpleLineSymbol, 2>(uri, 2, "SimpleLineSymbol");
    R::creatable<QmlSimpleMarkerSymbol>(uri, 0, "SimpleMarkerSymbol");

    // Renderers.
    R::uncreatable<QmlRenderer>(uri, 0, "Renderer");
    // The plain renderer base above cannot be declared, this kind can. Its scene properties are an
    // object of their own and have to be creatable too, so that a script can set them.
    R::creatable<QmlSimpleRenderer>(uri, 0, "SimpleRenderer");
    R::creatable<QmlRendererSceneProperties>(uri, 0, "RendererSceneProperties");
    // Label definitions.
    R::creatable<QmlLabelDefinition>(uri, 1, "LabelDefinition");

    // List models.
    R::uncreatable<QmlAttributeListModel>(uri, 0, "AttributeListModel");
    // List models belong to the objects whose content they show, such as the attributes of a
    // feature or the layers of a map. Scripts bind views to them but cannot make an empty one.
    R::uncreatable<QmlLegendInfoListModel>(uri, 0, "LegendInfoListModel");
    R::uncreatable<QmlBookmarkListModel>(uri, 0, "BookmarkListModel");
    R::uncreatable<QmlLayerListModel>(uri, 0, "LayerListModel");

    // Known as property types until their own types are registered.
    R::anonymous<QmlGeoprocessingFeatureSet>(uri);

    // The siblings get the same uri, so their types land in the same import as those above. They
    // run after the registrations above, so if one of them registers a name from above in the same
    // version, its entry wins. Check them before adding a name here or moving a type from one to
    // another.
    QmlLayerRegistration::registerTypes(uri);
    QmlSymbologyRegistration::registerTypes(uri);
    QmlViewRegistration::registerTypes(uri);
    QmlPortalRegistration::registerTypes(uri);
    QmlPopupRegistration::registerTypes(uri);
    QmlUtils2::registerTypes(uri);
    QmlOfflineRegistration::registerTypes(uri);
    QmlTerrikDataRegistration::registerTypes(uri);
    QmlLocalDataRegistration::registerTypes(uri);
    QmlSceneRegistration::registerTypes(uri);
    // Takes no uri, because meta types belong to the whole process and not to one import.
    registerEnumMetaTypes();
    // Kept as the last step, when the types of this uri have been handed over.
    R::module(uri);
}

// The order matters: first everything is switched off, then the filter rules turn on what they
// name. The other way round, the rules would be overruled at once.
void QmlUtils::initializeRuntimeLogging()
{
    QmlDebug::setAllEnabled(false);
    QmlDebug::loadFilterRules();
}

// May be called for any number of engines and more than once for the same one. The first call
// makes the shared provider and later calls reuse it. With a null engine it does no more than make
// sure that the provider exists.
void QmlUtils::initializeImageProvider(QQmlEngine *engine)
{
    const QString name = QmlImageProvider::providerName();
    if (!m_ImageProvider) {
        // The process owns it; it lives until the process ends.
        m_ImageProvider = new QmlImageProvider();
        // The property lets other code in the process find the provider by name. It is set only
        // when the provider is made, so an application object has to exist at that first call for
        // the property to be there. It holds a plain void pointer without type information, and
        // whoever reads it must cast it back to exactly QmlImageProvider.
        if (QCoreApplication::instance())
            QCoreApplication::instance()->setProperty(
                name.toLatin1().constData(), QVariant::fromValue(static_cast<void *>(m_ImageProvider)));
    }
    // An engine takes ownership of a provider added to it and deletes it when it goes. It
    // therefore gets an adapter of its own that refers to the shared provider; given the shared
    // one itself, the first engine to close would destroy it for the others. The check keeps a
    // second call for the same engine from replacing an adapter that is in use.
    if (engine && !engine->imageProvider(name))
        engine->addImageProvider(name, new QmlEngineImageProvider(m_ImageProvider));
}

// Registers the enums with Qt's meta type system under their full names. Queued connections need
// this to copy an argument for later delivery; for an unknown type Qt prints a warning and the
// slot is not called. An enum that is new in a signal or property belongs in this list.
// Registering the same type again does no harm, so a second run for another uri is fine.
void QmlUtils::registerEnumMetaTypes()
{
    // The text must be the name as it is written in signal and slot declarations, with the
    // QmlEnums:: in front, because Qt looks the type up by that text. The compiler does not
    // compare it with the template argument: after copying a line, change both, or one enum ends
    // up registered under the name of another.
    qRegisterMetaType<QmlEnums::GeometryType>("QmlEnums::GeometryType");
    qRegisterMetaType<QmlEnums::GeometryBuilderType>("QmlEnums::GeometryBuilderType");
    qRegisterMetaType<QmlEnums::GeometryOffsetType>("QmlEnums::GeometryOffsetType");
    qRegisterMetaType<QmlEnums::SegmentType>("QmlEnums::SegmentType");
    qRegisterMetaType<QmlEnums::UnitType>("QmlEnums::UnitType");
    qRegisterMetaType<QmlEnums::LinearUnitId>("QmlEnums::LinearUnitId");
    qRegisterMetaType<QmlEnums::AngularUnitId>("QmlEnums::AngularUnitId");
    qRegisterMetaType<QmlEnums::AreaUnitId>("QmlEnums::AreaUnitId");
    qRegisterMetaType<QmlEnums::AnimationCurve>("QmlEnums::AnimationCurve");
    qRegisterMetaType<QmlEnums::AntialiasingMode>("QmlEnums::AntialiasingMode");
    qRegisterMetaType<QmlEnums::AuthenticationType>("QmlEnums::AuthenticationType");
    qRegisterMetaType<QmlEnums::AuthenticationChallengeType>("QmlEnums::AuthenticationChallengeType");
    qRegisterMetaType<QmlEnums::EditOperation>("QmlEnums::EditOperation");
    qRegisterMetaType<QmlEnums::EditResultType>("QmlEnums::EditResultType");
    qRegisterMetaType<QmlEnums::FeatureObjectType>("QmlEnums::FeatureObjectType");
    qRegisterMetaType<QmlEnums::FeatureRequestMode>("QmlEnums::FeatureRequestMode");
    qRegisterMetaType<QmlEnums::FeatureTableType>("QmlEnums::FeatureTableType");
    qRegisterMetaType<QmlEnums::FontDecoration>("QmlEnums::FontDecoration");
    qRegisterMetaType<QmlEnums::FontStyle>("QmlEnums::FontStyle");
    qRegisterMetaType<QmlEnums::FontWeight>("QmlEnums::FontWeight");
    qRegisterMetaType<QmlEnums::HorizontalAlignment>("QmlEnums::HorizontalAlignment");
    // Unlike in registerTypes(), no order has to be kept here. Each line stands alone under a
    // different name, so an entry can be added or moved anywhere in the list.
    qRegisterMetaType<QmlEnums::RendererNormalizationType>("QmlEnums::RendererNormalizationType");
    qRegisterMetaType<QmlEnums::RendererClassificationMethod>("QmlEnums::RendererClassificationMethod");
    qRegisterMetaType<QmlEnums::OAuthMode>("QmlEnums::OAuthMode");
    qRegisterMetaType<QmlEnums::PortalAccess>("QmlEnums::PortalAccess");
    qRegisterMetaType<QmlEnums::PortalFileType>("QmlEnums::PortalFileType");
    qRegisterMetaType<QmlEnums::PortalItemType>("QmlEnums::PortalItemType");
    qRegisterMetaType<QmlEnums::PortalMode>("QmlEnums::PortalMode");
    qRegisterMetaType<QmlEnums::PortalPrivilegeRealm>("QmlEnums::PortalPrivilegeRealm");
    qRegisterMetaType<QmlEnums::PortalPrivilegeRole>("QmlEnums::PortalPrivilegeRole");
    qRegisterMetaType<QmlEnums::PortalPrivilegeType>("QmlEnums::PortalPrivilegeType");
    qRegisterMetaType<QmlEnums::PortalReadyState>("QmlEnums::PortalReadyState");
    qRegisterMetaType<QmlEnums::PortalQuerySortOrder>("QmlEnums::PortalQuerySortOrder");
    qRegisterMetaType<QmlEnums::PortalStatus>("QmlEnums::PortalStatus");
    qRegisterMetaType<QmlEnums::PortalUserRole>("QmlEnums::PortalUserRole");
    qRegisterMetaType<QmlEnums::RendererType>("QmlEnums::RendererType");
    qRegisterMetaType<QmlEnums::RotationType>("QmlEnums::RotationType");
    qRegisterMetaType<QmlEnums::SelectionMode>("QmlEnums::SelectionMode");
    qRegisterMetaType<QmlEnums::ServiceType>("QmlEnums::ServiceType");
    qRegisterMetaType<QmlEnums::SimpleFillSymbolStyle>("QmlEnums::SimpleFillSymbolStyle");
    qRegisterMetaType<QmlEnums::SimpleLineSymbolStyle>("QmlEnums::SimpleLineSymbolStyle");
    qRegisterMetaType<QmlEnums::SimpleMarkerSymbolStyle>("QmlEnums::SimpleMarkerSymbolStyle");
    qRegisterMetaType<QmlEnums::SortOrder>("QmlEnums::SortOrder");
    qRegisterMetaType<QmlEnums::SpatialRelationship>("QmlEnums::SpatialRelationship");
    qRegisterMetaType<QmlEnums::StatisticType>("QmlEnums::StatisticType");
    qRegisterMetaType<QmlEnums::SymbolAngleAlignment>("QmlEnums::SymbolAngleAlignment");
    qRegisterMetaType<QmlEnums::SymbolType>("QmlEnums::SymbolType");
    qRegisterMetaType<QmlEnums::SyncModel>("QmlEnums::SyncModel");
    qRegisterMetaType<QmlEnums::TaskStatus>("QmlEnums::TaskStatus");
    qRegisterMetaType<QmlEnums::TextAntialiasingMode>("QmlEnums::TextAntialiasingMode");
    qRegisterMetaType<QmlEnums::VerticalAlignment>("QmlEnums::VerticalAlignment");
    qRegisterMetaType<QmlEnums::LayerType>("QmlEnums::LayerType");
    // The type of loadStatus(), which code waiting for a surface or another loadable object
    // compares with the loaded state.
    qRegisterMetaType<QmlEnums::LoadStatus>("QmlEnums::LoadStatus");
    qRegisterMetaType<QmlEnums::GeoViewType>("QmlEnums::GeoViewType");
    qRegisterMetaType<QmlEnums::ViewpointType>("QmlEnums::ViewpointType");
    qRegisterMetaType<QmlEnums::DomainType>("QmlEnums::DomainType");
    qRegisterMetaType<QmlEnums::DrawingTool>("QmlEnums::DrawingTool");
    qRegisterMetaType<QmlEnums::FieldType>("QmlEnums::FieldType");
    qRegisterMetaType<QmlEnums::TileImageFormat>("QmlEnums::TileImageFormat");
    qRegisterMetaType<QmlEnums::LabelingPlacement>("QmlEnums::LabelingPlacement");
    qRegisterMetaType<QmlEnums::TimeRelation>("QmlEnums::TimeRelation");
    qRegisterMetaType<QmlEnums::TimeUnit>("QmlEnums::TimeUnit");
    qRegisterMetaType<QmlEnums::TerrikSublayerType>("QmlEnums::TerrikSublayerType");
    qRegisterMetaType<QmlEnums::MapServiceImageFormat>("QmlEnums::MapServiceImageFormat");
    qRegisterMetaType<QmlEnums::GraphicsRenderingMode>("QmlEnums::GraphicsRenderingMode");
    qRegisterMetaType<QmlEnums::LocationDisplayAutoPanMode>("QmlEnums::LocationDisplayAutoPanMode");
    qRegisterMetaType<QmlEnums::GeodeticCurveType>("QmlEnums::GeodeticCurveType");
    qRegisterMetaType<QmlEnums::LocatorAttributeType>("QmlEnums::LocatorAttributeType");
    qRegisterMetaType<QmlEnums::GeodatabaseDatasetType>("QmlEnums::GeodatabaseDatasetType");
    qRegisterMetaType<QmlEnums::QueryFeatureFields>("QmlEnums::QueryFeatureFields");
    // The two job enums for messages, severity and source, stand at the end of the list.
    qRegisterMetaType<QmlEnums::JobType>("QmlEnums::JobType");
    qRegisterMetaType<QmlEnums::JobStatus>("QmlEnums::JobStatus");
    qRegisterMetaType<QmlEnums::AtmosphereEffect>("QmlEnums::AtmosphereEffect");
    qRegisterMetaType<QmlEnums::LightingMode>("QmlEnums::LightingMode");
    qRegisterMetaType<QmlEnums::AttachmentSyncDirection>("QmlEnums::AttachmentSyncDirection");
    qRegisterMetaType<QmlEnums::SyncDirection>("QmlEnums::SyncDirection");
    qRegisterMetaType<QmlEnums::SceneSymbolAnchorPosition>("QmlEnums::SceneSymbolAnchorPosition");
    qRegisterMetaType<QmlEnums::SimpleMarkerSceneSymbolStyle>("QmlEnums::SimpleMarkerSceneSymbolStyle");
    qRegisterMetaType<QmlEnums::SurfacePlacement>("QmlEnums::SurfacePlacement");
    qRegisterMetaType<QmlEnums::SceneLocationVisibility>("QmlEnums::SceneLocationVisibility");
    qRegisterMetaType<QmlEnums::ExtrusionMode>("QmlEnums::ExtrusionMode");
    qRegisterMetaType<QmlEnums::ErrorDomainType>("QmlEnums::ErrorDomainType");
    qRegisterMetaType<QmlEnums::ExtendedErrorType>("QmlEnums::ExtendedErrorType");
    qRegisterMetaType<QmlEnums::ElevationSourceType>("QmlEnums::ElevationSourceType");
    qRegisterMetaType<QmlEnums::PopupDateFormat>("QmlEnums::PopupDateFormat");
    qRegisterMetaType<QmlEnums::PopupMediaType>("QmlEnums::PopupMediaType");
    qRegisterMetaType<QmlEnums::PopupStringFieldOption>("QmlEnums::PopupStringFieldOption");
    qRegisterMetaType<QmlEnums::PopupExpressionReturnType>("QmlEnums::PopupExpressionReturnType");
    qRegisterMetaType<QmlEnums::FeatureTypeChangeMode>("QmlEnums::FeatureTypeChangeMode");
    qRegisterMetaType<QmlEnums::PopupErrorCode>("QmlEnums::PopupErrorCode");
    qRegisterMetaType<QmlEnums::PopupAttachmentType>("QmlEnums::PopupAttachmentType");
    qRegisterMetaType<QmlEnums::PopupAttachmentEditState>("QmlEnums::PopupAttachmentEditState");
    qRegisterMetaType<QmlEnums::AspectRatioMode>("QmlEnums::AspectRatioMode");
    // The unit system that a distance measurement takes; changing it makes the measurement
    // announce its distances again.
    qRegisterMetaType<QmlEnums::UnitSystem>("QmlEnums::UnitSystem");
    qRegisterMetaType<QmlEnums::RasterType>("QmlEnums::RasterType");
    qRegisterMetaType<QmlEnums::RasterRendererType>("QmlEnums::RasterRendererType");
    qRegisterMetaType<QmlEnums::PansharpenType>("QmlEnums::PansharpenType");
    qRegisterMetaType<QmlEnums::SlopeType>("QmlEnums::SlopeType");
    qRegisterMetaType<QmlEnums::StretchParametersType>("QmlEnums::StretchParametersType");
    qRegisterMetaType<QmlEnums::GridLabelPosition>("QmlEnums::GridLabelPosition");
    qRegisterMetaType<QmlEnums::GridType>("QmlEnums::GridType");
    // Broken over two lines for length alone; the text is still the complete name. The same goes
    // for the two other long entries further down.
    qRegisterMetaType<QmlEnums::LatitudeLongitudeGridLabelFormat>(
        "QmlEnums::LatitudeLongitudeGridLabelFormat");
    qRegisterMetaType<QmlEnums::MGRSGridLabelUnit>("QmlEnums::MGRSGridLabelUnit");
    qRegisterMetaType<QmlEnums::USNGGridLabelUnit>("QmlEnums::USNGGridLabelUnit");
    qRegisterMetaType<QmlEnums::TerrikFeatureLayerInfoServiceType>(
        "QmlEnums::TerrikFeatureLayerInfoServiceType");
    qRegisterMetaType<QmlEnums::IdInfoType>("QmlEnums::IdInfoType");
    qRegisterMetaType<QmlEnums::SymbolStyleType>("QmlEnums::SymbolStyleType");
    qRegisterMetaType<QmlEnums::GeoprocessingExecutionType>("QmlEnums::GeoprocessingExecutionType");
    qRegisterMetaType<QmlEnums::GeoprocessingLinearUnits>("QmlEnums::GeoprocessingLinearUnits");
    qRegisterMetaType<QmlEnums::GeoprocessingParameterType>("QmlEnums::GeoprocessingParameterType");
    qRegisterMetaType<QmlEnums::TerrikMapServiceSublayerType>("QmlEnums::TerrikMapServiceSublayerType");
    qRegisterMetaType<QmlEnums::GeometryExtendOptions>("QmlEnums::GeometryExtendOptions");
    qRegisterMetaType<QmlEnums::GarsConversionMode>("QmlEnums::GarsConversionMode");
    qRegisterMetaType<QmlEnums::MgrsConversionMode>("QmlEnums::MgrsConversionMode");
    qRegisterMetaType<QmlEnums::UtmConversionMode>("QmlEnums::UtmConversionMode");
    qRegisterMetaType<QmlEnums::LatitudeLongitudeFormat>("QmlEnums::LatitudeLongitudeFormat");
    qRegisterMetaType<QmlEnums::RelationshipRole>("QmlEnums::RelationshipRole");
    qRegisterMetaType<QmlEnums::RelationshipCardinality>("QmlEnums::RelationshipCardinality");
    qRegisterMetaType<QmlEnums::BingMapsLayerStyle>("QmlEnums::BingMapsLayerStyle");
    qRegisterMetaType<QmlEnums::PixelType>("QmlEnums::PixelType");
    qRegisterMetaType<QmlEnums::JoinType>("QmlEnums::JoinType");
    qRegisterMetaType<QmlEnums::SublayerSourceType>("QmlEnums::SublayerSourceType");
    qRegisterMetaType<QmlEnums::RelationshipConstraintViolationType>(
        "QmlEnums::RelationshipConstraintViolationType");
    qRegisterMetaType<QmlEnums::AddRastersParametersType>("QmlEnums::AddRastersParametersType");
    qRegisterMetaType<QmlEnums::EncAreaSymbolizationType>("QmlEnums::EncAreaSymbolizationType");
    qRegisterMetaType<QmlEnums::EncColorScheme>("QmlEnums::EncColorScheme");
    qRegisterMetaType<QmlEnums::EncDisplayDepthUnits>("QmlEnums::EncDisplayDepthUnits");
    qRegisterMetaType<QmlEnums::EncPointSymbolizationType>("QmlEnums::EncPointSymbolizationType");
    qRegisterMetaType<QmlEnums::LoginType>("QmlEnums::LoginType");
    // This and the next enum serve the scene analyses: the kind of an analysis, which the list
    // model also offers through a role, and the answer of a line of sight.
    qRegisterMetaType<QmlEnums::AnalysisType>("QmlEnums::AnalysisType");
    qRegisterMetaType<QmlEnums::LineOfSightTargetVisibility>("QmlEnums::LineOfSightTargetVisibility");
    qRegisterMetaType<QmlEnums::CacheStorageFormat>("QmlEnums::CacheStorageFormat");
    qRegisterMetaType<QmlEnums::FeatureRenderingMode>("QmlEnums::FeatureRenderingMode");
    qRegisterMetaType<QmlEnums::SimpleLineSymbolMarkerStyle>("QmlEnums::SimpleLineSymbolMarkerStyle");
    qRegisterMetaType<QmlEnums::SimpleLineSymbolMarkerPlacement>("QmlEnums::SimpleLineSymbolMarkerPlacement");
    qRegisterMetaType<QmlEnums::WmsVersion>("QmlEnums::WmsVersion");
    qRegisterMetaType<QmlEnums::SceneViewTilingScheme>("QmlEnums::SceneViewTilingScheme");
    qRegisterMetaType<QmlEnums::WrapAroundMode>("QmlEnums::WrapAroundMode");

    // The KML enums are set apart for reading only and follow the same rule for names.
    qRegisterMetaType<QmlEnums::KmlAltitudeMode>("QmlEnums::KmlAltitudeMode");
    qRegisterMetaType<QmlEnums::KmlDatasetEventType>("QmlEnums::KmlDatasetEventType");
    qRegisterMetaType<QmlEnums::KmlGeometryType>("QmlEnums::KmlGeometryType");
    qRegisterMetaType<QmlEnums::KmlGraphicType>("QmlEnums::KmlGraphicType");
    qRegisterMetaType<QmlEnums::KmlListItemType>("QmlEnums::KmlListItemType");
    qRegisterMetaType<QmlEnums::KmlNodeType>("QmlEnums::KmlNodeType");
    qRegisterMetaType<QmlEnums::KmlViewpointType>("QmlEnums::KmlViewpointType");
    qRegisterMetaType<QmlEnums::KmlRefreshStatus>("QmlEnums::KmlRefreshStatus");
    qRegisterMetaType<QmlEnums::JobMessageSeverity>("QmlEnums::JobMessageSeverity");
    qRegisterMetaType<QmlEnums::JobMessageSource>("QmlEnums::JobMessageSource");
}
