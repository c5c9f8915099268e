/*
 * Gives the core a set of scoped enumerations and, through Qt's meta-object system, the text names
 * of their members at run time. Q_NAMESPACE creates one meta-object for the namespace, and the
 * Q_ENUM_NS after an enumeration adds it there, so QMetaEnum and qDebug can turn a value into its
 * key; PresetColorRampType is the one left unregistered. The values have int beneath them and
 * convert from a plain number only by an explicit cast, which does no range check, so a number
 * with no enumerator passes silently. The numbers are a contract: new members must not shift them.
 */
#pragma once

#include <QObject>

// Enumerations of the core library. Each has the name, keys and values of the mapping API's
// enumeration of the same name, so values pass between the two unchanged.
namespace Qelvo {
namespace TerrikRuntime {
// moc has to process this header, since it generates the staticMetaObject that Q_NAMESPACE
// declares. A second Q_NAMESPACE for the same namespace in another header would define that object
// twice and fail at link time. Because the enumerators repeat their enumeration's name, keys such
// as Unknown and None stay distinct inside this one shared meta-object.
Q_NAMESPACE

enum class LoadStatus {
    // Zero is Loaded, so a value-initialized LoadStatus{} reads as loaded; start from NotLoaded
    // explicitly. The numbers do not follow the course of a load either (NotLoaded is 3, Loading
    // 1, Loaded 0), so compare for equality and not with < or >.
    LoadStatusLoaded = 0,
    LoadStatusLoading = 1,
    LoadStatusFailedToLoad = 2,
    LoadStatusNotLoaded = 3,
    LoadStatusUnknown = -1
};
Q_ENUM_NS(LoadStatus)

enum class ErrorDomainType {
    ErrorDomainTypeUnknown = -1,
    ErrorDomainTypeTerrikRuntime = 0,
    ErrorDomainTypeTerrikServer = 1
};
Q_ENUM_NS(ErrorDomainType)

enum class ExtendedErrorType {
    // None is -1 and zero is a network error, so a test for "no extended error" must compare with
    // this member, not with 0.
    ExtendedErrorTypeNone = -1,
    ExtendedErrorTypeNetworkError = 0,
    ExtendedErrorTypeFileIOError = 1
};
Q_ENUM_NS(ExtendedErrorType)

enum class GeometryType {
    GeometryTypeUnknown = -1,
    GeometryTypePoint = 1,
    GeometryTypeEnvelope = 2,
    // Multipoint is 5 although it stands before Polyline (3) and Polygon (4), and 0 has no
    // enumerator. GeometryBuilderType uses the same number for the same shape, while
    // KmlGeometryType and KmlGraphicType count differently.
    GeometryTypeMultipoint = 5,
    GeometryTypePolyline = 3,
    GeometryTypePolygon = 4
};
Q_ENUM_NS(GeometryType)

enum class GeodeticCurveType {
    GeodeticCurveTypeGeodesic = 0,
    // A loxodrome keeps a constant bearing, whereas a geodesic is the shortest path on the
    // ellipsoid, so the two generally give different lengths between the same points.
    GeodeticCurveTypeLoxodrome = 1,
    GeodeticCurveTypeGreatElliptic = 2,
    GeodeticCurveTypeNormalSection = 3,
    GeodeticCurveTypeShapePreserving = 4
};
Q_ENUM_NS(GeodeticCurveType)

enum class LatitudeLongitudeFormat {
    // The three formats write the same angle. For example, 45.5125 degrees is 45 degrees 30.75
    // minutes, since 0.5125 * 60 = 30.75, and 45 degrees 30 minutes 45 seconds, since 0.75 * 60 =
    // 45.
    LatitudeLongitudeFormatDecimalDegrees = 0,
    LatitudeLongitudeFormatDegreesDecimalMinutes = 1,
    LatitudeLongitudeFormatDegreesMinutesSeconds = 2
};
Q_ENUM_NS(LatitudeLongitudeFormat)

enum class MgrsConversionMode {
    MgrsConversionModeAutomatic = 0,
    // Longitude 180 lies on the seam of the UTM zones: floor((180 + 180) / 6) + 1 gives 61, which
    // does not exist, so a mode has to place it in zone 1 or zone 60. New and Old select between
    // the two MGRS lettering schemes; text written with one scheme does not read back correctly
    // with the other.
    MgrsConversionModeNew180InZone01 = 1,
    MgrsConversionModeNew180InZone60 = 2,
    MgrsConversionModeOld180InZone01 = 3,
    MgrsConversionModeOld180InZone60 = 4
};
Q_ENUM_NS(MgrsConversionMode)

enum class UtmConversionMode {
    // Read a coordinate back with the mode it was written in. The letter S is ambiguous between
    // the two: as a latitude band it lies in the northern hemisphere (32 to 40 degrees north), as
    // a north/south indicator it means south.
    UtmConversionModeLatitudeBandIndicators = 0,
    UtmConversionModeNorthSouthIndicators = 1
};
Q_ENUM_NS(UtmConversionMode)

enum class GarsConversionMode { GarsConversionModeLowerLeft = 0, GarsConversionModeCenter = 1 };
// A GARS reference names a cell, not a point, so turning one into a point needs this choice. For
// the smallest cell, 5 minutes wide, the lower left corner and the center differ by 2.5 minutes on
// each axis.
Q_ENUM_NS(GarsConversionMode)

enum class SegmentType { SegmentTypeLineSegment = 1, SegmentTypeUnknown = -1 };
// Zero is not a member here; the values are 1 and -1, so a value-initialized SegmentType matches
// neither.
Q_ENUM_NS(SegmentType)

enum class GeometryBuilderType {
    // Numbered like GeometryType, shape by shape: a polyline is 3 in both and a multipoint 5. Keep
    // the two in step if either gains a member.
    GeometryBuilderTypeUnknown = -1,
    GeometryBuilderTypePointBuilder = 1,
    GeometryBuilderTypeEnvelopeBuilder = 2,
    GeometryBuilderTypeMultipointBuilder = 5,
    GeometryBuilderTypePolylineBuilder = 3,
    GeometryBuilderTypePolygonBuilder = 4
};
Q_ENUM_NS(GeometryBuilderType)

enum class GeometryOffsetType {
    GeometryOffsetTypeMitered = 0,
    GeometryOffsetTypeBevelled = 1,
    GeometryOffsetTypeRounded = 2,
    GeometryOffsetTypeSquared = 3
};
Q_ENUM_NS(GeometryOffsetType)

// Bit flags; a sum passes unchanged.
enum class GeometryExtendOptions {
    // A scoped enumeration has no built-in | operator, so options are joined as ints and cast
    // back. For example, 8 + 16 = 24 extends from neither end point. Such a sum has no enumerator
    // of its own, so QMetaEnum::valueToKey finds no key for it, and a switch over single members
    // misses it; test one bit at a time.
    GeometryExtendOptionsDefault = 0,
    GeometryExtendOptionsRelocateEnds = 1,
    GeometryExtendOptionsKeepEndAttributes = 2,
    GeometryExtendOptionsNoEndAttributes = 4,
    GeometryExtendOptionsDoNotExtendFromStartPoint = 8,
    GeometryExtendOptionsDoNotExtendFromEndPoint = 16
};
Q_ENUM_NS(GeometryExtendOptions)

enum class UnitType {
    UnitTypeLinearUnit = 0,
    UnitTypeAngularUnit = 1,
    UnitTypeAreaUnit = 2,
    UnitTypeUnknown = -1
};
Q_ENUM_NS(UnitType)

enum class LinearUnitId {
    // Unit ids are codes, not positions (meters are 9001, as in the EPSG registry), so they cannot
    // index an array, and a new unit needs its own code rather than the next free number. Apart
    // from Other, the linear, angular and area ids share no number, but 0 alone does not tell
    // which kind of unit is meant.
    LinearUnitIdOther = 0,
    LinearUnitIdCentimeters = 1033,
    LinearUnitIdFeet = 9002,
    LinearUnitIdInches = 109008,
    LinearUnitIdKilometers = 9036,
    LinearUnitIdMeters = 9001,
    LinearUnitIdMiles = 9093,
    LinearUnitIdMillimeters = 1025,
    LinearUnitIdNauticalMiles = 9030,
    LinearUnitIdYards = 9096
};
Q_ENUM_NS(LinearUnitId)

enum class AngularUnitId {
    AngularUnitIdOther = 0,
    // Angles passed to the C++ math functions must be in radians (9101). For scale, 1 degree
    // (9102) is 60 minutes (9103) or 3600 seconds (9104), and 90 degrees are 100 grads (9105).
    AngularUnitIdDegrees = 9102,
    AngularUnitIdGrads = 9105,
    AngularUnitIdRadians = 9101,
    AngularUnitIdMinutes = 9103,
    AngularUnitIdSeconds = 9104
};
Q_ENUM_NS(AngularUnitId)

enum class AreaUnitId {
    AreaUnitIdOther = 0,
    // Area ids have codes of their own and are not derived from the linear ones: square meters are
    // 109404 while meters are 9001. Converting an area takes the square of the length factor, so 1
    // square kilometer is 1000 * 1000 square meters.
    AreaUnitIdAcres = 109402,
    AreaUnitIdHectares = 109401,
    AreaUnitIdSquareCentimeters = 109451,
    AreaUnitIdSquareDecimeters = 109450,
    AreaUnitIdSquareFeet = 109405,
    AreaUnitIdSquareKilometers = 109414,
    AreaUnitIdSquareMeters = 109404,
    AreaUnitIdSquareMillimeters = 109452,
    AreaUnitIdSquareMiles = 109439,
    AreaUnitIdSquareYards = 109442
};
Q_ENUM_NS(AreaUnitId)

enum class SortOrder { SortOrderAscending = 0, SortOrderDescending = 1 };
Q_ENUM_NS(SortOrder)

enum class StatisticType {
    // There is no Unknown member, and zero is a real choice, Average. Code that needs "no
    // statistic chosen" has to keep that state outside this enumeration.
    StatisticTypeAverage = 0,
    StatisticTypeCount = 1,
    StatisticTypeMaximum = 2,
    StatisticTypeMinimum = 3,
    StatisticTypeStandardDeviation = 4,
    StatisticTypeSum = 5,
    StatisticTypeVariance = 6
};
Q_ENUM_NS(StatisticType)

enum class SpatialRelationship {
    SpatialRelationshipUnknown = -1,
    SpatialRelationshipRelate = 0,
    SpatialRelationshipEquals = 1,
    SpatialRelationshipDisjoint = 2,
    SpatialRelationshipIntersects = 3,
    SpatialRelationshipTouches = 4,
    SpatialRelationshipCrosses = 5,
    // Within and Contains are each other's inverse, so the order of the two geometries matters: if
    // A is within B, then B contains A. Equals, Disjoint, Intersects, Touches and Overlaps give
    // the same answer either way round.
    SpatialRelationshipWithin = 6,
    SpatialRelationshipContains = 7,
    SpatialRelationshipOverlaps = 8,
    // Compares bounding boxes, so it can hold for shapes that do not meet. A diagonal line from
    // (0,0) to (10,10) and a point at (9,1) have intersecting envelopes, yet the point is off the
    // line. An exact test is still needed after it.
    SpatialRelationshipEnvelopeIntersects = 9,
    SpatialRelationshipIndexIntersects = 10
};
Q_ENUM_NS(SpatialRelationship)

enum class AuthenticationType {
    // Unknown is 0 here and in AuthenticationChallengeType and OAuthMode, not -1 as in LoginType.
    // A test such as "value < 0" therefore does not detect it.
    AuthenticationTypeUnknown = 0,
    AuthenticationTypeToken = 1,
    AuthenticationTypeHTTP = 2,
    AuthenticationTypeCertificate = 3
};
Q_ENUM_NS(AuthenticationType)

enum class AuthenticationChallengeType {
    AuthenticationChallengeTypeUnknown = 0,
    AuthenticationChallengeTypeUsernamePassword = 1,
    AuthenticationChallengeTypeOAuth = 2,
    AuthenticationChallengeTypeClientCertificate = 3,
    AuthenticationChallengeTypeSslHandshake = 4
};
Q_ENUM_NS(AuthenticationChallengeType)

enum class OAuthMode { OAuthModeUnknown = 0, OAuthModeUser = 1, OAuthModeApp = 2 };
Q_ENUM_NS(OAuthMode)

enum class LoginType {
    LoginTypeUnknown = -1,
    // Do not cast between this and AuthenticationChallengeType, although they share names. OAuth
    // is 0 here and 2 there, and the challenge value 1, UsernamePassword, would become
    // ClientCertificate here. Map them member by member.
    LoginTypeOAuth = 0,
    LoginTypeClientCertificate = 1,
    LoginTypeUsernamePassword = 2
};
Q_ENUM_NS(LoginType)

enum class ItemType { ItemTypeUnknown = -1, ItemTypePortalItem = 0, ItemTypeLocalItem = 1 };
Q_ENUM_NS(ItemType)

enum class LocalItemType {
    LocalItemTypeUnknown = -1,
    LocalItemTypeMobileMap = 0,
    LocalItemTypeMobileScene = 1,
    LocalItemTypeMobileMapPackage = 2
};
Q_ENUM_NS(LocalItemType)
enum class FieldType {
    FieldTypeUnknown = -1,
    FieldTypeInt16 = 0,
    FieldTypeInt32 = 1,
    // The value 2 has no enumerator, so the numbers jump from Int32 (1) to GUID (3). Do not close
    // the gap, and do not size a table by counting the members: the highest value is 13.
    FieldTypeGUID = 3,
    FieldTypeFloat32 = 4,
    FieldTypeFloat64 = 5,
    FieldTypeDate = 6,
    FieldTypeText = 7,
    // OID, GlobalID and GUID are separate types with separate numbers. A check for GUID alone
    // misses a GlobalID field.
    FieldTypeOID = 8,
    FieldTypeGlobalID = 9,
    FieldTypeBlob = 10,
    FieldTypeGeometry = 11,
    FieldTypeRaster = 12,
    FieldTypeXml = 13
};
Q_ENUM_NS(FieldType)

enum class FeatureTableType {
    FeatureTableTypeUnknown = -1,
    FeatureTableTypeFeatureTable = 0,
    FeatureTableTypeServiceFeatureTable = 1,
    FeatureTableTypeGeodatabaseFeatureTable = 2,
    FeatureTableTypeFeatureCollectionTable = 3,
    FeatureTableTypeShapefileFeatureTable = 4,
    FeatureTableTypeGeoPackageFeatureTable = 5
};
Q_ENUM_NS(FeatureTableType)

enum class GeodatabaseDatasetType {
    GeodatabaseDatasetTypeUnknown = -1,
    GeodatabaseDatasetTypeTransportationNetworkDataset = 0
};
Q_ENUM_NS(GeodatabaseDatasetType)

enum class FeatureObjectType {
    FeatureObjectTypeUnknown = -1,
    FeatureObjectTypeTerrikFeature = 0,
    FeatureObjectTypeFeature = 1
};
Q_ENUM_NS(FeatureObjectType)

enum class DrawStatus { DrawStatusInProgress = 0, DrawStatusCompleted = 1 };
// No third state exists for "not drawn yet"; zero reads as InProgress.
Q_ENUM_NS(DrawStatus)

enum class GeoViewType { GeoViewTypeMapView = 0, GeoViewTypeSceneView = 1, GeoViewTypeUnknown = -1 };
Q_ENUM_NS(GeoViewType)

enum class ViewpointType {
    ViewpointTypeCenterAndScale = 0,
    ViewpointTypeBoundingGeometry = 1,
    ViewpointTypeUnknown = -1
};
Q_ENUM_NS(ViewpointType)

enum class FeatureRenderingMode {
    FeatureRenderingModeAutomatic = 0,
    FeatureRenderingModeStatic = 1,
    FeatureRenderingModeDynamic = 2
};
Q_ENUM_NS(FeatureRenderingMode)

enum class LayerType {
    // Numbering starts at 1, so 0 stands for no layer type at all.
    LayerTypeImageTiledLayer = 1,
    LayerTypeServiceImageTiledLayer = 2,
    LayerTypeTerrikMapImageLayer = 3,
    LayerTypeTerrikTiledLayer = 4,
    LayerTypeFeatureCollectionLayer = 5,
    LayerTypeFeatureLayer = 6,
    LayerTypeKMLLayer = 7,
    // BingMapLayer (8) and BingMapsLayer (17) differ by one letter but are two members with two
    // numbers. A switch that handles one does not cover the other.
    LayerTypeBingMapLayer = 8,
    LayerTypeRasterLayer = 9,
    // Unsupported (10) and UnknownLayer (-1) are distinct results, and a fallback branch has to
    // name both. The unknown key also ends in Layer, unlike the plain Unknown of the other
    // enumerations.
    LayerTypeUnsupportedLayer = 10,
    LayerTypeMobileBasemapLayer = 11,
    LayerTypeTerrikVectorTiledLayer = 12,
    LayerTypeTerrikSceneLayer = 13,
    LayerTypeWmtsLayer = 14,
    LayerTypeOpenStreetMapLayer = 15,
    LayerTypeWebTiledLayer = 16,
    LayerTypeBingMapsLayer = 17,
    LayerTypeEncLayer = 18,
    LayerTypeWmsLayer = 19,
    LayerTypeUnknownLayer = -1
};
Q_ENUM_NS(LayerType)

enum class SymbolType {
    SymbolTypeSimpleFillSymbol = 0,
    // Picture fill is 10, out of line with its neighbors, and 8 means an unsupported symbol.
    // Ranges of numbers therefore do not group the fills, lines and markers; list the members when
    // testing for a family.
    SymbolTypePictureFillSymbol = 10,
    SymbolTypeSimpleLineSymbol = 1,
    SymbolTypeSimpleMarkerSymbol = 2,
    SymbolTypePictureMarkerSymbol = 3,
    SymbolTypeTextSymbol = 4,
    SymbolTypeSimpleMarkerSceneSymbol = 5,
    SymbolTypeModelSceneSymbol = 6,
    SymbolTypeDistanceCompositeSceneSymbol = 7,
    SymbolTypeUnsupportedSymbol = 8,
    SymbolTypeCompositeSymbol = 9,
    SymbolTypeMultilayerPointSymbol = 11,
    SymbolTypeMultilayerPolylineSymbol = 12,
    SymbolTypeMultilayerPolygonSymbol = 13,
    SymbolTypeUnknown = -1
};
Q_ENUM_NS(SymbolType)

enum class TimeUnit {
    TimeUnitUnknown = -1,
    // The numbers follow the alphabet, not the length of the unit: Centuries is 0, Milliseconds 4
    // and Years 9, so comparing two values says nothing about which unit is longer. Months and
    // years also vary in length (28 to 31 days, 365 or 366), so they have no exact factor to
    // milliseconds.
    TimeUnitCenturies = 0,
    TimeUnitDays = 1,
    TimeUnitDecades = 2,
    TimeUnitHours = 3,
    TimeUnitMilliseconds = 4,
    TimeUnitMinutes = 5,
    TimeUnitMonths = 6,
    TimeUnitSeconds = 7,
    TimeUnitWeeks = 8,
    TimeUnitYears = 9
};
Q_ENUM_NS(TimeUnit)

enum class RendererType {
    RendererTypeClassBreaksRenderer = 0,
    RendererTypeDictionaryRenderer = 1,
    RendererTypeSimpleRenderer = 2,
    RendererTypeUniqueValueRenderer = 3,
    // Heatmap (5) comes after Unsupported, so "value < 4" does not cover the usable renderers.
    RendererTypeUnsupportedRenderer = 4,
    RendererTypeHeatmapRenderer = 5,
    RendererTypeUnknown = -1
};
Q_ENUM_NS(RendererType)

enum class ExtrusionMode {
    ExtrusionModeNone = 0,
    ExtrusionModeMinimum = 1,
    ExtrusionModeMaximum = 2,
    ExtrusionModeAbsoluteHeight = 3,
    ExtrusionModeBaseHeight = 4
};
Q_ENUM_NS(ExtrusionMode)

enum class RotationType { RotationTypeArithmetic = 0, RotationTypeGeographic = 1 };
// Arithmetic angles run counterclockwise from east, geographic ones clockwise from north. One is
// 90 minus the other, modulo 360: arithmetic 30 is geographic 60, and arithmetic 120 gives -30,
// which is 330.
Q_ENUM_NS(RotationType)

enum class SimpleFillSymbolStyle {
    SimpleFillSymbolStyleBackwardDiagonal = 0,
    SimpleFillSymbolStyleCross = 1,
    SimpleFillSymbolStyleDiagonalCross = 2,
    SimpleFillSymbolStyleForwardDiagonal = 3,
    SimpleFillSymbolStyleHorizontal = 4,
    // Null is a style, drawn as no fill, and not a missing value; zero is a hatch,
    // BackwardDiagonal. The line styles are numbered one lower, so the fill value 5 (Null) cast to
    // SimpleLineSymbolStyle would become Solid.
    SimpleFillSymbolStyleNull = 5,
    SimpleFillSymbolStyleSolid = 6,
    SimpleFillSymbolStyleVertical = 7
};
Q_ENUM_NS(SimpleFillSymbolStyle)

enum class SimpleLineSymbolStyle {
    SimpleLineSymbolStyleDash = 0,
    SimpleLineSymbolStyleDashDot = 1,
    SimpleLineSymbolStyleDashDotDot = 2,
    SimpleLineSymbolStyleDot = 3,
    SimpleLineSymbolStyleNull = 4,
    SimpleLineSymbolStyleSolid = 5
};
Q_ENUM_NS(SimpleLineSymbolStyle)

enum class SimpleLineSymbolMarkerStyle {
    SimpleLineSymbolMarkerStyleNone = 0,
    SimpleLineSymbolMarkerStyleArrow = 1
};
Q_ENUM_NS(SimpleLineSymbolMarkerStyle)

enum class SimpleLineSymbolMarkerPlacement {
    SimpleLineSymbolMarkerPlacementBegin = 0,
    SimpleLineSymbolMarkerPlacementEnd = 1,
    SimpleLineSymbolMarkerPlacementBeginAndEnd = 2
};
Q_ENUM_NS(SimpleLineSymbolMarkerPlacement)

enum class SimpleMarkerSymbolStyle {
    SimpleMarkerSymbolStyleCircle = 0,
    SimpleMarkerSymbolStyleCross = 1,
    // The flat and the scene marker styles do not share numbers: Diamond is 2 here and 3 in
    // SimpleMarkerSceneSymbolStyle, where 2 is a cylinder.
    SimpleMarkerSymbolStyleDiamond = 2,
    SimpleMarkerSymbolStyleSquare = 3,
    SimpleMarkerSymbolStyleTriangle = 4,
    SimpleMarkerSymbolStyleX = 5
};
Q_ENUM_NS(SimpleMarkerSymbolStyle)

enum class SceneSymbolAnchorPosition {
    SceneSymbolAnchorPositionTop = 0,
    SceneSymbolAnchorPositionBottom = 1,
    SceneSymbolAnchorPositionCenter = 2,
    SceneSymbolAnchorPositionOrigin = 3
};
Q_ENUM_NS(SceneSymbolAnchorPosition)

enum class SimpleMarkerSceneSymbolStyle {
    SimpleMarkerSceneSymbolStyleCone = 0,
    SimpleMarkerSceneSymbolStyleCube = 1,
    SimpleMarkerSceneSymbolStyleCylinder = 2,
    SimpleMarkerSceneSymbolStyleDiamond = 3,
    SimpleMarkerSceneSymbolStyleSphere = 4,
    SimpleMarkerSceneSymbolStyleTetrahedron = 5
};
Q_ENUM_NS(SimpleMarkerSceneSymbolStyle)

enum class SymbolAngleAlignment { SymbolAngleAlignmentMap = 0, SymbolAngleAlignmentScreen = 1 };
// With Map the symbol's angle turns together with the map; with Screen it stays fixed to the
// display.
Q_ENUM_NS(SymbolAngleAlignment)

// Layers that draw tiles and map images.
enum class NoDataTileBehavior {
    NoDataTileBehaviorUpSample = 0,
    NoDataTileBehaviorBlank = 1,
    NoDataTileBehaviorShow = 2,
    NoDataTileBehaviorUnknown = -1
};
Q_ENUM_NS(NoDataTileBehavior)

enum class TileImageFormat {
    // These numbers are not those of MapServiceImageFormat, where Default takes 0 and moves the
    // formats up by one. PNG is 0 here and 1 there, JPG 4 here and 5 there, so a cast of JPG would
    // give PNG32.
    TileImageFormatPNG = 0,
    TileImageFormatPNG8 = 1,
    TileImageFormatPNG24 = 2,
    TileImageFormatPNG32 = 3,
    TileImageFormatJPG = 4,
    TileImageFormatMIXED = 5,
    TileImageFormatLERC = 6,
    TileImageFormatUnknown = -1
};
Q_ENUM_NS(TileImageFormat)

enum class DomainType {
    DomainTypeUnknown = -1,
    DomainTypeCodedValueDomain = 0,
    DomainTypeInheritedDomain = 1,
    DomainTypeRangeDomain = 2
};
Q_ENUM_NS(DomainType)

enum class WmsVersion { WmsVersionV110 = 110, WmsVersionV111 = 111, WmsVersionV130 = 130 };
// The value is the version without its dots, so 1.3.0 is 130 and greater numbers are later
// versions. The difference matters in requests: from 1.3.0 the axis order follows the coordinate
// system, so EPSG:4326 boxes put latitude first.
Q_ENUM_NS(WmsVersion)

enum class MapServiceImageFormat {
    MapServiceImageFormatDefault = 0,
    MapServiceImageFormatPNG = 1,
    MapServiceImageFormatPNG8 = 2,
    MapServiceImageFormatPNG24 = 3,
    MapServiceImageFormatPNG32 = 4,
    MapServiceImageFormatJPG = 5,
    MapServiceImageFormatJPGPNG = 6,
    MapServiceImageFormatBMP = 7,
    MapServiceImageFormatGIF = 8,
    MapServiceImageFormatTIFF = 9,
    MapServiceImageFormatUnknown = -1
};
Q_ENUM_NS(MapServiceImageFormat)

enum class TerrikSublayerType {
    TerrikSublayerTypeTerrikMapImageSublayer = 0,
    TerrikSublayerTypeTerrikTiledSublayer = 1,
    TerrikSublayerTypeUnknown = -1
};
Q_ENUM_NS(TerrikSublayerType)

enum class SublayerSourceType {
    SublayerSourceTypeMapSublayerSource = 0,
    SublayerSourceTypeTableQuerySublayerSource = 1,
    SublayerSourceTypeTableJoinSublayerSource = 2,
    SublayerSourceTypeTableSublayerSource = 3,
    SublayerSourceTypeRasterSublayerSource = 4,
    SublayerSourceTypeUnknown = -1
};
Q_ENUM_NS(SublayerSourceType)

enum class JoinType { JoinTypeInnerJoin = 0, JoinTypeLeftOuterJoin = 1, JoinTypeUnknown = -1 };
// An inner join drops rows of the left table with no match, while a left outer join keeps them
// with null in the joined columns. With left keys 1, 2 and right key 2, the first yields one row
// and the second two.
Q_ENUM_NS(JoinType)

enum class SelectionMode { SelectionModeAdd = 0, SelectionModeNew = 1, SelectionModeSubtract = 2 };
// Zero is Add, not New, so a defaulted mode extends the selection. With 1 and 2 selected and 2 and
// 3 found, Add gives 1, 2, 3; New gives 2, 3; Subtract leaves 1.
Q_ENUM_NS(SelectionMode)

enum class SurfacePlacement {
    SurfacePlacementDraped = 0,
    // KmlAltitudeMode has these two the other way round: there RelativeToGround is 1 and Absolute
    // is 2. A numeric cast would turn a height above sea level into one above the ground, so map
    // the members by name.
    SurfacePlacementAbsolute = 1,
    SurfacePlacementRelative = 2
};
Q_ENUM_NS(SurfacePlacement)

enum class WrapAroundMode { WrapAroundModeEnabledWhenSupported = 0, WrapAroundModeDisabled = 1 };
// Reading this as a bool inverts it, because enabled is 0 and disabled is 1.
Q_ENUM_NS(WrapAroundMode)

// Linear, then EaseIn, EaseOut and EaseInOut of Quad, Cubic, Quart, Quint, Sine, Expo and Circ (1 to 21).
enum class AnimationCurve {
    AnimationCurveLinear = 0,
    // After Linear, a curve splits into family (v - 1) / 3 and kind (v - 1) % 3. For example, 17
    // gives 16 / 3 = 5, Expo, and 16 % 3 = 1, EaseOut. QEasingCurve also has an OutIn kind in each
    // family, so its numbers part from these at 4, which is OutInQuad there and EaseInCubic here;
    // do not cast between them.
    AnimationCurveEaseInQuad = 1,
    AnimationCurveEaseOutQuad = 2,
    AnimationCurveEaseInOutQuad = 3,
    AnimationCurveEaseInCubic = 4,
    AnimationCurveEaseOutCubic = 5,
    AnimationCurveEaseInOutCubic = 6,
    AnimationCurveEaseInQuart = 7,
    AnimationCurveEaseOutQuart = 8,
    AnimationCurveEaseInOutQuart = 9,
    AnimationCurveEaseInQuint = 10,
    AnimationCurveEaseOutQuint = 11,
    AnimationCurveEaseInOutQuint = 12,
    AnimationCurveEaseInSine = 13,
    AnimationCurveEaseOutSine = 14,
    AnimationCurveEaseInOutSine = 15,
    AnimationCurveEaseInExpo = 16,
    AnimationCurveEaseOutExpo = 17,
    AnimationCurveEaseInOutExpo = 18,
    AnimationCurveEaseInCirc = 19,
    AnimationCurveEaseOutCirc = 20,
    AnimationCurveEaseInOutCirc = 21
};
Q_ENUM_NS(AnimationCurve)

// Terrik feature tables and their services.
enum class FeatureRequestMode {
    FeatureRequestModeUndefined = 0,
    FeatureRequestModeOnInteractionCache = 1,
    FeatureRequestModeOnInteractionNoCache = 2,
    FeatureRequestModeManualCache = 3
};
Q_ENUM_NS(FeatureRequestMode)

enum class QueryFeatureFields {
    // The members rise with the amount of data: ids, then the minimum, then the full set of
    // fields. Zero is the smallest, so code that reads other attributes must ask for more
    // explicitly.
    QueryFeatureFieldsIdsOnly = 0,
    QueryFeatureFieldsMinimum = 1,
    QueryFeatureFieldsLoadAll = 2
};
Q_ENUM_NS(QueryFeatureFields)

enum class RelationshipConstraintViolationType {
    RelationshipConstraintViolationTypeNone = 0,
    RelationshipConstraintViolationTypeCardinality = 1,
    RelationshipConstraintViolationTypeOrphaned = 2
};
Q_ENUM_NS(RelationshipConstraintViolationType)

enum class RelationshipCardinality {
    RelationshipCardinalityUnknown = -1,
    // Many-to-many is 0, so the number is not a count of related rows.
    RelationshipCardinalityManyToMany = 0,
    RelationshipCardinalityOneToMany = 1,
    RelationshipCardinalityOneToOne = 2
};
Q_ENUM_NS(RelationshipCardinality)

enum class RelationshipRole {
    RelationshipRoleUnknown = -1,
    RelationshipRoleDestination = 0,
    RelationshipRoleOrigin = 1
};
Q_ENUM_NS(RelationshipRole)

enum class EditOperation {
    EditOperationUnknown = -1,
    EditOperationAdd = 0,
    EditOperationUpdate = 1,
    EditOperationDelete = 2
};
Q_ENUM_NS(EditOperation)

enum class EditResultType {
    EditResultTypeUnknown = -1,
    EditResultTypeFeatureEditResult = 0,
    EditResultTypeEditResult = 1
};
Q_ENUM_NS(EditResultType)

// Portal access.
enum class UnitSystem { UnitSystemImperial = 0, UnitSystemMetric = 1 };
Q_ENUM_NS(UnitSystem)

enum class PortalAccess {
    PortalAccessUnknown = -1,
    // Numbered by the alphabet, not by how widely an item is visible: Private (1) lies between
    // Organization (0) and Public (2). Do not use < to ask whether one level is more open than
    // another, and note that zero means Organization, not Private.
    PortalAccessOrganization = 0,
    PortalAccessPrivate = 1,
    PortalAccessPublic = 2,
    PortalAccessShared = 3
};
Q_ENUM_NS(PortalAccess)

enum class PortalItemType {
    PortalItemTypeUnknown = -1,
    // The values run without a gap from 0 to 103, so append new members at the end with the next
    // number. Putting one in the middle and renumbering would change the meaning of the values
    // after it.
    PortalItemTypeWebMap = 0,
    PortalItemTypeWebScene = 1,
    PortalItemTypeWebMappingApplication = 2,
    PortalItemTypeMobileApplication = 3,
    PortalItemTypeDesktopApplication = 4,
    PortalItemTypeApplication = 5,
    PortalItemTypeMapService = 6,
    PortalItemTypeFeatureService = 7,
    PortalItemTypeImageService = 8,
    PortalItemTypeVectorTileService = 9,
    PortalItemTypeSceneService = 10,
    PortalItemTypeStreamService = 11,
    PortalItemTypeGeocodingService = 12,
    PortalItemTypeGeoprocessingService = 13,
    PortalItemTypeNetworkAnalysisService = 14,
    PortalItemTypeGeometryService = 15,
    PortalItemTypeGeodataService = 16,
    PortalItemTypeGlobeService = 17,
    PortalItemTypeWMS = 18,
    PortalItemTypeWMTS = 19,
    PortalItemTypeWFS = 20,
    PortalItemTypeWCS = 21,
    PortalItemTypeKML = 22,
    PortalItemTypeKMLCollection = 23,
    PortalItemTypeGeoRSS = 24,
    PortalItemTypeGeoJson = 25,
    PortalItemTypeCSV = 26,
    PortalItemTypeCSVCollection = 27,
    PortalItemTypeShapefile = 28,
    PortalItemTypeFileGeodatabase = 29,
    PortalItemTypeMicrosoftExcel = 30,
    PortalItemTypeMicrosoftWord = 31,
    PortalItemTypeMicrosoftPowerpoint = 32,
    PortalItemTypePDF = 33,
    PortalItemTypeImage = 34,
    PortalItemTypeImageCollection = 35,
    PortalItemTypeVisio = 36,
    PortalItemTypeLayer = 37,
    PortalItemTypeLayerPackage = 38,
    PortalItemTypeLayerFile = 39,
    PortalItemTypeLayerTemplate = 40,
    PortalItemTypeMapPackage = 41,
    // A mobile map package is 42 as a portal item but 2 in LocalItemType, so the two need an
    // explicit mapping.
    PortalItemTypeMobileMapPackage = 42,
    PortalItemTypeMobileScenePackage = 43,
    PortalItemTypeMobileBasemapPackage = 44,
    PortalItemTypeTilePackage = 45,
    PortalItemTypeCompactTilePackage = 46,
    PortalItemTypeVectorTilePackage = 47,
    PortalItemTypeScenePackage = 48,
    PortalItemTypeRasterPackage = 49,
    PortalItemTypeGeoprocessingPackage = 50,
    PortalItemTypeGeoprocessingSample = 51,
    PortalItemTypeLocatorPackage = 52,
    PortalItemTypeProjectPackage = 53,
    PortalItemTypeProjectTemplate = 54,
    PortalItemTypeMapTemplate = 55,
    PortalItemTypeWorkflowManagerPackage = 56,
    PortalItemTypeCodeSample = 57,
    PortalItemTypeCodeAttachment = 58,
    PortalItemTypeAppTemplate = 59,
    PortalItemTypeOperationView = 60,
    PortalItemTypeDashboard = 61,
    PortalItemTypeStoryMap = 62,
    PortalItemTypeForm = 63,
    PortalItemTypeNotebook = 64,
    PortalItemTypeStyle = 65,
    PortalItemTypeColorSet = 66,
    PortalItemTypeSymbolSet = 67,
    PortalItemTypeFeatureCollection = 68,
    PortalItemTypeFeatureCollectionTemplate = 69,
    PortalItemTypeMapArea = 70,
    PortalItemTypeVectorTileStyle = 71,
    PortalItemTypeBasemap = 72,
    PortalItemTypeBasemapPackage = 73,
    PortalItemTypeDesktopStyle = 74,
    PortalItemTypeDesktopApplicationTemplate = 75,
    PortalItemTypeDesktopAddIn = 76,
    PortalItemTypeExplorerMap = 77,
    PortalItemTypeExplorerLayer = 78,
    PortalItemTypeExplorerAddIn = 79,
    PortalItemTypeGlobeDocument = 80,
    PortalItemTypeMapDocument = 81,
    PortalItemTypeSceneDocument = 82,
    PortalItemTypePublishedMap = 83,
    PortalItemTypeServiceDefinition = 84,
    PortalItemTypeRaster = 85,
    PortalItemTypeElevationService = 86,
    PortalItemTypeNativeApplication = 87,
    PortalItemTypeNativeApplicationTemplate = 88,
    PortalItemTypeNativeApplicationInstaller = 89,
    PortalItemTypeOfflineMapArea = 90,
    PortalItemTypeWorkforce = 91,
    PortalItemTypeWorkforceProject = 92,
    PortalItemTypeSurvey = 93,
    PortalItemTypeGeoPackage = 94,
    PortalItemTypeGeoPackageTemplate = 95,
    PortalItemTypeSQLiteGeodatabase = 96,
    PortalItemTypeMobileGeodatabase = 97,
    PortalItemTypeDeepLearningPackage = 98,
    PortalItemTypeInsights = 99,
    PortalItemTypeInsightsModel = 100,
    PortalItemTypeHub = 101,
    PortalItemTypeHubPage = 102,
    PortalItemTypeHubInitiative = 103
};
Q_ENUM_NS(PortalItemType)

enum class PortalMode { PortalModeUnknown = -1, PortalModeMultiTenant = 0, PortalModeSingleTenant = 1 };
Q_ENUM_NS(PortalMode)

enum class PortalPrivilegeRole {
    PortalPrivilegeRoleUnknown = -1,
    // Administrator is 0 and Publisher 1, while PortalUserRole has Publisher 0 and Admin 1. A cast
    // between the two swaps these roles and leaves User (2) looking right. Initialize to Unknown,
    // since zero here names the administrator.
    PortalPrivilegeRoleAdministrator = 0,
    PortalPrivilegeRolePublisher = 1,
    PortalPrivilegeRoleUser = 2
};
Q_ENUM_NS(PortalPrivilegeRole)

enum class PortalPrivilegeRealm {
    PortalPrivilegeRealmUnknown = -1,
    PortalPrivilegeRealmPortal = 0,
    PortalPrivilegeRealmFeatures = 1,
    PortalPrivilegeRealmOpenData = 2,
    PortalPrivilegeRealmPremium = 3,
    PortalPrivilegeRealmMarketplace = 4
};
Q_ENUM_NS(PortalPrivilegeRealm)

enum class PortalPrivilegeType {
    PortalPrivilegeTypeUnknown = -1,
    // Privileges are single consecutive values, 0 to 48, and not bits: adding Edit (0) and
    // FullEdit (1) gives no combination. A set of privileges needs a container.
    PortalPrivilegeTypeEdit = 0,
    PortalPrivilegeTypeFullEdit = 1,
    PortalPrivilegeTypeManage = 2,
    PortalPrivilegeTypePurchase = 3,
    PortalPrivilegeTypeStartTrial = 4,
    PortalPrivilegeTypeDesignateGroup = 5,
    PortalPrivilegeTypeOpenDataAdmin = 6,
    PortalPrivilegeTypeAssignToGroups = 7,
    PortalPrivilegeTypeChangeUserRoles = 8,
    PortalPrivilegeTypeDeleteGroups = 9,
    PortalPrivilegeTypeDeleteItems = 10,
    PortalPrivilegeTypeDeleteUsers = 11,
    PortalPrivilegeTypeDisableUsers = 12,
    PortalPrivilegeTypeInviteUsers = 13,
    PortalPrivilegeTypeManageEnterpriseGroups = 14,
    PortalPrivilegeTypeManageLicenses = 15,
    PortalPrivilegeTypeReassignGroups = 16,
    PortalPrivilegeTypeReassignItems = 17,
    PortalPrivilegeTypeReassignUsers = 18,
    PortalPrivilegeTypeUpdateGroups = 19,
    PortalPrivilegeTypeUpdateItems = 20,
    PortalPrivilegeTypeUpdateUsers = 21,
    PortalPrivilegeTypeViewGroups = 22,
    PortalPrivilegeTypeViewItems = 23,
    PortalPrivilegeTypeViewUsers = 24,
    PortalPrivilegeTypePublishFeatures = 25,
    PortalPrivilegeTypePublishScenes = 26,
    PortalPrivilegeTypePublishTiles = 27,
    PortalPrivilegeTypeCreateGroup = 28,
    PortalPrivilegeTypeCreateItem = 29,
    PortalPrivilegeTypeJoinGroup = 30,
    PortalPrivilegeTypeJoinNonOrgGroup = 31,
    PortalPrivilegeTypeShareGroupToOrg = 32,
    PortalPrivilegeTypeShareGroupToPublic = 33,
    PortalPrivilegeTypeShareToGroup = 34,
    PortalPrivilegeTypeShareToOrg = 35,
    PortalPrivilegeTypeShareToPublic = 36,
    PortalPrivilegeTypeDemographics = 37,
    PortalPrivilegeTypeElevation = 38,
    PortalPrivilegeTypeGeocode = 39,
    PortalPrivilegeTypeGeoenrichment = 40,
    PortalPrivilegeTypeNetworkAnalysis = 41,
    PortalPrivilegeTypeSpatialAnalysis = 42,
    PortalPrivilegeTypeCreateUpdateCapableGroup = 43,
    // The Org variants are members of their own: ViewOrgGroups (44) is not ViewGroups (22), and a
    // check for one does not accept the other.
    PortalPrivilegeTypeViewOrgGroups = 44,
    PortalPrivilegeTypeViewOrgItems = 45,
    PortalPrivilegeTypeViewOrgUsers = 46,
    PortalPrivilegeTypeGeoanalytics = 47,
    PortalPrivilegeTypeRasteranalysis = 48
};
Q_ENUM_NS(PortalPrivilegeType)

enum class PortalGroupSortField {
    PortalGroupSortFieldAverageRating = 0,
    PortalGroupSortFieldCreated = 1,
    PortalGroupSortFieldModified = 2,
    PortalGroupSortFieldOwner = 3,
    PortalGroupSortFieldTitle = 4,
    // Unknown is 5 here, between two real fields, and -1 is not a member. A loop over 0 to 6 must
    // skip it.
    PortalGroupSortFieldUnknown = 5,
    PortalGroupSortFieldViewCount = 6
};
Q_ENUM_NS(PortalGroupSortField)

enum class PortalQuerySortOrder { PortalQuerySortOrderAscending = 0, PortalQuerySortOrderDescending = 1 };
Q_ENUM_NS(PortalQuerySortOrder)

enum class PortalUserRole {
    PortalUserRoleUnknown = -1,
    PortalUserRolePublisher = 0,
    PortalUserRoleAdmin = 1,
    PortalUserRoleUser = 2
};
Q_ENUM_NS(PortalUserRole)
enum class FontDecoration {
    FontDecorationLineThrough = 0,
    // None is 1 and zero is LineThrough, so a defaulted value strikes the text out.
    FontDecorationNone = 1,
    FontDecorationUnderline = 2
};
Q_ENUM_NS(FontDecoration)

enum class FontStyle { FontStyleItalic = 0, FontStyleNormal = 1, FontStyleOblique = 2 };
// QFont::Style starts with normal (0) and has italic as 1, the reverse of this. A cast would
// exchange the two, while Oblique (2) would still match.
Q_ENUM_NS(FontStyle)

enum class FontWeight { FontWeightBold = 0, FontWeightNormal = 1 };
// Zero is Bold. QFont weights use another scale, so translate by member instead of casting.
Q_ENUM_NS(FontWeight)

enum class HorizontalAlignment {
    // These are plain numbers, unlike Qt::Alignment, whose values are bits. Justify is 1 here,
    // which is Qt::AlignLeft there, so conversion needs a switch.
    HorizontalAlignmentCenter = 0,
    HorizontalAlignmentJustify = 1,
    HorizontalAlignmentLeft = 2,
    HorizontalAlignmentRight = 3
};
Q_ENUM_NS(HorizontalAlignment)

enum class VerticalAlignment {
    VerticalAlignmentBaseline = 0,
    VerticalAlignmentBottom = 1,
    // The counterpart in Qt is AlignVCenter; the other names carry over directly.
    VerticalAlignmentMiddle = 2,
    VerticalAlignmentTop = 3
};
Q_ENUM_NS(VerticalAlignment)

enum class RendererNormalizationType {
    RendererNormalizationTypeByField = 0,
    RendererNormalizationTypeByLog = 1,
    // Divides by the sum of the values: 25 out of a total of 200 becomes 12.5 percent. A total of
    // zero has no such result.
    RendererNormalizationTypeByPercentOfTotal = 2,
    RendererNormalizationTypeNone = 3
};
Q_ENUM_NS(RendererNormalizationType)

enum class RendererClassificationMethod {
    RendererClassificationMethodDefinedInterval = 0,
    // The methods can split the same data very differently. For 1, 2, 3, 100 in two classes, equal
    // intervals break at 1 + 99 / 2 = 50.5 and put three values in the first class, while
    // quantiles put two in each.
    RendererClassificationMethodEqualInterval = 1,
    RendererClassificationMethodGeometricalInterval = 2,
    RendererClassificationMethodNaturalBreaks = 3,
    RendererClassificationMethodQuantile = 4,
    RendererClassificationMethodStandardDeviation = 5,
    RendererClassificationMethodManual = 6
};
Q_ENUM_NS(RendererClassificationMethod)

enum class RasterType {
    RasterTypeRaster = 0,
    RasterTypeMosaicDatasetRaster = 1,
    // This and the next member are two spellings of one value. Naming both as cases of a switch
    // does not compile, as the labels are equal. QMetaEnum::keyToValue accepts either spelling,
    // but valueToKey(2) returns the one declared first, so their order decides the printed name.
    RasterTypeGeopackageRaster = 2,
    RasterTypeGeoPackageRaster = 2,
    RasterTypeImageServiceRaster = 3,
    RasterTypeUnknown = -1
};
Q_ENUM_NS(RasterType)

enum class RasterRendererType {
    RasterRendererTypeRasterRenderer = 0,
    RasterRendererTypeBlendRenderer = 1,
    RasterRendererTypeColormapRenderer = 2,
    RasterRendererTypeHillshadeRenderer = 3,
    RasterRendererTypeRgbRenderer = 4,
    RasterRendererTypeStretchRenderer = 5
};
Q_ENUM_NS(RasterRendererType)

enum class PansharpenType {
    // No pansharpening is -1; zero already selects a method, Ihs.
    PansharpenTypeNone = -1,
    PansharpenTypeIhs = 0,
    PansharpenTypeBrovey = 1,
    PansharpenTypeMean = 2,
    PansharpenTypeQelvo = 3,
    PansharpenTypeGramSchmidt = 4
};
Q_ENUM_NS(PansharpenType)

enum class SlopeType {
    SlopeTypeNone = -1,
    SlopeTypeDegree = 0,
    // Percent rise is 100 * tan(angle), so 45 degrees is 100 percent and steeper slopes exceed it
    // without limit. It must not be clamped to 100.
    SlopeTypePercentRise = 1,
    SlopeTypeScaled = 2
};
Q_ENUM_NS(SlopeType)

enum class StretchParametersType {
    StretchParametersTypeUnknown = -1,
    StretchParametersTypeMinMaxStretchParameters = 0,
    StretchParametersTypeStandardDeviationStretchParameters = 1,
    StretchParametersTypeHistogramEqualizationStretchParameters = 2,
    StretchParametersTypePercentClipStretchParameters = 3
};
Q_ENUM_NS(StretchParametersType)

// The core's own: the wrappers pass its values as ints, so it has no wrapper enumeration to match.
enum class PresetColorRampType {
    // With no Q_ENUM_NS, QMetaEnum cannot look up these names. The int that carries a value must
    // be -1 for no ramp, as 0 picks Elevation.
    PresetColorRampTypeNone = -1,
    PresetColorRampTypeElevation = 0,
    PresetColorRampTypeDemScreen = 1,
    PresetColorRampTypeDemLight = 2
};

// KML datasets and their node trees.
enum class KmlNodeType {
    KmlNodeTypeKmlDocument = 0,
    KmlNodeTypeKmlFolder = 1,
    KmlNodeTypeKmlNetworkLink = 2,
    KmlNodeTypeKmlPlacemark = 3,
    KmlNodeTypeKmlPhotoOverlay = 4,
    KmlNodeTypeKmlGroundOverlay = 5,
    KmlNodeTypeKmlScreenOverlay = 6,
    KmlNodeTypeKmlTour = 7,
    KmlNodeTypeUnknown = -1
};
Q_ENUM_NS(KmlNodeType)

enum class KmlRefreshStatus {
    // None (no refresh so far) differs from Completed (2), and InProgress is 1 here but 0 in
    // DrawStatus.
    KmlRefreshStatusNone = 0,
    KmlRefreshStatusInProgress = 1,
    KmlRefreshStatusCompleted = 2,
    KmlRefreshStatusFailed = 3
};
Q_ENUM_NS(KmlRefreshStatus)

enum class KmlListItemType {
    KmlListItemTypeCheck = 0,
    KmlListItemTypeRadioFolder = 1,
    KmlListItemTypeCheckHideChildren = 2,
    KmlListItemTypeUnknown = -1
};
Q_ENUM_NS(KmlListItemType)

enum class KmlGraphicType {
    KmlGraphicTypeNone = 0,
    KmlGraphicTypePoint = 1,
    KmlGraphicTypePolyline = 2,
    KmlGraphicTypePolygon = 3,
    // An extruded shape is its flat one plus 3: point 1 and 4, polyline 2 and 5, polygon 3 and 6.
    // Keep that spacing if code relies on it. None (0) and Unknown (-1) are separate states.
    KmlGraphicTypeExtrudedPoint = 4,
    KmlGraphicTypeExtrudedPolyline = 5,
    KmlGraphicTypeExtrudedPolygon = 6,
    KmlGraphicTypeModel = 7,
    KmlGraphicTypeMultiGeometry = 8,
    KmlGraphicTypeUnknown = -1
};
Q_ENUM_NS(KmlGraphicType)

enum class KmlAltitudeMode {
    KmlAltitudeModeClampToGround = 0,
    KmlAltitudeModeRelativeToGround = 1,
    KmlAltitudeModeAbsolute = 2,
    KmlAltitudeModeUnknown = -1
};
Q_ENUM_NS(KmlAltitudeMode)

enum class KmlGeometryType {
    // One lower than the matching KmlGraphicType, and different from GeometryType too: 1 is a
    // polyline here but a point there. Model has no counterpart in GeometryType.
    KmlGeometryTypePoint = 0,
    KmlGeometryTypePolyline = 1,
    KmlGeometryTypePolygon = 2,
    KmlGeometryTypeModel = 3,
    KmlGeometryTypeUnknown = -1
};
Q_ENUM_NS(KmlGeometryType)

enum class KmlViewpointType {
    // A Camera gives the place of the eye, a LookAt the point being viewed, so the same
    // coordinates mean different views under the two types.
    KmlViewpointTypeCamera = 0,
    KmlViewpointTypeLookAt = 1,
    KmlViewpointTypeUnknown = -1
};
Q_ENUM_NS(KmlViewpointType)

enum class EncAreaSymbolizationType {
    // Starts at 4, with neither 0 nor an Unknown member. The point symbolization type uses 1 and
    // 2, so the two sets of numbers do not overlap.
    EncAreaSymbolizationTypePlain = 4,
    EncAreaSymbolizationTypeSymbolized = 5
};
Q_ENUM_NS(EncAreaSymbolizationType)

enum class EncColorScheme { EncColorSchemeDay = 1, EncColorSchemeDusk = 2, EncColorSchemeNight = 3 };
Q_ENUM_NS(EncColorScheme)

enum class EncDisplayDepthUnits {
    // A fathom is 6 feet, or 1.8288 meters, so a depth shown as 5 is three quite different depths
    // under the three units. Zero is not a member.
    EncDisplayDepthUnitsMeters = 1,
    EncDisplayDepthUnitsFeet = 2,
    EncDisplayDepthUnitsFathoms = 3
};
Q_ENUM_NS(EncDisplayDepthUnits)

enum class EncPointSymbolizationType {
    EncPointSymbolizationTypePaperChart = 1,
    EncPointSymbolizationTypeSimplified = 2
};
Q_ENUM_NS(EncPointSymbolizationType)

enum class BingMapsLayerStyle {
    BingMapsLayerStyleUnknown = -1,
    BingMapsLayerStyleAerial = 0,
    BingMapsLayerStyleHybrid = 1,
    BingMapsLayerStyleRoad = 2
};
Q_ENUM_NS(BingMapsLayerStyle)

enum class AnalysisType {
    AnalysisTypeUnknown = -1,
    // Numbering starts at 1 and leaves 0 unnamed. Viewshed and line of sight each come in a
    // Location and a GeoElement form, so a test for either analysis has to name two members: 1 and
    // 3, or 2 and 4.
    AnalysisTypeLocationViewshed = 1,
    AnalysisTypeLocationLineOfSight = 2,
    AnalysisTypeGeoElementViewshed = 3,
    AnalysisTypeGeoElementLineOfSight = 4,
    AnalysisTypeLocationDistanceMeasurement = 5
};
Q_ENUM_NS(AnalysisType)

enum class LineOfSightTargetVisibility {
    LineOfSightTargetVisibilityVisible = 0,
    LineOfSightTargetVisibilityObstructed = 1,
    // Unknown is 2, not -1, and zero means Visible. Until a result has arrived, set Unknown
    // explicitly and treat "not Obstructed" as undecided, not as visible.
    LineOfSightTargetVisibilityUnknown = 2
};
Q_ENUM_NS(LineOfSightTargetVisibility)

} // namespace TerrikRuntime
} // namespace Qelvo
