// Reports of the Java beacon service through the three natives of the Android beacon back-end, over
// the Android stand-in: texts, numbers and handles come from the input, among them handles of
// back-ends that are gone or were never made. Agents are made, started and destroyed in between.
#include "AndroidStandIn.h"
#include "AndroidTestHooks.h"
#include "Beacon.h"
#include "BeaconDiscoveryAgent.h"
#include "BeaconDiscoveryAgentAndroid.h"
#include "BeaconRegion.h"
#include "FuzzSupport.h"
#include "JniEnvironment.h"

#include <QList>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

extern "C" int JNI_OnLoad(PalloraAndroid::JavaVM *vm, void *reserved);

namespace {

const char kReportService[] = "com/terrik/corvala/BeaconManagerService";

// Reads the input front to back; past its end every read gives zeros and empty texts.
struct Reader
{
    // Borrowed from the fuzzer, so a Reader must not outlive the run it was made in.
    const uint8_t *data;
    size_t size;
    size_t at = 0;

    bool atEnd() const { return at >= size; }
    quint8 byte() { return at < size ? data[at++] : 0; }
    // The first byte ends up highest: seven zero bytes and then 5 give 5. Eight bytes of 0xFF give
    // -1, so negative handles occur too.
    qint64 number()
    {
        qint64 value = 0;
        for (int i = 0; i < 8; ++i)
            value = (value << 8) | byte();
        return value;
    }
    QVariant text()
    {
        // Between 0 and 23 bytes: a length byte of 30 gives 6. Near the end of the input the
        // missing bytes are filled with zeros, so the loop needs no bound of its own.
        const int length = byte() % 24;
        QByteArray bytes;
        for (int i = 0; i < length; ++i)
            bytes.append(char(byte()));
        return QVariant::fromValue(PalloraAndroid::JniObject::fromString(QString::fromUtf8(bytes)));
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    PalloraAndroid::TestHooks::setEmulated(true);
    PalloraAndroid::TestHooks::setSdkVersion(23);
    PalloraAndroid::TestHooks::defineClass(kReportService);
    PalloraAndroid::JavaVM vm;
    // Called by hand, since no Java machine loads the library here. Any other version stops the
    // process at once, because the reports below need the registered natives.
    if (JNI_OnLoad(&vm, nullptr) != PalloraAndroid::JniVersion1_6)
        FuzzSupport::fail("JNI_OnLoad", QStringLiteral("the natives were not registered"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Reader input { data, size };
    std::vector<std::unique_ptr<BeaconDiscoveryAgent>> agents;
    // Entries are added with each agent but not removed with it, which is how a later report comes
    // to name a back-end that is gone.
    QVector<qint64> handles; // live and gone alike
    BeaconRegion region(QStringLiteral("uuid"), QString(), QString(), QStringLiteral("r"), nullptr);
    int reported = 0;

    // The step limit bounds the time of a long input. A step that starts on the last byte still
    // runs to its end, on zeros.
    for (int step = 0; step < 64 && !input.atEnd(); ++step) {
        const quint8 op = input.byte();
        // The handle of a report: one of the made back-ends (maybe gone), or any number.
        const auto handle = [&]() -> qint64 {
            const quint8 pick = input.byte();
            // With three handles, a pick of 5 takes index 2, while a pick of 8 is a multiple of 4
            // and reads a free number from the next eight bytes. Without handles the pick is spent
            // and a number always follows.
            if (!handles.isEmpty() && pick % 4 != 0)
                return handles.at(pick % handles.size());
            return input.number();
        };
        switch (op % 7) {
        case 0:
            // The limit counts live agents, so after an erase another can be made and the list of
            // handles can grow past four.
            if (agents.size() < 4) {
                agents.push_back(std::make_unique<BeaconDiscoveryAgent>());
                handles.append(BeaconDiscoveryAgentAndroid::currentInstance());
                QObject::connect(agents.back().get(), &BeaconDiscoveryAgent::beaconsInRegion,
                    [&reported](BeaconRegion *, const QVariantList &beacons) {
                        // Entries must hold a Beacon object; a null or an object of another class
                        // makes the cast null and ends the run.
                        for (const QVariant &beacon : beacons)
                            FUZZ_CHECK(
                                qobject_cast<Beacon *>(beacon.value<QObject *>()), QStringLiteral("beacon"));
                        ++reported;
                    });
            }
            break;
        case 1:
            if (!agents.empty())
                agents.erase(agents.begin() + input.byte() % agents.size());
            break;
        case 2:
            if (!agents.empty()) {
                BeaconDiscoveryAgent *agent = agents.at(input.byte() % agents.size()).get();
                agent->startRangingBeaconsInRegion(&region);
                agent->startMonitoringBeaconsInRegion(&region);
            }
            break;
        case 3:
            // A braced list is evaluated left to right, so the input bytes fill the arguments in
            // the written order. The two integers range from -1 to 2 and from -1 to 1, which takes
            // in values just outside a count from zero.
            PalloraAndroid::TestHooks::callNative(kReportService, "sendUpdate",
                "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;IIJ)V",
                { input.text(), input.text(), input.text(), input.text(), int(input.byte()) % 4 - 1,
                    int(input.byte()) % 3 - 1, handle() });
            break;
        case 4:
            // The signed byte divided by 4 gives -32 to 31.75 in quarter steps: 0xF0 is -16 and
            // becomes -4.0. The two integers run from 0 down to -255.
            PalloraAndroid::TestHooks::callNative(kReportService, "sendBeaconUpdate",
                "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;DIIJ)V",
                { input.text(), input.text(), input.text(), input.text(), input.text(), input.text(),
                    input.text(), input.text(), input.text(), double(qint8(input.byte())) / 4,
                    -int(input.byte()), -int(input.byte()), handle() });
            break;
        case 5:
            PalloraAndroid::TestHooks::callNative(kReportService, "signalBeaconsInRange",
                "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V",
                { input.text(), input.text(), input.text(), input.text(), handle() });
            break;
        // Both 5 and 6 land here, so an op of 12 does as well.
        default:
            // Too few arguments, as a mismatched Java side would pass.
            PalloraAndroid::TestHooks::callNative(kReportService, "signalBeaconsInRange",
                "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V",
                { input.text() });
            break;
        }
        // Delivers what the step queued before the next step can destroy the agent concerned.
        QCoreApplication::processEvents();
    }
    // Both region and reported are declared after agents and would be destroyed before it at the
    // end of the scope. Clearing here lets the agents go while what they were given still exists.
    agents.clear();
    // Without a running event loop, processEvents leaves deleteLater requests waiting; sending
    // them here keeps objects of one input out of the next run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Q_UNUSED(reported)
    return 0;
}
