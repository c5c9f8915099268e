/*
 * Checks how FileUtility expands path variables, handles files, time stamps and folders, and asks
 * for permissions, both on the desktop and with Android emulated through TestHooks. QTest calls a
 * slot once for each row of its _data companion, and init() resets the hooks before each call.
 * Path variables set here stay in the application object for the rest of the run, so slots set or
 * clear the ones they rely on. Several slots share m_dir, so a name that one slot expects to be
 * missing must not be created by another.
 */
#include "AndroidTestHooks.h"
#include "FileUtility.h"
#include "LogCapture.h"
#include "PermissionUtility.h"
#include "TestPermissions.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using PalloraAndroid::PermissionResult;
namespace TestHooks = PalloraAndroid::TestHooks;

namespace {

// The accesses that permissions() runs through access(). CopyFrom and CopyTo make the same call
// and differ only in the permission that their row denies.
enum class Access { ResolvePath, MakePath, ReadFile, WriteFile, CopyFrom, CopyTo };

} // namespace

// Test columns and QFETCH carry values in a QVariant, which needs this declaration. The macro
// specialises a template of Qt's own, so it has to stand outside the namespaces.
Q_DECLARE_METATYPE(Access)

class TestFileUtility : public QObject
{
    Q_OBJECT

    // Runs one file access on fresh files below `folder` and returns whether it did its work.
    static bool access(Access what, const QDir &folder)
    {
        const QString from = folder.filePath(QStringLiteral("from.txt"));
        const QString to = folder.filePath(QStringLiteral("to.txt"));
        // Whole seconds, because setDateTime drops the milliseconds (see dateTimes()) and the copy
        // is compared with this exact value.
        const QDateTime modified(QDate(2019, 6, 7), QTime(8, 9, 10), Qt::UTC);
        // Opening for writing creates the empty files, and the temporary QFile closes them again.
        // FileUtility::writeFile would not do here: with the write permission refused it logs
        // under its own name, which fails the prefix check in permissions() for a row such as
        // "copyDateTime target".
        if (!QFile(from).open(QIODevice::WriteOnly) || !QFile(to).open(QIODevice::WriteOnly)
            || !FileUtility::setDateTime(from, modified, modified))
            return false;

        switch (what) {
        case Access::ResolvePath:
            // Relies on the caller having set HOME to "/h".
            return FileUtility::resolvedPath(QStringLiteral("$HOME/x")) == QStringLiteral("/h/x");
        case Access::MakePath:
            return FileUtility::mkpath(folder.filePath(QStringLiteral("new/sub")))
                && QFileInfo(folder.filePath(QStringLiteral("new/sub"))).isDir();
        // The row denies reading only, so the write that prepares the content should add neither a
        // request nor a message.
        case Access::ReadFile:
            return FileUtility::writeFile(from, "data") && FileUtility::readFile(from) == "data";
        case Access::WriteFile:
            return FileUtility::writeFile(to, "data") && QFileInfo(to).size() == 4;
        // Both files exist by now, and only the source carries the 2019 time, so a match on the
        // target proves the copy. QDateTime compares instants, so local time against UTC is fine.
        case Access::CopyFrom:
        case Access::CopyTo:
            return FileUtility::copyDateTime(from, to) && QFileInfo(to).lastModified() == modified;
        }
        // Reached only by a value outside the enumerators, as each case returns.
        return false;
    }

private slots:
    void initTestCase()
    {
        // QTemporaryDir reports a failed creation only through isValid(), and the paths built
        // later would be useless without the folders.
        QVERIFY(m_config.isValid() && m_dir.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("PalloraTest"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_fileutility"));
        // Sends settings to a temporary folder, so that the user's own are neither read nor
        // changed. This has to happen before the first QSettings object is made, since existing
        // objects keep their path.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_config.path());
        // The environment is one of the sources of a variable. A TEMP or NOPE inherited from the
        // shell would give a value where defaultIsStoredOnFirstLookup() and the "unknown variable"
        // row expect none.
        qunsetenv("TEMP");
        qunsetenv("NOPE");
    }

    // Runs before each row as well as each slot, so an emulated platform or a denied permission
    // does not reach the next one, even when a check failed and left the slot early.
    void init() { TestHooks::reset(); }
    void cleanupTestCase() { TestHooks::reset(); }

    // The rows assume the variables that resolvedPath() sets: HOME is "/sdcard", "data" is "/d"
    // and "Maps\sub" is "/m".
    void resolvedPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("warning");

        QTest::newRow("variable and slash") << "$HOME/a.txt"
                                            << "/sdcard/a.txt" << QString();
        // A tilde without a name stands for HOME, whereas a dollar without a name, further down,
        // is an error.
        QTest::newRow("lone tilde") << "~"
                                    << "/sdcard" << QString();
        QTest::newRow("tilde and slash") << "~/"
                                         << "/sdcard/" << QString();
        // Without a slash the backslash ends the name: "data" becomes "/d" and the rest, "\x", is
        // kept as it is.
        QTest::newRow("named tilde, backslash ends name") << "~data\\x"
                                                          << "/d\\x" << QString();
        // With a slash present the name runs up to it, backslash included: "Maps\sub" gives "/m",
        // then "/x" follows.
        QTest::newRow("slash wins over earlier backslash") << "$Maps\\sub/x"
                                                           << "/m/x" << QString();
        QTest::newRow("lone dollar") << "$" << QString() << "Path variable name not specified";
        QTest::newRow("dollar and slash") << "$/x"
                                          << "/x"
                                          << "Path variable name not specified";
        // An unknown name counts as empty text, so "$NOPE/x" shrinks to "/x" and now starts at the
        // root.
        QTest::newRow("unknown variable") << "$NOPE/x"
                                          << "/x"
                                          << "Nonexistent Path variable \"NOPE\"";
        // A variable is expanded only at the very start of the path.
        QTest::newRow("plain path") << "/plain/$HOME"
                                    << "/plain/$HOME" << QString();
        QTest::newRow("resource path") << ":/a/b"
                                       << ":/a/b" << QString();
        // Text that looks like a URL is left alone; only the QUrl overload, tested in
        // resolvedUrl(), converts it.
        QTest::newRow("url as text") << "file:///$HOME"
                                     << "file:///$HOME" << QString();
    }

    void resolvedPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QFETCH(QString, warning);

        FileUtility::setPathVariable(QStringLiteral("HOME"), QStringLiteral("/sdcard"));
        FileUtility::setPathVariable(QStringLiteral("data"), QStringLiteral("/d"));
        FileUtility::setPathVariable(QStringLiteral("Maps\\sub"), QStringLiteral("/m"));

        // Created after the variables are set, so it holds only what resolvedPath logs.
        LogCapture log;
        QCOMPARE(FileUtility::resolvedPath(path), expected);
        // Captured lines begin with category and level, each followed by a bar, so this prefix
        // picks the warnings of one category.
        const QStringList warnings = log.matching(QStringLiteral("Terrik.Runtime.Utility|warning|"));
        if (warning.isEmpty()) {
            QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
        } else {
            // One bad name must give exactly one warning, even though the path is still resolved.
            QCOMPARE(warnings.size(), 1);
            QVERIFY2(
                warnings.first().contains("FileUtility::resolvedPath") && warnings.first().endsWith(warning),
                qPrintable(warnings.first()));
        }
    }

    void resolvedUrl_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("expected");

        QTest::newRow("resource") << QUrl("qrc:/a/b") << ":/a/b";
        // The URL is decoded first, so "%20" becomes a blank. "$HOME" stays because it is not at
        // the start of ":/a b/$HOME".
        QTest::newRow("resource, encoded") << QUrl("qrc:/a%20b/$HOME") << ":/a b/$HOME";
        QTest::newRow("local file") << QUrl("file:///sdcard/x") << "/sdcard/x";
        QTest::newRow("local file, encoded") << QUrl("file:///a%20b") << "/a b";
        QTest::newRow("http without path") << QUrl("http://example.com") << QString();
        // A URL without a scheme is a relative path, here "$HOME/x", and is expanded like plain
        // text.
        QTest::newRow("relative variable") << QUrl("$HOME/x") << "/sdcard/x";
        // Only the path "/~" is left of the URL, and its leading slash keeps the tilde from being
        // expanded.
        QTest::newRow("http path with variable") << QUrl("http://h/~") << "/~";
    }

    void resolvedUrl()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, expected);
        FileUtility::setPathVariable(QStringLiteral("HOME"), QStringLiteral("/sdcard"));
        QCOMPARE(FileUtility::resolvedPath(url), expected);
    }

    void emptyName()
    {
        LogCapture log;
        // An empty name is refused with a warning, but the caller's default still comes back.
        QCOMPARE(
            FileUtility::pathVariable(QString(), QStringLiteral("fallback")), QStringLiteral("fallback"));
        QVERIFY(log.contains(QStringLiteral("|warning|static QString FileUtility::pathVariable(")));
        QVERIFY(log.lines().last().endsWith(QStringLiteral("Empty name")));

        FileUtility::setPathVariable(QString(), QStringLiteral("/x"));
        // Setting an empty name must warn as well and store nothing, which the list of names
        // confirms.
        QVERIFY(log.lines().last().endsWith(QStringLiteral("Empty name, value= \"/x\"")));
        QVERIFY(!FileUtility::pathVariableNames().contains(QString()));
    }

    // Type 0 means that no source has the variable and type 1 that the application object holds
    // it. The first lookup turns 0 into 1 by storing the default it returns.
    void defaultIsStoredOnFirstLookup()
    {
        // An empty value removes the variable, so the lookup below has to fall back to the
        // default.
        FileUtility::setPathVariable(QStringLiteral("TEMP"), QString());
        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("TEMP")), 0);

        LogCapture log;
        QCOMPARE(FileUtility::pathVariable(QStringLiteral("TEMP")), QDir::tempPath());
        QVERIFY(log.contains(QStringLiteral("Setting default \"TEMP\" = \"%1\"").arg(QDir::tempPath())));
        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("TEMP")), 1);
        QVERIFY(FileUtility::pathVariableNames().contains(QStringLiteral("TEMP")));

        // The second lookup must find the stored value, so the "Setting default" message does not
        // come again.
        log.clear();
        QCOMPARE(FileUtility::pathVariable(QStringLiteral("TEMP")), QDir::tempPath());
        QVERIFY(log.lines().isEmpty());
    }

    // The types are 0 for none, 1 for the application object, 2 for the settings and 3 for the
    // environment. Without settings, both 2 and 3 turn into 0, so only the application object is
    // asked. Names are listed only when they are stored there too.
    void sources_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("typeWithoutSettings");
        QTest::addColumn<bool>("listed");

        QTest::newRow("application object") << "Proc"
                                            << "/proc-value" << 1 << 1 << true;
        QTest::newRow("settings, trimmed") << "Data"
                                           << "/data/maps" << 2 << 0 << false;
        QTest::newRow("environment") << "PALLORA_ENV_VAR"
                                     << "/env" << 3 << 0 << false;
        QTest::newRow("application object beats settings") << "Both"
                                                           << "/process" << 1 << 1 << true;
        // "Data" is in the settings, but "data" is a different name and finds nothing.
        QTest::newRow("names are case-sensitive") << "data" << QString() << 0 << 0 << false;
    }

    void sources()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QFETCH(int, type);
        QFETCH(int, typeWithoutSettings);
        QFETCH(bool, listed);

        // resolvedPath() stored "/d" under this name earlier in the run. If it stayed, the
        // case-sensitivity row would find type 1 instead of 0.
        FileUtility::setPathVariable(QStringLiteral("data"), QString());
        FileUtility::setPathVariable(QStringLiteral("Proc"), QStringLiteral("/proc-value"));
        FileUtility::setPathVariable(QStringLiteral("Both"), QStringLiteral("/process"));
        {
            QSettings settings;
            // The blanks and the tab around the value must be gone when it is read: "  /data/maps
            // \t" becomes "/data/maps".
            settings.setValue(
                QStringLiteral("Terrik/Runtime/pathVariables/Data"), QStringLiteral("  /data/maps \t"));
            settings.setValue(
                QStringLiteral("Terrik/Runtime/pathVariables/Both"), QStringLiteral("/settings"));
        }
        qputenv("PALLORA_ENV_VAR", "/env");

        // The types are read before pathVariable(), because a lookup can store a default and so
        // change the type, as TEMP shows.
        QCOMPARE(FileUtility::pathVariableType(name, true), type);
        QCOMPARE(FileUtility::pathVariableType(name, false), typeWithoutSettings);
        QCOMPARE(FileUtility::pathVariableExists(name, true), type != 0);
        QCOMPARE(FileUtility::pathVariable(name), expected);
        QCOMPARE(FileUtility::pathVariableNames().contains(name), listed);
        // A name that is not listed yields an invalid QVariant, whose text is empty.
        QCOMPARE(FileUtility::pathVariablesMap().value(name).toString(), listed ? expected : QString());
    }

    void emptyValueRemoves()
    {
        FileUtility::setPathVariable(QStringLiteral("Gone"), QStringLiteral("/x"));
        // Passing false leaves out settings and environment, so the result shows only what the
        // application object holds.
        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("Gone"), false), 1);
        FileUtility::setPathVariable(QStringLiteral("Gone"), QString());
        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("Gone"), false), 0);
        QVERIFY(!FileUtility::pathVariableNames().contains(QStringLiteral("Gone")));
        // The dynamic property itself must be gone. A property holding an empty string would still
        // appear among the names.
        QVERIFY(!QCoreApplication::instance()->dynamicPropertyNames().contains(
            FileUtility::pathPropertyName(QStringLiteral("Gone"))));
    }

    void homePath()
    {
        QVERIFY(FileUtility::setHomePath(m_dir.path()));
        QCOMPARE(FileUtility::homePath(), m_dir.path());
        // The result tells whether the folder exists, but the path is stored either way: the next
        // check reads back the missing folder.
        QVERIFY(!FileUtility::setHomePath(m_dir.filePath(QStringLiteral("missing"))));
        QCOMPARE(FileUtility::homePath(), m_dir.filePath(QStringLiteral("missing")));
        QCOMPARE(FileUtility::resolvedPathUrl(QStringLiteral("~/a b")),
            QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("missing/a b"))));
        // The default ignores the value just stored; it depends on the platform, as
        // platformSources() shows.
        QCOMPARE(FileUtility::defaultPathVariable(QStringLiteral("HOME")), QDir::homePath());
        QCOMPARE(FileUtility::defaultPathVariable(QStringLiteral("OTHER")), QString());
    }

    void pathUrl_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QUrl>("expected");

        // Only the name is needed while the rows are built; pathUrl() creates the file before it
        // asks for the URL.
        const QString file = m_dir.filePath(QStringLiteral("exists.txt"));
        QTest::newRow("existing file") << file << QUrl::fromLocalFile(file);
        // The form of the path decides the URL, not whether the file exists: a leading ":" gives
        // "qrc", other paths give "file".
        QTest::newRow("missing file") << "/no/such/file" << QUrl("file:///no/such/file");
        QTest::newRow("existing resource")
            << ":/images/defaultThumbnail.png" << QUrl("qrc:///images/defaultThumbnail.png");
        QTest::newRow("missing resource") << ":/missing.png" << QUrl("qrc:///missing.png");
    }

    void pathUrl()
    {
        QFETCH(QString, path);
        QFETCH(QUrl, expected);
        QVERIFY(FileUtility::writeFile(m_dir.filePath(QStringLiteral("exists.txt")), "x"));
        QCOMPARE(FileUtility::pathUrl(path), expected);
    }

    void readAndWrite()
    {
        const QString path = m_dir.filePath(QStringLiteral("data.bin"));
        // The length is given because the text holds a zero byte; without it the array would end
        // after "a". The line break would reveal a text-mode conversion.
        const QByteArray data("a\0b\nc", 5);
        QVERIFY(FileUtility::writeFile(path, data));
        QCOMPARE(FileUtility::readFile(path), data);

        // Truncates what was there before.
        QVERIFY(FileUtility::writeFile(path, QByteArray()));
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(QFileInfo(path).size(), 0);
        // An empty file reads the same as one that cannot be read (see badFiles()), so existence
        // and size are checked separately.
        QCOMPARE(FileUtility::readFile(path), QByteArray());
    }

    void badFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing file") << QStringLiteral("missing.txt");
        // The empty path stands for m_dir itself, a folder where a file is expected.
        QTest::newRow("folder") << QString();
        QTest::newRow("missing parent folder") << QStringLiteral("no/such/file.txt");
    }

    void badFiles()
    {
        QFETCH(QString, path);
        const QString full = path.isEmpty() ? m_dir.path() : m_dir.filePath(path);
        QCOMPARE(FileUtility::readFile(full), QByteArray());
        // "missing.txt" lies in an existing folder, so writing it would succeed. It would also
        // create the file that dateTimes() later expects to be absent. The test looks at the path,
        // not the row name, so "no/such/file.txt" is still tried.
        if (!path.startsWith(QLatin1String("missing")))
            QVERIFY(!FileUtility::writeFile(full, "data"));
    }

    void mkpath()
    {
        const QString nested = m_dir.filePath(QStringLiteral("one/two/three"));
        QVERIFY(FileUtility::mkpath(nested));
        QVERIFY(QFileInfo(nested).isDir());
        // A folder that already exists counts as success.
        QVERIFY(FileUtility::mkpath(QDir(nested)));

        const QString file = m_dir.filePath(QStringLiteral("plain-file"));
        QVERIFY(FileUtility::writeFile(file, "x"));
        // A plain file in the way is a failure, both as the last part of the path and as a parent.
        QVERIFY(!FileUtility::mkpath(file));
        QVERIFY(!FileUtility::mkpath(file + QStringLiteral("/below")));
    }

    void dateTimes()
    {
        const QString from = m_dir.filePath(QStringLiteral("from.txt"));
        const QString to = m_dir.filePath(QStringLiteral("to.txt"));
        QVERIFY(FileUtility::writeFile(from, "from"));
        QVERIFY(FileUtility::writeFile(to, "to"));

        const QDateTime accessed(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::UTC);
        // The milliseconds are cut off, not rounded: 08:09:10.999 has to come back as 08:09:10,
        // hence the -999 below.
        const QDateTime modified(QDate(2019, 6, 7), QTime(8, 9, 10, 999), Qt::UTC);
        QVERIFY(FileUtility::setDateTime(from, accessed, modified));
        QCOMPARE(QFileInfo(from).lastRead().toUTC(), accessed);
        QCOMPARE(QFileInfo(from).lastModified().toUTC(), modified.addMSecs(-999));

        QVERIFY(FileUtility::copyDateTime(from, to));
        QCOMPARE(QFileInfo(to).lastRead().toUTC(), accessed);
        QCOMPARE(QFileInfo(to).lastModified().toUTC(), modified.addMSecs(-999));

        LogCapture log;
        const QString missing = m_dir.filePath(QStringLiteral("missing.txt"));
        // The messages must tell which end is missing, so each end is tried with the other one
        // present.
        QVERIFY(!FileUtility::copyDateTime(missing, to));
        QVERIFY(log.contains(QStringLiteral("fromFilePath not found: \"%1\"").arg(missing)));
        QVERIFY(!FileUtility::copyDateTime(from, missing));
        QVERIFY(log.contains(QStringLiteral("toFilePath not found: \"%1\"").arg(missing)));
        QVERIFY(!FileUtility::setDateTime(missing, accessed, modified));
        QVERIFY(log.contains(QStringLiteral("error: 2 file: \"%1\" times:").arg(missing)));
    }

    void dirEntryList()
    {
        QTemporaryDir tree;
        QTemporaryDir outside;
        QDir root(tree.path());
        QVERIFY(root.mkpath(QStringLiteral("sub/deeper")) && root.mkpath(QStringLiteral("empty")));
        // The files are created out of order to show that the list is sorted.
        for (const char *name : { "b.txt", "a.txt", ".hidden", "sub/b.txt", "sub/deeper/c.txt" })
            QVERIFY(FileUtility::writeFile(root.filePath(QString::fromLatin1(name)), "x"));
        QVERIFY(FileUtility::writeFile(QDir(outside.path()).filePath(QStringLiteral("d.txt")), "x"));
        // A link back up the tree must not recurse; a link to another folder is followed.
        QVERIFY(QFile::link(tree.path(), root.filePath(QStringLiteral("sub/loop"))));
        QVERIFY(QFile::link(outside.path(), root.filePath(QStringLiteral("linked"))));
        // The target does not exist, so this link must not appear in the list.
        QVERIFY(
            QFile::link(root.filePath(QStringLiteral("gone")), root.filePath(QStringLiteral("dangling"))));

        // Paths are relative to the root and sorted as text. Folders have no entry of their own,
        // so "empty" leaves no trace, and ".hidden" is skipped.
        const QStringList expected { "a.txt", "b.txt", "linked/d.txt", "sub/b.txt", "sub/deeper/c.txt" };
        QCOMPARE(FileUtility::dirEntryList(root), expected);
        QCOMPARE(FileUtility::dirEntryList(QDir(root.filePath(QStringLiteral("missing")))), QStringList());
    }

    void platformSources_data()
    {
        QTest::addColumn<bool>("android");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<int>("environmentType");

        QTest::newRow("desktop: user home, environment") << false << QDir::homePath() << "/env" << 3;
        QTest::newRow("android: sdcard, no environment") << true << "/sdcard" << QString() << 0;
    }

    void platformSources()
    {
        QFETCH(bool, android);
        QFETCH(QString, home);
        QFETCH(QString, environment);
        QFETCH(int, environmentType);

        TestHooks::setEmulated(android);
        // Earlier slots left other values in the application object, which would win over the
        // defaults and the environment tested here.
        FileUtility::setPathVariable(QStringLiteral("HOME"), QString());
        FileUtility::setPathVariable(QStringLiteral("PALLORA_ENV_VAR"), QString());
        // Set for the Android row too, since the point there is that the environment is ignored.
        qputenv("PALLORA_ENV_VAR", "/env");

        QCOMPARE(FileUtility::defaultHomePath(), home);
        QCOMPARE(FileUtility::defaultPathVariable(QStringLiteral("HOME")), home);
        // The process environment holds HOME as well; only the desktop reads it.
        QVERIFY(qEnvironmentVariableIsSet("HOME"));
        QCOMPARE(FileUtility::resolvedPath(QStringLiteral("~/x")), home + QStringLiteral("/x"));

        QCOMPARE(FileUtility::pathVariableType(QStringLiteral("PALLORA_ENV_VAR")), environmentType);
        QCOMPARE(FileUtility::pathVariable(QStringLiteral("PALLORA_ENV_VAR")), environment);
        // An ignored variable counts as empty, so the Android row expects "/y" and the desktop row
        // "/env/y".
        QCOMPARE(FileUtility::resolvedPath(QStringLiteral("$PALLORA_ENV_VAR/y")), environment + "/y");
    }

    void permissions_data()
    {
        const QString read = PermissionUtility::READ_EXTERNAL_STORAGE;
        const QString write = PermissionUtility::WRITE_EXTERNAL_STORAGE;
        // An entry gives the access, the row name, the permission it needs and the start of the
        // function signature in the log. permissions() also fetches "android" and "refuses", which
        // have to come from addRows.
        TestPermissions::addRows<Access>({
            { Access::ResolvePath, "resolvedPath", write, "static QString FileUtility::resolvedPath(" },
            { Access::MakePath, "mkpath", write, "static bool FileUtility::mkpath(const QDir&)" },
            { Access::ReadFile, "readFile", read, "static QByteArray FileUtility::readFile(" },
            { Access::WriteFile, "writeFile", write, "static bool FileUtility::writeFile(" },
            { Access::CopyFrom, "copyDateTime source", read, "static bool FileUtility::copyDateTime(" },
            { Access::CopyTo, "copyDateTime target", write, "static bool FileUtility::copyDateTime(" },
        });
    }

    // A refusal is only logged; the access is still made. The desktop never asks.
    void permissions()
    {
        QFETCH(bool, android);
        QFETCH(Access, what);
        QFETCH(QString, permission);
        QFETCH(bool, refuses);
        QFETCH(QString, function);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // access() expects "$HOME/x" to become "/h/x".
        FileUtility::setPathVariable(QStringLiteral("HOME"), QStringLiteral("/h"));
        TestHooks::setEmulated(android);
        // The permission starts out denied, so that Android has to ask; the answer to that request
        // is set apart from it.
        TestHooks::setPermission(permission, PermissionResult::Denied);
        TestHooks::setRequestAnswer(
            permission, refuses ? PermissionResult::Denied : PermissionResult::Granted);

        LogCapture log;
        QVERIFY(access(what, QDir(folder.path())));

        const QList<QStringList> requests = TestHooks::permissionRequests();
        // At least one request on Android and none on the desktop. Each may name only the
        // permission of its row.
        QCOMPARE(requests.isEmpty(), !android);
        for (const QStringList &request : requests)
            QCOMPARE(request, QStringList { permission });

        const QStringList lines = log.matching(QStringLiteral("PermissionUtility::"));
        if (!android || !refuses) {
            QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
        } else {
            // Without this check an empty list would pass, as the loop below would have nothing to
            // test.
            QVERIFY2(!lines.isEmpty(), "no permission message");
            for (const QString &line : lines) {
                // The function signature right after the level ties the message to the access
                // under test, not to a helper it calls.
                QVERIFY2(line.startsWith(QStringLiteral("Terrik.Runtime.Utility|debug|") + function)
                        && line.endsWith(QLatin1Char(' ') + TestPermissions::refusal(permission)),
                    qPrintable(line));
            }
        }
    }

    void setHiddenDoesNothing_data()
    {
        QTest::addColumn<bool>("android");
        QTest::newRow("desktop") << false;
        QTest::newRow("android") << true;
    }

    void setHiddenDoesNothing()
    {
        QFETCH(bool, android);
        TestHooks::setEmulated(android);
        const QString path = m_dir.filePath(QStringLiteral("visible.txt"));
        QVERIFY(FileUtility::writeFile(path, "x"));
        // Hiding reports success on both platforms, yet the file must remain under its own name.
        QVERIFY(FileUtility::setHidden(path, true));
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(FileUtility::setHidden(path, false));
    }

private:
    QTemporaryDir m_config;
    // Shared by the slots and deleted with the test object. "missing" and "missing.txt" must stay
    // absent, as several checks rely on that.
    QTemporaryDir m_dir;
};

// A QCoreApplication is enough here, so no display is needed. It is also the object that stores
// the path variables.
QTEST_GUILESS_MAIN(TestFileUtility)
#include "tst_fileutility.moc"
