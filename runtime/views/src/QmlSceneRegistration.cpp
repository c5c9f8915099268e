/*
 * Registers the QML names for scene views, camera controllers, analyses and mobile map packages
 * under the module given by the caller. A type that gained members over time is registered again
 * at a higher version with a matching revision, so older imports keep the older set. The order of
 * calls matters where one name is registered twice.
 */
#include "QmlSceneRegistration.h"

#include "QmlAnalysis.h"
#include "QmlAnalysisListModel.h"
#include "QmlAnalysisOverlay.h"
#include "QmlAnalysisOverlayListModel.h"
#include "QmlCameraController.h"
#include "QmlGeoElementLineOfSight.h"
#include "QmlGeoElementViewshed.h"
#include "QmlLocationDistanceMeasurement.h"
#include "QmlLocationLineOfSight.h"
#include "QmlLocationViewshed.h"
#include "QmlMobileMapPackage.h"
#include "QmlMobileMapPackageUtility.h"
#include "QmlOrbitGeoElementCameraController.h"
#include "QmlOrbitLocationCameraController.h"
#include "QmlRegistration.h"
#include "QmlSceneView.h"
#include "QmlSceneViewUtility.h"

void QmlSceneRegistration::registerTypes(const char *uri)
{
    using R = QmlRegistration;

    // One class under one name, four times: the template argument is the revision whose members
    // become visible. An import at version 3 has no entry of its own and uses the one for version
    // 2.
    R::creatable<QmlSceneView>(uri, 0, "SceneView");
    R::creatable<QmlSceneView, 1>(uri, 1, "SceneView");
    R::creatable<QmlSceneView, 2>(uri, 2, "SceneView");
    R::creatable<QmlSceneView, 4>(uri, 4, "SceneView");

    R::creatable<QmlMobileMapPackage>(uri, 0, "MobileMapPackage");
    // A singleton is used by its name in QML and is not instantiated as an element.
    R::singleton<QmlMobileMapPackageUtility>(uri, 2, "MobileMapPackageUtility");
    R::singleton<QmlSceneViewUtility>(uri, 3, "SceneViewUtility");

    // Not creatable in QML, but the name must be known so that properties can have this type; the
    // concrete controllers follow.
    R::uncreatable<QmlCameraController>(uri, 1, "CameraController");
    R::creatable<QmlGlobeCameraController>(uri, 1, "GlobeCameraController");
    R::creatable<QmlOrbitGeoElementCameraController>(uri, 1, "OrbitGeoElementCameraController");
    R::creatable<QmlOrbitLocationCameraController>(uri, 1, "OrbitLocationCameraController");
    // Revision 3 uncovers initialCameraLocation and its change signal, which the version 1 entry
    // above leaves hidden.
    R::creatable<QmlOrbitLocationCameraController, 3>(uri, 3, "OrbitLocationCameraController");

    // Analyses. Under one name the later registration wins in Qt 5.15: the family singletons come last.
    R::uncreatable<QmlAnalysis>(uri, 2, "Analysis");
    R::creatable<QmlAnalysisOverlay>(uri, 2, "AnalysisOverlay");
    R::uncreatable<QmlAnalysisListModel>(uri, 2, "AnalysisListModel");
    R::uncreatable<QmlAnalysisOverlayListModel>(uri, 2, "AnalysisOverlayListModel");
    R::creatable<QmlLocationViewshed>(uri, 2, "LocationViewshed");
    R::creatable<QmlGeoElementViewshed>(uri, 2, "GeoElementViewshed");
    R::creatable<QmlLocationLineOfSight>(uri, 2, "LocationLineOfSight");
    R::creatable<QmlGeoElementLineOfSight>(uri, 2, "GeoElementLineOfSight");
    R::creatable<QmlLocationDistanceMeasurement>(uri, 3, "LocationDistanceMeasurement");
    // The uncreatable entries must stay above the singletons of the same names, or the names would
    // stop resolving to the singletons.
    R::uncreatable<QmlLineOfSight>(uri, 2, "LineOfSight");
    R::uncreatable<QmlViewshed>(uri, 2, "Viewshed");
    R::singleton<QmlLineOfSight>(uri, 2, "LineOfSight");
    R::singleton<QmlViewshed>(uri, 2, "Viewshed");
}
