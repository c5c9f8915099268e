/*
 * Chooses what to play, builds the window for it and keeps that window's title, translations and
 * colours in step with the app. startApplet settles the path and the controls style, then hands
 * over to AppletsPlayer; createAppView does everything the QML depends on before it loads the app.
 * Afterwards the view's status signal drives the error page, and QML reaches back through the
 * "player" context property. The methods share m_view, which is null until createAppView has run,
 * so those that can be called earlier check it.
 */
#include "Pallplay.h"

#include "AppInfo.h"
#include "AppInfoList.h"
#include "AppView.h"
#include "AppletsCommandLineParser.h"
#include "AppletsPlayerSettings.h"
#include "FrameworkLogging.h"
#include "WinCustomFrame.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QSettings>
#include <QSslSocket>
#include <QTranslator>

Pallplay::Pallplay()
    : AppletsPlayer(nullptr)
{
    qCDebug(FRAMEWORK_PLAYER) << Q_FUNC_INFO << "Registering player types:"
                              << "Terrik.Corvala";
    qCDebug(FRAMEWORK_PLAYER) << Q_FUNC_INFO << "SSL Supported:" << QSslSocket::supportsSsl()
                              << "Version:" << QSslSocket::sslLibraryVersionString();
}

Pallplay::~Pallplay()
{
    qCDebug(FRAMEWORK_PLAYER) << Q_FUNC_INFO;
    // The view's QML holds this object as "player", so the view goes first, while the player's
    // members still exist. A custom frame is the view's child and goes with it.
    delete m_view;
}

bool Pallplay::startApplet(const QString &path)
{
    QString startPath = path;
    const QString source = commandLineParser().appletPath();
    // The given path may be an option rather than a path: for "--enablehighdpi /apps/demo" it is
    // the switch, and the positional source "/apps/demo" replaces it. A source that is neither a
    // folder nor a .qml file leaves the given path in place.
    if (!source.isEmpty()) {
        const QFileInfo info(source);
        if (info.isDir()
            || (info.isFile() && info.suffix().compare(QLatin1String("qml"), Qt::CaseInsensitive) == 0)) {
            startPath = source;
            qCDebug(FRAMEWORK_PLAYER) << "Path" << startPath;
        }
    }

    // Qt Quick Controls fixes its style when QML first imports it, so this has to come before the
    // applet starts.
    applyControlsStyle(startPath);
    return AppletsPlayer::startApplet(startPath);
}

void Pallplay::applyControlsStyle(const QString &appPath)
{
    // A QML file played on its own takes the configuration of the folder it lies in.
    const QFileInfo app(appPath);
    const QString folder = app.isFile() ? app.absolutePath() : appPath;
    const QString conf = folder + QDir::separator() + QStringLiteral("qtquickcontrols2.conf");
    if (QFileInfo::exists(conf))
        qputenv("QT_QUICK_CONTROLS_CONF", conf.toLatin1());

    const QSettings settings;
    qDebug() << "controls settings path: " << settings.fileName();
    // Qt ranks setStyle above the configuration file, so a stored style wins over the app's own.
    if (settings.contains(QStringLiteral("controlStyle"))) {
        const QString style = settings.value(QStringLiteral("controlStyle")).toString();
        qDebug() << "Setting Qt Quick 2 controls style to " << style;
        QQuickStyle::setStyle(style);
    }
}

AppView *Pallplay::createAppView(const QString &path, QWindow *parentWindow)
{
    qCDebug(FRAMEWORK_PLAYER) << Q_FUNC_INFO << path;

    auto view = new AppView(this, parentWindow);
    view->addImportPath(AppInfoList().folderPath(AppInfoList::Modules), true);
    view->rootContext()->setContextProperty(QStringLiteral("player"), this);

    QString title = QGuiApplication::applicationDisplayName();
    const AppInfo appInfo(path);
    if (appInfo.isValid()) {
        title = appInfo.title();
        qCDebug(FRAMEWORK_PLAYER) << Q_FUNC_INFO << title << appInfo.thumbnailPath();
        // Translators go in before the QML loads, because qsTr texts evaluated earlier would stay
        // untranslated.
        loadTranslations(appInfo);
    }
    view->setTitle(title);
    m_view = view;

    // Connected before loadApplet, which can already change the status; m_view is set by then too,
    // as onStatusChanged ignores errors without it.
    connect(view->engine(), &QQmlEngine::quit, this, &Pallplay::onQuit);
    connect(view, &QQuickView::statusChanged, this, &Pallplay::onStatusChanged);

    view->loadApplet(path);
    view->showView();

    if (settings()->value(QStringLiteral("customFrame"), 0).toInt() > 0 && WinCustomFrame::isSupported()) {
        qCDebug(FRAMEWORK_PLAYER) << "Creating customFrame";
        auto frame = new WinCustomFrame(view);
        view->setProperty("customFrame", QVariant::fromValue(frame));
        frame->attach(view);
        // A colour that QML set while loading found no frame yet and was only stored in
        // m_frameColor; this call applies it.
        updateCustomFrame();
    }
    return view;
}

void Pallplay::setFrameColor(const QColor &color)
{
    // The comparison includes alpha, so an opaque (0, 1, 2) still differs from the transparent
    // initial value.
    if (color == m_frameColor)
        return;
    m_frameColor = color;
    updateCustomFrame();
    emit frameColorChanged();
}

void Pallplay::setFrameTitle(AppInfo *appInfo)
{
    if (appInfo && appInfo->isValid() && m_view)
        m_view->setTitle(appInfo->title());
}

QVariantList Pallplay::warnings() const
{
    if (!m_view) {
        qCCritical(FRAMEWORK_PLAYER) << Q_FUNC_INFO << "Null AppView";
        return {};
    }
    return m_view->warnings();
}

void Pallplay::onQuit()
{
    qCDebug(FRAMEWORK_PLAYER) << Q_FUNC_INFO;
}

void Pallplay::onStatusChanged(QQuickView::Status status)
{
    qCDebug(FRAMEWORK_PLAYER) << Q_FUNC_INFO << status;
    // The error page is shown at most once, so its own failure cannot loop.
    if (status != QQuickView::Error || !m_errors.isEmpty() || !m_view)
        return;
    // Filled before setSource, which can re-enter this slot, and because the errors property has
    // no change signal to tell QML of a later value.
    m_errors = AppView::fromErrors(m_view->errors(), QString());
    m_view->setSource(QUrl(QStringLiteral("qrc:/qml/PallplayErrors.qml")));
}

void Pallplay::loadTranslations(const AppInfo &appInfo)
{
    QString locale = QLocale::system().uiLanguages().value(0);
    const QString option = QStringLiteral("locale");
    if (commandLineParser().isSet(option))
        locale = commandLineParser().value(option).toLower();

    const QVariant translations = appInfo.appInfoValue(QStringLiteral("translations"), QVariant());
    if (!translations.isValid() || translations.isNull())
        return;

    if (translations.type() == QVariant::List) {
        const QVariantList entries = translations.toList();
        for (const QVariant &entry : entries) {
            if (entry.type() == QVariant::Map)
                installTranslations(entry.toMap(), locale, appInfo.path());
        }
    } else if (translations.type() == QVariant::Map) {
        installTranslations(translations.toMap(), locale, appInfo.path());
    }
}

void Pallplay::installTranslations(const QVariantMap &entry, const QString &locale, const QString &appPath)
{
    const QVariant path = entry.value(QStringLiteral("path"));
    const QVariant fileNames = entry.value(QStringLiteral("fileName"));
    if (!path.isValid() || path.isNull() || !fileNames.isValid() || fileNames.isNull())
        return;

    const QString folder = appPath + QDir::separator() + path.toString();
    // QLocale completes a bare language: "fr" becomes "fr_FR", and the name "app" gives
    // "app_fr_FR". QTranslator then tries shorter names such as "app_fr" by itself.
    const QString localeName = QLocale(locale).name();
    // A single string converts to a list of one, so "fileName" may be a string or an array.
    const QStringList names = fileNames.toStringList();
    for (const QString &name : names) {
        const QString catalogue = name + QLatin1Char('_') + localeName;
        auto translator = new QTranslator(this);
        if (translator->load(catalogue, folder)) {
            qCDebug(FRAMEWORK_PLAYER) << "Loading " << folder << "/" << catalogue;
            // Installing does not pass ownership; the translator lives as the player's child. Qt
            // searches the latest one first, so a later name overrides an earlier one.
            QCoreApplication::installTranslator(translator);
        } else {
            delete translator;
        }
    }
}

void Pallplay::updateCustomFrame()
{
    if (!m_view)
        return;
    auto frame = m_view->property("customFrame").value<WinCustomFrame *>();
    qCDebug(FRAMEWORK_PLAYER) << Q_FUNC_INFO << frame;
    if (!frame)
        return;

    const FrameColors colors = frameColors(m_frameColor);
    frame->setColor(WinCustomFrame::ColorRole::Caption, colors.caption);
    frame->setColor(WinCustomFrame::ColorRole::Border, colors.border);
    frame->setColor(WinCustomFrame::ColorRole::ActiveText, colors.activeText);
    frame->setColor(WinCustomFrame::ColorRole::InactiveText, colors.inactiveText);
}

Pallplay::FrameColors Pallplay::frameColors(const QColor &frameColor)
{
    FrameColors colors;
    colors.caption = frameColor;
    colors.border = frameColor.darker(200);
    // Black cannot get darker: its border would equal the caption, so mid grey stands in.
    if (colors.border.lightness() >= frameColor.lightness())
        colors.border = QColor(128, 128, 128);

    // The weights add up to 32, which keeps the result within 0 to 255. For (200, 100, 40) it is
    // (2200 + 1600 + 200) / 32 = 125, so the text is white.
    const int grey = (11 * frameColor.red() + 16 * frameColor.green() + 5 * frameColor.blue()) / 32;
    colors.activeText = grey <= 128 ? QColor(Qt::white) : QColor(Qt::black);
    colors.inactiveText = colors.activeText.darker(200);
    // Darkened white is a grey, but darkened black is still black and would look the same as
    // active text.
    if (colors.inactiveText.lightness() < 1)
        colors.inactiveText = QColor(128, 128, 128);
    return colors;
}
