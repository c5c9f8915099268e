/*
 * Registers the geocoding and geoprocessing classes under the uri the caller passes. Creatable
 * types can be declared in QML; uncreatable ones only get a name there, for objects that come from
 * elsewhere. The calls keep no state, and an engine can use a name only once its registration has
 * run.
 */
#include "QmlUtils2.h"

#include "QmlGeocodeParameters.h"
#include "QmlGeocodeResult.h"
#include "QmlGeoprocessingDataFile.h"
#include "QmlGeoprocessingFeatureSet.h"
#include "QmlGeoprocessingMultiValue.h"
#include "QmlLocatorAttribute.h"
#include "QmlLocatorInfo.h"
#include "QmlLocatorTask.h"
#include "QmlRegistration.h"

void QmlUtils2::registerTypes(const char *uri)
{
    // Geocoding.
    QmlRegistration::creatable<QmlLocatorTask>(uri, 0, "LocatorTask");
    QmlRegistration::creatable<QmlGeocodeParameters>(uri, 0, "GeocodeParameters");
    QmlRegistration::uncreatable<QmlGeocodeResult>(uri, 0, "GeocodeResult");
    QmlRegistration::uncreatable<QmlLocatorInfo>(uri, 0, "LocatorInfo");
    QmlRegistration::uncreatable<QmlLocatorAttribute>(uri, 0, "LocatorAttribute");

    // Geoprocessing.
    QmlRegistration::uncreatable<QmlGeoprocessingParameter>(uri, 0, "GeoprocessingParameter");
    QmlRegistration::creatable<QmlGeoprocessingBoolean>(uri, 0, "GeoprocessingBoolean");
    QmlRegistration::creatable<QmlGeoprocessingDate>(uri, 0, "GeoprocessingDate");
    QmlRegistration::creatable<QmlGeoprocessingDouble>(uri, 0, "GeoprocessingDouble");
    QmlRegistration::creatable<QmlGeoprocessingLong>(uri, 0, "GeoprocessingLong");
    QmlRegistration::creatable<QmlGeoprocessingString>(uri, 0, "GeoprocessingString");
    QmlRegistration::creatable<QmlGeoprocessingLinearUnit>(uri, 0, "GeoprocessingLinearUnit");
    // Has a name in scripts like the other parameter kinds, but cannot be declared there.
    QmlRegistration::uncreatable<QmlGeoprocessingUnknownParameter>(uri, 0, "GeoprocessingUnknownParameter");
    QmlRegistration::creatable<QmlGeoprocessingMultiValue>(uri, 0, "GeoprocessingMultiValue");
    QmlRegistration::creatable<QmlGeoprocessingDataFile>(uri, 0, "GeoprocessingDataFile");
    // The same class and name again, for minor version 1 and with 1 as the extra template
    // argument. The minor 0 line has to stay, or imports of the older version lose the name.
    // GeoprocessingFeatures below follows the same pattern.
    QmlRegistration::creatable<QmlGeoprocessingDataFile, 1>(uri, 1, "GeoprocessingDataFile");
    QmlRegistration::creatable<QmlGeoprocessingRaster>(uri, 0, "GeoprocessingRaster");
    QmlRegistration::creatable<QmlGeoprocessingFeatures>(uri, 0, "GeoprocessingFeatures");
    QmlRegistration::creatable<QmlGeoprocessingFeatures, 1>(uri, 1, "GeoprocessingFeatures");
    QmlRegistration::uncreatable<QmlGeoprocessingFeatureSet>(uri, 0, "GeoprocessingFeatureSet");
}
