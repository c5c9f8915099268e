// Under Xvfb, silent local builds of the real Pallbuild program: refusals with their log lines and exit
// statuses, and a Linux build with a Qt kit made from Debian's Qt and an installer framework stand-in.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class tst_LocalMake : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusals_data();
    void refusals();
    void importFlagsMatchTheScanner();
    void linuxBuild();
    void failingQmakeAndRerun();
    void androidBuild();

private:
    // Status -1 stands for a run that did not start, crashed or took too long. The tests expect 0,
    // 1 or 3, so it cannot pass for a result.
    struct Run
    {
        int status = -1;
        QByteArray output;
    };
    Run pallbuild(const QStringList &arguments, bool ifwSet, const QByteArray &qtCreator = QByteArray());
    QString makeApp(const QString &name, const QByteArray &appInfo, const QByteArray &qml);
    static QString readLog(const QString &folder, const QString &targetOS);
    static bool link(const QString &target, const QString &linkName);
    static QString windowTree();

    QTemporaryDir m_root;
    QString m_kit;
    QString m_failingKit;
    QString m_ifw;
    QString m_desktopApp;
    QString m_phoneApp;
    QString m_runtimeApp;
    int m_runs = 0;
};

QString tst_LocalMake::windowTree()
{
    QProcess xwininfo;
    xwininfo.start("xwininfo", { "-root", "-tree" });
    xwininfo.waitForFinished(10000);
    return QString::fromUtf8(xwininfo.readAllStandardOutput());
}

bool tst_LocalMake::link(const QString &target, const QString &linkName)
{
    return QFile::link(target, linkName);
}

// Writes the three files that make up an app here and returns their folder. The QFile objects
// close when the function returns, so the content is on disk before a build reads it. The title in
// iteminfo.json is the same for each app, whatever appinfo.json says.
QString tst_LocalMake::makeApp(const QString &name, const QByteArray &appInfo, const QByteArray &qml)
{
    const QString folder = m_root.filePath(name);
    QDir().mkpath(folder);
    QFile info(folder + "/appinfo.json");
    info.open(QIODevice::WriteOnly);
    info.write(appInfo);
    QFile main(folder + "/main.qml");
    main.open(QIODevice::WriteOnly);
    main.write(qml);
    QFile item(folder + "/iteminfo.json");
    item.open(QIODevice::WriteOnly);
    item.write(R"({"title": "My App (beta)!", "type": "Native Application"})");
    return folder;
}

void tst_LocalMake::initTestCase()
{
    QVERIFY(m_root.isValid());
    const QString qtBin = "/usr/lib/qt5/bin";
    const QString qtLib = "/usr/lib/x86_64-linux-gnu";
    const QString qtHome = qtLib + "/qt5";
    if (!QFileInfo(qtBin + "/qmake").isExecutable() || !QFileInfo(qtBin + "/qmlimportscanner").isExecutable())
        QSKIP("Debian's qmake and qmlimportscanner are needed");

    // The kit: programs and libraries linked, plug-ins, modules and resources copied, so no script can
    // write into the system through a link.
    m_kit = m_root.filePath("Qt/5.15.8/gcc_64");
    QVERIFY(QDir().mkpath(m_kit + "/bin") && QDir().mkpath(m_kit + "/lib"));
    QVERIFY(link(qtBin + "/qmake", m_kit + "/bin/qmake"));
    QVERIFY(link(qtBin + "/qmlimportscanner", m_kit + "/bin/qmlimportscanner"));
    // The pattern takes unversioned and versioned names alike. QDir::System also brings in links
    // whose target is missing, which QDir::Files alone would leave out.
    const QStringList libraries = QDir(qtLib).entryList({ "libQt5*.so*" }, QDir::Files | QDir::System);
    QVERIFY(!libraries.isEmpty());
    for (const QString &library : libraries)
        QVERIFY(link(qtLib + "/" + library, m_kit + "/lib/" + library));
    // A folder that this Qt installation does not have is left out of the kit rather than failing
    // the setup.
    for (const char *folder : { "plugins", "qml", "resources" }) {
        if (!QFileInfo(qtHome + "/" + QLatin1String(folder)).isDir())
            continue;
        QProcess copy;
        copy.start("cp", { "-R", qtHome + "/" + QLatin1String(folder), m_kit + "/" });
        QVERIFY(copy.waitForFinished(120000) && copy.exitCode() == 0);
    }

    // A kit whose qmake fails with 3.
    m_failingKit = m_root.filePath("failing/gcc_64");
    QVERIFY(QDir().mkpath(m_failingKit + "/bin"));
    // The import scanner is the real one, so a build with this kit gets through the scan and stops
    // at qmake, whose status 3 the tests expect back from Pallbuild.
    QVERIFY(link(qtBin + "/qmlimportscanner", m_failingKit + "/bin/qmlimportscanner"));
    QFile qmake(m_failingKit + "/bin/qmake");
    QVERIFY(qmake.open(QIODevice::WriteOnly));
    qmake.write("#!/bin/sh\necho qmake stand-in failing\nexit 3\n");
    qmake.close();
    QVERIFY(qmake.setPermissions(qmake.permissions() | QFileDevice::ExeOwner));

    m_ifw = m_root.filePath("ifw");
    QVERIFY(QDir().mkpath(m_ifw + "/bin"));
    for (const char *tool : { "binarycreator", "installerbase" }) {
        QVERIFY(QFile::copy(
            QString(PALLORA_SOURCE_DIR) + "/desktop/make/tests/peers/ifw/bin/" + QLatin1String(tool),
            m_ifw + "/bin/" + QLatin1String(tool)));
        // The mode is set outright, as QFile::copy carries over that of the source file, which
        // need not be executable.
        QFile::setPermissions(m_ifw + "/bin/" + QLatin1String(tool),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    const QByteArray qml = "import QtQuick 2.15\nimport QtQuick.Controls 2.2\nimport QtQuick.Window 2.15\n"
                           "Window { visible: true; title: \"Made App\"; width: 200; height: 100\n"
                           "  Label { text: \"made\" } }\n";
    m_desktopApp = makeApp("My App", R"({"mainFile": "main.qml", "title": "My App (beta)!",
        "version": {"major": 1, "minor": 2, "micro": 3}})",
        qml);
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::darkCyan);
    QVERIFY(icon.save(m_desktopApp + "/appicon.png"));
    // Names the phone as its only device type and has no title in appinfo.json; the refusal table
    // runs it without -p to get "No target platform selected".
    m_phoneApp = makeApp("phone", R"({"mainFile": "main.qml", "devicesTypes": ["phone"]})", qml);
    m_runtimeApp = makeApp("runtime", R"({"mainFile": "main.qml"})",
        "import QtQuick 2.15\nimport Terrik.Corvala.Runtime 1.0\nItem {}\n");
}

// Writes the settings first, then starts the program with HOME and the XDG folders moved below a
// new home, so that neither the user's settings nor those of an earlier run influence the result.
// The first run gets home1, the second home2.
tst_LocalMake::Run tst_LocalMake::pallbuild(
    const QStringList &arguments, bool ifwSet, const QByteArray &qtCreator)
{
    const QString home = m_root.filePath(QString("home%1").arg(++m_runs));
    QDir().mkpath(home + "/config/Qelvo");
    // The inner scope closes the file, and so flushes it, before the process starts.
    if (!qtCreator.isEmpty()) {
        QDir().mkpath(home + "/config/QtProject");
        QFile settings(home + "/config/QtProject/QtCreator.ini");
        settings.open(QIODevice::WriteOnly);
        settings.write(qtCreator);
    }
    // Without this entry a linux64 build is refused with the message about missing developer
    // tools, which one refusal row relies on.
    if (ifwSet) {
        QFile settings(home + "/config/Qelvo/Pallora.ini");
        settings.open(QIODevice::WriteOnly);
        settings.write("[IFW]\ninstallPath=" + m_ifw.toUtf8() + "\n");
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("XDG_CONFIG_HOME", home + "/config");
    environment.insert("XDG_DATA_HOME", home + "/data");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QString(PALLORA_BIN_DIR) + "/Pallbuild", arguments);
    Run run;
    // After ten minutes, or when the program cannot be started, the run keeps its status of -1 and
    // no output. The QProcess destructor then kills a process that is still running.
    if (!process.waitForFinished(600000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAll();
    return run;
}

// The log is Intermediate/buildLog.txt when targetOS is empty and, for example,
// Intermediate/Linux/buildLog.txt otherwise. A log that cannot be opened gives an empty string,
// which fails the contains checks. The file is opened without QIODevice::Text, so the \r\n endings
// that the tests look for are kept.
QString tst_LocalMake::readLog(const QString &folder, const QString &targetOS)
{
    QFile log(folder + "/Intermediate" + (targetOS.isEmpty() ? QString() : "/" + targetOS) + "/buildLog.txt");
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(log.readAll());
}

// A row holds the app, its options, whether the framework is set, the log's subfolder and the line
// expected in that log. The subfolder is empty for the rows whose log lies directly below
// Intermediate.
void tst_LocalMake::refusals_data()
{
    QTest::addColumn<QString>("app");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("ifwSet");
    QTest::addColumn<QString>("targetOS");
    QTest::addColumn<QString>("text");
    const QString linuxTools
        = "The required developer tools are not installed. Please refer to the Help for more details.";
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
    QTest::newRow("linux64 without installer framework")
        << "desktop" << QStringList { "-s", "-p", "linux64" } << false << "Linux" << linuxTools;
    QTest::newRow("linux64 without qmake")
        << "desktop" << QStringList { "-s", "-p", "linux64" } << true << "Linux"
        << "QML import scanner error: could not find qmlimportscanner";
    // KIT is a placeholder that the test replaces with the path of the working kit's qmake.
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
    // m_runs is read before the run raises it: if nothing ran before, the folder is "refusal 0"
    // and the home is home1. Each row makes at least one run, so no two rows share a folder.
    const QString folder = m_root.filePath(QString("refusal %1").arg(m_runs));
    options.replaceInStrings(QRegularExpression("^KIT$"), m_kit + "/bin/qmake");
    const QString appFolder = app == "desktop" ? m_desktopApp : (app == "phone" ? m_phoneApp : m_runtimeApp);
    const Run run = pallbuild(QStringList { appFolder, "-o", folder } + options, ifwSet);
    QCOMPARE(run.status, 1);
    // The line ending is part of the search, so the message has to end its line; other text may
    // stand before it.
    QVERIFY2(readLog(folder, targetOS).contains(text + "\r\n"), run.output.right(2000).constData());
    QVERIFY(!QFileInfo::exists(folder + "/Project"));

    // Without a target folder nothing is written anywhere and the status stays 1.
    if (options.contains("iossim")) {
        const Run bare = pallbuild(QStringList { appFolder } + options, ifwSet);
        QCOMPARE(bare.status, 1);
    }
}

// Every flag line is the table applied to qmlimportscanner's own answer for the app.
void tst_LocalMake::importFlagsMatchTheScanner()
{
    // The failing kit is enough here: the flags are in the log although qmake fails, and the run
    // is spared the compile.
    const QString folder = m_root.filePath("flags");
    const Run run = pallbuild(
        { m_desktopApp, "-s", "-p", "linux64", "-o", folder, "-q", m_failingKit + "/bin/qmake" }, true);
    QCOMPARE(run.status, 3);
    const QString log = readLog(folder, "Linux");
    QVERIFY(log.contains("targetPlatform: 4\r\n"));

    QProcess scanner;
    scanner.start(m_kit + "/bin/qmlimportscanner", { "-rootPath", m_desktopApp });
    QVERIFY(scanner.waitForFinished(60000));
    const QByteArray answer = scanner.readAllStandardOutput();
    QVERIFY(answer.contains("QtQuick.Controls"));
    QVERIFY(log.contains("usesQtQuick2ControlsPlugin: true\r\n"));
    for (const char *label : { "usesCorvalaPlugin", "usesCorvalaRuntimePlugin", "usesVelmoraRuntimePlugin",
             "usesChartsPlugin", "usesWebViewPlugin", "usesLocationPlugin", "usesPlatformPlugin" })
        QVERIFY2(log.contains(QString(label) + ": false\r\n"), label);
    // Each flag line holds "uses" once, and so does each "App uses plugin" line. With two such
    // plugin lines the count has to be 21; a flag line added or lost breaks the sum.
    QCOMPARE(log.count("uses"), 19 + log.count("App uses plugin"));
}

// Follows one build from the log to the program, its window, the installer, the recorded
// binarycreator call and the packaged files. The output folder has a blank in its name, so a path
// left unquoted in a script or command can show up here.
void tst_LocalMake::linuxBuild()
{
    const QString folder = m_root.filePath("with blank");
    const Run run
        = pallbuild({ m_desktopApp, "-s", "-p", "linux64", "-o", folder, "-q", m_kit + "/bin/qmake" }, true);
    const QString log = readLog(folder, "Linux");
    QVERIFY2(run.status == 0, qPrintable(log.right(3000)));
    QVERIFY(log.contains("Build Successful\r\n"));

    const QString program = folder + "/Output/Linux/x64/MyAppbeta";
    QVERIFY(QFileInfo(program).isExecutable());
    // The built program opens the app.
    QProcess made;
    made.start(program, QStringList());
    QVERIFY(made.waitForStarted());
    // The condition is evaluated again on each try, so xwininfo runs anew until a window with this
    // instance and class name appears or 60 seconds pass. The title, Made App, is not what is
    // matched.
    QTRY_VERIFY_WITH_TIMEOUT(windowTree().contains("(\"MyAppbeta\" \"MyAppbeta\")"), 60000);
    made.terminate();
    QVERIFY(made.waitForFinished(30000));

    const QString installer = folder + "/Output/Setups/MyAppbeta-Setup-x64.run";
    QVERIFY(QFileInfo(installer).isExecutable());

    QFile recorded(m_ifw + "/bin/binarycreator.args");
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    const QStringList arguments = QString::fromUtf8(recorded.readAll()).split('\n', Qt::SkipEmptyParts);
    QVERIFY(arguments.contains("--offline-only"));
    // A missing option makes indexOf return -1, so value(0) compares the first argument instead;
    // an option in last place gives an empty string. Neither case reads out of range.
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
    QFileInfo script(data + "/scripts/Application.sh");
    QVERIFY(script.exists());
    // The constants are Qt flags in hex, with a digit each for owner, user, group and others.
    // 0x7755 is rwx for the first two and r-x for the rest, the octal mode 0755.
    QCOMPARE(script.permissions() & 0x7777, QFileDevice::Permissions(0x7755));
    if (!QStandardPaths::findExecutable("shellcheck").isEmpty()) {
        QProcess shellcheck;
        shellcheck.start("shellcheck",
            QStringList { "-S", "warning" }
                + QDir(folder + "/Scripts")
                      .entryList({ "*.sh" })
                      .replaceInStrings(QRegularExpression("^"), folder + "/Scripts/"));
        QVERIFY(shellcheck.waitForFinished(60000));
        QVERIFY2(shellcheck.exitCode() == 0, shellcheck.readAll().constData());
    }
}

void tst_LocalMake::failingQmakeAndRerun()
{
    const QString folder = m_root.filePath("failing build");
    const QStringList arguments { m_desktopApp, "-s", "-p", "linux64", "-o", folder, "-q",
        m_failingKit + "/bin/qmake" };
    Run run = pallbuild(arguments, true);
    QCOMPARE(run.status, 3);
    QVERIFY(readLog(folder, "Linux").contains("Build Failed. \nLog has been saved to "));
    // The project is written before qmake runs and stays in place after the failure.
    QVERIFY(QFileInfo::exists(folder + "/Project/PalloraApp.pro"));

    // A rerun removes the project, the target's intermediate folder, the output and the scripts first.
    for (const char *marker :
        { "Project/marker", "Intermediate/Linux/marker", "Output/marker", "Scripts/marker" }) {
        // QFile makes no folders, so opening a marker also shows that the first run left that
        // folder behind.
        QFile file(folder + "/" + QLatin1String(marker));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    run = pallbuild(arguments, true);
    QCOMPARE(run.status, 3);
    for (const char *marker :
        { "Project/marker", "Intermediate/Linux/marker", "Output/marker", "Scripts/marker" })
        QVERIFY2(!QFileInfo::exists(folder + "/" + QLatin1String(marker)), marker);
}

// Everything below a folder as path and content, to show that a build left it as it was.
static QStringList folderState(const QString &folder)
{
    // An entry is path, link target and content in hex, parted by blanks. A plain file holding
    // "hi" gives its path, two blanks and 6869, as its link target is empty. Paths begin with the
    // given folder, so two states can be compared only for the same one.
    QStringList state;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray content;
        // Links are recorded by their target and not read, so a change in the system file behind
        // one does not count. A file that cannot be opened gets empty content, like a folder.
        if (!it.fileInfo().isSymLink() && it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            content = file.readAll();
        state << path + " " + it.fileInfo().symLinkTarget() + " " + QString::fromUtf8(content.toHex());
    }
    // QDirIterator promises no order; without the sort two equal states could compare as
    // different.
    state.sort();
    return state;
}

void tst_LocalMake::androidBuild()
{
    const QString kit = m_root.filePath("Qt/5.15.8/android_armv7");
    QVERIFY(QDir().mkpath(kit + "/bin"));
    QVERIFY(link("/usr/lib/qt5/bin/qmlimportscanner", kit + "/bin/qmlimportscanner"));
    for (const char *tool : { "qmake", "androiddeployqt" }) {
        const QString copy = kit + "/bin/" + QLatin1String(tool);
        QVERIFY(QFile::copy(
            QString(PALLORA_SOURCE_DIR) + "/desktop/make/tests/peers/android/" + QLatin1String(tool), copy));
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QString sdk = m_root.filePath("android-sdk");
    const QString jdk = m_root.filePath("jdk");
    QVERIFY(QDir().mkpath(sdk) && QDir().mkpath(jdk + "/bin") && QDir().mkpath(m_root.filePath("ndk")));
    const QString keyStore = m_root.filePath("keys/my store.keystore");
    QVERIFY(QDir().mkpath(m_root.filePath("keys")));
    QFile store(keyStore);
    QVERIFY(store.open(QIODevice::WriteOnly));
    store.close();
    const QByteArray qtCreator = "[AndroidConfigurations]\nSDKLocation=" + sdk.toUtf8()
        + "\nNDKLocation=" + m_root.filePath("ndk").toUtf8() + "\nOpenJDKLocation=" + jdk.toUtf8() + "\n";
    // Taken once the kit is complete and before the build; a later snapshot would already hold the
    // build's traces.
    const QStringList kitBefore = folderState(kit);

    const QString folder = m_root.filePath("android build");
    // --ndkPath names another folder than the settings above; the check for ANDROID_NDK_ROOT=/x
    // below shows that the option wins.
    const Run run
        = pallbuild({ m_desktopApp, "-s", "-p", "android", "-o", folder, "-q", kit + "/bin/qmake", "-k",
                        keyStore, "-r", "Pw1-store", "-a", "al", "-d", "Pw2-key", "--ndkPath", "/x" },
            true, qtCreator);
    const QString log = readLog(folder, "android");
    QVERIFY2(run.status == 0, qPrintable(log.right(3000)));
    QVERIFY(QFileInfo::exists(folder + "/Output/android/MyAppbeta.apk"));

    // The Android project files hold no variable left unfilled.
    const QRegularExpression variable("@[A-Za-z_0-9]+@");
    QDirIterator androidFiles(folder + "/Project/Android", QDir::Files, QDirIterator::Subdirectories);
    while (androidFiles.hasNext()) {
        QFile file(androidFiles.next());
        if (!file.fileName().endsWith(".xml") && !file.fileName().endsWith(".java")
            && !file.fileName().endsWith(".pri") && !file.fileName().endsWith(".gradle"))
            continue;
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch left = variable.match(QString::fromUtf8(file.readAll()));
        QVERIFY2(!left.hasMatch(), qPrintable(file.fileName() + " " + left.captured()));
    }

    QFile recorded(kit + "/bin/androiddeployqt.args");
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    const QStringList arguments = QString::fromUtf8(recorded.readAll()).split('\n', Qt::SkipEmptyParts);
    QVERIFY(arguments.value(arguments.indexOf("--input") + 1)
                .endsWith("/android-libPalloraApp.so-deployment-settings.json"));
    QVERIFY(arguments.contains("--gradle"));
    QCOMPARE(arguments.value(arguments.indexOf("--deployment") + 1), QString("bundled"));
    QCOMPARE(arguments.value(arguments.indexOf("--android-platform") + 1), QString("android-26"));
    QCOMPARE(arguments.value(arguments.indexOf("--jdk") + 1), jdk);
    QVERIFY(arguments.contains("--verbose"));
    QCOMPARE(arguments.value(arguments.indexOf("--sign") + 1), keyStore);
    // --sign is followed by two values, the key store and then the alias.
    QCOMPARE(arguments.value(arguments.indexOf("--sign") + 2), QString("al"));
    QVERIFY(arguments.contains("ANDROID_NDK_ROOT=/x"));
    QVERIFY(arguments.contains("passwords given"));

    // The passwords are in no file below the output folder and in no output; the kit is as it was.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QVERIFY2(!content.contains("Pw1-store") && !content.contains("Pw2-key"), qPrintable(file.fileName()));
    }
    QVERIFY(!run.output.contains("Pw1-store") && !run.output.contains("Pw2-key"));
    QStringList kitAfter = folderState(kit);
    // Drops the entry of the argument file that appeared during the build, the one change allowed
    // in the kit. The lookahead rejects an entry that contains "androiddeployqt.args" anywhere, so
    // the entry of androiddeployqt itself stays and is compared.
    kitAfter = kitAfter.filter(QRegularExpression("^((?!androiddeployqt\\.args).)*$"));
    QCOMPARE(kitAfter, kitBefore);
}

// QImage needs no GUI application object, and the window belongs to the program started, so the
// test runs on a plain QCoreApplication.
QTEST_GUILESS_MAIN(tst_LocalMake)
#include "tst_gui_localmake.moc"
