/*
 * Data-driven Qt tests for deciding when a path needs an Android permission and whether the user
 * has to be asked for it. TestHooks takes the role of the device: a test sets the current
 * permission state and the answer the user will give, then reads back the requests that were made.
 * Rows built in the _data slots are fetched by the slot of the same name, which prepares the
 * hooks, makes the call and compares both the result and the number of dialogs. The hooks are
 * shared global state, so they are reset before each row.
 */
#include "PermissionUtility.h"

#include "AndroidTestHooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using PalloraAndroid::PermissionResult;
namespace TestHooks = PalloraAndroid::TestHooks;

namespace {

// Selects the argument type, and with it the requestPermission overload, that a row exercises.
enum class Form { Path, Folder, Info, File };
enum class Target { Empty, Resource, ResourceUrl, Missing, External };
// Combines the starting state with the answer to a dialog: the last two values both start from a
// denied permission.
enum class User { AlreadyGranted, Grants, Refuses };

} // namespace

// QTest columns and QFETCH need these enums as metatypes. The macro specialises a Qt template, so
// it has to stay at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Form)
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(User)

class TestPermissionUtility : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Form matters only for Resource and External, where the folder form needs a directory:
    // External gives the temporary directory itself for Folder and data.txt inside it for the
    // others. Missing names an entry that is never created in that directory.
    QString targetPath(Form form, Target target) const
    {
        const bool folder = form == Form::Folder;
        switch (target) {
        case Target::Empty:
            return QString();
        case Target::Resource:
            return folder ? QStringLiteral(":/images") : QStringLiteral(":/images/defaultThumbnail.png");
        case Target::ResourceUrl:
            return QStringLiteral("qrc:/images/defaultThumbnail.png");
        case Target::Missing:
            return m_dir.filePath(QStringLiteral("missing"));
        case Target::External:
            return folder ? m_dir.path() : m_dir.filePath(QStringLiteral("data.txt"));
        }
        return QString();
    }

    // Overloads are resolved at compile time, so a form held in a row has to be turned into a
    // concrete argument type by this switch.
    static bool ask(Form form, const QString &permission, const QString &path)
    {
        switch (form) {
        case Form::Path:
            return PermissionUtility::requestPermission(permission, path);
        case Form::Folder:
            return PermissionUtility::requestPermission(permission, QDir(path));
        case Form::Info:
            return PermissionUtility::requestPermission(permission, QFileInfo(path));
        case Form::File:
            return PermissionUtility::requestPermission(permission, QFile(path));
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        // A failed check here stops the run before any test slot, since the external rows depend
        // on this directory and its file.
        QVERIFY(m_dir.isValid());
        QFile file(m_dir.filePath(QStringLiteral("data.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        // The resource rows expect success, which for the folder, file info and file forms depends
        // on the target existing, so the image must be built into the test binary.
        QVERIFY(QFileInfo::exists(QStringLiteral(":/images/defaultThumbnail.png")));
    }

    // Qt Test calls this before every data row, not just once per slot, so request counts start
    // again from zero and no scripted answer leaks into the next row.
    void init() { TestHooks::reset(); }
    void cleanupTestCase() { TestHooks::reset(); }

    void permissionNames()
    {
        QCOMPARE(PermissionUtility::READ_EXTERNAL_STORAGE,
            QStringLiteral("android.permission.READ_EXTERNAL_STORAGE"));
        QCOMPARE(PermissionUtility::WRITE_EXTERNAL_STORAGE,
            QStringLiteral("android.permission.WRITE_EXTERNAL_STORAGE"));
        QCOMPARE(PermissionUtility::FINGERPRINT, QStringLiteral("android.permission.USE_FINGERPRINT"));
    }

    void isExternalPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("external");

        QTest::newRow("resource path") << QStringLiteral(":/images/a.png") << false;
        QTest::newRow("qrc url") << QStringLiteral("qrc:/images/a.png") << false;
        // The prefix match is case sensitive, so only lower-case qrc counts as a resource.
        QTest::newRow("qrc url upper case") << QStringLiteral("QRC:/images/a.png") << true;
        // A leading colon is not enough; the slash after it is part of the resource prefix.
        QTest::newRow("colon without slash") << QStringLiteral(":images") << true;
        QTest::newRow("absolute path") << QStringLiteral("/sdcard/Maps/a.json") << true;
        QTest::newRow("file url") << QStringLiteral("file:///sdcard/a.json") << true;
        QTest::newRow("relative path") << QStringLiteral("a.json") << true;
    }

    void isExternalPath()
    {
        QFETCH(QString, path);
        QFETCH(bool, external);
        QCOMPARE(PermissionUtility::isExternalPath(path), external);
    }

    void request_data()
    {
        QTest::addColumn<User>("user");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<int>("dialogs");

        QTest::newRow("already granted: no dialog") << User::AlreadyGranted << true << 0;
        QTest::newRow("denied, user grants") << User::Grants << true << 1;
        QTest::newRow("denied, user refuses") << User::Refuses << false << 1;
    }

    void request()
    {
        QFETCH(User, user);
        QFETCH(bool, expected);
        QFETCH(int, dialogs);

        const QString permission = PermissionUtility::WRITE_EXTERNAL_STORAGE;
        // AlreadyGranted sets nothing and relies on the reset hooks reporting the permission as
        // granted.
        if (user != User::AlreadyGranted) {
            TestHooks::setPermission(permission, PermissionResult::Denied);
            TestHooks::setRequestAnswer(
                permission, user == User::Grants ? PermissionResult::Granted : PermissionResult::Denied);
        }

        QCOMPARE(PermissionUtility::request(permission), expected);
        QCOMPARE(TestHooks::permissionRequests().size(), dialogs);
        // The size comparison above returns on a mismatch, so first() is reached only when a
        // request was recorded.
        if (dialogs) {
            QCOMPARE(TestHooks::permissionRequests().first(), QStringList { permission });
            QCOMPARE(TestHooks::lastRequestTimeout(), 2147483647);
        }
    }

    void requestPermission_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<Target>("target");
        QTest::addColumn<User>("user");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<bool>("dialog");

        const QList<QPair<Form, const char *>> forms { { Form::Path, "path" }, { Form::Folder, "folder" },
            { Form::Info, "file info" }, { Form::File, "file" } };
        // Each form gets its own set of rows, labelled like "folder: external, granted". The
        // lambda returns a pointer because its deduced return type would drop the reference from
        // newRow and try to copy the row.
        for (const auto &form : forms) {
            auto row = [&](const char *what) {
                return &QTest::newRow(qPrintable(
                    QStringLiteral("%1: %2").arg(QLatin1String(form.second), QLatin1String(what))));
            };
            // Empty and missing targets are refused without asking; resources never need asking.
            // (An empty QDir is the current folder, so the folder form has no empty case.)
            if (form.first != Form::Folder)
                *row("empty, refusing user")
                    << form.first << Target::Empty << User::Refuses << false << false;
            *row("resource, refusing user")
                << form.first << Target::Resource << User::Refuses << true << false;
            *row("external, granted")
                << form.first << Target::External << User::AlreadyGranted << true << false;
            *row("external, user grants") << form.first << Target::External << User::Grants << true << true;
            *row("external, user refuses")
                << form.first << Target::External << User::Refuses << false << true;
            // For a missing target the path form still asks and succeeds. The other forms start
            // with the permission granted and yet expect false, so the refusal can only come from
            // the target.
            if (form.first == Form::Path) {
                // A path is not checked for existence, only for being a resource.
                *row("qrc url, refusing user")
                    << form.first << Target::ResourceUrl << User::Refuses << true << false;
                *row("missing, user grants") << form.first << Target::Missing << User::Grants << true << true;
            } else {
                *row("missing, granted")
                    << form.first << Target::Missing << User::AlreadyGranted << false << false;
            }
        }
    }

    void requestPermission()
    {
        QFETCH(Form, form);
        QFETCH(Target, target);
        QFETCH(User, user);
        QFETCH(bool, expected);
        QFETCH(bool, dialog);

        const QString permission = PermissionUtility::READ_EXTERNAL_STORAGE;
        if (user != User::AlreadyGranted) {
            TestHooks::setPermission(permission, PermissionResult::Denied);
            TestHooks::setRequestAnswer(
                permission, user == User::Grants ? PermissionResult::Granted : PermissionResult::Denied);
        }

        // For example, Folder with External and Refuses wraps the temporary directory in a QDir,
        // and expects false after one request.
        QCOMPARE(ask(form, permission, targetPath(form, target)), expected);
        // The result alone cannot show whether a dialog appeared: "external, granted" and
        // "external, user grants" both return true but differ here, 0 against 1.
        QCOMPARE(TestHooks::permissionRequests().size(), dialog ? 1 : 0);
    }

    // The permission starts denied, so the first call must ask. The second must succeed on the
    // state left by the first, keeping the total at 1 rather than 2.
    void grantedPermissionIsRemembered()
    {
        const QString permission = PermissionUtility::WRITE_EXTERNAL_STORAGE;
        TestHooks::setPermission(permission, PermissionResult::Denied);
        TestHooks::setRequestAnswer(permission, PermissionResult::Granted);
        QVERIFY(PermissionUtility::requestPermission(permission, m_dir.path()));
        QVERIFY(PermissionUtility::requestPermission(permission, m_dir.path()));
        QCOMPARE(TestHooks::permissionRequests().size(), 1);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestPermissionUtility)
#include "tst_permissionutility.moc"
