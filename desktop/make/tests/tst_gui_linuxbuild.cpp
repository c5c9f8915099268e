// Under Xvfb, a silent Linux build of the real Pallbuild program with a Qt kit made from Debian's Qt
// and the installer framework stand-in; the built program opens its window.
#include "LocalMakeFixture.h"
#include "TestPaths.h"
#include "XWindowTree.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>

class tst_GuiLinuxBuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linuxBuild();
    void systemQmakeAndInstallerStep_data();
    void systemQmakeAndInstallerStep();

private:
    LocalMakeFixture m_fixture;
    QTemporaryDir &m_root = m_fixture.root;
    QString m_kit;
    QString m_ifw;
    QString m_desktopApp;
};

void tst_GuiLinuxBuild::initTestCase()
{
    QVERIFY(m_root.isValid());
    if (!LocalMakeFixture::debianQtPresent())
        QSKIP("Debian's qmake and qmlimportscanner are needed");
    m_kit = m_root.filePath("Qt/5.15.8/gcc_64");
    QVERIFY(m_fixture.makeKit(m_kit, true));
    m_ifw = m_root.filePath("ifw");
    QVERIFY(m_fixture.makeInstallerFramework(m_ifw));
    // File names drop the blanks, brackets and exclamation mark of the title: "My App (beta)!"
    // becomes MyAppbeta in the checks below.
    m_desktopApp = m_fixture.makeApp("My App",
        R"({"mainFile": "main.qml", "title": "My App (beta)!", "version": {"major": 1, "minor": 2, "micro": 3}})",
        "import QtQuick 2.15\nimport QtQuick.Controls 2.2\nimport QtQuick.Window 2.15\n"
        "Window { visible: true; title: \"Made App\"; width: 200; height: 100\n"
        "  Label { text: \"made\" } }\n");
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::darkCyan);
    QVERIFY(icon.save(m_desktopApp + "/appicon.png"));

    // The app's compile is the toolchain's time, not the tool's: run make on a few jobs and, where the
    // machine has ccache, through the shared compiler cache (with its own folder, as HOME moves).
    m_fixture.extraEnvironment.insert("MAKEFLAGS", "-j3");
    QProcess ccache;
    // The cache folder is asked for in the test's own environment, before a build sees another
    // HOME. If ccache cannot be started, waitForFinished returns false and the builds go on
    // without it.
    ccache.start("ccache", { "-k", "cache_dir" });
    if (ccache.waitForFinished(10000) && ccache.exitCode() == 0) {
        const QString cacheDir = QString::fromUtf8(ccache.readAllStandardOutput()).trimmed();
        const QString wrappers = m_root.filePath("ccache-bin");
        // Each wrapper names its compiler by full path; a bare g++ could find the wrapper again,
        // as its folder comes first in PATH.
        for (const char *compiler : { "g++", "gcc" })
            QVERIFY(LocalMakeFixture::writeFile(wrappers + "/" + QLatin1String(compiler),
                "#!/bin/sh\nexec ccache /usr/bin/" + QByteArray(compiler) + " \"$@\"\n", true));
        m_fixture.extraEnvironment.insert("PATH", wrappers + ":" + qEnvironmentVariable("PATH"));
        m_fixture.extraEnvironment.insert("CCACHE_DIR", cacheDir);
        // The temporary folder gets a new name on each test run. With a base directory ccache uses
        // relative paths below it, and the next setting keeps the working directory out of the
        // hash, so earlier results can still be found.
        m_fixture.extraEnvironment.insert("CCACHE_BASEDIR", m_root.path());
        m_fixture.extraEnvironment.insert("CCACHE_NOHASHDIR", "1");
    }
}

void tst_GuiLinuxBuild::linuxBuild()
{
    const QString folder = m_root.filePath("with blank");
    const LocalMakeFixture::Run run = m_fixture.pallbuild(
        { m_desktopApp, "-s", "-p", "linux64", "-o", folder, "-q", m_kit + "/bin/qmake" }, m_ifw);
    const QString log = LocalMakeFixture::readLog(folder, "Linux");
    QVERIFY2(run.status == 0, qPrintable(log.right(3000)));
    QVERIFY(log.contains("Build Successful\r\n"));

    const QString program = folder + "/Output/Linux/x64/MyAppbeta";
    QVERIFY(QFileInfo(program).isExecutable());
    // The built program opens the app.
    QProcess made;
    made.start(program, QStringList());
    QVERIFY(made.waitForStarted());
    // The text is the window's instance and class name as the X window tree lists them, not its
    // title. The tree is read anew until the pair shows up or 60 seconds pass.
    QTRY_VERIFY_WITH_TIMEOUT(xWindowTree().contains("(\"MyAppbeta\" \"MyAppbeta\")"), 60000);
    made.terminate();
    QVERIFY(made.waitForFinished(30000));

    const QString installer = folder + "/Output/Setups/MyAppbeta-Setup-x64.run";
    QVERIFY(QFileInfo(installer).isExecutable());

    QFile recorded(m_ifw + "/bin/binarycreator.args");
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    const QStringList arguments = QString::fromUtf8(recorded.readAll()).split('\n', Qt::SkipEmptyParts);
    QVERIFY(arguments.contains("--offline-only"));
    // If the option is missing, indexOf gives -1 and value(0) compares the first argument instead;
    // if it comes last, value returns an empty string.
    QCOMPARE(arguments.value(arguments.indexOf("-r") + 1),
        TestPaths::buildDir() + "/sdk/installer/translations/translations.qrc");
    QCOMPARE(arguments.value(arguments.indexOf("-t") + 1), m_ifw + "/bin/installerbase");
    QCOMPARE(arguments.value(arguments.indexOf("-c") + 1), folder + "/Project/Installer/config/config.xml");

    const QString data = folder + "/Intermediate/Linux/x64/Installer-x64/packages/com.terrik.pallbuild/data";
    QVERIFY(QFileInfo(data + "/bin/MyAppbeta").isExecutable());
    QVERIFY(!QDir(data + "/lib").entryList({ "libQt5Core.so.5*" }, QDir::Files | QDir::System).isEmpty());
    const QString desktopFile = data + "/desktop/MyAppbeta.desktop";
    QVERIFY(QFileInfo::exists(desktopFile));
    if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
        // The installer fills the program and icon paths in; the entry is checked as installed.
        QFile packaged(desktopFile);
        QVERIFY(packaged.open(QIODevice::ReadOnly));
        QString entry = QString::fromUtf8(packaged.readAll());
        entry.replace("%path%", "/opt/MyAppbeta/bin/MyAppbeta")
            .replace("%icon%", "/opt/MyAppbeta/desktop/.appicon.png");
        const QString installed = m_root.filePath("MyAppbeta.desktop");
        QFile out(installed);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(entry.toUtf8());
        out.close();
        QProcess validate;
        validate.start("desktop-file-validate", { installed });
        QVERIFY(validate.waitForFinished(30000));
        QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
    }
    QVERIFY(QFileInfo::exists(data + "/desktop/.appicon.png"));
    // The SDK beside the tool: our modules and the libraries they link travel, and the reinstall
    // script finds its controller scripts beside itself.
    QVERIFY(QFileInfo::exists(data + "/bin/qml/Terrik/Corvala/qmldir"));
    QVERIFY(!QDir(data + "/lib").entryList({ "libCorvala.so*" }, QDir::Files | QDir::System).isEmpty());
    QVERIFY(QFileInfo::exists(data + "/silent-install-controller.qs"));
    QVERIFY(QFileInfo::exists(data + "/silent-uninstall-controller.qs"));
    QVERIFY(QFileInfo::exists(data + "/silent-uninstall-install-MyAppbeta.sh"));
    QFileInfo script(data + "/scripts/Application.sh");
    QVERIFY(script.exists());
    // These are Qt's permission flags, one hex digit each for owner, user, group and others, not
    // an octal mode. 7 is read, write and execute and 5 is read and execute, so this is mode 0755.
    QCOMPARE(script.permissions() & 0x7777, QFileDevice::Permissions(0x7755));
    if (!QStandardPaths::findExecutable("shellcheck").isEmpty()) {
        QProcess shellcheck;
        // Findings below warning level do not fail the check. entryList returns bare names, so
        // replacing the empty match at the start puts the folder before each of them.
        shellcheck.start("shellcheck",
            QStringList { "-S", "warning" }
                + QDir(folder + "/Scripts")
                      .entryList({ "*.sh" })
                      .replaceInStrings(QRegularExpression("^"), folder + "/Scripts/"));
        QVERIFY(shellcheck.waitForFinished(60000));
        QVERIFY2(shellcheck.exitCode() == 0, shellcheck.readAll().constData());
    }
}

// Without a display, without a qmake given or set and with the installer framework missing or failing:
// the system's Qt 5 qmake builds the program, and the installer step is reported as not done.
void tst_GuiLinuxBuild::systemQmakeAndInstallerStep_data()
{
    // The ifw column is only a switch: empty means no framework, and other text makes the test
    // create a failing one. Both rows expect "Build Successful" although the installer step fails,
    // so that step must not change the exit status.
    QTest::addColumn<QString>("ifw");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("no installer framework")
        << QString()
        << QStringList { "The Qt installer framework (binarycreator) is not installed: the program is "
                         "built without its installer.",
               "Installer not made: the Qt installer framework's binarycreator was not found",
               "Installer create failed", "Build Successful" };
    QTest::newRow("failing binarycreator")
        << "failing"
        << QStringList { "binarycreator stand-in failing", "Installer create failed", "Build Successful" };
}

void tst_GuiLinuxBuild::systemQmakeAndInstallerStep()
{
    QFETCH(QString, ifw);
    QFETCH(QStringList, lines);
    if (QStandardPaths::findExecutable("qmake").isEmpty()
        && QStandardPaths::findExecutable("qmake-qt5").isEmpty())
        QSKIP("No qmake on the search path");
    if (!ifw.isEmpty()) {
        ifw = m_root.filePath("failing-ifw");
        QVERIFY(m_fixture.makeFailingInstallerFramework(ifw));
    }
    const QString folder = m_root.filePath("system " + QString(QTest::currentDataTag()));
    // The list is emptied right after the run and before the first check, because a failing check
    // leaves the function and would carry the list into later runs.
    m_fixture.removedEnvironment = QStringList { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" };
    const LocalMakeFixture::Run run
        = m_fixture.pallbuild({ m_desktopApp, "-s", "-p", "linux64", "-o", folder }, ifw);
    m_fixture.removedEnvironment.clear();
    const QString log = LocalMakeFixture::readLog(folder, "Linux");
    QVERIFY2(run.status == 0, qPrintable(run.output.right(2000) + log.right(3000)));
    // Either line ending is accepted, and the order of the lines is not checked.
    for (const QString &line : lines)
        QVERIFY2(log.contains(line + "\r\n") || log.contains(line + "\n"), qPrintable(line));
    QVERIFY(QFileInfo(folder + "/Output/Linux/x64/MyAppbeta").isExecutable());
    QVERIFY(!QFileInfo::exists(folder + "/Output/Setups/MyAppbeta-Setup-x64.run"));
}

// The test itself needs no GUI application object, as the window belongs to a child process. The
// moc file is included because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(tst_GuiLinuxBuild)
#include "tst_gui_linuxbuild.moc"
