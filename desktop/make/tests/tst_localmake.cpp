// Silent local builds of the real Pallbuild program (no window shows, so it runs offscreen): refusals
// with their log lines and exit statuses, and import flags against qmlimportscanner.
#include "LocalMakeFixture.h"

#include <QImage>
#include <QRegularExpression>
#include <QTest>

// Runs builds that must stop early and checks what they leave behind. initTestCase() prepares
// kits, an installer framework and three small apps below one temporary folder, and the tests
// combine them. refusals() takes one command line per row and expects status 1, a log line and no
// project. importFlagsMatchTheScanner() goes one step further, to a qmake that fails with status
// 3, because the import flags are in the log by then.
class tst_LocalMake : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusals_data();
    void refusals();
    void importFlagsMatchTheScanner();

private:
    LocalMakeFixture m_fixture;
    // A reference into m_fixture, so m_fixture has to be declared first: members are initialised
    // in the order of their declaration.
    QTemporaryDir &m_root = m_fixture.root;
    QString m_kit;
    QString m_failingKit;
    QString m_bareKit;
    QString m_ifw;
    QString m_desktopApp;
    QString m_phoneApp;
    QString m_runtimeApp;
};

void tst_LocalMake::initTestCase()
{
    QVERIFY(m_root.isValid());
    // A skip here skips every test of the class, as Qt Test runs none after a skipped
    // initTestCase().
    if (!LocalMakeFixture::debianQtPresent())
        QSKIP("Debian's qmake and qmlimportscanner are needed");
    // No build here reaches the kit's libraries: qmake and the scanner are enough.
    m_kit = m_root.filePath("Qt/5.15.8/gcc_64");
    QVERIFY(m_fixture.makeKit(m_kit, false));
    m_failingKit = m_root.filePath("failing/gcc_64");
    QVERIFY(m_fixture.makeFailingKit(m_failingKit));
    // A qmake without qmlimportscanner beside it.
    m_bareKit = m_root.filePath("bare/gcc_64");
    // The empty folder later serves as the whole search path of the row that must find neither
    // qmake nor make.
    QVERIFY(QDir().mkpath(m_bareKit + "/bin") && QDir().mkpath(m_root.filePath("empty")));
    QVERIFY(QFile::link(QString(LocalMakeFixture::qtBin) + "/qmake", m_bareKit + "/bin/qmake"));
    m_ifw = m_root.filePath("ifw");
    QVERIFY(m_fixture.makeInstallerFramework(m_ifw));

    const QByteArray qml = "import QtQuick 2.15\nimport QtQuick.Controls 2.2\nimport QtQuick.Window 2.15\n"
                           "Window { visible: true; title: \"Made App\"; width: 200; height: 100\n"
                           "  Label { text: \"made\" } }\n";
    m_desktopApp = m_fixture.makeApp("My App", R"({"mainFile": "main.qml", "title": "My App (beta)!",
        "version": {"major": 1, "minor": 2, "micro": 3}})",
        qml);
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::darkCyan);
    QVERIFY(icon.save(m_desktopApp + "/appicon.png"));
    m_phoneApp = m_fixture.makeApp("phone", R"({"mainFile": "main.qml", "devicesTypes": ["phone"]})", qml);
    m_runtimeApp = m_fixture.makeApp("runtime", R"({"mainFile": "main.qml"})",
        "import QtQuick 2.15\nimport Terrik.Corvala.Runtime 1.0\nItem {}\n");
}

void tst_LocalMake::refusals_data()
{
    // KIT, BAREQMAKE and EMPTYPATH in the options are marks that refusals() replaces with real
    // paths or takes out. targetOS tells it which log to read, and text has to end a line of that
    // log.
    QTest::addColumn<QString>("app");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("ifwSet");
    QTest::addColumn<QString>("targetOS");
    QTest::addColumn<QString>("text");
    QTest::newRow("-p foo") << "desktop" << QStringList { "-s", "-p", "foo" } << false << ""
                            << "Unknown Target Platform";
    QTest::newRow("--targetplatform foo, not silent")
        << "desktop" << QStringList { "--targetplatform", "foo" } << false << ""
        << "Unknown Target Platform";
    QTest::newRow("win32") << "desktop" << QStringList { "-s", "-p", "win32" } << false << ""
                           << "win32 apps cannot be built on linux";
    QTest::newRow("ios") << "desktop" << QStringList { "-s", "-p", "ios" } << false << ""
                         << "ios apps cannot be built on linux";
    QTest::newRow("uwparm, long name")
        << "desktop" << QStringList { "--targetplatform", "uwparm", "-s" } << false << ""
        << "uwparm apps cannot be built on linux";
    QTest::newRow("iossim") << "desktop" << QStringList { "-s", "-p", "iossim" } << false << ""
                            << "iOS Simulator build is not supported";
    // A search path without qmake or make (and no qmake given or set): the missing tools are named.
    QTest::newRow("linux64 without qmake or make")
        << "desktop" << QStringList { "-s", "-p", "linux64", "EMPTYPATH" } << false << "Linux"
        << "The required developer tools are not installed: qmake, make. Please refer to the Help for more "
           "details.";
    QTest::newRow("linux64, qmake without its scanner")
        << "desktop" << QStringList { "-s", "-p", "linux64", "-q", "BAREQMAKE" } << true << "Linux"
        << "QML import scanner error: could not find qmlimportscanner";
    QTest::newRow("old runtime module")
        << "runtime" << QStringList { "-s", "-p", "linux64", "-q", "KIT" } << true << "Linux"
        << " Error : App uses deprecated Terrik.Corvala.Runtime plugin.";
    QTest::newRow("phone app, no target") << "phone" << QStringList { "-s" } << true << ""
                                          << "No target platform selected";
}

void tst_LocalMake::refusals()
{
    QFETCH(QString, app);
    QFETCH(QStringList, options);
    QFETCH(bool, ifwSet);
    QFETCH(QString, targetOS);
    QFETCH(QString, text);
    // The check for a Project folder below needs a target that no earlier row has filled, hence
    // runs() in the name.
    const QString folder = m_root.filePath(QString("refusal %1").arg(m_fixture.runs()));
    // The anchors limit the swap to an argument that is the mark and nothing else: KIT becomes the
    // path of the kit's qmake, while an argument that merely contains those letters stays as it
    // is.
    options.replaceInStrings(QRegularExpression("^KIT$"), m_kit + "/bin/qmake");
    options.replaceInStrings(QRegularExpression("^BAREQMAKE$"), m_bareKit + "/bin/qmake");
    // removeAll() returns how many entries it took out, so one call both finds the mark and keeps
    // it from reaching the program.
    const bool emptyPath = options.removeAll("EMPTYPATH") > 0;
    if (emptyPath)
        m_fixture.extraEnvironment.insert("PATH", m_root.filePath("empty"));
    const QString appFolder = app == "desktop" ? m_desktopApp : (app == "phone" ? m_phoneApp : m_runtimeApp);
    const LocalMakeFixture::Run run
        = m_fixture.pallbuild(QStringList { appFolder, "-o", folder } + options, ifwSet ? m_ifw : QString());
    // This must come before the first check: a failed QCOMPARE returns from the function at once,
    // and the following rows would then run with the empty search path.
    m_fixture.extraEnvironment.remove("PATH");
    QCOMPARE(run.status, 1);
    // With the line ending appended, text must stand at the end of a line; the log may put
    // something before it.
    QVERIFY2(LocalMakeFixture::readLog(folder, targetOS).contains(text + "\r\n"),
        run.output.right(2000).constData());
    QVERIFY(!QFileInfo::exists(folder + "/Project"));

    // Without a target folder nothing is written anywhere and the status stays 1.
    if (options.contains("iossim")) {
        const LocalMakeFixture::Run bare
            = m_fixture.pallbuild(QStringList { appFolder } + options, ifwSet ? m_ifw : QString());
        QCOMPARE(bare.status, 1);
    }
}

// Every flag line is the table applied to qmlimportscanner's own answer for the app.
void tst_LocalMake::importFlagsMatchTheScanner()
{
    const QString folder = m_root.filePath("flags");
    const LocalMakeFixture::Run run = m_fixture.pallbuild(
        { m_desktopApp, "-s", "-p", "linux64", "-o", folder, "-q", m_failingKit + "/bin/qmake" }, m_ifw);
    QCOMPARE(run.status, 3);
    const QString log = LocalMakeFixture::readLog(folder, "Linux");
    QVERIFY(log.contains("targetPlatform: 4\r\n"));

    QProcess scanner;
    scanner.start(m_kit + "/bin/qmlimportscanner", { "-rootPath", m_desktopApp });
    QVERIFY(scanner.waitForFinished(60000));
    const QByteArray answer = scanner.readAllStandardOutput();
    // Makes sure that the scanner's answer names the controls module; otherwise the true flag
    // below would have nothing to agree with.
    QVERIFY(answer.contains("QtQuick.Controls"));
    QVERIFY(log.contains("usesQtQuick2ControlsPlugin: true\r\n"));
    for (const char *label : { "usesCorvalaPlugin", "usesCorvalaRuntimePlugin", "usesVelmoraRuntimePlugin",
             "usesChartsPlugin", "usesWebViewPlugin", "usesLocationPlugin", "usesPlatformPlugin" })
        QVERIFY2(log.contains(QString(label) + ": false\r\n"), label);
    // Lines with "App uses plugin" contain "uses" too, so they are counted on both sides: with 3
    // of them the log must hold 22 matches, 19 of them from flag lines. A flag line that is
    // missing or added changes the sum.
    QCOMPARE(log.count("uses"), 19 + log.count("App uses plugin"));
}

QTEST_GUILESS_MAIN(tst_LocalMake)
#include "tst_localmake.moc"
