/*
 * Exposes the folder watcher to QML as version 1.0 of the module whose URI the engine passes in.
 */
#include "CorvalaDesktopPlugin.h"

#include "FileSystemWatcher.h"

#include <QtQml>

CorvalaDesktopPlugin::CorvalaDesktopPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void CorvalaDesktopPlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.Desktop"));
    qmlRegisterType<FileSystemWatcher>(uri, 1, 0, "FileSystemWatcher");
}
