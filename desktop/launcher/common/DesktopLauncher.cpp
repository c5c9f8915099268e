#include "DesktopLauncher.h"

#include "PalloraVersion.h"
#include "QmlApplication.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QSplashScreen>
#include <QTranslator>
#include <QtWebEngine>

#include <memory>

namespace {

const char launcherScheme[] = "terrik-pallora";

QCommandLineOption launcherShowOption()
{
    return QCommandLineOption(QStringList { QStringLiteral("show") },
        QStringLiteral("Show option maximized | minimized | fullscreen | normal | default"),
        QStringLiteral("showOption"), QStringLiteral("show"));
}

QCommandLineOption launcherLocaleOption()
{
    return QCommandLineOption(QStringList { QStringLiteral("locale") },
        QStringLiteral("Locale option. Overrides the system language."), QStringLiteral("localeOption"),
        QStringLiteral("en"));
}

QCommandLineOption launcherUserOption()
{
    return QCommandLineOption(QStringList { QStringLiteral("u"), QStringLiteral("user") }, QStringLiteral("User"),
        QStringLiteral("user"));
}

QCommandLineOption launcherValueOption(const QString &shortName, const QString &longName, const QString &text)
{
    return QCommandLineOption(QStringList { shortName, longName }, text, longName);
}

QCommandLineOption launcherFlagOption(const QString &shortName, const QString &longName, const QString &text)
{
    return QCommandLineOption(QStringList { shortName, longName }, text);
}

// Values of each name as the map keeps them: one value as text, several as the list.
QVariantMap launcherOptionValues(const QCommandLineParser &parser, const QStringList &names)
{
    QVariantMap map;
    for (const QString &name : names) {
        const QStringList values = parser.values(name);
        if (values.size() < 2)
            map.insert(name, parser.value(name));
        else
            map.insert(name, values);
    }
    return map;
}

struct LauncherProgram
{
    const char *name;
    const char *translationPrefix;
    const char *qmlFile;
    bool widgets;
    bool setsToolsPath;
};

const LauncherProgram launcherPrograms[] = {
    { "Pallora", "Pallora_", "qrc:/main.qml", true, true },
    { "Pallconf", "Pallconf_", "qrc:/qml/main.qml", false, false },
    // The upload tool keeps its catalogues' older name.
    { "Pallship", "Pallpost_", "qrc:/qml/main.qml", false, false },
    { "Pallterm", "Pallterm_", "qrc:/qml/main.qml", false, false },
};

const LauncherProgram *launcherProgram(const QString &name)
{
    for (const LauncherProgram &program : launcherPrograms) {
        if (name == QLatin1String(program.name))
            return &program;
    }
    return nullptr;
}

void launcherInstallTranslator(
    std::vector<std::unique_ptr<QTranslator>> &translators, const QString &fileName, const QString &folder)
{
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(fileName, folder)) {
        QCoreApplication::installTranslator(translator.get());
        translators.push_back(std::move(translator));
    }
}

std::unique_ptr<QSplashScreen> launcherShowSplash()
{
    QPixmap image(QStringLiteral(":/SplashScreen.png"));
    if (image.isNull()) {
        qWarning() << Q_FUNC_INFO << "No splash image";
        return nullptr;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    const qreal factor = screen ? screen->logicalDotsPerInch() / 96.0 : 1.0;
    image = image.scaled(int(image.width() * factor), int(image.height() * factor), Qt::IgnoreAspectRatio,
        Qt::FastTransformation);
    auto splash = std::make_unique<QSplashScreen>(image);
    qDebug() << Q_FUNC_INFO << "Showing splash screen" << image.size();
    splash->show();
    splash->showMessage(QCoreApplication::translate("DesktopLauncher", "Initializing %1 %2")
                            .arg(QStringLiteral("Pallora"), QStringLiteral(PALLORA_VERSION)),
        Qt::AlignLeft, Qt::white);
    QCoreApplication::processEvents();
    return splash;
}

void launcherShowWindow(QQuickWindow *window, const QString &show)
{
    const QString value = show.toLower();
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

} // namespace

QList<QCommandLineOption> DesktopLauncher::options(const QString &programName)
{
    if (programName == QLatin1String("Pallora"))
        return { launcherShowOption(), launcherLocaleOption() };
    if (programName == QLatin1String("Pallconf")) {
        return {
            launcherShowOption(),
            launcherUserOption(),
            launcherFlagOption(QStringLiteral("d"), QStringLiteral("advanced"), QStringLiteral("Open Pallconf Advanced.")),
            launcherFlagOption(QStringLiteral("r"), QStringLiteral("resourcestab"), QStringLiteral("Open Resources Tab.")),
            launcherValueOption(QStringLiteral("a"), QStringLiteral("android"), QStringLiteral("Open Android Platform Settings")),
            launcherValueOption(QStringLiteral("i"), QStringLiteral("ios"), QStringLiteral("Open iOS Platform Settings")),
            launcherValueOption(QStringLiteral("m"), QStringLiteral("macos"), QStringLiteral("Open macOS Platform Settings")),
            launcherValueOption(QStringLiteral("w"), QStringLiteral("windows"), QStringLiteral("Open Windows Platform Settings")),
            launcherValueOption(QStringLiteral("b"), QStringLiteral("uwp"), QStringLiteral("Open UWP Platform Settings")),
            launcherLocaleOption(),
        };
    }
    if (programName == QLatin1String("Pallship") || programName == QLatin1String("Pallterm"))
        return { launcherShowOption(), launcherUserOption(), launcherLocaleOption() };
    return {};
}

QVariantMap DesktopLauncher::commandLineMap(const QCommandLineParser &parser, bool parsed)
{
    QVariantMap map;
    map.insert(QStringLiteral("optionNames"), parser.optionNames());
    map.insert(QStringLiteral("unknownOptionNames"), parser.unknownOptionNames());
    map.insert(QStringLiteral("positionalArguments"), parser.positionalArguments());
    map.insert(QStringLiteral("parseError"), !parsed);
    map.insert(QStringLiteral("errorText"), parser.errorText());
    map.insert(QStringLiteral("helpText"), parser.helpText());
    map.insert(QStringLiteral("options"), launcherOptionValues(parser, parser.optionNames()));
    // The parser holds no values for a name it does not know (and warns when asked): each is empty text.
    QVariantMap unknown;
    const QStringList unknownNames = parser.unknownOptionNames();
    for (const QString &name : unknownNames)
        unknown.insert(name, QString());
    map.insert(QStringLiteral("unknownOptions"), unknown);
    return map;
}

void DesktopLauncher::setVersionProperties(QQmlEngine *engine)
{
    engine->rootContext()->setContextProperty(QStringLiteral("productVersion"), QStringLiteral(PALLORA_VERSION));
    engine->rootContext()->setContextProperty(QStringLiteral("buildNum"), QStringLiteral(PALLORA_VERSION));
}

void DesktopLauncher::setCommandLineProperty(QQmlEngine *engine, const QCommandLineParser &parser, bool parsed)
{
    engine->rootContext()->setContextProperty(QStringLiteral("commandLine"), commandLineMap(parser, parsed));
}

bool DesktopLauncher::parse(QCommandLineParser &parser, const QString &programName, const QStringList &arguments)
{
    parser.setApplicationDescription(QStringLiteral("Pallora"));
    const QList<QCommandLineOption> programOptions = options(programName);
    for (const QCommandLineOption &option : programOptions)
        parser.addOption(option);
    parser.addHelpOption();
    parser.addVersionOption();
    return parser.parse(arguments);
}

QString DesktopLauncher::uiLocale(const QCommandLineParser &parser)
{
    if (parser.isSet(QStringLiteral("locale")))
        return parser.value(QStringLiteral("locale")).toLower();
    const QStringList languages = QLocale::system().uiLanguages();
    return languages.isEmpty() ? QStringLiteral("en") : languages.first();
}

bool DesktopLauncher::splashSuppressed(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        if (argument.compare(QLatin1String("-nosplash"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

int DesktopLauncher::run(int &argc, char **argv, const QString &programName)
{
    const LauncherProgram *program = launcherProgram(programName);
    Q_ASSERT(program);
    if (!program)
        return -1;

    qDebug() << "Initializing application";
    qputenv("QML_DISABLE_DISK_CACHE", "1");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // Qt 5.15 wants both before the application object exists; desktop Linux keeps desktop OpenGL.
#if defined(Q_OS_WIN) || defined(Q_OS_ANDROID)
    QCoreApplication::setAttribute(Qt::AA_UseOpenGLES);
#endif
    QtWebEngine::initialize();

    std::unique_ptr<QGuiApplication> app;
    if (program->widgets)
        app = std::make_unique<QmlApplication>(argc, argv);
    else
        app = std::make_unique<QGuiApplication>(argc, argv);

    QCoreApplication::setApplicationName(QStringLiteral("Pallora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PALLORA_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Qelvo"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("qelvo.com"));
    QSettings::setDefaultFormat(QSettings::IniFormat);

    QCommandLineParser parser;
    const bool parsed = parse(parser, programName, QCoreApplication::arguments());

    const QString locale = uiLocale(parser);
    if (parser.isSet(QStringLiteral("locale")))
        app->setProperty("Terrik.Pallora.locale", locale);

    std::vector<std::unique_ptr<QTranslator>> translators;
    const QString localeName = QLocale(locale).name();
    launcherInstallTranslator(
        translators, QLatin1String(program->translationPrefix) + localeName, QStringLiteral(":/languages"));
    launcherInstallTranslator(
        translators, QStringLiteral("qtquickcontrols_") + localeName, QStringLiteral(":/qt_translations"));
    launcherInstallTranslator(translators, QStringLiteral("qt_") + localeName, QStringLiteral(":/qt_translations"));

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
    engine.load(QUrl(QLatin1String(program->qmlFile)));

    QObject *root = engine.rootObjects().isEmpty() ? nullptr : engine.rootObjects().first();
    qDebug() << Q_FUNC_INFO << root;
    auto *window = qobject_cast<QQuickWindow *>(root);
    if (!window) {
        qCritical() << "Error: Your root item has to be a Window.";
        return -1;
    }

    if (auto *qmlApp = qobject_cast<QmlApplication *>(app.get())) {
        qmlApp->setAppObject(root);
        qmlApp->registerUrlScheme(QLatin1String(launcherScheme));
        qmlApp->initialize();
    }

    launcherShowWindow(window, parser.value(QStringLiteral("show")));

    if (splash)
        splash.release()->deleteLater();

    return app->exec();
}
