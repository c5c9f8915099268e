/*
 * Takes an app from its path to a shown window. start() reads the description, processes the
 * command line, and puts the splash screen calls around startApplet(), which settles on a path and
 * has createAppView() build, load and show the view. Most steps are virtual, so a derived player
 * can replace one and keep this order.
 */
#include "AppletsPlayer.h"

#include "AppInfo.h"
#include "AppView.h"
#include "AppletsCommandLineParser.h"
#include "AppletsPlayerSettings.h"
#include "AppletsRuntime.h"
#include "FrameworkLogging.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>

AppletsPlayer::AppletsPlayer(QObject *parent)
    : CorvalaObject(parent)
    , m_parser(std::make_unique<AppletsCommandLineParser>())
{
    // The app's QML reaches the player before (or without) importing the module that registers
    // AppInfo, and still passes descriptions to its functions.
    qRegisterMetaType<AppInfo *>();
    AppletsRuntime::initialize(this);
    connect(this, &AppletsPlayer::settingsChanged, this, &AppletsPlayer::onSettingsChanged);
    // The arguments are evaluated only when this log category is enabled, so don't rely on the
    // settings object existing after construction; settings() creates it when needed.
    qCDebug(FRAMEWORK_PLAYER) << Q_FUNC_INFO << "Settings:" << settings()->fileName();
}

AppletsPlayer::~AppletsPlayer()
{
    qCDebug(FRAMEWORK_PLAYER) << Q_FUNC_INFO;
}

int AppletsPlayer::start(QCoreApplication *application, const QString &appPath)
{
    const AppInfo appInfo(appPath);
    if (appInfo.isValid()) {
        // The app's own options must be known before the arguments are processed, or Qt's parser
        // would reject them as unknown.
        const QVariant options = appInfo.appInfoValue(QStringLiteral("commandLineOptions"), QVariant());
        if (options.isValid() && !options.isNull() && !commandLineParser().addAppOptions(options.toList()))
            qCDebug(FRAMEWORK_CORE) << Q_FUNC_INFO << "Command line options parsing failed";
    }

    // An unknown option or a missing value ends the program here through Qt's parser.
    if (application)
        commandLineParser().process(*application);

    showSplashScreen(application, QString());
    const bool started = startApplet(appPath);
    closeSplashScreen();

    // The status covers the start alone; no event loop runs in this method.
    const int status = started ? 0 : -1;
    qCDebug(FRAMEWORK_PLAYER) << "exitCode=" << status;
    return status;
}

bool AppletsPlayer::startApplet(const QString &path)
{
    qDebug() << Q_FUNC_INFO << path;

    QString startPath = path;
    // An existing path wins over the default. An empty path counts as not existing, so starting
    // without one leads to the default app if it is set.
    if (!m_defaultAppletPath.isEmpty() && !QFileInfo::exists(startPath)) {
        qCDebug(FRAMEWORK_PLAYER) << "defaultAppletPath" << m_defaultAppletPath;
        startPath = m_defaultAppletPath;
    }

    // Checked again because the default may be missing too. A derived createAppView() may return
    // null, which counts as not started.
    if (!startPath.isEmpty() && QFileInfo::exists(startPath))
        return createAppView(startPath, parentWindow()) != nullptr;

    qCCritical(FRAMEWORK_PLAYER) << Q_FUNC_INFO << "Start path not found" << startPath;
    return false;
}

AppView *AppletsPlayer::createAppView(const QString &path, QWindow *parentWindow)
{
    auto view = new AppView(this, parentWindow);
    // The result isn't used: after a failed load the window is still shown, empty, and the app
    // counts as started.
    view->loadApplet(path);
    view->showView();
    view->setTitle(QGuiApplication::applicationDisplayName());
    return view;
}

QWindow *AppletsPlayer::parentWindow() const
{
    // Null when the player's parent isn't a window; the view is then a top-level window.
    return qobject_cast<QWindow *>(parent());
}

AppletsCommandLineParser &AppletsPlayer::commandLineParser()
{
    return *m_parser;
}

void AppletsPlayer::showSplashScreen(QCoreApplication *, const QString &) { }

void AppletsPlayer::closeSplashScreen() { }

AppletsPlayerSettings *AppletsPlayer::settings()
{
    // Made on first use as a child of the player, which deletes it.
    if (!m_settings)
        m_settings = new AppletsPlayerSettings(this);
    return m_settings;
}

void AppletsPlayer::syncSettings()
{
    settings()->sync();
    // Sent after each sync, whether or not a value has changed.
    emit settingsChanged();
}

void AppletsPlayer::onSettingsChanged() { }
