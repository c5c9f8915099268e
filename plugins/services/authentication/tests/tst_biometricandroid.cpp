/*
 * Drives the Android back-end through BiometricAuthenticator against an emulated Java side. The
 * fake activity methods set up in initTestCase() record each dialog request and answer the
 * availability questions. A test calls authenticate(), takes the handle from the recorded request
 * and reports a result for it from the Android thread, as the real dialog would. It then lets the
 * event loop run and checks which signal came, and on which thread.
 */
#include "BiometricAuthenticator.h"
#include "BiometricAuthenticatorAndroid.h"

#include "AndroidTestHooks.h"
#include "JniEnvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

using PalloraAndroid::JniObject;
namespace TestHooks = PalloraAndroid::TestHooks;

namespace {

const char kActivity[] = "com/terrik/corvala/QmlApplicationActivity";
const char kDialog[] = "com/terrik/corvala/FingerprintAuthenticationDialogFragment";

// The dialog's report as the Java side makes it: on the Android UI thread.
void reportFromAndroidThread(int result, qint64 handle)
{
    // Captures by copy, as the task runs on another thread.
    PalloraAndroid::runOnAndroidThread([=] {
        TestHooks::callNative(
            kDialog, "authenticationCompleteInvoked", "(IJ)V", { result, QVariant::fromValue(handle) });
    });
    // Once this returns the native has run, but a signal it queued to the test's thread may still
    // be waiting, so callers must process events before they check.
    TestHooks::waitForAndroidThread();
}

} // namespace

// The Android back-end under the QML-facing singleton: the dialog's texts, its outcomes arriving from
// the Android UI thread, the availability questions, and handles that name no back-end.
class TestBiometricAndroid : public QObject
{
    Q_OBJECT

    QList<QVariantList> m_dialogs;
    // The answer of the fake getErrorMessage; the fake reads it on each call, so a test can change
    // it at any time.
    int m_errorCode = 0;

    // Position 6 is the seventh argument of the Java call, after the six texts. Gives 0 when no
    // dialog was asked for.
    qint64 lastHandle() const { return m_dialogs.isEmpty() ? 0 : m_dialogs.last().value(6).value<qint64>(); }

private slots:
    // Runs once before all tests. The dialog's class has to exist before registerNatives() can
    // attach the native to it, and the activity's methods before a back-end calls them.
    void initTestCase()
    {
        TestHooks::setEmulated(true);
        TestHooks::defineClass(kDialog);
        PalloraAndroid::JavaVM vm;
        QCOMPARE(BiometricAuthenticatorAndroid::registerNatives(&vm), PalloraAndroid::JniVersion1_6);
        TestHooks::defineStaticMethod(kActivity, "authenticate",
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
            "Ljava/lang/String;J)V",
            [this](const JniObject &, const QVariantList &arguments) {
                // Keeps the six Java strings as QStrings and the handle as it came, so one entry
                // of m_dialogs is one complete request.
                QVariantList texts;
                for (int i = 0; i < 6; ++i)
                    texts << JniObject::toObject(arguments.value(i)).toString();
                texts << arguments.value(6);
                m_dialogs << texts;
                return QVariant();
            });
        TestHooks::defineStaticMethod(kActivity, "fingerprintSupported", "()Z",
            [](const JniObject &, const QVariantList &) { return true; });
        TestHooks::defineStaticMethod(kActivity, "fingerprintActivated", "()Z",
            [](const JniObject &, const QVariantList &) { return false; });
        TestHooks::defineStaticMethod(kActivity, "getErrorMessage", "()I",
            [this](const JniObject &, const QVariantList &) { return m_errorCode; });
    }

    // Runs before every test and every data row, so lastHandle() cannot return the handle of an
    // earlier one.
    void init() { m_dialogs.clear(); }

    void dialogTexts()
    {
        BiometricAuthenticator authenticator;
        authenticator.authenticate();
        QCOMPARE(m_dialogs.size(), 1);
        QCOMPARE(m_dialogs.last().mid(0, 6),
            (QVariantList { "Sign in", "Cancel", "Confirm fingerprint to continue", "Touch Sensor",
                "Fingerprint not recognized. Try again", "Fingerprint Recognized" }));
        // Zero is the handle that names no back-end, so a live one must never send it.
        QVERIFY(lastHandle() != 0);

        // A custom message replaces only the prompt at position 2.
        authenticator.setMessage(QStringLiteral("Pay"));
        authenticator.authenticate();
        QCOMPARE(m_dialogs.last().value(2).toString(), QStringLiteral("Pay"));
        QCOMPARE(authenticator.getMessage(), QStringLiteral("Pay"));
    }

    void outcomesFromTheAndroidThread_data()
    {
        QTest::addColumn<int>("result");
        // The reasons start at 0, so -1 is free to mean that no rejection is expected.
        QTest::addColumn<int>("reason"); // -1: accepted

        QTest::newRow("recognised") << 0 << -1;
        QTest::newRow("cancelled") << 1 << int(BiometricAuthenticator::CancelledByUser);
        QTest::newRow("invalid credentials") << 2 << int(BiometricAuthenticator::InValidCredentials);
        // The Java result is not simply cast to a reason: 3 must arrive as UserFallback, which is
        // 4, while reason 3 is BiometricNotConfigured. An unknown code such as 5 ends up as
        // UserFallback too.
        QTest::newRow("sensor error") << 3 << int(BiometricAuthenticator::UserFallback);
        QTest::newRow("unknown code") << 5 << int(BiometricAuthenticator::UserFallback);
    }

    void outcomesFromTheAndroidThread()
    {
        QFETCH(int, result);
        QFETCH(int, reason);

        BiometricAuthenticator authenticator;
        // Lists rather than flags, so that a repeated signal is counted, with the thread on which
        // each handler ran.
        QList<QThread *> acceptedOn;
        QList<QPair<int, QThread *>> rejectedOn;
        connect(&authenticator, &BiometricAuthenticator::accepted, this,
            [&] { acceptedOn << QThread::currentThread(); });
        connect(
            &authenticator, &BiometricAuthenticator::rejected, this, [&](BiometricAuthenticator::Reason why) {
                rejectedOn << qMakePair(int(why), QThread::currentThread());
            });
        authenticator.authenticate();
        reportFromAndroidThread(result, lastHandle());
        if (reason < 0) {
            QTRY_COMPARE(acceptedOn.size(), 1);
            QCOMPARE(acceptedOn.first(), QThread::currentThread());
        } else {
            QTRY_COMPARE(rejectedOn.size(), 1);
            QCOMPARE(rejectedOn.first(), qMakePair(reason, QThread::currentThread()));
        }
        // Delivers whatever is still queued: a second signal, or one of the other kind, would
        // raise the sum above 1.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(acceptedOn.size() + rejectedOn.size(), 1);
    }

    void handlesThatNameNoBackEnd_data()
    {
        QTest::addColumn<int>("kind"); // 0 zero, 1 made up, 2 of a destroyed back-end
        QTest::newRow("zero") << 0;
        QTest::newRow("made up") << 1;
        QTest::newRow("destroyed") << 2;
    }

    void handlesThatNameNoBackEnd()
    {
        QFETCH(int, kind);
        BiometricAuthenticator authenticator;
        QSignalSpy accepted(&authenticator, &BiometricAuthenticator::accepted);
        qint64 handle = 0;
        if (kind == 1) {
            // The address of a live object: a handle is looked up, never cast back to a pointer,
            // so this must find nothing.
            handle = qint64(reinterpret_cast<quintptr>(&authenticator));
        } else if (kind == 2) {
            // The handle is read while the back-end lives; the object is destroyed at the end of
            // this block, before the report is made.
            auto gone = std::make_unique<BiometricAuthenticator>();
            gone->authenticate();
            handle = lastHandle();
        }
        // Result 0 means recognised, so a handle that wrongly resolved could show up as
        // accepted().
        reportFromAndroidThread(0, handle);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(accepted.count(), 0);
    }

    void availability_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("0") << 0 << "No Error";
        QTest::newRow("1") << 1 << "Biometric not available";
        QTest::newRow("2") << 2 << "Biometric not activated";
        QTest::newRow("3") << 3 << "Biometric permission is not enabled";
    }

    void availability()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        BiometricAuthenticator authenticator;
        QVERIFY(authenticator.supported());
        QVERIFY(!authenticator.activated());
        // init() does not reset the code, and the previous row left it at 9, so each row sets its
        // own before asking.
        m_errorCode = code;
        QCOMPARE(authenticator.errorMessage(), message);
        // An unknown code keeps the last text.
        m_errorCode = 9;
        QCOMPARE(authenticator.errorMessage(), message);
    }
};

// No window is needed, but the queued signals need the event loop of a QCoreApplication.
QTEST_GUILESS_MAIN(TestBiometricAndroid)
#include "tst_biometricandroid.moc"
