/*
 * Checks which folders an AppInfoList resolves and creates, and where it puts its cache, with and
 * without stored settings. Qt Test calls init() before each test function and each data row, and
 * init() points HOME and the settings store at new temporary folders, so no row sees the paths or
 * settings of another. A test then stores settings, builds a list and compares paths and folders
 * on disk. The order matters: some folder kinds and the cache path keep the value a list first
 * read, while others follow later changes to the settings.
 */
#include "AppInfoList.h"
#include "FileUtility.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// The standard app folders and the download cache, each test with a fresh home folder and settings store.
class TestAppFolders : public QObject
{
    Q_OBJECT

private:
    // Builds the expected default location below the current home, so "Apps" gives
    // <home>/Terrik/Pallora/Apps. It reads m_home and therefore needs init() to have run.
    QString pallora(const QString &name) const
    {
        return m_home->path() + QStringLiteral("/Terrik/Pallora/") + name;
    }

    // Held by pointer because init() replaces both folders for each row; assigning a new
    // QTemporaryDir destroys the old one, which removes its folder from disk.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_settingsDir;

private slots:
    void initTestCase()
    {
        // A default-constructed QSettings finds its store through these two names, so they are set
        // once before init() first uses one.
        QCoreApplication::setOrganizationName(QStringLiteral("PalloraTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_appfolders"));
    }

    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_settingsDir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid() && m_settingsDir->isValid());
        // setPath() does not affect QSettings objects that already exist, so both formats are
        // redirected before the first one is built below.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir->path());
        FileUtility::setPathVariable(QStringLiteral("HOME"), m_home->path());
        // Starts each row with an empty store, even on a platform where the native format ignores
        // setPath().
        QSettings().clear();
    }

    void defaultFoldersAreCreated()
    {
        AppInfoList list;
        QCOMPARE(list.folderPath(AppInfoList::Apps), pallora(QStringLiteral("Apps")));
        QCOMPARE(list.folderPath(AppInfoList::Templates), pallora(QStringLiteral("Templates")));
        // The folder for Tools is named Toolbox, unlike the other kinds, whose folder has the name
        // of the kind.
        QCOMPARE(list.folderPath(AppInfoList::Tools), pallora(QStringLiteral("Toolbox")));
        QCOMPARE(list.folderPath(AppInfoList::Data), pallora(QStringLiteral("Data")));
        QCOMPARE(list.folderPath(AppInfoList::Modules), pallora(QStringLiteral("Modules")));
        QCOMPARE(list.folderPath(AppInfoList::Settings), pallora(QStringLiteral("Settings")));
        QCOMPARE(list.dataPath(), pallora(QStringLiteral("Data")));
        QCOMPARE(list.property("dataPath").toString(), pallora(QStringLiteral("Data")));
        QCOMPARE(list.appsSearchPaths(), QStringList { pallora(QStringLiteral("Apps")) });

        for (const char *name : { "Apps", "Data", "Modules", "Settings", ".cache", ".cache/packages" })
            QVERIFY2(QFileInfo(pallora(QLatin1String(name))).isDir(), name);
        // Templates and tools folders belong to the tools that fill them.
        QVERIFY(!QFileInfo::exists(pallora(QStringLiteral("Templates"))));
        QVERIFY(!QFileInfo::exists(pallora(QStringLiteral("Toolbox"))));
    }

    // The appsFolder column holds a folder name below the home, or one of two markers: "." is
    // expected literally, and "<default>" stands for the default Apps folder.
    void appsSearchPathSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("searchPaths");
        QTest::addColumn<QString>("appsFolder");

        QTest::newRow("two folders") << "A;B" << QStringList { "A", "B" } << "A";
        QTest::newRow("empty parts dropped") << ";A;;B;" << QStringList { "A", "B" } << "A";
        // A setting of separators is not empty, so the default does not step in, yet no path
        // remains: the search list is empty and the folder falls back to ".".
        QTest::newRow("only separators") << ";;" << QStringList() << ".";
        QTest::newRow("empty setting means default") << "" << QStringList() << "<default>";
    }

    void appsSearchPathSetting()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, searchPaths);
        QFETCH(QString, appsFolder);

        auto inHome = [this](const QString &name) { return m_home->filePath(name); };
        // split() keeps empty parts and only the others get the home prefix, so ";A;;B;" is stored
        // as ";<home>/A;;<home>/B;" and the stray separators reach the code under test.
        QStringList parts = setting.split(QLatin1Char(';'));
        for (QString &part : parts) {
            if (!part.isEmpty())
                part = inHome(part);
        }
        QSettings().setValue(QStringLiteral("appletsPath"), parts.join(QLatin1Char(';')));

        AppInfoList list;
        QStringList expectedPaths;
        for (const QString &path : searchPaths)
            expectedPaths.append(inHome(path));
        if (appsFolder == QLatin1String("<default>")) {
            QCOMPARE(list.folderPath(AppInfoList::Apps), pallora(QStringLiteral("Apps")));
            QVERIFY(QFileInfo(pallora(QStringLiteral("Apps"))).isDir());
            return;
        }
        QCOMPARE(list.appsSearchPaths(), expectedPaths);
        const QString expectedFolder = appsFolder == QLatin1String(".") ? appsFolder : inHome(appsFolder);
        QCOMPARE(list.folderPath(AppInfoList::Apps), expectedFolder);
        // Of several search folders the first is created and the last is left missing: with "A;B",
        // A exists afterwards and B does not.
        if (expectedPaths.size() > 1) {
            QVERIFY(QFileInfo(expectedPaths.first()).isDir());
            QVERIFY(!QFileInfo::exists(expectedPaths.last()));
        }
    }

    // The index counts non-empty entries: in "/t/a;;/t/b" index 1 is /t/b, not the gap. A negative
    // index returns the text with the gap still in it, and 5 is clamped to the last entry.
    void searchPathEntries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("entry");

        QTest::newRow("negative gives the whole list") << -1 << "/t/a;;/t/b";
        QTest::newRow("first") << 0 << "/t/a";
        QTest::newRow("second") << 1 << "/t/b";
        QTest::newRow("beyond the end gives the last") << 5 << "/t/b";
    }

    void searchPathEntries()
    {
        QFETCH(int, index);
        QFETCH(QString, entry);

        QSettings settings;
        settings.setValue(QStringLiteral("templatesPath"), QStringLiteral("/t/a;;/t/b"));
        settings.setValue(QStringLiteral("toolboxPath"), QStringLiteral("/t/a;;/t/b"));
        AppInfoList list;
        // The first element ends in a separator, so joining the two with ";" gives "/t/a;;/t/b",
        // the same text as the two settings above.
        list.setAppsSearchPaths({ QStringLiteral("/t/a;"), QStringLiteral("/t/b") });
        QCOMPARE(list.templatesSearchPath(index), entry);
        QCOMPARE(list.toolboxSearchPath(index), entry);
        QCOMPARE(list.appsSearchPath(index), index < 0 ? QStringLiteral("/t/a;;/t/b") : entry);
    }

    void searchPathsPropertyOverridesSetting()
    {
        AppInfoList list;
        QSignalSpy spy(&list, &AppInfoList::searchPathsChanged);
        const QStringList own { m_home->filePath(QStringLiteral("mine")),
            m_home->filePath(QStringLiteral("more")) };
        QVERIFY(list.setProperty("searchPaths", own));
        // Setting an equal list again still emits the signal, hence a count of 2.
        QVERIFY(list.setProperty("searchPaths", own));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(list.property("searchPaths").toStringList(), own);
        QCOMPARE(list.folderPath(AppInfoList::Apps), own.first());

        // An empty list removes the override. No setting is stored in this test, so the default
        // Apps folder comes back.
        list.setAppsSearchPaths({});
        QCOMPARE(spy.count(), 3);
        QCOMPARE(list.appsSearchPaths(), QStringList { pallora(QStringLiteral("Apps")) });
    }

    // The atOnce column tells whether an existing list follows a changed setting. The first three
    // kinds do; data, modules and settings keep the path that the list already had.
    void settingsChangesApply_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<AppInfoList::FolderType>("kind");
        QTest::addColumn<bool>("atOnce");

        QTest::newRow("apps") << "appletsPath" << AppInfoList::Apps << true;
        QTest::newRow("templates") << "templatesPath" << AppInfoList::Templates << true;
        QTest::newRow("tools") << "toolboxPath" << AppInfoList::Tools << true;
        QTest::newRow("data") << "dataPath" << AppInfoList::Data << false;
        QTest::newRow("modules") << "modulesPath" << AppInfoList::Modules << false;
        QTest::newRow("settings") << "settingsPath" << AppInfoList::Settings << false;
    }

    void settingsChangesApply()
    {
        QFETCH(QString, key);
        QFETCH(AppInfoList::FolderType, kind);
        QFETCH(bool, atOnce);

        AppInfoList before;
        // Read before the setting changes, since this is the value that the rows with atOnce false
        // must still return.
        const QString old = before.folderPath(kind);
        const QString changed = m_home->filePath(QStringLiteral("changed"));
        QSettings().setValue(key, changed);
        QCOMPARE(before.folderPath(kind), atOnce ? changed : old);

        AppInfoList after;
        QCOMPARE(after.folderPath(kind), changed);
        // A list creates the configured folder for every kind in the table except templates and
        // tools.
        QCOMPARE(QFileInfo(changed).isDir(),
            key != QLatin1String("templatesPath") && key != QLatin1String("toolboxPath"));
    }

    void unknownFolderKind()
    {
        AppInfoList list;
        // Values outside the enum, above or below, give "." instead of an empty path.
        QCOMPARE(list.folderPath(static_cast<AppInfoList::FolderType>(99)), QStringLiteral("."));
        QCOMPARE(list.folderPath(static_cast<AppInfoList::FolderType>(-1)), QStringLiteral("."));
    }

    void cacheFolders()
    {
        const QString cache = m_home->filePath(QStringLiteral("cache"));
        QSettings().setValue(QStringLiteral("cachePath"), cache);
        AppInfoList list;
        QCOMPARE(list.cacheDir().path(), cache);
        QCOMPARE(list.cacheDir(AppInfoList::PackagesCacheDir).path(), cache + QStringLiteral("/packages"));
        QCOMPARE(list.cacheDir(AppInfoList::RootCacheDir).path(), cache);
        QVERIFY(QFileInfo(cache + QStringLiteral("/packages")).isDir());

        // The overload taking a name creates the folder with its missing parents, here both items
        // and deep.
        const QDir items = list.cacheDir(QStringLiteral("items/deep"));
        QCOMPARE(items.path(), cache + QStringLiteral("/items/deep"));
        QVERIFY(items.exists());

        // The cache path is read once; a later setting does not move it.
        QSettings().setValue(QStringLiteral("cachePath"), m_home->filePath(QStringLiteral("elsewhere")));
        QCOMPARE(list.cacheDir().path(), cache);
    }

    void cacheCreationFailureIsLogged()
    {
        // A file where the cache folder should go makes every creation fail.
        const QString blocker = m_home->filePath(QStringLiteral("blocker"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString cache = blocker + QStringLiteral("/cache");
        QSettings().setValue(QStringLiteral("cachePath"), cache);

        // ignoreMessage() has to come before the code that logs, and the test fails if an expected
        // message does not arrive. Building the list reports the root and the packages folder.
        QTest::ignoreMessage(
            QtCriticalMsg, QRegularExpression(QStringLiteral("Error creating .*blocker/cache")));
        QTest::ignoreMessage(
            QtCriticalMsg, QRegularExpression(QStringLiteral("Error creating subdir: .*cache/packages")));
        AppInfoList list;
        // The list stays usable after the failure: the data folder does not depend on the cache.
        QCOMPARE(list.dataPath(), pallora(QStringLiteral("Data")));

        // The root error is expected a second time because cacheDir() tries to create the root
        // again before the subfolder.
        QTest::ignoreMessage(
            QtCriticalMsg, QRegularExpression(QStringLiteral("Error creating .*blocker/cache")));
        QTest::ignoreMessage(
            QtCriticalMsg, QRegularExpression(QStringLiteral("Error creating subdir: .*cache/x")));
        // The path is returned even though the folder could not be created.
        QCOMPARE(list.cacheDir(QStringLiteral("x")).path(), cache + QStringLiteral("/x"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestAppFolders)
#include "tst_appfolders.moc"
