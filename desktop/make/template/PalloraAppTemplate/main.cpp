/*
 * Starts the app in an order set by Qt: environment variables and graphics attributes first, then
 * the application object, then names, description, locale and translators, and last the QML view
 * and the event loop. The description read from appinfo.json feeds the options, splash,
 * translations and window settings. In single instance mode a later start passes its arguments on
 * and ends before a view is created; the first instance receives them in the handler connected
 * just before exec(). Build macros choose the platform branches, so check a moved step against
 * each of them.
 */
#include "AppInfo.h"
#include "QmlApplication.h"
#include "Utility.h"

#include <QCommandLineParser>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QQmlEngine>
#include <QQmlFileSelector>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#ifdef DESKTOP_SPLASH_SCREEN
#include <QSplashScreen>
#endif

#if defined(PALLORA_QT_WEBVIEW_BACKEND)
#include <QtWebView>
#elif defined(PALLORA_WEBENGINE_BACKEND)
#include <QtWebEngine>
#endif

#ifdef Q_OS_ANDROID
#include <QtAndroid>
#include <QAndroidJniObject>
#endif

#ifdef Q_OS_WINRT
#include "AppEventFilter.h"
#include "SplashWindow.h"
#endif

int main(int argc, char *argv[])
{
    qDebug() << "Initializing application";

#ifndef PALLORA_ENABLE_QML_CACHE
    // The QML engine reads this variable, so it is set long before the view creates its engine.
    qputenv("QML_DISABLE_DISK_CACHE", "1");
#endif
#ifdef PALLORA_ENABLE_QT_VIRTUAL_KEYBOARD
    // The input method is picked while the application object is constructed; setting the variable
    // later would have no effect on it.
    qputenv("QT_IM_MODULE", QByteArray("qtvirtualkeyboard"));
#endif

    // These flags record a choice made on the command line, so that the build's own defaults
    // further down don't override it.
    bool dpiChosen = false;
    bool rendererChosen = false;
#ifdef DESKTOP_PLATFORM
    // These settings only take effect before the application object exists.
    for (int i = 1; i < argc; ++i) {
        // The raw argv is read because QCoreApplication::arguments() needs an application object.
        // The comparison is exact, so case and both dashes matter.
        const QByteArray argument(argv[i]);
        if (argument == "--enablehighdpi") {
            qDebug() << "Enable High Dpi scaling";
            QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
            dpiChosen = true;
        } else if (argument == "--disablehighdpi") {
            qDebug() << "Disable High Dpi scaling";
            QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
            dpiChosen = true;
        }
#ifdef Q_OS_WIN
        else if (argument == "--renderingEngine" && i + 1 < argc) {
            // Moving i forward consumes the value, so it isn't examined as an option itself. The i
            // + 1 < argc test above keeps this read inside the array; an option given last without
            // a value is ignored here.
            const QByteArray value(argv[++i]);
            rendererChosen = true;
            // "default" sets no attribute but still counts as a choice, so with "--renderingEngine
            // default" the build's OpenGL or ANGLE setting below is skipped.
            if (value == "default") {
                qDebug() << "Using OpenGL on Windows, will fall back automatically to ANGLE when OpenGL "
                            "implementation fails to load.";
            } else if (value == "opengl") {
                qDebug() << "Using OpenGL on Windows";
                QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL);
            } else if (value == "angle") {
                qDebug() << "Using OpenGL ES through ANGLE on Windows";
                QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
            } else {
                qDebug() << value << "is not a supported value for --renderingEngine";
                // An unsupported value is treated as if no choice had been made, and the build's
                // setting applies again.
                rendererChosen = false;
            }
        }
#endif
    }
#endif

#ifndef UWP_TARGET_ARM
    if (!dpiChosen) {
        @enableHighDPI@QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    }
#endif
    if (!rendererChosen) {
#if defined(PALLORA_WIN_OPENGL)
        qDebug() << "Using OpenGL on Windows";
        QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL);
#elif defined(PALLORA_WIN_ANGLE)
        qDebug() << "Using OpenGL ES through ANGLE on Windows";
        QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
#elif defined(PALLORA_WIN_DEFAULT)
        qDebug() << "Using OpenGL on Windows, will fall back automatically to ANGLE when OpenGL implementation "
                    "fails to load.";
#endif
    }

    // Qt 5.15 wants the web engine started before the application object.
#if defined(PALLORA_WEBENGINE_BACKEND) && !defined(PALLORA_QT_WEBVIEW_BACKEND)
    QtWebEngine::initialize();
#endif

    QmlApplication app(argc, argv);
#ifdef Q_OS_WINRT
    app.installEventFilter(new AppEventFilter(&app));
#endif

#ifdef Q_OS_ANDROID
    QAndroidJniObject::callStaticMethod<void>("com/terrik/corvala/QmlApplicationActivity", "getUri");
#endif

    // The names and the INI format have to be in place before the first default-constructed
    // QSettings, such as the one that reads the controls style, because they decide which file it
    // opens.
    QCoreApplication::setApplicationName(QStringLiteral(APP_NAME));
    QCoreApplication::setApplicationVersion(QStringLiteral(APP_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral(APP_ORGANIZATION_NAME));
#ifdef Q_OS_MACOS
    QCoreApplication::setOrganizationDomain(QStringLiteral(APP_ORGANIZATION_NAME));
#else
    QCoreApplication::setOrganizationDomain(QStringLiteral(APP_ORGANIZATION_DOMAIN));
#endif
    QGuiApplication::setApplicationDisplayName(QStringLiteral(APP_DISPLAY_NAME));
    QSettings::setDefaultFormat(QSettings::IniFormat);

#ifdef QELVO_TERRIKRUNTIME
    app.setProperty("Qelvo.TerrikRuntime.ApiInfo", QStringLiteral("Pallora @palloraVersion@"));
#endif
#ifdef RELEASE_TYPE
    app.setProperty("releaseType", QStringLiteral(RELEASE_TYPE));
#endif

#if defined(PALLORA_QT_WEBVIEW_BACKEND)
    QtWebView::initialize();
#endif

    // If the file is missing or isn't a JSON object, the map stays empty and the lookups below
    // return their defaults: white background, black text, no extra options and no minimum window
    // size.
    QVariantMap appInfo;
    QString urlScheme;
    {
        QFile file(QStringLiteral(":/qml/appinfo.json"));
        if (file.open(QIODevice::ReadOnly)) {
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
            if (document.isObject()) {
                appInfo = document.object().toVariantMap();
                urlScheme = appInfo.value(QStringLiteral("urlScheme")).toString();
            }
        }
    }

    // value(0) gives an empty string when the system reports no languages, and QLocale then falls
    // back to the C locale instead of an index failing.
    QLocale locale(QLocale::system().uiLanguages().value(0));
    QString showValue;

#if defined(DESKTOP_PLATFORM) || defined(Q_OS_WINRT)
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(APP_DISPLAY_NAME));
    const QCommandLineOption showOption(QStringLiteral("show"),
                                        QStringLiteral("Show option maximized | minimized | fullscreen | normal | default"),
                                        QStringLiteral("showOption"), QStringLiteral("show"));
    const QCommandLineOption localeOption({ QStringLiteral("l"), QStringLiteral("locale") },
                                          QStringLiteral("Locale option. Overrides the system language."),
                                          QStringLiteral("localeOption"), QStringLiteral("en"));
    parser.addOption(showOption);
    parser.addOption(localeOption);
    // The scaling options and the rendering engine have already been acted on by the argv loop.
    // They are declared here because process() ends the program on an option it doesn't know, and
    // so that they appear in the help text.
    parser.addOption(QCommandLineOption(QStringLiteral("enablehighdpi"), QStringLiteral("Enable High DPI scaling")));
    parser.addOption(QCommandLineOption(QStringLiteral("disablehighdpi"), QStringLiteral("Disable High DPI scaling")));
#ifdef Q_OS_WIN
    parser.addOption(QCommandLineOption(
        { QStringLiteral("r"), QStringLiteral("renderingEngine") },
        QStringLiteral("Graphics rendering engine option. Supported values are default, opengl, angle"),
        QStringLiteral("renderingEngineOption"), QStringLiteral("default")));
#endif
    parser.addHelpOption();
    parser.addVersionOption();
    // The app's own options come from its description and must be known before process() runs, for
    // the same reason.
    Utility::addCommandLineOptions(appInfo, parser);
    // "-nosplash" is read from the raw arguments; the parser would take it for seven unknown letters.
    QStringList parsedArguments;
    const QStringList allArguments = QCoreApplication::arguments();
    for (const QString &argument : allArguments) {
        if (argument.compare(QLatin1String("-nosplash"), Qt::CaseInsensitive) != 0)
            parsedArguments.append(argument);
    }
    // Besides parsing, this handles --help and --version, which print their text and end the
    // program here.
    parser.process(parsedArguments);
    if (parser.isSet(localeOption))
        locale = QLocale(parser.value(localeOption).toLower());
    // isSet() keeps the option's default of "show" out of showValue, which stays empty unless the
    // user gave the option. That lets the description's window mode apply. Lower case is what
    // showView() compares with.
    if (parser.isSet(showOption))
        showValue = parser.value(showOption).toLower();
#endif

#ifdef Q_OS_ANDROID
    // android.os.LocaleList exists from API level 24; older systems keep the locale found above.
    if (QtAndroid::androidSdkVersion() >= 24) {
        const QAndroidJniObject list = QAndroidJniObject::callStaticObjectMethod(
            "android/os/LocaleList", "getDefault", "()Landroid/os/LocaleList;");
        QString tags = list.callObjectMethod<jstring>("toLanguageTags").toString();
        // The tags arrive as one comma-separated string in order of preference, so "de-DE,en-US"
        // selects de-DE.
        tags.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        if (!tags.isEmpty())
            locale = QLocale(tags.split(QLatin1Char(',')).first());
    }
#endif

#ifdef LOAD_APPTEMPLATE_TRANSLATIONS
    // The translator lives on main's stack, which outlasts the event loop. It is installed before
    // the splash message is translated below, so that text can already use it.
    QTranslator templateTranslator;
    if (templateTranslator.load(QStringLiteral("app_template_") + locale.name(), QStringLiteral(":/languages")))
        QCoreApplication::installTranslator(&templateTranslator);
#endif

    const QVariantMap resources = appInfo.value(QStringLiteral("resources")).toMap();
    const QString splashMessage = QCoreApplication::translate("main", "Initializing %1 %2")
                                      .arg(QStringLiteral(APP_DISPLAY_NAME), QStringLiteral(APP_VERSION));
    const QColor splashTextColor(resources.value(QStringLiteral("launchImageTextColor"), QStringLiteral("black")).toString());
    const QColor splashBackground(
        resources.value(QStringLiteral("launchImageBackgroundColor"), QStringLiteral("white")).toString());
    Q_UNUSED(splashBackground)

#if defined(DESKTOP_PLATFORM) && defined(DESKTOP_SPLASH_SCREEN)
    QSplashScreen *splash = nullptr;
    bool noSplash = false;
    // The application's own argument list is read again, since the switch was filtered out of the
    // parser's copy.
    const QStringList rawArguments = QCoreApplication::arguments();
    for (const QString &argument : rawArguments)
        noSplash = noSplash || argument.compare(QLatin1String("-nosplash"), Qt::CaseInsensitive) == 0;
    if (!noSplash) {
        // The scale grows the splash with the screen's DPI: at a ratio of 1.5 it is 930x450.
        // Without a primary screen it stays at 620x300.
        const qreal scale = QGuiApplication::primaryScreen()
            ? QGuiApplication::primaryScreen()->logicalDotsPerInch() / APP_REFERENCE_DPI
            : 1.0;
        const QPixmap image = Utility::createLaunchImage(appInfo, int(620 * scale), int(300 * scale));
        // A null image means that a picture couldn't be loaded. The app then starts without a
        // splash, and the pointer stays null for the check before exec().
        if (!image.isNull()) {
            splash = new QSplashScreen(image);
            splash->setLayoutDirection(locale.textDirection());
            splash->show();
            splash->showMessage(splashMessage, Qt::AlignLeft, splashTextColor);
            // The event loop isn't running yet, so pending events are handled by hand to let the
            // splash appear during the loading that follows.
            QCoreApplication::processEvents();
        }
    }
#endif

#ifdef SINGLE_INSTANCE_MODE
    // The order of the two calls matters: isRunning() settles who holds the lock, and a message is
    // sent just when another instance does. If sending fails, this process carries on starting
    // instead of leaving the user with nothing. mid(1) drops the program's path from the list.
    if (app.isRunning() && app.sendMessage(Utility::encodeStringList(QCoreApplication::arguments().mid(1)))) {
        qDebug() << "Another instance is running, so exiting";
        return 0;
    }
#endif

    // Translators and style must be in place before setSource(), as the QML picks up both while it
    // loads. Being installed later, the app's translations are searched before those of the
    // template.
    Utility::installTranslator(appInfo, locale);
#ifdef PALLORA_QUICKCONTROLS2
    Utility::setQtQuickControls2Style();
#endif

    QQuickView view;
#ifdef Q_OS_WINRT
    SplashWindow splashWindow;
    {
        const QSize size = QGuiApplication::primaryScreen()->size();
        splashWindow.setImage(Utility::createLaunchImage(appInfo, size.width(), size.height()).toImage());
        splashWindow.setBackgroundColor(splashBackground);
        splashWindow.setMessage(splashMessage, splashTextColor);
        splashWindow.show();
        // Connected before setSource(), because the status can change during that call. An error
        // also shows the view and closes the splash, so a failed load doesn't leave the splash on
        // screen.
        QObject::connect(&view, &QQuickView::statusChanged, &view, [&](QQuickView::Status status) {
            qDebug() << "QML view status : " << status;
            if (status == QQuickView::Ready || status == QQuickView::Error) {
                view.show();
                splashWindow.close();
            }
        });
    }
#endif

    // The selector and the import path affect how QML files are found, so both are set before the
    // source is loaded. The view is the selector's parent and deletes it.
    new QQmlFileSelector(view.engine(), &view);
    view.engine()->addImportPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qml")));
#ifdef PALLORA_PLATFORM_STATUSBAR
    view.setFlags(view.flags() | Qt::MaximizeUsingFullscreenGeometryHint);
#endif
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setTitle(QStringLiteral(APP_DISPLAY_NAME));
    view.setSource(QUrl(QStringLiteral(APP_SOURCE)));

    // Qt.quit() and Qt.exit() in QML just emit these engine signals; without the connections they
    // wouldn't end the event loop.
    QObject::connect(view.engine(), &QQmlEngine::quit, &app, &QCoreApplication::quit);
    QObject::connect(view.engine(), &QQmlEngine::exit, &app, &QCoreApplication::exit);

    // rootObject() is null until the source has loaded, so this has to follow setSource().
    app.setAppObject(view.rootObject());
    if (!urlScheme.isEmpty())
        app.registerUrlScheme(urlScheme);
    app.initialize();

#ifdef DESKTOP_PLATFORM
    // Missing levels of the nested map turn into empty maps, and a missing number into 0, which
    // the checks below read as no minimum.
    const QVariantMap desktop = appInfo.value(QStringLiteral("display")).toMap().value(QStringLiteral("desktop")).toMap();
    const int minimumWidth = desktop.value(QStringLiteral("minimumWidth")).toInt();
    const int minimumHeight = desktop.value(QStringLiteral("minimumHeight")).toInt();
    if (minimumWidth > 0)
        view.setMinimumWidth(minimumWidth);
    if (minimumHeight > 0)
        view.setMinimumHeight(minimumHeight);
    // Later assignments win: the --show option beats the fullScreen flag, which beats windowMode.
    // With fullScreen true and "--show normal" the window opens normal.
    QString windowMode = desktop.value(QStringLiteral("windowMode"), QStringLiteral("default")).toString();
    if (desktop.value(QStringLiteral("fullScreen")).toBool())
        windowMode = QStringLiteral("fullscreen");
    if (!showValue.isEmpty())
        windowMode = showValue;
    Utility::showView(windowMode, &view);
#elif !defined(Q_OS_WINRT)
    // WinRT is left out because its view is shown by the status handler above.
    view.show();
#endif

#if defined(DESKTOP_PLATFORM) && defined(DESKTOP_SPLASH_SCREEN)
    // deleteLater runs from the event loop, so the splash goes after the view has been shown and
    // exec() has started.
    if (splash)
        QTimer::singleShot(0, splash, &QObject::deleteLater);
#endif

#ifdef SINGLE_INSTANCE_MODE
    QObject::connect(&app, &SharedTools::QtSingleApplication::messageReceived, &view,
                     [&app, &view, windowMode](const QString &message) {
                         // The window is minimized first and then brought back, so it passes
                         // through a state change even if it was already open.
                         view.showMinimized();
                         // Leaving activateOnMessage at false keeps the signal unconnected from
                         // activateWindow(), which is called directly on the next line.
                         app.setActivationWindow(&view);
                         app.activateWindow();
                         // activateWindow() calls plain show(), so the configured mode is applied
                         // again afterwards. The mode was captured by value at start-up, and the
                         // new instance's own --show option doesn't change it.
                         Utility::showView(windowMode, &view);
                         view.raise();
                         // The message is the list that the later instance packed with
                         // encodeStringList(), so decoding restores its arguments without the
                         // program path.
                         app.reInitialize(Utility::decodeStringList(message));
                     });
#endif

    return app.exec();
}
