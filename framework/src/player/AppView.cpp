/*
 * Runs one app at a time in a window. The constructor wires the engine's signals and import paths,
 * loadApplet() replaces the shown app with the one its path describes, and showView() then shows
 * the window in the state the player's command line parser gives. Engine warnings reach
 * onWarnings(), which keeps the latest batch for warnings(). The player is held by a guarded
 * pointer: without it the window is shown the default way and warnings aren't recorded.
 */
#include "AppView.h"

#include "App.h"
#include "AppInfo.h"
#include "AppletsCommandLineParser.h"
#include "AppletsPlayer.h"
#include "FileUtility.h"
#include "FrameworkLogging.h"

#include "PalloraVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlFileSelector>

AppView::AppView(AppletsPlayer *player, QWindow *parentWindow)
    : QQuickView(parentWindow)
    , m_player(player)
{
    // Queued, so an app that quits while it is being loaded still closes its window once it is shown.
    connect(engine(), &QQmlEngine::quit, this, &QWindow::close, Qt::QueuedConnection);
    // Unlike quit, which closes just this window, exit ends the whole event loop with the code the
    // app gave.
    connect(engine(), &QQmlEngine::exit, QCoreApplication::instance(), &QCoreApplication::exit);
    connect(engine(), &QQmlEngine::warnings, this, &AppView::onWarnings);

    // The root item follows the window's size, not the other way round.
    setResizeMode(QQuickView::SizeRootObjectToView);
    // Lets the engine pick file variants from "+" folders such as "+android", so it has to be in
    // place before an app is loaded.
    m_fileSelector = std::make_unique<QQmlFileSelector>(engine());

    addImportPath(QCoreApplication::applicationDirPath() + QStringLiteral("/qml"), true);
    addImportPath(QStringLiteral(":/imports"), false);
}

AppView::~AppView()
{
    // The engine is destroyed by the base class after this body, so a quit emitted during that
    // teardown must not reach the dying window.
    disconnect(engine(), &QQmlEngine::quit, this, &QWindow::close);
    m_warnings.clear();
}

void AppView::addImportPath(const QString &path, bool mustExist)
{
    if (mustExist && !QFileInfo::exists(path)) {
        qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "Path doesn't exist" << path;
        return;
    }
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << path;
    engine()->addImportPath(adjustPath(path));
}

// A relative import path may name a folder beside the program's folder or inside it.
QString AppView::adjustPath(const QString &path) const
{
    const QString appDir = QCoreApplication::applicationDirPath();
    // With the program in /opt/app/bin, "imports" is looked up as /opt/app/imports and then as
    // /opt/app/bin/imports; the first that exists wins. A path found in neither place, which is
    // the usual case for an absolute or resource path, comes back unchanged.
    const QString beside = QStringLiteral("%1/../%2").arg(appDir, path);
    if (QFileInfo::exists(beside))
        return beside;
    const QString inside = QStringLiteral("%1/%2").arg(appDir, path);
    if (QFileInfo::exists(inside))
        return inside;
    return path;
}

bool AppView::loadApplet(const QString &path)
{
    qDebug() << Q_FUNC_INFO << path;

    // Set before the source, so the app's bindings find both names while it loads.
    rootContext()->setContextProperty(QStringLiteral("productVersion"), QStringLiteral(PALLORA_VERSION));
    rootContext()->setContextProperty(QStringLiteral("buildNum"), QStringLiteral(PALLORA_VERSION));

    // Unload the shown app and forget compiled files, so a reload sees changed files.
    setSource(QUrl());
    engine()->clearComponentCache();

    if (!AppInfo::exists(path)) {
        // The window stays empty; this line tells the user why.
        if (QFileInfo(path).isDir())
            qCWarning(FRAMEWORK_PLAYER).noquote()
                << "Nothing to show: the folder" << path << "holds no app description (appinfo.json)";
        else
            qCWarning(FRAMEWORK_PLAYER).noquote()
                << "Nothing to show:" << path
                << "is not a QML file and its folder holds no app description (appinfo.json)";
        return false;
    }

    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "Instantiate applet:" << path;
    const AppInfo appInfo(path);
    const QUrl source = appInfo.contentUrl(appInfo.mainFile());

    addAppletImports();

    // A missing or wrongly typed level turns into an empty map, so both sizes then read as 0.
    const QVariantMap desktop = appInfo.appInfoValue(QStringLiteral("display"), QVariantMap())
                                    .toMap()
                                    .value(QStringLiteral("desktop"))
                                    .toMap();
    const int minimumWidth = desktop.value(QStringLiteral("minimumWidth"), 0).toInt();
    const int minimumHeight = desktop.value(QStringLiteral("minimumHeight"), 0).toInt();
    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "minimum size" << minimumWidth << "x" << minimumHeight;
    // A size of 0 or less leaves the window's present minimum as it is.
    if (minimumWidth > 0)
        setMinimumWidth(minimumWidth);
    if (minimumHeight > 0)
        setMinimumHeight(minimumHeight);

    qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "Applet source:" << source;
    setSource(source);
    // True means that a source was set, not that its QML compiled; the view's status and errors
    // tell that.
    return true;
}

void AppView::showView()
{
    // WindowActive stands for "no particular state": showState() returns it when none of the four
    // named states is asked for.
    Qt::WindowState state = Qt::WindowActive;
    if (m_player) {
        const AppletsCommandLineParser &parser = m_player->commandLineParser();
        // setFlags() replaces the window's whole set of flags, and it comes before showing so that
        // the window appears without a frame from the start.
        if (parser.frameless())
            setFlags(Qt::FramelessWindowHint);
        state = parser.showState();
    }

    if (state == Qt::WindowActive) {
        show();
    } else {
        // show() would apply the platform's default window state over this one, so visibility is
        // set directly.
        setWindowState(state);
        setVisible(true);
    }
}

void AppView::showExpanded()
{
    showMaximized();
}

// A hook for derived views: loadApplet() calls it just before the source is set, in time for
// import paths the app needs.
void AppView::addAppletImports() { }

QObject *AppView::appComponent() const
{
    QQmlEngine *viewEngine = engine();
    if (!viewEngine) {
        qCCritical(FRAMEWORK_PLAYER) << Q_FUNC_INFO << "Null engine";
        return nullptr;
    }
    QQmlContext *context = viewEngine->rootContext();
    if (!context) {
        qCCritical(FRAMEWORK_PLAYER) << Q_FUNC_INFO << "Null root context";
        return nullptr;
    }
    qCDebug(FRAMEWORK_PACKAGE) << Q_FUNC_INFO << "rootContext" << context << context->contextObject();
    // Also null when the context object is unset or isn't an App.
    return qobject_cast<App *>(context->contextObject());
}

// Logs each error and turns it into a map that QML can read; the same context goes into each map
// of the batch.
QVariantList AppView::fromErrors(const QList<QQmlError> &errors, const QString &context)
{
    QVariantList list;
    for (const QQmlError &error : errors) {
        qCWarning(FRAMEWORK_PLAYER) << "Object:" << error.object() << "Text:" << error.toString();
        QVariantMap map;
        map.insert(QStringLiteral("url"), error.url());
        map.insert(QStringLiteral("line"), error.line());
        map.insert(QStringLiteral("column"), error.column());
        map.insert(QStringLiteral("description"), error.description());
        map.insert(QStringLiteral("text"), error.toString());
        map.insert(QStringLiteral("context"), context);
        list.append(map);
    }
    return list;
}

void AppView::onWarnings(const QList<QQmlError> &warnings)
{
    if (!m_player)
        return;

    QUrl baseUrl;
    if (QQmlContext *context = rootContext())
        baseUrl = context->baseUrl();
    // The engine's base URL steps in when the context has none; with neither, the context name
    // stays empty.
    if (baseUrl.isEmpty() && engine())
        baseUrl = engine()->baseUrl();

    QString context;
    // baseName() keeps the last path part up to its first dot, so a path ending in "main.qml"
    // gives "main".
    if (!baseUrl.isEmpty())
        context = QFileInfo(FileUtility::resolvedPath(baseUrl, true)).baseName();

    // Replaces the earlier list, so warnings from previous signals are gone.
    m_warnings = fromErrors(warnings, context);
}
