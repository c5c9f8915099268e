/*
 * Forwards each query to the static functions of QStandardPaths, after casting the enum and flags
 * that QML sees to Qt's own types. The two folder methods build on the path methods here and wrap
 * the result in a new FileFolder, which setJavaScriptOwnership() hands to the script engine.
 */
#include "StandardPaths.h"

namespace {

QStandardPaths::StandardLocation location(StandardPaths::StandardLocation type)
{
    // Only the number is carried over, so the two enums must agree value for value.
    return static_cast<QStandardPaths::StandardLocation>(type);
}

QStandardPaths::LocateOptions locateOptions(StandardPaths::LocateOptions options)
{
    return QStandardPaths::LocateOptions(static_cast<int>(options));
}

} // namespace

StandardPaths::StandardPaths(QObject *parent)
    : CorvalaObject(parent)
{ }

QString StandardPaths::displayName(StandardLocation type) const
{
    return QStandardPaths::displayName(location(type));
}

QString StandardPaths::locate(StandardLocation type, const QString &fileName, LocateOptions options) const
{
    return QStandardPaths::locate(location(type), fileName, locateOptions(options));
}

QStringList StandardPaths::locateAll(
    StandardLocation type, const QString &fileName, LocateOptions options) const
{
    return QStandardPaths::locateAll(location(type), fileName, locateOptions(options));
}

QString StandardPaths::writableLocation(StandardLocation type) const
{
    return QStandardPaths::writableLocation(location(type));
}

QStringList StandardPaths::standardLocations(StandardLocation type) const
{
    return QStandardPaths::standardLocations(location(type));
}

FileFolder *StandardPaths::writableFolder(StandardLocation type) const
{
    const QString path = writableLocation(type);
    // Qt returns an empty string when it cannot determine the location, so callers get null and
    // have to test for it.
    if (path.isEmpty())
        return nullptr;
    return setJavaScriptOwnership(new FileFolder(path));
}

FileFolder *StandardPaths::defaultFolder(StandardLocation type) const
{
    // Qt answers a location it cannot provide with one empty path, which would mean the working folder.
    const QStringList paths = standardLocations(type);
    if (paths.isEmpty() || paths.first().isEmpty())
        return nullptr;
    return setJavaScriptOwnership(new FileFolder(paths.first()));
}
