// A minimal host program: starts the app folder named on its command line the way a player does,
// reports what it shows, and exits. The player tests run it as a child process.
#include "AppView.h"
#include "AppletsCommandLineParser.h"
#include "AppletsPlayer.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTextStream>
#include <QTimer>

#include <memory>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("PalloraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("applethost"));

    // Without an argument the path is empty and is still handed to start(), whose status then
    // decides the outcome.
    const QString appPath = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    AppletsPlayer player;
    // The optional second player exists before start() is called and lives until main returns, so
    // the first one starts with two instances alive.
    std::unique_ptr<AppletsPlayer> second;
    if (qEnvironmentVariableIsSet("APPLETHOST_SECOND_PLAYER"))
        second = std::make_unique<AppletsPlayer>();

    const int status = player.start(&app, appPath);
    QTextStream out(stdout);
    out << "status=" << status << Qt::endl;
    if (status != 0)
        return status;

    AppView *view = nullptr;
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        // The cast yields null for other kinds of window, so view stays null unless a match is
        // found, and the loop stops at the first one.
        if ((view = qobject_cast<AppView *>(window)))
            break;
    }
    // A printed status=0 followed by exit code 3 tells the parent process that start() succeeded
    // but left no AppView among the top-level windows.
    if (!view)
        return 3;

    const QStringList names
        = qEnvironmentVariable("APPLETHOST_REPORT_OPTIONS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &name : names)
        out << "option." << name << "=" << player.commandLineParser().isSet(name) << Qt::endl;
    out << "windowState=" << int(view->windowState()) << Qt::endl;
    out << "windowFlags=" << int(view->flags()) << Qt::endl;
    out << "importPaths=" << view->engine()->importPathList().join(QLatin1Char('|')) << Qt::endl;
    out << "viewStatus=" << int(view->status()) << Qt::endl;
    out << "productVersion="
        << view->rootContext()->contextProperty(QStringLiteral("productVersion")).toString() << Qt::endl;
    out << "buildNum=" << view->rootContext()->contextProperty(QStringLiteral("buildNum")).toString()
        << Qt::endl;
    out << "visible=" << view->isVisible() << Qt::endl;
    const QStringList variables
        = qEnvironmentVariable("APPLETHOST_REPORT_ENV").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &name : variables)
        out << "env." << name << "=" << qEnvironmentVariable(name.toLocal8Bit().constData()) << Qt::endl;
    if (QQuickItem *root = view->rootObject()) {
        // Unlike the lists above, this split keeps empty parts: an unset variable gives one empty
        // name, which the check below drops.
        const QByteArrayList reported = qgetenv("APPLETHOST_REPORT_PROPERTIES").split(',');
        for (const QByteArray &name : reported) {
            if (!name.isEmpty())
                out << "root." << name << "=" << root->property(name.constData()).toString() << Qt::endl;
        }
    }
    out.flush();

    // quit() has no effect before the event loop runs, so it is queued with a zero timer and
    // exec() returns once the loop handles it.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
