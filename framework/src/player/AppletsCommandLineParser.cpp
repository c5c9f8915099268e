/*
 * Declares the player's options and turns the parsed arguments into typed answers. For the splash
 * screen and the window frame, a flag on the command line wins and the stored settings are read
 * otherwise; import paths and the home path come from the command line alone. The getters give
 * meaningful answers only once the arguments have been processed, and an app's own flags must be
 * added through addAppOptions() before that.
 */
#include "AppletsCommandLineParser.h"

#include "FrameworkLogging.h"
#include "SettingsBase.h"

#include <QVariantMap>

namespace {
// The names for show state, splash and frame double as settings keys, so renaming one also loses
// the value stored under it.
const QString kShow = QStringLiteral("show");
const QString kImport = QStringLiteral("import");
const QString kNoSplash = QStringLiteral("nosplash");
const QString kFrameless = QStringLiteral("frameless");
const QString kHome = QStringLiteral("home");
const QString kLocale = QStringLiteral("locale");
const QString kEnableHighDpi = QStringLiteral("enablehighdpi");
} // namespace

AppletsCommandLineParser::AppletsCommandLineParser()
{
    // Options are accepted with one dash as well as two ("-show" like "--show").
    setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addPositionalArgument(
        QStringLiteral("source"), QStringLiteral("Applet to play"), QStringLiteral("<folder> | <filename>"));
    // A third string makes an option take a value and names it in the help; options without one
    // are plain flags. The fourth is the default that value() returns when the option isn't given.
    addOption({ kShow, QStringLiteral("Show option maximized | minimized | fullscreen | normal | default"),
        QStringLiteral("showOption"), QStringLiteral("show") });
    addOption({ kImport, QStringLiteral("QML import path"), QStringLiteral("importPath"), QString() });
    addOption({ kNoSplash, QStringLiteral("Don't display splash screen") });
    addOption({ kFrameless, QStringLiteral("Show frameless window") });
    addOption({ kHome, QStringLiteral("User home path"), QStringLiteral("home"), QString() });
    addOption({ kLocale, QStringLiteral("Locale option. Overrides the system language."),
        QStringLiteral("localeOption"), QStringLiteral("en") });
    addOption({ kEnableHighDpi, QStringLiteral("Enable High DPI scaling") });
}

QString AppletsCommandLineParser::appletPath() const
{
    const QStringList positional = positionalArguments();
    // Positional arguments after the first are ignored here.
    return positional.isEmpty() ? QString() : positional.first();
}

Qt::WindowState AppletsCommandLineParser::showState() const
{
    QString text = value(kShow);
    if (text.isEmpty())
        text = SettingsBase().value(kShow, QVariant()).toString();

    if (text.compare(QLatin1String("maximized"), Qt::CaseInsensitive) == 0)
        return Qt::WindowMaximized;
    if (text.compare(QLatin1String("minimized"), Qt::CaseInsensitive) == 0)
        return Qt::WindowMinimized;
    if (text.compare(QLatin1String("fullscreen"), Qt::CaseInsensitive) == 0)
        return Qt::WindowFullScreen;
    // "normal" asks for a plain window outright, whereas the fallback at the end leaves the state
    // to the platform.
    if (text.compare(QLatin1String("normal"), Qt::CaseInsensitive) == 0)
        return Qt::WindowNoState;
    // "show" is the option's own default; anything else the user wrote is a typo worth a word.
    if (!text.isEmpty() && text.compare(QLatin1String("default"), Qt::CaseInsensitive) != 0
        && text.compare(QLatin1String("show"), Qt::CaseInsensitive) != 0)
        qCWarning(FRAMEWORK_CORE).noquote()
            << "Unknown show option" << text
            << "- accepted values: maximized, minimized, fullscreen, normal, default";
    // AppView::showView() takes this value as the sign to call plain show().
    return Qt::WindowActive;
}

bool AppletsCommandLineParser::showSplash() const
{
    if (isSet(kNoSplash))
        return false;
    // The setting is stored in the negative, so nosplash = true gives false. The command line can
    // turn the splash screen off but not back on.
    return !SettingsBase().value(kNoSplash, false).toBool();
}

bool AppletsCommandLineParser::frameless() const
{
    if (isSet(kFrameless))
        return true;
    // Here too the flag can only switch on what the settings leave off.
    return SettingsBase().value(kFrameless, false).toBool();
}

QStringList AppletsCommandLineParser::importPaths() const
{
    // An import option given several times yields each of its values, in the order given.
    return values(kImport);
}

QString AppletsCommandLineParser::homePath() const
{
    return value(kHome);
}

bool AppletsCommandLineParser::addAppOptions(const QVariantList &options)
{
    for (const QVariant &entry : options) {
        // An entry that isn't a map becomes an empty one, has no name and is skipped.
        const QVariantMap option = entry.toMap();
        const QString name = option.value(QStringLiteral("name")).toString();
        if (name.isEmpty())
            continue;
        // Qt refuses a name that is already taken, so an app option called "show" fails here.
        // Options added before the refused one stay. As no value name is passed, the new options
        // are flags.
        if (!addOption({ name, option.value(QStringLiteral("description")).toString() })) {
            qCDebug(FRAMEWORK_CORE).noquote() << Q_FUNC_INFO << "Command line addOption failed for " + name;
            return false;
        }
    }
    return true;
}
