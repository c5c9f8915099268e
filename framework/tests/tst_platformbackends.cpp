/*
 * Runs the Android and desktop backends for permissions and system information side by side in one
 * test binary, together with the factories that choose between them. TestHooks holds process-wide
 * emulated Android state: the platform switch, permission results, the application activity, build
 * strings and display metrics. A test first sets that state, then builds a backend and compares
 * its answers, so the hook calls have to come before the query they affect. init() clears the
 * state ahead of each test function and each data row, which keeps rows independent of their
 * order.
 */
#include "CheckPermissionAndroid.h"
#include "CheckPermissionDesktop.h"
#include "CheckPermissionPlatform.h"
#include "PermissionType.h"
#include "SysInfoAndroid.h"
#include "SysInfoDesktop.h"
#include "SysInfoPlatform.h"

#include "AndroidTestHooks.h"

#include <QTest>

#include <memory>

using PalloraAndroid::PermissionResult;
namespace TestHooks = PalloraAndroid::TestHooks;

class TestPlatformBackends : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this for each data row, not once per function. familyWithoutActivity() and the
    // first half of buildInformation() set nothing up and depend on this reset.
    void init() { TestHooks::reset(); }
    void cleanupTestCase() { TestHooks::reset(); }

    void factories_data()
    {
        QTest::addColumn<bool>("android");
        QTest::newRow("desktop") << false;
        QTest::newRow("android") << true;
    }

    void factories()
    {
        QFETCH(bool, android);
        TestHooks::setEmulated(android);

        // The caller owns the result. The parent check below matters because a QObject parent
        // would delete the object too, on top of the unique_ptr.
        std::unique_ptr<CheckPermissionInterface> check(CheckPermissionPlatform::getPlatform());
        QVERIFY(check);
        QVERIFY(!check->parent());
        // Both casts are compared, so exactly one backend class must match: with android false,
        // the Android cast has to be null and the desktop cast non-null.
        QCOMPARE(qobject_cast<CheckPermissionAndroid *>(check.get()) != nullptr, android);
        QCOMPARE(qobject_cast<CheckPermissionDesktop *>(check.get()) != nullptr, !android);

        std::unique_ptr<SysInfoInterface> info(SysInfoPlatform::getPlatform());
        QVERIFY(info);
        QVERIFY(!info->parent());
        QCOMPARE(qobject_cast<SysInfoAndroid *>(info.get()) != nullptr, android);
        QCOMPARE(qobject_cast<SysInfoDesktop *>(info.get()) != nullptr, !android);
    }

    void desktopAnswers()
    {
        CheckPermissionDesktop check;
        for (int capability : { 0, 1, 2, 3 })
            QVERIFY(check.isCapabilityPermitted(capability));
        // 4 and -1 lie just outside the accepted range 0 to 3, one at each end.
        QVERIFY(!check.isCapabilityPermitted(4));
        QVERIFY(!check.isCapabilityPermitted(-1));
        QVERIFY(!check.isAppInstalled(QStringLiteral("com.example.maps")));

        SysInfoDesktop info;
        QVERIFY(info.model().isEmpty());
        QVERIFY(info.manufacturer().isEmpty());
        QVERIFY(info.family().isEmpty());
    }

    void capabilities_data()
    {
        QTest::addColumn<int>("capability");
        QTest::addColumn<QStringList>("denied");
        QTest::addColumn<bool>("expected");

        const QString fine = QStringLiteral("android.permission.ACCESS_FINE_LOCATION");
        const QString read = QStringLiteral("android.permission.READ_EXTERNAL_STORAGE");
        const QString write = QStringLiteral("android.permission.WRITE_EXTERNAL_STORAGE");
        const QString camera = QStringLiteral("android.permission.CAMERA");
        const QString audio = QStringLiteral("android.permission.RECORD_AUDIO");

        // The second column lists just the denied permissions; after the reset an unlisted one
        // counts as granted, which is why an empty list expects true.
        QTest::newRow("location granted") << int(PermissionType::Location) << QStringList() << true;
        QTest::newRow("location denied") << int(PermissionType::Location) << QStringList { fine } << false;
        QTest::newRow("location ignores others")
            << int(PermissionType::Location) << QStringList { camera } << true;
        QTest::newRow("storage both granted") << int(PermissionType::Storage) << QStringList() << true;
        // Storage needs read and write together, so denying either one alone must refuse it.
        QTest::newRow("storage read denied") << int(PermissionType::Storage) << QStringList { read } << false;
        QTest::newRow("storage write denied")
            << int(PermissionType::Storage) << QStringList { write } << false;
        QTest::newRow("camera denied") << int(PermissionType::Camera) << QStringList { camera } << false;
        QTest::newRow("microphone granted")
            << int(PermissionType::Microphone) << QStringList { camera } << true;
        QTest::newRow("microphone denied")
            << int(PermissionType::Microphone) << QStringList { audio } << false;
        QTest::newRow("unknown capability") << 4 << QStringList() << false;
        QTest::newRow("negative capability") << -1 << QStringList() << false;
    }

    void capabilities()
    {
        QFETCH(int, capability);
        QFETCH(QStringList, denied);
        QFETCH(bool, expected);

        for (const QString &permission : denied) {
            TestHooks::setPermission(permission, PermissionResult::Denied);
            // A request would be answered with Granted. Code that asked instead of checking would
            // therefore report true here and fail the comparison below.
            TestHooks::setRequestAnswer(permission, PermissionResult::Granted);
        }

        CheckPermissionAndroid check;
        QCOMPARE(check.isCapabilityPermitted(capability), expected);
        // Checking never asks.
        QVERIFY(TestHooks::permissionRequests().isEmpty());
        for (const QString &permission : denied)
            QVERIFY(!check.isPermitted(permission));
    }

    void appInstalled_data()
    {
        QTest::addColumn<bool>("activity");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("expected");

        QTest::newRow("installed") << true << QStringLiteral("com.example.maps") << true;
        QTest::newRow("not installed") << true << QStringLiteral("com.example.other") << false;
        // Same identifier as the first row; the difference is that the activity class is never
        // installed, so the lookup has to end in false without it.
        QTest::newRow("no activity class") << false << QStringLiteral("com.example.maps") << false;
    }

    void appInstalled()
    {
        QFETCH(bool, activity);
        QFETCH(QString, identifier);
        QFETCH(bool, expected);

        if (activity)
            TestHooks::installApplicationActivity({ QStringLiteral("com.example.maps") });
        CheckPermissionAndroid check;
        QCOMPARE(check.isAppInstalled(identifier), expected);
    }

    void buildInformation()
    {
        SysInfoAndroid info;
        QVERIFY(info.model().isEmpty());
        QVERIFY(info.manufacturer().isEmpty());

        // The same object is asked again after the change, so build values may not be cached from
        // the first, empty answers.
        TestHooks::setBuild(QStringLiteral("SM-T870"), QStringLiteral("samsung"));
        QCOMPARE(info.model(), QStringLiteral("SM-T870"));
        QCOMPARE(info.manufacturer(), QStringLiteral("samsung"));
    }

    void family_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("expected");

        // Whole inches: 1080 / 420 is 2 and 1920 / 420 is 4, a diagonal of about 4.5. The tablet
        // row gives 5 and 8, about 9.4, which is above the limit of 7.
        QTest::newRow("phone 1080x1920 at 420 dpi") << 420 << 1080 << 1920 << QStringLiteral("phone");
        QTest::newRow("tablet 1600x2560 at 320 dpi") << 320 << 1600 << 2560 << QStringLiteral("tablet");
        // The limit itself counts as a tablet: 700 / 100 is 7. One pixel less gives 6 after
        // integer division, hence phone in the next row.
        QTest::newRow("exactly 7 whole inches") << 100 << 700 << 0 << QStringLiteral("tablet");
        QTest::newRow("remainder dropped below 7") << 100 << 699 << 0 << QStringLiteral("phone");
        // 5.9 by 4.9 inches is 7.7 measured, but whole inches give 5 and 4: diagonal 6.4.
        QTest::newRow("fractions do not count") << 100 << 590 << 490 << QStringLiteral("phone");
        // Integer division by zero is undefined in C++, so a zero density must be caught before
        // the division and answered with phone.
        QTest::newRow("density zero") << 0 << 1600 << 2560 << QStringLiteral("phone");
    }

    void family()
    {
        QFETCH(int, dpi);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, expected);

        TestHooks::setDisplayMetrics(dpi, width, height);
        QCOMPARE(SysInfoAndroid().family(), expected);
    }

    void familyWithoutActivity() { QCOMPARE(SysInfoAndroid().family(), QStringLiteral("phone")); }
};

QTEST_GUILESS_MAIN(TestPlatformBackends)
#include "tst_platformbackends.moc"
