/*
 * Tests the player from the outside: small apps are written to disk, the Pallplay program is
 * started on them as a child process, and its exit code and output are judged. The apps and the
 * player's settings live in one temporary home, which playerEnvironment passes to the child. Apps
 * that quit by themselves go through runPlayer; programs that stay open go through runUntil, which
 * waits for expected output and then stops them. What an app saw is learned from the lines it
 * logs, so the test QML prints its findings.
 */
#include "TestFiles.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using TestFiles::writeFile;

} // namespace

// Runs the real player program on small app folders made by the test.
class TestPallplay : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and deleted with the test object. Files left by one test or data row are
    // still there for the next, so tests that reuse a folder clean up what matters to them.
    QTemporaryDir m_home;
    // Numbers the folders of namedQmlFileRuns, so that a main.qml from an earlier row cannot be
    // found by a later one.
    int m_namedApps = 0;

    // A repeated name reuses its folder: these three files are overwritten and others stay. The
    // title "Test App" is the one setFrameTitle expects when nothing changes it.
    QString makeApp(const QString &name, const QByteArray &mainQml, const QByteArray &appInfo = "{}")
    {
        const QString folder = m_home.filePath(QStringLiteral("apps/") + name);
        writeFile(folder + QStringLiteral("/appinfo.json"), appInfo);
        writeFile(folder + QStringLiteral("/iteminfo.json"), R"({"title": "Test App"})");
        writeFile(folder + QStringLiteral("/main.qml"), mainQml);
        return folder;
    }

    struct Run
    {
        // The negative values are the test's own marks, outside the 0 to 255 that a program can
        // return on Unix: -100 for not set, -101 for a run that did not finish in time and -102
        // for one that ended before it was ready.
        int exitCode = -100;
        // Set by runPlayer alone; after runUntil it still holds this default.
        QProcess::ExitStatus exitStatus = QProcess::NormalExit;
        QString output;
    };

    QProcessEnvironment playerEnvironment() const
    {
        // Starts from the caller's environment, so that library paths and the choice of display
        // platform carry over to the player.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        // Points the settings into the temporary home, away from the user's own. controlsStyle and
        // appReadsPlayerAndQuits look for Pallplay.ini below this folder.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral(".config")));
        // Several tests look for debug output, such as the view's status values, which a logging
        // rule in the caller's environment could otherwise switch off.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true"));
        return env;
    }

    // Runs the player until it ends by itself.
    Run runPlayer(
        const QStringList &arguments, const QString &workingDirectory = QString(), int timeoutMs = 30000)
    {
        QProcess process;
        process.setProcessEnvironment(playerEnvironment());
        // An empty directory name leaves the child in the test's own working directory.
        process.setWorkingDirectory(workingDirectory);
        // One merged stream means a test need not care whether a message went to standard output
        // or standard error, and it goes into a single text.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(TestPaths::binDir() + QStringLiteral("/Pallplay"), arguments);
        Run run;
        // This also fails when the program could not be started at all, so a missing binary shows
        // up as -101 too.
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            // Waits for the killed process to be gone, so that its last output can be read and the
            // QProcess is not destroyed while it runs.
            process.waitForFinished();
            run.exitCode = -101;
        } else {
            run.exitCode = process.exitCode();
        }
        run.exitStatus = process.exitStatus();
        run.output = QString::fromLocal8Bit(process.readAll());
        return run;
    }

    // Runs the player, which keeps running as it does for a user, until every one of `ready` has appeared
    // in its output, then ends it. The exit code is -102 when it ended before that.
    Run runUntil(const QStringList &arguments, const QStringList &ready)
    {
        QProcess process;
        process.setProcessEnvironment(playerEnvironment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        Run run;
        // Connected before the start, so output is gathered from the first line on. The signal
        // arrives while qWaitFor runs the event loop.
        connect(&process, &QProcess::readyRead, &process,
            [&] { run.output += QString::fromLocal8Bit(process.readAll()); });
        const auto seen = [&] {
            // The lines may appear in any order and anywhere in the text. A test that cares about
            // the order compares positions itself.
            for (const QString &line : ready) {
                if (!run.output.contains(line))
                    return false;
            }
            return true;
        };
        process.start(TestPaths::binDir() + QStringLiteral("/Pallplay"), arguments);
        // Stops waiting as soon as the process ends, so a crash at start-up does not use up the
        // whole minute.
        const bool settled
            = QTest::qWaitFor([&] { return seen() || process.state() == QProcess::NotRunning; }, 60000);
        // Decided before terminate, after which the process is gone in any case. A program that
        // printed all the lines but has already ended counts as not ready, since it was expected
        // to stay open.
        const bool wasReady = settled && seen() && process.state() != QProcess::NotRunning;
        process.terminate();
        // Ten seconds to close in an orderly way, then the process is killed, so a hanging player
        // cannot block the tests.
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
        run.output += QString::fromLocal8Bit(process.readAll());
        // Reports readiness rather than the program's own code, which says little about a process
        // stopped from outside.
        run.exitCode = wasReady ? 0 : -102;
        return run;
    }

private slots:
    // A failure here makes Qt Test skip the other tests, which would otherwise work on paths in a
    // folder that does not exist.
    void initTestCase() { QVERIFY(m_home.isValid()); }

    void startFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // In the rows below, APP stands for the folder that the test creates, as its path is known
        // only at run time.
        QTest::newRow("no arguments") << QStringList() << 255 << QStringLiteral("Start path not found");
        QTest::newRow("missing folder") << QStringList { QStringLiteral("/nonexistent") } << 255
                                        << QStringLiteral("Start path not found");
        QTest::newRow("unknown option") << QStringList { QStringLiteral("APP"), QStringLiteral("--bogus") }
                                        << 1 << QStringLiteral("Unknown option 'bogus'");
        // main compares the switch exactly, and the command line parser does not know this
        // spelling either, so the start ends with an error instead of ignoring it.
        QTest::newRow("high dpi switch is case-sensitive") << QStringList { QStringLiteral("APP"),
            QStringLiteral("--EnableHighDpi") } << 1 << QStringLiteral("Unknown option 'EnableHighDpi'");
        // Only a folder or a QML file named as the source replaces the start path.
        QTest::newRow("source is a text file")
            << QStringList { QStringLiteral("--enablehighdpi"), QStringLiteral("APP/notes.txt") } << 255
            << QStringLiteral("Start path not found \"--enablehighdpi\"");
    }

    void startFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // The app quits at once, so a start that wrongly succeeds ends with a plain exit code
        // mismatch and not with a timeout.
        const QString app = makeApp(
            QStringLiteral("quits"), "import QtQuick 2.15\nItem { Component.onCompleted: Qt.quit() }");
        writeFile(app + QStringLiteral("/notes.txt"), "not an app");
        // Replaces the placeholder inside longer arguments as well: "APP/notes.txt" becomes a file
        // in the app folder.
        arguments.replaceInStrings(QStringLiteral("APP"), app);
        const Run run = runPlayer(arguments);
        QCOMPARE(run.exitCode, exitCode);
        // Only the end of the output is printed on failure, where the reason for an early exit is
        // most likely to stand.
        QVERIFY2(run.output.contains(message), qPrintable(run.output.right(1500)));
    }

    // The app reads the player object that the program hands to its QML, then quits.
    void appReadsPlayerAndQuits_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("app folder") << QStringList { QStringLiteral("APP") };
        // The first argument names no path; the positional source, the folder, is started instead.
        QTest::newRow("high dpi first")
            << QStringList { QStringLiteral("--enablehighdpi"), QStringLiteral("APP") };
        QTest::newRow("main file") << QStringList { QStringLiteral("APP/main.qml") };
    }

    void appReadsPlayerAndQuits()
    {
        QFETCH(QStringList, arguments);
        // No colour has been set, so the app reads the player's initial one. QML prints a colour
        // with transparency as #AARRGGBB: QColor(0, 1, 2, 0) has alpha 00, red 00, green 01 and
        // blue 02, which gives #00000102.
        const QString app = makeApp(QStringLiteral("frame"), R"(import QtQuick 2.15
Item {
    Component.onCompleted: {
        console.log("frameColor=" + player.frameColor + " version=" + productVersion + " portal=" + player.settings.portalUrl)
        Qt.quit()
    }
})");
        arguments.replaceInStrings(QStringLiteral("APP"), app);
        const Run run = runPlayer(arguments);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output.right(2000)));
        // The app imports no framework module, yet reads the player's settings.
        QVERIFY2(run.output.contains(
                     QStringLiteral("frameColor=#00000102 version=3.2.79 portal=https://www.qelvo.com")),
            qPrintable(run.output.right(2000)));
        // Named before the player is built, so its settings already use the player's own INI store.
        QVERIFY(run.output.contains(
            QStringLiteral("Settings: \"") + m_home.filePath(QStringLiteral(".config/Qelvo/Pallplay.ini"))));
    }

    void namedQmlFileRuns_data()
    {
        QTest::addColumn<QByteArray>("appInfo");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("ran");

        // APP is the app folder's full path, NAME its name relative to the player's working folder.
        QTest::newRow("QML file, no main.qml, no description")
            << QByteArray() << QStringList { QStringLiteral("app.qml") } << "APP/app.qml"
            << "app.qml";
        QTest::newRow("QML file beside main.qml")
            << QByteArray("{}") << QStringList { QStringLiteral("app.qml"), QStringLiteral("main.qml") }
            << "APP/app.qml"
            << "app.qml";
        QTest::newRow("folder holding app.qml and main.qml")
            << QByteArray("{}") << QStringList { QStringLiteral("app.qml"), QStringLiteral("main.qml") }
            << "APP"
            << "main.qml";
        QTest::newRow("QML file, description names another")
            << QByteArray(R"({"mainFile": "other.qml"})")
            << QStringList { QStringLiteral("app.qml"), QStringLiteral("other.qml") } << "APP/app.qml"
            << "app.qml";
        QTest::newRow("folder whose description names another")
            << QByteArray(R"({"mainFile": "other.qml"})")
            << QStringList { QStringLiteral("app.qml"), QStringLiteral("other.qml") } << "APP"
            << "other.qml";
        QTest::newRow("relative QML file path")
            << QByteArray("{}") << QStringList { QStringLiteral("app.qml"), QStringLiteral("main.qml") }
            << "NAME/app.qml"
            << "app.qml";
    }

    // A QML file named as the start path is the file that runs, not the folder's main file.
    void namedQmlFileRuns()
    {
        QFETCH(QByteArray, appInfo);
        QFETCH(QStringList, files);
        QFETCH(QString, start);
        QFETCH(QString, ran);

        // Also the player's working directory, from which the row with a relative path is
        // resolved.
        const QString parent = m_home.filePath(QStringLiteral("named"));
        // Counts up for each row: the first gets app1, the second app2.
        const QString name = QStringLiteral("app%1").arg(++m_namedApps);
        const QString app = parent + QLatin1Char('/') + name;
        // Null and "{}" differ here: null writes no description files at all, while "{}" writes a
        // description without entries.
        if (!appInfo.isNull()) {
            writeFile(app + QStringLiteral("/appinfo.json"), appInfo);
            writeFile(app + QStringLiteral("/iteminfo.json"), R"({"title": "Test App"})");
        }
        for (const QString &file : files) {
            // Each file logs its own name and quits, so the output tells which one ran.
            writeFile(app + QLatin1Char('/') + file,
                "import QtQuick 2.15\nItem { Component.onCompleted: { console.log(\"ran=" + file.toUtf8()
                    + "\"); Qt.quit() } }\n");
        }
        // NAME first: the full path may hold any text, and is not to be touched again.
        start.replace(QStringLiteral("NAME"), name).replace(QStringLiteral("APP"), app);

        const Run run = runPlayer({ start }, parent);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output.right(2000)));
        QVERIFY2(run.output.contains(QStringLiteral("ran=") + ran), qPrintable(run.output.right(2000)));
        // Exactly one, so the test also fails when the right file runs and another one runs
        // besides it.
        QCOMPARE(run.output.count(QStringLiteral("ran=")), 1);
        // An error status followed by a successful load would still exit with 0, so it is ruled
        // out separately.
        QVERIFY(!run.output.contains(QStringLiteral("QQuickView::Error")));
    }

    // Naming the folder still asks for its main file, and says which one is missing.
    void folderWithoutMainFileShowsErrorPage()
    {
        const QString app = m_home.filePath(QStringLiteral("named/nomain"));
        writeFile(app + QStringLiteral("/appinfo.json"), "{}");
        writeFile(app + QStringLiteral("/iteminfo.json"), "{}");
        // A decoy: if the player ran this file in place of the missing main.qml, it would quit at
        // once and runUntil would return -102.
        writeFile(app + QStringLiteral("/app.qml"),
            "import QtQuick 2.15\nItem { Component.onCompleted: Qt.quit() }\n");
        // The app has no main file to load, so the Ready status can only come from the error page
        // that replaces it.
        const Run run
            = runUntil({ app }, { QStringLiteral("QQuickView::Error"), QStringLiteral("QQuickView::Ready") });
        QVERIFY2(run.exitCode == 0, qPrintable(run.output.right(2000)));
        QVERIFY2(run.output.contains(app + QStringLiteral("/main.qml: No such file or directory")),
            qPrintable(run.output.right(2000)));
    }

    void failingAppShowsErrorPage()
    {
        // The error page keeps the program running; the page's readiness is the signal to stop it.
        const QString app = makeApp(QStringLiteral("broken"), "import QtQuick 2.15\nItem {\n    width: \n");
        const Run run
            = runUntil({ app }, { QStringLiteral("QQuickView::Error"), QStringLiteral("QQuickView::Ready") });
        QVERIFY2(run.exitCode == 0, qPrintable(run.output.right(2000)));
        QVERIFY(run.output.contains(QStringLiteral("Text: \"file://")));
        // The order matters: Error belongs to the app and Ready to the page shown after it. The
        // other way round, the app itself would have loaded first.
        QVERIFY(run.output.indexOf(QStringLiteral("QQuickView::Ready"))
            > run.output.indexOf(QStringLiteral("QQuickView::Error")));
    }

    void sampleAppStarts()
    {
        // The sample app runs until its user quits; its start-up line tells it loaded cleanly.
        const Run run = runUntil({ TestPaths::sourceDir() + QStringLiteral("/examples/hello") },
            { QStringLiteral("Hello started: Hello Pallora 1.0.3 launch 1"),
                QStringLiteral("QQuickView::Ready") });
        QVERIFY2(run.exitCode == 0, qPrintable(run.output.right(2000)));
        // Script errors are only logged and leave the program running, so the output has to be
        // searched for them.
        for (const char *problem : { "ReferenceError", "TypeError", "QQuickView::Error", "Unable to assign" })
            QVERIFY2(!run.output.contains(QLatin1String(problem)), problem);
    }

    void emptyWindowSaysWhy_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        // BARE and EMPTY stand for two folders the test creates: one with files but no
        // appinfo.json, the other with nothing in it.
        QTest::newRow("folder without description")
            << QStringList { QStringLiteral("BARE") }
            << QStringLiteral("holds no app description (appinfo.json)");
        QTest::newRow("empty folder") << QStringList { QStringLiteral("EMPTY") }
                                      << QStringLiteral("holds no app description (appinfo.json)");
        QTest::newRow("file that is not QML")
            << QStringList { QStringLiteral("BARE/notes.txt") }
            << QStringLiteral("is not a QML file and its folder holds no app description");
    }

    // The window stays empty, as it should; one warning names the path and what it lacks.
    void emptyWindowSaysWhy()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const QString bare = m_home.filePath(QStringLiteral("bare"));
        // A main.qml is present on purpose: without a description beside it, the folder still
        // counts as holding no app.
        writeFile(bare + QStringLiteral("/main.qml"), "import QtQuick 2.15\nItem {}\n");
        writeFile(bare + QStringLiteral("/notes.txt"), "not an app");
        const QString empty = m_home.filePath(QStringLiteral("empty"));
        // The folder has to exist, because a missing one ends the program with "Start path not
        // found" instead of an empty window.
        QVERIFY(QDir().mkpath(empty));
        arguments.replaceInStrings(QStringLiteral("BARE"), bare);
        arguments.replaceInStrings(QStringLiteral("EMPTY"), empty);

        // The player keeps its empty window open, so the test waits for the warning and then stops
        // the program.
        const Run run = runUntil(arguments, { QStringLiteral("Nothing to show") });
        QVERIFY2(run.exitCode == 0, qPrintable(run.output.right(2000)));
        const QStringList lines
            = run.output.split(QLatin1Char('\n')).filter(QStringLiteral("Nothing to show"));
        // Filtering the output by line lets the test insist on a single warning, and the checks
        // below then apply to that very line.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.constFirst().contains(message), qPrintable(lines.constFirst()));
        QVERIFY(lines.constFirst().contains(QFileInfo(arguments.constFirst()).absoluteFilePath()));
    }

    void controlsStyle_data()
    {
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("mainFile");
        // The type of the button's background gives the style away: a plain Rectangle, logged as
        // QQuickRectangle, in the default style and a ButtonPanel in Fusion.
        QTest::addColumn<QString>("background");

        QTest::newRow("default style") << QByteArray() << QByteArray() << false << "QQuickRectangle";
        QTest::newRow("configuration in the app folder")
            << QByteArray("[Controls]\nStyle=Fusion\n") << QByteArray() << false << "ButtonPanel";
        // QSettings reads keys of the INI section [General] as keys without a group, so the player
        // finds this one as plain "controlStyle".
        QTest::newRow("style stored in the player's settings")
            << QByteArray() << QByteArray("[General]\ncontrolStyle=Fusion\n") << false << "ButtonPanel";
        // A QML file played on its own takes the configuration of its folder.
        QTest::newRow("QML file as the start path")
            << QByteArray("[Controls]\nStyle=Fusion\n") << QByteArray() << true << "ButtonPanel";
    }

    void controlsStyle()
    {
        QFETCH(QByteArray, conf);
        QFETCH(QByteArray, stored);
        QFETCH(bool, mainFile);
        QFETCH(QString, background);
        const QString app = makeApp(QStringLiteral("styled"), R"(import QtQuick 2.15
import QtQuick.Controls 2.15
Item {
    Button { id: button }
    Component.onCompleted: {
        console.log("background=" + button.background)
        Qt.quit()
    }
})");
        const QString confPath = app + QStringLiteral("/qtquickcontrols2.conf");
        // Every row uses the same folder and makeApp does not touch this file, so the
        // configuration of an earlier row would otherwise still apply.
        QFile::remove(confPath);
        if (!conf.isEmpty())
            writeFile(confPath, conf);
        const QString storePath = m_home.filePath(QStringLiteral(".config/Qelvo/Pallplay.ini"));
        // The settings file is shared by all tests that run the player, so it is removed before
        // the row decides whether to write one.
        QFile::remove(storePath);
        if (!stored.isEmpty())
            writeFile(storePath, stored);

        const Run run = runPlayer({ mainFile ? app + QStringLiteral("/main.qml") : app });
        // Removed before the checks, because a failing check returns at once and would leave the
        // Fusion style behind for later tests.
        QFile::remove(storePath);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QStringLiteral("background=") + background),
            qPrintable(run.output.right(2000)));
    }

    void highDpiSwitch_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("ratio");
        // Qt takes 96 dpi as a scale of 1, so the 192 dpi screen gives 192 / 96 = 2.
        QTest::newRow("switched on") << QStringList { QStringLiteral("--enablehighdpi") } << "ratio=2";
        QTest::newRow("off by default") << QStringList() << "ratio=1";
    }

    // On a 192 dpi screen the switch doubles the device pixel ratio; a real X server is needed for that.
    void highDpiSwitch()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, ratio);
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        // A missing tool fails the test instead of skipping it, so the gap cannot go unnoticed.
        QVERIFY2(!xvfbRun.isEmpty(), "xvfb-run is missing (Debian package xvfb)");
        const QString app = makeApp(QStringLiteral("dpi"), R"(import QtQuick 2.15
import QtQuick.Window 2.15
Item {
    Component.onCompleted: {
        console.log("ratio=" + Screen.devicePixelRatio)
        Qt.quit()
    }
})");
        QProcess process;
        QProcessEnvironment env = playerEnvironment();
        // An inherited platform choice, such as offscreen, would keep the player away from the X
        // server started for it.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        // With -a, xvfb-run picks a free display number, so a running X server is not in the way.
        // The options follow the app folder, which therefore stays the player's first argument.
        process.start(xvfbRun,
            QStringList { QStringLiteral("-a"), QStringLiteral("-s"),
                QStringLiteral("-screen 0 1280x1024x24 -dpi 192"),
                TestPaths::binDir() + QStringLiteral("/Pallplay"), app }
                + options);
        QVERIFY(process.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(process.readAll());
        QCOMPARE(process.exitCode(), 0);
        QVERIFY2(output.contains(ratio), qPrintable(output.right(2000)));
    }

    void setFrameTitle_data()
    {
        QTest::addColumn<QByteArray>("imports");
        // A piece of JavaScript that is pasted into the timer handler of the app's QML, with OTHER
        // replaced by the path of a second app.
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<QString>("title");

        // The app's QML has not imported the framework: the player still takes a description or null.
        QTest::newRow("null") << QByteArray() << QByteArray("player.setFrameTitle(null)") << "Test App";
        QTest::newRow("description made later")
            << QByteArray()
            << QByteArray("player.setFrameTitle(Qt.createQmlObject('import Terrik.Corvala 1.0; AppInfo { "
                          "path: \"OTHER\" }', root))")
            << "Other App";
        // This AppInfo has no path and so is not valid; setFrameTitle then leaves the title as it
        // was.
        QTest::newRow("description that is not valid")
            << QByteArray()
            << QByteArray(
                   "player.setFrameTitle(Qt.createQmlObject('import Terrik.Corvala 1.0; AppInfo {}', root))")
            << "Test App";
        // Needs the framework's App type as the root item, since that is where app.info comes
        // from. The title is changed first, so the new one must show up in the window.
        QTest::newRow("the app's own description")
            << QByteArray("import Terrik.Corvala 1.0\n")
            << QByteArray("app.info.title = 'Renamed'; player.setFrameTitle(app.info)") << "Renamed";
    }

    void setFrameTitle()
    {
        QFETCH(QByteArray, imports);
        QFETCH(QByteArray, call);
        QFETCH(QString, title);
        const QString other = makeApp(QStringLiteral("other"), "import QtQuick 2.15\nItem {}\n");
        // Overwrites the "Test App" that makeApp has just written, so the two apps can be told
        // apart by title.
        writeFile(other + QStringLiteral("/iteminfo.json"), R"({"title": "Other App"})");
        call.replace("OTHER", other.toUtf8());
        // App is known only with the framework import; the rows without it use a plain Item.
        const QByteArray root = imports.isEmpty() ? "Item" : "App";
        // The zero-interval timer fires once the event loop runs. By then the root item is in its
        // window, while Window.window could still be null during Component.onCompleted.
        const QString app = makeApp(QStringLiteral("titled"),
            "import QtQuick 2.15\nimport QtQuick.Window 2.15\n" + imports + root + R"( {
    id: root
    property var app: root
    Timer {
        running: true
        interval: 0
        onTriggered: {
            )" + call
                + R"(
            console.log("title=" + root.Window.window.title)
            Qt.quit()
        }
    }
})");
        const Run run = runPlayer({ app });
        QCOMPARE(run.exitCode, 0);
        // The line break makes the match cover the whole title, so a longer one that merely begins
        // the same way fails.
        QVERIFY2(run.output.contains(QStringLiteral("title=") + title + QLatin1Char('\n')),
            qPrintable(run.output.right(2000)));
        for (const char *problem :
            { "Unknown method parameter type", "Error:", "TypeError", "ReferenceError" })
            QVERIFY2(!run.output.contains(QLatin1String(problem)), problem);
    }

    void localeOptionLoadsAppTranslation()
    {
        const QString app = makeApp(QStringLiteral("translated"), R"(import QtQuick 2.15
Item {
    Component.onCompleted: {
        console.log("greeting=" + qsTr("Hello"))
        Qt.quit()
    }
})",
            R"({"translations": {"path": "lang", "fileName": ["app"]}})");
        // qsTr uses the QML file's base name as its context, so the catalogue needs the context
        // "main" to match main.qml.
        writeFile(app + QStringLiteral("/lang/app_fr.ts"), R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>main</name>
    <message><source>Hello</source><translation>Bonjour</translation></message>
</context>
</TS>
)");
        // QTranslator loads compiled .qm files, so lrelease turns the .ts source into app_fr.qm
        // next to it.
        QCOMPARE(QProcess::execute(QStringLiteral(LRELEASE_PATH),
                     { QStringLiteral("-silent"), app + QStringLiteral("/lang/app_fr.ts") }),
            0);
        QVERIFY(QFile::exists(app + QStringLiteral("/lang/app_fr.qm")));

        // The player asks for "app_fr_FR", since QLocale completes "fr" with a country; no such
        // file exists, and Qt falls back to app_fr.qm.
        Run run = runPlayer({ app, QStringLiteral("--locale"), QStringLiteral("fr") });
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QStringLiteral("greeting=Bonjour")), qPrintable(run.output.right(2000)));

        // No German catalogue exists, so qsTr returns the source text. This also shows that the
        // first run got its greeting from the option and not from the system's language.
        run = runPlayer({ app, QStringLiteral("--locale"), QStringLiteral("de") });
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.output.contains(QStringLiteral("greeting=Hello")));
    }

    void translationsListLoadsEveryCatalogue()
    {
        // The list mixes an entry with two file names, one that lacks "fileName" and one that is
        // no map. Only the first may load anything, and the others must not stop it.
        const QString app = makeApp(QStringLiteral("catalogues"), R"(import QtQuick 2.15
Item {
    Component.onCompleted: {
        console.log("texts=" + qsTr("Hello") + "," + qsTr("Goodbye"))
        Qt.quit()
    }
})",
            R"({"translations": [{"path": "lang", "fileName": ["app", "common"]}, {"path": "other"}, "ignored"]})");
        // The two usable catalogues differ in name: app_fr_FR matches the requested name exactly,
        // common_fr is reached only through Qt's fallback.
        const QList<QPair<QString, QByteArray>> catalogues {
            { QStringLiteral("lang/app_fr_FR"), "<source>Hello</source><translation>Bonjour</translation>" },
            { QStringLiteral("lang/common_fr"),
                "<source>Goodbye</source><translation>Au revoir</translation>" },
            // An entry without "fileName" loads nothing, even where a catalogue would fit.
            { QStringLiteral("other/app_fr_FR"), "<source>Hello</source><translation>Salut</translation>" },
        };
        for (const auto &catalogue : catalogues) {
            const QString ts = app + QLatin1Char('/') + catalogue.first + QStringLiteral(".ts");
            writeFile(ts,
                R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr"><context><name>main</name><message>)"
                    + catalogue.second + "</message></context></TS>\n");
            QCOMPARE(QProcess::execute(QStringLiteral(LRELEASE_PATH), { QStringLiteral("-silent"), ts }), 0);
        }

        // The option is given in capitals, which the player lowers before it builds the locale
        // name.
        const Run run = runPlayer({ app, QStringLiteral("--locale"), QStringLiteral("FR") });
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.output.contains(QStringLiteral("texts=Bonjour,Au revoir")),
            qPrintable(run.output.right(2000)));
        // The catalogue names carry the locale as Qt forms it; Qt's lookup falls back from there.
        QVERIFY(run.output.contains(QStringLiteral("\"app_fr_FR\"")));
        // The log shows the name that was asked for, so common_fr_FR appears here although the
        // file loaded is common_fr.qm.
        QVERIFY(run.output.contains(QStringLiteral("\"common_fr_FR\"")));
        // A loaded catalogue is logged with its folder in quotes, so this ending would appear if
        // the entry without "fileName" had been used.
        QVERIFY(!run.output.contains(QStringLiteral("/other\"")));
    }
};

// The test itself shows no window; only the child processes need a display, so an application
// object without GUI is enough.
QTEST_GUILESS_MAIN(TestPallplay)
#include "tst_pallplay.moc"
