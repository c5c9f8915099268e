/*
 * Registers the chart types with QML under the caller's module name, deciding for each whether
 * scripts may create it.
 */
#include "QmlEncRegistration.h"

#include "QmlEncCell.h"
#include "QmlEncDataset.h"
#include "QmlEncDisplayCategories.h"
#include "QmlEncDisplaySettings.h"
#include "QmlEncEnvironmentSettings.h"
#include "QmlEncExchangeSet.h"
#include "QmlEncFeature.h"
#include "QmlEncLayer.h"
#include "QmlEncMarinerSettings.h"
#include "QmlEncTextGroupVisibilitySettings.h"
#include "QmlEncViewingGroupSettings.h"
#include "QmlRegistration.h"

void QmlEncRegistration::registerTypes(const char *uri)
{
    using R = QmlRegistration;
    R::creatable<QmlEncExchangeSet>(uri, 2, "EncExchangeSet");
    R::uncreatable<QmlEncDataset>(uri, 2, "EncDataset");
    // The same class and name again for a later version; the entry above must stay for the earlier
    // one.
    R::uncreatable<QmlEncDataset, 3>(uri, 3, "EncDataset");
    R::creatable<QmlEncCell>(uri, 2, "EncCell");
    R::uncreatable<QmlEncDisplaySettings>(uri, 2, "EncDisplaySettings");
    // Cannot be creatable: its constructor needs a core object, which a script cannot supply.
    R::uncreatable<QmlEncMarinerSettings>(uri, 2, "EncMarinerSettings");
    R::uncreatable<QmlEncDisplayCategories>(uri, 2, "EncDisplayCategories");
    R::uncreatable<QmlEncTextGroupVisibilitySettings>(uri, 2, "EncTextGroupVisibilitySettings");
    R::uncreatable<QmlEncViewingGroupSettings>(uri, 2, "EncViewingGroupSettings");
    R::creatable<QmlEncLayer>(uri, 2, "EncLayer");
    // Scripts get features from C++ only, since this constructor needs a core feature too.
    R::uncreatable<QmlEncFeature>(uri, 2, "EncFeature");
    // The uncreatable twin first: the later registration wins, and scripts must reach the singleton.
    R::uncreatable<QmlEncEnvironmentSettings>(uri, 2, "EncEnvironmentSettings");
    // Has to stay after the uncreatable entry of the same name.
    R::singleton<QmlEncEnvironmentSettings>(uri, 2, "EncEnvironmentSettings");
}
