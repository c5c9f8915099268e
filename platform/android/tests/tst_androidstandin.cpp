/*
 * Checks the emulated Android side by scripting it through TestHooks and reading the effects back
 * through the calls application code would use. The scripted state is global, so it is reset
 * before each test function and data row, and each test builds what it needs from there. Work
 * handed to the Android UI thread runs asynchronously; tests wait for that thread before they read
 * what its tasks wrote. Many expected values differ on purpose from the false, 0 or null of a
 * failed lookup, so that a miss cannot pass for a hit.
 */
#include "AndroidStandIn.h"
#include "AndroidTestHooks.h"
#include "JniEnvironment.h"

#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace PalloraAndroid;

namespace {

// Records every result it is handed, with whether it ran on the Android UI thread.
class RecordingReceiver : public ActivityResultReceiver
{
public:
    struct Result
    {
        int requestCode;
        int resultCode;
        // Holds the text of the delivered reference, taken at delivery. A null reference gives a
        // null string.
        QString data;
        bool onAndroidThread;
    };

    void handleActivityResult(int requestCode, int resultCode, const JniObject &data) override
    {
        // The vector has no lock of its own. Tests read it from their own thread only after
        // deliverActivityResult() has returned.
        results.push_back({ requestCode, resultCode, data.toString(), TestHooks::isAndroidThread() });
    }

    std::vector<Result> results;
};

} // namespace

class TestAndroidStandIn : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and again for every data row, so a permission
    // or class scripted by one cannot reach the next.
    void init() { TestHooks::reset(); }
    void cleanupTestCase() { TestHooks::reset(); }

    // Pins down the answers right after a reset, with nothing scripted. Other tests build on these
    // defaults.
    void desktopAnswers()
    {
        QVERIFY(!isEmulated());
        QCOMPARE(androidSdkVersion(), 0);
        QVERIFY(!androidActivity().isValid());
        // A permission nobody has set counts as granted. permissionDialog() relies on this for its
        // audio permission.
        QCOMPARE(checkPermission(QStringLiteral("android.permission.CAMERA")), PermissionResult::Granted);

        // No Java side: lookups fail the way JNI lookups do.
        QVERIFY(!JniObject::callStaticObjectMethod(
            "org/qtproject/qt5/android/QtNative", "activity", "()Landroid/app/Activity;")
                     .isValid());
        QCOMPARE(
            JniObject::callStaticMethod<bool>("com/terrik/corvala/QmlApplicationActivity", "isAppInstalled",
                "(Ljava/lang/String;)Z", JniObject::fromString(QStringLiteral("org.example"))),
            false);
        // Tests for a null string, not just an empty one: the failed lookup gives a null
        // reference, and its toString() returns a default QString.
        QVERIFY(JniObject::getStaticObjectField("android/os/Build", "MODEL", "Ljava/lang/String;")
                    .toString()
                    .isNull());
        // Member access on a null reference returns early with an invalid variant, which converts
        // to 0 here and to a null object in the next check.
        QCOMPARE(JniObject().getField<int>("densityDpi"), 0);
        QVERIFY(!JniObject().callObjectMethod("getResources", "()Landroid/content/res/Resources;").isValid());
        // The checkPermission() call above must not count as a request.
        QVERIFY(TestHooks::permissionRequests().isEmpty());
    }

    void strings()
    {
        const JniObject text = JniObject::fromString(QStringLiteral("héllo"));
        QVERIFY(text.isValid());
        QCOMPARE(text.className(), QByteArray("java/lang/String"));
        QCOMPARE(text.toString(), QStringLiteral("héllo"));
        // A string variant is wrapped as a string object, while the number in the next check is
        // neither string nor reference and gives null.
        QCOMPARE(JniObject::toObject(QStringLiteral("x")).toString(), QStringLiteral("x"));
        QVERIFY(!JniObject::toObject(QVariant(3)).isValid());

        // An object without its own toString() reads like java.lang.Object's.
        const JniObject plain = JniObject::create("android/os/Bundle");
        // Only the prefix is compared, because the part after the @ is the address of the object's
        // data and changes between runs. The slashes of the class name appear as dots.
        QVERIFY(plain.toString().startsWith(QLatin1String("android.os.Bundle@")));
    }

    // When scriptAnswer is false, the answer column is not used; its 0 only fills the row.
    void permissionDialog_data()
    {
        QTest::addColumn<bool>("scriptAnswer");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("expected");

        QTest::newRow("user grants") << true << int(PermissionResult::Granted)
                                     << int(PermissionResult::Granted);
        QTest::newRow("user refuses")
            << true << int(PermissionResult::Denied) << int(PermissionResult::Denied);
        QTest::newRow("dialog dismissed") << false << 0 << int(PermissionResult::Denied);
    }

    void permissionDialog()
    {
        QFETCH(bool, scriptAnswer);
        QFETCH(int, answer);
        QFETCH(int, expected);

        const QString camera = QStringLiteral("android.permission.CAMERA");
        const QString audio = QStringLiteral("android.permission.RECORD_AUDIO");
        // Camera starts out denied, so a granted result can only come from the scripted answer.
        // Audio is left at its default.
        TestHooks::setPermission(camera, PermissionResult::Denied);
        if (scriptAnswer)
            TestHooks::setRequestAnswer(camera, static_cast<PermissionResult>(answer));
        QCOMPARE(checkPermission(camera), PermissionResult::Denied);
        QCOMPARE(checkPermission(audio), PermissionResult::Granted);

        // One call asks for both permissions, and the result has an entry for each, including the
        // one already granted. The 1234 is just a recognisable number to read back through
        // lastRequestTimeout().
        const auto answers = requestPermissionsSync({ camera, audio }, 1234);
        QCOMPARE(answers.size(), 2);
        QCOMPARE(int(answers.value(camera)), expected);
        QCOMPARE(answers.value(audio), PermissionResult::Granted);
        // The answer also has to become the stored state, so a later check agrees with what the
        // request returned.
        QCOMPARE(int(checkPermission(camera)), expected);
        // The outer list has one entry per request and the inner one the permissions asked for, so
        // this expects a single request with both names in order.
        QCOMPARE(TestHooks::permissionRequests(), (QList<QStringList> { { camera, audio } }));
        QCOMPARE(TestHooks::lastRequestTimeout(), 1234);
    }

    void scriptedJavaSide()
    {
        TestHooks::setSdkVersion(29);
        TestHooks::setEmulated(true);
        TestHooks::defineStaticField("android/os/Build", "VERSION_CODE", 7);
        TestHooks::defineStaticMethod(
            "org/example/Calc", "add", "(II)I", [](const JniObject &self, const QVariantList &arguments) {
                // Returning -1 for a valid self makes the expected 5 prove two things: a static
                // call passes a null object, and both arguments arrive, 2 + 3.
                return QVariant(
                    self.isValid() ? -1 : arguments.value(0).toInt() + arguments.value(1).toInt());
            });

        QVERIFY(isEmulated());
        QCOMPARE(androidSdkVersion(), 29);
        QCOMPARE(JniObject::getStaticField<int>("android/os/Build", "VERSION_CODE"), 7);
        QCOMPARE(JniObject::callStaticMethod<int>("org/example/Calc", "add", "(II)I", 2, 3), 5);
        // The signature is part of the method's identity, as for JNI.
        QCOMPARE(JniObject::callStaticMethod<int>("org/example/Calc", "add", "(JJ)J", 2, 3), 0);
        // An unknown class ends like an unknown signature: the invalid variant converts to 0.
        QCOMPARE(JniObject::callStaticMethod<int>("org/example/Other", "add", "(II)I", 2, 3), 0);

        JniObject object = JniObject::create("org/example/Thing");
        object.setField("count", 4);
        // Reading the class name from self shows that the method receives the object it was called
        // on. The string it returns comes back to the caller as a string object.
        object.setMethod("name", "()Ljava/lang/String;", [](const JniObject &self, const QVariantList &) {
            return QVariant(QString::fromLatin1(self.className()));
        });
        QCOMPARE(object.getField<int>("count"), 4);
        QCOMPARE(object.callObjectMethod("name", "()Ljava/lang/String;").toString(),
            QStringLiteral("org/example/Thing"));
        // Copies are references to the same Java object.
        JniObject alias = object;
        // Copying a JniObject copies a shared pointer, so the 5 written through the alias replaces
        // the 4 seen through the original.
        alias.setField("count", 5);
        QCOMPARE(object.getField<int>("count"), 5);

        // Drops what the test scripted: the static field that answered 7 now reads 0, as a failed
        // lookup does.
        TestHooks::reset();
        QVERIFY(!isEmulated());
        QCOMPARE(JniObject::getStaticField<int>("android/os/Build", "VERSION_CODE"), 0);
    }

    void constructorsAndNatives()
    {
        // setField() takes the world mutex, so this constructor depends on construct() having
        // released it before the call.
        TestHooks::defineConstructor("org/example/Counter", "(I)V", [](const QVariantList &arguments) {
            JniObject counter = JniObject::create("org/example/Counter");
            counter.setField("start", arguments.value(0));
            return counter;
        });
        const JniObject counter = JniObject::newObject("org/example/Counter", "(I)V", 7);
        QCOMPARE(counter.className(), QByteArray("org/example/Counter"));
        QCOMPARE(counter.getField<int>("start"), 7);
        // Only the (I)V constructor was defined. The class being known is not enough; the
        // signature must match as well.
        QVERIFY(!JniObject::newObject("org/example/Counter", "(J)V", qint64(7)).isValid());

        PalloraAndroid::JavaVM vm;
        PalloraAndroid::JniEnvironment *environment = nullptr;
        QCOMPARE(vm.getEnv(&environment, PalloraAndroid::JniVersion1_4), PalloraAndroid::JniOk);
        // The class was defined with slashes and is found here by its dotted name.
        QVERIFY(environment->findClass("org.example.Counter"));
        QVERIFY(!environment->findClass("org/example/Missing"));

        // The table's length is passed separately on registration, so the count of 1 below must
        // follow if an entry is added.
        const PalloraAndroid::JniNativeMethod natives[] = {
            { "c_twice", "(J)J",
                [](const JniObject &, const QVariantList &arguments) {
                    return QVariant(arguments.value(0).value<qint64>() * 2);
                } },
        };
        // Natives can only be registered on a class the Java side knows, so the same table is
        // refused for one class and accepted for the other.
        QVERIFY(!environment->registerNatives("org/example/Missing", natives, 1));
        QVERIFY(environment->registerNatives("org/example/Counter", natives, 1));
        QCOMPARE(TestHooks::registeredNatives("org/example/Counter"), QStringList { "c_twice (J)J" });

        // Java calls natives on threads of its own; a library, once loaded, keeps its natives.
        TestHooks::reset();
        // Written by the other thread through a reference, so join() has to come before it is
        // read.
        QVariant twice;
        std::thread java(
            [&] { twice = TestHooks::callNative("org/example/Counter", "c_twice", "(J)J", { qint64(21) }); });
        java.join();
        QCOMPARE(twice.value<qint64>(), qint64(42));
        QVERIFY(!TestHooks::callNative("org/example/Counter", "c_twice", "(I)I", { 21 }).isValid());

        // With the environment gone, getEnv() must also overwrite the pointer obtained earlier
        // with null, so that a caller cannot go on using the old one.
        TestHooks::setJavaEnvironmentAvailable(false);
        QCOMPARE(vm.getEnv(&environment, PalloraAndroid::JniVersion1_4), PalloraAndroid::JniError);
        QCOMPARE(environment, nullptr);
    }

    void device()
    {
        TestHooks::setBuild(QStringLiteral("Pixel 5"), QStringLiteral("Google"));
        TestHooks::setDisplayMetrics(420, 1080, 1920);
        TestHooks::setLocaleList(QStringLiteral("[de_DE,en_US]"));

        // The values given to setBuild() are read as static fields of android/os/Build, the same
        // way application code reaches them.
        QCOMPARE(
            JniObject::getStaticObjectField("android/os/Build", "MODEL", "Ljava/lang/String;").toString(),
            QStringLiteral("Pixel 5"));
        QCOMPARE(JniObject::getStaticObjectField("android/os/Build", "MANUFACTURER", "Ljava/lang/String;")
                     .toString(),
            QStringLiteral("Google"));

        // With device data set, QtNative hands out a real activity, where desktopAnswers() got a
        // null one.
        const JniObject activity = JniObject::callStaticObjectMethod(
            "org/qtproject/qt5/android/QtNative", "activity", "()Landroid/app/Activity;");
        QVERIFY(activity.isValid());
        QCOMPARE(androidActivity().className(), activity.className());
        // The metrics are reached through two chained calls. If either gave a null reference, the
        // chain would not fail but end in 0 for all three fields, which the values below would
        // catch.
        const JniObject metrics
            = activity.callObjectMethod("getResources", "()Landroid/content/res/Resources;")
                  .callObjectMethod("getDisplayMetrics", "()Landroid/util/DisplayMetrics;");
        QCOMPARE(metrics.getField<int>("densityDpi"), 420);
        QCOMPARE(metrics.getField<int>("widthPixels"), 1080);
        QCOMPARE(metrics.getField<int>("heightPixels"), 1920);

        const JniObject list = JniObject::callStaticObjectMethod(
            "android/os/LocaleList", "getDefault", "()Landroid/os/LocaleList;");
        QCOMPARE(list.toString(), QStringLiteral("[de_DE,en_US]"));
    }

    void androidThreadRunsTasksInOrder()
    {
        QVERIFY(!TestHooks::isAndroidThread());
        std::mutex mutex;
        std::vector<int> order;
        std::vector<bool> onAndroidThread;
        // Null until the first task stores its thread id here.
        std::atomic<Qt::HANDLE> firstThread { nullptr };
        bool sameThread = true;
        for (int i = 0; i < 50; ++i) {
            // The index is captured by value because the loop moves on before a task may run. The
            // rest is captured by reference, so these locals must stay alive until
            // waitForAndroidThread() returns.
            runOnAndroidThread([&, i] {
                std::lock_guard<std::mutex> lock(mutex);
                order.push_back(i);
                onAndroidThread.push_back(TestHooks::isAndroidThread());
                Qt::HANDLE expected = nullptr;
                // The first task finds null, stores its id and skips the comparison. For later
                // tasks the exchange fails and loads the stored id into expected, which is then
                // compared with their own thread.
                if (!firstThread.compare_exchange_strong(expected, QThread::currentThreadId()))
                    sameThread = sameThread && expected == QThread::currentThreadId();
            });
        }
        TestHooks::waitForAndroidThread();

        std::lock_guard<std::mutex> lock(mutex);
        // Checked before the loop below, which indexes 50 elements; a failed QCOMPARE leaves the
        // test function.
        QCOMPARE(int(order.size()), 50);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(order.at(i), i);
        QVERIFY(std::all_of(onAndroidThread.begin(), onAndroidThread.end(), [](bool on) { return on; }));
        QVERIFY(sameThread);
        // Being on one common thread is not enough: it must also differ from the thread that
        // queued the tasks.
        QVERIFY(firstThread.load() != QThread::currentThreadId());
    }

    void permissionDialogOnTheAndroidThread()
    {
        const QString camera = QStringLiteral("android.permission.CAMERA");
        TestHooks::setPermission(camera, PermissionResult::Denied);
        // A granted answer is scripted on purpose. The denied result below then shows that it was
        // not used.
        TestHooks::setRequestAnswer(camera, PermissionResult::Granted);

        QHash<QString, PermissionResult> answers;
        // Has to be announced before the call that logs it. Qt Test also fails the function if the
        // warning never comes, so this line checks that it is given.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("requestPermissionsSync\\(\\) on the Android UI thread"));
        // The task writes to a local by reference, so the wait must follow before answers is read
        // or goes out of scope.
        runOnAndroidThread([&] { answers = requestPermissionsSync({ camera }, 1000); });
        TestHooks::waitForAndroidThread();

        // No dialog: the current state is the answer.
        QCOMPARE(answers.value(camera), PermissionResult::Denied);
        QCOMPARE(checkPermission(camera), PermissionResult::Denied);
        QVERIFY(TestHooks::permissionRequests().isEmpty());
    }

    void intents()
    {
        // Leaves the signature at its default, ()V.
        const JniObject intent = JniObject::newObject("android/content/Intent");
        QVERIFY(intent.isValid());
        QCOMPARE(intent.className(), QByteArray("android/content/Intent"));
        // The setters hand back the intent itself.
        const JniObject same
            = intent.callObjectMethod("setAction", "(Ljava/lang/String;)Landroid/content/Intent;",
                JniObject::fromString(QStringLiteral("android.intent.action.VIEW")));
        // The type is set through the returned reference and read back below through the first
        // one, which shows that both name the same intent.
        same.callObjectMethod("setType", "(Ljava/lang/String;)Landroid/content/Intent;",
            JniObject::fromString(QStringLiteral("text/plain")));
        intent.callObjectMethod("putExtra", "(Ljava/lang/String;Z)Landroid/content/Intent;",
            JniObject::fromString(QStringLiteral("flag")), true);
        intent.callObjectMethod("setData", "(Landroid/net/Uri;)Landroid/content/Intent;",
            TestHooks::uri(QStringLiteral("content://doc/1")));
        // Flags add up rather than replace each other: 1 and then 64 must read back as 65.
        intent.callObjectMethod("addFlags", "(I)Landroid/content/Intent;", 1);
        intent.callObjectMethod("addFlags", "(I)Landroid/content/Intent;", 64);

        QCOMPARE(intent.callObjectMethod("getAction", "()Ljava/lang/String;").toString(),
            QStringLiteral("android.intent.action.VIEW"));
        QCOMPARE(intent.callObjectMethod("getType", "()Ljava/lang/String;").toString(),
            QStringLiteral("text/plain"));
        // The default passed here is false, so true can only be the stored extra.
        QCOMPARE(intent.callMethod<bool>("getBooleanExtra", "(Ljava/lang/String;Z)Z",
                     JniObject::fromString(QStringLiteral("flag")), false),
            true);
        // No extra was stored under this name, so the default of true must come back.
        QCOMPARE(intent.callMethod<bool>("getBooleanExtra", "(Ljava/lang/String;Z)Z",
                     JniObject::fromString(QStringLiteral("other")), true),
            true);
        QCOMPARE(intent.callObjectMethod("getData", "()Landroid/net/Uri;").toString(),
            QStringLiteral("content://doc/1"));
        QCOMPARE(intent.callMethod<int>("getFlags", "()I"), 65);

        // Each intent keeps its own state.
        const JniObject other = JniObject::newObject("android.content.Intent");
        QVERIFY(other.isValid());
        // An action that was never set reads as a null reference, and so as a null string.
        QVERIFY(other.callObjectMethod("getAction", "()Ljava/lang/String;").toString().isNull());
        QCOMPARE(other.callMethod<int>("getFlags", "()I"), 0);

        // The class exists but has no constructor of this signature, which gives null just like
        // the missing class in the next check.
        QVERIFY(!JniObject::newObject(
            "android/content/Intent", "(Ljava/lang/String;)V", JniObject::fromString(QStringLiteral("x")))
                     .isValid());
        QVERIFY(!JniObject::newObject("org/example/Missing").isValid());
    }

    void constants_data()
    {
        QTest::addColumn<QByteArray>("className");
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("value");

        QTest::newRow("result ok") << QByteArray("android/app/Activity") << QByteArray("RESULT_OK") << -1;
        QTest::newRow("result cancelled")
            << QByteArray("android/app/Activity") << QByteArray("RESULT_CANCELED") << 0;
        // The dotted name must lead to the same class as the slashed one in the next row.
        QTest::newRow("read grant, dotted name")
            << QByteArray("android.content.Intent") << QByteArray("FLAG_GRANT_READ_URI_PERMISSION") << 1;
        QTest::newRow("write grant") << QByteArray("android/content/Intent")
                                     << QByteArray("FLAG_GRANT_WRITE_URI_PERMISSION") << 2;
    }

    void constants()
    {
        QFETCH(QByteArray, className);
        QFETCH(QByteArray, field);
        QFETCH(int, value);

        // They belong to the stand-in's own Java side, which a reset keeps.
        TestHooks::reset();
        QCOMPARE(JniObject::getStaticField<int>(className.constData(), field.constData()), value);
        // RESULT_CANCELED is 0, which is also what a failed lookup converts to. Reading the raw
        // variant tells the two apart, since a missing field gives an invalid one.
        QVERIFY(JniObject::getStaticField<QVariant>(className.constData(), field.constData()).isValid());
    }

    void dottedAndSlashedNamesNameOneClass()
    {
        // The field is defined with dots and read with slashes, the method the other way round, so
        // both defining and looking up have to bring names to one form.
        TestHooks::defineStaticField("org.example.Config", "LEVEL", 3);
        TestHooks::defineStaticMethod(
            "org/example/Config", "twice", "(I)I", [](const JniObject &, const QVariantList &arguments) {
                return QVariant(2 * arguments.value(0).toInt());
            });
        QCOMPARE(JniObject::getStaticField<int>("org/example/Config", "LEVEL"), 3);
        QCOMPARE(JniObject::callStaticMethod<int>("org.example.Config", "twice", "(I)I", 4), 8);
        // create() stores the slashed form, whichever form it is given.
        QCOMPARE(JniObject::create("org.example.Config").className(), QByteArray("org/example/Config"));
    }

    void activityResults()
    {
        const JniObject first = JniObject::newObject("android/content/Intent");
        const JniObject second = JniObject::newObject("android/content/Intent");
        RecordingReceiver earlier;
        RecordingReceiver later;
        // Two starts share code 7 but have different receivers, so the deliveries below show which
        // one is chosen. Code 8 is never answered.
        startActivity(first, 7, &earlier);
        startActivity(second, 7, &later);
        startActivity(second, 8, &later);

        const QList<TestHooks::StartedActivity> started = TestHooks::startedActivities();
        QCOMPARE(started.size(), 3);
        QCOMPARE(started.at(0).requestCode, 7);
        // JniObject has no comparison of its own, so the texts are compared. For an object without
        // its own toString(), the text contains the address of the data its copies share.
        QCOMPARE(started.at(0).intent.toString(), first.toString());
        QCOMPARE(started.at(2).requestCode, 8);

        // The latest start with the code gets the result, on the Android UI thread, before delivery returns.
        QVERIFY(TestHooks::deliverActivityResult(7, -1, TestHooks::uri(QStringLiteral("content://a"))));
        QCOMPARE(int(later.results.size()), 1);
        QCOMPARE(later.results.at(0).requestCode, 7);
        QCOMPARE(later.results.at(0).resultCode, -1);
        QCOMPARE(later.results.at(0).data, QStringLiteral("content://a"));
        QVERIFY(later.results.at(0).onAndroidThread);
        // The earlier start with the same code must not receive a copy of the result.
        QVERIFY(earlier.results.empty());

        // Each start takes one result; then the earlier start of the code is the one that waits.
        QVERIFY(TestHooks::deliverActivityResult(7, 0, JniObject()));
        QCOMPARE(int(earlier.results.size()), 1);
        QCOMPARE(earlier.results.at(0).resultCode, 0);
        // Both starts with code 7 have had their result by now, so a third delivery finds no one
        // and returns false. Code 9 was never started.
        QVERIFY(!TestHooks::deliverActivityResult(7, 0, JniObject()));
        QVERIFY(!TestHooks::deliverActivityResult(9, 0, JniObject()));
    }

    void destroyedReceiverGetsNothing()
    {
        auto receiver = std::make_unique<RecordingReceiver>();
        startActivity(JniObject::newObject("android/content/Intent"), 3, receiver.get());
        // Destroys the receiver while its start still waits for a result. Delivery must then
        // report false instead of reaching the dead object.
        receiver.reset();
        QVERIFY(!TestHooks::deliverActivityResult(3, -1, JniObject()));
        // The record of started activities is separate from the waiting receivers: the start stays
        // listed until the reset below.
        QCOMPARE(TestHooks::startedActivities().size(), 1);

        TestHooks::reset();
        QVERIFY(TestHooks::startedActivities().isEmpty());
    }

    void window()
    {
        // Sets the starting window flags to 0x10 and the system UI visibility to 0x2000.
        TestHooks::installWindow(0x10, 0x2000);
        const JniObject window = androidActivity().callObjectMethod("getWindow", "()Landroid/view/Window;");
        QVERIFY(window.isValid());
        // The window is captured by value; the copy refers to the same Java object, so the calls
        // show up in the state read below. From 0x10, adding 128 gives 0x90, and clearing 0x10
        // leaves 128.
        runOnAndroidThread([window] {
            window.callMethod<void>("addFlags", "(I)V", 128);
            window.callMethod<void>("clearFlags", "(I)V", 0x10);
            // The colour is too large for a signed 32-bit int, so it is cast to match the (I)V
            // argument. The recorded value is compared using the same cast.
            window.callMethod<void>("setStatusBarColor", "(I)V", int(0xff102030u));
        });
        TestHooks::waitForAndroidThread();
        const JniObject decorView = window.callObjectMethod("getDecorView", "()Landroid/view/View;");
        QCOMPARE(decorView.callMethod<int>("getSystemUiVisibility", "()I"), 0x2000);
        // Called directly from the test's thread, so the last recorded call must say it did not
        // run on the Android UI thread.
        decorView.callMethod<void>("setSystemUiVisibility", "(I)V", 4);

        QCOMPARE(TestHooks::windowFlags(), 128);
        QCOMPARE(TestHooks::systemUiVisibility(), 4);
        const QList<TestHooks::WindowCall> calls = TestHooks::windowCalls();
        // Only the four setters are recorded; getWindow, getDecorView and getSystemUiVisibility
        // leave no entry. The indexed reads below rely on this count.
        QCOMPARE(calls.size(), 4);
        QCOMPARE(calls.at(0).method, QByteArray("addFlags"));
        QCOMPARE(calls.at(0).value, 128);
        QVERIFY(calls.at(0).onAndroidThread);
        QCOMPARE(calls.at(1).method, QByteArray("clearFlags"));
        QCOMPARE(calls.at(2).method, QByteArray("setStatusBarColor"));
        QCOMPARE(calls.at(2).value, int(0xff102030u));
        QCOMPARE(calls.at(3).method, QByteArray("setSystemUiVisibility"));
        QVERIFY(!calls.at(3).onAndroidThread);

        const JniObject resolver
            = androidActivity().callObjectMethod("getContentResolver", "()Landroid/content/ContentResolver;");
        resolver.callMethod<void>("takePersistableUriPermission", "(Landroid/net/Uri;I)V",
            TestHooks::uri(QStringLiteral("content://doc/2")), 3);
        // The record pairs the text of the URI with the flags passed alongside it.
        QCOMPARE(TestHooks::persistedUriPermissions(),
            (QList<QPair<QString, int>> { { QStringLiteral("content://doc/2"), 3 } }));
    }

    void applicationActivity()
    {
        // The list names the packages that isAppInstalled will report as present.
        TestHooks::installApplicationActivity({ QStringLiteral("com.example.maps") });
        const char *activityClass = "com/terrik/corvala/QmlApplicationActivity";

        QVERIFY(JniObject::callStaticMethod<bool>(activityClass, "isAppInstalled", "(Ljava/lang/String;)Z",
            JniObject::fromString(QStringLiteral("com.example.maps"))));
        // A failed lookup would also give false here; the true result just before is what shows
        // that the method exists.
        QVERIFY(!JniObject::callStaticMethod<bool>(activityClass, "isAppInstalled", "(Ljava/lang/String;)Z",
            JniObject::fromString(QStringLiteral("com.example.other"))));

        // A void call returns nothing to check, so its effect is read from sharedTexts(), which
        // keeps the text and the title in argument order.
        JniObject::callStaticMethod<void>(activityClass, "share", "(Ljava/lang/String;Ljava/lang/String;)V",
            JniObject::fromString(QStringLiteral("some text")),
            JniObject::fromString(QStringLiteral("Share Via")));
        QCOMPARE(TestHooks::sharedTexts(),
            (QList<QPair<QString, QString>> {
                { QStringLiteral("some text"), QStringLiteral("Share Via") } }));
    }

    // A scripted method that throws answers like a failed call and leaves its exception pending until
    // the caller clears it; a call made meanwhile is warned about.
    void javaExceptions()
    {
        TestHooks::defineStaticMethod(
            "com/example/Thrower", "value", "()I", [](const JniObject &, const QVariantList &) {
                // This only marks the exception as pending and does not leave the lambda. The 7
                // returned next is discarded, and the caller reads 0.
                TestHooks::throwJavaException(QStringLiteral("java.lang.IllegalStateException: no"));
                return QVariant(7);
            });
        TestHooks::defineStaticMethod("com/example/Thrower", "quiet", "()I",
            [](const JniObject &, const QVariantList &) { return QVariant(3); });
        QCOMPARE(JniObject::callStaticMethod<int>("com/example/Thrower", "value", "()I"), 0);
        QVERIFY(exceptionCheck());
        // Must be set up before the call below, which logs the warning because the first exception
        // has not been cleared yet.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("Java exception pending.*IllegalStateException"));
        QCOMPARE(JniObject::callStaticMethod<int>("com/example/Thrower", "quiet", "()I"), 3);
        // The quiet call in between returned its 3 and neither cleared the exception nor changed
        // its message.
        QCOMPARE(exceptionClear(), QStringLiteral("java.lang.IllegalStateException: no"));
        QVERIFY(!exceptionCheck());
        QCOMPARE(exceptionClear(), QString());
    }
};

// Runs the tests with a QCoreApplication, so no GUI is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestAndroidStandIn)
#include "tst_androidstandin.moc"
