/*
 * Publishes the geocoding, network analysis, geoprocessing and job classes to QML under the module
 * uri its caller passes in. It is one straight run of QmlRegistration calls that keeps no state of
 * its own. The call chosen decides whether QML may declare the type, only refer to it, or use it
 * as a singleton, and the number after uri is the minor version that introduces the entry. A class
 * whose QML interface grew is listed again under the same name, with the later minor given both as
 * template argument and as version.
 */
#include "QmlUtils2.h"

#include "QmlBarriers.h"
#include "QmlClosestFacilityTask.h"
#include "QmlDirectionManeuverListModel.h"
#include "QmlFacilities.h"
#include "QmlFacilityParameters.h"
#include "QmlFacilityResults.h"
#include "QmlGeocodeParameters.h"
#include "QmlGeocodeResult.h"
#include "QmlGeoprocessingBoolean.h"
#include "QmlGeoprocessingDataFile.h"
#include "QmlGeoprocessingDate.h"
#include "QmlGeoprocessingDouble.h"
#include "QmlGeoprocessingFeatureSet.h"
#include "QmlGeoprocessingFeatures.h"
#include "QmlGeoprocessingJob.h"
#include "QmlGeoprocessingLinearUnit.h"
#include "QmlGeoprocessingLong.h"
#include "QmlGeoprocessingMultiValue.h"
#include "QmlGeoprocessingParameter.h"
#include "QmlGeoprocessingParameterInfo.h"
#include "QmlGeoprocessingParameters.h"
#include "QmlGeoprocessingRaster.h"
#include "QmlGeoprocessingResult.h"
#include "QmlGeoprocessingString.h"
#include "QmlGeoprocessingTask.h"
#include "QmlGeoprocessingTaskInfo.h"
#include "QmlGeoprocessingUnknownParameter.h"
#include "QmlLocatorAttribute.h"
#include "QmlLocatorInfo.h"
#include "QmlLocatorTask.h"
#include "QmlNetworkLocation.h"
#include "QmlRegistration.h"
#include "QmlReverseGeocodeParameters.h"
#include "QmlRouteParameters.h"
#include "QmlRouteResult.h"
#include "QmlRouteTask.h"
#include "QmlRouteTaskInfo.h"
#include "QmlRouteTaskUtility.h"
#include "QmlServiceAreaTask.h"
#include "QmlStop.h"
#include "QmlSuggestListModel.h"
#include "QmlSuggestParameters.h"
#include "QmlSuggestResult.h"
#include "QmlTravelMode.h"

// The uri has to be the one used for the rest of the module, or these types end up in a different
// import. When a class gains members in a later minor, add a line and keep the older ones, since
// applications that import an older version resolve the name through them.
void QmlUtils2::registerTypes(const char *uri)
{
    // Geocoding; requestConfiguration of LocatorTask came with 100.1.
    QmlRegistration::creatable<QmlLocatorTask>(uri, 0, "LocatorTask");
    // The template argument is the revision of the class's members that this entry exposes, so it
    // has to match the minor beside it. An import of 100.0 gets the entry above, without
    // requestConfiguration, while 100.1 and later get this one.
    QmlRegistration::creatable<QmlLocatorTask, 1>(uri, 1, "LocatorTask");
    // One entry at minor 0 is enough for a class with no later revision, because QML falls back to
    // the highest entry not above the imported minor: an import of 100.3 still finds this one.
    QmlRegistration::creatable<QmlGeocodeParameters>(uri, 0, "GeocodeParameters");
    QmlRegistration::creatable<QmlReverseGeocodeParameters>(uri, 0, "ReverseGeocodeParameters");
    QmlRegistration::creatable<QmlSuggestParameters>(uri, 0, "SuggestParameters");
    // Uncreatable types are registered so that QML knows the name and can work with objects handed
    // to it from C++; declaring one in QML is an error.
    QmlRegistration::uncreatable<QmlGeocodeResult>(uri, 0, "GeocodeResult");
    QmlRegistration::uncreatable<QmlSuggestResult>(uri, 0, "SuggestResult");
    QmlRegistration::uncreatable<QmlLocatorInfo>(uri, 0, "LocatorInfo");
    QmlRegistration::uncreatable<QmlLocatorAttribute>(uri, 0, "LocatorAttribute");
    QmlRegistration::uncreatable<QmlSuggestListModel>(uri, 0, "SuggestListModel");

    // Network analysis.
    QmlRegistration::creatable<QmlRouteTask>(uri, 0, "RouteTask");
    QmlRegistration::creatable<QmlRouteTask, 1>(uri, 1, "RouteTask");
    // Minor 2 has no entry for this class, so an import of 100.2 resolves to revision 1, and one
    // of 100.3 or later to revision 3.
    QmlRegistration::creatable<QmlRouteTask, 3>(uri, 3, "RouteTask");
    QmlRegistration::uncreatable<QmlRouteTaskInfo>(uri, 0, "RouteTaskInfo");
    // Unlike GeocodeParameters, this cannot be declared in QML, so a script has to obtain its
    // instance from C++. The closest facility and service area parameters follow the same rule.
    QmlRegistration::uncreatable<QmlRouteParameters>(uri, 0, "RouteParameters");
    QmlRegistration::creatable<QmlStop>(uri, 0, "Stop");
    QmlRegistration::creatable<QmlStop, 1>(uri, 1, "Stop");
    QmlRegistration::creatable<QmlNetworkLocation>(uri, 0, "NetworkLocation");
    QmlRegistration::creatable<QmlSourceObjectPosition>(uri, 0, "SourceObjectPosition");
    QmlRegistration::creatable<QmlSourceObjectPosition, 3>(uri, 3, "SourceObjectPosition");
    QmlRegistration::creatable<QmlPointBarrier>(uri, 0, "PointBarrier");
    QmlRegistration::creatable<QmlPointBarrier, 3>(uri, 3, "PointBarrier");
    QmlRegistration::creatable<QmlPolylineBarrier>(uri, 0, "PolylineBarrier");
    QmlRegistration::creatable<QmlPolylineBarrier, 3>(uri, 3, "PolylineBarrier");
    QmlRegistration::creatable<QmlPolygonBarrier>(uri, 0, "PolygonBarrier");
    QmlRegistration::creatable<QmlPolygonBarrier, 3>(uri, 3, "PolygonBarrier");
    QmlRegistration::creatable<QmlTravelMode>(uri, 0, "TravelMode");
    QmlRegistration::creatable<QmlAttributeParameterValue>(uri, 0, "AttributeParameterValue");
    QmlRegistration::uncreatable<QmlCostAttribute>(uri, 0, "CostAttribute");
    QmlRegistration::uncreatable<QmlRestrictionAttribute>(uri, 0, "RestrictionAttribute");
    QmlRegistration::uncreatable<QmlRouteResult>(uri, 0, "RouteResult");
    QmlRegistration::uncreatable<QmlRouteResult, 2>(uri, 2, "RouteResult");
    QmlRegistration::uncreatable<QmlRoute>(uri, 0, "Route");
    QmlRegistration::uncreatable<QmlDirectionManeuver>(uri, 0, "DirectionManeuver");
    QmlRegistration::uncreatable<QmlDirectionManeuver, 2>(uri, 2, "DirectionManeuver");
    QmlRegistration::uncreatable<QmlDirectionEvent>(uri, 0, "DirectionEvent");
    QmlRegistration::uncreatable<QmlDirectionMessage>(uri, 0, "DirectionMessage");
    QmlRegistration::uncreatable<QmlDirectionManeuverListModel>(uri, 0, "DirectionManeuverListModel");
    // The name starts at minor 1, so an import of 100.0 does not know it. This first entry needs
    // no template argument; the next one exposes what revision 2 adds.
    QmlRegistration::creatable<QmlClosestFacilityTask>(uri, 1, "ClosestFacilityTask");
    QmlRegistration::creatable<QmlClosestFacilityTask, 2>(uri, 2, "ClosestFacilityTask");
    QmlRegistration::creatable<QmlServiceAreaTask>(uri, 1, "ServiceAreaTask");
    QmlRegistration::creatable<QmlServiceAreaTask, 2>(uri, 2, "ServiceAreaTask");
    QmlRegistration::uncreatable<QmlClosestFacilityTaskInfo>(uri, 1, "ClosestFacilityTaskInfo");
    QmlRegistration::uncreatable<QmlServiceAreaTaskInfo>(uri, 1, "ServiceAreaTaskInfo");
    QmlRegistration::uncreatable<QmlClosestFacilityParameters>(uri, 1, "ClosestFacilityParameters");
    QmlRegistration::uncreatable<QmlServiceAreaParameters>(uri, 1, "ServiceAreaParameters");
    QmlRegistration::creatable<QmlFacility>(uri, 1, "Facility");
    QmlRegistration::creatable<QmlIncident>(uri, 1, "Incident");
    QmlRegistration::creatable<QmlServiceAreaFacility>(uri, 1, "ServiceAreaFacility");
    QmlRegistration::uncreatable<QmlClosestFacilityResult>(uri, 1, "ClosestFacilityResult");
    QmlRegistration::uncreatable<QmlClosestFacilityRoute>(uri, 1, "ClosestFacilityRoute");
    QmlRegistration::uncreatable<QmlServiceAreaResult>(uri, 1, "ServiceAreaResult");
    QmlRegistration::uncreatable<QmlServiceAreaPolygon>(uri, 1, "ServiceAreaPolygon");
    QmlRegistration::uncreatable<QmlServiceAreaPolyline>(uri, 1, "ServiceAreaPolyline");
    // As a singleton it is used through its type name and not declared as an object, and it takes
    // an import of 100.3 or later.
    QmlRegistration::singleton<QmlRouteTaskUtility>(uri, 3, "RouteTaskUtility");

    // Geoprocessing.
    QmlRegistration::uncreatable<QmlGeoprocessingParameter>(uri, 0, "GeoprocessingParameter");
    QmlRegistration::creatable<QmlGeoprocessingBoolean>(uri, 0, "GeoprocessingBoolean");
    QmlRegistration::creatable<QmlGeoprocessingDate>(uri, 0, "GeoprocessingDate");
    QmlRegistration::creatable<QmlGeoprocessingDouble>(uri, 0, "GeoprocessingDouble");
    QmlRegistration::creatable<QmlGeoprocessingLong>(uri, 0, "GeoprocessingLong");
    QmlRegistration::creatable<QmlGeoprocessingString>(uri, 0, "GeoprocessingString");
    QmlRegistration::creatable<QmlGeoprocessingLinearUnit>(uri, 0, "GeoprocessingLinearUnit");
    QmlRegistration::uncreatable<QmlGeoprocessingUnknownParameter>(uri, 0, "GeoprocessingUnknownParameter");
    QmlRegistration::creatable<QmlGeoprocessingMultiValue>(uri, 0, "GeoprocessingMultiValue");
    QmlRegistration::creatable<QmlGeoprocessingDataFile>(uri, 0, "GeoprocessingDataFile");
    QmlRegistration::creatable<QmlGeoprocessingDataFile, 1>(uri, 1, "GeoprocessingDataFile");
    QmlRegistration::creatable<QmlGeoprocessingRaster>(uri, 0, "GeoprocessingRaster");
    QmlRegistration::creatable<QmlGeoprocessingFeatures>(uri, 0, "GeoprocessingFeatures");
    QmlRegistration::creatable<QmlGeoprocessingFeatures, 1>(uri, 1, "GeoprocessingFeatures");
    QmlRegistration::uncreatable<QmlGeoprocessingFeatureSet>(uri, 0, "GeoprocessingFeatureSet");
    QmlRegistration::creatable<QmlGeoprocessingTask>(uri, 0, "GeoprocessingTask");
    QmlRegistration::creatable<QmlGeoprocessingTask, 1>(uri, 1, "GeoprocessingTask");
    // The two info types begin at minor 1, although the task itself is already there at 0.
    QmlRegistration::uncreatable<QmlGeoprocessingTaskInfo>(uri, 1, "GeoprocessingTaskInfo");
    QmlRegistration::uncreatable<QmlGeoprocessingParameterInfo>(uri, 1, "GeoprocessingParameterInfo");
    QmlRegistration::creatable<QmlGeoprocessingParameters>(uri, 0, "GeoprocessingParameters");
    QmlRegistration::uncreatable<QmlGeoprocessingResult>(uri, 0, "GeoprocessingResult");
    QmlRegistration::creatable<QmlGeoprocessingJob>(uri, 0, "GeoprocessingJob");
    QmlRegistration::creatable<QmlGeoprocessingJob, 1>(uri, 1, "GeoprocessingJob");

    // Jobs.
    QmlRegistration::uncreatable<QmlJob>(uri, 0, "Job");
    // The job classes have no header of their own in the include list, so their definitions arrive
    // through one of the headers above.
    QmlRegistration::uncreatable<QmlJob, 1>(uri, 1, "Job");
    QmlRegistration::uncreatable<QmlJobMessage>(uri, 0, "JobMessage");
    // Imports of 100.1 to 100.3 pair revision 1 of Job with the minor 0 entry of JobMessage; from
    // 100.4 on, JobMessage resolves here while Job stays at revision 1.
    QmlRegistration::uncreatable<QmlJobMessage, 4>(uri, 4, "JobMessage");
}
