/*
 * Exercises the QML module Terrik.Corvala.Positioning through real engines and through the built
 * library files. The QML tests make an engine, build an object with create(), which adds the
 * imports, and read the outcome back in C++ as properties or error text. In each of them the
 * engine is declared before its objects, so the objects are destroyed first. The linkage test goes
 * through run() instead and searches the text printed by external binary tools.
 */
#include "LogCapture.h"
#include "PositioningLogging.h"
#include "PositioningSingleton.h"
#include "TestLogging.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QGeoPositionInfoSource>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <algorithm>

namespace {

std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &body, QString *errors = nullptr)
{
    return std::unique_ptr<QObject>(
        TestQml::create(engine, "import QtQml 2.15\nimport Terrik.Corvala.Positioning 1.0\n" + body, errors));
}

// A failed or timed-out program gives only a warning, and whatever it had printed is returned. A
// caller that looks for the absence of some text must therefore check first that the output isn't
// empty.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qWarning() << program << arguments << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Holds the singleton in a typed property, so that C++ can fetch the very object the engine uses
// and compare pointers.
const QByteArray kSingletonUser = "QtObject { property QtObject positioning: Positioning }";

} // namespace

// The module's entry, with the platform's own position plugins in place (tests of the sources keep
// them out).
class TestPlugin : public QObject
{
    Q_OBJECT

private slots:
    void uncreatableTypes_data()
    {
        QTest::addColumn<QByteArray>("declaration");
        QTest::addColumn<QString>("error");
        QTest::newRow("SatelliteListModel")
            << QByteArray("SatelliteListModel {}") << "The Terrik type SatelliteListModel is not creatable";
        QTest::newRow("SatelliteInfo")
            << QByteArray("SatelliteInfo {}") << "The Terrik type SatelliteInfo is not creatable";
        // The singleton registered last answers for the name.
        QTest::newRow("Positioning") << QByteArray("Positioning {}") << "Element is not creatable.";
    }

    // The expected text is matched as a part of the whole error string, because QML adds the
    // location to its messages.
    void uncreatableTypes()
    {
        QFETCH(QByteArray, declaration);
        QFETCH(QString, error);
        auto engine = TestQml::newEngine();
        QString errors;
        QVERIFY(!create(*engine, declaration, &errors));
        QVERIFY2(errors.contains(error), qPrintable(errors));
    }

    // Position is really instantiated and one property set. The two sources are only looked up by
    // their pointer type, such as "PositionSource*", and never started. The create() call has to
    // come first, as its import registers the types; an unregistered name would give a null
    // meta-object.
    void creatableTypes()
    {
        auto engine = TestQml::newEngine();
        QString errors;
        auto object = create(*engine, "Position { speed: 2 }", &errors);
        QVERIFY2(object, qPrintable(errors));
        QCOMPARE(object->property("speed").toDouble(), 2.0);
        for (const QByteArray &type : { QByteArray("PositionSource"), QByteArray("SatelliteInfoSource") }) {
            const QMetaObject *meta = QMetaType::metaObjectForType(QMetaType::type(type + '*'));
            QVERIFY2(meta, type.constData());
        }
    }

    void availablePositionSources()
    {
        auto engine = TestQml::newEngine();
        auto object
            = create(*engine, "QtObject { property var sources: Positioning.availablePositionSources }");
        QVERIFY(object);
        QCOMPARE(object->property("sources").toStringList(), QGeoPositionInfoSource::availableSources());
    }

    // One singleton while its engine lives, shared with other engines; a new one for a later engine
    // once it is gone.
    void singletonOutlivesNoEngine()
    {
        // The capture must exist before the first engine, since the provider's message checked
        // below is logged while the singleton is first requested.
        LogCapture log;
        auto first = TestQml::newEngine();
        auto second = TestQml::newEngine();
        auto a = create(*first, kSingletonUser);
        auto b = create(*second, kSingletonUser);
        QVERIFY(a && b);
        // A QPointer turns null when its object is destroyed, which lets the checks below ask
        // whether the singleton is gone without touching freed memory.
        QPointer<QObject> shared = a->property("positioning").value<QObject *>();
        QVERIFY(shared);
        // The object belongs to the first engine because that engine asked for it first; the
        // second merely borrows it.
        QCOMPARE(shared->parent(), first.get());
        QCOMPARE(b->property("positioning").value<QObject *>(), shared.data());
        QVERIFY(log.contains(
            QStringLiteral("static QObject* PositioningSingleton::singletonProvider(QQmlEngine*, QJSEngine*) "
                           "QObject(0x0)")));

        // Dropping the borrowing engine must leave the singleton alone; dropping the owning one,
        // next, must destroy it.
        b.reset();
        second.reset();
        QVERIFY(shared);
        a.reset();
        first.reset();
        QVERIFY(!shared);

        // A third engine must not be handed the destroyed object. Reading the sources through the
        // new one shows that it works, not just that a pointer came back.
        auto third = TestQml::newEngine();
        auto c = create(*third,
            "QtObject { property QtObject positioning: Positioning;"
            " property var sources: Positioning.availablePositionSources }");
        QVERIFY(c);
        QObject *fresh = c->property("positioning").value<QObject *>();
        QVERIFY(fresh);
        QCOMPARE(fresh->parent(), third.get());
        QCOMPARE(c->property("sources").toStringList(), QGeoPositionInfoSource::availableSources());
    }

    // QML reads a coordinate without importing QtPositioning, with no complaint about its type.
    void coordinateIsReadable()
    {
        // Capturing starts before the engine so that a warning given while the binding is
        // evaluated is seen too.
        LogCapture log;
        auto engine = TestQml::newEngine();
        auto object = create(*engine,
            "QtObject { property Position position: Position {}\n"
            "property bool known: position.coordinate !== undefined }");
        QVERIFY(object);
        QCOMPARE(object->property("known").toBool(), true);
        QVERIFY(!log.contains(QStringLiteral("unregistered datatype")));
    }

    void qmldirInTheResources()
    {
        auto engine = TestQml::newEngine();
        // Creating any object with the import loads the module, which has to happen before its
        // resource file is opened.
        QVERIFY(create(*engine, "QtObject {}"));
        QFile qmldir(QStringLiteral(":/qt-project.org/imports/Terrik/Corvala/Positioning/qmldir"));
        QVERIFY(qmldir.open(QIODevice::ReadOnly));
        const QByteArray expected = "module Terrik.Corvala.Positioning\nplugin CorvalaPositioningPlugin\n"
                                    "classname PositioningPlugin\ntypeinfo plugins.qmltypes\n";
        // The resource is compared byte for byte, final newline included. The file on disk is
        // compared as lines with empty ones dropped, so the newline at the end of expected adds no
        // fifth entry.
        QCOMPARE(qmldir.readAll(), expected);
        // The qmldir beside the plugin has the same lines.
        QCOMPARE(
            TestQml::fileLines(TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/Positioning/qmldir")),
            QString::fromLatin1(expected).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }

    void loggingCategories_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("actual");
        QTest::newRow("module") << "Terrik.Corvala.Positioning"
                                << QString::fromLatin1(POSITIONING().categoryName());
        QTest::newRow("PositionSource") << "Terrik.Corvala.Positioning.PositionSource"
                                        << QString::fromLatin1(POSITIONING_POSITIONSOURCE().categoryName());
        QTest::newRow("Position") << "Terrik.Corvala.Positioning.Position"
                                  << QString::fromLatin1(POSITIONING_POSITION().categoryName());
        QTest::newRow("SatelliteInfoSource")
            << "Terrik.Corvala.Positioning.SatelliteInfoSource"
            << QString::fromLatin1(POSITIONING_SATELLITEINFOSOURCE().categoryName());
        QTest::newRow("SatelliteListModel")
            << "Terrik.Corvala.Positioning.SatellistListModel"
            << QString::fromLatin1(POSITIONING_SATELLITELISTMODEL().categoryName());
        QTest::newRow("NmeaParser") << "Terrik.Corvala.Positioning.NmeaParser"
                                    << QString::fromLatin1(POSITIONING_NMEAPARSER().categoryName());
    }

    void loggingCategories()
    {
        QFETCH(QString, name);
        QFETCH(QString, actual);
        QCOMPARE(actual, name);
        // This check doesn't depend on the row and is repeated for each one.
        QCOMPARE(TestLogging::enabledTypes(POSITIONING_NMEAPARSER()), QStringLiteral("diwc"));
    }

    // The framework's utilities come from its library; the devices module is never linked.
    void linkedLibraries()
    {
        const QString library = TestPaths::binDir() + QStringLiteral("/../lib/libCorvalaPositioning.so");
        const QString plugin = TestPaths::qmlDir()
            + QStringLiteral("/Terrik/Corvala/Positioning/libCorvalaPositioningPlugin.so");
        for (const QString &file : { library, plugin }) {
            // Lists the dynamic symbols that the file itself defines, with C++ names demangled so
            // that a class prefix can be searched for.
            const QString defined = run(
                QStringLiteral("nm"), { QStringLiteral("-DC"), QStringLiteral("--defined-only"), file });
            // Without this check a missing file or tool would give empty output, and the two
            // searches for unwanted symbols would pass for nothing.
            QVERIFY2(!defined.isEmpty(), qPrintable(file));
            QVERIFY(!defined.contains(QLatin1String("PermissionUtility::")));
            QVERIFY(!defined.contains(QLatin1String("NmeaSource::")));
            const QString needed = run(QStringLiteral("objdump"), { QStringLiteral("-p"), file });
            QVERIFY(!needed.contains(QLatin1String("libCorvalaDevices")));
        }
        // The counterpart of the checks above: the symbol must appear among the undefined ones,
        // which shows that the library calls it and expects another library to supply it.
        const QString used = run(
            QStringLiteral("nm"), { QStringLiteral("-DC"), QStringLiteral("--undefined-only"), library });
        QVERIFY(used.contains(QLatin1String("PermissionUtility::requestPermission")));
    }
};

QTEST_MAIN(TestPlugin)
#include "tst_plugin.moc"
