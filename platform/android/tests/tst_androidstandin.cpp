#include "AndroidStandIn.h"
#include "AndroidTestHooks.h"

#include <QTest>

using namespace PalloraAndroid;

class TestAndroidStandIn : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestHooks::reset(); }
    void cleanupTestCase() { TestHooks::reset(); }

    void desktopAnswers()
    {
        QVERIFY(!isEmulated());
        QCOMPARE(androidSdkVersion(), 0);
        QVERIFY(!androidActivity().isValid());
        QCOMPARE(checkPermission(QStringLiteral("android.permission.CAMERA")), PermissionResult::Granted);

        // No Java side: lookups fail the way JNI lookups do.
        QVERIFY(!JniObject::callStaticObjectMethod(
            "org/qtproject/qt5/android/QtNative", "activity", "()Landroid/app/Activity;")
                     .isValid());
        QCOMPARE(
            JniObject::callStaticMethod<bool>("com/terrik/corvala/QmlApplicationActivity", "isAppInstalled",
                "(Ljava/lang/String;)Z", JniObject::fromString(QStringLiteral("org.example"))),
            false);
        QVERIFY(JniObject::getStaticObjectField("android/os/Build", "MODEL", "Ljava/lang/String;")
                    .toString()
                    .isNull());
        QCOMPARE(JniObject().getField<int>("densityDpi"), 0);
        QVERIFY(!JniObject().callObjectMethod("getResources", "()Landroid/content/res/Resources;").isValid());
        QVERIFY(TestHooks::permissionRequests().isEmpty());
    }

    void strings()
    {
        const JniObject text = JniObject::fromString(QStringLiteral("héllo"));
        QVERIFY(text.isValid());
        QCOMPARE(text.className(), QByteArray("java/lang/String"));
        QCOMPARE(text.toString(), QStringLiteral("héllo"));
        QCOMPARE(JniObject::toObject(QStringLiteral("x")).toString(), QStringLiteral("x"));
        QVERIFY(!JniObject::toObject(QVariant(3)).isValid());

        // An object without its own toString() reads like java.lang.Object's.
        const JniObject plain = JniObject::create("android/os/Bundle");
        QVERIFY(plain.toString().startsWith(QLatin1String("android.os.Bundle@")));
    }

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
        TestHooks::setPermission(camera, PermissionResult::Denied);
        if (scriptAnswer)
            TestHooks::setRequestAnswer(camera, static_cast<PermissionResult>(answer));
        QCOMPARE(checkPermission(camera), PermissionResult::Denied);
        QCOMPARE(checkPermission(audio), PermissionResult::Granted);

        const auto answers = requestPermissionsSync({ camera, audio }, 1234);
        QCOMPARE(answers.size(), 2);
        QCOMPARE(int(answers.value(camera)), expected);
        QCOMPARE(answers.value(audio), PermissionResult::Granted);
        QCOMPARE(int(checkPermission(camera)), expected);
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
                return QVariant(
                    self.isValid() ? -1 : arguments.value(0).toInt() + arguments.value(1).toInt());
            });

        QVERIFY(isEmulated());
        QCOMPARE(androidSdkVersion(), 29);
        QCOMPARE(JniObject::getStaticField<int>("android/os/Build", "VERSION_CODE"), 7);
        QCOMPARE(JniObject::callStaticMethod<int>("org/example/Calc", "add", "(II)I", 2, 3), 5);
        // The signature is part of the method's identity, as for JNI.
        QCOMPARE(JniObject::callStaticMethod<int>("org/example/Calc", "add", "(JJ)J", 2, 3), 0);
        QCOMPARE(JniObject::callStaticMethod<int>("org/example/Other", "add", "(II)I", 2, 3), 0);

        JniObject object = JniObject::create("org/example/Thing");
        object.setField("count", 4);
        object.setMethod("name", "()Ljava/lang/String;", [](const JniObject &self, const QVariantList &) {
            return QVariant(QString::fromLatin1(self.className()));
        });
        QCOMPARE(object.getField<int>("count"), 4);
        QCOMPARE(object.callObjectMethod("name", "()Ljava/lang/String;").toString(),
            QStringLiteral("org/example/Thing"));
        // Copies are references to the same Java object.
        JniObject alias = object;
        alias.setField("count", 5);
        QCOMPARE(object.getField<int>("count"), 5);

        TestHooks::reset();
        QVERIFY(!isEmulated());
        QCOMPARE(JniObject::getStaticField<int>("android/os/Build", "VERSION_CODE"), 0);
    }

    void device()
    {
        TestHooks::setBuild(QStringLiteral("Pixel 5"), QStringLiteral("Google"));
        TestHooks::setDisplayMetrics(420, 1080, 1920);
        TestHooks::setLocaleList(QStringLiteral("[de_DE,en_US]"));

        QCOMPARE(
            JniObject::getStaticObjectField("android/os/Build", "MODEL", "Ljava/lang/String;").toString(),
            QStringLiteral("Pixel 5"));
        QCOMPARE(JniObject::getStaticObjectField("android/os/Build", "MANUFACTURER", "Ljava/lang/String;")
                     .toString(),
            QStringLiteral("Google"));

        const JniObject activity = JniObject::callStaticObjectMethod(
            "org/qtproject/qt5/android/QtNative", "activity", "()Landroid/app/Activity;");
        QVERIFY(activity.isValid());
        QCOMPARE(androidActivity().className(), activity.className());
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

    void applicationActivity()
    {
        TestHooks::installApplicationActivity({ QStringLiteral("com.example.maps") });
        const char *activityClass = "com/terrik/corvala/QmlApplicationActivity";

        QVERIFY(JniObject::callStaticMethod<bool>(activityClass, "isAppInstalled", "(Ljava/lang/String;)Z",
            JniObject::fromString(QStringLiteral("com.example.maps"))));
        QVERIFY(!JniObject::callStaticMethod<bool>(activityClass, "isAppInstalled", "(Ljava/lang/String;)Z",
            JniObject::fromString(QStringLiteral("com.example.other"))));

        JniObject::callStaticMethod<void>(activityClass, "share", "(Ljava/lang/String;Ljava/lang/String;)V",
            JniObject::fromString(QStringLiteral("some text")),
            JniObject::fromString(QStringLiteral("Share Via")));
        QCOMPARE(TestHooks::sharedTexts(),
            (QList<QPair<QString, QString>> {
                { QStringLiteral("some text"), QStringLiteral("Share Via") } }));
    }
};

QTEST_GUILESS_MAIN(TestAndroidStandIn)
#include "tst_androidstandin.moc"
