/*
 * Tests the Corvala object: its tie to a QML engine, its behaviour without one, the values it
 * caches, the ownership of the objects it returns and the messages it logs. Tests that need the
 * real singleton fetch it through QML with newEngine() and singletonOf(); the others build a
 * Corvala on the stack. LogCapture collects the messages to compare, and cleanup() removes the
 * home path properties that a test may leave on the application. The executable also starts itself
 * a second time, with an option that main() handles, to see construction fail without a GUI
 * application.
 */
#include "AppletsPlayer.h"
#include "BinaryData.h"
#include "Corvala.h"
#include "FileUtility.h"
#include "LogCapture.h"
#include "TestPaths.h"

#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using Factory = std::function<QObject *(Corvala &)>;
// QTest keeps the values of data columns by meta type, so the function type must be declared
// before addColumn() and QFETCH can use it.
Q_DECLARE_METATYPE(Factory)

namespace {

// needsGuiApplication() passes this to a second run of the executable, and main() looks for it as
// first argument.
const char kCoreApplicationOption[] = "--core-application";

std::unique_ptr<QQmlEngine> newEngine()
{
    auto engine = std::make_unique<QQmlEngine>();
    // Once the plugin is loaded its resource qmldir is visible to every engine and, searched before the
    // build's qml folder, hides the plugin library; so the folder goes first. It is already in the list
    // (QML2_IMPORT_PATH), and adding a present entry would not move it.
    const QString qmlFolder = TestPaths::qmlDir();
    QStringList paths = engine->importPathList();
    paths.removeAll(qmlFolder);
    engine->setImportPathList(paths);
    // addImportPath() puts a new entry at the front of the list, which is why the folder was taken
    // out first.
    engine->addImportPath(qmlFolder);
    return engine;
}

// The engine's singleton, reached the way QML reaches it.
Corvala *singletonOf(QQmlEngine &engine)
{
    QQmlComponent component(&engine);
    // A wrapper object holds the singleton in a property from which C++ can read it. The wrapper
    // is deleted when this function returns, while the singleton lives on with its engine.
    component.setData(
        "import QtQml 2.15\nimport Terrik.Corvala 1.0\n"
        "QtObject { property QtObject corvala: Corvala; property string version: Corvala.version }",
        QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        qWarning() << component.errors();
        return nullptr;
    }
    // A plugin with another version gives null, just as a failed import does, so the callers' null
    // checks stop the test in both cases.
    if (object->property("version").toString() != QLatin1String("3.2.79"))
        return nullptr;
    return qobject_cast<Corvala *>(object->property("corvala").value<QObject *>());
}

} // namespace

class TestCorvala : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void oneObjectPerEngine_data();
    void oneObjectPerEngine();
    void withoutEngine();
    void clearComponentCacheLoadsChangedFiles();
    void isOnlineIsDeprecated();
    void displayScaleFactorFollowsScreen();
    void userHomePathFromApplicationProperty();
    void factoriesHandOverOwnership_data();
    void factoriesHandOverOwnership();
    void sharedObjectsAreChildren();
    void objectToStringLogs();
    void keysWithoutTarget();
    void grabWithoutWindow();
    void player_data();
    void player();
    void needsGuiApplication();

private:
    // The process has room for one player only.
    std::unique_ptr<AppletsPlayer> m_player;
};

void TestCorvala::initTestCase()
{
    // Test mode moves the writable standard locations to separate folders, so the run leaves the
    // user's own settings and data alone.
    QStandardPaths::setTestModeEnabled(true);
    // The player is built once here because player() runs anew for each of its data rows and they
    // all have to share this object.
    m_player = std::make_unique<AppletsPlayer>();
}

void TestCorvala::cleanup()
{
    // An invalid QVariant removes a dynamic property. This runs after a failed test as well, so a
    // temporary home path does not leak into the next one.
    qApp->setProperty("userHomePath", QVariant());
    qApp->setProperty(FileUtility::pathPropertyName(QStringLiteral("HOME")).constData(), QVariant());
}

void TestCorvala::oneObjectPerEngine_data()
{
    QTest::addColumn<bool>("destroyFirst");
    // Both orders are tried, so the result cannot depend on which engine was created first.
    QTest::newRow("first engine destroyed") << true;
    QTest::newRow("second engine destroyed") << false;
}

// Two engines exist side by side. Repeated lookups in one engine must give the same Corvala, whose
// parent is that engine, and the other engine must have a different one. Destroying an engine must
// take its own object along and leave the other usable.
void TestCorvala::oneObjectPerEngine()
{
    QFETCH(bool, destroyFirst);

    std::unique_ptr<QQmlEngine> first = newEngine();
    std::unique_ptr<QQmlEngine> second = newEngine();

    Corvala *firstCorvala = singletonOf(*first);
    QVERIFY(firstCorvala);
    QCOMPARE(singletonOf(*first), firstCorvala);
    QCOMPARE(firstCorvala->parent(), first.get());
    QCOMPARE(firstCorvala->engine(), first.get());

    Corvala *secondCorvala = singletonOf(*second);
    QVERIFY(secondCorvala);
    QVERIFY(secondCorvala != firstCorvala);
    QCOMPARE(secondCorvala->parent(), second.get());
    QCOMPARE(secondCorvala->engine(), second.get());

    // A QPointer becomes null when its object is deleted, which makes the deletion visible without
    // touching a dangling pointer. The engines are chosen by reference, so that reset() below
    // destroys the selected one itself.
    QPointer<Corvala> gone = destroyFirst ? firstCorvala : secondCorvala;
    QPointer<Corvala> kept = destroyFirst ? secondCorvala : firstCorvala;
    std::unique_ptr<QQmlEngine> &goneEngine = destroyFirst ? first : second;
    std::unique_ptr<QQmlEngine> &keptEngine = destroyFirst ? second : first;

    goneEngine.reset();
    QVERIFY(gone.isNull());
    QVERIFY(!kept.isNull());
    // The survivor must still be found under its engine and must still get its answers from it.
    QCOMPARE(singletonOf(*keptEngine), kept.data());
    QCOMPARE(kept->offlineStoragePath(), keptEngine->offlineStoragePath());
}

void TestCorvala::withoutEngine()
{
    Corvala corvala;
    LogCapture log;
    QSignalSpy offlineSpy(&corvala, &Corvala::offlineStoragePathChanged);
    QSignalSpy importSpy(&corvala, &Corvala::importPathListChanged);

    QCOMPARE(corvala.engine(), nullptr);
    // A captured line reads category, level and message, separated by bars. The capture began
    // after the constructor had run, so the single line belongs to the engine() call.
    QCOMPARE(log.lines(), QStringList { QStringLiteral("Terrik.Corvala.Core|critical|Null engine") });

    QCOMPARE(corvala.offlineStoragePath(), QString());
    QCOMPARE(corvala.importPathList(), QStringList());
    corvala.setOfflineStoragePath(QStringLiteral("/tmp"));
    corvala.setImportPathList({ QStringLiteral("/tmp") });
    corvala.addImportPath(QStringLiteral("/tmp"));
    corvala.removeImportPath(QStringLiteral("/tmp"));
    corvala.trimComponentCache();
    corvala.collectGarbage();
    // With no engine to take the new values, the setters must not announce a change either.
    QCOMPARE(offlineSpy.count(), 0);
    QCOMPARE(importSpy.count(), 0);
    QCOMPARE(corvala.player(), nullptr);

    // clearComponentCache reports the missing engine once more on its own.
    log.clear();
    corvala.clearComponentCache();
    QCOMPARE(log.matching(QStringLiteral("Null engine")).size(), 2);
}

// The engine keeps a compiled file until its cache is cleared; after that a changed file loads anew.
void TestCorvala::clearComponentCacheLoadsChangedFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Probe.qml"));
    // The result is false if opening or writing fails. The file object is closed on return, so the
    // text is on disk before the engine loads it.
    const auto writeProbe = [&](const QByteArray &label) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write("import QtQml 2.15\nQtObject { property string label: \"" + label + "\" }\n") > 0;
    };
    std::unique_ptr<QQmlEngine> engine = newEngine();
    Corvala corvala(engine.get());
    // A new component is made for the same URL on every call, so the engine's cache decides which
    // content is seen. If loading fails, the error text is returned and shows up in the failed
    // comparison.
    const auto loadedLabel = [&] {
        QQmlComponent component(engine.get(), QUrl::fromLocalFile(path));
        std::unique_ptr<QObject> object(component.create());
        return object ? object->property("label").toString() : component.errorString();
    };

    QVERIFY(writeProbe("first"));
    QCOMPARE(loadedLabel(), QStringLiteral("first"));
    QVERIFY(writeProbe("second"));
    // The old label proves that the cache is at work; without this step the last check would also
    // pass if nothing were ever cached.
    QCOMPARE(loadedLabel(), QStringLiteral("first"));
    corvala.clearComponentCache();
    QCOMPARE(loadedLabel(), QStringLiteral("second"));
}

void TestCorvala::isOnlineIsDeprecated()
{
    Corvala corvala;
    // The spy listens to the singleton, whereas the signal is later emitted by hand on its network
    // object, so no real connection has to change.
    QSignalSpy spy(&corvala, &Corvala::onlineStateChanged);
    LogCapture log;

    // Both functions are called here, yet one deprecation line is expected: it comes from the
    // singleton's function, and the network object's own adds none.
    QCOMPARE(corvala.isOnline(), corvala.network()->isOnline());
    const QStringList lines = log.matching(QStringLiteral("DEPRECATED"));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(
        lines.first().startsWith(QLatin1String("Terrik.Corvala.Network|critical|bool Corvala::isOnline()")),
        qPrintable(lines.first()));
    QVERIFY(lines.first().endsWith(QLatin1String(" *** DEPRECATED. Use Networking.isOnline instead. ***")));

    // The network object's changes are the singleton's.
    emit corvala.network()->onlineStateChanged(false);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toBool(), false);
}

void TestCorvala::displayScaleFactorFollowsScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    Corvala corvala;
    QSignalSpy spy(&corvala, &Corvala::displayScaleFactorChanged);
    // The default is the screen's logical DPI divided by 72, so a screen with 96 DPI gives about
    // 1.33.
    QCOMPARE(corvala.displayScaleFactor(), screen->logicalDotsPerInch() / 72);

    // The signal is emitted by hand with the unchanged DPI. It is passed on all the same, so the
    // count shows whether the object is listening to the screen.
    emit screen->logicalDotsPerInchChanged(screen->logicalDotsPerInch());
    QCOMPARE(spy.count(), 1);

    // A factor of the app's own stays put when the screen changes.
    corvala.setDisplayScaleFactor(1.75);
    QCOMPARE(spy.count(), 2);
    emit screen->logicalDotsPerInchChanged(screen->logicalDotsPerInch());
    QCOMPARE(spy.count(), 2);
    QCOMPARE(corvala.displayScaleFactor(), 1.75);

    // The value -3 is not stored. It drops the app's own factor, brings back the one derived from
    // the screen and makes the object follow the screen again, so the next screen signal raises
    // the count from 3 to 4.
    corvala.setDisplayScaleFactor(-3);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(corvala.displayScaleFactor(), screen->logicalDotsPerInch() / 72);
    emit screen->logicalDotsPerInchChanged(screen->logicalDotsPerInch());
    QCOMPARE(spy.count(), 4);
}

void TestCorvala::userHomePathFromApplicationProperty()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The default has to be read before the application property is set, as it serves below both
    // as the expected value and as the path to switch back to.
    const QString defaultHome = FileUtility::homePath();
    QVERIFY(defaultHome != folder.path());

    {
        // The capture starts before the object exists, so it catches the message whether it is
        // logged during construction or at the first read. The block ends both before the property
        // is set.
        LogCapture log;
        Corvala corvala;
        QCOMPARE(corvala.userHomePath(), defaultHome);
        QVERIFY(log.contains(QStringLiteral("Default: \"") + defaultHome));
    }

    qApp->setProperty("userHomePath", folder.path());
    LogCapture log;
    Corvala corvala;
    QSignalSpy spy(&corvala, &Corvala::userHomePathChanged);
    QCOMPARE(corvala.userHomePath(), folder.path());
    QVERIFY(log.contains(QStringLiteral("App property: \"") + folder.path()));
    // The path reaches beyond this object: the static functions of FileUtility use it too, so
    // ~/a.txt now lies in the temporary folder.
    QCOMPARE(FileUtility::homePath(), folder.path());
    QCOMPARE(FileUtility::resolvedPath(QStringLiteral("~/a.txt")), folder.path() + QStringLiteral("/a.txt"));

    // Cached: a later change of the application property does not reach it.
    qApp->setProperty("userHomePath", defaultHome);
    QCOMPARE(corvala.userHomePath(), folder.path());

    corvala.setUserHomePath(defaultHome);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(FileUtility::homePath(), defaultHome);
    // Setting the same path again is no change, so the signal count stays at 1.
    corvala.setUserHomePath(defaultHome);
    QCOMPARE(spy.count(), 1);
}

void TestCorvala::factoriesHandOverOwnership_data()
{
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QByteArray>("className");

    // Nothing here creates this path; the rows check the class and ownership of the returned
    // objects, not any file.
    const QString path = QDir::tempPath() + QStringLiteral("/corvala-owned");
    // A row stores a function instead of an object, because the Corvala it works on is created
    // later in the test itself. The path is captured by value since the rows are used after this
    // function has returned.
    QTest::newRow("file") << Factory([path](Corvala &c) { return c.file(path); }) << QByteArray("File");
    QTest::newRow("file from url") << Factory([path](Corvala &c) {
        return c.file(QUrl::fromLocalFile(path));
    }) << QByteArray("File");
    QTest::newRow("fileFolder") << Factory([path](Corvala &c) { return c.fileFolder(path); })
                                << QByteArray("FileFolder");
    QTest::newRow("fileInfo") << Factory([path](Corvala &c) { return c.fileInfo(path); })
                              << QByteArray("FileInfo");
    QTest::newRow("urlInfo") << Factory([](Corvala &c) {
        return c.urlInfo(QUrl(QStringLiteral("http://127.0.0.1/")));
    }) << QByteArray("UrlInfo");
    QTest::newRow("localeInfo") << Factory([](Corvala &c) {
        return c.localeInfo(QJSValue(QStringLiteral("de_DE")));
    }) << QByteArray("LocaleInfo");
    QTest::newRow("binaryData") << Factory([](Corvala &c) {
        return c.binaryData(QJSValue(QStringLiteral("abc")));
    }) << QByteArray("BinaryData");
    QTest::newRow("empty binaryData")
        << Factory([](Corvala &c) { return c.binaryData(); }) << QByteArray("BinaryData");
    QTest::newRow("userHomeFolder") << Factory([](Corvala &c) { return c.userHomeFolder(); })
                                    << QByteArray("FileFolder");
    QTest::newRow("temporaryFolder") << Factory([](Corvala &c) { return c.temporaryFolder(); })
                                     << QByteArray("FileFolder");
}

void TestCorvala::factoriesHandOverOwnership()
{
    QFETCH(Factory, make);
    QFETCH(QByteArray, className);

    Corvala corvala;
    // No script holds the object here, so the unique_ptr has to delete it.
    std::unique_ptr<QObject> object(make(corvala));
    QVERIFY(object);
    QCOMPARE(QByteArray(object->metaObject()->className()), className);
    // QML deletes an object with JavaScript ownership once no script refers to it, but not while
    // it has a parent. Both this check and the next must hold, or objects made from QML would pile
    // up.
    QCOMPARE(object->parent(), nullptr);
    QCOMPARE(QQmlEngine::objectOwnership(object.get()), QQmlEngine::JavaScriptOwnership);
}

void TestCorvala::sharedObjectsAreChildren()
{
    Corvala corvala;
    // The getters return different classes; the common function type lets one loop check them all.
    const QList<std::function<QObject *()>> getters {
        [&] { return corvala.settings(); },
        [&] { return corvala.environment(); },
        [&] { return corvala.standardPaths(); },
        [&] { return corvala.clipboard(); },
        [&] { return corvala.network(); },
    };
    for (const auto &get : getters) {
        QObject *object = get();
        QVERIFY(object);
        // As children, these objects go away together with their Corvala, and the second call to
        // the getter must give the same object instead of a new one.
        QCOMPARE(object->parent(), &corvala);
        QCOMPARE(get(), object);
    }
    // Logging differs: it is one instance for the whole process, so it is compared with that
    // instance and its parent is not checked.
    QCOMPARE(corvala.logging(), Logging::instance());
}

void TestCorvala::objectToStringLogs()
{
    Corvala corvala;
    QTimer timer;
    LogCapture log;

    // The returned string is empty, as the description of the object goes to the debug log line by
    // line.
    QCOMPARE(corvala.objectToString(&timer), QString());
    const QString prefix = QStringLiteral("Terrik.Corvala.Core|debug|");
    const QStringList lines = log.lines();
    QVERIFY(lines.first().startsWith(
        prefix + QStringLiteral("QString Corvala::objectToString(QObject*) const QTimer(")));
    QVERIFY(lines.contains(prefix + QStringLiteral("static className QObject")));
    QVERIFY(lines.contains(prefix + QStringLiteral("property objectName typeName QString isEnumType false")));
    QVERIFY(
        lines.contains(prefix + QStringLiteral("property timerType typeName Qt::TimerType isEnumType true")));
    QVERIFY(lines.contains(prefix + QStringLiteral("method deleteLater signature deleteLater()")));
    QVERIFY(lines.contains(prefix + QStringLiteral("method start signature start(int)")));
    // The class hierarchy comes last, from the object's own class down to QObject, with the base
    // class indented by two spaces.
    QCOMPARE(lines.mid(lines.size() - 2),
        QStringList({ prefix + QStringLiteral("metaObject className QTimer"),
            prefix + QStringLiteral("  metaObject className QObject") }));
}

void TestCorvala::keysWithoutTarget()
{
    // The test relies on nothing having the focus, so this is checked first. Both functions then
    // name the key in a warning in place of sending it.
    QCOMPARE(QGuiApplication::focusObject(), nullptr);
    Corvala corvala;
    LogCapture log;
    corvala.sendKey(QJSValue(QStringLiteral("a")));
    corvala.sendStandardKey(QJSValue(QStringLiteral("Ctrl+C")));
    QCOMPARE(log.lines(),
        QStringList({ QStringLiteral("Terrik.Corvala.Core|warning|No target item: QQuickItem(0) key: \"a\""),
            QStringLiteral("Terrik.Corvala.Core|warning|No target item: QQuickItem(0) key: \"Ctrl+C\"") }));
}

void TestCorvala::grabWithoutWindow()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    Corvala corvala;
    LogCapture log;

    QCOMPARE(corvala.window(), nullptr);
    QVERIFY(corvala.grabWindow(QRect()).isNull());
    QVERIFY(!corvala.grabWindowToFile(folder.filePath(QStringLiteral("shot.png"))));
    QVERIFY(!corvala.grabWindowToClipboard());
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("shot.png"))));
    // The four calls above, window() and the three grab functions, add up to four messages.
    QCOMPARE(log.matching(QStringLiteral("Terrik.Corvala.Core|critical|No QuickWindow found")).size(), 4);
}

void TestCorvala::player_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("empty");

    // The flag "empty" is true just for a null or missing property. A timer or a text under that
    // name is not accepted as player either, but does not count as empty.
    QTest::newRow("player") << "player" << true << false;
    QTest::newRow("object of another class") << "other" << false << false;
    QTest::newRow("text") << "text" << false << false;
    QTest::newRow("null object") << "null" << false << true;
    QTest::newRow("missing") << "missing" << false << true;
}

void TestCorvala::player()
{
    QFETCH(QString, kind);
    QFETCH(bool, found);
    QFETCH(bool, empty);

    std::unique_ptr<QQmlEngine> engine = newEngine();
    Corvala *corvala = singletonOf(*engine);
    QVERIFY(corvala);

    QTimer timer;
    // The property is set after the singleton was created, so player() has to look it up when it
    // is called and not at construction.
    QQmlContext *context = engine->rootContext();
    QObject *object = nullptr;
    if (kind == QLatin1String("player"))
        object = m_player.get();
    else if (kind == QLatin1String("other"))
        object = &timer;
    // The cast in the null case selects the QObject overload of setContextProperty(). For
    // "missing" no branch applies and the name stays undefined. The context does not take
    // ownership, so m_player survives the engine of each row.
    if (object)
        context->setContextProperty(QStringLiteral("player"), object);
    else if (kind == QLatin1String("text"))
        context->setContextProperty(QStringLiteral("player"), QStringLiteral("player"));
    else if (kind == QLatin1String("null"))
        context->setContextProperty(QStringLiteral("player"), static_cast<QObject *>(nullptr));

    LogCapture log;
    QCOMPARE(corvala->player(), found ? object : nullptr);
    QCOMPARE(log.contains(QStringLiteral("Empty player property")), empty);
}

void TestCorvala::needsGuiApplication()
{
    // The failing construction ends its process, so it has to happen in a child and not in the
    // test run itself.
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(kCoreApplicationOption) });
    QVERIFY(process.waitForFinished());
    // In the child main() would return 0 if the constructor came back, and that would be a normal
    // exit. A crash exit therefore shows that construction did not succeed.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QVERIFY(process.readAllStandardError().contains("This is not a GUI application"));
}

// This takes the place of QTEST_MAIN because the option must be examined before an application
// object exists: a process can have just one, and its class is what the child run is about.
int main(int argc, char *argv[])
{
    // The child of needsGuiApplication: a program without a GUI application object.
    if (argc > 1 && qstrcmp(argv[1], kCoreApplicationOption) == 0) {
        QCoreApplication application(argc, argv);
        Corvala corvala;
        return 0;
    }

    QGuiApplication application(argc, argv);
    TestCorvala test;
    // QTEST_MAIN would do this as well; it tells QTest the folder of this source for finding test
    // data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_corvala.moc"
