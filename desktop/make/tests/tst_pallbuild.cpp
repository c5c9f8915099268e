/*
 * Tests Pallbuild, with the QmakeLocator and DesktopLauncher helpers, against files in temporary
 * folders. A typical project test writes a small app folder, passes it to a Pallbuild object
 * through setInputFolder() and setOutputFolder(), calls createProject() and compares the sorted
 * listing of the result with the expected one. Reported problems are read from the arguments of
 * the error signal, a message and a category. The settings files below XDG_CONFIG_HOME are shared
 * by the whole run, so that variable must be set beforehand and the files are reset between tests.
 * Some tests start other programs: rcc, shell scripts and the pallbuildexit helper beside the test
 * binary.
 */
#include "AndroidConfig.h"
#include "DesktopLauncher.h"
#include "Pallbuild.h"
#include "PallbuildTypes.h"
#include "QmakeLocator.h"

#include "TestFiles.h"

#include <QDirIterator>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using TestFiles::writeFile;

// Qt Test runs the private slots in the order of declaration. A slot whose name ends in _data
// fills the table for the slot of the same name, which then runs once per row and reads its
// columns with QFETCH.
class tst_Pallbuild : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void qmlTypes();
    void pathChangedOnce();
    void installationPaths();
    void catalogues();
    void createProjectRefusals();
    void androidProject();
    void malformedAppCollectionFile();
    void platformFolders_data();
    void platformFolders();
    void ignoreEntries();
    void copyFailures();
    void licences_data();
    void licences();
    void dependencies();
    void androidPrerequisites_data();
    void androidPrerequisites();
    void desktopPrerequisites();
    void missingToolsNamed_data();
    void missingToolsNamed();
    void systemQmake_data();
    void systemQmake();
    void parseOutput_data();
    void parseOutput();
    void exitApp();

private:
    QString qtCreatorFile() const;
    // The files below a folder, relative to it, sorted.
    static QStringList filesBelow(const QString &folder);
    // Shared by the tests that make no temporary folder of their own, and deleted with the test
    // object. Nothing empties it between tests, so each user takes subfolder names of its own.
    QTemporaryDir m_dir;
};

// Qt Test calls this once before the tests and skips them all if a check here fails. That matters
// because the tests delete and rewrite settings files.
void tst_Pallbuild::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Without the variable qtCreatorFile() would yield a path at the root of the file system, and
    // QSettings would fall back to the user's usual configuration folder, which init() then
    // clears.
    QVERIFY(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
    // qmlTypes() depends on this: its QML source imports Terrik.Pallbuild 1.0.
    registerPallbuildTypes();
}

// Runs before each test function and before each row of a data-driven one, so SDK paths or an
// installer framework path written by one test cannot satisfy the prerequisites of the next.
void tst_Pallbuild::init()
{
    QFile::remove(qtCreatorFile());
    QSettings desktop(QSettings::IniFormat, QSettings::UserScope, "Qelvo", "Pallora");
    desktop.clear();
}

QString tst_Pallbuild::qtCreatorFile() const
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + "/QtProject/QtCreator.ini";
}

// Folders themselves are not listed, so an empty folder leaves no trace and tests that care about
// one check it with isDir(). A missing folder gives an empty list. Sorting goes by character code,
// so "+" and capitals come before small letters, and expected lists must be written in that order:
// "QelvoCommonQt.dll" stands before "deep/QELVO/y.dll".
QStringList tst_Pallbuild::filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// Creates both types from QML source and reads the results back as properties of the root object,
// which covers the registration, the enumerators, the androidconfig property and an invokable
// method together.
void tst_Pallbuild::qmlTypes()
{
    // Written before the component is created, since the Pallbuild object reads the paths while
    // the bindings are evaluated.
    writeFile(qtCreatorFile(), "[AndroidConfigurations]\nSDKLocation=/opt/sdk\nNDKLocation=/opt/ndk\n");
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml 2.15
        import Terrik.Pallbuild 1.0
        QtObject {
            property Pallbuild build: Pallbuild {}
            property AndroidConfig own: AndroidConfig {}
            property var values: [Pallbuild.PreProcessError, Pallbuild.CompileError, Pallbuild.Linux, Pallbuild.UWP]
            property bool sameConfig: build.androidconfig === build.androidconfig
            property string sdk: build.androidconfig.sdkLocation
            property string ownSdk: own.sdkLocation
            property bool win64: build.isWin64Host()
        })",
        QUrl());
    // create() leaves ownership with the caller. The pointer is declared after the engine, so the
    // objects are destroyed before the engine they belong to.
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    // The numbers are fixed for QML users: PreProcessError is 2, CompileError 3, Linux 4 and UWP
    // 8. Inserting an enumerator ahead of one of these shifts its value and fails here.
    QCOMPARE(root->property("values").toList(), (QVariantList { 2, 3, 4, 8 }));
    QVERIFY(root->property("sameConfig").toBool());
    QCOMPARE(root->property("sdk").toString(), QString("/opt/sdk"));
    // The same file is in place, yet an AndroidConfig made on its own stays empty; the one reached
    // through Pallbuild has its paths loaded.
    QCOMPARE(root->property("ownSdk").toString(), QString());
    QCOMPARE(root->property("win64").toBool(), false);
}

void tst_Pallbuild::pathChangedOnce()
{
    Pallbuild build;
    QSignalSpy changed(&build, &Pallbuild::pathChanged);
    build.setOutputFolder("/tmp/out");
    build.setOutputFolder("/tmp/out");
    build.setInputFolder("/tmp/in");
    build.setInputFolder("/tmp/in");
    // Four calls, two signals: each setter emits for the new value and stays silent when the same
    // value is set again.
    QCOMPARE(changed.count(), 2);
}

void tst_Pallbuild::installationPaths()
{
    Pallbuild build;
    QDir parent(QCoreApplication::applicationDirPath());
    parent.cdUp();
    // The SDK folder is a sibling of the program's folder: a program in /x/bin gives /x/sdk.
    QCOMPARE(build.pallforgeSDKPath(), parent.absoluteFilePath("sdk"));
    QVERIFY(QDir::isAbsolutePath(build.pallforgeSDKPath()));
    // A bare file name is looked up in the program's folder, so the running test finds its own
    // binary. The empty name must be refused separately, as appending it to a folder would give
    // the folder itself, which exists.
    QVERIFY(build.fileExists(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    QVERIFY(!build.fileExists("no-such-plugin.so"));
    QVERIFY(!build.fileExists(""));
}

void tst_Pallbuild::catalogues()
{
    // The program's own catalogues for the 38 launcher locales, Qt's as Debian has them, and the template's.
    QCOMPARE(QDir(":/languages").entryList({ "Pallbuild_*.qm" }).size(), 38);
    QCOMPARE(QDir(":/template/PalloraAppTemplate/languages").entryList({ "app_template_*.qm" }).size(), 38);
    QVERIFY(QFile::exists(":/qt_translations/qt_de.qm"));
    QVERIFY(QFile::exists(":/qt_translations/qtquickcontrols_de.qm"));
    QVERIFY(!QFile::exists(":/qt_translations/qt_en.qm"));
    QObject owner;
    // German has a catalogue in each of three sets: the program's own with the given prefix, Qt's,
    // and that of Qt Quick Controls.
    QCOMPARE(DesktopLauncher::installTranslators("Pallbuild_", "de", &owner).size(), 3);
    QVERIFY(QFile::exists(":/qml/main.qml"));
}

// Covers two refusals that return false and one reported problem that still returns true, so a
// caller cannot judge by the return value alone.
void tst_Pallbuild::createProjectRefusals()
{
    const QString out = m_dir.filePath("refusals");
    Pallbuild build;
    build.setOutputFolder(out);
    QSignalSpy errors(&build, &Pallbuild::error);

    // The location argument is checked by itself: the outputFolder property is set here, but the
    // empty argument is still refused.
    QVERIFY(!build.createProject("", { { "mainFile", "main.qml" } }, Pallbuild::Linux));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), QString("Invalid output location"));
    QCOMPARE(errors.at(0).at(1).value<Pallbuild::Category>(), Pallbuild::PreProcessError);

    QVERIFY(!build.createProject(out, { { "title", "x" } }, Pallbuild::Linux));
    QCOMPARE(errors.count(), 2);
    QCOMPARE(errors.at(1).at(0).toString(), QString("Invalid Main QML File Name."));
    QCOMPARE(errors.at(1).at(1).value<Pallbuild::Category>(), Pallbuild::PreProcessError);
    // The missing mainFile is noticed before anything is written, so not even the output folder
    // comes into being.
    QVERIFY(!QFileInfo::exists(out));

    // Without the outputFolder property the template still goes to the location given, the app's files
    // nowhere.
    Pallbuild unset;
    QSignalSpy unsetErrors(&unset, &Pallbuild::error);
    QVERIFY(unset.createProject(out, { { "mainFile", "main.qml" } }, Pallbuild::Linux));
    QCOMPARE(unsetErrors.count(), 1);
    QCOMPARE(unsetErrors.at(0).at(0).toString(), QString("Invalid output location"));
    QVERIFY(QFileInfo::exists(out + "/Project/main.cpp"));
    // With an empty outputFolder, joining it to "/Project" would give a folder at the root of the
    // file system. The app's files must not land there.
    QVERIFY(!QFileInfo::exists("/Project"));
}

void tst_Pallbuild::androidProject()
{
    const QString app = m_dir.filePath("android app");
    const QString out = m_dir.filePath("android out");
    // Each file contains its own path as text. The list mixes files that must arrive with ones
    // dropped by built-in rules, such as a.user, x.qmlc, b.qmlproject and c.bak, with a folder for
    // another platform, and with matches for the ignore entries below.
    for (const char *file : { "main.qml", "a.user", "x.qmlc", "sub/deep.qmlc", "sub/keep.js", "b.qmlproject",
             "c.bak", "+ios/Page.qml", "+android/Page.qml", "mybuild/m.txt", "notes.txt", "docs/a.txt",
             "docs/sub/b.txt", "readme.md", "assets/Android/res/values/app.xml" })
        writeFile(app + "/" + file, file);

    Pallbuild build;
    build.setInputFolder(app);
    build.setOutputFolder(out);
    QSignalSpy errors(&build, &Pallbuild::error);
    const QVariantMap appInfo { { "mainFile", "main.qml" },
        { "make", QVariantMap { { "ignore", QStringList { "build/", "notes.txt", "docs/*" } } } },
        { "deployment", QVariantMap { { "readMe", "readme.md" } } } };
    QVERIFY(build.createProject(out, appInfo, Pallbuild::Android));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).value(0).toString()));

    const QString qml = out + "/Project/qml";
    const QStringList copied = filesBelow(qml);
    QCOMPARE(copied,
        (QStringList { "+android/Page.qml", "assets/Android/res/values/app.xml", "main.qml", "qml.qrc",
            "readme.md", "sub/keep.js" }));
    // The docs folder is still created although the entry removed everything in it; an entry with
    // an asterisk acts on files and leaves their folder in place.
    QVERIFY(QFileInfo(qml + "/docs").isDir());
    QVERIFY(QDir(qml + "/docs").entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());

    // The collection file names exactly the copied files, as rcc reads it.
    QProcess rcc;
    rcc.start("rcc", { "--list", qml + "/qml.qrc" });
    QVERIFY(rcc.waitForFinished(30000));
    QCOMPARE(rcc.exitCode(), 0);
    QStringList listed;
    const QList<QByteArray> lines = rcc.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        // The output ends with a line break, so splitting it leaves an empty last element. Taken
        // as a path, that would add a false entry for the folder itself.
        if (!line.isEmpty())
            listed.append(QDir(qml).relativeFilePath(QString::fromUtf8(line)));
    }
    listed.sort();
    QStringList expectedListed = copied;
    // The collection file lies among the copied files but does not list itself.
    expectedListed.removeAll("qml.qrc");
    QCOMPARE(listed, expectedListed);

    const QString project = out + "/Project";
    // The project file for desktop builds and the Linux desktop entry are left out of an Android
    // project, while the shared sources such as main.cpp are kept.
    QVERIFY(!QFileInfo::exists(project + "/PalloraApp.pro"));
    QVERIFY(!QFileInfo::exists(project + "/Installer/Linux/Application.desktop"));
    QVERIFY(QFileInfo::exists(project + "/main.cpp"));
    const QFileInfo templateCopy(project + "/main.cpp");
    // The mask covers the read, write and execute bits of all four permission groups, so an extra
    // bit fails as surely as a missing one. Expected is what chmod calls 644. The User flags
    // describe the user running the test, who owns the copy and so repeats the Owner flags.
    QCOMPARE(templateCopy.permissions() & 0x7777,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser
            | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    // The app's Android resources replace the template's folder whole.
    QCOMPARE(filesBelow(project + "/Android/res"), QStringList { "values/app.xml" });
    // The file named as readMe goes to two places: with the app's files into qml, and into the
    // data folder of the installer package.
    QCOMPARE(
        filesBelow(project + "/Installer/packages/com.terrik.pallbuild/data"), QStringList { "readme.md" });
}

// An app may bring its own qml.qrc. If that cannot be parsed, the error is reported once as
// PreProcessError, but createProject() still returns true.
void tst_Pallbuild::malformedAppCollectionFile()
{
    const QString app = m_dir.filePath("malformed app");
    const QString out = m_dir.filePath("malformed out");
    writeFile(app + "/main.qml", "Item {}");
    writeFile(app + "/qml.qrc", "<RCC><qresource>");
    Pallbuild build;
    build.setInputFolder(app);
    build.setOutputFolder(out);
    QSignalSpy errors(&build, &Pallbuild::error);
    QVERIFY(build.createProject(out, { { "mainFile", "main.qml" } }, Pallbuild::Linux));
    QCOMPARE(errors.count(), 1);
    QVERIFY(errors.at(0).at(0).toString().startsWith("XML error on line "));
    QCOMPARE(errors.at(0).at(1).value<Pallbuild::Category>(), Pallbuild::PreProcessError);
}

// The expected folders are in sorted order, as the test sorts what it finds. A platform can keep
// several: UWP keeps +winrt and also the more general +windows, while Win64 keeps +windows alone.
// A number outside the enumeration keeps none.
void tst_Pallbuild::platformFolders_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<QStringList>("kept");
    QTest::addRow("Linux") << int(Pallbuild::Linux) << QStringList { "+linux", "+ubuntu", "+unix" };
    QTest::addRow("UWP") << int(Pallbuild::UWP) << QStringList { "+windows", "+winrt" };
    QTest::addRow("Win64") << int(Pallbuild::Win64) << QStringList { "+windows" };
    QTest::addRow("iOS") << int(Pallbuild::IOS) << QStringList { "+darwin", "+ios", "+unix" };
    QTest::addRow("macOS") << int(Pallbuild::MacOS) << QStringList { "+darwin", "+mac", "+macos", "+unix" };
    QTest::addRow("outside the enumeration") << 42 << QStringList {};
}

void tst_Pallbuild::platformFolders()
{
    QFETCH(int, platform);
    QFETCH(QStringList, kept);
    // The platform number is part of both folder names because m_dir outlives the rows; with a
    // shared output folder, folders kept for one platform would show up in the next row.
    const QString app = m_dir.filePath(QString("platforms %1").arg(platform));
    const QString out = app + " out";
    const QStringList all { "+android", "+ios", "+mac", "+macos", "+darwin", "+winrt", "+windows", "+unix",
        "+linux", "+ubuntu" };
    for (const QString &folder : all)
        writeFile(app + "/" + folder + "/f.qml", "Item {}");
    writeFile(app + "/main.qml", "Item {}");
    Pallbuild build;
    build.setInputFolder(app);
    build.setOutputFolder(out);
    QVERIFY(build.createProject(out, { { "mainFile", "main.qml" } }, Pallbuild::Platform(platform)));
    QStringList folders = QDir(out + "/Project/qml").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    folders.sort();
    QCOMPARE(folders, kept);
}

void tst_Pallbuild::ignoreEntries()
{
    // A folder entry matches anywhere in the path; a file entry matches a name or a relative path, never
    // a folder; translation sources never reach the project. Folders above the app folder are not part of
    // the path: this app lies below a folder named like an entry.
    const QString app = m_dir.filePath("cache/ignore app");
    const QString out = m_dir.filePath("ignore out");
    for (const char *file : { "main.qml", "cache/a.qml", "src/cache/b.qml", "src/mycache/c.qml",
             "src/cachex/d.qml", "notes/n.qml", "i18n/app_de.ts", "i18n/app_de.qm", "Images.xcassets/i.png",
             "drawable-hdpi/d.png", "Deep/Data.TXT" })
        writeFile(app + "/" + file, file);
    Pallbuild build;
    build.setInputFolder(app);
    build.setOutputFolder(out);
    const QVariantMap appInfo {
        { "mainFile", "main.qml" },
        { "make", QVariantMap { { "ignore", QStringList { "cache/", "notes", "deep/*.txt" } } } },
        { "translations", QVariantList { QVariantMap { { "path", "i18n" } }, "not a map" } },
    };
    QVERIFY(build.createProject(out, appInfo, Pallbuild::Linux));
    // Images.xcassets and drawable-hdpi match none of the entries given, so their absence comes
    // from built-in rules. Of the translations the compiled .qm file arrives and the .ts source
    // does not.
    QCOMPARE(filesBelow(out + "/Project/qml"),
        (QStringList { "i18n/app_de.qm", "main.qml", "notes/n.qml", "qml.qrc", "src/cachex/d.qml" }));
}

void tst_Pallbuild::copyFailures()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("a.txt"), "a");
    writeFile(dir.filePath("b.txt"), "b");
    Pallbuild build;
    QSignalSpy errors(&build, &Pallbuild::error);
    const QString target = dir.filePath("no folder/a.txt");
    // Even with overwrite allowed the copy fails, because copyFile() does not create the missing
    // target folder.
    QVERIFY(!build.copyFile(dir.filePath("a.txt"), target, true));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(), "Copy failed " + dir.filePath("a.txt") + "to" + target);

    // Without overwrite an existing target stays as it is; with it the copy replaces it.
    QVERIFY(!build.copyFile(dir.filePath("a.txt"), dir.filePath("b.txt"), false));
    QFile kept(dir.filePath("b.txt"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("b"));
    kept.close();
    QVERIFY(build.copyFile(dir.filePath("a.txt"), dir.filePath("b.txt"), true));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("a"));

    // A missing source folder only logs.
    errors.clear();
    build.copyFolder(dir.filePath("missing"), dir.filePath("copy"), {}, {}, false);
    QCOMPARE(errors.count(), 0);
    QVERIFY(!QFileInfo::exists(dir.filePath("copy")));
}

// The data column lists what ends up in the package's data folder, the meta column its text,
// script and XML files. When both switches are on, the product's licences are used and the app's
// are left out.
void tst_Pallbuild::licences_data()
{
    QTest::addColumn<bool>("showQelvoLicense");
    QTest::addColumn<bool>("showLicense");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("data");
    QTest::addColumn<QStringList>("meta");
    const QStringList untouchedMeta { "installscript.qs", "license_old.txt", "package.xml" };
    QTest::addRow("none") << false << false << "legal" << QStringList() << untouchedMeta;
    QTest::addRow("app's own") << false << true << "legal"
                               << QStringList { "Licenses/app.pdf", "Licenses/license.txt" }
                               << QStringList { "installscript.qs", "license.txt", "license_extra.txt",
                                      "package.xml" };
    // A missing folder copies nothing and also deletes nothing from meta, so license_old.txt
    // survives. The Licenses folder below data is still made, but stays empty.
    QTest::addRow("missing app folder") << false << true << "nowhere" << QStringList() << untouchedMeta;
    QTest::addRow("product's over the app's")
        << true << true << "legal" << QStringList { "Licenses/license.txt", "Licenses/product.pdf" }
        << QStringList { "installer_license.txt", "installscript.qs", "license_old.txt", "package.xml" };
}

// Uses fresh folders for each row, because the rows write the same file names and check what was
// deleted. The texts that must not be copied, readme.md and other.doc, lie beside the ones that
// must.
void tst_Pallbuild::licences()
{
    QFETCH(bool, showQelvoLicense);
    QFETCH(bool, showLicense);
    QFETCH(QString, path);
    QFETCH(QStringList, data);
    QFETCH(QStringList, meta);

    // An installation laid out as shipped: bin/ beside Licenses/ and sdk/.
    QTemporaryDir installation;
    writeFile(installation.filePath("Licenses/license.txt"), "product");
    writeFile(installation.filePath("Licenses/product.pdf"), "pdf");
    writeFile(installation.filePath("Licenses/readme.md"), "no");
    writeFile(installation.filePath("sdk/installer/licenses/installer_license.txt"), "installer");
    // Made explicitly because no file is written into it. The program folder set below points
    // here, and the licences are found from its parent.
    QDir().mkpath(installation.filePath("bin"));

    QTemporaryDir app;
    writeFile(app.filePath("main.qml"), "Item {}");
    writeFile(app.filePath("legal/license.txt"), "app");
    writeFile(app.filePath("legal/license_extra.txt"), "extra");
    writeFile(app.filePath("legal/app.pdf"), "pdf");
    writeFile(app.filePath("legal/other.doc"), "no");

    QTemporaryDir out;
    const QString package = out.path() + "/Project/Installer/packages/com.terrik.pallbuild";
    // A leftover from an earlier build. None of the rows expects it, so the old Licenses folder
    // must be emptied even when no licence is shown.
    writeFile(package + "/data/Licenses/stale.txt", "stale");

    Pallbuild build;
    build.setProgramFolder(installation.filePath("bin"));
    build.setInputFolder(app.path());
    build.setOutputFolder(out.path());
    // The template's meta folder is copied first; a stale licence text there shows what is deleted.
    const QVariantMap make { { "showQelvoLicense", showQelvoLicense },
        { "license", QVariantMap { { "showLicense", showLicense }, { "path", path } } } };
    writeFile(package + "/meta/license_old.txt", "old");
    QVERIFY(
        build.createProject(out.path(), { { "mainFile", "main.qml" }, { "make", make } }, Pallbuild::Linux));

    QStringList dataFiles = filesBelow(package + "/data");
    QCOMPARE(dataFiles, data);
    // Needed beside the listing, which cannot tell an empty Licenses folder from a missing one.
    QCOMPARE(QFileInfo(package + "/data/Licenses").isDir(), showQelvoLicense || showLicense);
    QStringList metaFiles = QDir(package + "/meta").entryList({ "*.txt", "*.qs", "*.xml" }, QDir::Files);
    metaFiles.sort();
    QCOMPARE(metaFiles, meta);
}

// Copies the libraries of a made-up installation into installer packages and compares which ones
// pass the filter, first with the last argument false, then with it true, and last for a platform
// that takes none.
void tst_Pallbuild::dependencies()
{
    QTemporaryDir installation;
    const QString bin = installation.filePath("bin");
    for (const char *file : { "Pallbuild.exe", "Pallora.exe", "lrelease.exe", "app.embed.manifest",
             "Qt5Core.dll", "vantrel.dll", "QelvoCommonQt.dll", "platforms/qwindows.dll",
             "qml/Qelvo/TerrikRuntime/plugin.dll", "qml/Terrik/Pallforge/p.dll", "qml/Terrik/Corvala/c.dll",
             "deep/Pallforge/x.dll", "deep/QELVO/y.dll" })
        writeFile(bin + "/" + file, file);

    QTemporaryDir out;
    const QString data = out.path() + "/Installer-x64/packages/com.terrik.pallbuild/data";
    // Must be gone afterwards: the data folder is cleared before copying, so libraries of an
    // earlier build do not get into the installer.
    writeFile(data + "/old.dll", "old");
    Pallbuild build;
    build.setProgramFolder(bin);
    // With false, everything of Qelvo is left out, whether in a file name or a folder name and
    // regardless of case, as deep/QELVO/y.dll shows. The programs, the manifest, vantrel.dll and
    // the Pallforge folders are left out too.
    build.copyDependencies(out.path(), Pallbuild::Win64, false);
    QCOMPARE(filesBelow(data),
        (QStringList { "Qt5Core.dll", "platforms/qwindows.dll", "qml/Terrik/Corvala/c.dll" }));

    // With true, the Qelvo files and vantrel.dll are let through, while the programs, the manifest
    // and the Pallforge folders stay out. Win32 has a package folder of its own, x86 instead of
    // x64.
    build.copyDependencies(out.path(), Pallbuild::Win32, true);
    QCOMPARE(filesBelow(out.path() + "/Installer-x86/packages/com.terrik.pallbuild/data"),
        (QStringList { "QelvoCommonQt.dll", "Qt5Core.dll", "deep/QELVO/y.dll", "platforms/qwindows.dll",
            "qml/Qelvo/TerrikRuntime/plugin.dll", "qml/Terrik/Corvala/c.dll", "vantrel.dll" }));

    const QStringList before = filesBelow(out.path());
    // Android has no such package: the call changes neither of the two folders filled before.
    build.copyDependencies(out.path(), Pallbuild::Android, false);
    QCOMPARE(filesBelow(out.path()), before);
}

// The three paths only have to be set, not to exist: the last row names folders under /no and
// still counts as ready. Leaving out the JDK alone is enough to fail.
void tst_Pallbuild::androidPrerequisites_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("ready");
    QTest::addRow("no file") << QByteArray() << false;
    QTest::addRow("without Java") << QByteArray("SDKLocation=/opt/sdk\nNDKLocation=/opt/ndk\n") << false;
    QTest::addRow("all three, none existing")
        << QByteArray("SDKLocation=/no/sdk\nNDKLocation=/no/ndk\nOpenJDKLocation=/no/jdk\n") << true;
}

void tst_Pallbuild::androidPrerequisites()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, ready);
    if (!settings.isEmpty())
        writeFile(qtCreatorFile(), "[AndroidConfigurations]\n" + settings);
    Pallbuild build;
    for (auto platform : { Pallbuild::Android, Pallbuild::AndroidArmv8, Pallbuild::AndroidX86 })
        QCOMPARE(build.checkPreRequisites(platform), ready);

    // Loaded once: a later change of Qt Creator's file needs a new run.
    writeFile(
        qtCreatorFile(), "[AndroidConfigurations]\nSDKLocation=/a\nNDKLocation=/b\nOpenJDKLocation=/c\n");
    // The file now names all three paths, yet the same object repeats its first answer, so the
    // rows expecting false still get false.
    QCOMPARE(build.checkPreRequisites(Pallbuild::Android), ready);
}

// Uses one object throughout. Unlike the Android paths, the installer framework's path is looked
// up on each call, so setting it or deleting its folder changes the next answer.
void tst_Pallbuild::desktopPrerequisites()
{
    QTemporaryDir ifw;
    Pallbuild build;
    const QList<Pallbuild::Platform> desktops { Pallbuild::Linux, Pallbuild::MacOS, Pallbuild::Win32,
        Pallbuild::Win64 };
    // iOS passes with no settings at all.
    QVERIFY(build.checkPreRequisites(Pallbuild::IOS));
    for (auto platform : desktops)
        QVERIFY(!build.checkPreRequisites(platform));

    {
        // The inner scope ends the settings object, whose destructor writes the value to the file
        // before the next check.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Qelvo", "Pallora");
        settings.setValue("IFW/installPath", ifw.path());
    }
    for (auto platform : desktops)
        QVERIFY(build.checkPreRequisites(platform));
    // The setting remains but its folder is gone, which is enough to fail: the path must exist,
    // not merely be set.
    QVERIFY(ifw.remove());
    for (auto platform : desktops)
        QVERIFY(!build.checkPreRequisites(platform));
    QVERIFY(!build.checkPreRequisites(Pallbuild::UWP));
    QVERIFY(!build.checkPreRequisites(Pallbuild::Platform(42)));
}

// What a build misses, by name; a Linux build needs its qmake and make, its installer framework not.
void tst_Pallbuild::missingToolsNamed_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<QString>("qmake");
    QTest::addColumn<bool>("ifw");
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("Linux, nothing") << int(Pallbuild::Linux) << "" << false
                                    << QStringList { "qmake", "binarycreator" };
    QTest::newRow("Linux, a file that is no program")
        << int(Pallbuild::Linux) << "plain" << true << QStringList { "qmake" };
    QTest::newRow("Linux, all there") << int(Pallbuild::Linux) << "program" << true << QStringList();
    QTest::newRow("macOS") << int(Pallbuild::MacOS) << "" << false << QStringList { "binarycreator" };
    QTest::newRow("Android") << int(Pallbuild::Android) << "" << true
                             << QStringList { "Android NDK", "Android SDK", "Java development kit" };
    QTest::newRow("iOS") << int(Pallbuild::IOS) << "" << false << QStringList();
}

void tst_Pallbuild::missingToolsNamed()
{
    QFETCH(int, platform);
    QFETCH(QString, qmake);
    QFETCH(bool, ifw);
    QFETCH(QStringList, missing);
    // A Linux build would otherwise also report make as missing, and none of the expected lists
    // contains it.
    if (QStandardPaths::findExecutable("make").isEmpty())
        QSKIP("make is needed");
    QTemporaryDir folder;
    const QString plain = folder.filePath("qmake-plain");
    writeFile(plain, "text");
    const QString program = folder.filePath("qmake");
    writeFile(program, "#!/bin/sh\n");
    // The execute bit is what separates this file from the plain one; the script itself does
    // nothing, so being executable is all that is asked of it.
    QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Qelvo", "Pallora");
        // The folder holds no binarycreator, yet the rows with ifw expect it not to be named: an
        // existing folder is enough.
        settings.setValue("IFW/installPath", ifw ? folder.path() : QString());
    }
    Pallbuild build;
    const QString path = qmake == "plain" ? plain : (qmake == "program" ? program : QString());
    QCOMPARE(build.missingTools(Pallbuild::Platform(platform), path), missing);
}

// The system's qmake: the one of the Qt binaries folder that the qmake on the path (often qtchooser's
// front end) names, else the one qtpaths names, else the qmake on the path itself.
void tst_Pallbuild::systemQmake_data()
{
    QTest::addColumn<QByteArray>("qmakeAnswer");
    QTest::addColumn<QByteArray>("qtpathsAnswer");
    QTest::addColumn<QString>("found");
    QTest::newRow("qmake names the kit") << QByteArray("KIT\n") << QByteArray() << "KIT/qmake";
    QTest::newRow("qmake fails, qtpaths names the kit") << QByteArray() << QByteArray("KIT\n") << "KIT/qmake";
    QTest::newRow("a relative answer") << QByteArray("bin\n") << QByteArray("bin\n") << "PATH/qmake";
    QTest::newRow("nothing on the path") << QByteArray("none") << QByteArray("none") << "";
}

void tst_Pallbuild::systemQmake()
{
    QFETCH(QByteArray, qmakeAnswer);
    QFETCH(QByteArray, qtpathsAnswer);
    QFETCH(QString, found);
    QTemporaryDir folder;
    const QString kit = folder.filePath("kit/bin");
    const QString path = folder.filePath("path");
    // Made explicitly because the last row puts no program into it.
    QVERIFY(QDir().mkpath(path));
    // Writes a shell script that prints the given answer, and returns whether it could be made
    // executable so that the caller can check it. The answer is printed as it stands, so a line
    // break in it comes from the table, and find() has to strip it.
    auto program = [](const QString &file, const QByteArray &answer) {
        // An empty answer is a failing program.
        writeFile(file,
            answer.isEmpty() ? QByteArray("#!/bin/sh\nexit 1\n")
                             : "#!/bin/sh\nprintf '%s' '" + answer + "'\n");
        return QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    };
    // Must happen before the scripts are written, as the answer becomes part of their text.
    qmakeAnswer.replace("KIT", kit.toUtf8());
    qtpathsAnswer.replace("KIT", kit.toUtf8());
    QVERIFY(program(kit + "/qmake", "kit's own"));
    if (qmakeAnswer != "none")
        QVERIFY(program(path + "/qmake", qmakeAnswer));
    if (qtpathsAnswer != "none")
        QVERIFY(program(path + "/qtpaths", qtpathsAnswer));
    found.replace("KIT", kit).replace("PATH", path);
    QCOMPARE(QmakeLocator::find({ path }), found);
}

// An error counts when a blank, a colon and "error" or "fatal error" are followed by a code in
// capitals and digits with its own colon. The message then starts at the code: "main.cpp(12) :
// error C2065: undeclared identifier" gives "C2065: undeclared identifier". The gcc and clang rows
// lack the blank and the code, so they pass as ordinary output.
void tst_Pallbuild::parseOutput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("message");
    QTest::addRow("no blank before the colon")
        << "main.cpp(12): error C2065: undeclared identifier" << true << "";
    QTest::addRow("compiler error") << "main.cpp(12) : error C2065: undeclared identifier" << false
                                    << "C2065: undeclared identifier";
    QTest::addRow("linker error") << "LINK : fatal error LNK1104: cannot open file" << false
                                  << "LNK1104: cannot open file";
    QTest::addRow("command line warning")
        << "cl : Command line warning D9002 : ignoring unknown option" << true << "";
    QTest::addRow("no code") << "LINK : fatal error : no code" << true << "";
    QTest::addRow("lower-case code") << "main.cpp(12) : error c2065: x" << true << "";
    QTest::addRow("gcc") << "main.cpp:12:5: error: 'x' was not declared in this scope" << true << "";
    QTest::addRow("clang") << "main.cpp:12:5: error: use of undeclared identifier 'x'" << true << "";
    QTest::addRow("second line of a chunk")
        << "Compiling...\nmain.cpp(3) : error C2143: syntax error" << false << "C2143: syntax error";
    QTest::addRow("warning") << "main.cpp(7) : warning C4100: unreferenced parameter" << true << "";
}

// The return value and the signal must agree: true comes with no signal, false with exactly one,
// of category CompileError.
void tst_Pallbuild::parseOutput()
{
    QFETCH(QString, text);
    QFETCH(bool, result);
    QFETCH(QString, message);
    Pallbuild build;
    QSignalSpy errors(&build, &Pallbuild::error);
    QCOMPARE(build.parseOutput(text), result);
    QCOMPARE(errors.count(), result ? 0 : 1);
    if (!result) {
        QCOMPARE(errors.at(0).at(0).toString(), message);
        QCOMPARE(errors.at(0).at(1).value<Pallbuild::Category>(), Pallbuild::CompileError);
    }
}

// Runs in a process of its own, since exitApp() ends the process that calls it and would take the
// test run with it.
void tst_Pallbuild::exitApp()
{
    // The helper writes a line, calls exitApp(7) and would write another.
    QProcess helper;
    helper.start(QCoreApplication::applicationDirPath() + "/pallbuildexit", { "7" });
    QVERIFY(helper.waitForFinished(30000));
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 7);
    // The second line is missing from the output, which shows that exitApp() does not return; the
    // first one is there, so output written before the call is not lost.
    QCOMPARE(helper.readAllStandardOutput(), QByteArray("before\n"));
}

// Supplies main() with an application object, which the tests need for applicationDirPath(). The
// moc file is included after it because the class with Q_OBJECT is declared in this source file,
// not in a header.
QTEST_MAIN(tst_Pallbuild)
#include "tst_pallbuild.moc"
