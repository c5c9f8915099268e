/*
 * Tests SecureStorageAndroid with emulated JNI, so no Java machine is needed. The fake Java
 * methods set up by init() record their arguments in m_calls and answer from m_setValueAnswer and
 * m_javaValue, which a test changes before its call. Failures travel the other way: reportError
 * calls the registered native, which leads to errorHandler and the error signal. That path works
 * only after initTestCase has registered the native.
 */
#include "SecureStorageAndroid.h"
#include "SecureStorageMessages.h"

#include "AndroidTestHooks.h"
#include "JniEnvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <memory>

using PalloraAndroid::JniObject;
namespace TestHooks = PalloraAndroid::TestHooks;

namespace {

// These repeat the names and the signature that SecureStorageAndroid.cpp keeps private, and must
// be changed together with them.
const char kActivity[] = "com/terrik/corvala/QmlApplicationActivity";
const char kCallback[] = "com/terrik/corvala/SecureStorageCallback";
const char kErrorHandler[] = "(IJLjava/lang/String;)V";

// Plays the Java side of a failure. The order and types match what the native unpacks: an int, a
// 64-bit handle and a Java string.
QVariant reportError(int identifier, qint64 handle, const QString &message)
{
    return TestHooks::callNative(kCallback, "errorHandler", kErrorHandler,
        { identifier, QVariant::fromValue(handle), QVariant::fromValue(JniObject::fromString(message)) });
}

} // namespace

// The Android back-end over the stand-in: its argument checks, the Java calls, and the native through
// which the Java side reports failures, with handles live, gone and made up.
class TestSecureStorageAndroid : public QObject
{
    Q_OBJECT

    // Every Java call: method name and arguments.
    QList<QPair<QString, QVariantList>> m_calls;
    // What the fake setValue returns; init() sets it back to true, so a test that needs a refusal
    // from Java sets false itself.
    QVariant m_setValueAnswer = true;
    // What the fake value method returns. A null string stands for a missing key and makes the
    // fake report a failure.
    QString m_javaValue;

private slots:
    void initTestCase()
    {
        // Emulation and the callback class have to be in place first, because registerNatives
        // returns JniError when it cannot find the class.
        TestHooks::setEmulated(true);
        TestHooks::defineClass(kCallback);
        PalloraAndroid::JavaVM vm;
        // Success is the JNI version and not zero.
        QCOMPARE(SecureStorageAndroid::registerNatives(&vm), PalloraAndroid::JniVersion1_6);
        QCOMPARE(
            TestHooks::registeredNatives(kCallback), QStringList { "errorHandler (IJLjava/lang/String;)V" });
    }

    // Qt Test runs this before each test function and each data row, so no recorded call or
    // changed answer leaks into the next one.
    void init()
    {
        m_calls.clear();
        m_setValueAnswer = true;
        // clear() makes the string null and not just empty, which the fake value method tests for.
        m_javaValue.clear();
        TestHooks::defineStaticMethod(kActivity, "setValue", "(Ljava/lang/String;Ljava/lang/String;J)Z",
            [this](const JniObject &, const QVariantList &arguments) {
                m_calls.append({ QStringLiteral("setValue"), arguments });
                return m_setValueAnswer;
            });
        TestHooks::defineStaticMethod(kActivity, "value", "(Ljava/lang/String;J)Ljava/lang/String;",
            [this](const JniObject &, const QVariantList &arguments) -> QVariant {
                m_calls.append({ QStringLiteral("value"), arguments });
                // Reports to the handle that came with the call, as the second argument, so the
                // error reaches the back-end that asked.
                if (m_javaValue.isNull()) {
                    // The Java side fails inside the call and reports it before returning null.
                    reportError(1, arguments.value(1).value<qint64>(), QStringLiteral("Key not found"));
                    return QVariant::fromValue(JniObject());
                }
                return QVariant::fromValue(JniObject::fromString(m_javaValue));
            });
    }

    void setValueReachesJava()
    {
        SecureStorageAndroid storage;
        QCOMPARE(storage.keyLength(), 214);
        QCOMPARE(storage.valueLength(), 214);
        QVERIFY(storage.setValue(QJSValue("demo-key"), QJSValue("S3cr3t")));
        QCOMPARE(m_calls.size(), 1);
        const QVariantList arguments = m_calls.first().second;
        QCOMPARE(JniObject::toObject(arguments.value(0)).toString(), QStringLiteral("demo-key"));
        QCOMPARE(JniObject::toObject(arguments.value(1)).toString(), QStringLiteral("S3cr3t"));
        // Zero must stay free as a handle that names no back-end; errorHandlerHandles relies on
        // that.
        QVERIFY(arguments.value(2).value<qint64>() != 0);
        QCOMPARE(arguments.value(2).value<qint64>(), storage.handle());

        // A number value beside a string key goes on as its text; the Java answer is the result.
        m_setValueAnswer = false;
        QVERIFY(!storage.setValue(QJSValue("answer"), QJSValue(42)));
        QCOMPARE(JniObject::toObject(m_calls.last().second.value(1)).toString(), QStringLiteral("42"));
    }

    // Each row gives the operation, its arguments and the expected message, where an empty message
    // means the call is accepted. The lengths 214 and 215 sit on both sides of the limit. Rows for
    // reading leave the value column undefined, as it is not used.
    void checks_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QJSValue>("key");
        QTest::addColumn<QJSValue>("value");
        QTest::addColumn<QString>("error");

        const QString longest(214, QLatin1Char('k'));
        const QString tooLong(215, QLatin1Char('k'));
        QTest::newRow("set: no string") << true << QJSValue(1) << QJSValue(2) << INVALID_DATA_TYPE;
        QTest::newRow("set: empty key") << true << QJSValue("") << QJSValue("v") << EMPTY_KEY;
        QTest::newRow("set: key too long") << true << QJSValue(tooLong) << QJSValue("v") << DATA_TOO_LONG;
        QTest::newRow("set: value too long") << true << QJSValue("k") << QJSValue(tooLong) << DATA_TOO_LONG;
        QTest::newRow("set: longest key and value")
            << true << QJSValue(longest) << QJSValue(longest) << QString();
        QTest::newRow("value: not a string") << false << QJSValue(5) << QJSValue() << INVALID_DATA_TYPE;
        QTest::newRow("value: empty key") << false << QJSValue("") << QJSValue() << EMPTY_DATA;
        QTest::newRow("value: key too long") << false << QJSValue(tooLong) << QJSValue() << DATA_TOO_LONG;
        QTest::newRow("value: longest key") << false << QJSValue(longest) << QJSValue() << QString();
    }

    void checks()
    {
        QFETCH(bool, set);
        QFETCH(QJSValue, key);
        QFETCH(QJSValue, value);
        QFETCH(QString, error);

        SecureStorageAndroid storage;
        QSignalSpy errors(&storage, &SecureStorageInterface::error);
        // With a value at hand the fake reports no failure of its own, so each error counted below
        // comes from the argument checks.
        m_javaValue = QStringLiteral("stored");
        if (set) {
            // init() left the Java answer at true, so false can only come from a refusal.
            QCOMPARE(storage.setValue(key, value), error.isEmpty());
        } else {
            const QJSValue result = storage.value(key);
            // Undefined marks a refused key; an accepted one gives the text from Java.
            QCOMPARE(result.isUndefined(), !error.isEmpty());
        }
        if (error.isEmpty()) {
            QCOMPARE(errors.count(), 0);
            QCOMPARE(m_calls.size(), 1);
        } else {
            QCOMPARE(errors.count(), 1);
            QCOMPARE(errors.first().first().toString(), error);
            // Nothing refused reaches the Java side.
            QCOMPARE(m_calls.size(), 0);
        }
    }

    // The whole chain runs inside one call: value() enters the fake, the fake calls the native,
    // and the native emits error() on the same thread. No event loop runs in between, so the
    // message must be there as soon as value() returns.
    void javaFailureArrivesBeforeValueReturns()
    {
        SecureStorageAndroid storage;
        QStringList seen;
        connect(
            &storage, &SecureStorageInterface::error, this, [&](const QString &message) { seen << message; });
        const QJSValue result = storage.value(QJSValue("missing"));
        QCOMPARE(seen, QStringList { QStringLiteral("Key not found") });
        // A failed read gives an empty string and not undefined, because the key itself passed the
        // checks.
        QVERIFY(result.isString());
        QCOMPARE(result.toString(), QString());

        m_javaValue = QStringLiteral("S3cr3t");
        QCOMPARE(storage.value(QJSValue("there")).toString(), QStringLiteral("S3cr3t"));
    }

    // Only the row with identifier 1 and a live handle may be delivered; each other row changes
    // one of the two.
    void errorHandlerHandles_data()
    {
        QTest::addColumn<int>("identifier");
        QTest::addColumn<int>("handleKind"); // 0 live, 1 zero, 2 made up, 3 of a destroyed back-end
        QTest::addColumn<bool>("delivered");

        QTest::newRow("live") << 1 << 0 << true;
        QTest::newRow("identifier 2") << 2 << 0 << false;
        QTest::newRow("zero handle") << 1 << 1 << false;
        QTest::newRow("made-up handle") << 1 << 2 << false;
        QTest::newRow("destroyed back-end") << 1 << 3 << false;
    }

    void errorHandlerHandles()
    {
        QFETCH(int, identifier);
        QFETCH(int, handleKind);
        QFETCH(bool, delivered);

        SecureStorageAndroid storage;
        // The spy watches storage in every row, so a report for a foreign handle that ended up
        // here would be counted.
        QSignalSpy errors(&storage, &SecureStorageInterface::error);
        qint64 handle = storage.handle();
        // Kind 2 passes the object's address, which must not work as a handle: handles are looked
        // up and not turned into pointers.
        if (handleKind == 1)
            handle = 0;
        else if (handleKind == 2)
            handle = qint64(reinterpret_cast<quintptr>(&storage));
        else if (handleKind == 3) {
            // gone is destroyed at the end of this block, so its handle has left the registry
            // before the report is sent.
            auto gone = std::make_unique<SecureStorageAndroid>();
            handle = gone->handle();
        }
        reportError(identifier, handle, QStringLiteral("Failed"));
        QCOMPARE(errors.count(), delivered ? 1 : 0);
    }

    void nativesFromSeveralThreads()
    {
        // Back-ends come and go on this thread while reports arrive from others.
        std::atomic<bool> stop { false };
        // This back-end stays alive while the threads start, so that the first reports have a
        // receiver.
        auto live = std::make_unique<SecureStorageAndroid>();
        std::atomic<qint64> handle { live->handle() };
        std::atomic<int> delivered { 0 };
        // A direct connection runs the lambda in the reporting thread, without an event loop.
        // Several threads may be in it at once, hence the atomic counter.
        connect(
            live.get(), &SecureStorageInterface::error, this, [&] { ++delivered; }, Qt::DirectConnection);

        QList<QThread *> threads;
        for (int i = 0; i < 4; ++i) {
            threads << QThread::create([&] {
                // Reads the handle afresh each time, so a report may come before, during or after
                // the destruction of the back-end it names.
                while (!stop)
                    reportError(1, handle, QStringLiteral("Failed"));
            });
            threads.last()->start();
        }
        // Makes sure that reports really get through from the other threads before the churn
        // begins.
        QTRY_VERIFY_WITH_TIMEOUT(delivered > 10, 10000);
        // Each round publishes a new handle and destroys its back-end at once, while the threads
        // keep reporting to it. Nothing is connected to these back-ends, so they add nothing to
        // delivered.
        for (int round = 0; round < 200; ++round) {
            auto next = std::make_unique<SecureStorageAndroid>();
            handle = next->handle();
            next.reset();
        }
        // Destroyed while the threads still run; stop is set only afterwards.
        live.reset();
        stop = true;
        for (QThread *thread : threads) {
            // The threads use the locals by reference, so they must have ended before this
            // function returns.
            QVERIFY(thread->wait(10000));
            delete thread;
        }
    }
};

// A QCoreApplication is enough, as nothing here needs a window system.
QTEST_GUILESS_MAIN(TestSecureStorageAndroid)
#include "tst_securestorageandroid.moc"
