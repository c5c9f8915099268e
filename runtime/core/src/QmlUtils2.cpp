#include "QmlUtils2.h"

#include "QmlGeocodeParameters.h"
#include "QmlGeocodeResult.h"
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
}
