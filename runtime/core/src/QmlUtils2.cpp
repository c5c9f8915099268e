#include "QmlUtils2.h"

#include "QmlGeocodeResult.h"
#include "QmlLocatorTask.h"
#include "QmlRegistration.h"

void QmlUtils2::registerTypes(const char *uri)
{
    // Geocoding.
    QmlRegistration::creatable<QmlLocatorTask>(uri, 0, "LocatorTask");
    QmlRegistration::uncreatable<QmlGeocodeResult>(uri, 0, "GeocodeResult");
}
