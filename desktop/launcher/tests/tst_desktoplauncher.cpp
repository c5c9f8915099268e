// The launchers' option tables and the command-line map QML reads.
#include "DesktopLauncher.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>

// Qt Test runs each slot that has a _data partner once per row of that partner's table. The tests
// call DesktopLauncher's static functions directly, so no program is started and no window opens.
class tst_DesktopLauncher : public QObject
{
    Q_OBJECT

private slots:
    void optionTables_data();
    void optionTables();
    void commandLineMap_data();
    void commandLineMap();
    void uiLocale_data();
    void uiLocale();
    void splashSuppressed_data();
    void splashSuppressed();
    void rootContextProperties();
};

// The order within each expected list counts, since optionTables compares the lists position by
// position. "u,user|user|" stands for the names u and user, a value named user and no default;
// "d,advanced||" is a flag that takes no value.
void tst_DesktopLauncher::optionTables_data()
{
    QTest::addColumn<QString>("program");
    // Each option as "names|value name|default".
    QTest::addColumn<QStringList>("expected");
    const QString show = QStringLiteral("show|showOption|show");
    const QString locale = QStringLiteral("locale|localeOption|en");
    const QString user = QStringLiteral("u,user|user|");
    QTest::newRow("Pallora") << QStringLiteral("Pallora") << QStringList { show, locale };
    QTest::newRow("Pallconf") << QStringLiteral("Pallconf")
                              << QStringList { show, user, QStringLiteral("d,advanced||"),
                                     QStringLiteral("r,resourcestab||"), QStringLiteral("a,android|android|"),
                                     QStringLiteral("i,ios|ios|"), QStringLiteral("m,macos|macos|"),
                                     QStringLiteral("w,windows|windows|"), QStringLiteral("b,uwp|uwp|"), locale };
    QTest::newRow("Pallship") << QStringLiteral("Pallship") << QStringList { show, user, locale };
    QTest::newRow("Pallterm") << QStringLiteral("Pallterm") << QStringList { show, user, locale };
    // A program name without a table gives an empty list, not an error.
    QTest::newRow("unknown program") << QStringLiteral("Pallfoo") << QStringList();
}

void tst_DesktopLauncher::optionTables()
{
    QFETCH(QString, program);
    QFETCH(QStringList, expected);
    QStringList actual;
    const QList<QCommandLineOption> options = DesktopLauncher::options(program);
    for (const QCommandLineOption &option : options) {
        // Flattens an option to one string, so that a failed comparison prints readable text. The
        // names d and advanced with no value name and no default give "d,advanced||".
        actual << option.names().join(QLatin1Char(',')) + QLatin1Char('|') + option.valueName() + QLatin1Char('|')
                + option.defaultValues().join(QLatin1Char(','));
    }
    QCOMPARE(actual, expected);
    // first() and last() need a non-empty list, so the unknown program stops here. For the others,
    // show has to stay the first option and locale the last.
    if (!options.isEmpty()) {
        QCOMPARE(options.first().description(),
            QStringLiteral("Show option maximized | minimized | fullscreen | normal | default"));
        QCOMPARE(options.last().description(), QStringLiteral("Locale option. Overrides the system language."));
    }
}

// The arguments leave out the program name, which commandLineMap puts in front. The expected maps
// are keyed by option name; an option given once holds a string, one given several times a list.
void tst_DesktopLauncher::commandLineMap_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("parseError");
    QTest::addColumn<QStringList>("optionNames");
    QTest::addColumn<QVariantMap>("options");
    QTest::addColumn<QVariantMap>("unknownOptions");
    QTest::addColumn<QStringList>("positional");

    // android needs a value and none follows, so parsing fails. The option is still listed, with
    // an empty value, and "myapp" stays positional.
    QTest::newRow("missing value") << QStringLiteral("Pallconf") << QStringList { "myapp", "--android" } << true
                                   << QStringList { "android" } << QVariantMap { { "android", "" } } << QVariantMap()
                                   << QStringList { "myapp" };
    // The word after an option that takes a value belongs to that option, so "myapp" becomes the
    // value of android and no positional argument is left.
    QTest::newRow("value takes the folder")
        << QStringLiteral("Pallconf") << QStringList { "--android", "myapp" } << false << QStringList { "android" }
        << QVariantMap { { "android", "myapp" } } << QVariantMap() << QStringList();
    // Each occurrence adds an entry to optionNames, while the options map has one key that holds
    // both values in the order given.
    QTest::newRow("locale twice") << QStringLiteral("Pallora") << QStringList { "--locale", "fr", "--locale", "de" }
                                  << false << QStringList { "locale", "locale" }
                                  << QVariantMap { { "locale", QStringList { "fr", "de" } } } << QVariantMap()
                                  << QStringList();
    QTest::newRow("unknown long option") << QStringLiteral("Pallora") << QStringList { "--foo" } << true
                                         << QStringList() << QVariantMap() << QVariantMap { { "foo", "" } }
                                         << QStringList();
    // The locale option has the default "en", but the map reports just what was typed, so QML can
    // tell a given value from a default.
    QTest::newRow("no locale, no default") << QStringLiteral("Pallora") << QStringList { "app" } << false
                                           << QStringList() << QVariantMap() << QVariantMap() << QStringList { "app" };
    // Keys are the names as typed: -d is found under "d", not "advanced", and --resourcestab under
    // its long name, not "r". A flag has an empty string as its value.
    QTest::newRow("flags and short names")
        << QStringLiteral("Pallconf") << QStringList { "-d", "-u", "ann", "--resourcestab" } << false
        << QStringList { "d", "u", "resourcestab" } << QVariantMap { { "d", "" }, { "u", "ann" }, { "resourcestab", "" } }
        << QVariantMap() << QStringList();
    // One dash: a group of single letters, most unknown, "h" the help option.
    QTest::newRow("-nosplash") << QStringLiteral("Pallora") << QStringList { "-nosplash" } << true
                               << QStringList { "h" } << QVariantMap { { "h", "" } }
                               << QVariantMap { { "n", "" }, { "o", "" }, { "s", "" }, { "p", "" }, { "l", "" }, { "a", "" } }
                               << QStringList();
    // Help and version are missing from the option tables, yet they parse without error and reach
    // the map like other flags.
    QTest::newRow("help and version") << QStringLiteral("Pallterm") << QStringList { "--help", "--version" } << false
                                      << QStringList { "help", "version" }
                                      << QVariantMap { { "help", "" }, { "version", "" } } << QVariantMap()
                                      << QStringList();
}

// Checks the row's expected values first, then relations that hold for every row, whatever its
// arguments.
void tst_DesktopLauncher::commandLineMap()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QCommandLineParser parser;
    // The parser takes the first list entry as the program's name and skips it. Without the prefix
    // it would swallow the first real argument.
    const bool parsed = DesktopLauncher::parse(parser, program, QStringList { program } + arguments);
    const QVariantMap map = DesktopLauncher::commandLineMap(parser, parsed);

    QTEST(map.value("parseError").toBool(), "parseError");
    QTEST(map.value("optionNames").toStringList(), "optionNames");
    QTEST(map.value("options").toMap(), "options");
    QTEST(map.value("unknownOptions").toMap(), "unknownOptions");
    QTEST(map.value("positionalArguments").toStringList(), "positional");
    // The error fields have to agree: parseError is true exactly when errorText is not empty, and
    // unknownOptionNames is empty exactly when unknownOptions is.
    QCOMPARE(map.value("errorText").toString(), parser.errorText());
    QCOMPARE(map.value("parseError").toBool(), !map.value("errorText").toString().isEmpty());
    QVERIFY(map.value("helpText").toString().contains(QLatin1String("Pallora")));
    QCOMPARE(map.value("unknownOptionNames").toStringList().isEmpty(), map.value("unknownOptions").toMap().isEmpty());
}

// The chosen locale comes back in lower case, and the last of several --locale options counts.
// Without one, the system's first UI language is used, so that row computes its expected value on
// the machine running the test; "en" applies when the system lists no language.
void tst_DesktopLauncher::uiLocale_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("locale");
    QTest::newRow("lower-cased") << QStringList { "--locale", "PT_br" } << QStringLiteral("pt_br");
    QTest::newRow("last wins") << QStringList { "--locale", "fr", "--locale", "de" } << QStringLiteral("de");
    QTest::newRow("system") << QStringList() << QLocale::system().uiLanguages().value(0, QStringLiteral("en"));
}

void tst_DesktopLauncher::uiLocale()
{
    QFETCH(QStringList, arguments);
    QCommandLineParser parser;
    // The rows hold valid command lines, so a failed parse ends the test before the locale is
    // looked at.
    QVERIFY(DesktopLauncher::parse(parser, QStringLiteral("Pallora"), QStringList { "Pallora" } + arguments));
    // For "PT_br" the result is "pt_br". QLocale ignores the case when it reads a name and gives
    // back "pt_BR", so lower-casing does not lose the territory.
    QTEST(DesktopLauncher::uiLocale(parser), "locale");
    // The catalogues follow the locale's own name.
    if (arguments.contains(QStringLiteral("PT_br")))
        QCOMPARE(QLocale(DesktopLauncher::uiLocale(parser)).name(), QStringLiteral("pt_BR"));
}

// The whole argument has to match, with a single dash and in whatever case: "-NoSplash" counts,
// while "--nosplash" and the longer "-nosplashx" do not.
void tst_DesktopLauncher::splashSuppressed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("suppressed");
    QTest::newRow("-nosplash") << QStringList { "Pallora", "-nosplash" } << true;
    QTest::newRow("-NoSplash") << QStringList { "Pallora", "-NoSplash" } << true;
    QTest::newRow("--nosplash") << QStringList { "Pallora", "--nosplash" } << false;
    QTest::newRow("-nosplashx") << QStringList { "Pallora", "-nosplashx" } << false;
    QTest::newRow("none") << QStringList { "Pallora" } << false;
}

// Works on the raw argument list, because the parser would split -nosplash into single letters, as
// the commandLineMap row of that name shows.
void tst_DesktopLauncher::splashSuppressed()
{
    QFETCH(QStringList, arguments);
    QTEST(DesktopLauncher::splashSuppressed(arguments), "suppressed");
}

// Sets the properties on a real engine without loading QML and reads them back from the root
// context. A property that was not set would read as an empty string and fail the comparison.
void tst_DesktopLauncher::rootContextProperties()
{
    QQmlEngine engine;
    QCommandLineParser parser;
    const bool parsed = DesktopLauncher::parse(parser, QStringLiteral("Pallship"), { "Pallship", "-u", "ann" });
    DesktopLauncher::setVersionProperties(&engine);
    DesktopLauncher::setCommandLineProperty(&engine, parser, parsed);
    // productVersion and buildNum carry the same text, so a new version number has to be changed
    // in both checks.
    QCOMPARE(engine.rootContext()->contextProperty("productVersion").toString(), QStringLiteral("3.2.79"));
    QCOMPARE(engine.rootContext()->contextProperty("buildNum").toString(), QStringLiteral("3.2.79"));
    const QVariantMap map = engine.rootContext()->contextProperty("commandLine").toMap();
    // The user was given as -u, so it is looked up under "u" and not under "user".
    QCOMPARE(map.value("options").toMap().value("u").toString(), QStringLiteral("ann"));
}

// Creates the application object before the tests run; QQmlEngine cannot be built without one. The
// moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_DesktopLauncher)
#include "tst_desktoplauncher.moc"
