/*
 * Checks the launcher's option tables, the map made from a parsed command line, the QML context
 * properties, the choice of locale, the time zone setting and the masking of secrets in messages.
 * Most slots go through setUpParser() with a program name, parse a made-up command line and
 * compare what comes out with literal values. It runs with a core application only, so no window
 * or display is needed. The locale, time zone and message tests touch state of the whole process:
 * the time zone is put back, while the locale property and the masking handler stay.
 */
#include "DesktopLauncher.h"
#include "LogCapture.h"

#include "PalloraVersion.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>

// Qt Test runs the slots in the order of declaration and calls a slot ending in "_data" first to
// fill the rows of its namesake. The masking test stands last, so the handler it leaves installed
// does not affect the slots before it.
class tst_DesktopLauncher : public QObject
{
    Q_OBJECT

private slots:
    void pallbuildTable();
    void tablesOfTheOtherPrograms_data();
    void tablesOfTheOtherPrograms();
    void optionValueNamesAndDefaults_data();
    void optionValueNamesAndDefaults();
    void splashSuppressed_data();
    void splashSuppressed();
    void commandLineMap_data();
    void commandLineMap();
    void helpAndVersionOrder();
    void rootContextProperties();
    void locale();
    void localTimeZoneKept_data();
    void localTimeZoneKept();
    void secretsMaskedInMessages();
};

namespace {

// Takes the same path as run(): set up, parse, convert. The program name goes in front because
// parse() skips the first entry as the executable's name; without it the first real argument would
// be lost.
QVariantMap parsedMap(const QString &program, const QStringList &arguments)
{
    QCommandLineParser parser;
    DesktopLauncher::setUpParser(parser, program);
    const bool parsed = parser.parse(QStringList { program } + arguments);
    return DesktopLauncher::commandLineMap(parser, parsed);
}

} // namespace

// Pins the whole table, order included, since the order shows in the help text. A changed option
// has to be changed here too.
void tst_DesktopLauncher::pallbuildTable()
{
    // One expected option. An empty valueName stands for a flag, an empty defaultValue for no
    // default.
    struct Row
    {
        QStringList names;
        QString description;
        QString valueName;
        QString defaultValue;
    };
    const QList<Row> expected {
        { { "show" }, "Show option maximized | minimized | fullscreen | normal | default", "showOption",
            "show" },
        { { "u", "user" }, "User", "user", {} },
        { { "p", "targetplatform" }, "Target Platform.", "platform", {} },
        { { "o", "output" }, "Output Folder.", "output", {} },
        { { "s", "silent" }, "Run Pallbuild Silently.", {}, {} },
        { { "q", "qmakePath" }, "QMAKE Path.", "qmakePath", {} },
        { { "i", "identity" }, "iOS Code Signing Identity.", "iossigningidentity", {} },
        { { "f", "iosprovisioningprofile" }, "iOS Provisioning profile", "iosprovisioningprofile", {} },
        { { "g", "iosteamid" }, "iOS Team Id.", "iosteamid", {} },
        { { "n", "iosdistributionmethod" }, "iOS Distribution Method.", "iosdistributionmethod", {} },
        { { "k", "keystore" }, "KeyStore file", "keystore", {} },
        { { "r", "storepass" }, "Keystore password", "storepass", {} },
        { { "a", "alias" }, "Key alias", "alias", {} },
        { { "d", "keypass" }, "Key Password", "keypass", {} },
        { { "ndkPath" }, "Android NDK Path", "ndkPath", {} },
        { { "m", "macidentity" }, "Mac OSX Code Signing Identity.", "macsigningidentity", {} },
        { { "b", "wincertpath" }, "Windows Certificate path", "wincertpath", {} },
        { { "e", "wincertpass" }, "Windows Certificate password", "wincertpass", {} },
        { { "c", "uwpcertpath" }, "UWP Certificate path", "uwpcertpath", {} },
        { { "w", "uwpcertpass" }, "UWP Certificate password", "uwpcertpass", {} },
        { { "l", "uwppublishername" }, "UWP Publisher Display Name", "uwppublishername", {} },
        { { "j", "uwppublisherid" }, "UWP Publisher ID", "uwppublisherid", {} },
        { { "locale" }, "Locale option. Overrides the system language.", "localeOption", "en" },
        { { "t", "releasetype" }, "Release Type", "releasetype", {} },
    };
    const QList<QCommandLineOption> options = DesktopLauncher::options(QStringLiteral("Pallbuild"));
    // Comes first so that expected.at(i) stays in range below: a failed QCOMPARE leaves the
    // function.
    QCOMPARE(options.size(), expected.size());
    for (int i = 0; i < options.size(); ++i) {
        QCOMPARE(options.at(i).names(), expected.at(i).names);
        QCOMPARE(options.at(i).description(), expected.at(i).description);
        QCOMPARE(options.at(i).valueName(), expected.at(i).valueName);
        // value(0) turns an empty list of defaults into an empty text, which equals the {} in the
        // rows above.
        QCOMPARE(options.at(i).defaultValues().value(0), expected.at(i).defaultValue);
    }
}

// Each row lists the first name of every option in order, so an option with a short name appears
// by its letter: "u" for "u" and "user".
void tst_DesktopLauncher::tablesOfTheOtherPrograms_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("firstNames");
    QTest::addRow("Pallora") << "Pallora" << QStringList { "show", "locale" };
    QTest::addRow("Pallconf") << "Pallconf"
                              << QStringList { "show", "u", "d", "r", "a", "i", "m", "w", "b", "locale" };
    QTest::addRow("Pallship") << "Pallship" << QStringList { "show", "u", "locale" };
    QTest::addRow("Pallterm") << "Pallterm" << QStringList { "show", "u", "locale" };
    // A name outside the tables must give an empty list.
    QTest::addRow("unknown") << "Pallother" << QStringList {};
}

void tst_DesktopLauncher::tablesOfTheOtherPrograms()
{
    QFETCH(QString, program);
    QFETCH(QStringList, firstNames);
    QStringList names;
    const QList<QCommandLineOption> options = DesktopLauncher::options(program);
    // first() is allowed here because each option in the tables has at least one name.
    for (const QCommandLineOption &option : options)
        names.append(option.names().first());
    QCOMPARE(names, firstNames);
}

// Has no row for an unknown program, because the test reads options.first() and options.last(),
// which need a list that is not empty.
void tst_DesktopLauncher::optionValueNamesAndDefaults_data()
{
    QTest::addColumn<QString>("program");
    // Each option as "names|value name|default".
    QTest::addColumn<QStringList>("expected");
    // Reads as the name "show", the value name "showOption" and the default "show". By the same
    // scheme "u,user|user|" has two names and no default, and "d,advanced||" is a flag.
    const QString show = QStringLiteral("show|showOption|show");
    const QString locale = QStringLiteral("locale|localeOption|en");
    const QString user = QStringLiteral("u,user|user|");
    QTest::addRow("Pallora") << "Pallora" << QStringList { show, locale };
    QTest::addRow("Pallconf") << "Pallconf"
                              << QStringList { show, user, "d,advanced||", "r,resourcestab||",
                                     "a,android|android|", "i,ios|ios|", "m,macos|macos|",
                                     "w,windows|windows|", "b,uwp|uwp|", locale };
    QTest::addRow("Pallship") << "Pallship" << QStringList { show, user, locale };
    QTest::addRow("Pallterm") << "Pallterm" << QStringList { show, user, locale };
}

void tst_DesktopLauncher::optionValueNamesAndDefaults()
{
    QFETCH(QString, program);
    QFETCH(QStringList, expected);
    QStringList actual;
    const QList<QCommandLineOption> options = DesktopLauncher::options(program);
    for (const QCommandLineOption &option : options) {
        // Joining everything into one text per option lets a single list comparison cover names,
        // value name and default, and a failure shows the differing option.
        actual << option.names().join(QLatin1Char(',')) + QLatin1Char('|') + option.valueName()
                + QLatin1Char('|') + option.defaultValues().join(QLatin1Char(','));
    }
    QCOMPARE(actual, expected);
    // These four programs share "show" as their first option and "locale" as their last, so the
    // ends of the list can be checked alike. Pallbuild, which ends with the release type, has its
    // own test.
    QCOMPARE(options.first().description(),
        QStringLiteral("Show option maximized | minimized | fullscreen | normal | default"));
    QCOMPARE(options.last().description(), QStringLiteral("Locale option. Overrides the system language."));
}

// The whole argument has to match, apart from case: a second dash or an extra letter at the end
// makes it a different argument.
void tst_DesktopLauncher::splashSuppressed_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("suppressed");
    QTest::addRow("-nosplash") << QStringList { "Pallora", "-nosplash" } << true;
    QTest::addRow("-NoSplash") << QStringList { "Pallora", "-NoSplash" } << true;
    QTest::addRow("--nosplash") << QStringList { "Pallora", "--nosplash" } << false;
    QTest::addRow("-nosplashx") << QStringList { "Pallora", "-nosplashx" } << false;
    QTest::addRow("none") << QStringList { "Pallora" } << false;
}

void tst_DesktopLauncher::splashSuppressed()
{
    QFETCH(QStringList, arguments);
    // QTEST compares with the "suppressed" column of the current row.
    QTEST(DesktopLauncher::splashSuppressed(arguments), "suppressed");
}

// The expected options hold just what was typed, under the spelling that was typed. Flags and
// unknown options have an empty text as their value.
void tst_DesktopLauncher::commandLineMap_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("parseError");
    QTest::addColumn<QStringList>("optionNames");
    QTest::addColumn<QVariantMap>("options");
    QTest::addColumn<QVariantMap>("unknownOptions");
    QTest::addColumn<QStringList>("positional");

    // An unknown option takes no value, so "y" after "--platform" ends up among the positional
    // arguments, next to "app". The known "-p" before it is still recorded although the parse
    // fails.
    QTest::addRow("short and unknown long platform")
        << "Pallbuild" << QStringList { "app", "-p", "linux64", "--platform", "y" } << true
        << QStringList { "p" } << QVariantMap { { "p", "linux64" } } << QVariantMap { { "platform", "" } }
        << QStringList { "app", "y" };
    // The same option as "-p" above, but its key is now the long name, since keys follow the
    // spelling used.
    QTest::addRow("long target platform")
        << "Pallbuild" << QStringList { "--targetplatform", "linux64" } << false
        << QStringList { "targetplatform" } << QVariantMap { { "targetplatform", "linux64" } }
        << QVariantMap {} << QStringList {};
    QTest::addRow("l is the publisher, not the locale")
        << "Pallbuild" << QStringList { "-l", "Me", "-s" } << false << QStringList { "l", "s" }
        << QVariantMap { { "l", "Me" }, { "s", "" } } << QVariantMap {} << QStringList {};
    // "--android" is the last argument, so nothing is left for its value: that is a parse error,
    // yet the option is listed, with an empty text.
    QTest::addRow("missing value") << "Pallconf" << QStringList { "myapp", "--android" } << true
                                   << QStringList { "android" } << QVariantMap { { "android", "" } }
                                   << QVariantMap {} << QStringList { "myapp" };
    // The name is listed twice but the map has one key, whose value turns from a string into the
    // list of both.
    QTest::addRow("locale twice") << "Pallconf" << QStringList { "--locale", "fr", "--locale", "de" } << false
                                  << QStringList { "locale", "locale" }
                                  << QVariantMap { { "locale", QStringList { "fr", "de" } } }
                                  << QVariantMap {} << QStringList {};
    QTest::addRow("unknown foo") << "Pallship" << QStringList { "--foo" } << true << QStringList {}
                                 << QVariantMap {} << QVariantMap { { "foo", "" } } << QStringList {};
    // An option that takes a value claims the next argument, so "myapp" is not positional here,
    // unlike in the "missing value" row, where it comes first.
    QTest::addRow("value takes the folder")
        << "Pallconf" << QStringList { "--android", "myapp" } << false << QStringList { "android" }
        << QVariantMap { { "android", "myapp" } } << QVariantMap {} << QStringList {};
    QTest::addRow("flags and short names")
        << "Pallconf" << QStringList { "-d", "-u", "ann", "--resourcestab" } << false
        << QStringList { "d", "u", "resourcestab" }
        << QVariantMap { { "d", "" }, { "u", "ann" }, { "resourcestab", "" } } << QVariantMap {}
        << QStringList {};
    // One dash: a group of single letters, most unknown, "h" Qt's help option.
    QTest::addRow("-nosplash") << "Pallora" << QStringList { "-nosplash" } << true << QStringList { "h" }
                               << QVariantMap { { "h", "" } }
                               << QVariantMap { { "n", "" }, { "o", "" }, { "s", "" }, { "p", "" },
                                      { "l", "" }, { "a", "" } }
                               << QStringList {};
    // "show" and "locale" have defaults but were not typed, so they do not appear.
    QTest::addRow("default not listed") << "Pallterm" << QStringList { "folder" } << false << QStringList {}
                                        << QVariantMap {} << QVariantMap {} << QStringList { "folder" };
}

void tst_DesktopLauncher::commandLineMap()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const QVariantMap map = parsedMap(program, arguments);
    QTEST(map.value("parseError").toBool(), "parseError");
    QTEST(map.value("optionNames").toStringList(), "optionNames");
    QTEST(map.value("options").toMap(), "options");
    QTEST(map.value("unknownOptions").toMap(), "unknownOptions");
    QTEST(map.value("positionalArguments").toStringList(), "positional");
    QFETCH(bool, parseError);
    // An error text has to be present exactly when the parse failed.
    QCOMPARE(map.value("errorText").toString().isEmpty(), !parseError);
    // The application description set by setUpParser() is part of the help text.
    QVERIFY(map.value("helpText").toString().contains("Pallora"));
}

// Positions in the help text stand for the order in which setUpParser() added the options.
void tst_DesktopLauncher::helpAndVersionOrder()
{
    // The build tool's help text lists help first and version last; the others help after their own.
    const QString pallbuildHelp = parsedMap("Pallbuild", {}).value("helpText").toString();
    QVERIFY(pallbuildHelp.indexOf("--help") < pallbuildHelp.indexOf("--show"));
    QVERIFY(pallbuildHelp.indexOf("--releasetype") < pallbuildHelp.indexOf("--version"));
    const QString pallconfHelp = parsedMap("Pallconf", {}).value("helpText").toString();
    QVERIFY(pallconfHelp.indexOf("--locale") < pallconfHelp.indexOf("--help"));
    QVERIFY(pallconfHelp.indexOf("--help") < pallconfHelp.indexOf("--version"));

    // Both requests come back as ordinary option names and without an error. The test itself going
    // on shows that parsing them does not end the process.
    const QVariantMap help = parsedMap("Pallbuild", { "--help", "--version" });
    QCOMPARE(help.value("optionNames").toStringList(), (QStringList { "help", "version" }));
    QCOMPARE(help.value("parseError").toBool(), false);
}

// Reads the properties back from the same root context in which QML looks them up.
void tst_DesktopLauncher::rootContextProperties()
{
    QQmlEngine engine;
    QCommandLineParser parser;
    DesktopLauncher::setUpParser(parser, "Pallbuild");
    const bool parsed = parser.parse({ "Pallbuild", "-o", "out" });
    DesktopLauncher::setVersionProperties(&engine);
    DesktopLauncher::setCommandLineProperty(&engine, parser, parsed);
    // The literal has to follow each change of version. Checked together with the macro below, it
    // shows both that the property is right and that it comes from PALLORA_VERSION.
    QCOMPARE(engine.rootContext()->contextProperty("productVersion").toString(), QString("3.2.79"));
    QCOMPARE(engine.rootContext()->contextProperty("buildNum").toString(), QString("3.2.79"));
    QCOMPARE(engine.rootContext()->contextProperty("productVersion").toString(), QString(PALLORA_VERSION));
    // The map survives the way through the context: QML reaches the value as
    // commandLine.options.o.
    const QVariantMap map = engine.rootContext()->contextProperty("commandLine").toMap();
    QCOMPARE(map.value("options").toMap().value("o").toString(), QString("out"));
}

// Covers the three cases in one slot because they share a property of the application object, so
// their order matters.
void tst_DesktopLauncher::locale()
{
    QCommandLineParser without;
    DesktopLauncher::setUpParser(without, "Pallbuild");
    QVERIFY(without.parse({ "Pallbuild" }));
    // Without "--locale" the system's language wins, not the "en" that the option carries as its
    // default.
    QCOMPARE(DesktopLauncher::chooseLocale(without), QLocale::system().uiLanguages().value(0));
    // Has to be checked before the next case, which sets the property; nothing removes it
    // afterwards.
    QVERIFY(!QCoreApplication::instance()->property("Terrik.Pallora.locale").isValid());

    QCommandLineParser with;
    DesktopLauncher::setUpParser(with, "Pallbuild");
    QVERIFY(with.parse({ "Pallbuild", "--locale", "PT_br" }));
    QCOMPARE(DesktopLauncher::chooseLocale(with), QString("pt_br"));
    QCOMPARE(QCoreApplication::instance()->property("Terrik.Pallora.locale").toString(), QString("pt_br"));
    // Shows that lower-casing loses nothing: QLocale restores the form "pt_BR" that
    // installTranslators() uses for the catalogue names.
    QCOMPARE(QLocale("pt_br").name(), QString("pt_BR"));

    // Given twice, the last value wins.
    QCommandLineParser twice;
    DesktopLauncher::setUpParser(twice, "Pallora");
    QVERIFY(twice.parse({ "Pallora", "--locale", "fr", "--locale", "de" }));
    QCOMPARE(DesktopLauncher::chooseLocale(twice), QString("de"));
}

// A null array stands for a variable that is not set, an empty one for a variable set to nothing.
// The code under test treats the two differently.
void tst_DesktopLauncher::localTimeZoneKept_data()
{
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<QByteArray>("expected");
    // Without the zone file TZ must stay unset, so the expected value is then null as well.
    const QByteArray systemZone
        = QFileInfo::exists("/etc/localtime") ? QByteArray(":/etc/localtime") : QByteArray();
    QTest::newRow("unset") << QByteArray() << systemZone;
    QTest::newRow("user's zone") << QByteArray("Asia/Tokyo") << QByteArray("Asia/Tokyo");
    QTest::newRow("user's empty zone (UTC)") << QByteArray("") << QByteArray("");
}

// Sets TZ, calls the function, collects the results and restores TZ before comparing anything.
void tst_DesktopLauncher::localTimeZoneKept()
{
    QFETCH(QByteArray, given);
    QFETCH(QByteArray, expected);
    // Kept apart from the value, because qgetenv() gives an empty array both for an unset and for
    // an empty variable.
    const bool wasSet = qEnvironmentVariableIsSet("TZ");
    const QByteArray was = qgetenv("TZ");
    if (given.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", given);
    // The same local time before and after, summer and winter.
    const auto offsets = [] {
        // The two moments lie 182 days apart, so in a zone with daylight saving time their offsets
        // differ and both rules are exercised.
        return QPair<int, int>(QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1719835200000)).offsetFromUtc(),
            QDateTime::fromMSecsSinceEpoch(Q_INT64_C(1704110400000)).offsetFromUtc());
    };
    // Taken after TZ was set for this row and before the call, so that the call is the only change
    // between the two readings.
    const QPair<int, int> before = offsets();

    DesktopLauncher::keepLocalTimeZone();
    const bool isSet = qEnvironmentVariableIsSet("TZ");
    const QByteArray now = qgetenv("TZ");
    const QPair<int, int> after = offsets();
    // Restored ahead of the QCOMPARE lines: a failing one returns at once and would leave the
    // row's zone to the tests that follow.
    if (wasSet)
        qputenv("TZ", was);
    else
        qunsetenv("TZ");

    // Needed besides the value check, since a null and an empty QByteArray compare as equal. For
    // the empty zone this line shows that TZ is still set.
    QCOMPARE(isSet, !expected.isNull());
    QCOMPARE(now, expected);
    QCOMPARE(after, before);
}

// What the programs print has no token or password, also in Qt's own messages.
void tst_DesktopLauncher::secretsMaskedInMessages()
{
    // Has to exist before the masking is installed: masked text goes to the handler that was there
    // earlier, so a capture set up later would see the plain text first.
    LogCapture printed;
    DesktopLauncher::maskSecretsInMessages();
    // Has the form of a message about a picture that failed to load, with the token in the middle
    // of the text.
    qWarning(
        "QML Image: Error transferring https://portal/info/me.png?token=t0ken1 - server replied: Not Found");
    // Three secrets in one text, joined by "&", check that masking does not stop after the first
    // and does not swallow the names that follow.
    qDebug() << "grant"
             << "refresh_token=t0ken2&access_token=t0ken3&password=t0ken4";
    const QString text = printed.lines().join(QLatin1Char('\n'));
    // The four made-up secrets all contain "t0ken", so this one search covers them.
    QVERIFY2(!text.contains(QStringLiteral("t0ken")), qPrintable(text));
    // The mask ends at the space: the picture's name before it and the server's answer after it
    // stay readable.
    QVERIFY2(text.contains(QStringLiteral("me.png?token=**** - server replied")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("refresh_token=****&access_token=****&password=****")),
        qPrintable(text));
}

// Creates a QCoreApplication and no GUI. chooseLocale() needs that object to keep its property,
// and the locale test reads it from there.
QTEST_GUILESS_MAIN(tst_DesktopLauncher)
#include "tst_desktoplauncher.moc"
