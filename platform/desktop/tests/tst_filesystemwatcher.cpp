// The folder watcher of Terrik.Corvala.Desktop on real folders.
#include "FileSystemWatcher.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Each test writes files into real temporary folders and waits for the signal, so it depends on
// the platform delivering its change notification within five seconds.
class tst_FileSystemWatcher : public QObject
{
    Q_OBJECT

private slots:
    void newFileRaisesFolderChanged_data();
    void newFileRaisesFolderChanged();
    void newListReplacesWatchedSet();
    void missingFolderIsSkipped();
};

// Creates the file, or empties an existing one, and is true only when its single byte was
// accepted. The new directory entry is what the watcher reports.
static bool touchFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

void tst_FileSystemWatcher::newFileRaisesFolderChanged_data()
{
    QTest::addColumn<bool>("asUrl");
    QTest::newRow("path") << false;
    QTest::newRow("file URL") << true;
}

void tst_FileSystemWatcher::newFileRaisesFolderChanged()
{
    QFETCH(bool, asUrl);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FileSystemWatcher watcher;
    // A spy records only what is emitted after its construction, so both are made before
    // setPaths().
    QSignalSpy changed(&watcher, &FileSystemWatcher::folderChanged);
    QSignalSpy pathsChanged(&watcher, &FileSystemWatcher::pathsChanged);
    const QString entry = asUrl ? QUrl::fromLocalFile(dir.path()).toString() : dir.path();
    watcher.setPaths({ entry });
    QCOMPARE(pathsChanged.count(), 1);
    // An equal list returns early in setPaths(), so the count stays at 1.
    watcher.setPaths({ entry });
    QCOMPARE(pathsChanged.count(), 1);

    QVERIFY(touchFile(dir.filePath(QStringLiteral("new.txt"))));
    QVERIFY(changed.wait(5000));
    // The signal carries the local path in the URL row too, because the entry is converted before
    // it is watched.
    QCOMPARE(changed.first().first().toString(), dir.path());
}

void tst_FileSystemWatcher::newListReplacesWatchedSet()
{
    QTemporaryDir first;
    QTemporaryDir second;
    FileSystemWatcher watcher;
    QSignalSpy changed(&watcher, &FileSystemWatcher::folderChanged);
    watcher.setPaths({ first.path() });
    watcher.setPaths({ second.path() });

    // The first folder is no longer watched: only the change in the second arrives.
    QVERIFY(touchFile(first.filePath(QStringLiteral("a.txt"))));
    QVERIFY(touchFile(second.filePath(QStringLiteral("b.txt"))));
    QVERIFY(changed.wait(5000));
    QTRY_VERIFY(!changed.isEmpty());
    // qAsConst keeps the loop from detaching the spy's own list.
    for (const QList<QVariant> &arguments : qAsConst(changed))
        QCOMPARE(arguments.first().toString(), second.path());

    // An empty list removes the last watch, and clear() then empties the spy so that the final
    // loop sees only later signals.
    watcher.setPaths({});
    changed.clear();
    QVERIFY(touchFile(second.filePath(QStringLiteral("c.txt"))));
    // A later change in a watched folder proves the earlier one was delivered and ignored.
    QTemporaryDir third;
    watcher.setPaths({ third.path() });
    QVERIFY(touchFile(third.filePath(QStringLiteral("d.txt"))));
    QVERIFY(changed.wait(5000));
    for (const QList<QVariant> &arguments : qAsConst(changed))
        QCOMPARE(arguments.first().toString(), third.path());
}

void tst_FileSystemWatcher::missingFolderIsSkipped()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing"));
    FileSystemWatcher watcher;
    QSignalSpy changed(&watcher, &FileSystemWatcher::folderChanged);
    // Has to come before setPaths(), which prints the warning. The test also fails if the warning
    // never appears.
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("Not a folder, not watched:.*missing")));
    watcher.setPaths({ missing, dir.path() });
    // paths() returns the list as it was set, with the skipped folder still in it.
    QCOMPARE(watcher.paths(), QStringList({ missing, dir.path() }));
    QVERIFY(touchFile(dir.filePath(QStringLiteral("x.txt"))));
    // The valid folder stands after the missing one, so this shows that a bad entry does not end
    // the loop.
    QVERIFY(changed.wait(5000));
}

// The watcher needs an event loop but no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(tst_FileSystemWatcher)
#include "tst_filesystemwatcher.moc"
