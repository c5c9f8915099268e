/*
 * Checks how FileInfo reports file facts, emits change signals, hands out its folder and handles
 * writes, using real files in a temporary directory. Qt Test calls initTestCase() once before the
 * other slots, and it prepares the path variable and the sub/a.tar.gz file that several of them
 * read. Tests that change or lock permissions create their own files, so the shared one stays as
 * it was set up. Expected failures are checked through the return value together with the captured
 * log, the signal count or the state on disk.
 */
#include "FileFolder.h"
#include "FileInfo.h"
#include "FileUtility.h"
#include "LogCapture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestFileInfo : public QObject
{
    Q_OBJECT

private:
    // Returns true only if the file opens and all five bytes are accepted. The QFile destructor
    // closes the file, so the data is flushed before the caller looks at it.
    bool touch(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("12345") == 5;
    }

    // Lives as long as the test object and removes the directory tree when destroyed.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        FileUtility::setPathVariable(QStringLiteral("PALLORA_INFO"), m_dir.path());
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
        QVERIFY(touch(m_dir.filePath(QStringLiteral("sub/a.tar.gz"))));
    }

    void facts()
    {
        FileInfo info(QStringLiteral("$PALLORA_INFO/sub/a.tar.gz"));
        QCOMPARE(info.filePath(), m_dir.filePath(QStringLiteral("sub/a.tar.gz")));
        QCOMPARE(info.url(), QUrl::fromLocalFile(info.filePath()));
        QVERIFY(info.exists());
        QVERIFY(info.isFile());
        QVERIFY(!info.isFolder());
        QCOMPARE(info.size(), 5);
        QCOMPARE(info.path(), m_dir.filePath(QStringLiteral("sub")));
        QCOMPARE(info.fileName(), QStringLiteral("a.tar.gz"));
        // The base name ends at the first dot and the suffix starts after the last, so "tar"
        // appears in neither.
        QCOMPARE(info.baseName(), QStringLiteral("a"));
        QCOMPARE(info.suffix(), QStringLiteral("gz"));
        QVERIFY(info.created().isValid());
        QVERIFY(info.lastModified().isValid());
        QVERIFY(info.isNativePath());
        QVERIFY(!info.isSymLink());
        QVERIFY(info.symLinkTarget().isEmpty());

        const FileInfo resource(QStringLiteral(":/images/defaultThumbnail.png"));
        QVERIFY(resource.exists());
        QVERIFY(!resource.isNativePath());
        QCOMPARE(resource.url(), QUrl(QStringLiteral("qrc:///images/defaultThumbnail.png")));
    }

    void settersEmitOnlyOnChange()
    {
        FileInfo info;
        QSignalSpy paths(&info, &FileInfo::filePathChanged);
        QSignalSpy permissions(&info, &FileInfo::permissionsChanged);

        info.setFilePath(QStringLiteral("$PALLORA_INFO/sub"));
        // The variable form above already resolved to this path, so the second call is no change
        // and the count stays at 1.
        info.setFilePath(m_dir.filePath(QStringLiteral("sub")));
        QCOMPARE(paths.count(), 1);
        QCOMPARE(permissions.count(), 1);
        QVERIFY(info.isFolder());

        info.setUrl(info.url());
        QCOMPARE(paths.count(), 1);
        info.setUrl(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("sub/a.tar.gz"))));
        QCOMPARE(paths.count(), 2);
        QCOMPARE(info.fileName(), QStringLiteral("a.tar.gz"));

        // Unlike the setters, refresh() announces the path even though it is the same, taking the
        // count from 2 to 3.
        info.refresh();
        QCOMPARE(paths.count(), 3);
    }

    void folderIsKeptAndFollows()
    {
        FileInfo info(m_dir.filePath(QStringLiteral("sub/a.tar.gz")));
        FileFolder *folder = info.folder();
        QVERIFY(folder);
        // The info owns the folder as its QObject child, so the test must not delete it.
        QCOMPARE(folder->parent(), &info);
        QCOMPARE(info.folder(), folder);
        QCOMPARE(folder->path(), m_dir.filePath(QStringLiteral("sub")));

        // This file is never created: the folder follows the path alone, and the same object is
        // repointed, so pointers held by callers stay valid.
        info.setFilePath(m_dir.filePath(QStringLiteral("other.txt")));
        QCOMPARE(info.folder(), folder);
        QCOMPARE(folder->path(), QDir(m_dir.path()).absolutePath());
    }

    void permissions()
    {
        const QString path = m_dir.filePath(QStringLiteral("perm.txt"));
        QVERIFY(touch(path));
        FileInfo info(path);
        QSignalSpy changes(&info, &FileInfo::permissionsChanged);

        // The value is compared exactly with what QFile reads back, so Owner and User bits are
        // both named. Together they make 0x6600, which the failure message below prints as 26112.
        const int wanted
            = FileInfo::ReadOwner | FileInfo::WriteOwner | FileInfo::ReadUser | FileInfo::WriteUser;
        QVERIFY(info.setPermissions(wanted));
        QCOMPARE(changes.count(), 1);
        QCOMPARE(info.permissions(), wanted);
        QCOMPARE(int(QFile::permissions(path)), wanted);

        LogCapture log;
        FileInfo missing(m_dir.filePath(QStringLiteral("missing.txt")));
        QSignalSpy missingChanges(&missing, &FileInfo::permissionsChanged);
        QVERIFY(!missing.setPermissions(wanted));
        QCOMPARE(missingChanges.count(), 0);
        QVERIFY(log.contains(QStringLiteral("Unable to set permissions to %1 on").arg(wanted)));
    }

    void readOnlyInfo()
    {
        const QString path = m_dir.filePath(QStringLiteral("locked.txt"));
        QVERIFY(touch(path));
        // Taken from the disk because the initial permissions depend on the environment, such as
        // the umask.
        const QFile::Permissions before = QFile::permissions(path);

        LogCapture log;
        FileInfo info(path);
        info.setReadOnly(true);
        QVERIFY(!info.setPermissions(FileInfo::ReadOwner));
        QCOMPARE(QFile::permissions(path), before);
        QVERIFY(log.contains(QStringLiteral("This is a read only folder")));

        // The folder it hands out must not open a way around the flag.
        FileFolder *folder = info.folder();
        QVERIFY(folder->isReadOnly());
        QVERIFY(!folder->writeTextFile(QStringLiteral("new.txt"), QStringLiteral("x")));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("new.txt"))));
    }

    void extendedPropertiesAreEmpty_data()
    {
        QTest::addColumn<QString>("name");
        // A null name must give the same harmless answers as a plausible one.
        QTest::newRow("empty") << QString();
        QTest::newRow("any") << QStringLiteral("Exif.Image.Make");
    }

    void extendedPropertiesAreEmpty()
    {
        QFETCH(QString, name);
        FileInfo info(m_dir.filePath(QStringLiteral("sub/a.tar.gz")));
        QVERIFY(!info.hasExtendedProperty(name));
        QVERIFY(info.getExtendedProperty(name).isUndefined());
        QVERIFY(!info.setExtendedProperty(name, QJSValue(1)));
    }
};

// The class uses Q_OBJECT inside a .cpp, so the moc output has to be included after it for the
// meta-object to be built.
QTEST_MAIN(TestFileInfo)
#include "tst_fileinfo.moc"
