/*
 * Drives the Java beacon service through JNI calls and turns its reports into Qt signals. A
 * command carries a region and a handle, which is a back-end's address as a number; the service's
 * natives bring a handle back, and it is looked up among the live back-ends before it becomes a
 * pointer again. Ranging arrives in pieces: sendBeaconUpdate() collects beacons per region
 * identifier, then signalBeaconsInRange() emits the collected list and empties it. One recursive
 * mutex guards the live set and that list.
 */
#include "BeaconDiscoveryAgentAndroid.h"

#include "AndroidStandIn.h"
#include "Beacon.h"
#include "BeaconRegion.h"
#include "DevicesLogging.h"
#include "DevicesMessages.h"
#include "JniEnvironment.h"
#include "JniObject.h"

#include <QCoreApplication>
#include <QList>
#include <QMutexLocker>
#include <QPair>
#include <QRecursiveMutex>
#include <QSet>
#include <QThread>

#include <climits>

using PalloraAndroid::JniObject;

namespace {

const char kBeaconServiceClass[] = "com/terrik/corvala/BeaconManagerService";
const char kActivityClass[] = "com/terrik/corvala/QmlApplicationActivity";
// Two strings (identifier, UUID), two ints (major, minor) and a long for the handle; command()
// must pass its arguments in this order and with these types.
const char kCommandSignature[] = "(Ljava/lang/String;Ljava/lang/String;IIJ)V";
const QString kCoarseLocation = QStringLiteral("android.permission.ACCESS_COARSE_LOCATION");
const QString kFineLocation = QStringLiteral("android.permission.ACCESS_FINE_LOCATION");

// The live back-ends by handle, and the beacons of the ranging report under way, per region
// identifier. Natives come from the service's threads, commands from the GUI thread.
struct BeaconState
{
    // Recursive: a handler connected directly may run a command or make an agent while a native
    // on the same thread holds it.
    QRecursiveMutex mutex;
    // Addresses of back-ends between constructor and destructor.
    QSet<qint64> live;
    std::atomic<qint64> current { 0 };
    // Entries are matched by the region's identifier text, not by pointer, since reports build
    // region objects of their own. An entry outlives its report with an emptied list.
    QList<QPair<BeaconRegion *, QVariantList>> beaconList;
};

BeaconState &beaconState()
{
    static BeaconState instance;
    return instance;
}

// The back-end a handle names, when it is alive; the state's mutex must be held.
BeaconDiscoveryAgentAndroid *liveAgent(qint64 handle)
{
    // The lookup has to come before the cast: a handle that arrives late may be the address of a
    // deleted object.
    if (handle == 0 || !beaconState().live.contains(handle))
        return nullptr;
    return reinterpret_cast<BeaconDiscoveryAgentAndroid *>(static_cast<quintptr>(handle));
}

// Objects made on a service thread are served on the main thread.
template<typename T>
T *onMainThread(T *object)
{
    const QCoreApplication *application = QCoreApplication::instance();
    // moveToThread() must be called from the object's current thread and refuses an object with a
    // parent, so this runs on the creating thread with parentless objects. Without an application
    // the object stays where it was made.
    if (application && object->thread() != application->thread())
        object->moveToThread(application->thread());
    return object;
}

// An empty text becomes -1, the mark for a number left open, so "" gives -1 and "12" gives 12. A
// text that is not a number gives 0, as toInt() does on failure.
int regionNumber(const QString &text)
{
    return text.isEmpty() ? -1 : text.toInt();
}

// Clears a Java exception the last call left; true (with a warning) when there was one.
bool javaThrew(const char *call)
{
    if (!PalloraAndroid::exceptionCheck())
        return false;
    // A pending exception has to be cleared before this thread makes further JNI calls.
    const QString message = PalloraAndroid::exceptionClear();
    qCWarning(DEVICES_BEACONDISCOVERYAGENT) << call << "threw:" << message;
    return true;
}

QString javaText(const QVariant &value)
{
    return JniObject::toObject(value).toString();
}

QVariant nativeSendUpdate(const JniObject &, const QVariantList &arguments)
{
    if (arguments.size() != 7)
        return QVariant();
    BeaconDiscoveryAgentAndroid::sendUpdate(javaText(arguments.at(0)), javaText(arguments.at(1)),
        javaText(arguments.at(2)), javaText(arguments.at(3)), arguments.at(4).toInt(),
        arguments.at(5).toInt(), arguments.at(6).toLongLong());
    return QVariant();
}

// Unpacks thirteen arguments by position and drops a call with another count. The unique id comes
// fourth here, after the region ids, while sendUpdate has it first.
QVariant nativeSendBeaconUpdate(const JniObject &, const QVariantList &arguments)
{
    if (arguments.size() != 13)
        return QVariant();
    BeaconDiscoveryAgentAndroid::sendBeaconUpdate(javaText(arguments.at(0)), javaText(arguments.at(1)),
        javaText(arguments.at(2)), javaText(arguments.at(3)), javaText(arguments.at(4)),
        javaText(arguments.at(5)), javaText(arguments.at(6)), javaText(arguments.at(7)),
        javaText(arguments.at(8)), arguments.at(9).toDouble(), arguments.at(10).toInt(),
        arguments.at(11).toInt(), arguments.at(12).toLongLong());
    return QVariant();
}

QVariant nativeSignalBeaconsInRange(const JniObject &, const QVariantList &arguments)
{
    if (arguments.size() != 5)
        return QVariant();
    BeaconDiscoveryAgentAndroid::signalBeaconsInRange(javaText(arguments.at(0)), javaText(arguments.at(1)),
        javaText(arguments.at(2)), javaText(arguments.at(3)), arguments.at(4).toLongLong());
    return QVariant();
}

// The parameter count of each signature must match the size check in its handler: four strings,
// two ints and a long make 7; nine strings, a double, two ints and a long make 13; four strings
// and a long make 5.
const PalloraAndroid::JniNativeMethod kBeaconNatives[] = {
    { "sendUpdate", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;IIJ)V",
        &nativeSendUpdate },
    { "sendBeaconUpdate",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
        "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;DIIJ)V",
        &nativeSendBeaconUpdate },
    { "signalBeaconsInRange", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V",
        &nativeSignalBeaconsInRange },
};

} // namespace

// Enters the new object into the live set and makes it current, so the commands that follow carry
// its handle.
BeaconDiscoveryAgentAndroid::BeaconDiscoveryAgentAndroid(QObject *parent)
    : BeaconDiscoveryAgentInterface(parent)
{
    const qint64 handle = qint64(reinterpret_cast<quintptr>(this));
    BeaconState &state = beaconState();
    QMutexLocker locker(&state.mutex);
    state.live.insert(handle);
    state.current = handle;
}

BeaconDiscoveryAgentAndroid::~BeaconDiscoveryAgentAndroid()
{
    // From here on no native reaches this object; one under way has finished with it.
    BeaconState &state = beaconState();
    QMutexLocker locker(&state.mutex);
    state.live.remove(qint64(reinterpret_cast<quintptr>(this)));
}

qint64 BeaconDiscoveryAgentAndroid::currentInstance()
{
    return beaconState().current;
}

bool BeaconDiscoveryAgentAndroid::isSupported() const
{
    const bool supported = JniObject::callStaticMethod<bool>(kActivityClass, "beaconSupported", "()Z");
    if (javaThrew("beaconSupported"))
        return false;
    return supported;
}

bool BeaconDiscoveryAgentAndroid::permissionCheck()
{
    using PalloraAndroid::PermissionResult;
    const auto granted = [](const QString &permission) {
        return PalloraAndroid::checkPermission(permission) == PermissionResult::Granted;
    };
    // Runtime permission requests exist from API level 23 on; at 22 and below permissions come
    // with installation, so the present state is the answer.
    if (PalloraAndroid::androidSdkVersion() <= 22)
        return granted(kCoarseLocation) || granted(kFineLocation);
    if (granted(kCoarseLocation) || granted(kFineLocation)) {
        qCWarning(DEVICES_BEACONDISCOVERYAGENT) << "ACCESS_COARSE|FINE_LOCATION permission available";
        return true;
    }
    qCWarning(DEVICES_BEACONDISCOVERYAGENT) << "Requesting ACCESS_*_LOCATION permission";
    const QHash<QString, PermissionResult> answers
        = PalloraAndroid::requestPermissionsSync({ kCoarseLocation, kFineLocation }, INT_MAX);
    for (auto it = answers.cbegin(); it != answers.cend(); ++it)
        qCDebug(DEVICES_BEACONDISCOVERYAGENT) << it.key() << (it.value() == PermissionResult::Granted);
    // One granted permission is enough, and one missing from the answers counts as denied.
    if (answers.value(kCoarseLocation, PermissionResult::Denied) == PermissionResult::Granted
        || answers.value(kFineLocation, PermissionResult::Denied) == PermissionResult::Granted) {
        qCWarning(DEVICES_BEACONDISCOVERYAGENT) << "ACCESS_COARSE|FINE_LOCATION permission available";
        return true;
    }
    qCWarning(DEVICES_BEACONDISCOVERYAGENT)
        << "Search not possible due to missing permission (ACCESS_COARSE|FINE_LOCATION)";
    m_error = DevicesMessages::ANDROID_PERMISSION_NOT_ENABLED;
    emit errorChanged();
    return false;
}

// Result 0 still needs the location permission, so reading the error can bring up the permission
// request. Results 1 and 2 stand for Bluetooth not activated and not available. After an exception
// or with another result the last message is kept.
QString BeaconDiscoveryAgentAndroid::error()
{
    const int result
        = JniObject::callStaticMethod<int>(kBeaconServiceClass, "verifyBluetoothAndPermission", "()I");
    if (javaThrew("verifyBluetoothAndPermission"))
        return m_error;
    switch (result) {
    case 0:
        m_error = permissionCheck() ? DevicesMessages::ANDROID_NO_ERROR
                                    : DevicesMessages::ANDROID_PERMISSION_NOT_ENABLED;
        break;
    case 1:
        m_error = DevicesMessages::ANDROID_BLUETOOTH_NOT_ACTIVATED;
        break;
    case 2:
        m_error = DevicesMessages::ANDROID_BLUETOOTH_NOT_AVAILABLE;
        break;
    default:
        break;
    }
    return m_error;
}

// The region must not be null, which the callers check. For a region with major "5" and an empty
// minor the service gets 5 and -1. javaThrew() has to follow the call directly, as it reports on
// the last one.
bool BeaconDiscoveryAgentAndroid::command(const char *method, BeaconRegion *region)
{
    JniObject::callStaticMethod<void>(kBeaconServiceClass, method, kCommandSignature,
        JniObject::fromString(region->identifier()), JniObject::fromString(region->uuid()),
        regionNumber(region->majorNumber()), regionNumber(region->minorNumber()), currentInstance());
    return !javaThrew(method);
}

// Without a region or the location permission nothing is sent. The flag turns true after a call
// that did not throw, and sendUpdate() passes events on while it is set.
void BeaconDiscoveryAgentAndroid::startMonitoringBeaconsInRegion(BeaconRegion *region)
{
    if (!region || !permissionCheck())
        return;
    if (command("startMonitoringBeaconsInRegion", region))
        m_monitoring = true;
}

void BeaconDiscoveryAgentAndroid::stopMonitoringBeaconsInRegion(BeaconRegion *region)
{
    if (region && command("stopMonitoringBeaconsInRegion", region))
        m_monitoring = false;
}

// Works as for monitoring, but sets m_ranging, which signalBeaconsInRange() looks at before it
// emits.
void BeaconDiscoveryAgentAndroid::startRangingBeaconsInRegion(BeaconRegion *region)
{
    if (!region || !permissionCheck())
        return;
    if (command("startRangingBeaconsInRegion", region))
        m_ranging = true;
}

void BeaconDiscoveryAgentAndroid::stopRangingBeaconsInRegion(BeaconRegion *region)
{
    if (region && command("stopRangingBeaconsInRegion", region))
        m_ranging = false;
}

// Event 0 is entering, 1 leaving and 2 a state change, the one case that uses `state`; others are
// dropped. The mutex stays held while the signal is emitted, so a destructor on another thread has
// to wait.
void BeaconDiscoveryAgentAndroid::sendUpdate(const QString &uniqueId, const QString &id1, const QString &id2,
    const QString &id3, int eventId, int state, qint64 instance)
{
    qCDebug(DEVICES_BEACONDISCOVERYAGENT) << "state: " << state << " instance: " << instance;
    BeaconState &beacons = beaconState();
    QMutexLocker locker(&beacons.mutex);
    BeaconDiscoveryAgentAndroid *agent = liveAgent(instance);
    if (!agent)
        return;
    beacons.current = instance;
    auto region = onMainThread(new BeaconRegion(id1, id2, id3, uniqueId, nullptr));
    if (!agent->m_monitoring)
        return;
    switch (eventId) {
    case 0:
        emit agent->enteredRegion(region);
        break;
    case 1:
        emit agent->exitedRegion(region);
        break;
    case 2:
        emit agent->stateChangedForRegion(region, state);
        break;
    default:
        break;
    }
}

// Collects one beacon of the report under way and emits nothing. Starting from an empty list,
// beacons for regions "a", "a" and "b" leave two entries, "a" with two beacons and "b" with one.
void BeaconDiscoveryAgentAndroid::sendBeaconUpdate(const QString &regionId1, const QString &regionId2,
    const QString &regionId3, const QString &uniqueId, const QString &beaconId1, const QString &beaconId2,
    const QString &beaconId3, const QString &name, const QString &address, double distance, int rssi,
    int txPower, qint64 instance)
{
    BeaconState &beacons = beaconState();
    QMutexLocker locker(&beacons.mutex);
    if (!liveAgent(instance))
        return;
    auto beacon = onMainThread(new Beacon(beaconId1, beaconId2, beaconId3, nullptr));
    beacon->setDistance(distance);
    beacon->setName(name);
    beacon->setAddress(address);
    beacon->setRssi(rssi);
    beacon->setTxPower(txPower);
    bool listed = false;
    for (auto &entry : beacons.beaconList) {
        if (entry.first->identifier() == uniqueId) {
            entry.second.append(QVariant::fromValue<QObject *>(beacon));
            listed = true;
        }
    }
    if (!listed) {
        auto region = onMainThread(new BeaconRegion(regionId1, regionId2, regionId3, uniqueId, nullptr));
        beacons.beaconList.append({ region, QVariantList { QVariant::fromValue<QObject *>(beacon) } });
    }
    qCDebug(DEVICES_BEACONDISCOVERYAGENT) << "beacon json: " << beacon->toJson();
}

// Closes the report of one region: emits what sendBeaconUpdate() collected under this identifier
// and leaves other regions' beacons alone. An identifier without an entry emits nothing.
void BeaconDiscoveryAgentAndroid::signalBeaconsInRange(const QString &regionId1, const QString &regionId2,
    const QString &regionId3, const QString &uniqueId, qint64 instance)
{
    BeaconState &beacons = beaconState();
    QMutexLocker locker(&beacons.mutex);
    BeaconDiscoveryAgentAndroid *agent = liveAgent(instance);
    if (!agent)
        return;
    beacons.current = instance;
    auto region = onMainThread(new BeaconRegion(regionId1, regionId2, regionId3, uniqueId, nullptr));
    for (auto &entry : beacons.beaconList) {
        if (entry.first->identifier() != uniqueId)
            continue;
        if (agent->m_ranging)
            emit agent->beaconsInRegion(region, entry.second);
        // Cleared also when ranging is off, or these beacons would turn up in the next report. A
        // queued receiver holds its own copy of the list and is not affected.
        entry.second.clear();
    }
}

// Run when the Java side loads the library ("qml_Terrik_Corvala_Devices_libCorvalaDevicesPlugin"):
// registers the beacon service's three natives.
extern "C" Q_DECL_EXPORT int JNI_OnLoad(PalloraAndroid::JavaVM *vm, void *reserved)
{
    Q_UNUSED(reserved)
    PalloraAndroid::JniEnvironment *environment = nullptr;
    // An error result makes the library load fail on the Java side, so a missing class shows up at
    // load and not at the first report.
    if (vm->getEnv(&environment, PalloraAndroid::JniVersion1_6) != PalloraAndroid::JniOk)
        return PalloraAndroid::JniError;
    if (!environment->findClass(kBeaconServiceClass))
        return PalloraAndroid::JniError;
    if (!environment->registerNatives(
            kBeaconServiceClass, kBeaconNatives, int(sizeof(kBeaconNatives) / sizeof(kBeaconNatives[0]))))
        return PalloraAndroid::JniError;
    return PalloraAndroid::JniVersion1_6;
}
