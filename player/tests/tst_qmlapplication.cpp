/*
 * Tests the application class from outside: the controls style it puts in the environment, its
 * handling of file-open events, what initialize leaves alone and how it holds the app object. Test
 * functions build their own application through TestApp, once the environment is prepared, and
 * drop it on return, as only one application object may exist at a time. UrlHandler catches URLs
 * passed to QDesktopServices, so a test can see what was opened without starting another program.
 * The environment variable and the stored open URL outlive an application, so they are reset
 * between rows.
 */
#include "QmlApplication.h"

#include <QDesktopServices>
#include <QFileOpenEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>
#include <vector>

namespace {

// Owns the argument list for as long as the application that reads it.
class TestApp
{
public:
    explicit TestApp(const QStringList &arguments)
    {
        // The pointers are collected in a second loop, once m_storage has stopped growing, and by
        // reference, so they point into the arrays kept here and not into temporaries.
        for (const QString &argument : arguments)
            m_storage.push_back(argument.toUtf8());
        for (QByteArray &argument : m_storage)
            m_argv.push_back(argument.data());
        // The argument vector ends with a null pointer that the count leaves out: one argument
        // gives m_argc 1 and two entries in m_argv.
        m_argv.push_back(nullptr);
        m_argc = int(m_storage.size());
        m_app = std::make_unique<QmlApplication>(m_argc, m_argv.data());
    }

    QmlApplication &operator*() { return *m_app; }
    QmlApplication *operator->() { return m_app.get(); }

private:
    std::vector<QByteArray> m_storage;
    std::vector<char *> m_argv;
    // QApplication keeps a reference to the count, so it has to be a member that lives as long as
    // the application.
    int m_argc = 0;
    // Declared last so that it is destroyed first, while the argument data it refers to still
    // exists.
    std::unique_ptr<QmlApplication> m_app;
};

// Stands in for whatever the system would open a URL with.
class UrlHandler : public QObject
{
    Q_OBJECT

public:
    explicit UrlHandler(const QStringList &schemes)
        : m_schemes(schemes)
    {
        // The handler is invoked by name through the meta-object system, which is why open is a
        // slot.
        for (const QString &scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlHandler() override
    {
        // Ends the registration together with the object, so a later row does not deliver to a
        // handler that is gone.
        for (const QString &scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }

private:
    QStringList m_schemes;
};

class LanguageWindow : public QWindow
{
public:
    bool languageChanged = false;

protected:
    bool event(QEvent *event) override
    {
        // Notes the event and still hands it to the base class, so the window behaves as usual.
        if (event->type() == QEvent::LanguageChange)
            languageChanged = true;
        return QWindow::event(event);
    }
};

const char *const StyleVariable = "QT_QUICK_CONTROLS_1_STYLE";

} // namespace

class TestQmlApplication : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row; the variable belongs to the process and would otherwise carry over
    // into the next one.
    void cleanup() { qunsetenv(StyleVariable); }

    void controlsStyle_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("expected");
        // Unset and empty are separate cases that must both end as "Base"; the set column tells
        // them apart, as the value is empty in both.
        QTest::newRow("unset") << false << QByteArray() << QByteArray("Base");
        QTest::newRow("empty") << true << QByteArray() << QByteArray("Base");
        QTest::newRow("named style kept") << true << QByteArray("Desktop") << QByteArray("Desktop");
    }

    void controlsStyle()
    {
        QFETCH(bool, set);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, expected);
        if (set)
            qputenv(StyleVariable, value);
        else
            qunsetenv(StyleVariable);

        // Built only after the variable is in place, because the result is checked straight after
        // construction.
        TestApp app({ QStringLiteral("player") });
        QVERIFY(qobject_cast<QApplication *>(QCoreApplication::instance()));
        QCOMPARE(qgetenv(StyleVariable), expected);
    }

    void fileOpenEventOpensUrl_data()
    {
        QTest::addColumn<bool>("localFile");
        QTest::addColumn<QString>("target");
        QTest::newRow("local file") << true << QStringLiteral("survey.geojson");
        QTest::newRow("web link") << false << QStringLiteral("https://portal.example.org/home/item?id=7");
        QTest::newRow("link of an app scheme")
            << false << QStringLiteral("terrik-pallora://ann@portal.example.org?id=abc");
    }

    void fileOpenEventOpensUrl()
    {
        QFETCH(bool, localFile);
        QFETCH(QString, target);

        TestApp app({ QStringLiteral("player") });
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QUrl expected(target);
        std::unique_ptr<QFileOpenEvent> event;
        if (localFile) {
            const QString path = dir.filePath(target);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            expected = QUrl::fromLocalFile(path);
            // Built from a path here and from a URL below, which covers both constructors; for the
            // path, the expected result is the matching file URL.
            event = std::make_unique<QFileOpenEvent>(path);
        } else {
            event = std::make_unique<QFileOpenEvent>(expected);
        }

        QWindow window;
        window.setTitle(QStringLiteral("Running app"));
        window.show();
        // The window has to be on screen first, or the visibility check at the end would say
        // nothing about the event.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        UrlHandler handler({ expected.scheme() });
        // sendEvent returns the receiver's answer, so this also checks that the application
        // reports the event as handled.
        QVERIFY(QCoreApplication::sendEvent(&*app, event.get()));
        QCOMPARE(handler.opened, QList<QUrl>({ expected }));

        // The file goes to whatever opens it; the running app and its window stay as they are.
        QCOMPARE(QGuiApplication::topLevelWindows(), QWindowList({ &window }));
        QVERIFY(window.isVisible());
        QCOMPARE(window.title(), QStringLiteral("Running app"));
    }

    void otherEventsReachTheApplication()
    {
        TestApp app({ QStringLiteral("player") });
        UrlHandler handler({ QStringLiteral("file") });
        LanguageWindow window;
        window.create();

        // The application's own handling passes a language change on to its windows.
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&*app, &change);
        // Waits because the application may post the change to its windows instead of sending it
        // directly.
        QTRY_VERIFY(window.languageChanged);
        QVERIFY(handler.opened.isEmpty());
    }

    void initializeOpensNothingInThePlayer_data()
    {
        QTest::addColumn<QUrl>("stored");
        QTest::newRow("nothing stored") << QUrl();
        QTest::newRow("app scheme link stored") << QUrl(QStringLiteral("terrik-pallora://ann@host?id=abc"));
        QTest::newRow("relative url stored") << QUrl(QStringLiteral("apps/survey"));
    }

    void initializeOpensNothingInThePlayer()
    {
        QFETCH(QUrl, stored);
        // The arguments mix an app link, a web address, a file URL and a relative path; initialize
        // must act on none of them.
        TestApp app({ QStringLiteral("player"), QStringLiteral("terrik-pallora://ann@host?id=abc"),
            QStringLiteral("https://portal.example.org"), QStringLiteral("file:///tmp/app"),
            QStringLiteral("apps/survey") });
        UrlHandler handler(
            { QStringLiteral("terrik-pallora"), QStringLiteral("https"), QStringLiteral("file"), QString() });
        // Set on the class and not on an instance, so the value does not go away with the
        // application; the last line puts an empty URL back before the next row.
        QmlApplication::setOpenUrl(stored);
        // Declared after app and therefore destroyed before it, an order that appObjectIsNotOwned
        // tests on its own.
        QObject root;
        app->setAppObject(&root);

        app->initialize();
        QVERIFY(app->urlScheme().isEmpty());
        QVERIFY(handler.opened.isEmpty());
        QmlApplication::setOpenUrl(QUrl());
    }

    // Checks both orders of destruction: the application going first must leave the object alive,
    // and the object going first must turn appObject() into null rather than a dangling pointer.
    void appObjectIsNotOwned()
    {
        auto root = std::make_unique<QObject>();
        {
            TestApp app({ QStringLiteral("player") });
            QCOMPARE(app->appObject(), nullptr);
            app->setAppObject(root.get());
            QCOMPARE(app->appObject(), root.get());
        }
        QVERIFY(root->objectName().isEmpty()); // still alive after the application went

        // A second application is possible only because the block above has already destroyed the
        // first.
        TestApp app({ QStringLiteral("player") });
        app->setAppObject(root.get());
        root.reset();
        QCOMPARE(app->appObject(), nullptr);
    }
};

// No application is created by the test main, since each TestApp brings its own.
QTEST_APPLESS_MAIN(TestQmlApplication)
#include "tst_qmlapplication.moc"
