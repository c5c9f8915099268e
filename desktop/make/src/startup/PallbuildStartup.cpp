#include "PallbuildStartup.h"

#include "DesktopLauncher.h"
#include "PallbuildTypes.h"

#include <QCommandLineParser>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QtWebEngine>

#include <cstdio>

namespace {

const QString pallbuildProgram = QStringLiteral("Pallbuild");

// The raw arguments, read before the application object exists.
QStringList pallbuildRawArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int PallbuildStartup::run(int argc, char *argv[])
{
    return run(argc, argv, QUrl(QStringLiteral("qrc:/qml/main.qml")));
}

int PallbuildStartup::run(int argc, char *argv[], const QUrl &mainFile)
{
    // The web engine must start before the application object; a silent build needs none, so the same
    // table is parsed once ahead to find out.
    bool silent = false;
    {
        QCommandLineParser preParser;
        DesktopLauncher::setUpParser(preParser, pallbuildProgram);
        preParser.parse(pallbuildRawArguments(argc, argv));
        silent = preParser.isSet(QStringLiteral("silent"));
    }
    // A silent build shows no window and needs no display: without one it runs on the offscreen platform.
    const QString noDisplay = DesktopLauncher::missingDisplay(pallbuildProgram);
    if (!noDisplay.isEmpty()) {
        if (!silent) {
            std::fprintf(stderr, "%s\n", qPrintable(noDisplay));
            return 1;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    qDebug() << "Initializing application";
    qputenv("QML_DISABLE_DISK_CACHE", "1");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // Qt 5.15 reads this before the application object exists; Debian's Qt is desktop OpenGL.
#if defined(Q_OS_WIN) || defined(Q_OS_ANDROID)
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
#endif
    if (!silent)
        QtWebEngine::initialize();

    QGuiApplication app(argc, argv);
    DesktopLauncher::setApplicationIdentity();

    QCommandLineParser parser;
    DesktopLauncher::setUpParser(parser, pallbuildProgram);
    const bool parsed = parser.parse(QCoreApplication::arguments());

    const QString locale = DesktopLauncher::chooseLocale(parser);
    const QList<QTranslator *> translators
        = DesktopLauncher::installTranslators(QStringLiteral("Pallbuild_"), locale, &app);
    Q_UNUSED(translators)

    QQmlApplicationEngine engine;
    registerPallbuildTypes();
    DesktopLauncher::setVersionProperties(&engine);
    DesktopLauncher::setCommandLineProperty(&engine, parser, parsed);
    const QString toolsPath = QCoreApplication::applicationDirPath();
    qDebug() << Q_FUNC_INFO << "toolsPath" << toolsPath;
    engine.rootContext()->setContextProperty(QStringLiteral("toolsPath"), toolsPath);
    engine.addImportPath(QDir(toolsPath).filePath(QStringLiteral("qml")));

    engine.load(mainFile);
    QObject *root = engine.rootObjects().value(0);
    qDebug() << Q_FUNC_INFO << root;
    auto window = qobject_cast<QQuickWindow *>(root);
    if (!window) {
        qCritical() << "Error: Your root item has to be a Window.";
        return -1;
    }

    if (!silent)
        DesktopLauncher::showWindow(window, parser.value(QStringLiteral("show")));
    return app.exec();
}
