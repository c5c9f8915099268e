/*
 * Decides whether a path may be touched. The requestPermission() overloads refuse an empty or
 * missing target, accept Qt resources without asking, and leave other paths to request(), which
 * checks, asks if denied and checks again.
 */
#include "PermissionUtility.h"

#include "AndroidStandIn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

const QString PermissionUtility::READ_EXTERNAL_STORAGE
    = QStringLiteral("android.permission.READ_EXTERNAL_STORAGE");
const QString PermissionUtility::WRITE_EXTERNAL_STORAGE
    = QStringLiteral("android.permission.WRITE_EXTERNAL_STORAGE");
const QString PermissionUtility::FINGERPRINT = QStringLiteral("android.permission.USE_FINGERPRINT");

bool PermissionUtility::isExternalPath(const QString &path)
{
    // Only the prefix counts, so a relative path such as "data/a.txt" is external too.
    return !path.startsWith(QLatin1String("qrc:/")) && !path.startsWith(QLatin1String(":/"));
}

bool PermissionUtility::request(const QString &permission)
{
    const PalloraAndroid::PermissionResult result = PalloraAndroid::checkPermission(permission);
    // Only Denied leads to a question; a result that is neither Denied nor Granted ends here as
    // false.
    if (result != PalloraAndroid::PermissionResult::Denied)
        return result == PalloraAndroid::PermissionResult::Granted;

    // The user may take as long as they like to answer.
    PalloraAndroid::requestPermissionsSync(QStringList { permission }, std::numeric_limits<qint32>::max());
    return PalloraAndroid::checkPermission(permission) == PalloraAndroid::PermissionResult::Granted;
}

bool PermissionUtility::requestPermission(const QString &permission, const QString &path)
{
    // Existence isn't tested in this overload, so it also serves a file that is yet to be created.
    if (path.isEmpty())
        return false;
    return isExternalPath(path) ? request(permission) : true;
}

bool PermissionUtility::requestPermission(const QString &permission, const QDir &folder)
{
    if (!folder.exists())
        return false;
    return isExternalPath(folder.path()) ? request(permission) : true;
}

bool PermissionUtility::requestPermission(const QString &permission, const QFileInfo &info)
{
    if (!info.exists())
        return false;
    return isExternalPath(info.absoluteFilePath()) ? request(permission) : true;
}

bool PermissionUtility::requestPermission(const QString &permission, const QFile &file)
{
    if (!file.exists())
        return false;
    // QFileInfo makes a relative file name absolute, while a resource name keeps its ":/" start
    // and is still recognised.
    return isExternalPath(QFileInfo(file).absoluteFilePath()) ? request(permission) : true;
}
