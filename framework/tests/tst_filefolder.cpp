/*
 * Checks FileFolder and the File, FileInfo and Settings objects it hands out, using temporary
 * directories and an emulated Android permission system. Most listing tests share one fixed tree
 * built at the start, while tests that change files make a directory of their own. Results are
 * judged by return value, signal counts, captured log messages and the state of the disk, since a
 * refused operation must both say so and leave everything as it was. Later tests combine two
 * separate gates, the read-only flag and the Android write permission: the first blocks a change,
 * the second is reported when refused but does not stop it.
 */
#include "AndroidTestHooks.h"
#include "File.h"
#include "FileFolder.h"
#include "FileInfo.h"
#include "FileUtility.h"
#include "LogCapture.h"
#include "PermissionUtility.h"
#include "Settings.h"

#include <QFile>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestFileFolder : public QObject
{
    Q_OBJECT

private:
    // Creates the parent folders first, so callers can name nested files directly. The result of
    // mkpath() is not looked at because a missing parent makes the open fail and is reported that
    // way.
    static bool write(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    // An unreadable or missing file gives an empty array, so tests that expect a file to be gone
    // ask QFileInfo::exists() instead.
    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Listings give relative paths with the separators of the platform, so expected values with a
    // slash have to pass through here.
    static QString sep(const QString &path) { return QDir::toNativeSeparators(path); }

    // tree/
    //   b.txt  a.json  .hidden
    //   sub/ c.txt  deep/ d.json
    //   x.json/ e.json  f.txt
    static bool makeTree(const QString &root)
    {
        // The sizes add up to 2+2+1+3+4+1+1 = 14 bytes. x.json is a folder with a name that looks
        // like a file, which lets one pattern match both kinds, and .hidden is there to be left
        // out of listings. The chain stops at the first write that fails.
        return write(root + "/b.txt", "bb") && write(root + "/a.json", "{}") && write(root + "/.hidden", "h")
            && write(root + "/sub/c.txt", "ccc") && write(root + "/sub/deep/d.json", "dddd")
            && write(root + "/x.json/e.json", "e") && write(root + "/x.json/f.txt", "f");
    }

    // Holds the shared tree for the whole run and removes it at the end. Tests read from it or
    // copy out of it; changes belong in a QTemporaryDir of their own, or the fixed listings would
    // no longer match.
    QTemporaryDir m_temp;
    QString m_tree;

private slots:
    void initTestCase()
    {
        QVERIFY(m_temp.isValid());
        m_tree = m_temp.filePath(QStringLiteral("tree"));
        QVERIFY(makeTree(m_tree));
        FileUtility::setPathVariable(QStringLiteral("PALLORA_FOLDER"), m_temp.path());
    }

    void constructors()
    {
        // Without an argument the folder is the temporary directory of the system, not the current
        // one.
        QCOMPARE(FileFolder().path(), QDir::tempPath());
        QCOMPARE(FileFolder(QStringLiteral("$PALLORA_FOLDER/tree")).path(), m_tree);
        QCOMPARE(FileFolder(QUrl::fromLocalFile(m_tree)).path(), m_tree);
        QCOMPARE(FileFolder(QDir(m_tree)).folderName(), QStringLiteral("tree"));
    }

    // The filter column is a QVariant because a pattern may come as a string, a list of strings or
    // another value that converts to text. The folders column selects between folderNames() and
    // fileNames().
    void listing_data()
    {
        QTest::addColumn<QVariant>("filter");
        QTest::addColumn<bool>("subFolders");
        QTest::addColumn<bool>("folders");
        QTest::addColumn<QStringList>("expected");

        const QString star = QStringLiteral("*");
        // .hidden matches the star but is expected to be missing, since listings leave hidden
        // files out.
        QTest::newRow("own files only")
            << QVariant(star) << false << false << QStringList { "a.json", "b.txt" };
        // The files of a folder come before those of its subfolders, and each level is in name
        // order: sub/c.txt, then sub/deep/d.json, and x.json after all of sub.
        QTest::newRow("every file depth-first")
            << QVariant(star) << true << false
            << QStringList { "a.json", "b.txt", sep("sub/c.txt"), sep("sub/deep/d.json"),
                   sep("x.json/e.json"), sep("x.json/f.txt") };
        // x.json is entered because its own name matches, and e.json inside it matches too. sub
        // does not match, so sub/deep/d.json is missing although it fits the pattern.
        QTest::newRow("pattern also filters folders entered")
            << QVariant("*.json") << true << false << QStringList { "a.json", sep("x.json/e.json") };
        // A file needs to match one of the patterns. The result is in name order, so a.json comes
        // first although its pattern is second.
        QTest::newRow("two patterns") << QVariant(QStringList { "*.txt", "a.*" }) << false << false
                                      << QStringList { "a.json", "b.txt" };
        // Patterns ignore case: B.TXT finds b.txt.
        QTest::newRow("upper-case pattern") << QVariant("B.TXT") << false << false << QStringList { "b.txt" };
        // The number turns into the pattern "5", which no file in the tree matches, so the list is
        // empty rather than unfiltered.
        QTest::newRow("number as pattern text") << QVariant(5) << false << false << QStringList();
        QTest::newRow("own folders") << QVariant(star) << false << true << QStringList { "sub", "x.json" };
        // A folder is listed directly before the folders inside it.
        QTest::newRow("every folder")
            << QVariant(star) << true << true << QStringList { "sub", sep("sub/deep"), "x.json" };
        // The folder deep exists below sub, but sub fails the filter and is not entered, so
        // nothing is found.
        QTest::newRow("folder filter matching only deeper")
            << QVariant("deep") << true << true << QStringList();
    }

    void listing()
    {
        QFETCH(QVariant, filter);
        QFETCH(bool, subFolders);
        QFETCH(bool, folders);
        QFETCH(QStringList, expected);
        const FileFolder folder(m_tree);
        QCOMPARE(folders ? folder.folderNames(filter, subFolders) : folder.fileNames(filter, subFolders),
            expected);
    }

    // A link back up the tree is listed but not entered again.
    void listingSurvivesLinkCycles()
    {
        QTemporaryDir temp;
        QVERIFY(write(temp.filePath("a/f.txt"), "f"));
        // The link a/loop points back to a. Following it would find a/loop/f.txt,
        // a/loop/loop/f.txt and so on; the expected lists hold the link once among the folders and
        // f.txt once among the files.
        QVERIFY(QFile::link(temp.filePath("a"), temp.filePath("a/loop")));
        const FileFolder folder(temp.path());
        QCOMPARE(folder.folderNames(QStringLiteral("*"), true), (QStringList { "a", sep("a/loop") }));
        QCOMPARE(folder.fileNames(QStringLiteral("*"), true), QStringList { sep("a/f.txt") });
    }

    void sizeIsCachedUntilRefresh()
    {
        QTemporaryDir temp;
        FileFolder folder(temp.path());
        // The first call does more than check the empty folder: it fills the cache that the next
        // part of the test relies on.
        QCOMPARE(folder.size(), 0);

        QVERIFY(write(temp.filePath(".hidden"), "123"));
        QVERIFY(write(temp.filePath("sub/x"), "45"));
        // Still the old value although five bytes have been written since, because size() does not
        // look at the disk again until refresh().
        QCOMPARE(folder.size(), 0);

        QSignalSpy sizes(&folder, &FileFolder::sizeChanged);
        QSignalSpy exists(&folder, &FileFolder::existsChanged);
        folder.refresh();
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(exists.count(), 1);
        // Three bytes from the hidden file and two from the subfolder: size() counts both,
        // although a plain listing shows neither.
        QCOMPARE(folder.size(), 5);
    }

    void pathChanges()
    {
        FileFolder folder(m_temp.path());
        QSignalSpy paths(&folder, &FileFolder::pathChanged);
        QSignalSpy exists(&folder, &FileFolder::existsChanged);
        QSignalSpy sizes(&folder, &FileFolder::sizeChanged);

        // The variable expands to m_tree, so the next two calls set the path the folder already
        // has and must stay silent. That leaves one signal of each kind for three calls.
        folder.setPath(QStringLiteral("$PALLORA_FOLDER/tree"));
        folder.setPath(m_tree);
        folder.setUrl(QUrl::fromLocalFile(m_tree));
        QCOMPARE(folder.path(), m_tree);
        QCOMPARE(paths.count(), 1);
        QCOMPARE(exists.count(), 1);
        QCOMPARE(sizes.count(), 1);
        QCOMPARE(folder.url(), QUrl::fromLocalFile(m_tree));

        QVERIFY(folder.cd(QStringLiteral("sub")));
        QCOMPARE(folder.folderName(), QStringLiteral("sub"));
        // A failed cd() leaves the folder where it was, in sub, which is why the cdUp() after it
        // arrives at the tree again.
        QVERIFY(!folder.cd(QStringLiteral("missing")));
        QVERIFY(folder.cdUp());
        QCOMPARE(folder.path(), m_tree);
        // One signal from setPath(), one from the successful cd() and one from cdUp(); the failed
        // cd() adds none.
        QCOMPARE(paths.count(), 3);
    }

    // The paths are worked out from the text alone, so /base does not have to exist.
    // "./x/../a.txt" drops the dot and the pair x/.. and becomes /base/a.txt, while an absolute
    // name replaces the base altogether.
    void paths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "a.txt"
                               << "/base/a.txt";
        QTest::newRow("cleaned") << "./x/../a.txt"
                                 << "/base/a.txt";
        QTest::newRow("absolute stays") << "/other/a.txt"
                                        << "/other/a.txt";
    }

    void paths()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const FileFolder folder(QDir(QStringLiteral("/base")));
        QCOMPARE(folder.filePath(name), expected);
        QCOMPARE(folder.fileUrl(name), QUrl::fromLocalFile(expected));
    }

    void resourceFolder()
    {
        const FileFolder folder(QStringLiteral(":/images"));
        QVERIFY(folder.exists());
        QVERIFY(folder.fileExists(QStringLiteral("defaultThumbnail.png")));
        // Files in the Qt resource system need a qrc: URL for QML, whereas the path form starts
        // with a colon. fileUrl() has to convert between the two instead of producing a file: URL.
        QCOMPARE(folder.fileUrl(QStringLiteral("defaultThumbnail.png")),
            QUrl(QStringLiteral("qrc:/images/defaultThumbnail.png")));
        QCOMPARE(folder.relativeFilePath(QStringLiteral(":/images/a/b.png")), QStringLiteral("a/b.png"));
    }

    // The columns follow the data: content is passed through decode on its way to the disk, where
    // written is expected, and encode is applied when reading back, giving read. An empty decode
    // or encode leaves the option out.
    void readAndWriteFiles_data()
    {
        QTest::addColumn<QVariant>("content");
        QTest::addColumn<QString>("decode");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("encode");
        QTest::addColumn<QByteArray>("read");

        QTest::newRow("text as utf-8")
            << QVariant(QStringLiteral("grüß")) << QString() << QByteArray("gr\xc3\xbc\xc3\x9f") << QString()
            << QByteArray("gr\xc3\xbc\xc3\x9f");
        // The sizes are spelled out because the arrays start with a zero byte and would otherwise
        // be empty.
        QTest::newRow("bytes as they are")
            << QVariant(QByteArray("\x00\xff", 2)) << QString() << QByteArray("\x00\xff", 2)
            << QStringLiteral("hex") << QByteArray("00ff");
        // The six hex digits become the bytes 00 ff 41. Their 24 bits regroup into 0, 15, 61 and
        // 1, which base64 writes as AP9B. The upper-case BASE64 here and Base64 in the next row
        // show that the option's case does not matter.
        QTest::newRow("decode hex") << QVariant(QStringLiteral("00ff41")) << QStringLiteral("hex")
                                    << QByteArray("\x00\xff\x41", 3) << QStringLiteral("BASE64")
                                    << QByteArray("AP9B");
        // An encoding name that is not known is ignored and the bytes come back as stored.
        QTest::newRow("decode base64")
            << QVariant(QStringLiteral("AP9B")) << QStringLiteral("Base64") << QByteArray("\x00\xff\x41", 3)
            << QStringLiteral("other") << QByteArray("\x00\xff\x41", 3);
    }

    void readAndWriteFiles()
    {
        QFETCH(QVariant, content);
        QFETCH(QString, decode);
        QFETCH(QByteArray, written);
        QFETCH(QString, encode);
        QFETCH(QByteArray, read);

        QTemporaryDir temp;
        FileFolder folder(temp.path());
        QVariantMap writeOptions;
        if (!decode.isEmpty())
            writeOptions.insert(QStringLiteral("decode"), decode);
        QVERIFY(folder.writeFile(QStringLiteral("f.bin"), content, writeOptions));
        QCOMPARE(contents(temp.filePath("f.bin")), written);

        QVariantMap readOptions;
        if (!encode.isEmpty())
            readOptions.insert(QStringLiteral("encode"), encode);
        const QVariant result = folder.readFile(QStringLiteral("f.bin"), readOptions);
        // The type is checked before the value because toByteArray() would also convert a string,
        // and the result must be a byte array even for hex and base64.
        QCOMPARE(result.userType(), int(QMetaType::QByteArray));
        QCOMPARE(result.toByteArray(), read);
    }

    void textAndJsonFiles()
    {
        QTemporaryDir temp;
        FileFolder folder(temp.path());
        QVERIFY(folder.writeTextFile(QStringLiteral("t.txt"), QStringLiteral("Grüße")));
        QCOMPARE(folder.readTextFile(QStringLiteral("t.txt")), QStringLiteral("Grüße"));
        // Reading a missing file gives an empty result for both text and bytes, so a caller cannot
        // tell it from an empty file without asking fileExists().
        QVERIFY(folder.readTextFile(QStringLiteral("missing.txt")).isEmpty());
        QVERIFY(folder.readFile(QStringLiteral("missing.txt")).toByteArray().isEmpty());

        const QVariantMap json { { QStringLiteral("a"), 1 }, { QStringLiteral("b"), QStringLiteral("x") } };
        QVERIFY(folder.writeJsonFile(QStringLiteral("j.json"), json));
        QCOMPARE(folder.readJsonFile(QStringLiteral("j.json")).value(QStringLiteral("b")).toString(), "x");
        // Looks at the raw file to pin the indented form, with four spaces before a key; reading
        // the JSON back would accept any layout.
        QVERIFY(contents(temp.filePath("j.json")).contains("\n    \"a\": 1"));
    }

    void foldersAndPaths()
    {
        QTemporaryDir temp;
        // Neither new nor level exists yet, so makeFolder() has to create the parent as well.
        FileFolder folder(temp.filePath("new/level"));
        QSignalSpy exists(&folder, &FileFolder::existsChanged);
        QVERIFY(!folder.exists());
        QVERIFY(folder.makeFolder());
        QVERIFY(folder.exists());
        QCOMPARE(exists.count(), 1);
        // Making a folder that is already there counts as success, but nothing changed, so
        // existsChanged stays at one.
        QVERIFY(folder.makeFolder());
        QCOMPARE(exists.count(), 1);

        QVERIFY(folder.makePath(QStringLiteral("a/b/c")));
        QVERIFY(QFileInfo(temp.filePath("new/level/a/b/c")).isDir());
        // Only the levels of the given path go, never the folder itself.
        QVERIFY(folder.removePath(QStringLiteral("a/b/c")));
        QVERIFY(!QFileInfo::exists(temp.filePath("new/level/a")));
        QVERIFY(folder.exists());

        QVERIFY(folder.makePath(QStringLiteral("x/y")));
        QVERIFY(write(temp.filePath("new/level/x/keep.txt"), "k"));
        // Success is expected although x has to stay, since it still holds keep.txt: a level that
        // is not empty ends the removal without being an error.
        QVERIFY(folder.removePath(QStringLiteral("x/y")));
        QVERIFY(QFileInfo::exists(temp.filePath("new/level/x/keep.txt")));

        // A folder that is not there counts as removed. One with content is refused unless the
        // second argument asks for its content to go too, as the next two calls show.
        QVERIFY(folder.removeFolder(QStringLiteral("missing")));
        QVERIFY(!folder.removeFolder(QStringLiteral("x")));
        QVERIFY(folder.removeFolder(QStringLiteral("x"), true));
        QVERIFY(!QFileInfo::exists(temp.filePath("new/level/x")));

        QVERIFY(write(temp.filePath("new/level/z.txt"), "z"));
        QSignalSpy sizes(&folder, &FileFolder::sizeChanged);
        // Without a name the folder itself is removed with its content, here z.txt, and no flag is
        // needed. Repeating the call succeeds because the folder is already gone.
        QVERIFY(folder.removeFolder());
        QVERIFY(!folder.exists());
        QCOMPARE(sizes.count(), 1);
        QVERIFY(folder.removeFolder());
    }

    void renameAndRemoveFiles()
    {
        QTemporaryDir temp;
        FileFolder folder(temp.path());
        QVERIFY(write(temp.filePath("old.txt"), "o"));
        QVERIFY(folder.renameFile(QStringLiteral("old.txt"), QStringLiteral("new.txt")));
        QVERIFY(folder.fileExists(QStringLiteral("new.txt")));

        LogCapture log;
        // A failed rename logs both names, so the message alone tells which call went wrong.
        QVERIFY(!folder.renameFile(QStringLiteral("gone.txt"), QStringLiteral("x.txt")));
        QVERIFY(log.contains(QStringLiteral("oldFileName: \"gone.txt\" newFileName: \"x.txt\"")));

        QVERIFY(folder.removeFile(QStringLiteral("new.txt")));
        QVERIFY(!folder.fileExists(QStringLiteral("new.txt")));
        // Removing a file that is already gone reports success, in contrast to renaming one.
        QVERIFY(folder.removeFile(QStringLiteral("new.txt")));
    }

    void copyFiles()
    {
        QTemporaryDir temp;
        FileFolder folder(m_tree);
        LogCapture log;

        QVERIFY(folder.copyFile(QStringLiteral("b.txt"), temp.filePath("b.txt")));
        QCOMPARE(contents(temp.filePath("b.txt")), QByteArray("bb"));

        QVERIFY(write(temp.filePath("exists.txt"), "keep"));
        // An existing target is not overwritten: the call fails and the old content stays.
        QVERIFY(!folder.copyFile(QStringLiteral("b.txt"), temp.filePath("exists.txt")));
        QCOMPARE(contents(temp.filePath("exists.txt")), QByteArray("keep"));
        QVERIFY(log.contains(QStringLiteral("Target file already exists:")));

        QVERIFY(!folder.copyFile(QStringLiteral("missing.txt"), temp.filePath("m.txt")));
        QVERIFY(log.contains(QStringLiteral("File doesn't exist:")));

        // A folder is copied as a tree with its hidden files, the target named by a path variable.
        FileUtility::setPathVariable(QStringLiteral("PALLORA_TARGET"), temp.path());
        // Goes through a folder one level up, so that the tree itself can be named as the thing to
        // copy.
        QVERIFY(FileFolder(m_temp.path())
                    .copyFile(QStringLiteral("tree"), QStringLiteral("$PALLORA_TARGET/copy")));
        const FileFolder copy(temp.filePath("copy"));
        // Listings skip hidden files on both sides, so equal lists say nothing about .hidden. Its
        // content is compared separately, and the equal sizes cover the hidden file again.
        QCOMPARE(copy.fileNames(QStringLiteral("*"), true), folder.fileNames(QStringLiteral("*"), true));
        QCOMPARE(contents(temp.filePath("copy/.hidden")), QByteArray("h"));
        QCOMPARE(copy.size(), folder.size());

        // Copying again meets the files copied before and stops.
        log.clear();
        QVERIFY(!FileFolder(m_temp.path()).copyFile(QStringLiteral("tree"), temp.filePath("copy")));
        QVERIFY(log.contains(QStringLiteral("copyFile failed:")));
    }

    void copyFolderIntoItselfIsRefused()
    {
        QTemporaryDir temp;
        QVERIFY(write(temp.filePath("a/f.txt"), "f"));
        FileFolder folder(temp.path());
        LogCapture log;
        // The target lies inside the source, so a copy could keep meeting what it has just
        // created. The refusal has to come before the target folder is made, which the last check
        // confirms.
        QVERIFY(!folder.copyFile(QStringLiteral("a"), temp.filePath("a/inner")));
        QVERIFY(log.contains(QStringLiteral("Cannot copy a folder into itself:")));
        QVERIFY(!QFileInfo::exists(temp.filePath("a/inner")));
    }

    void handsOutObjects()
    {
        const FileFolder folder(m_tree);
        // The objects have no parent and are marked for the JavaScript engine to collect. No
        // engine takes them over in this test, so the scoped pointers delete them.
        QScopedPointer<File> file(folder.file(QStringLiteral("b.txt")));
        QScopedPointer<FileInfo> info(folder.fileInfo(QStringLiteral("sub/c.txt")));
        QScopedPointer<FileFolder> sub(folder.folder(QStringLiteral("sub")));
        QCOMPARE(file->path(), m_tree + "/b.txt");
        QCOMPARE(info->size(), 3);
        QCOMPARE(sub->fileNames(), QStringList { "c.txt" });
        QVERIFY(!file->parent() && !info->parent() && !sub->parent());
        QCOMPARE(QQmlEngine::objectOwnership(file.data()), QQmlEngine::JavaScriptOwnership);
        QCOMPARE(QQmlEngine::objectOwnership(sub.data()), QQmlEngine::JavaScriptOwnership);
        QVERIFY(!file->isReadOnly() && !info->isReadOnly() && !sub->isReadOnly());
    }

    // An app's folder: constant and read-only, and so is everything reached through it.
    void appFolder()
    {
        QTemporaryDir temp;
        QVERIFY(write(temp.filePath("main.qml"), "Item {}"));
        QVERIFY(write(temp.filePath("sub/data.txt"), "data"));
        FileFolder folder(temp.path());
        // The two flags are independent: constant fixes which folder this is, and read-only blocks
        // changes to what is in it. The subfolder handed out below inherits just the second.
        folder.setConstant(true);
        folder.setReadOnly(true);
        LogCapture log;

        QSignalSpy paths(&folder, &FileFolder::pathChanged);
        folder.setPath(m_tree);
        folder.setUrl(QUrl::fromLocalFile(m_tree));
        QVERIFY(!folder.cd(QStringLiteral("sub")));
        QVERIFY(!folder.cdUp());
        QCOMPARE(paths.count(), 0);
        QCOMPARE(folder.path(), temp.path());
        // One message for each of the four refused calls: setPath(), setUrl(), cd() and cdUp().
        QCOMPARE(log.matching(QStringLiteral("This is a constant folder")).size(), 4);

        QVERIFY(!folder.writeTextFile(QStringLiteral("main.qml"), QStringLiteral("x")));
        QVERIFY(log.contains(QStringLiteral("This is a read only folder")));
        QCOMPARE(folder.readTextFile(QStringLiteral("main.qml")), QStringLiteral("Item {}"));

        // Without this the message from writeTextFile() would still be there and satisfy the check
        // on File::open().
        log.clear();
        QScopedPointer<File> file(folder.file(QStringLiteral("main.qml")));
        QVERIFY(file->isReadOnly());
        QVERIFY(!file->open(File::OpenModeWriteOnly | File::OpenModeTruncate));
        QVERIFY(log.contains(QStringLiteral("This is a read only folder")));
        QVERIFY(file->open());
        QCOMPARE(file->readLine(), QStringLiteral("Item {}"));

        QScopedPointer<FileFolder> sub(folder.folder(QStringLiteral("sub")));
        QVERIFY(sub->isReadOnly());
        QVERIFY(!sub->isConstant());
        QVERIFY(!sub->writeTextFile(QStringLiteral("data.txt"), QStringLiteral("x")));
        // Climbs back to the app's folder by way of sub. The flag must travel along each step, or
        // two calls would be enough to get a writable object for the same folder.
        QScopedPointer<FileFolder> nested(sub->folder(QStringLiteral("..")));
        QVERIFY(!nested->removeFile(QStringLiteral("main.qml")));

        QScopedPointer<FileInfo> info(folder.fileInfo(QStringLiteral("main.qml")));
        QVERIFY(info->isReadOnly());
        QVERIFY(info->folder()->isReadOnly());

        // Copies out of the folder are fine, copies into it are not.
        QTemporaryDir outside;
        QVERIFY(folder.copyFile(QStringLiteral("main.qml"), outside.filePath("main.qml")));
        log.clear();
        // The target is given as an absolute path, so the refusal depends on recognising that it
        // lies below this folder, not on how it was written.
        QVERIFY(!folder.copyFile(QStringLiteral("main.qml"), temp.filePath("sub/copy.qml")));
        QVERIFY(log.contains(QStringLiteral("This is a read only folder")));

        // The closing checks look at the disk because a refusal that returns false could still
        // have changed something first.
        QCOMPARE(contents(temp.filePath("main.qml")), QByteArray("Item {}"));
        QCOMPARE(contents(temp.filePath("sub/data.txt")), QByteArray("data"));
        QVERIFY(!QFileInfo::exists(temp.filePath("sub/copy.qml")));
    }

    void settingsFiles()
    {
        QTemporaryDir temp;
        const FileFolder folder(temp.path());
        {
            // The inner block ends the life of the Settings object. QSettings writes pending
            // changes in its destructor, so the ini file can be read right after it.
            QScopedPointer<Settings> settings(folder.settingsFile());
            QCOMPARE(settings->fileName(), temp.filePath("settings.ini"));
            QCOMPARE(settings->format(), QSettings::IniFormat);
            QVERIFY(!settings->parent());
            QCOMPARE(QQmlEngine::objectOwnership(settings.data()), QQmlEngine::JavaScriptOwnership);
            settings->setValue(QStringLiteral("group/key"), 42);
        }
        QVERIFY(contents(temp.filePath("settings.ini")).contains("key=42"));
        QScopedPointer<Settings> named(folder.settingsFile(QStringLiteral("other.ini")));
        QCOMPARE(named->fileName(), temp.filePath("other.ini"));
    }

    // QML reaches the settings of a read-only folder by name: reads work, every change is refused.
    void readOnlySettingsFile()
    {
        QTemporaryDir temp;
        QVERIFY(write(temp.filePath("app.ini"), "[General]\na=1\ncolor=#ff0000\n"));
        FileFolder folder(temp.path());
        folder.setReadOnly(true);

        QQmlEngine engine;
        // Not held in a scoped pointer: newQObject() below gives this parentless object to the
        // engine, which deletes it, and a second owner would delete it twice.
        Settings *settings = folder.settingsFile(QStringLiteral("app.ini"));
        engine.globalObject().setProperty(QStringLiteral("settings"), engine.newQObject(settings));
        LogCapture log;
        // The value of the script is its last expression, the array, so the three reads happen
        // after all the attempted changes.
        const QJSValue result = engine.evaluate(QStringLiteral(
            "settings.setValue('a', 2); settings.setValue('b', 3, 0); settings.remove('a');"
            "settings.setColorValue('color', 'blue'); settings.synchronize();"
            "[settings.value('a'), settings.contains('b'), settings.colorValue('color').toString()]"));
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        QCOMPARE(result.property(0).toString(), QStringLiteral("1"));
        QCOMPARE(result.property(1).toBool(), false);
        QCOMPARE(result.property(2).toString(), QStringLiteral("#ff0000"));
        // Both setValue() calls, remove() and setColorValue() are refused with one message each;
        // synchronize() adds none.
        QCOMPARE(log.matching(QStringLiteral("This is a read only folder")).size(), 4);
        // Compares the raw bytes, so even rewriting the file with the same values in another
        // layout would be noticed.
        QCOMPARE(contents(temp.filePath("app.ini")), QByteArray("[General]\na=1\ncolor=#ff0000\n"));
    }

    void readOnlyRefusals_data()
    {
        // The operation name serves as both row name and data, and readOnlyRefusals() maps it to a
        // call. A name added here needs a branch there.
        QTest::addColumn<QString>("operation");
        const char *operations[] = { "makeFolder", "removeFolder", "removeSubfolder", "makePath",
            "removePath", "removeFile", "renameFile", "writeFile", "writeJsonFile", "writeTextFile" };
        for (const char *operation : operations)
            QTest::newRow(operation) << QString::fromLatin1(operation);
    }

    void readOnlyRefusals()
    {
        QFETCH(QString, operation);
        QTemporaryDir temp;
        QVERIFY(write(temp.filePath("f.txt"), "f"));
        QVERIFY(QDir(temp.path()).mkdir(QStringLiteral("empty")));
        // Taken through a separate FileFolder without the read-only flag, so the comparison does
        // not depend on the object under test.
        const QStringList before = FileFolder(temp.path()).fileNames(QStringLiteral("*"), true);

        // makeFolder needs a folder that does not exist yet, so it gets the path new; the other
        // operations work on the temporary folder itself.
        FileFolder folder(temp.filePath(operation == "makeFolder" ? "new" : ""));
        folder.setReadOnly(true);
        LogCapture log;
        // Starts as true so that an operation name without a branch fails at the check for a
        // refusal instead of passing unnoticed.
        bool result = true;
        if (operation == "makeFolder")
            result = folder.makeFolder();
        else if (operation == "removeFolder")
            result = folder.removeFolder();
        else if (operation == "removeSubfolder")
            result = folder.removeFolder(QStringLiteral("empty"));
        else if (operation == "makePath")
            result = folder.makePath(QStringLiteral("a/b"));
        else if (operation == "removePath")
            result = folder.removePath(QStringLiteral("empty"));
        else if (operation == "removeFile")
            result = folder.removeFile(QStringLiteral("f.txt"));
        else if (operation == "renameFile")
            result = folder.renameFile(QStringLiteral("f.txt"), QStringLiteral("g.txt"));
        else if (operation == "writeFile")
            result = folder.writeFile(QStringLiteral("f.txt"), QStringLiteral("x"));
        else if (operation == "writeJsonFile")
            result = folder.writeJsonFile(QStringLiteral("f.txt"), { { QStringLiteral("a"), 1 } });
        else if (operation == "writeTextFile")
            result = folder.writeTextFile(QStringLiteral("f.txt"), QStringLiteral("x"));

        QVERIFY(!result);
        // Exactly one message: an operation built on another one must not report the same refusal
        // twice.
        QCOMPARE(log.matching(QStringLiteral("This is a read only folder")).size(), 1);
        QCOMPARE(FileFolder(temp.path()).fileNames(QStringLiteral("*"), true), before);
        QCOMPARE(contents(temp.filePath("f.txt")), QByteArray("f"));
        // The listing compared above holds file names only, so the folders that could have been
        // removed or created are checked one by one.
        QVERIFY(QFileInfo(temp.filePath("empty")).isDir());
        QVERIFY(!QFileInfo::exists(temp.filePath("new")));
        QVERIFY(!QFileInfo::exists(temp.filePath("a")));
    }

    // The first column is the path by which the folder is opened, the second the copy target
    // relative to the temporary directory, and the third whether the copy may go through.
    void readOnlyThroughLinks_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("copies");

        // real/ is the folder, link/ and other/ lead to it, outside/ is elsewhere, dangling leads to
        // real/made.txt, which does not exist yet.
        QTest::newRow("opened by link, target by real path") << "link"
                                                             << "real/copy.txt" << false;
        QTest::newRow("opened by real path, target by link") << "real"
                                                             << "link/copy.txt" << false;
        QTest::newRow("opened by link, target by another link") << "link"
                                                                << "other/copy.txt" << false;
        // real/new does not exist, so it has no canonical path of its own to compare; the folder
        // above it has to give the answer.
        QTest::newRow("target below a missing subfolder") << "link"
                                                          << "real/new/copy.txt" << false;
        // The link sits outside, but writing through it would create real/made.txt. An existence
        // check reports a dangling link as missing, so that alone does not reveal where it leads.
        QTest::newRow("target through a dangling link") << "link"
                                                        << "outside/dangling" << false;
        // Starts with outside/ as text, yet resolves to real/copy.txt.
        QTest::newRow("target climbs back in") << "link"
                                               << "outside/../real/copy.txt" << false;
        QTest::newRow("target elsewhere") << "link"
                                          << "outside/copy.txt" << true;
    }

    // A read-only folder opened through one path is read-only by every other path to it.
    void readOnlyThroughLinks()
    {
        QFETCH(QString, opened);
        QFETCH(QString, target);
        QFETCH(bool, copies);
        QTemporaryDir temp;
        QVERIFY(write(temp.filePath("real/f.txt"), "f"));
        QVERIFY(QDir(temp.path()).mkdir(QStringLiteral("outside")));
        QVERIFY(QFile::link(temp.filePath("real"), temp.filePath("link")));
        QVERIFY(QFile::link(temp.filePath("real"), temp.filePath("other")));
        QVERIFY(QFile::link(temp.filePath("real/made.txt"), temp.filePath("outside/dangling")));

        FileFolder folder(temp.filePath(opened));
        folder.setReadOnly(true);
        LogCapture log;
        QCOMPARE(folder.copyFile(QStringLiteral("f.txt"), temp.filePath(target)), copies);
        QCOMPARE(log.matching(QStringLiteral("This is a read only folder")).size(), copies ? 0 : 1);
        // real/ must hold f.txt and nothing else, which rules out a copy, the file made.txt behind
        // the dangling link and a leftover folder new.
        QCOMPARE(QDir(temp.filePath("real")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("f.txt") });
        QCOMPARE(QFileInfo::exists(temp.filePath("outside/copy.txt")), copies);
    }

    // Runs one changing operation on a folder holding f.txt, empty/ and tree/ (with one file).
    static bool runChange(FileFolder &folder, const QString &operation, const QString &root)
    {
        // QTest runs slots without parameters as tests, so this helper is left alone although it
        // stands among them. The caller has to build the folder to suit the operation: makeFolder
        // expects a path that does not exist yet.
        if (operation == "makeFolder")
            return folder.makeFolder();
        if (operation == "removeFolder")
            return folder.removeFolder();
        if (operation == "removeSubfolder")
            return folder.removeFolder(QStringLiteral("empty"));
        if (operation == "makePath")
            return folder.makePath(QStringLiteral("a/b"));
        if (operation == "removePath")
            return folder.removePath(QStringLiteral("empty"));
        if (operation == "removeFile")
            return folder.removeFile(QStringLiteral("f.txt"));
        if (operation == "renameFile")
            return folder.renameFile(QStringLiteral("f.txt"), QStringLiteral("g.txt"));
        // There is no separate call for folders; copyFile() is given the name of one. The target
        // is an absolute path below root, so the result lands beside the source.
        if (operation == "copyFolder")
            return folder.copyFile(QStringLiteral("tree"), root + QStringLiteral("/copy"));
        if (operation == "copyFile")
            return folder.copyFile(QStringLiteral("f.txt"), root + QStringLiteral("/copy.txt"));
        if (operation == "writeTextFile")
            return folder.writeTextFile(QStringLiteral("f.txt"), QStringLiteral("x"));
        // An unknown name looks like a refusal. Tests that expect failure therefore also count the
        // log messages, which would be missing here.
        return false;
    }

    void androidWritePermission_data()
    {
        // function is the text that the refusal message must contain, empty when no message is
        // expected. done describes the result on disk: a path that must exist, a path after an
        // exclamation mark that must be gone, or an empty string when the folder itself must be
        // gone.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("android");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("done");

        const struct
        {
            const char *operation;
            const char *function;
            const char *done;
        } rows[] = {
            { "makeFolder", "FileFolder::makeFolder(", "new" },
            { "removeFolder", "FileFolder::removeFolder(", "" },
            { "removeSubfolder", "FileFolder::removeFolder(const QString", "!empty" },
            { "makePath", "FileFolder::makePath(", "a/b" },
            { "removePath", "FileFolder::removePath(", "!empty" },
            { "removeFile", "FileFolder::removeFile(", "!f.txt" },
            { "renameFile", "FileFolder::renameFile(", "g.txt" },
            { "copyFolder", "copyFolder(", "copy/t.txt" },
        };
        // Each entry gives two rows. The desktop row expects the same result on disk but no
        // message, so its function column is empty.
        for (const auto &row : rows) {
            QTest::addRow("%s on android", row.operation)
                << QString::fromLatin1(row.operation) << true << QString::fromLatin1(row.function)
                << QString::fromLatin1(row.done);
            QTest::addRow("%s on the desktop", row.operation)
                << QString::fromLatin1(row.operation) << false << QString() << QString::fromLatin1(row.done);
        }
        // Copying a single file must work under emulation with the permission denied and without a
        // warning of the folder's own, unlike copying a tree.
        QTest::newRow("file copy asks nothing")
            << QStringLiteral("copyFile") << true << QString() << QStringLiteral("copy.txt");
    }

    // A refused write permission is reported once, and the operation is still carried out.
    void androidWritePermission()
    {
        QFETCH(QString, operation);
        QFETCH(bool, android);
        QFETCH(QString, function);
        QFETCH(QString, done);
        QTemporaryDir temp;
        QVERIFY(write(temp.filePath("f.txt"), "f") && write(temp.filePath("tree/t.txt"), "t"));
        QVERIFY(QDir(temp.path()).mkdir(QStringLiteral("empty")));

        PalloraAndroid::TestHooks::setEmulated(android);
        PalloraAndroid::TestHooks::setPermission(
            PermissionUtility::WRITE_EXTERNAL_STORAGE, PalloraAndroid::PermissionResult::Denied);
        // Built after the emulation is switched on, so resolving the path may ask for permission
        // as well. Those requests have to be told apart further down.
        FileFolder folder(temp.filePath(operation == "makeFolder" ? "new" : ""));
        LogCapture log;
        const bool result = runChange(folder, operation, temp.path());
        // Saved before reset(), and reset() comes before the first check, because a failing check
        // returns and would leave the emulation on for later tests.
        const int asked = PalloraAndroid::TestHooks::permissionRequests().size();
        PalloraAndroid::TestHooks::reset();

        QVERIFY(result);
        // Path resolution and folder creation ask on their own too; the folder's own ask is the one
        // that names its function.
        const QStringList allWarnings = log.matching(QStringLiteral("PermissionUtility::"));
        QStringList warnings;
        // Messages naming FileUtility:: come from path resolution and folder creation. What is
        // left should be the single report of the operation itself.
        for (const QString &warning : allWarnings) {
            if (!warning.contains(QLatin1String("FileUtility::")))
                warnings << warning;
        }
        // The desktop asks nothing anywhere; on Android the user is asked even for a folder about to be made.
        if (!android)
            QCOMPARE(asked, 0);
        if (function.isEmpty()) {
            QCOMPARE(warnings, QStringList());
        } else {
            QCOMPARE(warnings.size(), 1);
            QVERIFY2(warnings.first().contains(function)
                    && warnings.first().endsWith(
                        QLatin1String("PermissionUtility::WRITE_EXTERNAL_STORAGE false")),
                qPrintable(warnings.first()));
        }
        // For example "!empty" loses its first character and requires that the path empty is gone,
        // while "a/b" must exist. The disk is checked on both platforms, as a refused permission
        // does not stop the operation.
        if (done.isEmpty())
            QVERIFY(!QFileInfo::exists(temp.path()));
        else if (done.startsWith(QLatin1Char('!')))
            QVERIFY(!QFileInfo::exists(temp.filePath(done.mid(1))));
        else
            QVERIFY(QFileInfo::exists(temp.filePath(done)));
    }

    // dialogs is the number of refused requests expected from the folder itself, 1 when the
    // permission is asked for before the read-only flag is looked at and 0 otherwise.
    void androidPermissionBeforeReadOnlyRefusal_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("dialogs");
        // Some operations ask before they look at the read-only flag, others only when they may go on.
        QTest::newRow("makePath asks first") << QStringLiteral("makePath") << 1;
        QTest::newRow("removeFile asks first") << QStringLiteral("removeFile") << 1;
        QTest::newRow("renameFile asks first") << QStringLiteral("renameFile") << 1;
        QTest::newRow("removePath refuses first") << QStringLiteral("removePath") << 0;
        QTest::newRow("makeFolder refuses first") << QStringLiteral("makeFolder") << 0;
        QTest::newRow("writeTextFile asks nothing") << QStringLiteral("writeTextFile") << 0;
    }

    void androidPermissionBeforeReadOnlyRefusal()
    {
        QFETCH(QString, operation);
        QFETCH(int, dialogs);
        QTemporaryDir temp;
        QVERIFY(write(temp.filePath("f.txt"), "f"));
        QVERIFY(QDir(temp.path()).mkdir(QStringLiteral("empty")));

        // Both gates are closed here, permission denied and folder read-only, so the log shows
        // which of them an operation reaches.
        PalloraAndroid::TestHooks::setEmulated(true);
        PalloraAndroid::TestHooks::setPermission(
            PermissionUtility::WRITE_EXTERNAL_STORAGE, PalloraAndroid::PermissionResult::Denied);
        FileFolder folder(temp.filePath(operation == "makeFolder" ? "new" : ""));
        folder.setReadOnly(true);
        LogCapture log;
        const bool result = runChange(folder, operation, temp.path());
        PalloraAndroid::TestHooks::reset();

        // Each refused ask of the folder's own is reported once; path resolution asks on its own.
        int asked = 0;
        const QStringList refusals = log.matching(QStringLiteral("PermissionUtility::"));
        for (const QString &refusal : refusals)
            asked += refusal.contains(QLatin1String("FileFolder::")) ? 1 : 0;
        QVERIFY(!result);
        QCOMPARE(asked, dialogs);
        // Whichever gate comes first, the read-only refusal is reported once and is what makes the
        // operation fail.
        QCOMPARE(log.matching(QStringLiteral("This is a read only folder")).size(), 1);
        QVERIFY(QFileInfo::exists(temp.filePath("f.txt")));
    }

    void removeMissingFileOnReadOnlyFolder()
    {
        FileFolder folder(m_tree);
        folder.setReadOnly(true);
        LogCapture log;
        // A missing file counts as already removed even in a read-only folder, so the call
        // succeeds and logs no refusal. Being read-only matters once there is something to delete,
        // which also keeps the shared tree unchanged here.
        QVERIFY(folder.removeFile(QStringLiteral("missing.txt")));
        QVERIFY(!log.contains(QStringLiteral("This is a read only folder")));
    }
};

// The moc output is included after the class because the class is declared in this source file and
// not in a header.
QTEST_MAIN(TestFileFolder)
#include "tst_filefolder.moc"
