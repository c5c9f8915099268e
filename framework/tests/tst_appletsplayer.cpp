/*
 * Runs the separate applethost program on small app folders in a temporary home and checks its
 * exit, its output and the files it leaves. A typical test builds a folder with makeApp, may place
 * a settings store with storeSettings, then calls runHost, which returns exit data and both output
 * streams as a Run. Variables starting with APPLETHOST_ select what the host reports, and
 * Run::value picks one key=value line from that report. The tests share one home, so a store
 * written for one run has to be removed again before the next.
 */
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TestFiles::writeFile;

// An empty map becomes an empty JSON object, so makeApp still writes a parsable appinfo.json or
// iteminfo.json when a test passes {}.
QByteArray json(const QVariantMap &map)
{
    return QJsonDocument::fromVariant(map).toJson();
}

// The root properties copy app state to names that APPLETHOST_REPORT_PROPERTIES can ask for; they
// come back with a "root." prefix, such as root.itemId. Storing "opened" on completion gives the
// app something to save, so that startsAppFolder and settingsStayInTheSettingsFolder find a
// settings file on disk.
const QByteArray kMainQml = R"(import QtQuick 2.15
import Terrik.Corvala 1.0
App {
    id: app
    width: 200; height: 100
    property string itemId: app.info.itemId
    property string settingsPath: app.settings.path
    property int argumentCount: app.arguments.length
    Component.onCompleted: app.settings.setValue("opened", true)
})";

} // namespace

class TestAppletsPlayer : public QObject
{
    Q_OBJECT

private:
    // Deleted together with the test object. The app, settings and import folders used below all
    // lie in it, which is why initTestCase stops the run if it could not be made.
    QTemporaryDir m_home;

    // Makes an app folder under the temporary home and returns its path.
    QString makeApp(const QString &name, const QVariantMap &appInfo, const QVariantMap &itemInfo,
        const QByteArray &mainQml = kMainQml)
    {
        const QString folder = m_home.filePath(QStringLiteral("apps/") + name);
        writeFile(folder + QStringLiteral("/appinfo.json"), json(appInfo));
        writeFile(folder + QStringLiteral("/iteminfo.json"), json(itemInfo));
        writeFile(folder + QStringLiteral("/main.qml"), mainQml);
        return folder;
    }

    // Writes the host's own settings store (the application's default store), or removes it.
    void storeSettings(const QByteArray &ini)
    {
        // The path has to match the XDG_CONFIG_HOME set in runHost plus Qt's
        // organization/application.conf layout. If they drift apart, the host runs without the
        // stored values and the rows that rely on them fail.
        const QString path = m_home.filePath(QStringLiteral(".config/PalloraTests/applethost.conf"));
        // Removing comes first so that an empty ini leaves no store at all; storeSettings({}) is
        // therefore the clean-up call. The result is ignored because there may be no file yet.
        QFile::remove(path);
        if (!ini.isEmpty())
            writeFile(path, ini);
    }

    // Outcome of one host process. runHost fills it by position, so the order of the data members
    // has to stay in step with its return statement.
    struct Run
    {
        int exitCode = 0;
        QProcess::ExitStatus exitStatus = QProcess::NormalExit;
        QString out;
        QString err;
        // Returns the text after "key=" on the first line that starts with it: with "viewStatus=1"
        // in the output, value("viewStatus") gives "1". An absent key gives "<missing>", which
        // differs from an empty value and is easy to spot in a failed comparison.
        QString value(const QString &key) const
        {
            const QStringList lines = out.split(QLatin1Char('\n'));
            for (const QString &line : lines) {
                // The equals sign belongs to the match, so a key that is only the beginning of a
                // longer key does not hit that line. The + 1 below skips the same sign.
                if (line.startsWith(key + QLatin1Char('=')))
                    return line.mid(key.size() + 1);
            }
            return QStringLiteral("<missing>");
        }
    };

    // Starts the host with the given arguments and blocks until it ends. Entries in environment
    // have the form NAME=value and are added to a copy of this process's environment, so nothing
    // leaks into the next run.
    Run runHost(const QStringList &arguments, const QStringList &environment = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
        // Switches on debug messages of all logging categories. They go into the same error text
        // as the warnings, so tests search that text for a phrase and do not compare it whole.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true"));
        // Applied last, so a test can override the variables set above. Only the first equals sign
        // splits an entry: "FOO=a=b" sets FOO to "a=b".
        for (const QString &entry : environment)
            env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        process.setProcessEnvironment(env);
        // The host binary is expected in the same folder as this test binary.
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/applethost"), arguments);
        // The wait is limited to 60000 ms so that a host that never quits cannot block the whole
        // test run.
        if (!process.waitForFinished(60000))
            process.kill();
        return { process.exitCode(), process.exitStatus(),
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError()) };
    }

private slots:
    void initTestCase() { QVERIFY(m_home.isValid()); }

    void startsAppFolder()
    {
        const QString app
            = makeApp(QStringLiteral("plain"), {}, { { QStringLiteral("id"), QStringLiteral("abc") } });
        const Run run = runHost(
            { app }, { QStringLiteral("APPLETHOST_REPORT_PROPERTIES=itemId,settingsPath,argumentCount") });
        QCOMPARE(run.exitCode, 0);
        // In QQuickView::Status the value 1 is Ready.
        QCOMPARE(run.value(QStringLiteral("viewStatus")), QStringLiteral("1"));
        QCOMPARE(run.value(QStringLiteral("productVersion")), QStringLiteral("3.2.79"));
        QCOMPARE(run.value(QStringLiteral("buildNum")), QStringLiteral("3.2.79"));
        QCOMPARE(run.value(QStringLiteral("visible")), QStringLiteral("1"));
        QCOMPARE(run.value(QStringLiteral("root.itemId")), QStringLiteral("abc"));
        // runHost passes one argument, the app folder. The expected count is one higher, as in
        // Qt's own argument list, which begins with the program name.
        QCOMPARE(run.value(QStringLiteral("root.argumentCount")), QStringLiteral("2"));

        // The item id "abc" gives the file its name, while the app folder is called "plain", so
        // the comparison shows which of the two was used.
        const QString settingsFile = m_home.filePath(QStringLiteral("Terrik/Pallora/Settings/abc.json"));
        QCOMPARE(run.value(QStringLiteral("root.settingsPath")), settingsFile);
        QFile file(settingsFile);
        // On failure only the last 2000 characters of the error text are shown, since debug
        // logging can make it long.
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(run.err.right(2000)));
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).toVariant().toMap().value(QStringLiteral("opened")),
            QVariant(true));
    }

    void settingsStayInTheSettingsFolder_data()
    {
        QTest::addColumn<QString>("itemId");
        QTest::addColumn<bool>("warns");

        QTest::newRow("climbs up") << "../../x/evil" << true;
        // HOME is a placeholder that the test replaces with the temporary home, which turns this
        // id into an absolute path inside it.
        QTest::newRow("absolute") << "HOME/abs/evil" << true;
        QTest::newRow("inside a folder") << "sub/evil" << true;
        QTest::newRow("parent") << ".." << true;
        // Three blanks count as an id that is refused with a warning. The empty id in the next row
        // counts as no id, so the folder name is taken silently.
        QTest::newRow("blank") << "   " << true;
        QTest::newRow("empty") << "" << false;
    }

    // The item id names the settings file only when it cannot lead out of the settings folder;
    // otherwise the app's folder name does.
    void settingsStayInTheSettingsFolder()
    {
        QFETCH(QString, itemId);
        QFETCH(bool, warns);
        itemId.replace(QStringLiteral("HOME"), m_home.path());
        const QString app = makeApp(QStringLiteral("idcheck"), {}, { { QStringLiteral("id"), itemId } });
        const Run run = runHost({ app }, { QStringLiteral("APPLETHOST_REPORT_PROPERTIES=settingsPath") });
        QCOMPARE(run.exitCode, 0);

        const QString settingsFolder = m_home.filePath(QStringLiteral("Terrik/Pallora/Settings"));
        // The app folder is "idcheck" in each row, so every id listed above, refused or empty, has
        // to end at the same file.
        QCOMPARE(
            run.value(QStringLiteral("root.settingsPath")), settingsFolder + QStringLiteral("/idcheck.json"));
        QVERIFY(QFile::exists(settingsFolder + QStringLiteral("/idcheck.json")));
        // Removed so that the next row cannot pass on a file left over from this one.
        QVERIFY(QFile::remove(settingsFolder + QStringLiteral("/idcheck.json")));
        // These are the places the ids would lead to if they were joined to the settings folder:
        // "../../x/evil" climbs from Terrik/Pallora/Settings to Terrik and gives
        // Terrik/x/evil.json. For "sub/evil" the folder itself must not appear either.
        for (const char *outside : { "Terrik/x/evil.json", "abs/evil.json", "Terrik/Pallora/Settings/sub" })
            QVERIFY2(!QFileInfo::exists(m_home.filePath(QLatin1String(outside))), outside);
        QCOMPARE(run.err.contains(QStringLiteral("Item id is not a plain file name")), warns);
    }

    void appItemOfAnUnpublishedApp()
    {
        // loadedArguments is -1 while the Loader has no item, so the 0 expected below also proves
        // that the nested App was created.
        const QByteArray mainQml = R"(import QtQuick 2.15
import Terrik.Corvala 1.0
App {
    id: app
    width: 200; height: 100
    property string settingsPath: app.settings.path
    property int dependencyCount: app.dependencies.length
    property string found: app.dependency("abc") ? app.dependency("abc").itemId : "none"
    property string foundById: app.dependency("itemId", "Y2") ? app.dependency("itemId", "Y2").name : "none"
    property int loadedArguments: loader.item ? loader.item.arguments.length : -1
    Loader {
        id: loader
        sourceComponent: Component { App {} }
    }
})";
        // Three shapes of entry: a map with item id and name, a map without an item id, and a
        // plain string. The expected count of 2 means that the map without an id is dropped and
        // the string is kept as an id.
        const QVariantList dependencies { QVariantMap { { QStringLiteral("itemId"), QStringLiteral("x1") },
                                              { QStringLiteral("name"), QStringLiteral("ABC") } },
            QVariantMap { { QStringLiteral("name"), QStringLiteral("no item id") } }, QStringLiteral("y2") };
        const QString app = makeApp(
            QStringLiteral("unpublished"), { { QStringLiteral("dependencies"), dependencies } }, {}, mainQml);
        const Run run = runHost({ app },
            { QStringLiteral("APPLETHOST_REPORT_PROPERTIES=settingsPath,dependencyCount,found,foundById,"
                             "loadedArguments") });
        QCOMPARE(run.exitCode, 0);
        // Without an item id the settings file is named after the app's folder.
        QCOMPARE(run.value(QStringLiteral("root.settingsPath")),
            m_home.filePath(QStringLiteral("Terrik/Pallora/Settings/unpublished.json")));
        QCOMPARE(run.value(QStringLiteral("root.dependencyCount")), QStringLiteral("2"));
        // dependency("abc") finds the entry named "ABC", so names are matched without regard to
        // case, and its item id is "x1".
        QCOMPARE(run.value(QStringLiteral("root.found")), QStringLiteral("x1"));
        // The id "Y2" matches the plain string "y2", also ignoring case. Asking that entry for its
        // name gives "y2", so an entry made from a string uses its id as its name.
        QCOMPARE(run.value(QStringLiteral("root.foundById")), QStringLiteral("y2"));
        // An App that is not the root object of the loaded file gets no arguments.
        QCOMPARE(run.value(QStringLiteral("root.loadedArguments")), QStringLiteral("0"));
        QVERIFY(run.err.contains(QStringLiteral("App is not the root object")));
    }

    void environmentOfTheApp()
    {
        const QString app = makeApp(QStringLiteral("env"),
            { { QStringLiteral("environment"),
                QVariantMap { { QStringLiteral("FOO"), QStringLiteral("bar") } } } },
            {});
        // FOO already has a value when the host starts, so "bar" in the report shows that the
        // app's own environment replaces an inherited variable and does not merely fill a gap.
        const Run run
            = runHost({ app }, { QStringLiteral("FOO=before"), QStringLiteral("APPLETHOST_REPORT_ENV=FOO") });
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.value(QStringLiteral("env.FOO")), QStringLiteral("bar"));
    }

    void showState_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("stored");
        // The expected numbers are Qt::WindowState values: 0 no state, 1 minimized, 2 maximized, 4
        // full screen.
        QTest::addColumn<QString>("state");
        QTest::newRow("default is a plain window") << QStringList() << QByteArray() << QStringLiteral("0");
        QTest::newRow("fullscreen ignores case")
            << QStringList { QStringLiteral("--show"), QStringLiteral("FullScreen") } << QByteArray()
            << QStringLiteral("4");
        // A single dash has to work like two. By default Qt's command line parser would read -show
        // as the four short options s, h, o and w.
        QTest::newRow("maximized") << QStringList { QStringLiteral("-show"), QStringLiteral("maximized") }
                                   << QByteArray() << QStringLiteral("2");
        QTest::newRow("minimized") << QStringList { QStringLiteral("--show"), QStringLiteral("minimized") }
                                   << QByteArray() << QStringLiteral("1");
        QTest::newRow("empty value takes the stored choice")
            << QStringList { QStringLiteral("--show=") } << QByteArray("[General]\nshow=maximized\n")
            << QStringLiteral("2");
        QTest::newRow("stored choice unused without the option")
            << QStringList() << QByteArray("[General]\nshow=maximized\n") << QStringLiteral("0");
        QTest::newRow("option wins over the stored choice")
            << QStringList { QStringLiteral("--show"), QStringLiteral("minimized") }
            << QByteArray("[General]\nshow=maximized\n") << QStringLiteral("1");
        // Row names starting with "unknown" carry meaning: showState expects one warning for them
        // and none for the others. The value is spelled with an s, unlike the accepted
        // "maximized".
        QTest::newRow("unknown value gives the plain window and a warning")
            << QStringList { QStringLiteral("--show"), QStringLiteral("maximised") } << QByteArray()
            << QStringLiteral("0");
        QTest::newRow("unknown stored value warns too")
            << QStringList { QStringLiteral("--show=") } << QByteArray("[General]\nshow=big\n")
            << QStringLiteral("0");
    }

    void showState()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, stored);
        QFETCH(QString, state);
        const QString app = makeApp(QStringLiteral("show"), {}, {});
        storeSettings(stored);
        const Run run = runHost(QStringList { app } + options);
        // Cleared before the first comparison, because a failing QCOMPARE leaves the function at
        // once and the store would then affect later tests.
        storeSettings({});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.value(QStringLiteral("windowState")), state);
        // Only a value that names no state is worth a word.
        const bool unknown = QByteArray(QTest::currentDataTag()).startsWith("unknown");
        const QStringList warnings
            = run.err.split(QLatin1Char('\n')).filter(QStringLiteral("Unknown show option"));
        QCOMPARE(warnings.size(), unknown ? 1 : 0);
        if (unknown)
            QVERIFY2(warnings.constFirst().endsWith(QLatin1String(
                         "- accepted values: maximized, minimized, fullscreen, normal, default")),
                qPrintable(warnings.constFirst()));
    }

    void frameless_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("frameless");
        QTest::newRow("framed by default") << QStringList() << QByteArray() << false;
        QTest::newRow("option") << QStringList { QStringLiteral("--frameless") } << QByteArray() << true;
        QTest::newRow("stored setting") << QStringList() << QByteArray("[General]\nframeless=true\n") << true;
    }

    void frameless()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, stored);
        QFETCH(bool, frameless);
        const QString app = makeApp(QStringLiteral("frameless"), {}, {});
        storeSettings(stored);
        const Run run = runHost(QStringList { app } + options);
        storeSettings({});
        QCOMPARE(run.exitCode, 0);
        // The framed case tests a single bit and leaves the other flags open; the frameless case
        // compares the whole number.
        const int flags = run.value(QStringLiteral("windowFlags")).toInt();
        // The hint replaces every other flag, the window type included.
        if (frameless)
            QCOMPARE(flags, int(Qt::FramelessWindowHint));
        else
            QCOMPARE(flags & int(Qt::FramelessWindowHint), 0);
    }

    void importOptionIsNotAnImportPath()
    {
        const QString app = makeApp(QStringLiteral("imports"), {}, {});
        const QString extra = m_home.filePath(QStringLiteral("extra-imports"));
        // The folder really exists, so its absence from the reported paths cannot be put down to a
        // missing folder.
        QVERIFY(QDir().mkpath(extra));
        const Run run = runHost({ app, QStringLiteral("--import"), extra });
        QCOMPARE(run.exitCode, 0);
        // The host reports the import paths on one line, joined with a vertical bar.
        const QStringList paths = run.value(QStringLiteral("importPaths")).split(QLatin1Char('|'));
        QVERIFY2(paths.contains(QStringLiteral("qrc:/imports")), qPrintable(paths.join(QLatin1Char('\n'))));
        QVERIFY(!paths.contains(extra));
    }

    void appOptions()
    {
        const QVariantList options { QVariantMap { { QStringLiteral("name"), QStringLiteral("kiosk") },
            { QStringLiteral("description"), QStringLiteral("Kiosk mode") } } };
        const QString app
            = makeApp(QStringLiteral("kiosk"), { { QStringLiteral("commandLineOptions"), options } }, {});
        Run run = runHost(
            { app, QStringLiteral("--kiosk") }, { QStringLiteral("APPLETHOST_REPORT_OPTIONS=kiosk") });
        QCOMPARE(run.exitCode, 0);
        // 1 means that the option declared in appinfo.json was seen as set on the command line.
        QCOMPARE(run.value(QStringLiteral("option.kiosk")), QStringLiteral("1"));

        // Without the declaration the same flag is an unknown option: Qt's parser ends the program.
        const QString plain = makeApp(QStringLiteral("nokiosk"), {}, {});
        run = runHost({ plain, QStringLiteral("--kiosk") });
        QCOMPARE(run.exitCode, 1);
    }

    void refusedAppOptionStopsTheRest()
    {
        // "show" clashes with the host's own option of that name, so adding it fails. That only
        // logs a message and the app still starts, but "late", which follows it, is never added,
        // and passing --late ends the second run with exit code 1.
        const QVariantList options { QVariantMap { { QStringLiteral("name"), QStringLiteral("show") } },
            QVariantMap { { QStringLiteral("name"), QStringLiteral("late") } } };
        const QString app
            = makeApp(QStringLiteral("refused"), { { QStringLiteral("commandLineOptions"), options } }, {});
        Run run = runHost({ app });
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(QStringLiteral("Command line addOption failed for show\n")),
            qPrintable(run.err.right(2000)));
        run = runHost({ app, QStringLiteral("--late") });
        QCOMPARE(run.exitCode, 1);
    }

    void missingStartPath()
    {
        const Run run = runHost({ m_home.filePath(QStringLiteral("does-not-exist")) });
        // 255 differs from the 1 that an unknown option gives, so the two kinds of failed start
        // can be told apart.
        QCOMPARE(run.exitCode, 255);
        QVERIFY(run.err.contains(QStringLiteral("Start path not found")));
    }

    void secondPlayerIsFatal()
    {
        const QString app = makeApp(QStringLiteral("second"), {}, {});
        const Run run = runHost({ app }, { QStringLiteral("APPLETHOST_SECOND_PLAYER=1") });
        // A fatal Qt message aborts the process, which QProcess reports as a crash; an exit code
        // would have no meaning here.
        QCOMPARE(run.exitStatus, QProcess::CrashExit);
        // The blank before the asterisk is optional because compilers spell the function signature
        // in the message differently.
        QVERIFY2(
            run.err.contains(QRegularExpression(QStringLiteral(
                "AppletsRuntime::initialize\\(AppletsPlayer ?\\*\\) AppletsRuntime already initialized"))),
            qPrintable(run.err.right(2000)));
    }
};

// Windows are opened by the host process, so a QCoreApplication is enough here; runHost needs one
// for applicationDirPath.
QTEST_GUILESS_MAIN(TestAppletsPlayer)
#include "tst_appletsplayer.moc"
