/*
 * Asks for a permission on behalf of a store and returns nothing, so callers cannot make their
 * access depend on the answer.
 */
#include "SettingsPermission.h"

#include "PermissionUtility.h"
#include "RunningPlatform.h"

#include <QQmlInfo>
#include <QSettings>

void SettingsPermission::ask(const QSettings *settings, const char *function, const QString &permission)
{
    // The order matters: off Android the first test succeeds and no request is made.
    if (!RunningPlatform::isAndroid()
        || PermissionUtility::requestPermission(permission, settings->fileName()))
        return;
    qmlInfo(settings) << function
                      << (permission == PermissionUtility::READ_EXTERNAL_STORAGE
                                 ? " PermissionUtility::READ_EXTERNAL_STORAGE"
                                 : " PermissionUtility::WRITE_EXTERNAL_STORAGE")
                      << " false";
}
