/*
 * Makes the KML classes known to QML under the module URI that the caller passes in. Nodes,
 * geometries and viewpoints are entered as uncreatable, since QML receives them from loaded
 * content, while datasets and layers can be created in QML.
 */
#include "QmlKmlRegistration.h"

#include "QmlKmlContainer.h"
#include "QmlKmlDataset.h"
#include "QmlKmlGeometry.h"
#include "QmlKmlLayer.h"
#include "QmlKmlNetworkLink.h"
#include "QmlKmlNode.h"
#include "QmlKmlOverlays.h"
#include "QmlKmlPlacemark.h"
#include "QmlKmlViewpoint.h"
#include "QmlRegistration.h"

void QmlKmlRegistration::registerTypes(const char *uri)
{
    using R = QmlRegistration;
    // The string is the type name QML documents use, and it differs from the C++ class name;
    // changing it breaks documents that refer to the type.
    R::uncreatable<QmlKmlNode>(uri, 4, "KmlNode");
    R::uncreatable<QmlKmlContainer>(uri, 4, "KmlContainer");
    R::uncreatable<QmlKmlDocument>(uri, 4, "KmlDocument");
    R::uncreatable<QmlKmlFolder>(uri, 4, "KmlFolder");
    R::uncreatable<QmlKmlNetworkLink>(uri, 4, "KmlNetworkLink");
    R::uncreatable<QmlKmlTour>(uri, 4, "KmlTour");
    R::uncreatable<QmlKmlPlacemark>(uri, 4, "KmlPlacemark");
    R::uncreatable<QmlKmlGeometry>(uri, 4, "KmlGeometry");
    R::uncreatable<QmlKmlGroundOverlay>(uri, 4, "KmlGroundOverlay");
    R::uncreatable<QmlKmlScreenOverlay>(uri, 4, "KmlScreenOverlay");
    R::uncreatable<QmlKmlPhotoOverlay>(uri, 4, "KmlPhotoOverlay");
    R::uncreatable<QmlKmlViewpoint>(uri, 4, "KmlViewpoint");
    R::creatable<QmlKmlDataset>(uri, 4, "KmlDataset");
    R::creatable<QmlKmlLayer>(uri, 4, "KmlLayer");
}
