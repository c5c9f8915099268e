// The Pallbuild program under Xvfb: help, version and unknown options neither print nor end it, the
// window shows unless the build is silent, and option values never reach the log.
#include "TestPaths.h"
#include "XWindowTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Runs the built tool and two helper programs as child processes and judges them from outside: by
// exit code, by what they print and by the X server's window tree. The tests that read the log
// while the tool runs go through start(), which points the child's home and settings at a
// temporary folder and gathers its standard error. writeApp() lays down a minimal app for the
// tests that need a valid one. The temporary folder lasts as long as the test object, so files and
// settings written in one test are still there in the next.
class tst_GuiPallbuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void helpAndVersionShowTheWindow();
    void silentShowsNoWindow();
    void appWindowSize();
    void chooserPanelsDrawn();
    void rootMustBeAWindow_data();
    void rootMustBeAWindow();
    void noDisplay_data();
    void noDisplay();

private:
    QString writeApp(const QString &name);
    void start(QProcess &process, QByteArray &output, const QStringList &arguments);
    QTemporaryDir m_home;
};

void tst_GuiPallbuild::initTestCase()
{
    QVERIFY(m_home.isValid());
}

void tst_GuiPallbuild::start(QProcess &process, QByteArray &output, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", m_home.path());
    environment.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
    environment.insert("XDG_DATA_HOME", m_home.filePath("data"));
    // This turns on debug output in every logging category, so the password check on the log
    // covers debug lines as well.
    environment.insert("QT_LOGGING_RULES", "*.debug=true");
    process.setProcessEnvironment(environment);
    // Both captures are references: the caller's buffer keeps growing after start() has returned,
    // but only while the event loop runs or a waitFor function reads the pipe.
    connect(&process, &QProcess::readyReadStandardError, this,
        [&process, &output] { output += process.readAllStandardError(); });
    process.start(TestPaths::binDir() + "/Pallbuild", arguments);
    QVERIFY(process.waitForStarted());
}

void tst_GuiPallbuild::helpAndVersionShowTheWindow()
{
    QProcess pallbuild;
    QByteArray log;
    start(pallbuild, log, { "app", "--help", "--version", "--unknown", "-r", "secret-store-pass" });
    QTRY_VERIFY_WITH_TIMEOUT(xWindowTree().contains("\"Pallora Make\""), 60000);
    QCOMPARE(pallbuild.state(), QProcess::Running);
    QCOMPARE(pallbuild.readAllStandardOutput(), QByteArray());
    // Written before the window showed; the pipe may still hold it.
    QTRY_VERIFY_WITH_TIMEOUT(log.contains("Initializing application") && log.contains("toolsPath"), 30000);
    QVERIFY(!log.contains("Usage:"));
    QVERIFY(!log.contains("secret-store-pass"));
    pallbuild.terminate();
    QVERIFY(pallbuild.waitForFinished(30000));
}

void tst_GuiPallbuild::silentShowsNoWindow()
{
    // A silent run builds at once and ends with its result; a folder that holds no app ends it with 1
    // before any window could show.
    QProcess pallbuild;
    QByteArray log;
    start(pallbuild, log, { "app", "-s", "--show", "maximized" });
    QVERIFY(pallbuild.waitForFinished(60000));
    QCOMPARE(pallbuild.exitCode(), 1);
    log += pallbuild.readAllStandardError();
    QVERIFY(log.contains("Folder does not contain a valid app project"));
    QVERIFY(!xWindowTree().contains("\"Pallora Make\""));
}

QString tst_GuiPallbuild::writeApp(const QString &name)
{
    const QString app = m_home.filePath(name);
    QDir().mkpath(app);
    const QList<QPair<QString, QByteArray>> files { { "appinfo.json", R"({"mainFile": "main.qml"})" },
        { "iteminfo.json", R"({"title": "Size App"})" }, { "main.qml", "import QtQuick 2.15\nItem {}\n" } };
    for (const auto &file : files) {
        QFile out(app + "/" + file.first);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.second) != file.second.size())
            return QString();
    }
    return app;
}

// With an app the tool shows its chooser in a window of at least 800 x 600.
void tst_GuiPallbuild::appWindowSize()
{
    const QString app = writeApp("sizeapp");

    QProcess pallbuild;
    QByteArray log;
    start(pallbuild, log, { app });
    // Fits a tree line such as "Pallora Make": ("a" "b")  800x600+0+0. The bracketed part is
    // skipped and the captures are 800 and 600, which just pass the limits below.
    const QRegularExpression line("\"Pallora Make\": \\([^)]*\\)\\s+(\\d+)x(\\d+)");
    QRegularExpressionMatch match;
    // The assignment inside the condition keeps the match of the last try, so the size check below
    // reads the same line that ended the wait.
    QTRY_VERIFY_WITH_TIMEOUT((match = line.match(xWindowTree())).hasMatch(), 60000);
    QVERIFY2(
        match.captured(1).toInt() >= 800 && match.captured(2).toInt() >= 600, qPrintable(match.captured(0)));
    // Qt names the source file in its QML warnings, so a path below qrc:/qml/ in the log would
    // point to a complaint about the tool's own QML.
    QVERIFY(!log.contains("qrc:/qml/"));
    pallbuild.terminate();
    QVERIFY(pallbuild.waitForFinished(30000));
}

// The started tool, grabbed once its window is exposed: the chooser and its two panels are in the
// window's item tree and drawn.
void tst_GuiPallbuild::chooserPanelsDrawn()
{
    const QString app = writeApp("chooserapp");
    QVERIFY(!app.isEmpty());
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", m_home.path());
    environment.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
    tool.setProcessEnvironment(environment);
    tool.start(QCoreApplication::applicationDirPath() + "/pallbuildtree", { app });
    QVERIFY(tool.waitForFinished(90000));
    const QByteArray output = tool.readAllStandardOutput();
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().right(2000).constData());
    QVERIFY2(output.contains("header Make | Size App\n"), output.constData());
    QVERIFY(output.contains("chooser 1\n"));
    QVERIFY(output.contains("cloudPanel Cloud Make\n"));
    QVERIFY(output.contains("localPanel Local Make\n"));
}

void tst_GuiPallbuild::rootMustBeAWindow_data()
{
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<int>("exitCode");
    // Unix keeps only the low eight bits of an exit status, so 255 is also what a return value of
    // -1 becomes.
    QTest::addRow("item") << QByteArray("import QtQuick 2.15\nItem {}\n") << 255;
    QTest::addRow("broken") << QByteArray("import QtQuick 2.15\nItem {\n") << 255;
    // The timer leaves with 3 from inside the loaded QML, a code that neither refusal gives, so it
    // proves that the window's content ran.
    QTest::addRow("window, silent") << QByteArray(
        "import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
        "Window { Timer { running: true; interval: 0; onTriggered: Qt.exit(3) } }\n")
                                    << 3;
}

void tst_GuiPallbuild::rootMustBeAWindow()
{
    QFETCH(QByteArray, qml);
    QFETCH(int, exitCode);
    const QString file = m_home.filePath("root.qml");
    QFile out(file);
    // Each row reuses the same file name: Truncate drops the previous row's text, and close()
    // below flushes the new text before the child opens the file.
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(qml);
    out.close();
    QProcess pallbuild;
    pallbuild.setProcessChannelMode(QProcess::MergedChannels);
    pallbuild.start(QCoreApplication::applicationDirPath() + "/pallbuildroot", { file, "-s" });
    QVERIFY(pallbuild.waitForFinished(60000));
    QCOMPARE(pallbuild.exitCode(), exitCode);
    // The message is expected exactly when the code is 255: the broken file must bring it just as
    // the Item root does, and the window must not.
    QCOMPARE(pallbuild.readAll().contains("Error: Your root item has to be a Window."), exitCode == 255);
}

// Without a display the tool says so in one line and ends with 1; a silent build needs none and runs.
void tst_GuiPallbuild::noDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    QTest::newRow("window")
        << QStringList { "app" }
        << "No display: Pallbuild shows a window, and neither DISPLAY nor WAYLAND_DISPLAY "
           "names a display to show it on.";
    QTest::newRow("silent") << QStringList { "app", "-s" } << "Folder does not contain a valid app project";
}

void tst_GuiPallbuild::noDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    QProcess pallbuild;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM has to go too, as it could pick a platform such as offscreen that needs no
    // display and so hide the case under test.
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(name);
    environment.insert("HOME", m_home.path());
    environment.insert("XDG_CONFIG_HOME", m_home.filePath("config"));
    pallbuild.setProcessEnvironment(environment);
    pallbuild.start(TestPaths::binDir() + "/Pallbuild", arguments);
    QVERIFY(pallbuild.waitForFinished(60000));
    // Qt aborts a GUI program that cannot load a platform plugin. A normal exit shows that the
    // tool ended by itself; after a crash the exit code would mean nothing.
    QCOMPARE(pallbuild.exitStatus(), QProcess::NormalExit);
    QCOMPARE(pallbuild.exitCode(), 1);
    QVERIFY2(pallbuild.readAllStandardError().contains(error.toUtf8()), qPrintable(error));
}

QTEST_GUILESS_MAIN(tst_GuiPallbuild)
#include "tst_gui_pallbuild.moc"
