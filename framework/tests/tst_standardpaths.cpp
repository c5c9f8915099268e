/*
 * Tests the StandardPaths wrapper by two routes: expressions run inside a QML engine, and direct
 * C++ calls that check ownership and null results. initTestCase has to run first, because it
 * points XDG_DATA_HOME at a temporary directory and registers the types that the QML snippets
 * import. Later checks compare against that directory. The slots share one engine and one
 * StandardPaths object, so a test that alters the environment has to put it back.
 */
#include "FileFolder.h"
#include "StandardPaths.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QTest>

class TestStandardPaths : public QObject
{
    Q_OBJECT

private:
    // Runs a script against a StandardPaths object the way QML code calls it.
    QVariant callFromQml(const QString &expression)
    {
        QQmlComponent component(&m_engine);
        // The expression replaces %1 and becomes the return value of run(), so names such as
        // StandardPaths.LocateDirectory resolve through the Test.Paths import. That import exists
        // only once initTestCase has registered the types.
        component.setData(QStringLiteral("import QtQml 2.15\nimport Test.Paths 1.0\n"
                                         "QtObject { function run(paths) { return %1 } }")
                              .arg(expression)
                              .toUtf8(),
            QUrl());
        QScopedPointer<QObject> object(component.create());
        // A syntax error or a failed import leaves no object. The invalid QVariant returned then
        // fails the comparison in locate(), and the warning tells why.
        if (!object) {
            qWarning() << component.errorString();
            return QVariant();
        }
        QVariant result;
        // An untyped QML function is exposed with QVariant parameters and a QVariant result, so
        // both sides must use QVariant or the call finds no matching method.
        QMetaObject::invokeMethod(object.data(), "run", Q_RETURN_ARG(QVariant, result),
            Q_ARG(QVariant, QVariant::fromValue<QObject *>(&m_paths)));
        return result;
    }

    QTemporaryDir m_data;
    QQmlEngine m_engine;
    StandardPaths m_paths;

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        QVERIFY(QDir(m_data.path()).mkdir(QStringLiteral("maps")));
        // With this variable set, GenericDataLocation resolves to the temporary directory itself,
        // which makes the expected paths known in advance.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
        qmlRegisterUncreatableType<StandardPaths>("Test.Paths", 1, 0, "StandardPaths", QString());
        qmlRegisterType<FileFolder>("Test.Paths", 1, 0, "FileFolder");
        // The object is a plain member, so the script engine's garbage collector must not delete
        // it after a script has seen it.
        QQmlEngine::setObjectOwnership(&m_paths, QQmlEngine::CppOwnership);
    }

    void locate_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("expected");
        const QString maps = m_data.filePath(QStringLiteral("maps"));

        QTest::newRow("directory") << "paths.locate(StandardPaths.GenericDataLocation, 'maps', "
                                      "StandardPaths.LocateDirectory)"
                                   << QVariant(maps);
        // Without an option the lookup wants a file, and maps is a directory, so the answer is an
        // empty string.
        QTest::newRow("file by default")
            << "paths.locate(StandardPaths.GenericDataLocation, 'maps')" << QVariant(QString());
        QTest::newRow("all directories") << "paths.locateAll(StandardPaths.GenericDataLocation, 'maps', "
                                            "StandardPaths.LocateDirectory)"
                                         << QVariant(QStringList { maps });
        QTest::newRow("writable location")
            << "paths.writableLocation(StandardPaths.GenericDataLocation)" << QVariant(m_data.path());
        // Only the first entry is checked, since the rest depend on the machine.
        QTest::newRow("standard locations start with the writable one")
            << "paths.standardLocations(StandardPaths.GenericDataLocation)[0]" << QVariant(m_data.path());
        QTest::newRow("display name") << "paths.displayName(StandardPaths.TempLocation)"
                                      << QVariant(QStandardPaths::displayName(QStandardPaths::TempLocation));
        QTest::newRow("writable folder")
            << "paths.writableFolder(StandardPaths.GenericDataLocation).path" << QVariant(m_data.path());
        QTest::newRow("default folder")
            << "paths.defaultFolder(StandardPaths.GenericDataLocation).fileExists('maps')" << QVariant(true);
    }

    void locate()
    {
        QFETCH(QString, expression);
        QFETCH(QVariant, expected);
        QVariant result = callFromQml(expression);
        // The list can come back from the script as another variant type, so it is converted
        // before the comparison.
        if (expected.userType() == QMetaType::QStringList)
            result = result.toStringList();
        QCOMPARE(result, expected);
    }

    void folders()
    {
        // The folder has no parent and no engine holds it here, so the scoped pointer must delete
        // it. In a script, JavaScriptOwnership leaves that to the collector.
        QScopedPointer<FileFolder> folder(m_paths.writableFolder(StandardPaths::TempLocation));
        QVERIFY(folder);
        QCOMPARE(folder->path(), QDir::tempPath());
        QVERIFY(!folder->parent());
        QCOMPARE(QQmlEngine::objectOwnership(folder.data()), QQmlEngine::JavaScriptOwnership);
        QScopedPointer<FileFolder> first(m_paths.defaultFolder(StandardPaths::GenericDataLocation));
        QCOMPARE(first->path(), m_data.path());
    }

    // With the temporary folder a plain file, the runtime folder can be neither found nor created.
    void noLocationGivesNull()
    {
        QFile blocker(m_data.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // qgetenv gives an empty array for both an unset and an empty variable, so the separate
        // flag is needed to restore the right state.
        const auto restore = [](const char *name, bool wasSet, const QByteArray &value) {
            if (wasSet)
                qputenv(name, value);
            else
                qunsetenv(name);
        };
        const bool runtimeSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const bool tempSet = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray temp = qgetenv("TMPDIR");
        // An empty value makes Qt fall back to a runtime folder below the temporary path, which
        // the next line turns into a plain file.
        qputenv("XDG_RUNTIME_DIR", QByteArray());
        qputenv("TMPDIR", QFile::encodeName(blocker.fileName()));

        QVERIFY(m_paths.writableLocation(StandardPaths::RuntimeLocation).isEmpty());
        QCOMPARE(m_paths.writableFolder(StandardPaths::RuntimeLocation), nullptr);
        QCOMPARE(m_paths.defaultFolder(StandardPaths::RuntimeLocation), nullptr);

        restore("XDG_RUNTIME_DIR", runtimeSet, runtime);
        restore("TMPDIR", tempSet, temp);
    }
};

QTEST_MAIN(TestStandardPaths)
#include "tst_standardpaths.moc"
