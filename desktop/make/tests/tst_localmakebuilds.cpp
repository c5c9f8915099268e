// Silent local builds of the real Pallbuild program that reach a runner (offscreen): a failing qmake and
// the rerun, and an Android build with stand-ins of the Android tools.
#include "LocalMakeFixture.h"
#include "TestPaths.h"

#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

// Takes builds past the refusal checks to the point where qmake and the Android tools are run,
// then inspects the files left on disk. The failing build runs the same command twice in one
// folder to see what a rerun clears away. The Android build sets up a kit of its own, whose
// androiddeployqt records how it was called, and compares project, package, record and output with
// the options given. Both use the app and the installer framework that initTestCase() makes.
class tst_LocalMakeBuilds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void failingQmakeAndRerun();
    void androidBuild();

private:
    LocalMakeFixture m_fixture;
    QTemporaryDir &m_root = m_fixture.root;
    QString m_failingKit;
    QString m_ifw;
    QString m_desktopApp;
};

void tst_LocalMakeBuilds::initTestCase()
{
    QVERIFY(m_root.isValid());
    if (!LocalMakeFixture::debianQtPresent())
        QSKIP("Debian's qmake and qmlimportscanner are needed");
    m_failingKit = m_root.filePath("failing/gcc_64");
    QVERIFY(m_fixture.makeFailingKit(m_failingKit));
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
}

void tst_LocalMakeBuilds::failingQmakeAndRerun()
{
    const QString folder = m_root.filePath("failing build");
    const QStringList arguments { m_desktopApp, "-s", "-p", "linux64", "-o", folder, "-q",
        m_failingKit + "/bin/qmake" };
    LocalMakeFixture::Run run = m_fixture.pallbuild(arguments, m_ifw);
    QCOMPARE(run.status, 3);
    QVERIFY(LocalMakeFixture::readLog(folder, "Linux").contains("Build Failed. \nLog has been saved to "));
    QVERIFY(QFileInfo::exists(folder + "/Project/PalloraApp.pro"));

    // A rerun removes the project, the target's intermediate folder, the output and the scripts first.
    for (const char *marker :
        { "Project/marker", "Intermediate/Linux/marker", "Output/marker", "Scripts/marker" }) {
        // QFile creates no missing folders, so opening these files also shows that the first,
        // failed build left all four folders behind.
        QFile file(folder + "/" + QLatin1String(marker));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    run = m_fixture.pallbuild(arguments, m_ifw);
    QCOMPARE(run.status, 3);
    for (const char *marker :
        { "Project/marker", "Intermediate/Linux/marker", "Output/marker", "Scripts/marker" })
        QVERIFY2(!QFileInfo::exists(folder + "/" + QLatin1String(marker)), marker);
}

// Everything below a folder as path and content, to show that a build left it as it was.
static QStringList folderState(const QString &folder)
{
    QStringList state;
    // Hidden and System widen the listing to dot files and, on Unix, to broken links, so a stray
    // one would show up in the comparison.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QByteArray content;
        // Links are recorded by their target alone and not read, so the state does not depend on
        // the content of files outside the folder.
        if (!it.fileInfo().isSymLink() && it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
            content = file.readAll();
        // Hex keeps binary content exact and on one line: a plain file holding "hi" gives its
        // path, two blanks, because the link target between them is empty, and 6869.
        state << path + " " + it.fileInfo().symLinkTarget() + " " + QString::fromUtf8(content.toHex());
    }
    // QDirIterator promises no order, and the two lists are compared element by element.
    state.sort();
    return state;
}

void tst_LocalMakeBuilds::androidBuild()
{
    const QString kit = m_root.filePath("Qt/5.15.8/android_armv7");
    QVERIFY(QDir().mkpath(kit + "/bin"));
    QVERIFY(QFile::link("/usr/lib/qt5/bin/qmlimportscanner", kit + "/bin/qmlimportscanner"));
    for (const char *tool : { "qmake", "androiddeployqt" }) {
        const QString copy = kit + "/bin/" + QLatin1String(tool);
        QVERIFY(QFile::copy(
            TestPaths::sourceDir() + "/desktop/make/tests/peers/android/" + QLatin1String(tool), copy));
        // The build starts these copies as programs, so the executable bit is set here whatever
        // the files in the source tree carry.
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
    // These settings name an SDK, an NDK and a JDK. The run passes --ndkPath as well, and the
    // checks at the end expect the JDK from here but the NDK from the option, /x.
    const QByteArray qtCreator = "[AndroidConfigurations]\nSDKLocation=" + sdk.toUtf8()
        + "\nNDKLocation=" + m_root.filePath("ndk").toUtf8() + "\nOpenJDKLocation=" + jdk.toUtf8() + "\n";
    // Taken after the kit is complete and before the build; otherwise the comparison at the end
    // would report the set-up itself.
    const QStringList kitBefore = folderState(kit);

    const QString folder = m_root.filePath("android build");
    // The two passwords differ from each other and from the other arguments, so a match found
    // later points to the option it came from.
    const LocalMakeFixture::Run run = m_fixture.pallbuild(
        { m_desktopApp, "-s", "-p", "android", "-o", folder, "-q", kit + "/bin/qmake", "-k", keyStore, "-r",
            "Pw1-store", "-a", "al", "-d", "Pw2-key", "--ndkPath", "/x" },
        m_ifw, qtCreator);
    const QString log = LocalMakeFixture::readLog(folder, "android");
    QVERIFY2(run.status == 0, qPrintable(log.right(3000)));
    // The package is named after the title with blanks and punctuation dropped: "My App (beta)!"
    // becomes MyAppbeta.
    QVERIFY(QFileInfo::exists(folder + "/Output/android/MyAppbeta.apk"));

    // Without its own network security configuration (or trusted user certificates) the app's project
    // has none; the app's icon replaced the template's for every platform.
    QVERIFY(!QFileInfo::exists(folder + "/Project/Android/res/xml/network_security_config.xml"));
    for (const char *icon : { "Win/AppIcon.ico", "Mac/AppIcon.icns" }) {
        QFile made(folder + "/Project/" + QLatin1String(icon));
        QFile original(
            TestPaths::sourceDir() + "/desktop/make/template/PalloraAppTemplate/" + QLatin1String(icon));
        QVERIFY2(made.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly), icon);
        QVERIFY2(made.readAll() != original.readAll(), icon);
    }

    // The Android project files hold no variable left unfilled.
    const QRegularExpression variable("@[A-Za-z_0-9]+@");
    QDirIterator androidFiles(folder + "/Project/Android", QDir::Files, QDirIterator::Subdirectories);
    while (androidFiles.hasNext()) {
        QFile file(androidFiles.next());
        // Only these text formats are searched, since binary files such as images could match the
        // pattern by chance.
        if (!file.fileName().endsWith(".xml") && !file.fileName().endsWith(".java")
            && !file.fileName().endsWith(".pri") && !file.fileName().endsWith(".gradle"))
            continue;
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch left = variable.match(QString::fromUtf8(file.readAll()));
        QVERIFY2(!left.hasMatch(), qPrintable(file.fileName() + " " + left.captured()));
    }

    QFile recorded(kit + "/bin/androiddeployqt.args");
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    // The copied androiddeployqt leaves this record with one entry per line; an option's value is
    // the entry that follows it.
    const QStringList arguments = QString::fromUtf8(recorded.readAll()).split('\n', Qt::SkipEmptyParts);
    QVERIFY(arguments.value(arguments.indexOf("--input") + 1)
                .endsWith("/android-libPalloraApp.so-deployment-settings.json"));
    QVERIFY(arguments.contains("--gradle"));
    QCOMPARE(arguments.value(arguments.indexOf("--deployment") + 1), QString("bundled"));
    QCOMPARE(arguments.value(arguments.indexOf("--android-platform") + 1), QString("android-26"));
    QCOMPARE(arguments.value(arguments.indexOf("--jdk") + 1), jdk);
    QVERIFY(arguments.contains("--verbose"));
    QCOMPARE(arguments.value(arguments.indexOf("--sign") + 1), keyStore);
    // --sign takes two values, the key store and then the alias.
    QCOMPARE(arguments.value(arguments.indexOf("--sign") + 2), QString("al"));
    QVERIFY(arguments.contains("ANDROID_NDK_ROOT=/x"));
    // A note in place of the values: it shows that the passwords reached the tool.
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
    // The record written during the run is the one allowed difference. The lookahead drops an
    // entry with androiddeployqt.args anywhere in it, while the entry of androiddeployqt itself
    // stays and is compared.
    kitAfter = kitAfter.filter(QRegularExpression("^((?!androiddeployqt\\.args).)*$"));
    QCOMPARE(kitAfter, kitBefore);
}

QTEST_GUILESS_MAIN(tst_LocalMakeBuilds)
#include "tst_localmakebuilds.moc"
