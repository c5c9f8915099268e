/*
 * Gives C++ and QML one set of enumeration keys for the mapping API. The class serves as a scope
 * with a meta-object: it has no instances, and each enumeration is registered after its
 * declaration so that its names reach QML and QMetaEnum. Each key repeats the name of its
 * enumeration as a prefix, which keeps keys apart when they are all read from one type. The
 * numbers are written out because callers exchange them with the core, so renumbering a key
 * changes what a passed value means. There is no common rule for Unknown, None or zero; look at
 * the enumeration in question.
 */
#pragma once

#include <QMetaType>
#include <QObject>

// The enumerations of the mapping API. QML reaches every key as a member of the type "Enums"
// (Enums.LoadStatusLoaded); the wrappers use the qualified types (QmlEnums::LoadStatus). Where the core
// library has an enumeration of the same name its values are these, so values pass between the two unchanged.
class QmlEnums
{
    // Q_GADGET supplies a static meta-object without deriving from QObject, which is enough for
    // enumerations but allows no signals or slots.
    Q_GADGET

public:
    // With the constructor deleted the class works as a scope only. Its registration with QML must
    // therefore be one that needs no default constructor, such as an uncreatable type.
    QmlEnums() = delete;

    // Zero is Unknown here, not -1 as in many enumerations below, so a zero-initialised value
    // means that no challenge type is known.
    enum class AuthenticationChallengeType {
        AuthenticationChallengeTypeUnknown = 0,
        AuthenticationChallengeTypeUsernamePassword = 1,
        AuthenticationChallengeTypeOAuth = 2,
        AuthenticationChallengeTypeClientCertificate = 3,
        AuthenticationChallengeTypeSslHandshake = 4
    };
    // Q_ENUM has to follow the declaration it names. It records the keys in the meta-object;
    // without it QML could not see them and QMetaEnum could not turn a value into a name.
    Q_ENUM(AuthenticationChallengeType)

    enum class AuthenticationType {
        // Not numbered like the challenge types: 1 is a token here but user name and password
        // there, and 2 is HTTP here but OAuth there. Apart from Unknown, just the certificate keys
        // agree (3), so translate by name and do not cast.
        AuthenticationTypeUnknown = 0,
        AuthenticationTypeToken = 1,
        AuthenticationTypeHTTP = 2,
        AuthenticationTypeCertificate = 3
    };
    Q_ENUM(AuthenticationType)

    enum class OAuthMode { OAuthModeUnknown = 0, OAuthModeUser = 1, OAuthModeApp = 2 };
    // Zero is Unknown, so a zero-initialised mode is neither user nor app.
    Q_ENUM(OAuthMode)

    enum class SortOrder { SortOrderAscending = 0, SortOrderDescending = 1 };
    // Same numbers as Qt::SortOrder; a zero-initialised value sorts ascending.
    Q_ENUM(SortOrder)

    enum class SpatialRelationship {
        // Zero is a real relationship, so Unknown is -1 and a zero-initialised value reads as
        // Relate. Keep the number in a signed type, since -1 would become a large positive number
        // in an unsigned one.
        SpatialRelationshipUnknown = -1,
        SpatialRelationshipRelate = 0,
        SpatialRelationshipEquals = 1,
        SpatialRelationshipDisjoint = 2,
        SpatialRelationshipIntersects = 3,
        SpatialRelationshipTouches = 4,
        SpatialRelationshipCrosses = 5,
        SpatialRelationshipWithin = 6,
        SpatialRelationshipContains = 7,
        SpatialRelationshipOverlaps = 8,
        // The last two are keys of their own beside Intersects (3): a comparison with 3 alone
        // matches neither 9 nor 10.
        SpatialRelationshipEnvelopeIntersects = 9,
        SpatialRelationshipIndexIntersects = 10
    };
    Q_ENUM(SpatialRelationship)

    enum class TaskStatus {
        // Ready is the zero value, and both end states lie above InProgress: 2 or 3 means that the
        // task is over, without or with an error.
        TaskStatusReady = 0,
        TaskStatusInProgress = 1,
        TaskStatusCompleted = 2,
        TaskStatusErrored = 3
    };
    Q_ENUM(TaskStatus)

    // The meta-type ids of the value types.
    enum class LocatorAttributeType {
        // Taken from Qt, so a meta-type id can be cast to this enumeration. The numbers are 10 for
        // QString, 2 for int, 6 for double and 1 for bool, hence neither consecutive nor in
        // declaration order. An id outside these four, such as that of QUrl, casts to a value
        // without a key.
        LocatorAttributeTypeString = QMetaType::QString,
        LocatorAttributeTypeInt = QMetaType::Int,
        LocatorAttributeTypeDouble = QMetaType::Double,
        LocatorAttributeTypeBool = QMetaType::Bool
    };
    Q_ENUM(LocatorAttributeType)

    enum class ItemType { ItemTypeUnknown = -1, ItemTypePortalItem = 0, ItemTypeLocalItem = 1 };
    // A portal item is 0 and only -1 stands for an unknown kind, so a test for non-zero would drop
    // portal items and let Unknown pass.
    Q_ENUM(ItemType)

    enum class LocalItemType {
        // MobileMap (0) and MobileMapPackage (2) are separate kinds; code that handles one does
        // not cover the other.
        LocalItemTypeUnknown = -1,
        LocalItemTypeMobileMap = 0,
        LocalItemTypeMobileScene = 1,
        LocalItemTypeMobileMapPackage = 2
    };
    Q_ENUM(LocalItemType)

    enum class AspectRatioMode {
        // Same three numbers as Qt::AspectRatioMode. With a source of 200 x 100 and a target of
        // 100 x 100, ignoring the ratio gives 100 x 100, keeping it gives 100 x 50, and keeping it
        // by expanding gives 200 x 100.
        AspectRatioModeIgnoreAspectRatio = 0,
        AspectRatioModeKeepAspectRatio = 1,
        AspectRatioModeKeepAspectRatioByExpanding = 2
    };
    Q_ENUM(AspectRatioMode)

    enum class UnitSystem { UnitSystemImperial = 0, UnitSystemMetric = 1 };
    // Imperial is the zero value, so metric units have to be chosen explicitly.
    Q_ENUM(UnitSystem)

    enum class LoginType {
        // Ordered differently from AuthenticationChallengeType: OAuth is 0 here and 2 there, a
        // client certificate 1 and 3, user name and password 2 and 1. A cast would turn an OAuth
        // challenge (2) into a password login, so translate by name.
        LoginTypeUnknown = -1,
        LoginTypeOAuth = 0,
        LoginTypeClientCertificate = 1,
        LoginTypeUsernamePassword = 2
    };
    Q_ENUM(LoginType)

    enum class StatisticType {
        // The keys follow the alphabet, which makes Average the zero value. A new statistic gets
        // the next free number, not its alphabetical place, or the existing numbers would shift.
        StatisticTypeAverage = 0,
        StatisticTypeCount = 1,
        StatisticTypeMaximum = 2,
        StatisticTypeMinimum = 3,
        StatisticTypeStandardDeviation = 4,
        StatisticTypeSum = 5,
        StatisticTypeVariance = 6
    };
    Q_ENUM(StatisticType)

    enum class EditOperation {
        // Zero is Add, so an operation that is not set yet must hold -1; otherwise it reads as an
        // addition.
        EditOperationUnknown = -1,
        EditOperationAdd = 0,
        EditOperationUpdate = 1,
        EditOperationDelete = 2
    };
    Q_ENUM(EditOperation)

    enum class EditResultType {
        EditResultTypeUnknown = -1,
        EditResultTypeFeatureEditResult = 0,
        EditResultTypeEditResult = 1
    };
    Q_ENUM(EditResultType)

    enum class FeatureObjectType {
        FeatureObjectTypeUnknown = -1,
        FeatureObjectTypeTerrikFeature = 0,
        FeatureObjectTypeFeature = 1
    };
    Q_ENUM(FeatureObjectType)

    enum class FeatureRequestMode {
        // Undefined takes 0 here, not -1, so a zero-initialised mode can still be told from the
        // three real ones.
        FeatureRequestModeUndefined = 0,
        FeatureRequestModeOnInteractionCache = 1,
        FeatureRequestModeOnInteractionNoCache = 2,
        FeatureRequestModeManualCache = 3
    };
    Q_ENUM(FeatureRequestMode)

    enum class FeatureTableType {
        FeatureTableTypeUnknown = -1,
        // The plain FeatureTable is 0 and the more specific tables follow from 1; only -1 means
        // that the kind is not known.
        FeatureTableTypeFeatureTable = 0,
        FeatureTableTypeServiceFeatureTable = 1,
        FeatureTableTypeGeodatabaseFeatureTable = 2,
        FeatureTableTypeFeatureCollectionTable = 3,
        FeatureTableTypeShapefileFeatureTable = 4,
        FeatureTableTypeGeoPackageFeatureTable = 5
    };
    Q_ENUM(FeatureTableType)

    enum class GeodatabaseDatasetType {
        GeodatabaseDatasetTypeUnknown = -1,
        // The one known kind is 0, so a truth test on the number would treat it as absent and
        // Unknown (-1) as present. Compare with the key.
        GeodatabaseDatasetTypeTransportationNetworkDataset = 0
    };
    Q_ENUM(GeodatabaseDatasetType)

    enum class QueryFeatureFields {
        // The numbers rise with the amount of data asked for, and the zero value is the smallest
        // request.
        QueryFeatureFieldsIdsOnly = 0,
        QueryFeatureFieldsMinimum = 1,
        QueryFeatureFieldsLoadAll = 2
    };
    Q_ENUM(QueryFeatureFields)

    enum class RelationshipConstraintViolationType {
        // None is 0, so a non-zero value means that a constraint is violated.
        RelationshipConstraintViolationTypeNone = 0,
        RelationshipConstraintViolationTypeCardinality = 1,
        RelationshipConstraintViolationTypeOrphaned = 2
    };
    Q_ENUM(RelationshipConstraintViolationType)

    enum class GeometryType {
        GeometryTypeUnknown = -1,
        // Numbering starts at 1, so 0 names nothing, not even Unknown. Multipoint is 5 and stands
        // between 2 and 3 in the text, so neither declaration order nor a numeric range groups the
        // kinds by dimension.
        GeometryTypePoint = 1,
        GeometryTypeEnvelope = 2,
        GeometryTypeMultipoint = 5,
        GeometryTypePolyline = 3,
        GeometryTypePolygon = 4
    };
    Q_ENUM(GeometryType)

    enum class GeometryBuilderType {
        GeometryBuilderTypeUnknown = -1,
        // These numbers equal those of GeometryType key by key, such as 3 for polyline and 5 for
        // multipoint. A kind added to one enumeration needs the same number in the other to keep
        // that match.
        GeometryBuilderTypePointBuilder = 1,
        GeometryBuilderTypeEnvelopeBuilder = 2,
        GeometryBuilderTypeMultipointBuilder = 5,
        GeometryBuilderTypePolylineBuilder = 3,
        GeometryBuilderTypePolygonBuilder = 4
    };
    Q_ENUM(GeometryBuilderType)

    enum class SegmentType { SegmentTypeLineSegment = 1, SegmentTypeUnknown = -1 };
    // A line segment is 1 and Unknown is -1; 0 has no key, so a zero-initialised value is neither.
    Q_ENUM(SegmentType)

    enum class GeodeticCurveType {
        // Geodesic, the shortest path on the ellipsoid, is the zero value. A loxodrome keeps a
        // constant bearing instead, so lengths between the same two points can differ with the
        // type chosen.
        GeodeticCurveTypeGeodesic = 0,
        GeodeticCurveTypeLoxodrome = 1,
        GeodeticCurveTypeGreatElliptic = 2,
        GeodeticCurveTypeNormalSection = 3,
        GeodeticCurveTypeShapePreserving = 4
    };
    Q_ENUM(GeodeticCurveType)

    enum class AngularUnitId {
        // Identifiers, not positions: the named units take 9101 to 9105, declared out of numeric
        // order, and 0 stands for some other unit. The value serves neither as an array index nor
        // as a conversion factor.
        AngularUnitIdOther = 0,
        AngularUnitIdDegrees = 9102,
        AngularUnitIdGrads = 9105,
        AngularUnitIdRadians = 9101,
        AngularUnitIdMinutes = 9103,
        AngularUnitIdSeconds = 9104
    };
    Q_ENUM(AngularUnitId)

    enum class AreaUnitId {
        // The named ids lie above 65535, such as 109402 for acres, and do not fit in 16 bits; keep
        // them in an int. They also have gaps, so counting from the lowest to the highest passes
        // through numbers that have no key.
        AreaUnitIdOther = 0,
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
    Q_ENUM(AreaUnitId)

    enum class LinearUnitId {
        // The size of an id says nothing about the length of the unit: inches (109008) lie far
        // above miles (9093). Convert through the unit's own factor and use the id for lookup
        // only.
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
    Q_ENUM(LinearUnitId)

    enum class GeometryOffsetType {
        // How an offset outline turns a corner. Mitered, the zero value, runs the edges on until
        // they meet, so at a sharp corner the tip can lie much farther out than the offset
        // distance.
        GeometryOffsetTypeMitered = 0,
        GeometryOffsetTypeBevelled = 1,
        GeometryOffsetTypeRounded = 2,
        GeometryOffsetTypeSquared = 3
    };
    Q_ENUM(GeometryOffsetType)

    enum class GeometryExtendOptions {
        // Powers of two, so options can be combined as bits. An enum class has no built-in |
        // operator, so this takes casts to int: KeepEndAttributes with DoNotExtendFromStartPoint
        // is 2 | 8 = 10, a number that has no key of its own.
        GeometryExtendOptionsDefault = 0,
        GeometryExtendOptionsRelocateEnds = 1,
        GeometryExtendOptionsKeepEndAttributes = 2,
        GeometryExtendOptionsNoEndAttributes = 4,
        GeometryExtendOptionsDoNotExtendFromStartPoint = 8,
        GeometryExtendOptionsDoNotExtendFromEndPoint = 16
    };
    Q_ENUM(GeometryExtendOptions)

    enum class GarsConversionMode { GarsConversionModeLowerLeft = 0, GarsConversionModeCenter = 1 };
    // The lower-left corner of the cell is the zero value; choosing the centre moves the resulting
    // point by half a cell in both directions.
    Q_ENUM(GarsConversionMode)

    enum class MgrsConversionMode {
        // Longitude 180 is the edge between zones 1 and 60, so a mode has to settle which zone it
        // belongs to. The explicit modes pair New or Old with one of the two zones: 1 is New with
        // zone 01, 4 is Old with zone 60.
        MgrsConversionModeAutomatic = 0,
        MgrsConversionModeNew180InZone01 = 1,
        MgrsConversionModeNew180InZone60 = 2,
        MgrsConversionModeOld180InZone01 = 3,
        MgrsConversionModeOld180InZone60 = 4
    };
    Q_ENUM(MgrsConversionMode)

    enum class UtmConversionMode {
        // The mode must match the text being read. The letter S after a zone number is a latitude
        // band north of the equator under the first mode, but the southern hemisphere under the
        // second, so the same text gives two different places.
        UtmConversionModeLatitudeBandIndicators = 0,
        UtmConversionModeNorthSouthIndicators = 1
    };
    Q_ENUM(UtmConversionMode)

    enum class LatitudeLongitudeFormat {
        // One angle in the three formats: 30.5125 decimal degrees is 30 degrees 30.75 minutes, or
        // 30 degrees 30 minutes 45 seconds (0.5125 * 60 = 30.75 and 0.75 * 60 = 45).
        LatitudeLongitudeFormatDecimalDegrees = 0,
        LatitudeLongitudeFormatDegreesDecimalMinutes = 1,
        LatitudeLongitudeFormatDegreesMinutesSeconds = 2
    };
    Q_ENUM(LatitudeLongitudeFormat)

    enum class DatumTransformationType { DatumTransformationTypeGeographicTransformation = 1 };
    // The single kind is 1, so 0 is not a valid transformation type.
    Q_ENUM(DatumTransformationType)

    enum class UnitType {
        // Tells which of the three unit id enumerations applies. An id of 0 cannot say so by
        // itself, because it means Other in each of them.
        UnitTypeLinearUnit = 0,
        UnitTypeAngularUnit = 1,
        UnitTypeAreaUnit = 2,
        UnitTypeUnknown = -1
    };
    Q_ENUM(UnitType)

    enum class TerrikFeatureLayerInfoServiceType {
        // The numbers 0 to 2 agree with the first three keys of TerrikMapServiceSublayerType. That
        // enumeration goes on to 3 and 4, which have no key here.
        TerrikFeatureLayerInfoServiceTypeLayer = 0,
        TerrikFeatureLayerInfoServiceTypeTable = 1,
        TerrikFeatureLayerInfoServiceTypeGroupLayer = 2,
        TerrikFeatureLayerInfoServiceTypeUnknown = -1
    };
    Q_ENUM(TerrikFeatureLayerInfoServiceType)

    enum class TerrikMapServiceSublayerType {
        TerrikMapServiceSublayerTypeFeatureLayer = 0,
        TerrikMapServiceSublayerTypeTable = 1,
        TerrikMapServiceSublayerTypeGroupLayer = 2,
        TerrikMapServiceSublayerTypeRasterLayer = 3,
        TerrikMapServiceSublayerTypeNetworkAnalysisLayer = 4,
        TerrikMapServiceSublayerTypeUnknown = -1
    };
    Q_ENUM(TerrikMapServiceSublayerType)

    enum class TerrikSublayerType {
        TerrikSublayerTypeTerrikMapImageSublayer = 0,
        TerrikSublayerTypeTerrikTiledSublayer = 1,
        TerrikSublayerTypeUnknown = -1
    };
    Q_ENUM(TerrikSublayerType)

    enum class JoinType { JoinTypeInnerJoin = 0, JoinTypeLeftOuterJoin = 1, JoinTypeUnknown = -1 };
    // An inner join returns just the rows that have a match, a left outer join also the unmatched
    // rows of the left table. The inner join is the zero value, so rows can disappear unless the
    // other kind is chosen.
    Q_ENUM(JoinType)

    enum class MapServiceImageFormat {
        // From PNG to JPG each number is one above that in TileImageFormat: PNG is 1 here and 0
        // there, JPG 5 here and 4 there. A cast between the two yields a neighbour, so JPG (5)
        // would turn into MIXED.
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
    Q_ENUM(MapServiceImageFormat)

    enum class LayerType {
        // Starts at 1, so 0 names no layer and differs from UnknownLayer (-1).
        LayerTypeImageTiledLayer = 1,
        LayerTypeServiceImageTiledLayer = 2,
        LayerTypeTerrikMapImageLayer = 3,
        LayerTypeTerrikTiledLayer = 4,
        LayerTypeFeatureCollectionLayer = 5,
        LayerTypeFeatureLayer = 6,
        LayerTypeKMLLayer = 7,
        // A separate key from BingMapsLayer (17). The names differ by one letter and both compile,
        // so check which of the two a comparison means.
        LayerTypeBingMapLayer = 8,
        LayerTypeRasterLayer = 9,
        // Unsupported (10) is a value of its own beside UnknownLayer (-1); a check for one does
        // not catch the other.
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
    Q_ENUM(LayerType)

    enum class LoadStatus {
        // Loaded is 0, so a zero-initialised status reads as loaded; initialise with NotLoaded
        // (3). The numbers do not follow the course of a load either, which goes from 3 through 1
        // to 0 or 2, so test for equality and not with less or greater.
        LoadStatusLoaded = 0,
        LoadStatusLoading = 1,
        LoadStatusFailedToLoad = 2,
        LoadStatusNotLoaded = 3,
        LoadStatusUnknown = -1
    };
    Q_ENUM(LoadStatus)

    enum class SelectionMode { SelectionModeAdd = 0, SelectionModeNew = 1, SelectionModeSubtract = 2 };
    // Add is the zero value, so replacing the current selection has to be asked for with New (1).
    Q_ENUM(SelectionMode)

    enum class SublayerSourceType {
        SublayerSourceTypeMapSublayerSource = 0,
        SublayerSourceTypeTableQuerySublayerSource = 1,
        SublayerSourceTypeTableJoinSublayerSource = 2,
        SublayerSourceTypeTableSublayerSource = 3,
        SublayerSourceTypeRasterSublayerSource = 4,
        SublayerSourceTypeUnknown = -1
    };
    Q_ENUM(SublayerSourceType)

    enum class ViewpointType {
        // Shares the numbers 0, 1 and -1 with KmlViewpointType but not their meaning: 1 is a
        // bounding geometry here and a look-at there.
        ViewpointTypeCenterAndScale = 0,
        ViewpointTypeBoundingGeometry = 1,
        ViewpointTypeUnknown = -1
    };
    Q_ENUM(ViewpointType)

    enum class GraphicsRenderingMode { GraphicsRenderingModeDynamic = 0, GraphicsRenderingModeStatic = 1 };
    // Static is 1 here and in FeatureRenderingMode, but Dynamic is 0 here and 2 there. A dynamic
    // mode cast from this type to that one becomes Automatic.
    Q_ENUM(GraphicsRenderingMode)

    enum class FeatureRenderingMode {
        FeatureRenderingModeAutomatic = 0,
        FeatureRenderingModeStatic = 1,
        FeatureRenderingModeDynamic = 2
    };
    Q_ENUM(FeatureRenderingMode)

    enum class NoDataTileBehavior {
        // UpSample is the zero value, so blank tiles or showing the tile as it is have to be
        // chosen explicitly.
        NoDataTileBehaviorUpSample = 0,
        NoDataTileBehaviorBlank = 1,
        NoDataTileBehaviorShow = 2,
        NoDataTileBehaviorUnknown = -1
    };
    Q_ENUM(NoDataTileBehavior)

    enum class BingMapsLayerStyle {
        // Aerial is 0, so a style that is not set yet must hold -1 to differ from a chosen one.
        BingMapsLayerStyleUnknown = -1,
        BingMapsLayerStyleAerial = 0,
        BingMapsLayerStyleHybrid = 1,
        BingMapsLayerStyleRoad = 2
    };
    Q_ENUM(BingMapsLayerStyle)

    enum class CacheStorageFormat {
        // Compact (0) and CompactV2 (1) are separate formats. Code that asks whether a cache is
        // compact or exploded has to test for both.
        CacheStorageFormatUnknown = -1,
        CacheStorageFormatCompact = 0,
        CacheStorageFormatCompactV2 = 1,
        CacheStorageFormatExploded = 2
    };
    Q_ENUM(CacheStorageFormat)

    enum class WmsVersion { WmsVersionV110 = 110, WmsVersionV111 = 111, WmsVersionV130 = 130 };
    // The number is the version without its dots: 111 is 1.1.1 and 130 is 1.3.0. Numeric order is
    // therefore version order, and a test such as >= 130 works. The distinction matters because
    // WMS 1.3.0 takes the axis order from the coordinate system, which can swap x and y in a
    // request.
    Q_ENUM(WmsVersion)

    enum class KmlAltitudeMode {
        // ClampToGround, the zero value and KML's own default, ignores the altitude of a
        // coordinate; the modes 1 and 2 use it, measured from different levels.
        KmlAltitudeModeClampToGround = 0,
        KmlAltitudeModeRelativeToGround = 1,
        KmlAltitudeModeAbsolute = 2,
        KmlAltitudeModeUnknown = -1
    };
    Q_ENUM(KmlAltitudeMode)

    enum class KmlDatasetEventType {
        // The events come in pairs: a balloon appears (0) and is hidden (1), a refresh begins (2)
        // and has been done (3). A handler that reacts to the first of a pair usually needs the
        // second to undo or finish its work.
        KmlDatasetEventTypeAutoBalloonPopup = 0,
        KmlDatasetEventTypeHideBalloonPopup = 1,
        KmlDatasetEventTypeBeginNodeAutoRefresh = 2,
        KmlDatasetEventTypeNodeAutoRefreshed = 3,
        KmlDatasetEventTypeUnknown = -1
    };
    Q_ENUM(KmlDatasetEventType)

    enum class KmlGeometryType {
        // Point, polyline and polygon are one lower than in KmlGraphicType, which keeps 0 for
        // None. Model is 3 here and 7 there, where 3 is a polygon, so adding one does not convert
        // all kinds.
        KmlGeometryTypePoint = 0,
        KmlGeometryTypePolyline = 1,
        KmlGeometryTypePolygon = 2,
        KmlGeometryTypeModel = 3,
        KmlGeometryTypeUnknown = -1
    };
    Q_ENUM(KmlGeometryType)

    enum class KmlGraphicType {
        KmlGraphicTypeNone = 0,
        KmlGraphicTypePoint = 1,
        KmlGraphicTypePolyline = 2,
        KmlGraphicTypePolygon = 3,
        // An extruded kind is its plain kind plus 3: point 1 and 4, polyline 2 and 5, polygon 3
        // and 6. Keep this spacing if code relies on it.
        KmlGraphicTypeExtrudedPoint = 4,
        KmlGraphicTypeExtrudedPolyline = 5,
        KmlGraphicTypeExtrudedPolygon = 6,
        KmlGraphicTypeModel = 7,
        KmlGraphicTypeMultiGeometry = 8,
        KmlGraphicTypeUnknown = -1
    };
    Q_ENUM(KmlGraphicType)

    enum class KmlListItemType {
        // Check is the zero value and also what KML assumes when a list style gives no item type.
        KmlListItemTypeCheck = 0,
        KmlListItemTypeRadioFolder = 1,
        KmlListItemTypeCheckHideChildren = 2,
        KmlListItemTypeUnknown = -1
    };
    Q_ENUM(KmlListItemType)

    enum class KmlNodeType {
        // In KML the document and the folder (0 and 1) are containers for other nodes. A network
        // link (2) brings in nodes too, from the file it points to, so code that walks a tree by
        // type has to consider it as well.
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
    Q_ENUM(KmlNodeType)

    enum class KmlViewpointType {
        // In KML a camera gives the place of the viewer, while a look-at gives the place being
        // viewed. The same coordinates therefore produce different views, and the type must travel
        // with them.
        KmlViewpointTypeCamera = 0,
        KmlViewpointTypeLookAt = 1,
        KmlViewpointTypeUnknown = -1
    };
    Q_ENUM(KmlViewpointType)

    enum class KmlRefreshStatus {
        // Lines up with TaskStatus: idle 0, in progress 1, completed 2, failed 3. Both 2 and 3 are
        // end states.
        KmlRefreshStatusNone = 0,
        KmlRefreshStatusInProgress = 1,
        KmlRefreshStatusCompleted = 2,
        KmlRefreshStatusFailed = 3
    };
    Q_ENUM(KmlRefreshStatus)

    enum class AnimationCurve {
        AnimationCurveLinear = 0,
        // After Linear the curves form seven families of three, in the order in, out, in-out.
        // Family n, counted from 0, starts at 1 + 3 * n: Quad is 1 to 3, Sine (n = 4) is 13 to 15
        // and Circ (n = 6) is 19 to 21. QEasingCurve has a fourth member per family, so the
        // numbers agree with it just up to 3: its 4 is OutInQuad, while 4 here is EaseInCubic.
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
    Q_ENUM(AnimationCurve)

    enum class DrawStatus { DrawStatusInProgress = 0, DrawStatusCompleted = 1 };
    // InProgress is 0, so a zero-initialised status counts as still drawing.
    Q_ENUM(DrawStatus)

    enum class GeoViewType { GeoViewTypeMapView = 0, GeoViewTypeSceneView = 1, GeoViewTypeUnknown = -1 };
    Q_ENUM(GeoViewType)

    // Bit values; combined in LayerViewStatusFlags.
    enum LayerViewStatus {
        // Powers of two, so one view can be in several states: active while still loading is 1 | 8
        // = 9. This enumeration is unscoped, unlike the others, so its keys are also direct
        // members of QmlEnums and convert to int without a cast.
        LayerViewStatusActive = 1,
        LayerViewStatusNotVisible = 2,
        LayerViewStatusOutOfScale = 4,
        LayerViewStatusLoading = 8,
        LayerViewStatusError = 16
    };

    // The flags type is registered, not the plain enumeration, so the meta-object can split a
    // value such as 9 into its two key names. An empty set is 0, for which there is no key.
    Q_DECLARE_FLAGS(LayerViewStatusFlags, LayerViewStatus)
    Q_FLAG(LayerViewStatusFlags)

    enum class WrapAroundMode { WrapAroundModeEnabledWhenSupported = 0, WrapAroundModeDisabled = 1 };
    // The numbers run against a bool: enabled is 0 and disabled is 1. Casting a yes/no setting to
    // this type would reverse it.
    Q_ENUM(WrapAroundMode)

    enum class LocationDisplayAutoPanMode {
        // Off is 0, so a non-zero value means that some form of automatic panning is on.
        LocationDisplayAutoPanModeOff = 0,
        LocationDisplayAutoPanModeRecenter = 1,
        LocationDisplayAutoPanModeNavigation = 2,
        LocationDisplayAutoPanModeCompassNavigation = 3
    };
    Q_ENUM(LocationDisplayAutoPanMode)

    enum class GridLabelPosition {
        // The corners take 1 to 4, bottom before top and left before right. These are positions,
        // not bits: AllSides is 6, and although 2 | 4 also gives 6, that is no combination of
        // BottomRight and TopRight.
        GridLabelPositionGeographic = 0,
        GridLabelPositionBottomLeft = 1,
        GridLabelPositionBottomRight = 2,
        GridLabelPositionTopLeft = 3,
        GridLabelPositionTopRight = 4,
        GridLabelPositionCenter = 5,
        GridLabelPositionAllSides = 6
    };
    Q_ENUM(GridLabelPosition)

    enum class GridType {
        GridTypeUnknown = -1,
        // MGRS and USNG grids are built on UTM zones yet have kinds of their own, so code meant
        // for the whole UTM family has to test for 1, 2 and 3.
        GridTypeLatitudeLongitudeGrid = 0,
        GridTypeUTMGrid = 1,
        GridTypeMGRSGrid = 2,
        GridTypeUSNGGrid = 3
    };
    Q_ENUM(GridType)

    enum class LatitudeLongitudeGridLabelFormat {
        // Has no entry for degrees with decimal minutes, so the numbers differ from
        // LatitudeLongitudeFormat: degrees, minutes and seconds is 1 here and 2 there. A cast from
        // this type would select the wrong format.
        LatitudeLongitudeGridLabelFormatDecimalDegrees = 0,
        LatitudeLongitudeGridLabelFormatDegreesMinutesSeconds = 1
    };
    Q_ENUM(LatitudeLongitudeGridLabelFormat)

    enum class MGRSGridLabelUnit { MGRSGridLabelUnitKilometersMeters = 0, MGRSGridLabelUnitMeters = 1 };
    // USNGGridLabelUnit has the same two numbers but is a distinct scoped type, so the compiler
    // rejects one in place of the other unless it is cast.
    Q_ENUM(MGRSGridLabelUnit)

    enum class USNGGridLabelUnit { USNGGridLabelUnitKilometersMeters = 0, USNGGridLabelUnitMeters = 1 };
    Q_ENUM(USNGGridLabelUnit)

    enum class PopupDateFormat {
        PopupDateFormatDayShortMonthYear = 0,
        PopupDateFormatLongDate = 1,
        PopupDateFormatLongMonthDayYear = 2,
        PopupDateFormatLongMonthYear = 3,
        PopupDateFormatShortDate = 4,
        // The short dates from here to 13 follow a pattern. A key ending in 24 is one above the
        // same key without it, such as 6 and 7. The four LE formats with a time, 6 to 9, lie four
        // below their counterparts without LE, 10 to 13: ShortDateLEShortTime is 8 and
        // ShortDateShortTime is 12.
        PopupDateFormatShortDateLE = 5,
        PopupDateFormatShortDateLELongTime = 6,
        PopupDateFormatShortDateLELongTime24 = 7,
        PopupDateFormatShortDateLEShortTime = 8,
        PopupDateFormatShortDateLEShortTime24 = 9,
        PopupDateFormatShortDateLongTime = 10,
        PopupDateFormatShortDateLongTime24 = 11,
        PopupDateFormatShortDateShortTime = 12,
        PopupDateFormatShortDateShortTime24 = 13,
        PopupDateFormatShortMonthYear = 14,
        PopupDateFormatYear = 15,
        PopupDateFormatUnknown = -1
    };
    Q_ENUM(PopupDateFormat)

    enum class PopupMediaType {
        // An image is 0 and the charts take 1 to 4, so that range picks out the chart kinds. A new
        // chart kind numbered 5 would need the range widened.
        PopupMediaTypeImage = 0,
        PopupMediaTypeBarChart = 1,
        PopupMediaTypeColumnChart = 2,
        PopupMediaTypeLineChart = 3,
        PopupMediaTypePieChart = 4,
        PopupMediaTypeUnknown = -1
    };
    Q_ENUM(PopupMediaType)

    enum class PopupStringFieldOption {
        // SingleLine is the zero value, so multi-line or rich text has to be chosen explicitly.
        PopupStringFieldOptionSingleLine = 0,
        PopupStringFieldOptionMultiLine = 1,
        PopupStringFieldOptionRichText = 2,
        PopupStringFieldOptionUnknown = -1
    };
    Q_ENUM(PopupStringFieldOption)

    enum class FeatureTypeChangeMode {
        // ResetToDefaults is the zero value: keeping the values already present when the feature
        // type changes has to be asked for.
        FeatureTypeChangeModeResetToDefaults = 0,
        FeatureTypeChangeModeKeepValues = 1
    };
    Q_ENUM(FeatureTypeChangeMode)

    enum class PopupErrorCode {
        // The codes begin at 11000 and include none for success, so 0 has no name here. Treat a
        // number outside 11000 to 11003 as not belonging to this enumeration.
        PopupErrorCodeInvalidGeoElement = 11000,
        PopupErrorCodeNullNotAllowed = 11001,
        PopupErrorCodeValueOutOfRange = 11002,
        PopupErrorCodeExceedsMaxLength = 11003
    };
    Q_ENUM(PopupErrorCode)

    enum class PopupAttachmentType {
        // There is no Unknown key. Other (3) is the one for an attachment that is no image, video
        // or document, while a zero-initialised type reads as an image.
        PopupAttachmentTypeImage = 0,
        PopupAttachmentTypeVideo = 1,
        PopupAttachmentTypeDocument = 2,
        PopupAttachmentTypeOther = 3
    };
    Q_ENUM(PopupAttachmentType)

    enum class PopupAttachmentEditState {
        // Original is 0, so a non-zero state marks an attachment that was added or deleted.
        PopupAttachmentEditStateOriginal = 0,
        PopupAttachmentEditStateAdded = 1,
        PopupAttachmentEditStateDeleted = 2
    };
    Q_ENUM(PopupAttachmentEditState)

    enum class PopupExpressionReturnType {
        PopupExpressionReturnTypeString = 0,
        PopupExpressionReturnTypeNumber = 1
    };
    Q_ENUM(PopupExpressionReturnType)

    enum class PortalAccess {
        // The keys after Unknown are in alphabetical order, not in order of openness: Public (2)
        // lies between Private (1) and Shared (3). Do not compare access levels with less or
        // greater.
        PortalAccessUnknown = -1,
        PortalAccessOrganization = 0,
        PortalAccessPrivate = 1,
        PortalAccessPublic = 2,
        PortalAccessShared = 3
    };
    Q_ENUM(PortalAccess)

    enum class PortalFileType {
        // Numbered apart from PortalItemType even where the names agree: CSV is 0 here and 26
        // there, a shapefile 1 and 28, a tile package 2 and 45. Map from one to the other by name.
        PortalFileTypeUnknown = -1,
        PortalFileTypeCSV = 0,
        PortalFileTypeShapefile = 1,
        PortalFileTypeTilePackage = 2,
        PortalFileTypeFeatureService = 3,
        PortalFileTypeFeatureCollection = 4,
        PortalFileTypeServiceDefinition = 5
    };
    Q_ENUM(PortalFileType)

    enum class PortalItemType {
        // The known kinds run from 0 to 103 without a gap, but related kinds are not always
        // neighbours. The keys that end in Service take 6 to 17, and ElevationService is 86, so a
        // range check would miss it; list the keys instead.
        PortalItemTypeUnknown = -1,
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
        // Packages start with LayerPackage (38), take 41 to 50 and go on at 52, 53, 56, 73 and 98.
        // GeoPackage (94) shares the ending but is the name of a file format, so matching on the
        // name is no substitute for a list.
        PortalItemTypeMapPackage = 41,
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
        // A kind of its own beside MapArea (70); a comparison with one does not match the other.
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
    Q_ENUM(PortalItemType)

    enum class PortalMode { PortalModeUnknown = -1, PortalModeMultiTenant = 0, PortalModeSingleTenant = 1 };
    Q_ENUM(PortalMode)

    enum class PortalPrivilegeRole {
        PortalPrivilegeRoleUnknown = -1,
        // Administrator is 0 and Publisher is 1, while PortalUserRole has Publisher 0 and Admin 1.
        // User is 2 in both. A cast between the two types would exchange administrators and
        // publishers without an error, so translate by name.
        PortalPrivilegeRoleAdministrator = 0,
        PortalPrivilegeRolePublisher = 1,
        PortalPrivilegeRoleUser = 2
    };
    Q_ENUM(PortalPrivilegeRole)

    enum class PortalPrivilegeRealm {
        PortalPrivilegeRealmUnknown = -1,
        // Realm, role and type are three separate numberings: 0 is the portal realm, the
        // administrator role and the edit type. A bare number means nothing unless it is stored
        // with the enumeration it came from.
        PortalPrivilegeRealmPortal = 0,
        PortalPrivilegeRealmFeatures = 1,
        PortalPrivilegeRealmOpenData = 2,
        PortalPrivilegeRealmPremium = 3,
        PortalPrivilegeRealmMarketplace = 4
    };
    Q_ENUM(PortalPrivilegeRealm)

    enum class PortalPrivilegeType {
        PortalPrivilegeTypeUnknown = -1,
        // Edit (0) and FullEdit (1) are distinct values, so a check that accepts either has to
        // name both. The types run from 0 to 48 without a gap.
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
        // The three general viewing privileges are 22 to 24. Those with Org in the name are 44 to
        // 46, each 22 higher, and are separate values: holding 44 does not compare equal to 22.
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
        PortalPrivilegeTypeViewOrgGroups = 44,
        PortalPrivilegeTypeViewOrgItems = 45,
        PortalPrivilegeTypeViewOrgUsers = 46,
        PortalPrivilegeTypeGeoanalytics = 47,
        PortalPrivilegeTypeRasteranalysis = 48
    };
    Q_ENUM(PortalPrivilegeType)

    enum class PortalReadyState {
        // Completed (3) lies between Errored (2) and Aborting (4), so a test such as >= 2 does not
        // mean success. The numbers also differ from LoadStatus, where 0 is loaded; here 0 is
        // uninitialised.
        PortalReadyStateUninitialized = 0,
        PortalReadyStateLoading = 1,
        PortalReadyStateErrored = 2,
        PortalReadyStateCompleted = 3,
        PortalReadyStateAborting = 4
    };
    Q_ENUM(PortalReadyState)

    enum class PortalGroupSortField {
        // The fields are in alphabetical order, which places Unknown at 5, between Title and
        // ViewCount, and not at -1. A check for negative values does not find it, and a
        // zero-initialised field sorts by average rating.
        PortalGroupSortFieldAverageRating = 0,
        PortalGroupSortFieldCreated = 1,
        PortalGroupSortFieldModified = 2,
        PortalGroupSortFieldOwner = 3,
        PortalGroupSortFieldTitle = 4,
        PortalGroupSortFieldUnknown = 5,
        PortalGroupSortFieldViewCount = 6
    };
    Q_ENUM(PortalGroupSortField)

    enum class PortalQuerySortOrder { PortalQuerySortOrderAscending = 0, PortalQuerySortOrderDescending = 1 };
    // The same two numbers as SortOrder, yet a type of its own, so handing one over as the other
    // takes an explicit cast.
    Q_ENUM(PortalQuerySortOrder)

    enum class PortalStatus {
        // Failed (2) lies directly below Completed (3) and above Processing (1), so a test for
        // "past processing" takes in failures as well.
        PortalStatusUnknown = -1,
        PortalStatusPartial = 0,
        PortalStatusProcessing = 1,
        PortalStatusFailed = 2,
        PortalStatusCompleted = 3
    };
    Q_ENUM(PortalStatus)

    enum class PortalUserRole {
        PortalUserRoleUnknown = -1,
        // The number carries no rank: Admin (1) stands between Publisher (0) and User (2).
        PortalUserRolePublisher = 0,
        PortalUserRoleAdmin = 1,
        PortalUserRoleUser = 2
    };
    Q_ENUM(PortalUserRole)

    enum class GeoprocessingExecutionType {
        GeoprocessingExecutionTypeUnknown = -1,
        // The zero value is the asynchronous kind, where a job is submitted and its result
        // collected later; a synchronous run returns its result in the same exchange.
        GeoprocessingExecutionTypeAsynchronousSubmit = 0,
        GeoprocessingExecutionTypeSynchronousExecute = 1
    };
    Q_ENUM(GeoprocessingExecutionType)

    enum class GeoprocessingLinearUnits {
        GeoprocessingLinearUnitsUnknown = -1,
        // Consecutive numbers, unrelated to LinearUnitId: a meter is 3 here and 9001 there. Foot,
        // inch, mile and yard are the US survey units; the survey foot is 1200/3937 m, slightly
        // longer than the international foot of 0.3048 m, and over long distances the difference
        // shows.
        GeoprocessingLinearUnitsCentimeter = 0,
        GeoprocessingLinearUnitsDecimeter = 1,
        GeoprocessingLinearUnitsKilometer = 2,
        GeoprocessingLinearUnitsMeter = 3,
        GeoprocessingLinearUnitsMillimeter = 4,
        GeoprocessingLinearUnitsPoint = 5,
        GeoprocessingLinearUnitsUSNauticalMile = 6,
        GeoprocessingLinearUnitsUSSurveyFoot = 7,
        GeoprocessingLinearUnitsUSSurveyInch = 8,
        GeoprocessingLinearUnitsUSSurveyMile = 9,
        GeoprocessingLinearUnitsUSSurveyYard = 10
    };
    Q_ENUM(GeoprocessingLinearUnits)

    enum class GeoprocessingParameterDirection {
        GeoprocessingParameterDirectionInput = 0,
        GeoprocessingParameterDirectionOutput = 1
    };
    Q_ENUM(GeoprocessingParameterDirection)

    enum class GeoprocessingParameterType {
        // A Boolean is 0, so a zero-initialised parameter type looks like a real one.
        GeoprocessingParameterTypeGeoprocessingBoolean = 0,
        GeoprocessingParameterTypeGeoprocessingDataFile = 1,
        GeoprocessingParameterTypeGeoprocessingDate = 2,
        GeoprocessingParameterTypeGeoprocessingDouble = 3,
        GeoprocessingParameterTypeGeoprocessingFeatures = 4,
        GeoprocessingParameterTypeGeoprocessingLinearUnit = 5,
        GeoprocessingParameterTypeGeoprocessingLong = 6,
        GeoprocessingParameterTypeGeoprocessingMultiValue = 7,
        GeoprocessingParameterTypeGeoprocessingRaster = 8,
        GeoprocessingParameterTypeGeoprocessingString = 9,
        // Unknown is the last value, 10, and not -1, so a check for negative numbers does not find
        // it.
        GeoprocessingParameterTypeGeoprocessingUnknownParameter = 10
    };
    Q_ENUM(GeoprocessingParameterType)

    enum class AntialiasingMode {
        // Ordered from None to Best, so Fastest (1) lies below Fast (2). A greater number stands
        // for the better mode, not for the quicker one.
        AntialiasingModeNone = 0,
        AntialiasingModeFastest = 1,
        AntialiasingModeFast = 2,
        AntialiasingModeNormal = 3,
        AntialiasingModeBest = 4
    };
    Q_ENUM(AntialiasingMode)

    enum class DomainType {
        DomainTypeUnknown = -1,
        DomainTypeCodedValueDomain = 0,
        DomainTypeInheritedDomain = 1,
        DomainTypeRangeDomain = 2
    };
    Q_ENUM(DomainType)

    enum class DrawingTool {
        DrawingToolUnknown = -1,
        // The tools are in alphabetical order, so 0 is a real tool, the auto-complete polygon. "No
        // tool" is None (7), which in turn is not the same as Unknown (-1).
        DrawingToolAutoCompletePolygon = 0,
        DrawingToolCircle = 1,
        DrawingToolDownArrow = 2,
        DrawingToolEllipse = 3,
        DrawingToolFreeHand = 4,
        DrawingToolLeftArrow = 5,
        DrawingToolLine = 6,
        DrawingToolNone = 7,
        DrawingToolPoint = 8,
        DrawingToolPolygon = 9,
        DrawingToolRectangle = 10,
        DrawingToolRightArrow = 11,
        DrawingToolText = 12,
        DrawingToolTriangle = 13,
        DrawingToolUpArrow = 14
    };
    Q_ENUM(DrawingTool)

    enum class FieldType {
        FieldTypeUnknown = -1,
        FieldTypeInt16 = 0,
        FieldTypeInt32 = 1,
        // The number 2 is not used: GUID is 3 right after Int32 (1). From here on a key's value
        // differs from its position counted from Int16, so look names up by value and not by
        // index.
        FieldTypeGUID = 3,
        FieldTypeFloat32 = 4,
        FieldTypeFloat64 = 5,
        FieldTypeDate = 6,
        FieldTypeText = 7,
        FieldTypeOID = 8,
        FieldTypeGlobalID = 9,
        FieldTypeBlob = 10,
        FieldTypeGeometry = 11,
        FieldTypeRaster = 12,
        FieldTypeXml = 13
    };
    Q_ENUM(FieldType)

    enum class IdInfoType {
        IdInfoTypeIdInfo = 0,
        IdInfoTypeMapServiceLayerIdInfo = 1,
        IdInfoTypeUnknown = -1
    };
    Q_ENUM(IdInfoType)

    enum class TileImageFormat {
        // One below MapServiceImageFormat from PNG (0) to JPG (4). After that the two lists part:
        // 5 is MIXED here and JPG there.
        TileImageFormatPNG = 0,
        TileImageFormatPNG8 = 1,
        TileImageFormatPNG24 = 2,
        TileImageFormatPNG32 = 3,
        TileImageFormatJPG = 4,
        TileImageFormatMIXED = 5,
        // LERC compresses raster values, such as heights, and is not a picture format, so an
        // ordinary image decoder cannot read such a tile.
        TileImageFormatLERC = 6,
        TileImageFormatUnknown = -1
    };
    Q_ENUM(TileImageFormat)

    enum class LabelingPlacement {
        LabelingPlacementUnknown = -1,
        // The line placements form a grid of three rows (above, below, center) by five columns
        // (after, along, before, end, start), and the value is 5 * row + column. LineBelowEnd is 5
        // * 1 + 3 = 8 and LineCenterStart is 5 * 2 + 4 = 14.
        LabelingPlacementLineAboveAfter = 0,
        LabelingPlacementLineAboveAlong = 1,
        LabelingPlacementLineAboveBefore = 2,
        LabelingPlacementLineAboveEnd = 3,
        LabelingPlacementLineAboveStart = 4,
        LabelingPlacementLineBelowAfter = 5,
        LabelingPlacementLineBelowAlong = 6,
        LabelingPlacementLineBelowBefore = 7,
        LabelingPlacementLineBelowEnd = 8,
        LabelingPlacementLineBelowStart = 9,
        LabelingPlacementLineCenterAfter = 10,
        LabelingPlacementLineCenterAlong = 11,
        LabelingPlacementLineCenterBefore = 12,
        LabelingPlacementLineCenterEnd = 13,
        LabelingPlacementLineCenterStart = 14,
        // The point placements continue as a 3 by 3 grid from 15: the rows are above, below and
        // center, the columns center, left and right, and the value is 15 + 3 * row + column.
        // PointBelowRight is 15 + 3 + 2 = 20. In each name the vertical position comes first.
        LabelingPlacementPointAboveCenter = 15,
        LabelingPlacementPointAboveLeft = 16,
        LabelingPlacementPointAboveRight = 17,
        LabelingPlacementPointBelowCenter = 18,
        LabelingPlacementPointBelowLeft = 19,
        LabelingPlacementPointBelowRight = 20,
        LabelingPlacementPointCenterCenter = 21,
        LabelingPlacementPointCenterLeft = 22,
        LabelingPlacementPointCenterRight = 23,
        LabelingPlacementPolygonAlwaysHorizontal = 24
    };
    Q_ENUM(LabelingPlacement)

    enum class RelationshipCardinality {
        RelationshipCardinalityUnknown = -1,
        // Many-to-many, the loosest relation, is the zero value, and one-to-one is 2.
        RelationshipCardinalityManyToMany = 0,
        RelationshipCardinalityOneToMany = 1,
        RelationshipCardinalityOneToOne = 2
    };
    Q_ENUM(RelationshipCardinality)

    enum class RelationshipRole {
        RelationshipRoleUnknown = -1,
        // Destination is 0 and origin is 1, the reverse of the usual way to say "from origin to
        // destination". Use the keys, since bare numbers are easily mixed up here.
        RelationshipRoleDestination = 0,
        RelationshipRoleOrigin = 1
    };
    Q_ENUM(RelationshipRole)

    enum class ServiceType {
        ServiceTypeUnknown = -1,
        ServiceTypeFeatureService = 0,
        ServiceTypeImageService = 1,
        ServiceTypeMapService = 2
    };
    Q_ENUM(ServiceType)

    enum class TextAntialiasingMode {
        // Normal is 1 here but 3 in AntialiasingMode, so one stored number cannot serve both
        // settings.
        TextAntialiasingModeNone = 0,
        TextAntialiasingModeNormal = 1,
        TextAntialiasingModeForce = 2
    };
    Q_ENUM(TextAntialiasingMode)

    enum class TimeRelation {
        TimeRelationUnknown = -1,
        TimeRelationOverlaps = 0,
        TimeRelationAfterStartOverlapsEnd = 1,
        TimeRelationOverlapsStartWithinEnd = 2
    };
    Q_ENUM(TimeRelation)

    enum class TimeUnit {
        TimeUnitUnknown = -1,
        // The units are in alphabetical order, not by length: Days (1) is less than Hours (3), and
        // Seconds (7) is greater than Centuries (0). Finding the longer of two units takes a
        // table. Months, years and the units above them have no fixed number of days, so calendar
        // arithmetic is needed for them.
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
    Q_ENUM(TimeUnit)

    enum class FontDecoration {
        // None is 1 and LineThrough is 0, so a zero-initialised decoration strikes the text
        // through. Plain text needs None set explicitly.
        FontDecorationLineThrough = 0,
        FontDecorationNone = 1,
        FontDecorationUnderline = 2
    };
    Q_ENUM(FontDecoration)

    enum class FontStyle { FontStyleItalic = 0, FontStyleNormal = 1, FontStyleOblique = 2 };
    // Normal is 1 and a zero-initialised style is italic.
    Q_ENUM(FontStyle)

    enum class FontWeight { FontWeightBold = 0, FontWeightNormal = 1 };
    // As with the style, Normal is 1: a zero-initialised weight is bold.
    Q_ENUM(FontWeight)

    enum class HorizontalAlignment {
        // Plain numbers in alphabetical order, not the bits of Qt::Alignment, where left is 1,
        // right 2, centre 4 and justify 8. Casting Right (3) to the Qt type would set the bits for
        // left and right together, so map the keys one by one.
        HorizontalAlignmentCenter = 0,
        HorizontalAlignmentJustify = 1,
        HorizontalAlignmentLeft = 2,
        HorizontalAlignmentRight = 3
    };
    Q_ENUM(HorizontalAlignment)

    enum class RendererNormalizationType {
        // None comes last with 3, so a zero-initialised value normalises by field. Where no
        // normalisation is wanted, None must be set.
        RendererNormalizationTypeByField = 0,
        RendererNormalizationTypeByLog = 1,
        RendererNormalizationTypeByPercentOfTotal = 2,
        RendererNormalizationTypeNone = 3
    };
    Q_ENUM(RendererNormalizationType)

    enum class RendererClassificationMethod {
        // The method decides where the class breaks fall. For values from 0 to 100 in four
        // classes, equal interval breaks at 25, 50 and 75 whatever the data, while quantile places
        // the breaks so that the classes hold about the same number of values.
        RendererClassificationMethodDefinedInterval = 0,
        RendererClassificationMethodEqualInterval = 1,
        RendererClassificationMethodGeometricalInterval = 2,
        RendererClassificationMethodNaturalBreaks = 3,
        RendererClassificationMethodQuantile = 4,
        RendererClassificationMethodStandardDeviation = 5,
        RendererClassificationMethodManual = 6
    };
    Q_ENUM(RendererClassificationMethod)

    enum class RendererType {
        RendererTypeClassBreaksRenderer = 0,
        RendererTypeDictionaryRenderer = 1,
        RendererTypeSimpleRenderer = 2,
        RendererTypeUniqueValueRenderer = 3,
        // Unsupported (4) lies among the real renderers, so the range 0 to 5 is not a list of
        // usable ones. It also differs from Unknown (-1).
        RendererTypeUnsupportedRenderer = 4,
        RendererTypeHeatmapRenderer = 5,
        RendererTypeUnknown = -1
    };
    Q_ENUM(RendererType)

    enum class RotationType { RotationTypeArithmetic = 0, RotationTypeGeographic = 1 };
    Q_ENUM(RotationType)

    enum class SceneSymbolAnchorPosition {
        SceneSymbolAnchorPositionTop = 0,
        SceneSymbolAnchorPositionBottom = 1,
        SceneSymbolAnchorPositionCenter = 2,
        SceneSymbolAnchorPositionOrigin = 3
    };
    Q_ENUM(SceneSymbolAnchorPosition)

    enum class SimpleFillSymbolStyle {
        SimpleFillSymbolStyleBackwardDiagonal = 0,
        SimpleFillSymbolStyleCross = 1,
        SimpleFillSymbolStyleDiagonalCross = 2,
        SimpleFillSymbolStyleForwardDiagonal = 3,
        SimpleFillSymbolStyleHorizontal = 4,
        // Null is an ordinary style with the number 5, not an absent value. A zero-initialised
        // style is the backward diagonal hatch, so a solid fill (6) has to be set explicitly.
        SimpleFillSymbolStyleNull = 5,
        SimpleFillSymbolStyleSolid = 6,
        SimpleFillSymbolStyleVertical = 7
    };
    Q_ENUM(SimpleFillSymbolStyle)

    enum class SimpleLineSymbolStyle {
        // Not the numbers of Qt::PenStyle, where 0 is no pen, 1 solid and 2 dash; only Dot agrees
        // (3). A cast from Solid (5) would give Qt's dash-dot-dot line.
        SimpleLineSymbolStyleDash = 0,
        SimpleLineSymbolStyleDashDot = 1,
        SimpleLineSymbolStyleDashDotDot = 2,
        SimpleLineSymbolStyleDot = 3,
        SimpleLineSymbolStyleNull = 4,
        SimpleLineSymbolStyleSolid = 5
    };
    Q_ENUM(SimpleLineSymbolStyle)

    enum class SimpleMarkerSymbolStyle {
        // Flat markers and scene markers are numbered apart: a diamond is 2 here and 3 in
        // SimpleMarkerSceneSymbolStyle, and 1 is a cross here and a cube there.
        SimpleMarkerSymbolStyleCircle = 0,
        SimpleMarkerSymbolStyleCross = 1,
        SimpleMarkerSymbolStyleDiamond = 2,
        SimpleMarkerSymbolStyleSquare = 3,
        SimpleMarkerSymbolStyleTriangle = 4,
        SimpleMarkerSymbolStyleX = 5
    };
    Q_ENUM(SimpleMarkerSymbolStyle)

    enum class SimpleMarkerSceneSymbolStyle {
        SimpleMarkerSceneSymbolStyleCone = 0,
        SimpleMarkerSceneSymbolStyleCube = 1,
        SimpleMarkerSceneSymbolStyleCylinder = 2,
        SimpleMarkerSceneSymbolStyleDiamond = 3,
        SimpleMarkerSceneSymbolStyleSphere = 4,
        SimpleMarkerSceneSymbolStyleTetrahedron = 5
    };
    Q_ENUM(SimpleMarkerSceneSymbolStyle)

    enum class SymbolAngleAlignment { SymbolAngleAlignmentMap = 0, SymbolAngleAlignmentScreen = 1 };
    Q_ENUM(SymbolAngleAlignment)

    enum class SymbolType {
        SymbolTypeSimpleFillSymbol = 0,
        // The numbers cover 0 to 13 without a gap, but kinds that belong together can lie apart:
        // the fill symbols are 0 and 10, and the marker symbols 2 and 3. Test for a family by
        // naming its keys.
        SymbolTypePictureFillSymbol = 10,
        SymbolTypeSimpleLineSymbol = 1,
        SymbolTypeSimpleMarkerSymbol = 2,
        SymbolTypePictureMarkerSymbol = 3,
        SymbolTypeTextSymbol = 4,
        SymbolTypeSimpleMarkerSceneSymbol = 5,
        SymbolTypeModelSceneSymbol = 6,
        SymbolTypeDistanceCompositeSceneSymbol = 7,
        // Unsupported (8) and Unknown (-1) are two different answers, and a fallback for symbols
        // that cannot be handled has to consider both.
        SymbolTypeUnsupportedSymbol = 8,
        SymbolTypeCompositeSymbol = 9,
        SymbolTypeMultilayerPointSymbol = 11,
        SymbolTypeMultilayerPolylineSymbol = 12,
        SymbolTypeMultilayerPolygonSymbol = 13,
        SymbolTypeUnknown = -1
    };
    Q_ENUM(SymbolType)

    enum class VerticalAlignment {
        // Like HorizontalAlignment these are plain numbers. In Qt the two directions are combined
        // with | in one value; here that would mix them up, since Bottom and Justify are both 1.
        // Keep them in two variables.
        VerticalAlignmentBaseline = 0,
        VerticalAlignmentBottom = 1,
        VerticalAlignmentMiddle = 2,
        VerticalAlignmentTop = 3
    };
    Q_ENUM(VerticalAlignment)

    enum class SymbolStyleType {
        SymbolStyleTypeDictionarySymbolStyle = 0,
        SymbolStyleTypeSymbolStyle = 1,
        SymbolStyleTypeUnknown = -1
    };
    Q_ENUM(SymbolStyleType)

    enum class SimpleLineSymbolMarkerStyle {
        SimpleLineSymbolMarkerStyleNone = 0,
        SimpleLineSymbolMarkerStyleArrow = 1
    };
    Q_ENUM(SimpleLineSymbolMarkerStyle)

    enum class SimpleLineSymbolMarkerPlacement {
        // Positions, not bits: Begin is 0 and End is 1, so combining them with | gives End alone.
        // Both ends need BeginAndEnd (2).
        SimpleLineSymbolMarkerPlacementBegin = 0,
        SimpleLineSymbolMarkerPlacementEnd = 1,
        SimpleLineSymbolMarkerPlacementBeginAndEnd = 2
    };
    Q_ENUM(SimpleLineSymbolMarkerPlacement)

    enum class AttributeUnit {
        // One list for several quantities: 1 to 10 are lengths, 11 is an angle and 12 to 15 are
        // times. Check that two units are of the same quantity before converting between them.
        // Unknown is 0 here.
        AttributeUnitUnknown = 0,
        AttributeUnitInches = 1,
        AttributeUnitFeet = 2,
        AttributeUnitYards = 3,
        AttributeUnitMiles = 4,
        AttributeUnitMillimeters = 5,
        AttributeUnitCentimeters = 6,
        AttributeUnitDecimeters = 7,
        AttributeUnitMeters = 8,
        AttributeUnitKilometers = 9,
        AttributeUnitNauticalMiles = 10,
        AttributeUnitDecimalDegrees = 11,
        AttributeUnitSeconds = 12,
        AttributeUnitMinutes = 13,
        AttributeUnitHours = 14,
        AttributeUnitDays = 15
    };
    Q_ENUM(AttributeUnit)

    enum class BarrierType { BarrierTypeRestriction = 0, BarrierTypeCostAdjustment = 1 };
    // A restriction closes the way, while a cost adjustment leaves it open at a different cost;
    // the closed kind is the zero value.
    Q_ENUM(BarrierType)

    enum class CurbApproach {
        // EitherSide is 0, so a zero-initialised approach accepts both sides. Unknown is the
        // highest value, 4, not -1.
        CurbApproachEitherSide = 0,
        CurbApproachLeftSide = 1,
        CurbApproachRightSide = 2,
        CurbApproachNoUturn = 3,
        CurbApproachUnknown = 4
    };
    Q_ENUM(CurbApproach)

    enum class DirectionManeuverType {
        // Unknown is 0 and the maneuvers run from 1 to 31 without a gap, so a lookup table indexed
        // by the value needs 32 entries, the first one for Unknown.
        DirectionManeuverTypeUnknown = 0,
        DirectionManeuverTypeStop = 1,
        DirectionManeuverTypeStraight = 2,
        DirectionManeuverTypeBearLeft = 3,
        DirectionManeuverTypeBearRight = 4,
        DirectionManeuverTypeTurnLeft = 5,
        DirectionManeuverTypeTurnRight = 6,
        DirectionManeuverTypeSharpLeft = 7,
        DirectionManeuverTypeSharpRight = 8,
        DirectionManeuverTypeUTurn = 9,
        DirectionManeuverTypeFerry = 10,
        DirectionManeuverTypeRoundabout = 11,
        DirectionManeuverTypeHighwayMerge = 12,
        DirectionManeuverTypeHighwayExit = 13,
        DirectionManeuverTypeHighwayChange = 14,
        DirectionManeuverTypeForkCenter = 15,
        DirectionManeuverTypeForkLeft = 16,
        DirectionManeuverTypeForkRight = 17,
        DirectionManeuverTypeDepart = 18,
        DirectionManeuverTypeTripItem = 19,
        DirectionManeuverTypeEndOfFerry = 20,
        // Here the right side comes first (21, then 22), whereas the bear, turn, sharp and fork
        // pairs put left first, such as TurnLeft 5 and TurnRight 6. Code that swaps sides by
        // adding or subtracting one would get the ramps wrong.
        DirectionManeuverTypeRampRight = 21,
        DirectionManeuverTypeRampLeft = 22,
        // Two turns in quick succession, named in driving order: LeftRight (23) is first left,
        // then right. The list goes on with 24 right-left, 25 right-right and 26 left-left, so the
        // order is not regular.
        DirectionManeuverTypeTurnLeftRight = 23,
        DirectionManeuverTypeTurnRightLeft = 24,
        DirectionManeuverTypeTurnRightRight = 25,
        DirectionManeuverTypeTurnLeftLeft = 26,
        DirectionManeuverTypePedestrianRamp = 27,
        DirectionManeuverTypeElevator = 28,
        DirectionManeuverTypeEscalator = 29,
        DirectionManeuverTypeStairs = 30,
        DirectionManeuverTypeDoorPassage = 31
    };
    Q_ENUM(DirectionManeuverType)

    enum class DirectionMessageType {
        // There is no Unknown key, and 0 is a real type, Length, so the type has to be set before
        // it is read.
        DirectionMessageTypeLength = 0,
        DirectionMessageTypeTime = 1,
        DirectionMessageTypeSummary = 2,
        DirectionMessageTypeTimeWindow = 3,
        DirectionMessageTypeViolationTime = 4,
        DirectionMessageTypeWaitTime = 5,
        DirectionMessageTypeServiceTime = 6,
        DirectionMessageTypeEstimatedArrivalTime = 7,
        DirectionMessageTypeCumulativeLength = 8,
        DirectionMessageTypeStreetName = 9,
        DirectionMessageTypeAlternativeName = 10,
        DirectionMessageTypeBranch = 11,
        DirectionMessageTypeToward = 12,
        DirectionMessageTypeCrossStreet = 13,
        DirectionMessageTypeExit = 14
    };
    Q_ENUM(DirectionMessageType)

    enum class DirectionsStyle {
        DirectionsStyleDesktop = 0,
        DirectionsStyleNavigation = 1,
        DirectionsStyleCampus = 2
    };
    Q_ENUM(DirectionsStyle)

    enum class LocationStatus {
        // A non-zero value does not mean success: 1 and 2 are located results, but NotReached (3)
        // is a failure like NotLocated (0).
        LocationStatusNotLocated = 0,
        LocationStatusOnClosest = 1,
        LocationStatusOnClosestNotRestricted = 2,
        LocationStatusNotReached = 3
    };
    Q_ENUM(LocationStatus)

    enum class RouteShapeType {
        RouteShapeTypeNone = 0,
        RouteShapeTypeStraightLine = 1,
        RouteShapeTypeTrueShapeWithMeasures = 2
    };
    Q_ENUM(RouteShapeType)

    enum class UTurnPolicy {
        // The values behave like two bits: dead ends 1, intersections 2, and both 1 | 2 = 3. A
        // test with & 1 therefore finds the two policies that allow U-turns at dead ends, after a
        // cast to int.
        UTurnPolicyNotAllowed = 0,
        UTurnPolicyAllowedAtDeadEnds = 1,
        UTurnPolicyAllowedAtIntersections = 2,
        UTurnPolicyAllowedAtDeadEndsAndIntersections = 3
    };
    Q_ENUM(UTurnPolicy)

    enum class StopType { StopTypeStop = 0, StopTypeWaypoint = 1, StopTypeRestBreak = 2 };
    Q_ENUM(StopType)

    enum class StartTimeUsage { StartTimeUsageDepartureTime = 0, StartTimeUsageArrivalTime = 1 };
    // Decides how a given time is read. For a trip of 30 minutes and a time of 10:00, travel
    // starts at 10:00 under 0 and at 9:30 under 1.
    Q_ENUM(StartTimeUsage)

    enum class TravelDirection { TravelDirectionFromFacility = 0, TravelDirectionToFacility = 1 };
    // The direction matters where one-way streets or turn rules make the way there differ from the
    // way back, so both directions can give different areas and times. Travel away from the
    // facility is the zero value.
    Q_ENUM(TravelDirection)

    enum class ServiceAreaPolygonDetail {
        // The numbers rise with the detail, so they can be compared; the zero value is the
        // coarsest.
        ServiceAreaPolygonDetailGeneralized = 0,
        ServiceAreaPolygonDetailStandard = 1,
        ServiceAreaPolygonDetailHigh = 2
    };
    Q_ENUM(ServiceAreaPolygonDetail)

    enum class ServiceAreaOverlapGeometry {
        // Where areas of several facilities cover the same ground, 0 lets them lie over one
        // another, 1 merges them and 2 divides the ground between them.
        ServiceAreaOverlapGeometryOverlap = 0,
        ServiceAreaOverlapGeometryDissolve = 1,
        ServiceAreaOverlapGeometrySplit = 2
    };
    Q_ENUM(ServiceAreaOverlapGeometry)

    enum class ServiceAreaPolygonCutoffGeometry {
        // With cutoffs of 5 and 10 minutes, the outer polygon covers 5 to 10 minutes as a ring and
        // 0 to 10 minutes as a disk. Disks of one facility therefore lie over one another, so
        // their areas must not be added up.
        ServiceAreaPolygonCutoffGeometryRings = 0,
        ServiceAreaPolygonCutoffGeometryDisks = 1
    };
    Q_ENUM(ServiceAreaPolygonCutoffGeometry)

    enum class JobType {
        JobTypeUnknown = -1,
        JobTypeGenerateGeodatabaseJob = 0,
        JobTypeSyncGeodatabaseJob = 1,
        JobTypeExportTileCacheJob = 2,
        JobTypeEstimateTileCacheSizeJob = 3,
        JobTypeGeoprocessingJob = 4,
        JobTypeGenerateOfflineMapJob = 5,
        JobTypeExportVectorTilesJob = 6,
        JobTypeOfflineMapSyncJob = 7,
        JobTypeDownloadPreplannedOfflineMapJob = 8
    };
    Q_ENUM(JobType)

    enum class JobMessageSeverity {
        // The numbers rise with the severity, so >= 1 selects warnings and errors. Unknown is -1
        // and falls below Info in such a test.
        JobMessageSeverityInfo = 0,
        JobMessageSeverityWarning = 1,
        JobMessageSeverityError = 2,
        JobMessageSeverityUnknown = -1
    };
    Q_ENUM(JobMessageSeverity)

    enum class JobMessageSource { JobMessageSourceClient = 0, JobMessageSourceService = 1 };
    Q_ENUM(JobMessageSource)

    enum class JobStatus {
        // Succeeded (3) and Failed (4) are the end states, so >= 3 tells that a job is over.
        // Paused (2) is above Started (1) but is not an end.
        JobStatusNotStarted = 0,
        JobStatusStarted = 1,
        JobStatusPaused = 2,
        JobStatusSucceeded = 3,
        JobStatusFailed = 4
    };
    Q_ENUM(JobStatus)

    enum class AttachmentSyncDirection {
        // Not numbered like SyncDirection: Upload is 1 here, where that enumeration has Download,
        // and Bidirectional is 2 here, where it has Upload. A cast would change the direction of
        // the transfer, so translate by name.
        AttachmentSyncDirectionNone = 0,
        AttachmentSyncDirectionUpload = 1,
        AttachmentSyncDirectionBidirectional = 2
    };
    Q_ENUM(AttachmentSyncDirection)

    enum class SyncDirection {
        // The values act as two bits: download 1, upload 2, and both 1 | 2 = 3. This does not hold
        // for AttachmentSyncDirection.
        SyncDirectionNone = 0,
        SyncDirectionDownload = 1,
        SyncDirectionUpload = 2,
        SyncDirectionBidirectional = 3
    };
    Q_ENUM(SyncDirection)

    enum class SyncModel { SyncModelNone = 0, SyncModelGeodatabase = 1, SyncModelLayer = 2 };
    // Under the geodatabase model the data is synchronised as a whole, under the layer model layer
    // by layer; 0 stands for neither.
    Q_ENUM(SyncModel)

    enum class GenerateLayerQueryOption {
        GenerateLayerQueryOptionUnknown = -1,
        // All is 0 and None is 1, so a zero-initialised option asks for everything, and a truth
        // test on the number would read the wrong way round.
        GenerateLayerQueryOptionAll = 0,
        GenerateLayerQueryOptionNone = 1,
        GenerateLayerQueryOptionUseFilter = 2
    };
    Q_ENUM(GenerateLayerQueryOption)

    enum class AnalysisType {
        AnalysisTypeUnknown = -1,
        // 0 has no key. The kinds tied to a geoelement lie two above those tied to a location:
        // viewshed 1 and 3, line of sight 2 and 4. The distance measurement (5) has a location
        // form only.
        AnalysisTypeLocationViewshed = 1,
        AnalysisTypeLocationLineOfSight = 2,
        AnalysisTypeGeoElementViewshed = 3,
        AnalysisTypeGeoElementLineOfSight = 4,
        AnalysisTypeLocationDistanceMeasurement = 5
    };
    Q_ENUM(AnalysisType)

    enum class AtmosphereEffect {
        AtmosphereEffectNone = 0,
        AtmosphereEffectHorizonOnly = 1,
        AtmosphereEffectRealistic = 2
    };
    Q_ENUM(AtmosphereEffect)

    enum class ElevationSourceType {
        // Unknown is 0 here, so a check for negative values would not find it.
        ElevationSourceTypeUnknown = 0,
        ElevationSourceTypeTerrikTiledElevationSource = 1,
        ElevationSourceTypeRasterElevationSource = 2
    };
    Q_ENUM(ElevationSourceType)

    enum class ExtrusionMode {
        // None is 0, so a non-zero mode means that extrusion is on.
        ExtrusionModeNone = 0,
        ExtrusionModeMinimum = 1,
        ExtrusionModeMaximum = 2,
        ExtrusionModeAbsoluteHeight = 3,
        ExtrusionModeBaseHeight = 4
    };
    Q_ENUM(ExtrusionMode)

    enum class LightingMode {
        // Each step adds to the one before: no light, light, light with shadows. A test for >= 1
        // tells whether light is on.
        LightingModeNoLight = 0,
        LightingModeLight = 1,
        LightingModeLightAndShadows = 2
    };
    Q_ENUM(LightingMode)

    enum class SceneLocationVisibility {
        // Visible is 0 and the other values give a reason why the location is not seen, so a truth
        // test on the number is true for hidden locations.
        SceneLocationVisibilityVisible = 0,
        SceneLocationVisibilityHiddenByBaseSurface = 1,
        SceneLocationVisibilityHiddenByEarth = 2,
        SceneLocationVisibilityHiddenByElevation = 3,
        SceneLocationVisibilityNotOnScreen = 4
    };
    Q_ENUM(SceneLocationVisibility)

    enum class SurfacePlacement {
        // For an object with a height of 50 over ground that lies at 200: draped puts it on the
        // ground at 200, absolute at 50 and thus below the ground, relative at 250. Changing the
        // placement without adapting the height moves the object.
        SurfacePlacementDraped = 0,
        SurfacePlacementAbsolute = 1,
        SurfacePlacementRelative = 2
    };
    Q_ENUM(SurfacePlacement)

    enum class SceneViewTilingScheme {
        SceneViewTilingSchemeGeographic = 0,
        SceneViewTilingSchemeWebMercator = 1
    };
    Q_ENUM(SceneViewTilingScheme)

    enum class LineOfSightTargetVisibility {
        // Visible is 0, so a zero-initialised result claims a clear line of sight. Unknown is 2
        // and not -1; initialise with it until a result is there.
        LineOfSightTargetVisibilityVisible = 0,
        LineOfSightTargetVisibilityObstructed = 1,
        LineOfSightTargetVisibilityUnknown = 2
    };
    Q_ENUM(LineOfSightTargetVisibility)

    enum class CameraControllerType {
        CameraControllerTypeUnknown = -1,
        // The known controllers start at 1, so 0 has no key and is not the same as Unknown (-1).
        CameraControllerTypeGlobe = 1,
        CameraControllerTypeOrbitGeoElement = 2,
        CameraControllerTypeOrbitLocation = 3
    };
    Q_ENUM(CameraControllerType)

    enum class ErrorDomainType {
        ErrorDomainTypeUnknown = -1,
        ErrorDomainTypeTerrikRuntime = 0,
        ErrorDomainTypeTerrikServer = 1
    };
    Q_ENUM(ErrorDomainType)

    enum class ExtendedErrorType {
        // None is -1 and 0 is a network error. A test for non-zero would report None as an error
        // and miss network errors; compare with None instead.
        ExtendedErrorTypeNone = -1,
        ExtendedErrorTypeNetworkError = 0,
        ExtendedErrorTypeFileIOError = 1
    };
    Q_ENUM(ExtendedErrorType)

    enum class RasterType {
        RasterTypeRaster = 0,
        RasterTypeMosaicDatasetRaster = 1,
        // This key and the next share the value 2 and differ only in the case of one letter. They
        // compare equal, a switch cannot have a case for both, and looking up the name for 2 can
        // return just one of them.
        RasterTypeGeopackageRaster = 2,
        RasterTypeGeoPackageRaster = 2,
        RasterTypeImageServiceRaster = 3,
        RasterTypeUnknown = -1
    };
    Q_ENUM(RasterType)

    enum class RasterRendererType {
        RasterRendererTypeRasterRenderer = 0,
        RasterRendererTypeBlendRenderer = 1,
        RasterRendererTypeColormapRenderer = 2,
        RasterRendererTypeHillshadeRenderer = 3,
        RasterRendererTypeRgbRenderer = 4,
        RasterRendererTypeStretchRenderer = 5
    };
    Q_ENUM(RasterRendererType)

    enum class StretchParametersType {
        StretchParametersTypeUnknown = -1,
        StretchParametersTypeMinMaxStretchParameters = 0,
        StretchParametersTypeStandardDeviationStretchParameters = 1,
        StretchParametersTypeHistogramEqualizationStretchParameters = 2,
        StretchParametersTypePercentClipStretchParameters = 3
    };
    Q_ENUM(StretchParametersType)

    enum class PansharpenType {
        // None is -1, so 0 already selects a method, IHS; leaving pansharpening off needs the key
        // set explicitly.
        PansharpenTypeNone = -1,
        PansharpenTypeIhs = 0,
        PansharpenTypeBrovey = 1,
        PansharpenTypeMean = 2,
        PansharpenTypeQelvo = 3,
        PansharpenTypeGramSchmidt = 4
    };
    Q_ENUM(PansharpenType)

    enum class SlopeType {
        // Degree and PercentRise give different numbers for one slope: 45 degrees is a rise of 100
        // percent, and the percentage grows without limit towards the vertical. None is -1, so 0
        // already selects degrees.
        SlopeTypeNone = -1,
        SlopeTypeDegree = 0,
        SlopeTypePercentRise = 1,
        SlopeTypeScaled = 2
    };
    Q_ENUM(SlopeType)

    enum class PixelType {
        PixelTypeUnknown = -1,
        // The number is a position, not a size: Uint16 is 5 and Int16 is 6. The first three kinds
        // are smaller than a byte, so eight pixels of Uint1 fit in one byte, and a buffer size has
        // to be computed in bits and rounded up.
        PixelTypeUint1 = 0,
        PixelTypeUint2 = 1,
        PixelTypeUint4 = 2,
        PixelTypeUint8 = 3,
        PixelTypeInt8 = 4,
        PixelTypeUint16 = 5,
        PixelTypeInt16 = 6,
        PixelTypeUint32 = 7,
        PixelTypeInt32 = 8,
        PixelTypeFloat32 = 9,
        PixelTypeFloat64 = 10
    };
    Q_ENUM(PixelType)

    enum class AddRastersParametersType {
        AddRastersParametersTypeAddRastersParameters = 0,
        AddRastersParametersTypeFrameCameraAddRastersParameters = 1
    };
    Q_ENUM(AddRastersParametersType)

    enum class ReturnLayerAttachmentOption {
        // Plain choices, not bits: AllLayers (1) already covers what 2 and 3 select separately,
        // and 2 | 3 would simply give 3, the editable layers.
        ReturnLayerAttachmentOptionNone = 0,
        ReturnLayerAttachmentOptionAllLayers = 1,
        ReturnLayerAttachmentOptionReadOnlyLayers = 2,
        ReturnLayerAttachmentOptionEditableLayers = 3
    };
    Q_ENUM(ReturnLayerAttachmentOption)

    enum class OfflineMapParametersType {
        OfflineMapParametersTypeUnknown = -1,
        // Numbered apart from the matching jobs in JobType: vector tiles are 1 here and 6 there,
        // while the geodatabase (0) and the tile cache (2) happen to agree. Map by name.
        OfflineMapParametersTypeGenerateGeodatabase = 0,
        OfflineMapParametersTypeExportVectorTiles = 1,
        OfflineMapParametersTypeExportTileCache = 2
    };
    Q_ENUM(OfflineMapParametersType)

    enum class DestinationTableRowFilter {
        // All rows are the zero value, so limiting a table to its related rows has to be asked
        // for.
        DestinationTableRowFilterAll = 0,
        DestinationTableRowFilterRelatedOnly = 1
    };
    Q_ENUM(DestinationTableRowFilter)

    enum class EncAreaSymbolizationType {
        // The two values are 4 and 5, so a zero-initialised variable holds neither; give it one of
        // the keys before use.
        EncAreaSymbolizationTypePlain = 4,
        EncAreaSymbolizationTypeSymbolized = 5
    };
    Q_ENUM(EncAreaSymbolizationType)

    enum class EncColorScheme { EncColorSchemeDay = 1, EncColorSchemeDusk = 2, EncColorSchemeNight = 3 };
    // Starts at 1, so 0 is no scheme and has to be replaced by a key before use.
    Q_ENUM(EncColorScheme)

    enum class EncDisplayDepthUnits {
        // Also starts at 1. A depth of 10 m reads as about 32.8 ft or 5.5 fathoms, so a displayed
        // number must always go with its unit.
        EncDisplayDepthUnitsMeters = 1,
        EncDisplayDepthUnitsFeet = 2,
        EncDisplayDepthUnitsFathoms = 3
    };
    Q_ENUM(EncDisplayDepthUnits)

    enum class EncPointSymbolizationType {
        // Simplified is declared first but is 2. Together with the area types these use 1, 2, 4
        // and 5, so a number from one enumeration has no key in the other.
        EncPointSymbolizationTypeSimplified = 2,
        EncPointSymbolizationTypePaperChart = 1
    };
    Q_ENUM(EncPointSymbolizationType)
};

// Stands outside the class because the operators are free functions on the finished type. With it,
// combining two statuses with | gives LayerViewStatusFlags; without it the result would be a plain
// int, which does not convert to the flags type by itself.
Q_DECLARE_OPERATORS_FOR_FLAGS(QmlEnums::LayerViewStatusFlags)
