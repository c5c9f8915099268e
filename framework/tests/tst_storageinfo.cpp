/*
 * Checks StorageInfo against Qt's QStorageInfo and counts its change signals. Objects start at the
 * root volume or from a path inside a volume, then go through setPath, setUrl and refresh. path()
 * reports the root of the volume, not the path given, and this decides which sets count as a
 * change.
 */
#include "FileFolder.h"
#include "StorageInfo.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestStorageInfo : public QObject
{
    Q_OBJECT

private slots:
    void rootVolume()
    {
        StorageInfo info;
        QVERIFY(info.isRoot());
        QVERIFY(info.isValid());
        QVERIFY(info.isReady());
        QCOMPARE(info.path(), QStorageInfo::root().rootPath());
        QCOMPARE(info.url(), QUrl::fromLocalFile(info.path()));
        QVERIFY(info.bytesTotal() > 0);
        QVERIFY(info.bytesFree() <= info.bytesTotal());
        QVERIFY(!info.fileSystemType().isEmpty());
    }

    void pathInsideVolume()
    {
        QTemporaryDir temp;
        const QString root = QStorageInfo(temp.path()).rootPath();
        StorageInfo info(temp.path());
        QCOMPARE(info.path(), root);

        QSignalSpy paths(&info, &StorageInfo::pathChanged);
        // A path inside the volume differs from its root path, so every set re-reads and signals.
        info.setPath(temp.path());
        info.setPath(temp.path());
        QCOMPARE(paths.count(), 2);
        // The root equals the current path(), so neither this set nor the setUrl below adds to the
        // two signals.
        info.setPath(root);
        QCOMPARE(paths.count(), 2);
        info.setUrl(info.url());
        QCOMPARE(paths.count(), 2);
    }

    void folderLivesUntilPathChanges()
    {
        QTemporaryDir temp;
        StorageInfo info(temp.path());
        QPointer<FileFolder> folder = info.folder();
        QCOMPARE(folder->parent(), &info);
        // A second call hands back the same object, not a new one.
        QCOMPARE(info.folder(), folder.data());
        QCOMPARE(folder->path(), info.path());

        info.setPath(temp.path());
        // No event loop runs in between, so the old folder must be deleted within setPath itself.
        QVERIFY(folder.isNull());
        QVERIFY(info.folder());
    }

    void refreshAnnouncesVolumes()
    {
        StorageInfo info;
        QSignalSpy paths(&info, &StorageInfo::pathChanged);
        QSignalSpy volumes(&info, &StorageInfo::mountedVolumesChanged);
        info.refresh();
        QCOMPARE(volumes.count(), 1);
        QCOMPARE(paths.count(), 0);
    }
};

QTEST_MAIN(TestStorageInfo)
#include "tst_storageinfo.moc"
