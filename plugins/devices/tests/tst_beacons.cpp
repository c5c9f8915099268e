/*
 * Tests the beacon classes on a desktop machine, with test hooks in place of the Java side of the
 * Android back-end. An emulated case turns emulation on and defines its Java methods before it
 * makes the agent. Commands then go out as Java calls that ServiceScript records, and reports come
 * back through the native functions the plugin registered, addressed by the handle from
 * currentInstance(). The hooks are state shared by the whole process, so they are reset around
 * each case.
 */
#include "AndroidStandIn.h"
#include "AndroidTestHooks.h"
#include "Beacon.h"
#include "BeaconDiscoveryAgent.h"
#include "BeaconDiscoveryAgentAndroid.h"
#include "BeaconRegion.h"
#include "DevicesMessages.h"
#include "JniEnvironment.h"
#include "LogCapture.h"
#include "TestPaths.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <climits>
#include <memory>
#include <thread>

using namespace PalloraAndroid;

namespace {

const char kService[] = "com/terrik/corvala/BeaconManagerService";
const char kActivity[] = "com/terrik/corvala/QmlApplicationActivity";
// JNI signatures, in which J is the 64-bit instance handle that ends each of them. They have to
// match to the letter: initTestCase() compares the native ones with what the plugin registered.
const char kCommand[] = "(Ljava/lang/String;Ljava/lang/String;IIJ)V";
const char kSendUpdate[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;IIJ)V";
const char kSendBeaconUpdate[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                                 "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                                 "Ljava/lang/String;DIIJ)V";
const char kSignalBeaconsInRange[]
    = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V";
const QString kCoarse = QStringLiteral("android.permission.ACCESS_COARSE_LOCATION");
const QString kFine = QStringLiteral("android.permission.ACCESS_FINE_LOCATION");

// A Java string object, as the String parameters in the signatures call for, in place of a plain
// QString.
QVariant text(const QString &value)
{
    return QVariant::fromValue(JniObject::fromString(value));
}

// A beacon service on the Java side that records the commands it receives.
struct ServiceScript
{
    // One entry per call: the method name, then the arguments, with Java strings turned back into
    // QString so that a case can compare plain values.
    QList<QVariantList> commands;
    // The name of the method that raises a Java exception; until a case sets it, no call throws.
    QString throwing;

    ServiceScript()
    {
        TestHooks::defineClass(kService);
        for (const char *method : { "startMonitoringBeaconsInRegion", "stopMonitoringBeaconsInRegion",
                 "startRangingBeaconsInRegion", "stopRangingBeaconsInRegion" }) {
            const QString name = QLatin1String(method);
            // The handler keeps a pointer to this script, so the script must outlive the commands.
            // The cases declare it before the agent, so it is still there for whatever the agent
            // sends while it is destroyed. The name is copied because the loop variable does not
            // last.
            TestHooks::defineStaticMethod(
                kService, method, kCommand, [this, name](const JniObject &, const QVariantList &arguments) {
                    QVariantList call { name };
                    for (const QVariant &argument : arguments) {
                        call << (argument.canConvert<JniObject>()
                                ? QVariant(JniObject::toObject(argument).toString())
                                : argument);
                    }
                    // Recorded before the exception is raised, so a call that throws is listed as
                    // well.
                    commands.append(call);
                    if (name == throwing)
                        TestHooks::throwJavaException(
                            QStringLiteral("java.lang.IllegalArgumentException: bad uuid"));
                    return QVariant();
                });
        }
    }
};

// Reports a region event as the service would. Only the identifier, event, state and handle vary;
// the numbers of the region are fixed.
void sendUpdate(const QString &id, int eventId, int state, qint64 instance)
{
    TestHooks::callNative(kService, "sendUpdate", kSendUpdate,
        { text(id), text("uuid"), text("1"), text("2"), eventId, state, instance });
}

// Reports one beacon: the first four strings describe the region, the next five the beacon. It
// only adds to what the back-end gathers for that region; nothing is emitted until signalInRange()
// follows.
void sendBeacon(const QString &regionId, const QString &minor, qint64 instance)
{
    TestHooks::callNative(kService, "sendBeaconUpdate", kSendBeaconUpdate,
        { text("uuid"), text(""), text(""), text(regionId), text("b-uuid"), text("7"), text(minor),
            text("tag"), text("00:11:22:33:44:55"), 1.5, -60, -59, instance });
}

// Ends a round: the beacons gathered for the region since the last call are delivered as one list.
// Three calls of sendBeacon() and one of this give a single report of three beacons.
void signalInRange(const QString &regionId, qint64 instance)
{
    TestHooks::callNative(kService, "signalBeaconsInRange", kSignalBeaconsInRange,
        { text("uuid"), text(""), text(""), text(regionId), instance });
}

// Runs `work` on a thread of its own, as the Java service calls its natives.
void onServiceThread(const std::function<void()> &work)
{
    // After join() the natives have returned, so all that remains open is the delivery to the
    // test's thread. This is why the cases wait for the signal only after this call, and why a
    // lambda may be passed as a temporary.
    std::thread thread(work);
    thread.join();
}

} // namespace

class TestBeacons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The Java side loads the plugin library, whose JNI_OnLoad registers the service's natives.
        TestHooks::defineClass(kService);
        const QString plugin
            = TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/Devices/libCorvalaDevicesPlugin.so");
        // The value JNI_OnLoad returns, which is the JNI version the library asks for.
        QCOMPARE(TestHooks::loadLibrary(plugin), JniVersion1_6);
        // Compares names, signatures and order. Without these registrations the native calls of
        // the later cases would have no target.
        QCOMPARE(TestHooks::registeredNatives(kService),
            (QStringList { QStringLiteral("sendUpdate ") + kSendUpdate,
                QStringLiteral("sendBeaconUpdate ") + kSendBeaconUpdate,
                QStringLiteral("signalBeaconsInRange ") + kSignalBeaconsInRange }));
    }

    // The natives are registered once, in initTestCase(), so they have to outlast this reset.
    void init() { TestHooks::reset(); }

    void cleanup() { TestHooks::reset(); }

    void regionAndBeacon()
    {
        BeaconRegion region;
        QSignalSpy uuid(&region, &BeaconRegion::uuidChanged);
        region.setUuid("x");
        region.setUuid("x");
        // Setting the same value again still emits: two calls with "x" give two signals.
        QCOMPARE(uuid.count(), 2);

        Beacon beacon("u", "1", "2", nullptr);
        beacon.setDistance(1.5);
        const QJsonObject json = QJsonDocument::fromJson(beacon.toJson().toUtf8()).object();
        QCOMPARE(json.value("beaconType").toString(), QStringLiteral("iBeacon"));
        QCOMPARE(json.value("beaconDistance").toDouble(), 1.5);
        // The default of -1 tells a stored 0 from a missing key; in the same way "x" below tells
        // an empty name from none at all.
        QCOMPARE(json.value("beaconRssi").toInt(-1), 0);
        QCOMPARE(json.value("beaconName").toString("x"), QString());
        QCOMPARE(beacon.property("json").toString(), beacon.toJson());
    }

    void desktopSupportsNothing()
    {
        // Emulation is not turned on here, so the agent takes its desktop form. Its error is set
        // from the start, and the four calls must neither fail nor report it again.
        BeaconDiscoveryAgent agent;
        QVERIFY(!agent.isSupported());
        QCOMPARE(agent.error(),
            QStringLiteral("This platform is currently unsupported for beacon monitoring and ranging"));
        QSignalSpy errors(&agent, &BeaconDiscoveryAgent::errorChanged);
        BeaconRegion region;
        agent.startMonitoringBeaconsInRegion(&region);
        agent.startRangingBeaconsInRegion(&region);
        agent.stopRangingBeaconsInRegion(&region);
        agent.stopMonitoringBeaconsInRegion(&region);
        // Delivers queued signals as well, so that an error posted for later would be counted.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(errors.count(), 0);
    }

    void nullRegionIsRefused()
    {
        TestHooks::setEmulated(true);
        ServiceScript service;
        BeaconDiscoveryAgent agent;
        LogCapture log;
        agent.startRangingBeaconsInRegion(nullptr);
        // The refusal happens on the C++ side: a message in the log and no call to Java.
        QVERIFY(service.commands.isEmpty());
        QVERIFY(log.contains(QStringLiteral("needs a region")));
    }

    void androidErrorTexts_data()
    {
        // The first column is what the emulated verifyBluetoothAndPermission() returns.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("error");
        QTest::newRow("available") << 0 << DevicesMessages::ANDROID_NO_ERROR;
        QTest::newRow("turned off") << 1 << DevicesMessages::ANDROID_BLUETOOTH_NOT_ACTIVATED;
        QTest::newRow("missing") << 2 << DevicesMessages::ANDROID_BLUETOOTH_NOT_AVAILABLE;
    }

    void androidErrorTexts()
    {
        QFETCH(int, result);
        QFETCH(QString, error);
        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(23);
        // Both answers are defined before the agent exists, because support and error are read
        // straight after its construction.
        TestHooks::defineStaticMethod(kService, "verifyBluetoothAndPermission", "()I",
            [result](const JniObject &, const QVariantList &) { return QVariant(result); });
        TestHooks::defineStaticMethod(kActivity, "beaconSupported", "()Z",
            [](const JniObject &, const QVariantList &) { return QVariant(true); });
        BeaconDiscoveryAgent agent;
        // Holds in all three rows: Bluetooth that is off or missing changes the error text, not
        // the support.
        QVERIFY(agent.isSupported());
        QCOMPARE(agent.error(), error);
    }

    void permissionsRefused()
    {
        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(23);
        // The present state and the answer to a request are separate: the first leads the agent to
        // ask, the second makes the asking fail.
        TestHooks::setPermission(kCoarse, PermissionResult::Denied);
        TestHooks::setPermission(kFine, PermissionResult::Denied);
        TestHooks::setRequestAnswer(kCoarse, PermissionResult::Denied);
        TestHooks::setRequestAnswer(kFine, PermissionResult::Denied);
        // Bluetooth itself reports no trouble, so the refused permissions are the only cause of
        // the error.
        TestHooks::defineStaticMethod(kService, "verifyBluetoothAndPermission", "()I",
            [](const JniObject &, const QVariantList &) { return QVariant(0); });
        ServiceScript service;
        BeaconDiscoveryAgent agent;
        QVERIFY(!agent.isSupported());
        QCOMPARE(agent.error(), DevicesMessages::ANDROID_PERMISSION_NOT_ENABLED);
        // Both permissions go into one request, coarse first, with the longest timeout an int can
        // hold, so that a slow answer does not count as a refusal.
        QCOMPARE(TestHooks::permissionRequests().last(), (QStringList { kCoarse, kFine }));
        QCOMPARE(TestHooks::lastRequestTimeout(), INT_MAX);

        QSignalSpy errors(&agent, &BeaconDiscoveryAgent::errorChanged);
        BeaconRegion region("uuid", "", "", "r", nullptr);
        agent.startRangingBeaconsInRegion(&region);
        QVERIFY(service.commands.isEmpty());
        // The event loop is given time to run, as the error may arrive after the call has
        // returned.
        QTRY_COMPARE(errors.count(), 1);
    }

    void commands_data()
    {
        // An empty number is sent as -1, while text that is no number becomes 0: "x" and "3" go
        // out as 0 and 3.
        QTest::addColumn<QString>("major");
        QTest::addColumn<QString>("minor");
        QTest::addColumn<int>("sentMajor");
        QTest::addColumn<int>("sentMinor");
        QTest::newRow("open numbers") << ""
                                      << "" << -1 << -1;
        QTest::newRow("major only") << "12"
                                    << "" << 12 << -1;
        QTest::newRow("not a number") << "x"
                                      << "3" << 0 << 3;
    }

    void commands()
    {
        QFETCH(QString, major);
        QFETCH(QString, minor);
        QFETCH(int, sentMajor);
        QFETCH(int, sentMinor);
        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(23);
        ServiceScript service;
        BeaconDiscoveryAgent agent;
        BeaconRegion region("uuid", major, minor, "region", nullptr);
        agent.startRangingBeaconsInRegion(&region);
        QCOMPARE(service.commands.size(), 1);
        const qint64 handle = BeaconDiscoveryAgentAndroid::currentInstance();
        // The last argument is the handle by which the Java side names this back-end in its
        // reports.
        QCOMPARE(service.commands.first(),
            (QVariantList { "startRangingBeaconsInRegion", "region", "uuid", sentMajor, sentMinor, handle }));
    }

    void commandThatThrowsKeepsTheFlags()
    {
        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(23);
        ServiceScript service;
        BeaconDiscoveryAgent agent;
        const qint64 handle = BeaconDiscoveryAgentAndroid::currentInstance();
        BeaconRegion region("not-a-uuid", "", "", "r1", nullptr);
        agent.startRangingBeaconsInRegion(&region);
        // Set only after the start has gone through, so that just the stop fails.
        service.throwing = QStringLiteral("stopRangingBeaconsInRegion");
        LogCapture log;
        agent.stopRangingBeaconsInRegion(&region);
        QVERIFY(log.contains(QStringLiteral("bad uuid")));
        // The agent has to clear the exception, since a pending one would disturb the JNI calls
        // that follow.
        QVERIFY(!exceptionCheck());
        // Still ranging: a report arrives.
        QSignalSpy beacons(&agent, &BeaconDiscoveryAgent::beaconsInRegion);
        // The service did not accept the stop and goes on ranging. Had the agent dropped its flag
        // all the same, this report would be lost.
        sendBeacon("r1", "1", handle);
        signalInRange("r1", handle);
        QTRY_COMPARE(beacons.count(), 1);
    }

    void rangingReports()
    {
        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(23);
        ServiceScript service;
        BeaconDiscoveryAgent agent;
        const qint64 handle = BeaconDiscoveryAgentAndroid::currentInstance();
        BeaconRegion region("uuid", "", "", "ranged", nullptr);
        agent.startRangingBeaconsInRegion(&region);
        QSignalSpy reports(&agent, &BeaconDiscoveryAgent::beaconsInRegion);
        onServiceThread([handle] {
            sendBeacon("ranged", "1", handle);
            sendBeacon("ranged", "2", handle);
            sendBeacon("ranged", "3", handle);
            signalInRange("ranged", handle);
        });
        // The report was made on another thread and reaches the agent's signal only through this
        // thread's event loop, so it cannot have been emitted before the wait begins.
        QVERIFY(reports.wait(10000));
        QCOMPARE(reports.count(), 1);
        // The report brings a region object of its own with the same identifier, not the one given
        // to the start. It must belong to this thread, although the report came in on the
        // service's.
        auto reportedRegion = reports.first().at(0).value<BeaconRegion *>();
        QVERIFY(reportedRegion && reportedRegion != &region);
        QCOMPARE(reportedRegion->identifier(), QStringLiteral("ranged"));
        QCOMPARE(reportedRegion->thread(), QThread::currentThread());
        QVariantList list = reports.first().at(1).toList();
        QCOMPARE(list.size(), 3);
        // The beacons keep the order in which they were sent: minor numbers "1", "2", "3".
        for (int i = 0; i < 3; ++i)
            QCOMPARE(
                qobject_cast<Beacon *>(list.at(i).value<QObject *>())->minorNumber(), QString::number(i + 1));

        onServiceThread([handle] {
            sendBeacon("ranged", "4", handle);
            signalInRange("ranged", handle);
        });
        QVERIFY(reports.wait(10000));
        // The list starts afresh after each report, so it holds beacon "4" alone and not four
        // beacons.
        QCOMPARE(reports.last().at(1).toList().size(), 1);

        // Stopped: a late report brings nothing.
        agent.stopRangingBeaconsInRegion(&region);
        onServiceThread([handle] {
            sendBeacon("ranged", "5", handle);
            signalInRange("ranged", handle);
        });
        // Anything still queued is delivered here, so a late report would show in the count.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(reports.count(), 2);
    }

    void regionEvents()
    {
        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(23);
        ServiceScript service;
        BeaconDiscoveryAgent agent;
        const qint64 handle = BeaconDiscoveryAgentAndroid::currentInstance();
        BeaconRegion region("uuid", "1", "2", "watched", nullptr);
        QSignalSpy entered(&agent, &BeaconDiscoveryAgent::enteredRegion);
        QSignalSpy exited(&agent, &BeaconDiscoveryAgent::exitedRegion);
        QSignalSpy state(&agent, &BeaconDiscoveryAgent::stateChangedForRegion);
        // Not monitoring yet: dropped.
        onServiceThread([handle] { sendUpdate("watched", 0, 0, handle); });
        // The test runs no event loop between the early update and this start. A check made only
        // on delivery would find monitoring already on and let the early update through.
        agent.startMonitoringBeaconsInRegion(&region);
        onServiceThread([handle] {
            sendUpdate("watched", 0, 0, handle);
            sendUpdate("watched", 1, 0, handle);
            // State 1 arrives as Inside. The event 9 after it is unknown and must be dropped, or
            // one of the counts below would be too high.
            sendUpdate("watched", 2, 1, handle);
            sendUpdate("watched", 9, 1, handle);
        });
        QTRY_COMPARE(state.count(), 1);
        QCOMPARE(entered.count(), 1);
        QCOMPARE(exited.count(), 1);
        QCOMPARE(state.first().at(1).value<BeaconDiscoveryAgent::State>(), BeaconDiscoveryAgent::Inside);
        QCOMPARE(state.first().at(0).value<BeaconRegion *>()->identifier(), QStringLiteral("watched"));
    }

    // Natives that name a destroyed back-end, or none ever made, change nothing.
    void nativesForGoneBackEnds()
    {
        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(23);
        ServiceScript service;
        // On the heap, so that the agent can be destroyed in the middle of the case.
        auto agent = std::make_unique<BeaconDiscoveryAgent>();
        const qint64 handle = BeaconDiscoveryAgentAndroid::currentInstance();
        BeaconRegion region("uuid", "", "", "gone", nullptr);
        agent->startRangingBeaconsInRegion(&region);
        agent->startMonitoringBeaconsInRegion(&region);
        agent.reset();
        // Carries out any deleteLater() now, as no event loop runs here to do it; otherwise the
        // back-end could still be alive when the natives are called.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        onServiceThread([handle] {
            // The handle of the destroyed back-end and two made-up ones. A handle therefore has to
            // be looked up among the living back-ends and not simply used as a pointer.
            for (const qint64 instance : { handle, qint64(0x1234), qint64(-1) }) {
                sendBeacon("gone", "1", instance);
                signalInRange("gone", instance);
                sendUpdate("gone", 0, 0, instance);
            }
        });
        // The last handle stays readable after its back-end is gone, so having a handle does not
        // show that the back-end lives.
        QCOMPARE(BeaconDiscoveryAgentAndroid::currentInstance(), handle);

        // A new back-end gets only its own beacons.
        BeaconDiscoveryAgent next;
        const qint64 nextHandle = BeaconDiscoveryAgentAndroid::currentInstance();
        next.startRangingBeaconsInRegion(&region);
        QSignalSpy reports(&next, &BeaconDiscoveryAgent::beaconsInRegion);
        onServiceThread([nextHandle] {
            sendBeacon("gone", "2", nextHandle);
            signalInRange("gone", nextHandle);
        });
        QVERIFY(reports.wait(10000));
        // Same region, new handle: beacon "1", sent under the old handle, must not turn up beside
        // "2".
        QCOMPARE(reports.first().at(1).toList().size(), 1);
    }
};

QTEST_MAIN(TestBeacons)
#include "tst_beacons.moc"
