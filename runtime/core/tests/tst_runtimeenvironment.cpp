/*
 * Checks how QML objects are created by type name and filled from a map, how the runtime
 * environment handles its install directory and logging switch, and how 64-bit progress counts are
 * shown to QML. Creation runs through QmlUtility::createObject(), and the tests look at the
 * resulting object, its ownership and the captured log lines. Two things are shared across the
 * process: the environment implementation and the logging filter rules. The type registration in
 * initTestCase() has to come before any object is created by name.
 */
#include "LogCapture.h"
#include "NetworkRequestProgressImpl.h"
#include "QmlError.h"
#include "QmlNetworkRequestProgress.h"
#include "QmlOrderBy.h"
#include "QmlPoint.h"
#include "QmlQueryParameters.h"
#include "QmlSpatialReference.h"
#include "QmlTerrikRuntimeEnvironment.h"
#include "QmlUtility.h"
#include "QmlUtils.h"
#include "QueryParametersImpl.h"
#include "SpatialReferenceImpl.h"
#include "TerrikRuntimeEnvironmentImpl.h"
#include "Utility.h"

#include <QDir>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using QGVImpl::TerrikRuntimeEnvironmentImpl;

class TestRuntimeEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QmlUtils::registerTypes("Qelvo.TerrikRuntime");
        // Refused types are logged at debug level, so without this rule createObjectRefuses()
        // would capture no lines.
        QLoggingCategory::setFilterRules(QStringLiteral("Qelvo.TerrikRuntime.Core.Utility.debug=true"));
    }

    // Qt Test calls this before each test and data row. The environment is one instance for the
    // process, so a directory left by one test would otherwise reach the next, and
    // installDirectory() expects to start from an empty one.
    void init() { TerrikRuntimeEnvironmentImpl::instance()->setInstallDirectory(QString()); }

    // The expected map lists only the properties to read back. Integers given for x and y are
    // expected as doubles.
    void createObject_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("parameters");
        QTest::addColumn<QVariantMap>("expected");

        QTest::newRow("query parameters, unknown key ignored")
            << "QueryParameters"
            << QVariant(QVariantMap { { "whereClause", "1=1" }, { "maxFeatures", 5 }, { "nosuch", 1 } })
            << QVariantMap { { "whereClause", "1=1" }, { "maxFeatures", 5 } };
        QTest::newRow("point") << "Point" << QVariant(QVariantMap { { "x", 1 }, { "y", 2 } })
                               << QVariantMap { { "x", 1.0 }, { "y", 2.0 } };
        // Parameters that are no map do not stop the creation; the object is made with its
        // defaults.
        QTest::newRow("parameters not a map") << "Point" << QVariant(5) << QVariantMap();
        // The nested map goes to the json property, and its effect is checked through wkid, which
        // was not itself in the parameters.
        QTest::newRow("JSON property")
            << "SpatialReference" << QVariant(QVariantMap { { "json", QVariantMap { { "wkid", 3857 } } } })
            << QVariantMap { { "wkid", 3857 } };
        // The 5 for geometryType is passed over and the property still reads 1, while x and y in
        // the same map are applied.
        QTest::newRow("read-only property skipped")
            << "Point" << QVariant(QVariantMap { { "geometryType", 5 }, { "x", 3 }, { "y", 4 } })
            << QVariantMap { { "geometryType", 1 }, { "x", 3.0 }, { "y", 4.0 } };
    }

    void createObject()
    {
        QFETCH(QString, type);
        QFETCH(QVariant, parameters);
        QFETCH(QVariantMap, expected);
        QQmlEngine engine;
        // Has to exist before the call, as it can only hold what is logged during its lifetime.
        LogCapture log;
        // Without a parent the object belongs to the JavaScript side. No script holds it here, so
        // the test deletes it.
        std::unique_ptr<QObject> object(QmlUtility::createObject(&engine, type, parameters, nullptr));
        QVERIFY(object);
        QCOMPARE(object->metaObject()->className(), QByteArray("Qml" + type.toLatin1()));
        QCOMPARE(QQmlEngine::objectOwnership(object.get()), QQmlEngine::JavaScriptOwnership);
        // createObject() must also finish the instantiation phase, or the wrapper would stay
        // unwired.
        QVERIFY(!qobject_cast<QmlObject *>(object.get())->isInstantiating());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(object->property(it.key().toLatin1().constData()), it.value());
        // Unknown and read-only keys are skipped silently, so not even a warning may appear.
        QCOMPARE(log.lines(), QStringList());
        // Only the row whose parameters are no map gets here. It creates a Point, and an untouched
        // x is NaN rather than 0.
        if (expected.isEmpty())
            QVERIFY(qIsNaN(object->property("x").toDouble()));
    }

    void createObjectWithParent()
    {
        QQmlEngine engine;
        QObject parent;
        QObject *object = QmlUtility::createObject(&engine, QStringLiteral("OrderBy"), {}, &parent);
        QVERIFY(object);
        QCOMPARE(object->parent(), &parent);
        // An object with a parent is deleted by that parent, so the garbage collector must leave
        // it alone.
        QCOMPARE(QQmlEngine::objectOwnership(object), QQmlEngine::CppOwnership);
    }

    void listPropertyTakesTheObjectsInOrder()
    {
        QQmlEngine engine;
        QmlOrderBy first;
        first.setFieldName(QStringLiteral("A"));
        QmlOrderBy second;
        second.setFieldName(QStringLiteral("B"));
        // Entries that are no objects are left out without upsetting the order: of the four, only
        // the two wrappers arrive. The second is passed as a plain QObject pointer, so the type
        // has to be found at run time.
        const QVariantList fields { QVariant::fromValue(&first), 5, QStringLiteral("text"),
            QVariant::fromValue(static_cast<QObject *>(&second)) };
        std::unique_ptr<QObject> object(QmlUtility::createObject(&engine, QStringLiteral("QueryParameters"),
            QVariantMap { { QStringLiteral("orderByFields"), fields } }, nullptr));
        auto *query = qobject_cast<QmlQueryParameters *>(object.get());
        QVERIFY(query);
        const auto impls = query->rtQueryParametersImpl()->orderByFields();
        QCOMPARE(impls.size(), 2);
        QCOMPARE(impls.at(0), first.rtOrderByImplSP());
        QCOMPARE(impls.at(1), second.rtOrderByImplSP());
    }

    // A type is refused if it is unknown, empty, not a mapping class, or cannot be constructed
    // from QML.
    void createObjectRefuses_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("unknown") << "Nope";
        QTest::newRow("empty") << "";
        QTest::newRow("not a mapping class") << "Object";
        QTest::newRow("no invokable constructor") << "TerrikRuntimeEnvironment";
        QTest::newRow("abstract base") << "Geometry";
        QTest::newRow("uncreatable progress") << "NetworkRequestProgress";
    }

    void createObjectRefuses()
    {
        QFETCH(QString, type);
        QQmlEngine engine;
        LogCapture log;
        QCOMPARE(QmlUtility::createObject(&engine, type, QVariantMap { { "x", 1 } }, nullptr), nullptr);
        // Captured lines have the form category, level and message, parted by bars. Comparing the
        // whole list also proves that the refusal is logged exactly once.
        const QStringList lines = log.matching(QStringLiteral("Could not create type:"));
        QCOMPARE(lines,
            QStringList {
                QStringLiteral("Qelvo.TerrikRuntime.Core.Utility|debug|Could not create type: \"%1\"")
                    .arg(type) });
    }

    // A missing engine is reported as critical, unlike an unknown type, which is only a debug
    // line.
    void createObjectWithoutEngine()
    {
        LogCapture log;
        QCOMPARE(QmlUtility::createObject(nullptr, QStringLiteral("Point"), {}, nullptr), nullptr);
        QCOMPARE(log.matching(QStringLiteral("Null QML engine")).size(), 1);
        QVERIFY(log.lines().first().startsWith(QStringLiteral(
            "Qelvo.TerrikRuntime.Core.Utility|critical|static QObject* QmlUtility::createObject(")));
    }

    // The core object outlives the QML wrapper that linked it to a point and a spatial reference.
    // Emitting from those two afterwards must not call into the destroyed wrapper.
    void queryLinksDieWithTheWrapper()
    {
        auto core = std::make_shared<QGVImpl::QueryParametersImpl>();
        QmlPoint point;
        // Sets the coordinates inside the instantiation phase, in the order a QML engine would
        // follow.
        point.classBegin();
        point.setX(1);
        point.setY(2);
        point.componentComplete();
        QmlSpatialReference spatialReference(QGVImpl::SpatialReferenceImpl::wgs84(), nullptr);
        {
            QmlQueryParameters query(core, nullptr);
            query.setGeometry(&point);
            query.setOutSpatialReference(&spatialReference);
        }
        // The core object keeps the links' records; the wrapper they served is gone.
        emit point.objectChanged();
        emit spatialReference.objectChanged();
        // Only the links end with the wrapper; the values it passed on stay in the core object.
        QCOMPARE(core->geometry(), point.rtGeometryImplSP());
        QCOMPARE(core->outSpatialReference(), spatialReference.rtSpatialReferenceImplSP());
    }

    // A nested map has no string form, so "d" keeps its key with an empty text. Going back does
    // not restore types: true comes back as the string "true".
    void mapConversions()
    {
        const QMap<QString, QString> strings = QmlUtility::variantMapToStringMap(
            { { "a", 1 }, { "b", true }, { "c", 2.5 }, { "d", QVariantMap { { "e", 1 } } } });
        const QMap<QString, QString> expected { { "a", "1" }, { "b", "true" }, { "c", "2.5" }, { "d", "" } };
        QCOMPARE(strings, expected);
        const QVariantMap variants = QmlUtility::stringMapToVariantMap(strings);
        QCOMPARE(variants.value("a").userType(), int(QMetaType::QString));
        QCOMPARE(variants.value("b"), QVariant(QStringLiteral("true")));
        QCOMPARE(variants.keys(), strings.keys());
    }

    void installDirectory()
    {
        QQmlEngine engine;
        QmlTerrikRuntimeEnvironment environment(&engine, &engine);
        QSignalSpy spy(&environment, &QmlTerrikRuntimeEnvironment::installDirectoryChanged);
        QCOMPARE(environment.installDirectory(), QString());
        // An empty directory counts as a valid setup, so initialize() succeeds without one.
        QVERIFY(environment.isInstallOk());
        QVERIFY(environment.initialize());

        environment.setInstallDirectory(QStringLiteral("~"));
        QCOMPARE(environment.installDirectory(), QDir::homePath());
        QCOMPARE(spy.count(), 1);
        // Spellings of the same folder change nothing.
        environment.setInstallDirectory(QUrl::fromLocalFile(QDir::homePath()).toString());
        // The file URL and the "/./" spelling both reduce to the home path already stored, so the
        // signal count stays at 1.
        environment.setInstallDirectory(QDir::homePath() + QStringLiteral("/./"));
        QCOMPARE(spy.count(), 1);

        // A relative path is resolved against the current working directory and stored as
        // absolute. The folder need not exist to be stored.
        environment.setInstallDirectory(QStringLiteral("relative/folder"));
        QCOMPARE(environment.installDirectory(),
            QDir::current().absoluteFilePath(QStringLiteral("relative/folder")));
        QCOMPARE(spy.count(), 2);
    }

    void missingInstallDirectoryReportsAnError()
    {
        // A fresh folder, so "missing" inside it is certain not to exist.
        QTemporaryDir dir;
        QQmlEngine engine;
        QmlTerrikRuntimeEnvironment environment(&engine, &engine);
        QSignalSpy errorSpy(&environment, &QmlObject::errorChanged);
        environment.setInstallDirectory(dir.filePath(QStringLiteral("missing")));
        QVERIFY(!environment.isInstallOk());
        QVERIFY(!environment.initialize());
        // Setting the path, asking isInstallOk() and calling initialize() give one error between
        // them, not one each.
        QCOMPARE(errorSpy.count(), 1);
        std::unique_ptr<QmlError> error(environment.error());
        QVERIFY(error);
        QVERIFY2(error->additionalMessage().contains(dir.filePath(QStringLiteral("missing"))),
            qPrintable(error->additionalMessage()));

        environment.setInstallDirectory(dir.path());
        QVERIFY(environment.isInstallOk());
        QVERIFY(environment.initialize());
        // A good directory lets initialize() succeed and adds no further error.
        QCOMPARE(errorSpy.count(), 1);
    }

    void loggingSwitch()
    {
        QQmlEngine engine;
        QmlTerrikRuntimeEnvironment environment(&engine, &engine);
        QSignalSpy spy(&environment, &QmlTerrikRuntimeEnvironment::loggingEnabledChanged);
        QVERIFY(!environment.loggingEnabled());
        // Logging already reads as off, so this write must be a no-op: no signal, and the debug
        // rule from initTestCase() still holds. Only a real change from on to off disables the
        // category.
        environment.setloggingEnabled(false);
        QCOMPARE(spy.count(), 0);
        QVERIFY2(CATEGORY_UTILITY().isDebugEnabled(), "the current value does not touch the categories");
        environment.setloggingEnabled(true);
        QCOMPARE(spy.count(), 1);
        environment.setloggingEnabled(false);
        QCOMPARE(spy.count(), 2);
        QVERIFY(!CATEGORY_UTILITY().isDebugEnabled());
        // Filter rules apply to the whole process, so the rule that the log checks depend on is
        // put back.
        QLoggingCategory::setFilterRules(QStringLiteral("Qelvo.TerrikRuntime.Core.Utility.debug=true"));
    }

    // A double holds integers exactly up to 2^53. One more, 9007199254740993, rounds to
    // 9007199254740992, and 2^63 - 1 rounds up to 2^63; both must be reported. The lowest value is
    // a power of two, so it converts exactly and gives no error. The %1 is filled with the
    // property name.
    void progressNumbers_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("error");

        QTest::newRow("zero") << qint64(0) << 0.0 << QString();
        QTest::newRow("2^53") << (qint64(1) << 53) << 9007199254740992.0 << QString();
        QTest::newRow("2^53 + 1") << (qint64(1) << 53) + 1 << 9007199254740992.0
                                  << "%1: 9007199254740993 truncated to 9007199254740992";
        QTest::newRow("2^63 - 1") << std::numeric_limits<qint64>::max() << 9223372036854775808.0
                                  << "%1: 9223372036854775807 truncated to 9223372036854775808";
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << -9223372036854775808.0 << QString();
    }

    void progressNumbers()
    {
        QFETCH(qint64, count);
        QFETCH(double, number);
        QFETCH(QString, error);
        using Getter = double (QmlNetworkRequestProgress::*)();
        using Setter = void (QGVImpl::NetworkRequestProgressImpl::*)(qint64);
        using Text = QString (QmlNetworkRequestProgress::*)() const;
        // Ties a property name to its setter and both getters, so that one loop covers the four
        // counters.
        struct Field
        {
            const char *name;
            Setter set;
            Text text;
            Getter asInt;
        };
        const Field fields[] = {
            { "bytesReceivedAsInt", &QGVImpl::NetworkRequestProgressImpl::setBytesReceived,
                &QmlNetworkRequestProgress::bytesReceived, &QmlNetworkRequestProgress::bytesReceivedAsInt },
            { "bytesSentAsInt", &QGVImpl::NetworkRequestProgressImpl::setBytesSent,
                &QmlNetworkRequestProgress::bytesSent, &QmlNetworkRequestProgress::bytesSentAsInt },
            { "totalBytesToReceiveAsInt", &QGVImpl::NetworkRequestProgressImpl::setTotalBytesToReceive,
                &QmlNetworkRequestProgress::totalBytesToReceive,
                &QmlNetworkRequestProgress::totalBytesToReceiveAsInt },
            { "totalBytesToSendAsInt", &QGVImpl::NetworkRequestProgressImpl::setTotalBytesToSend,
                &QmlNetworkRequestProgress::totalBytesToSend,
                &QmlNetworkRequestProgress::totalBytesToSendAsInt },
        };
        // Implementation, wrapper and spy are new for each field, so an overflow on one counter
        // cannot add to the count of the next.
        for (const Field &field : fields) {
            auto impl = std::make_shared<QGVImpl::NetworkRequestProgressImpl>();
            QmlNetworkRequestProgress progress(impl, nullptr);
            QSignalSpy errorSpy(&progress, &QmlObject::errorChanged);
            (impl.get()->*field.set)(count);
            // The text form carries the exact count, even where the double has to round.
            QCOMPARE((progress.*field.text)(), QString::number(count));
            QCOMPARE((progress.*field.asInt)(), number);
            // Taken after the numeric read, because that read is what sets the error. It is null
            // when the value converted exactly.
            std::unique_ptr<QmlError> set(progress.error());
            if (error.isEmpty()) {
                QCOMPARE(errorSpy.count(), 0);
            } else {
                QCOMPARE(errorSpy.count(), 1);
                QCOMPARE(set->message(),
                    QStringLiteral("Overflow detected on property ") + error.arg(QLatin1String(field.name)));
            }
        }
    }
};

QTEST_MAIN(TestRuntimeEnvironment)
#include "tst_runtimeenvironment.moc"
