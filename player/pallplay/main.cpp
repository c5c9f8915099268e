/*
 * Sets up the process, starts the player on the first argument and runs the event loop.
 * Attributes, environment and QtWebEngine come before the application object, and the names and
 * INI format before the player, since they decide which settings file it uses.
 */
#include "AppView.h"
#include "Pallplay.h"
#include "QmlApplication.h"

#include "PalloraVersion.h"

#include <QDebug>
#include <QQuickItem>
#include <QSettings>
#include <QtWebEngine>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    qDebug() << Q_FUNC_INFO << "App";

    qputenv("QML_DISABLE_DISK_CACHE", "1");

    const QString appPath = argc > 1 ? QString::fromUtf8(argv[1]) : QString();

    // Searched by hand, as the attribute must be set before the application object exists. The
    // match is exact, including case.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--enablehighdpi") == 0) {
            qDebug() << "Enabling High Dpi scaling";
            QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
        }
    }

    // Qt 5.15 reads these before the application object exists. Desktop Linux keeps desktop OpenGL.
#if defined(Q_OS_WIN) || defined(Q_OS_ANDROID)
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
#endif
    QtWebEngine::initialize();

    QmlApplication app(argc, argv);

    QCoreApplication::setOrganizationName(QStringLiteral("Qelvo"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("qelvo.com"));
    QCoreApplication::setApplicationName(QStringLiteral("Pallplay"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PALLORA_VERSION));
    QSettings::setDefaultFormat(QSettings::IniFormat);

    Q_INIT_RESOURCE(pallplay);

    app.setProperty("Qelvo.TerrikRuntime.ApiInfo", QStringLiteral("Pallora " PALLORA_VERSION));

    Pallplay player;
    const int status = player.start(&app, appPath);
    if (status != 0) {
        std::fflush(nullptr);
        // std::exit does not destroy main's local objects, so a failed start skips the teardown of
        // player and application.
        std::exit(status);
    }

    if (player.view())
        app.setAppObject(player.view()->rootObject());
    app.initialize();

    return app.exec();
}
