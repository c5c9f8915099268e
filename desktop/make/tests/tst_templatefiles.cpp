// The app template's packaging and Android files, filled as the build tool fills them, checked with
// their own peers: javac against our Android stubs, the JVM, xmllint, plistlib, desktop-file-validate,
// rcc and a JavaScript engine.
#include "Pallbuild.h"
#include "TemplateTable.h"

#include "TestFiles.h"
#include "TestPaths.h"

#include <QDirIterator>
#include <QJSEngine>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using TestFiles::writeFile;

// The tests share one temporary folder. initTestCase() puts a small app there, and each test
// function run makes its own project from that app with makeProject(), then hands the files to
// outside tools through run().
class tst_TemplateFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void javaCompiles_data();
    void javaCompiles();
    void manifest_data();
    void manifest();
    void packagingFiles();
    void resourceCollections();
    void installScriptParses();

private:
    // A project made for the platform in a fresh folder, filled with the table.
    QString makeProject(Pallbuild::Platform platform, const QVariantMap &values);
    static QVariantMap androidValues(bool featuresOn);
    static QString run(const QString &program, const QStringList &arguments, int *exitCode,
        const QString &workingDirectory = QString());

    QTemporaryDir m_dir;
    // Raised before each use, so the projects are "project 1", "project 2" and so on, and no run
    // sees the files of another.
    int m_projects = 0;
};

void tst_TemplateFiles::initTestCase()
{
    // When this fails, Qt Test skips the other test functions, which could not work without the
    // folder.
    QVERIFY(m_dir.isValid());
    writeFile(m_dir.filePath("app/main.qml"), "import QtQuick 2.15\nItem {}\n");
}

// Runs a program to its end and returns what it printed, with standard error merged in so that a
// failed check can show the tool's own messages. The exit code is -1 when the program does not
// start, crashes or takes longer than five minutes, so comparing with 0 covers those cases too.
// exitCode must not be null.
QString tst_TemplateFiles::run(
    const QString &program, const QStringList &arguments, int *exitCode, const QString &workingDirectory)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    if (!process.waitForFinished(300000)) {
        *exitCode = -1;
        return QStringLiteral("did not finish: ") + program;
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}

// Returns the path of the finished project, or an empty string when it could not be created. The
// order matters: the project is created first, the two extra files are copied into it, and the
// placeholders are filled last, so that those two files are filled as well.
QString tst_TemplateFiles::makeProject(Pallbuild::Platform platform, const QVariantMap &values)
{
    // The blank in the folder name means that every path given to the tools contains one.
    const QString out = m_dir.filePath(QString("project %1").arg(++m_projects));
    Pallbuild build;
    build.setInputFolder(m_dir.filePath("app"));
    build.setOutputFolder(out);
    if (!build.createProject(out, { { "mainFile", "main.qml" } }, platform))
        return QString();
    const QString project = out + "/Project";
    // The QML writes these two itself, named after the app.
    QFile::copy(":/template/PalloraAppTemplate/PalloraApp.pro", project + "/PalloraApp.pro");
    QFile::copy(":/template/PalloraAppTemplate/Installer/Linux/Application.desktop",
        project + "/Installer/Linux/DemoQuoteApp.desktop");
    // Files copied out of Qt resources are read-only. Both are rewritten by the fill, and
    // packagingFiles() later writes the desktop entry once more.
    QFile::setPermissions(project + "/PalloraApp.pro", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::setPermissions(
        project + "/Installer/Linux/DemoQuoteApp.desktop", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    TemplateTable::fillFolder(project, values);
    return project;
}

// Extends the Linux table with the Android values. Features are switched by text: with featuresOn
// the tags are empty and the enclosed block stands, otherwise they become the comment signs of the
// language the block is written in.
QVariantMap tst_TemplateFiles::androidValues(bool featuresOn)
{
    QVariantMap values = TemplateTable::linuxApp();
    const QStringList manifestFeatures { "customURLScheme", "camera", "microphone", "audio", "bluetooth",
        "bluetoothAdmin", "network", "location", "storage", "vibration", "localNotification",
        "biometricAuthentication", "interAppCommunication", "backgroundLocation", "backgroundRunning",
        "beacon", "AndroidPhone", "AndroidTablet" };
    for (const QString &feature : manifestFeatures) {
        // For "camera" with the features off this gives cameraStartTag "<!--" and cameraEndTag
        // "-->", which turns the manifest block between them into an XML comment.
        values.insert(feature + "StartTag", featuresOn ? "" : "<!--");
        values.insert(feature + "EndTag", featuresOn ? "" : "-->");
    }
    // Left empty in both runs, so the blocks between these tags stay even with the features off.
    values.insert("AndroidDeviceStartTag", "");
    values.insert("AndroidDeviceEndTag", "");
    const QStringList javaFeatures { "Vibration", "LocalNotification", "BiometricAuthentication",
        "InterAppCommunication", "BackgroundLocation", "Beacon", "GooglePlayServicesSecurityProvider" };
    for (const QString &feature : javaFeatures) {
        values.insert("android" + feature + "StartTag", featuresOn ? "" : "/*");
        values.insert("android" + feature + "EndTag", featuresOn ? "" : "*/");
    }
    // For single Java lines: empty keeps the line, two slashes comment it out.
    const QString line = featuresOn ? "" : "//";
    values.insert("androidVibrationCommentTag", line);
    values.insert("androidLocalNotificationCommentTag", line);
    // Differs between the two runs, so the sources are compiled with "false" and with "true" here.
    values.insert("androidPhoneBothOrientations", featuresOn ? "false" : "true");
    values.insert("androidTabletBothOrientations", "false");
    // Portrait lines stay and landscape lines are commented out, for phone and tablet alike,
    // whatever featuresOn says.
    values.insert("androidPhonePortrait", "");
    values.insert("androidPhoneLandscape", "//");
    values.insert("androidTabletPortrait", "");
    values.insert("androidTabletLandscape", "//");
    values.insert("androidPhoneHideStatusBar", line);
    values.insert("androidTabletHideStatusBar", "//");
    values.insert("androidPackageName", "com.demo.quoteapp");
    values.insert("appVersionCode", "10203");
    values.insert("androidMinSdkVersion", "21");
    values.insert("androidTargetSdkVersion", "28");
    values.insert("androidCompileSdkVersion", "28");
    values.insert("androidNetworkConfig",
        featuresOn ? "android:networkSecurityConfig=\"@xml/network_security_config\"" : "");
    values.insert("backupValue", featuresOn ? "android:allowBackup=\"false\"" : "");
    // Already escaped for XML, since it is filled in as it stands. manifest() reads it back from
    // strings.xml as "Demo & App".
    values.insert("appAndroidDisplayName", "Demo &amp; App");
    values.insert("usesBluetoothModule", featuresOn ? "" : "#");
    return values;
}

// The rows run a test once with every feature block in place and once with the blocks commented
// out. manifest_data() uses the same rows.
void tst_TemplateFiles::javaCompiles_data()
{
    QTest::addColumn<bool>("featuresOn");
    QTest::addRow("all features on") << true;
    QTest::addRow("all features off") << false;
}

// Compiles the filled Java sources together with a handwritten R class. With the features on, a
// check program is then compiled against the resulting classes and run in the JVM.
void tst_TemplateFiles::javaCompiles()
{
    QFETCH(bool, featuresOn);
    const QString project = makeProject(Pallbuild::Android, androidValues(featuresOn));
    QVERIFY(!project.isEmpty());
    const QString android = project + "/Android";
    // The resource class the Android build would generate, with the names the sources use.
    writeFile(android + "/gen/com/demo/quoteapp/R.java", R"(package com.demo.quoteapp;
public final class R {
    public static final class string { public static final int app_name = 1; }
    public static final class drawable {
        public static final int icon = 2, ic_fp_40px = 3, ic_fingerprint_error = 4, ic_fingerprint_success = 5;
    }
    public static final class layout { public static final int fingerprint_dialog_container = 6; }
    public static final class id {
        public static final int fingerprint_title = 7, fingerprint_description = 8, fingerprint_status = 9,
            fingerprint_icon = 10, cancel_button = 11;
    }
    public static final class color { public static final int hint_color = 12, warning_color = 13, success_color = 14; }
}
)");
    QStringList sources;
    QDirIterator it(android + "/src", { "*.java" }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        sources.append(it.next());
    // Counted before R.java is added, which lies outside src. A source that is lost or added
    // changes the number and fails here, and so does a search that finds nothing.
    QCOMPARE(sources.size(), 12);
    sources.append(android + "/gen/com/demo/quoteapp/R.java");
    const QString stubs = TestPaths::sourceDir() + "/desktop/make/tests/android-stubs";
    const QString classes = android + "/classes";
    // Made beforehand because not every javac creates the folder given with -d.
    QDir().mkpath(classes);
    int exitCode = 0;
    // The stubs are given as a source path, so javac looks up the Android classes there and
    // compiles the ones it needs along with the sources.
    QString output = run("javac",
        QStringList { "-nowarn", "-encoding", "UTF-8", "-sourcepath", stubs, "-d", classes } + sources,
        &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(output));

    if (!featuresOn) {
        // Without the features their classes are empty files.
        QVERIFY(!QFileInfo::exists(classes + "/com/terrik/corvala/HapticFeedbackGenerator.class"));
        QVERIFY(!QFileInfo::exists(classes + "/com/terrik/corvala/BeaconManagerService.class"));
        return;
    }
    // The check program is compiled into the same folder as the classes it uses, so one class path
    // entry finds both.
    output = run("javac",
        { "-nowarn", "-cp", classes, "-d", classes,
            TestPaths::sourceDir() + "/desktop/make/tests/java/TemplateLogicCheck.java" },
        &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(output));
    output = run("java", { "-cp", classes + ":" + stubs, "TemplateLogicCheck" }, &exitCode);
    // An exit code of 0 alone is not enough: the program must also have printed its OK.
    QVERIFY2(exitCode == 0 && output.contains("OK"), qPrintable(output));
}

void tst_TemplateFiles::manifest_data()
{
    javaCompiles_data();
}

void tst_TemplateFiles::manifest()
{
    QFETCH(bool, featuresOn);
    const QString project = makeProject(Pallbuild::Android, androidValues(featuresOn));
    const QString manifestPath = project + "/Android/AndroidManifest.xml";
    int exitCode = 0;
    // With --noout, xmllint prints just its error messages. It tests here that the manifest is
    // well formed, not whether Android accepts its contents.
    const QString output = run("xmllint", { "--noout", manifestPath }, &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(output));

    // What the manifest declares, read as XML: comments are not elements.
    QFile file(manifestPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    // Read without namespace processing, so attributes are looked up by their full name with the
    // prefix, as in "android:name".
    QVERIFY(document.setContent(&file));
    // Collects the names of all elements with a tag, wherever they are in the document. An element
    // without the attribute adds an empty string.
    const auto names = [&](const QString &tag) {
        QStringList found;
        const QDomNodeList nodes = document.elementsByTagName(tag);
        for (int i = 0; i < nodes.size(); ++i)
            found.append(nodes.at(i).toElement().attribute("android:name"));
        return found;
    };
    // Comparing with featuresOn checks both directions: the receiver must be there with the
    // features on and gone with them off.
    QCOMPARE(names("receiver").contains("com.terrik.corvala.NotificationReceiver"), featuresOn);
    QCOMPARE(names("uses-permission").contains("android.permission.CAMERA"), featuresOn);
    // Expected in both runs, unlike the camera permission above.
    QVERIFY(names("uses-permission").contains("android.permission.INTERNET"));
    const QDomNodeList services = document.elementsByTagName("service");
    for (int i = 0; i < services.size(); ++i) {
        const QDomElement service = services.at(i).toElement();
        if (service.attribute("android:name") == "com.terrik.corvala.ForegroundService")
            QCOMPARE(service.attribute("android:exported"), QString("false"));
    }
    // With the features off no service may remain, and the loop above has nothing to look at.
    QCOMPARE(services.size(), featuresOn ? 3 : 0);
    QCOMPARE(document.documentElement().attribute("package"), QString("com.demo.quoteapp"));

    QFile strings(project + "/Android/res/values/strings.xml");
    QVERIFY(strings.open(QIODevice::ReadOnly));
    QDomDocument stringsDocument;
    QVERIFY(stringsDocument.setContent(&strings));
    // The parser turns &amp; back into a plain ampersand, so this is the name as a user would see
    // it.
    QCOMPARE(stringsDocument.documentElement().firstChildElement("string").text(), QString("Demo & App"));
}

// One Linux project is enough for all these checks, as it also holds the Windows, Mac and iOS
// files.
void tst_TemplateFiles::packagingFiles()
{
    const QString project = makeProject(Pallbuild::Linux, TemplateTable::linuxApp());
    int exitCode = 0;
    for (const char *xml : { "Installer/config/config.xml",
             "Installer/packages/com.terrik.pallbuild/meta/package.xml", "WinRT/AppxManifest.xml.in" }) {
        const QString output = run("xmllint", { "--noout", project + "/" + xml }, &exitCode);
        // The file name is put in front of the output, to show which of the three files failed.
        QVERIFY2(exitCode == 0, qPrintable(xml + output));
    }
    QFile config(project + "/Installer/config/config.xml");
    QVERIFY(config.open(QIODevice::ReadOnly));
    QDomDocument configDocument;
    QVERIFY(configDocument.setContent(&config));
    // The parsed text has its angle brackets and ampersand back, so they were escaped when the
    // value was filled in.
    QCOMPARE(
        configDocument.documentElement().firstChildElement("Publisher").text(), QString("Demo <Org> & Co"));
    // @homeDir@ is left for the installer to replace; only the app's own part of the path has been
    // filled in.
    QCOMPARE(configDocument.documentElement().firstChildElement("TargetDir").text(),
        QString("@homeDir@/Terrik/DemoQuoteApp"));

    // With -c the first argument is "-c" itself, so the paths start at index 1. A malformed file
    // raises an exception, and so does a list without keys, since there is no first key to print.
    // Either way Python exits with an error.
    const QString plistCheck = "import plistlib, sys\n"
                               "for path in sys.argv[1:]:\n"
                               "    with open(path, 'rb') as f:\n"
                               "        data = plistlib.load(f)\n"
                               "    print(path, sorted(data)[0])\n";
    const QString output = run("/usr/bin/python3",
        { "-c", plistCheck, project + "/Mac/Info.plist", project + "/iOS/Info.plist",
            project + "/iOS/ExportOptions.plist" },
        &exitCode);
    QVERIFY2(exitCode == 0, qPrintable(output));

    // The install script's markers, replaced as it does at install time.
    const QString entryPath = project + "/Installer/Linux/DemoQuoteApp.desktop";
    QFile entry(entryPath);
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(entry.readAll());
    // The same QFile is opened again below for writing, which works only after it has been closed.
    entry.close();
    // Quotes and the ampersand need no escape in a desktop entry. The line end in the search text
    // makes sure that nothing follows the name.
    QVERIFY(text.contains("Name=Demo \"Quote\" & App\n"));
    QVERIFY(text.contains("MimeType=x-scheme-handler/demoscheme;"));
    text.replace("%path%", "/opt/Terrik/Demo App/scripts/Application.sh").replace("%icon%", "/opt/icon.png");
    QVERIFY(entry.open(QIODevice::WriteOnly | QIODevice::Truncate));
    entry.write(text.toUtf8());
    // Closing flushes the text to disk, where the validator reads it.
    entry.close();
    const QString validation = run("desktop-file-validate", { entryPath }, &exitCode);
    // Hints and warnings are let through as long as the exit code is 0 and the output does not
    // contain the word "error".
    QVERIFY2(exitCode == 0 && !validation.contains("error"), qPrintable(validation));

    // The %path% marker must survive the fill, because it is replaced at install time. The quotes
    // keep a path with blanks in one piece, and "$@" hands on each argument unchanged.
    QFile script(project + "/Installer/Linux/Application.sh");
    QVERIFY(script.open(QIODevice::ReadOnly));
    QVERIFY(script.readAll().contains("exec \"%path%\" \"$@\""));
}

// Compiles every collection in the project with rcc, which fails when a listed file does not
// exist. The output is thrown away; only the exit code counts.
void tst_TemplateFiles::resourceCollections()
{
    const QString project = makeProject(Pallbuild::Linux, TemplateTable::linuxApp());
    QStringList collections;
    QDirIterator it(project, { "*.qrc" }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        collections.append(it.next());
    // An exact number, so that a search finding no collection cannot pass as success.
    QCOMPARE(collections.size(), 3);
    for (const QString &collection : qAsConst(collections)) {
        int exitCode = 0;
        const QString output = run("rcc", { "-o", "/dev/null", collection }, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(collection + output));
    }
    int exitCode = 0;
    const QString listed = run("rcc", { "--list", project + "/languages/languages.qrc" }, &exitCode);
    QCOMPARE(exitCode, 0);
    // rcc lists one path per line, so each translation is counted once.
    QCOMPARE(listed.count(".qm"), 38);
}

// Evaluating the script goes further than parsing: its top-level code runs. The installer's own
// objects do not exist in a plain QJSEngine, so top-level code using them would end in an error
// here.
void tst_TemplateFiles::installScriptParses()
{
    const QString project = makeProject(Pallbuild::Linux, TemplateTable::linuxApp());
    QFile file(project + "/Installer/packages/com.terrik.pallbuild/meta/installscript.qs");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QJSEngine engine;
    const QJSValue result = engine.evaluate(QString::fromUtf8(file.readAll()), file.fileName());
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    // The name contains quotes. It comes back whole only when they were escaped for JavaScript, as
    // in "Demo \"Quote\" & App".
    QCOMPARE(engine.globalObject().property("appDisplayName").toString(), QString("Demo \"Quote\" & App"));
    QCOMPARE(engine.globalObject().property("supportsCustomURLScheme").toBool(), true);
    // The function is looked up but not called, so its body is parsed and never run.
    QVERIFY(engine.globalObject().property("Component").isCallable());
}

// Provides the QCoreApplication that QJSEngine requires. The moc file is included after it because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_TemplateFiles)
#include "tst_templatefiles.moc"
