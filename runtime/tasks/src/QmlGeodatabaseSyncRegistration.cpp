/*
 * Registers the geodatabase sync types with QML under the given uri, one call per type and minor
 * version in which its interface grew.
 */
#include "QmlGeodatabaseSyncRegistration.h"

#include "QmlGenerateGeodatabaseJob.h"
#include "QmlGenerateGeodatabaseParameters.h"
#include "QmlGenerateLayerOption.h"
#include "QmlGeodatabaseSyncTask.h"
#include "QmlGeodatabaseSyncTaskUtility.h"
#include "QmlRegistration.h"
#include "QmlSyncGeodatabaseJob.h"
#include "QmlSyncGeodatabaseParameters.h"
#include "QmlSyncLayerOption.h"
#include "QmlSyncLayerResult.h"

void QmlGeodatabaseSyncRegistration::registerTypes(const char *uri)
{
    using R = QmlRegistration;
    R::creatable<QmlGeodatabaseSyncTask>(uri, 0, "GeodatabaseSyncTask");
    // The same class and name again for a later minor version. The template argument is the
    // revision and has to agree with the minor number, as it does in all the repeated entries
    // here.
    R::creatable<QmlGeodatabaseSyncTask, 1>(uri, 1, "GeodatabaseSyncTask");
    R::creatable<QmlGeodatabaseSyncTask, 2>(uri, 2, "GeodatabaseSyncTask");
    R::creatable<QmlGeodatabaseSyncTask, 3>(uri, 3, "GeodatabaseSyncTask");
    R::creatable<QmlGenerateGeodatabaseParameters>(uri, 0, "GenerateGeodatabaseParameters");
    R::creatable<QmlGenerateLayerOption>(uri, 0, "GenerateLayerOption");
    R::creatable<QmlGenerateLayerOption, 1>(uri, 1, "GenerateLayerOption");
    // There is no entry for minor 2: QML picks the highest registered version not above the
    // import, so importing minor 2 gives revision 1.
    R::creatable<QmlGenerateLayerOption, 3>(uri, 3, "GenerateLayerOption");
    R::creatable<QmlSyncGeodatabaseParameters>(uri, 0, "SyncGeodatabaseParameters");
    R::creatable<QmlSyncLayerOption>(uri, 0, "SyncLayerOption");
    R::creatable<QmlSyncLayerOption, 3>(uri, 3, "SyncLayerOption");
    // QML can use such objects and the type name but cannot create one.
    R::uncreatable<QmlSyncLayerResult>(uri, 0, "SyncLayerResult");
    R::uncreatable<QmlSyncLayerResult, 3>(uri, 3, "SyncLayerResult");
    R::creatable<QmlGenerateGeodatabaseJob>(uri, 0, "GenerateGeodatabaseJob");
    R::creatable<QmlSyncGeodatabaseJob>(uri, 0, "SyncGeodatabaseJob");
    // Registered from minor 3 on, so earlier imports do not know the name.
    R::singleton<QmlGeodatabaseSyncTaskUtility>(uri, 3, "GeodatabaseSyncTaskUtility");
}
