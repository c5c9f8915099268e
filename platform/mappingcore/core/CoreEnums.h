#pragma once

#include <QObject>

// Enumerations of the core library. Each has the name, keys and values of the mapping API's
// enumeration of the same name, so values pass between the two unchanged.
namespace Qelvo {
namespace TerrikRuntime {
Q_NAMESPACE

enum class LoadStatus {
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
    ExtendedErrorTypeNone = -1,
    ExtendedErrorTypeNetworkError = 0,
    ExtendedErrorTypeFileIOError = 1
};
Q_ENUM_NS(ExtendedErrorType)

enum class GeometryType {
    GeometryTypeUnknown = -1,
    GeometryTypePoint = 1,
    GeometryTypeEnvelope = 2,
    GeometryTypeMultipoint = 5,
    GeometryTypePolyline = 3,
    GeometryTypePolygon = 4
};
Q_ENUM_NS(GeometryType)

enum class SegmentType { SegmentTypeLineSegment = 1, SegmentTypeUnknown = -1 };
Q_ENUM_NS(SegmentType)

enum class UnitType {
    UnitTypeLinearUnit = 0,
    UnitTypeAngularUnit = 1,
    UnitTypeAreaUnit = 2,
    UnitTypeUnknown = -1
};
Q_ENUM_NS(UnitType)

enum class LinearUnitId {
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
    AngularUnitIdDegrees = 9102,
    AngularUnitIdGrads = 9105,
    AngularUnitIdRadians = 9101,
    AngularUnitIdMinutes = 9103,
    AngularUnitIdSeconds = 9104
};
Q_ENUM_NS(AngularUnitId)

enum class AreaUnitId {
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
Q_ENUM_NS(AreaUnitId)

enum class SortOrder { SortOrderAscending = 0, SortOrderDescending = 1 };
Q_ENUM_NS(SortOrder)

enum class SpatialRelationship {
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
    SpatialRelationshipEnvelopeIntersects = 9,
    SpatialRelationshipIndexIntersects = 10
};
Q_ENUM_NS(SpatialRelationship)

enum class DrawStatus { DrawStatusInProgress = 0, DrawStatusCompleted = 1 };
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

} // namespace TerrikRuntime
} // namespace Qelvo
