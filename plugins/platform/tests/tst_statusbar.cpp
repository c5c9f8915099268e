/*
 * Tests StatusBarComponent on the desktop, where each setter is refused, and on an emulated
 * Android. The test hooks take the place of the device: a test turns emulation on, picks an SDK
 * level and may install a window, then sets properties. Window calls are made on another thread,
 * so a test waits for that thread before it reads what was recorded. The property values outlive a
 * component, which is why cleanup writes the start values back after each test.
 */
#include "StatusBarComponent.h"

#include "AndroidTestHooks.h"

#include <QSignalSpy>
#include <QTest>

namespace TestHooks = PalloraAndroid::TestHooks;

namespace {

// The top bit of 32. It is written unsigned and then converted because the window flags are
// compared as int, where this value is negative.
constexpr int kDrawsSystemBarBackgrounds = int(0x80000000u);
constexpr int kTranslucentStatus = 0x4000000;
// This and the next value are bits of the system UI visibility; the two above are window flags.
constexpr int kFullscreen = 4;
constexpr int kLightStatusBar = 0x2000;

// Counts the signals of one component from the moment it is constructed, so it is created after
// the setup and just before the setter under test.
struct Spies
{
    explicit Spies(StatusBarComponent *bar)
        : visible(bar, &StatusBarComponent::visibleChanged)
        , color(bar, &StatusBarComponent::colorChanged)
        , theme(bar, &StatusBarComponent::themeChanged)
        , error(bar, &StatusBarComponent::error)
    { }

    // The sum over all three properties: a result of 1 also shows that setting one property did
    // not announce another. Errors are counted apart.
    int changes() const { return visible.count() + color.count() + theme.count(); }

    QSignalSpy visible;
    QSignalSpy color;
    QSignalSpy theme;
    QSignalSpy error;
};

// Sets a property by name, as QML does.
void set(StatusBarComponent &bar, const char *property, const QVariant &value)
{
    // setProperty returns false for an undeclared name or a value that cannot be converted. A
    // failure is recorded here, but returns only from this helper.
    QVERIFY(bar.setProperty(property, value));
}

// Turns recorded calls into text that can be compared with a row. A call to addFlags with the top
// bit, made on the UI thread, becomes "addFlags 0x80000000"; one made elsewhere gets a suffix, so
// the comparison fails and shows why.
QStringList callsText(const QList<TestHooks::WindowCall> &calls)
{
    QStringList text;
    for (const TestHooks::WindowCall &call : calls) {
        // The cast to quint32 prints a negative int by its 32 bits instead of as a signed number.
        text.append(QStringLiteral("%1 0x%2%3")
                        .arg(QString::fromLatin1(call.method))
                        .arg(quint32(call.value), 0, 16)
                        .arg(call.onAndroidThread ? QString() : QStringLiteral(" (not on the UI thread)")));
    }
    return text;
}

} // namespace

class TestStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void init() { TestHooks::reset(); }

    // The state is the process's: put back the start values through a platform that stores them.
    void cleanup()
    {
        // Drops the test's window first. Emulation at level 23 is then needed because the desktop
        // setters store nothing; a window is not, since values are stored without one.
        TestHooks::reset();
        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(23);
        StatusBarComponent bar;
        bar.setTheme(StatusBarComponent::Light);
        bar.setVisible(false);
        bar.setColor(QColor());
        // Ends the emulation, so the next test starts on the desktop again.
        TestHooks::reset();
    }

    void desktopSettersAreRefused_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");

        QTest::newRow("color") << QByteArray("color") << QVariant(QColor(Qt::red));
        QTest::newRow("visible") << QByteArray("visible") << QVariant(true);
        QTest::newRow("theme") << QByteArray("theme") << QVariant(int(StatusBarComponent::Dark));
        // Light is already the current theme: a refused setter reports the error even when nothing
        // would change.
        QTest::newRow("theme unchanged") << QByteArray("theme") << QVariant(int(StatusBarComponent::Light));
    }

    void desktopSettersAreRefused()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);

        StatusBarComponent bar;
        // No hook is set after init, so this is the plain desktop.
        QVERIFY(!bar.supported());
        for (auto operation : { StatusBarComponent::StatusBarColor, StatusBarComponent::StatusBarTheme,
                 StatusBarComponent::StatusBarVisible })
            QVERIFY(!bar.supportedOperation(operation));

        Spies spies(&bar);
        set(bar, property.constData(), value);
        QCOMPARE(spies.error.count(), 1);
        QCOMPARE(spies.error.at(0).at(0).value<StatusBarComponent::StatusBarErrorStatus>(),
            StatusBarComponent::StatusBarPlatformNotSupported);
        QCOMPARE(spies.changes(), 0);

        // Nothing is stored.
        QVERIFY(!bar.color().isValid());
        // Hidden, light and without a valid colour are the start values that cleanup restores.
        QCOMPARE(bar.visible(), false);
        QCOMPARE(bar.theme(), StatusBarComponent::Light);
    }

    void android_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        // The bits the window starts with; systemUiAfter holds those it has to end with.
        QTest::addColumn<int>("systemUiBefore");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("systemUiAfter");

        // These two calls open every row, also for theme and visibility. Android uses the status
        // bar colour only when the window draws the bar backgrounds and is not translucent there.
        const QString prepare = QStringLiteral("addFlags 0x80000000");
        const QString opaque = QStringLiteral("clearFlags 0x4000000");
        // A colour given without alpha is opaque, hence the leading ff.
        QTest::newRow("color") << QByteArray("color") << QVariant(QColor(QStringLiteral("#112233"))) << 0
                               << QStringList { prepare, opaque,
                                      QStringLiteral("setStatusBarColor 0xff112233") }
                               << 0;
        // QColor takes alpha last, Android's colour number has it first: 11, 22, 33 and 80 become
        // 0x80112233.
        QTest::newRow("half transparent color")
            << QByteArray("color") << QVariant(QColor(0x11, 0x22, 0x33, 0x80)) << 0
            << QStringList { prepare, opaque, QStringLiteral("setStatusBarColor 0x80112233") } << 0;
        // 0x2010 without 0x2000 leaves 0x10. That bit belongs to neither property and has to
        // survive.
        QTest::newRow("dark theme clears the light bar flag only")
            << QByteArray("theme") << QVariant(int(StatusBarComponent::Dark)) << (kLightStatusBar | 0x10)
            << QStringList { prepare, opaque, QStringLiteral("setSystemUiVisibility 0x10") } << 0x10;
        // 0x10 with 0x2000 added gives 0x2010. Light is the start value too, so the row also shows
        // that an unchanged value still reaches the window.
        QTest::newRow("light theme sets it")
            << QByteArray("theme") << QVariant(int(StatusBarComponent::Light)) << 0x10
            << QStringList { prepare, opaque, QStringLiteral("setSystemUiVisibility 0x2010") }
            << (kLightStatusBar | 0x10);
        // 0x2000 with 4 added gives 0x2004: hiding the bar keeps the theme bit.
        QTest::newRow("hidden sets full screen")
            << QByteArray("visible") << QVariant(false) << kLightStatusBar
            << QStringList { prepare, opaque, QStringLiteral("setSystemUiVisibility 0x2004") }
            << (kLightStatusBar | kFullscreen);
        QTest::newRow("shown clears it")
            << QByteArray("visible") << QVariant(true) << (kLightStatusBar | kFullscreen)
            << QStringList { prepare, opaque, QStringLiteral("setSystemUiVisibility 0x2000") }
            << kLightStatusBar;
    }

    void android()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(int, systemUiBefore);
        QFETCH(QStringList, calls);
        QFETCH(int, systemUiAfter);

        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(23);
        // The window starts translucent, so that clearing the flag has an effect the check of the
        // window flags can see.
        TestHooks::installWindow(kTranslucentStatus, systemUiBefore);
        StatusBarComponent bar;
        QVERIFY(bar.supported());
        QVERIFY(bar.supportedOperation(StatusBarComponent::StatusBarTheme));

        Spies spies(&bar);
        set(bar, property.constData(), value);
        // The value is stored at once; the window changes on the Android UI thread.
        QCOMPARE(bar.property(property.constData()), value);
        // Without this wait the list of calls could be read before the other thread has filled it.
        TestHooks::waitForAndroidThread();
        QCOMPARE(callsText(TestHooks::windowCalls()), calls);
        QCOMPARE(TestHooks::systemUiVisibility(), systemUiAfter);
        QCOMPARE(TestHooks::windowFlags(), kDrawsSystemBarBackgrounds);
        QCOMPARE(spies.error.count(), 0);
        QCOMPARE(spies.changes(), 1);

        // An unchanged value is set and announced again.
        set(bar, property.constData(), value);
        TestHooks::waitForAndroidThread();
        QCOMPARE(spies.changes(), 2);
        // The hooks keep recording: three calls for the first set and the same three again make
        // six.
        QCOMPARE(TestHooks::windowCalls().size(), 2 * calls.size());
    }

    // With no window installed the setter still stores the colour and announces it. The wait gives
    // work queued for the Android thread the time to run into the missing window inside this test.
    void androidWithoutWindow()
    {
        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(29);
        StatusBarComponent bar;
        QSignalSpy changed(&bar, &StatusBarComponent::colorChanged);
        bar.setColor(Qt::blue);
        TestHooks::waitForAndroidThread();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(bar.color(), QColor(Qt::blue));
    }

    // Lollipop is API 21; the rows are the two levels just below it.
    void androidBeforeLollipop_data()
    {
        QTest::addColumn<int>("sdk");
        QTest::newRow("API 19") << 19;
        QTest::newRow("API 20") << 20;
    }

    void androidBeforeLollipop()
    {
        QFETCH(int, sdk);
        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(sdk);
        // With a window in place, an empty list of calls at the end means that the component made
        // none, not that there was nothing to call.
        TestHooks::installWindow();
        StatusBarComponent bar;
        QVERIFY(!bar.supported());

        Spies spies(&bar);
        // All three values differ from the start values, so one stored by mistake would show
        // below.
        bar.setTheme(StatusBarComponent::Dark);
        bar.setColor(Qt::red);
        bar.setVisible(true);
        TestHooks::waitForAndroidThread();
        // One error for each of the three setters.
        QCOMPARE(spies.error.count(), 3);
        for (const QList<QVariant> &arguments : qAsConst(spies.error))
            QCOMPARE(arguments.at(0).toInt(), int(StatusBarComponent::StatusBarPlatformNotSupported));
        QCOMPARE(spies.changes(), 0);
        QCOMPARE(bar.theme(), StatusBarComponent::Light);
        QVERIFY(!bar.color().isValid());
        QVERIFY(TestHooks::windowCalls().isEmpty());
    }
};

QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
