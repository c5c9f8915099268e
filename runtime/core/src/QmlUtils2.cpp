#include "QmlUtils2.h"

#include "QmlGeocodeParameters.h"
#include "QmlGeocodeResult.h"
#include "QmlLocatorAttribute.h"
#include "QmlLocatorInfo.h"
#include "QmlLocatorTask.h"
#include "QmlRegistration.h"
#include "QmlReverseGeocodeParameters.h"
#include "QmlSuggestListModel.h"
#include "QmlSuggestParameters.h"
#include "QmlSuggestResult.h"

void QmlUtils2::registerTypes(const char *uri)
{
    // Geocoding; requestConfiguration of LocatorTask came with 100.1.
    QmlRegistration::creatable<QmlLocatorTask>(uri, 0, "LocatorTask");
    QmlRegistration::creatable<QmlLocatorTask, 1>(uri, 1, "LocatorTask");
    QmlRegistration::creatable<QmlGeocodeParameters>(uri, 0, "GeocodeParameters");
    QmlRegistration::creatable<QmlReverseGeocodeParameters>(uri, 0, "ReverseGeocodeParameters");
    QmlRegistration::creatable<QmlSuggestParameters>(uri, 0, "SuggestParameters");
    QmlRegistration::uncreatable<QmlGeocodeResult>(uri, 0, "GeocodeResult");
    QmlRegistration::uncreatable<QmlSuggestResult>(uri, 0, "SuggestResult");
    QmlRegistration::uncreatable<QmlLocatorInfo>(uri, 0, "LocatorInfo");
    QmlRegistration::uncreatable<QmlLocatorAttribute>(uri, 0, "LocatorAttribute");
    QmlRegistration::uncreatable<QmlSuggestListModel>(uri, 0, "SuggestListModel");
}
