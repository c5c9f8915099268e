/*
 * Starts a desktop program chosen by name: it parses the command line into a map for QML, prepares
 * the process, loads the program's main QML file and runs the event loop. run() ties the steps
 * together in a fixed order: environment variables and application attributes come before the
 * application object, identity and translators after it, and context properties before the QML is
 * loaded. Names steer two separate tables, options() for the command line and launcherPrograms for
 * the start-up, and Pallbuild appears in the first but not in the second. The one variable kept
 * between calls is the message handler that was in place before the masking one.
 */
#include "DesktopLauncher.h"

#include "PalloraVersion.h"
#include "QmlApplication.h"
#include "SecretMask.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QTranslator>
#include <QWindow>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSplashScreen>
#include <QtWebEngine>

#include <cstdio>
#include <memory>

namespace {

// Null until maskSecretsInMessages() has run, which also makes it the mark that the masking
// handler is already installed.
QtMessageHandler launcherPreviousHandler = nullptr;

void launcherMaskingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Type and context pass through unchanged, so the earlier handler still formats and filters as
    // it did before; the message text alone is rewritten.
    launcherPreviousHandler(type, context, SecretMask::text(message));
}

const char launcherShowDescription[] = "Show option maximized | minimized | fullscreen | normal | default";
const char launcherLocaleDescription[] = "Locale option. Overrides the system language.";

// An empty valueName makes the option a flag that takes no value, and an empty defaultValue means
// it has no default. The description goes through fromLatin1, so keep it to Latin-1 characters.
QCommandLineOption launcherOption(const QStringList &names, const char *description,
    const QString &valueName = QString(), const QString &defaultValue = QString())
{
    return QCommandLineOption(names, QString::fromLatin1(description), valueName, defaultValue);
}

QCommandLineOption launcherShowOption()
{
    // When the option is not given, parser.value("show") yields the default "show", which matches
    // no named state in showWindow() and so ends in a plain show().
    return launcherOption({ QStringLiteral("show") }, launcherShowDescription, QStringLiteral("showOption"),
        QStringLiteral("show"));
}

QCommandLineOption launcherLocaleOption()
{
    // The default "en" shows up in parser.value() even when the option was not given, so
    // chooseLocale() asks isSet() first; without that check the system language would never be
    // used. There is no short name: in Pallbuild "-l" is the UWP publisher name.
    return launcherOption({ QStringLiteral("locale") }, launcherLocaleDescription,
        QStringLiteral("localeOption"), QStringLiteral("en"));
}

QCommandLineOption launcherUserOption()
{
    return launcherOption({ QStringLiteral("u"), QStringLiteral("user") }, "User", QStringLiteral("user"));
}

// The order here is the order in the help text. A new row needs a letter that is still free, and
// "h" and "v" are not, because Qt's help and version options use them; the parser refuses an
// option with a name already in use.
QList<QCommandLineOption> pallbuildOptions()
{
    const auto valued = [](const QString &shortName, const QString &longName, const char *description,
                            const QString &valueName) {
        QStringList names;
        // An empty short name is left out of the list rather than passed on, since an option name
        // must not be empty. "ndkPath" relies on this: its list of names is just { "ndkPath" }.
        if (!shortName.isEmpty())
            names.append(shortName);
        names.append(longName);
        return launcherOption(names, description, valueName);
    };
    return {
        launcherShowOption(),
        launcherUserOption(),
        valued(QStringLiteral("p"), QStringLiteral("targetplatform"), "Target Platform.",
            QStringLiteral("platform")),
        valued(QStringLiteral("o"), QStringLiteral("output"), "Output Folder.", QStringLiteral("output")),
        launcherOption({ QStringLiteral("s"), QStringLiteral("silent") }, "Run Pallbuild Silently."),
        valued(QStringLiteral("q"), QStringLiteral("qmakePath"), "QMAKE Path.", QStringLiteral("qmakePath")),
        valued(QStringLiteral("i"), QStringLiteral("identity"), "iOS Code Signing Identity.",
            QStringLiteral("iossigningidentity")),
        valued(QStringLiteral("f"), QStringLiteral("iosprovisioningprofile"), "iOS Provisioning profile",
            QStringLiteral("iosprovisioningprofile")),
        valued(QStringLiteral("g"), QStringLiteral("iosteamid"), "iOS Team Id.", QStringLiteral("iosteamid")),
        valued(QStringLiteral("n"), QStringLiteral("iosdistributionmethod"), "iOS Distribution Method.",
            QStringLiteral("iosdistributionmethod")),
        valued(QStringLiteral("k"), QStringLiteral("keystore"), "KeyStore file", QStringLiteral("keystore")),
        valued(QStringLiteral("r"), QStringLiteral("storepass"), "Keystore password",
            QStringLiteral("storepass")),
        valued(QStringLiteral("a"), QStringLiteral("alias"), "Key alias", QStringLiteral("alias")),
        valued(QStringLiteral("d"), QStringLiteral("keypass"), "Key Password", QStringLiteral("keypass")),
        valued(QString(), QStringLiteral("ndkPath"), "Android NDK Path", QStringLiteral("ndkPath")),
        valued(QStringLiteral("m"), QStringLiteral("macidentity"), "Mac OSX Code Signing Identity.",
            QStringLiteral("macsigningidentity")),
        valued(QStringLiteral("b"), QStringLiteral("wincertpath"), "Windows Certificate path",
            QStringLiteral("wincertpath")),
        valued(QStringLiteral("e"), QStringLiteral("wincertpass"), "Windows Certificate password",
            QStringLiteral("wincertpass")),
        valued(QStringLiteral("c"), QStringLiteral("uwpcertpath"), "UWP Certificate path",
            QStringLiteral("uwpcertpath")),
        valued(QStringLiteral("w"), QStringLiteral("uwpcertpass"), "UWP Certificate password",
            QStringLiteral("uwpcertpass")),
        valued(QStringLiteral("l"), QStringLiteral("uwppublishername"), "UWP Publisher Display Name",
            QStringLiteral("uwppublishername")),
        valued(QStringLiteral("j"), QStringLiteral("uwppublisherid"), "UWP Publisher ID",
            QStringLiteral("uwppublisherid")),
        launcherLocaleOption(),
        valued(QStringLiteral("t"), QStringLiteral("releasetype"), "Release Type",
            QStringLiteral("releasetype")),
    };
}

// Some letters differ in meaning from Pallbuild's: "-d" is a flag here but takes the key password
// there, and "-a" is a platform here but the key alias there.
QList<QCommandLineOption> pallconfOptions()
{
    // The long name doubles as the value name, so a platform option takes a value: "--android
    // myapp" stores "myapp" under "android" and leaves no positional argument.
    const auto platform = [](const QString &shortName, const QString &longName, const char *description) {
        return launcherOption({ shortName, longName }, description, longName);
    };
    return {
        launcherShowOption(),
        launcherUserOption(),
        launcherOption({ QStringLiteral("d"), QStringLiteral("advanced") }, "Open Pallconf Advanced."),
        launcherOption({ QStringLiteral("r"), QStringLiteral("resourcestab") }, "Open Resources Tab."),
        platform(QStringLiteral("a"), QStringLiteral("android"), "Open Android Platform Settings"),
        platform(QStringLiteral("i"), QStringLiteral("ios"), "Open iOS Platform Settings"),
        platform(QStringLiteral("m"), QStringLiteral("macos"), "Open macOS Platform Settings"),
        platform(QStringLiteral("w"), QStringLiteral("windows"), "Open Windows Platform Settings"),
        platform(QStringLiteral("b"), QStringLiteral("uwp"), "Open UWP Platform Settings"),
        launcherLocaleOption(),
    };
}

// Fewer than two values: the single value as a string (empty for a flag or an unknown name), else the
// list of all of them.
QVariantMap launcherOptionMap(const QCommandLineParser &parser, const QStringList &names)
{
    QVariantMap map;
    for (const QString &name : names) {
        // Values are gathered by option, not by spelling: after "-u ann --user bob" the keys "u"
        // and "user" each hold the list of both. QML that reads the map has to accept either a
        // string or a list.
        const QStringList values = parser.values(name);
        if (values.size() < 2)
            map.insert(name, parser.value(name));
        else
            map.insert(name, values);
    }
    return map;
}

// What run() needs to know about one program. The strings are literals, so a row owns nothing and
// lives as long as the process.
struct LauncherProgram
{
    const char *name;
    // Put in front of the locale name to form the catalogue name, such as "Pallconf_" and "pt_BR"
    // giving "Pallconf_pt_BR".
    const char *translationPrefix;
    const char *qmlFile;
    // Selects QmlApplication instead of a plain QGuiApplication, and with it the splash screen,
    // which is a widget.
    bool widgets;
    // Whether QML gets the "toolsPath" context property, the folder of the running executable.
    bool setsToolsPath;
};

// A program has to be listed here for run() to start it. Pallbuild is not, so run() would return
// -1 for it although options() knows its table.
const LauncherProgram launcherPrograms[] = {
    { "Pallora", "Pallora_", "qrc:/main.qml", true, true },
    { "Pallconf", "Pallconf_", "qrc:/qml/main.qml", false, false },
    // The upload tool keeps its catalogues' older name.
    { "Pallship", "Pallpost_", "qrc:/qml/main.qml", false, false },
    { "Pallterm", "Pallterm_", "qrc:/qml/main.qml", false, false },
};

// The match is exact and case-sensitive. The result points into the static table, so it stays
// valid and must not be deleted; null means the name is not listed.
const LauncherProgram *launcherProgram(const QString &name)
{
    for (const LauncherProgram &program : launcherPrograms) {
        if (name == QLatin1String(program.name))
            return &program;
    }
    return nullptr;
}

// Needs a widget application object, and translators already installed if the message is to be
// translated; run() calls it after both. Null when the image is not in the resources, and the
// start then goes on without a splash.
std::unique_ptr<QSplashScreen> launcherShowSplash()
{
    QPixmap image(QStringLiteral(":/SplashScreen.png"));
    if (image.isNull()) {
        qWarning() << Q_FUNC_INFO << "No splash image";
        return nullptr;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    // Scales the image with the screen's logical density, 96 dots per inch being size 1. At 144
    // the factor is 1.5 and a 400 by 200 image becomes 600 by 300; without a primary screen the
    // size stays as it is.
    const qreal factor = screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
    image = image.scaled(int(image.width() * factor), int(image.height() * factor), Qt::IgnoreAspectRatio,
        Qt::FastTransformation);
    auto splash = std::make_unique<QSplashScreen>(image);
    qDebug() << Q_FUNC_INFO << "Showing splash screen" << image.size();
    splash->show();
    splash->showMessage(QCoreApplication::translate("DesktopLauncher", "Initializing %1 %2")
                            .arg(QStringLiteral("Pallora"), QStringLiteral(PALLORA_VERSION)),
        Qt::AlignLeft, Qt::white);
    // The event loop does not run yet and loading the QML will keep this thread busy, so pending
    // events are handled here to let the splash be painted.
    QCoreApplication::processEvents();
    return splash;
}

} // namespace

// Names are compared exactly, case included, so "pallora" gets an empty table just as an unknown
// name does.
QList<QCommandLineOption> DesktopLauncher::options(const QString &programName)
{
    if (programName == QLatin1String("Pallbuild"))
        return pallbuildOptions();
    if (programName == QLatin1String("Pallconf"))
        return pallconfOptions();
    if (programName == QLatin1String("Pallship") || programName == QLatin1String("Pallterm"))
        return { launcherShowOption(), launcherUserOption(), launcherLocaleOption() };
    if (programName == QLatin1String("Pallora"))
        return { launcherShowOption(), launcherLocaleOption() };
    return {};
}

void DesktopLauncher::setUpParser(QCommandLineParser &parser, const QString &programName)
{
    parser.setApplicationDescription(QStringLiteral("Pallora"));
    // The build tool lists help first; the other launchers after their own options.
    const bool helpFirst = programName == QLatin1String("Pallbuild");
    if (helpFirst)
        parser.addHelpOption();
    // The position of this call relative to addHelpOption() decides where help stands in the help
    // text.
    parser.addOptions(options(programName));
    if (!helpFirst)
        parser.addHelpOption();
    parser.addVersionOption();
}

// Call it after parser.parse() and pass that call's result as parsed. Errors, help and version
// requests are all reported as data, so that the QML decides what to do with them.
QVariantMap DesktopLauncher::commandLineMap(const QCommandLineParser &parser, bool parsed)
{
    QVariantMap map;
    const QStringList optionNames = parser.optionNames();
    const QStringList unknownNames = parser.unknownOptionNames();
    map.insert(QStringLiteral("optionNames"), optionNames);
    map.insert(QStringLiteral("unknownOptionNames"), unknownNames);
    map.insert(QStringLiteral("positionalArguments"), parser.positionalArguments());
    map.insert(QStringLiteral("parseError"), !parsed);
    map.insert(QStringLiteral("errorText"), parser.errorText());
    map.insert(QStringLiteral("helpText"), parser.helpText());
    // Options that were not typed have no key here, not even when they have a default: an absent
    // "locale" does not appear as "en".
    map.insert(QStringLiteral("options"), launcherOptionMap(parser, optionNames));
    map.insert(QStringLiteral("unknownOptions"), launcherOptionMap(parser, unknownNames));
    return map;
}

// Both properties carry the same text. Set them before the QML is loaded, so that its bindings
// find them on first evaluation.
void DesktopLauncher::setVersionProperties(QQmlEngine *engine)
{
    engine->rootContext()->setContextProperty(
        QStringLiteral("productVersion"), QStringLiteral(PALLORA_VERSION));
    engine->rootContext()->setContextProperty(QStringLiteral("buildNum"), QStringLiteral(PALLORA_VERSION));
}

void DesktopLauncher::setCommandLineProperty(
    QQmlEngine *engine, const QCommandLineParser &parser, bool parsed)
{
    engine->rootContext()->setContextProperty(QStringLiteral("commandLine"), commandLineMap(parser, parsed));
}

// Part of the location where QSettings keeps its file, so a different value would leave existing
// settings unread.
QString DesktopLauncher::organizationName()
{
    return QStringLiteral("Qelvo");
}

QString DesktopLauncher::organizationDomain()
{
    return QStringLiteral("qelvo.com");
}

// Run it before a QSettings object is created without explicit names or format: such an object
// takes both from what is set here.
void DesktopLauncher::setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Pallora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PALLORA_VERSION));
    QCoreApplication::setOrganizationName(organizationName());
    QCoreApplication::setOrganizationDomain(organizationDomain());
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

QString DesktopLauncher::chooseLocale(const QCommandLineParser &parser)
{
    // value(0) gives an empty text instead of failing when the system reports no language.
    QString locale = QLocale::system().uiLanguages().value(0);
    if (parser.isSet(QStringLiteral("locale"))) {
        // With "--locale PT_br" the result is "pt_br"; installTranslators() turns that back into
        // "pt_BR". A repeated option yields its last value. The property is kept only when an
        // application object exists.
        locale = parser.value(QStringLiteral("locale")).toLower();
        if (auto app = QCoreApplication::instance())
            app->setProperty("Terrik.Pallora.locale", locale);
    }
    return locale;
}

QList<QTranslator *> DesktopLauncher::installTranslators(
    const QString &prefix, const QString &locale, QObject *parent)
{
    // QLocale puts the name into the form of the catalogue files: "pt_br" becomes "pt_BR" and "de"
    // becomes "de_DE". QTranslator::load() then tries shorter names too, so a catalogue that ends
    // in just "_de" is still found.
    const QString name = QLocale(locale).name();
    const QList<QPair<QString, QString>> catalogues {
        { prefix + name, QStringLiteral(":/languages") },
        { QStringLiteral("qtquickcontrols_") + name, QStringLiteral(":/qt_translations") },
        { QStringLiteral("qt_") + name, QStringLiteral(":/qt_translations") },
    };
    QList<QTranslator *> installed;
    for (const auto &catalogue : catalogues) {
        auto translator = new QTranslator(parent);
        if (translator->load(catalogue.first, catalogue.second)) {
            // Qt asks the translator installed last first, so when they load, Qt's own catalogues
            // are searched before the program's.
            QCoreApplication::installTranslator(translator);
            installed.append(translator);
        } else {
            // Deleted at once, as it would otherwise stay with the parent as an unused child.
            delete translator;
        }
    }
    return installed;
}

// The option's default "show" and the documented value "default" both take the last branch.
void DesktopLauncher::showWindow(QWindow *window, const QString &showValue)
{
    const QString value = showValue.toLower();
    if (value == QLatin1String("maximized"))
        window->showMaximized();
    else if (value == QLatin1String("minimized"))
        window->showMinimized();
    else if (value == QLatin1String("fullscreen"))
        window->showFullScreen();
    else if (value == QLatin1String("normal"))
        window->showNormal();
    else
        window->show();
}

// Looks at the raw arguments because the parser cannot recognise this one: it reads "-nosplash" as
// the single letters n, o, s, p, l, a, s and h.
bool DesktopLauncher::splashSuppressed(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument.compare(QLatin1String("-nosplash"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void DesktopLauncher::keepLocalTimeZone()
{
#ifdef Q_OS_LINUX
    // Tests for set rather than non-empty, because an empty TZ is a choice of its own and means
    // UTC. The leading colon in the new value marks it as naming a zone file.
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
#endif
}

QString DesktopLauncher::missingDisplay(const QString &programName)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    // Each entry of a list such as "wayland;xcb" is tried in turn; one that can start is enough.
    const QStringList platforms
        = qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // With no platform named, "xcb" is assumed and so DISPLAY is checked. For "wayland;xcb" with
    // only DISPLAY set, the first entry falls through and the second returns the empty text.
    for (const QString &entry : platforms.isEmpty() ? QStringList { QStringLiteral("xcb") } : platforms) {
        // An entry may carry plugin arguments after a colon; only the part before it is the
        // platform name.
        const QString platform = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (platform == QLatin1String("xcb")) {
            if (!qEnvironmentVariableIsEmpty("DISPLAY"))
                return QString();
        } else if (platform.startsWith(QLatin1String("wayland"))) {
            if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
                return QString();
        } else {
            // Other platforms, such as "offscreen", are taken to need neither variable.
            return QString();
        }
    }
    return QStringLiteral(
        "No display: %1 shows a window, and neither DISPLAY nor WAYLAND_DISPLAY names a display "
        "to show it on.")
        .arg(programName);
#else
    Q_UNUSED(programName)
    return QString();
#endif
}

void DesktopLauncher::maskSecretsInMessages()
{
    // The guard matters: a second install would return launcherMaskingHandler itself as the
    // previous handler, and each message would then call it without end.
    if (!launcherPreviousHandler)
        launcherPreviousHandler = qInstallMessageHandler(launcherMaskingHandler);
}

// argc is a reference because the application object keeps referring to it for as long as it
// lives.
int DesktopLauncher::run(int &argc, char **argv, const QString &programName)
{
    const LauncherProgram *program = launcherProgram(programName);
    Q_ASSERT(program);
    // Q_ASSERT does nothing in release builds, so an unknown name is turned away here as well.
    if (!program)
        return -1;

    const QString noDisplay = missingDisplay(programName);
    if (!noDisplay.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(noDisplay));
        return 1;
    }

    // Comes before the first message below, so that this one and later ones pass through the mask.
    maskSecretsInMessages();
    qDebug() << "Initializing application";
    keepLocalTimeZone();
    // Set before the engine is created, so that it applies to the QML loaded further down.
    qputenv("QML_DISABLE_DISK_CACHE", "1");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // Qt 5.15 wants both before the application object exists; desktop Linux keeps desktop OpenGL.
#if defined(Q_OS_WIN) || defined(Q_OS_ANDROID)
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
#endif
    QtWebEngine::initialize();

    // Declared before the splash and the engine, so it is destroyed after them; both need a living
    // application object.
    std::unique_ptr<QGuiApplication> app;
    if (program->widgets)
        app = std::make_unique<QmlApplication>(argc, argv);
    else
        app = std::make_unique<QGuiApplication>(argc, argv);

    setApplicationIdentity();

    QCommandLineParser parser;
    setUpParser(parser, programName);
    // parse() and not process(): the latter would print a text and exit on an error, "--help" or
    // "--version", and the QML would never see them.
    const bool parsed = parser.parse(QCoreApplication::arguments());

    const QString locale = chooseLocale(parser);
    installTranslators(QLatin1String(program->translationPrefix), locale, app.get());

    std::unique_ptr<QSplashScreen> splash;
    if (program->widgets && !splashSuppressed(QCoreApplication::arguments()))
        splash = launcherShowSplash();

    QQmlApplicationEngine engine;
    setVersionProperties(&engine);
    setCommandLineProperty(&engine, parser, parsed);
    if (program->setsToolsPath) {
        const QString toolsPath = QCoreApplication::applicationDirPath();
        qDebug() << Q_FUNC_INFO << "toolsPath" << toolsPath;
        engine.rootContext()->setContextProperty(QStringLiteral("toolsPath"), toolsPath);
    }
    engine.addImportPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qml")));
    // Context properties and the import path have to be in place by now. A failed load shows up as
    // an empty list of root objects.
    engine.load(QUrl(QLatin1String(program->qmlFile)));

    QObject *root = engine.rootObjects().isEmpty() ? nullptr : engine.rootObjects().first();
    qDebug() << Q_FUNC_INFO << root;
    auto *window = qobject_cast<QQuickWindow *>(root);
    // Also reached when the load failed, as the cast of a null root is null. A splash still on
    // screen is deleted by its unique_ptr on return.
    if (!window) {
        qCritical() << "Error: Your root item has to be a Window.";
        return -1;
    }

    // The cast is null for the programs that run on a plain QGuiApplication, and they skip this
    // block.
    if (auto *qmlApp = qobject_cast<QmlApplication *>(app.get())) {
        qmlApp->setAppObject(root);
        qmlApp->registerUrlScheme(QStringLiteral("terrik-pallora"));
        qmlApp->initialize();
    }

    showWindow(window, parser.value(QStringLiteral("show")));

    // Deleted only once exec() processes events, so the splash stays until the window has been
    // shown. release() gives up ownership first, or the unique_ptr would delete it a second time.
    if (splash)
        splash.release()->deleteLater();

    return app->exec();
}
