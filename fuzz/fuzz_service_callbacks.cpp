// The device services' natives as the Java side calls them: secure storage's errorHandler, the
// fingerprint dialog's authenticationCompleteInvoked and the notification receiver's triggerInvoked,
// with identifiers, results, ids, messages and handles from the input, while back-ends come and go.
// Handles name a live back-end, a destroyed one, zero or a made-up number. A report for a live
// back-end must reach it exactly once; nothing else may reach anything.
#include "BiometricAuthenticatorAndroid.h"
#include "LocalNotificationsAndroid.h"
#include "SecureStorageAndroid.h"

#include "FuzzSupport.h"

#include "AndroidStandIn.h"
#include "AndroidTestHooks.h"
#include "JniEnvironment.h"

#include <QCoreApplication>

#include <cstdint>
#include <memory>
#include <vector>

using PalloraAndroid::JniObject;
namespace TestHooks = PalloraAndroid::TestHooks;

namespace {

// Plays a short program read from the input: its steps create back-ends, destroy them, run pending
// events or call one of three Java natives with a chosen handle. Each live back-end counts the
// signals it emits, and after a native call the count of the addressed one is compared with what
// its kind and the value call for. The class names serve twice, first to define the emulated
// classes and then to call their natives, so both uses must stay the same.
const char kCallbackClass[] = "com/terrik/corvala/SecureStorageCallback";
const char kDialogClass[] = "com/terrik/corvala/FingerprintAuthenticationDialogFragment";
const char kReceiverClass[] = "com/terrik/corvala/NotificationReceiver";

// Lives on the heap behind a unique_ptr, because the counting lambdas keep its address while the
// vector of live back-ends grows and shrinks. The handle is a copy, so it can still be read
// without asking the object.
struct Backend
{
    int kind = 0; // 0 secure storage, 1 authenticator, 2 notifications
    std::unique_ptr<QObject> object;
    qint64 handle = 0;
    int reports = 0;
};

// Past the end byte() gives 0, so a step cut short by the end of the input still runs, with zeros
// for what is lacking.
class Reader
{
public:
    Reader(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    { }

    bool atEnd() const { return m_offset >= m_size; }
    uint8_t byte() { return atEnd() ? 0 : m_data[m_offset++]; }
    // Takes eight bytes, the highest first: six zeros, then 1 and 2, give 258. Shifting an
    // unsigned value keeps a set top bit from overflowing a signed one.
    qint64 number()
    {
        quint64 value = 0;
        for (int i = 0; i < 8; ++i)
            value = (value << 8) | byte();
        return qint64(value);
    }
    QString text()
    {
        // At most 31 bytes: a length byte of 35 asks for 3. The text is shorter if the input ends
        // first.
        const int length = byte() % 32;
        QByteArray bytes;
        for (int i = 0; i < length && !atEnd(); ++i)
            bytes.append(char(byte()));
        return QString::fromUtf8(bytes);
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_offset = 0;
};

// Runs its body on the first input only. Emulation is switched on and the classes are defined
// before the natives are registered on them; each registration reports success by returning the
// JNI version.
void setUp()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    FuzzSupport::initialize();
    TestHooks::setEmulated(true);
    PalloraAndroid::JavaVM vm;
    for (const char *javaClass : { kCallbackClass, kDialogClass, kReceiverClass })
        TestHooks::defineClass(javaClass);
    if (SecureStorageAndroid::registerNatives(&vm) != PalloraAndroid::JniVersion1_6
        || BiometricAuthenticatorAndroid::registerNatives(&vm) != PalloraAndroid::JniVersion1_6
        || LocalNotificationsAndroid::registerNatives(&vm) != PalloraAndroid::JniVersion1_6)
        FuzzSupport::fail("registering the natives", QString());
}

// The handle is read while the concrete type is still known, since the object is then kept as a
// plain QObject.
Backend makeBackend(int kind)
{
    Backend backend;
    backend.kind = kind;
    if (kind == 0) {
        auto storage = std::make_unique<SecureStorageAndroid>();
        backend.handle = storage->handle();
        backend.object = std::move(storage);
    } else if (kind == 1) {
        auto authenticator = std::make_unique<BiometricAuthenticatorAndroid>();
        backend.handle = authenticator->handle();
        backend.object = std::move(authenticator);
    } else {
        auto notifications = std::make_unique<LocalNotificationsAndroid>();
        backend.handle = notifications->handle();
        backend.object = std::move(notifications);
    }
    return backend;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    setUp();
    Reader input(data, size);
    std::vector<std::unique_ptr<Backend>> live;
    std::vector<qint64> destroyed;

    // Counts what reaches each live back-end, on whichever thread it was emitted.
    auto watch = [](Backend *backend) {
        QObject *object = backend->object.get();
        // Connected without a receiver object, the lambda runs directly in the emitting thread.
        // Accepted and rejected share one count, so an authenticator that emitted both for one
        // call would show 2 and fail.
        auto count = [backend] { ++backend->reports; };
        if (auto storage = qobject_cast<SecureStorageAndroid *>(object))
            QObject::connect(storage, &SecureStorageInterface::error, count);
        else if (auto authenticator = qobject_cast<BiometricAuthenticatorAndroid *>(object)) {
            QObject::connect(authenticator, &BiometricAuthenticatorInterface::accepted, count);
            QObject::connect(authenticator, &BiometricAuthenticatorInterface::rejected, count);
        } else if (auto notifications = qobject_cast<LocalNotificationsAndroid *>(object))
            QObject::connect(notifications, &LocalNotificationsInterface::triggered, count);
    };

    for (int step = 0; step < 64 && !input.atEnd(); ++step) {
        // 0 creates, 1 destroys, 2 to 4 call a native and 5 runs events; a byte of 14 gives 2, the
        // storage error.
        const uint8_t op = input.byte() % 6;
        if (op == 0) {
            live.push_back(std::make_unique<Backend>(makeBackend(input.byte() % 3)));
            watch(live.back().get());
            continue;
        }
        if (op == 1) {
            if (!live.empty()) {
                const size_t index = input.byte() % live.size();
                // The handle is saved before the erase, which destroys the back-end; later steps
                // can then call with a handle whose object is gone.
                destroyed.push_back(live[index]->handle);
                live.erase(live.begin() + long(index));
            }
            continue;
        }
        if (op == 5) {
            QCoreApplication::processEvents();
            continue;
        }

        // A native: which handle it carries.
        Backend *target = nullptr;
        qint64 handle = 0;
        // One byte makes two choices: the remainder by 4 picks the sort of handle, the quotient
        // the entry. With three destroyed back-ends, 9 gives sort 1 and entry 2. Without an entry
        // to pick, the handle stays 0.
        const uint8_t choice = input.byte();
        switch (choice % 4) {
        case 0:
            if (!live.empty()) {
                target = live[choice / 4 % live.size()].get();
                handle = target->handle;
            }
            break;
        case 1:
            handle = destroyed.empty() ? 0 : destroyed[choice / 4 % destroyed.size()];
            break;
        case 2:
            handle = 0;
            break;
        default:
            handle = input.number();
            break;
        }
        const bool onAndroidThread = input.byte() & 1;
        // Read as signed, so 255 becomes -1 and negative results are tried too.
        const int value = int(int8_t(input.byte()));
        // Read for every native, although only errorHandler passes it on, so the input has the
        // same layout for all three.
        const QString message = input.text();
        const int before = target ? target->reports : 0;

        bool expected = false;
        std::function<void()> call;
        if (op == 2) {
            // Storage must report for the value 1 alone, whereas the other two kinds must report
            // for any value. A live handle of the wrong kind must cause no report.
            expected = target && target->kind == 0 && value == 1;
            // Captures by value, as the call may run on the Android thread. The arguments follow
            // the JNI signature: int, long, then the string.
            call = [=] {
                TestHooks::callNative(kCallbackClass, "errorHandler", "(IJLjava/lang/String;)V",
                    { value, QVariant::fromValue(handle),
                        QVariant::fromValue(JniObject::fromString(message)) });
            };
        } else if (op == 3) {
            expected = target && target->kind == 1;
            call = [=] {
                TestHooks::callNative(kDialogClass, "authenticationCompleteInvoked", "(IJ)V",
                    { value, QVariant::fromValue(handle) });
            };
        } else {
            expected = target && target->kind == 2;
            call = [=] {
                TestHooks::callNative(
                    kReceiverClass, "triggerInvoked", "(IJ)V", { value, QVariant::fromValue(handle) });
            };
        }
        if (onAndroidThread) {
            PalloraAndroid::runOnAndroidThread(call);
            // Without this wait the count could be read before the other thread has made the call.
            TestHooks::waitForAndroidThread();
        } else {
            call();
        }
        // Only the difference counts, as the target may hold reports from earlier steps.
        const int reached = target ? target->reports - before : 0;
        if (reached != (expected ? 1 : 0))
            FuzzSupport::fail("a report reached the wrong back-end, or none",
                QStringLiteral("op %1 value %2 reached %3").arg(op).arg(value).arg(reached));
    }
    // Delivers what is still queued while the remaining back-ends are alive, so that it does not
    // run into the next input.
    QCoreApplication::processEvents();
    return 0;
}
