// The WebView item on the desktop, over Qt WebEngine, with pages from a local HTTP server.
#include "QQuickWebView.h"
#include "QWebEngineWebViewPrivate.h"
#include "QtWebView.h"
#include "TestPython.h"

#include "TestPaths.h"
#include "TestQml.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>

namespace {

// Milliseconds for a single wait on a page, not for a whole test.
constexpr int kLoadTimeout = 30000;

// The handler stores loadProgress together with the event, so a test sees the value as it was at
// that moment. A script result is kept under its tag as its type and its JSON text, and resultOf()
// joins them: 42 becomes "number 42".
const QByteArray kWebViewQml
    = "import QtQuick 2.15\n"
      "import Terrik.Corvala.WebView 1.0\n"
      "WebView {\n"
      "    width: 400; height: 300\n"
      "    property var events: []\n"
      "    property var results: ({})\n"
      "    onLoadingChanged: events.push([loadRequest.status, loadRequest.url.toString(),\n"
      "                                   loadRequest.errorString, loadProgress])\n"
      "    function run(tag, script) {\n"
      "        runJavaScript(script, function(result) {\n"
      "            results[tag] = [typeof result, String(JSON.stringify(result))];\n"
      "        });\n"
      "    }\n"
      "    function resultOf(tag) { return results[tag] ? results[tag].join(' ') : '' }\n"
      "    function statuses() { return events.map(function(e) { return e[0]; }) }\n"
      "    function lastEvent() { return events.length ? events[events.length - 1] : [] }\n"
      "}\n";

// Empty until the result is there, so a test can poll it. Arguments and return values of untyped
// QML functions pass as QVariant.
QString resultOf(QObject *view, const QString &tag)
{
    QVariant result;
    QMetaObject::invokeMethod(view, "resultOf", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, tag));
    return result.toString();
}

QVariantList statuses(QObject *view)
{
    QVariant result;
    QMetaObject::invokeMethod(view, "statuses", Q_RETURN_ARG(QVariant, result));
    return result.toList();
}

// Status, URL, error text and progress in this order; an empty list before the first event.
QVariantList lastEvent(QObject *view)
{
    QVariant result;
    QMetaObject::invokeMethod(view, "lastEvent", Q_RETURN_ARG(QVariant, result));
    return result.toList();
}

} // namespace

// One page server serves all the tests, while each test function, and each data row, gets a new
// engine and window.
class TestWebView : public QObject
{
    Q_OBJECT

private:
    // A web view in the test's window.
    QQuickWebView *newView()
    {
        QString errors;
        QObject *object = TestQml::create(*m_engine, kWebViewQml, &errors);
        if (!object) {
            qWarning() << errors;
            return nullptr;
        }
        auto view = qobject_cast<QQuickWebView *>(object);
        // The parent item puts the view on screen; the QObject parent set next makes the window
        // its owner, so a test need not delete it.
        view->setParentItem(m_window->contentItem());
        view->setParent(m_window.get());
        return view;
    }

    // The path must bring its own leading slash, as in "/first". The port is known only once
    // initTestCase() has read it.
    QUrl page(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }

    // Loads the URL and waits until the load ends; true when it succeeded.
    static bool load(QQuickWebView *view, const QUrl &url)
    {
        // Watching starts before setUrl(), so an event that comes at once is not lost. The view
        // must come from newView(), because lastEvent() is a function of its QML.
        QSignalSpy loading(view, &QQuickWebView::loadingChanged);
        view->setUrl(url);
        while (true) {
            // Each turn waits for one more event, and a started event just leads to the next turn.
            // Silence for the whole timeout also gives false, so a caller expecting a failure has
            // to check the status itself.
            if (!loading.wait(kLoadTimeout))
                return false;
            const QVariantList event = lastEvent(view);
            const int status = event.value(0).toInt();
            if (status == QQuickWebView::LoadSucceededStatus)
                return true;
            if (status == QQuickWebView::LoadFailedStatus)
                return false;
        }
    }

    QProcess m_server;
    quint16 m_port = 0;
    std::unique_ptr<QQmlEngine> m_engine;
    // Declared after the engine, so even without cleanup() the window and its views would go
    // first.
    std::unique_ptr<QQuickWindow> m_window;

private slots:
    void initTestCase()
    {
        m_server.start(
            TestPython::interpreter(), { TestPaths::testData() + QStringLiteral("/pageserver.py") });
        QVERIFY2(m_server.waitForStarted(), "python3 is one of the build's dependencies");
        // The server prints the port it listens on as its first line. Reading it also shows that
        // the server is up before a page is asked for.
        while (!m_server.canReadLine())
            QVERIFY(m_server.waitForReadyRead(10000));
        // Text that is no number gives 0, which the next check rejects.
        m_port = quint16(m_server.readLine().trimmed().toUInt());
        QVERIFY(m_port != 0);
    }

    void cleanupTestCase()
    {
        // The server does not end by itself; waiting afterwards lets the process finish before its
        // QProcess is destroyed.
        m_server.kill();
        m_server.waitForFinished();
    }

    void init()
    {
        m_engine = TestQml::newEngine();
        m_window = std::make_unique<QQuickWindow>();
        m_window->resize(800, 600);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        // The window owns the views, which were made by the engine, so it has to go before the
        // engine.
        m_window.reset();
        m_engine.reset();
    }

    void loadsAndHistory()
    {
        QQuickWebView *view = newView();
        QVERIFY(view);
        QVERIFY(!view->canGoBack());
        QVERIFY(load(view, page("/first")));
        // The whole list is compared: one start and one success, with no further event in between.
        QCOMPARE(statuses(view),
            QVariantList({ QQuickWebView::LoadStartedStatus, QQuickWebView::LoadSucceededStatus }));
        QCOMPARE(view->url(), page("/first"));
        // The title is a report of its own and may come after the load has succeeded, hence the
        // wait.
        QTRY_COMPARE(view->title(), QStringLiteral("First"));
        QCOMPARE(view->loadProgress(), 100);
        QVERIFY(!view->isLoading());
        // A single page makes no history; only the second load gives something to go back to.
        QVERIFY(!view->canGoBack());

        QVERIFY(load(view, page("/second")));
        QVERIFY(view->canGoBack());
        QVERIFY(!view->canGoForward());
        view->goBack();
        // Going back is asynchronous, and URL and history are not bound to change together, so
        // each is waited for.
        QTRY_COMPARE_WITH_TIMEOUT(view->url(), page("/first"), kLoadTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(view->canGoForward(), kLoadTimeout);
    }

    void failedLoads_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("error");
        // Not a path but a mark: failedLoads() puts a URL of its own in its place.
        QTest::newRow("refused connection") << "refused"
                                            << "ERR_CONNECTION_REFUSED";
        QTest::newRow("HTTP 404") << "/missing"
                                  << "404";
    }

    void failedLoads()
    {
        QFETCH(QString, what);
        QFETCH(QString, error);

        QUrl url = page(what);
        if (what == QLatin1String("refused")) {
            // Listening on port 0 lets the system pick a free port. The server closes at the end
            // of this block, so the later load finds nobody listening there.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
        }

        QQuickWebView *view = newView();
        QVERIFY(view);
        QSignalSpy progress(view, &QQuickWebView::loadProgressChanged);
        QVERIFY(!load(view, url));
        const QVariantList event = lastEvent(view);
        // load() is false after a timeout too; the status shows that the page really reported a
        // failure.
        QCOMPARE(event.value(0).toInt(), int(QQuickWebView::LoadFailedStatus));
        QCOMPARE(event.value(1).toString(), url.toString());
        QVERIFY2(event.value(2).toString().contains(error), qPrintable(event.value(2).toString()));
        // WebEngine reports 100 before the failure; a failed page shows none, without a signal.
        QCOMPARE(event.value(3).toInt(), 0);
        QCOMPARE(view->loadProgress(), 0);
        // Delivering the posted events now would bring out a progress signal still in the queue,
        // which the count would show.
        const int progressSignals = progress.count();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(progress.count(), progressSignals);
    }

    void scriptResults_data()
    {
        // The expected text is the type the callback sees, a space, and the value as JSON; a
        // string therefore keeps its quotes.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("received");

        QTest::newRow("number") << "6 * 7"
                                << "number 42";
        QTest::newRow("string") << "'a' + 'bc'"
                                << "string \"abc\"";
        QTest::newRow("object") << "({a: [1, 2], b: 'x'})"
                                << "object {\"a\":[1,2],\"b\":\"x\"}";
        QTest::newRow("array") << "[1, 'x', true]"
                               << "object [1,\"x\",true]";
        QTest::newRow("boolean") << "1 > 2"
                                 << "boolean false";
        // The callback gets neither null nor undefined but the text null, so both rows expect a
        // string.
        QTest::newRow("null") << "null"
                              << "string \"null\"";
        QTest::newRow("undefined") << "undefined"
                                   << "string \"null\"";
    }

    void scriptResults()
    {
        QFETCH(QString, script);
        QFETCH(QString, received);

        QQuickWebView *view = newView();
        QVERIFY(view);
        QVERIFY(load(view, page("/first")));
        // The script's answer comes later through the callback, which files it under the tag that
        // is polled below.
        QMetaObject::invokeMethod(
            view, "run", Q_ARG(QVariant, QStringLiteral("result")), Q_ARG(QVariant, script));
        QTRY_COMPARE_WITH_TIMEOUT(resultOf(view, QStringLiteral("result")), received, kLoadTimeout);
    }

    void resultsReachTheirOwnCallbacks()
    {
        QQuickWebView *first = newView();
        QQuickWebView *second = newView();
        QVERIFY(first && second);
        first->loadHtml(QStringLiteral("<title>one</title>"));
        second->loadHtml(QStringLiteral("<title>two</title>"));
        QTRY_COMPARE_WITH_TIMEOUT(first->title(), QStringLiteral("one"), kLoadTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(second->title(), QStringLiteral("two"), kLoadTimeout);
        // loadHtml without a base URL loads the page as a data URL.
        QVERIFY(first->url().toString().startsWith(QLatin1String("data:text/html;charset=UTF-8,")));

        // The letters alternate between the views: a and c go to the first, b and d to the second.
        // Each answer joins the page's title and the tag, so a result given to the wrong view or
        // function shows in the text.
        for (const char *tag : { "a", "b", "c", "d" }) {
            QQuickWebView *view = (tag[0] - 'a') % 2 ? second : first;
            QMetaObject::invokeMethod(view, "run", Q_ARG(QVariant, QString::fromLatin1(tag)),
                Q_ARG(QVariant, QStringLiteral("document.title + '-%1'").arg(QLatin1String(tag))));
        }
        QTRY_COMPARE_WITH_TIMEOUT(
            resultOf(first, QStringLiteral("a")), QStringLiteral("string \"one-a\""), kLoadTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(
            resultOf(second, QStringLiteral("b")), QStringLiteral("string \"two-b\""), kLoadTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(
            resultOf(first, QStringLiteral("c")), QStringLiteral("string \"one-c\""), kLoadTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(
            resultOf(second, QStringLiteral("d")), QStringLiteral("string \"two-d\""), kLoadTimeout);

        // A script nobody waits for still runs.
        first->runJavaScript(QStringLiteral("document.title = 'changed'"));
        QTRY_COMPARE_WITH_TIMEOUT(first->title(), QStringLiteral("changed"), kLoadTimeout);
    }

    void userAgentPerView()
    {
        QQuickWebView *first = newView();
        QQuickWebView *second = newView();
        QVERIFY(first && second);
        // Read from the second view, which is never changed, so it serves as the reference to the
        // end of the test.
        const QString defaultAgent = second->userAgent();
        QVERIFY2(defaultAgent.contains(QLatin1String("QtWebEngine")), qPrintable(defaultAgent));
        QCOMPARE(first->userAgent(), defaultAgent);

        QSignalSpy changed(first, &QQuickWebView::userAgentChanged);
        first->setUserAgent(QStringLiteral("Pallora-Test/1.0"));
        // Setting the same agent again must not signal a change, so the count stays 1.
        first->setUserAgent(QStringLiteral("Pallora-Test/1.0"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(first->userAgent(), QStringLiteral("Pallora-Test/1.0"));
        QCOMPARE(second->userAgent(), defaultAgent);

        // What the server sees, echoed in the page title.
        QVERIFY(load(first, page("/agent")));
        QTRY_COMPARE_WITH_TIMEOUT(first->title(), QStringLiteral("Pallora-Test/1.0"), kLoadTimeout);
        // The second view still sends the default agent, although the first has by now loaded a
        // page with its own.
        QVERIFY(load(second, page("/agent")));
        QTRY_COMPARE_WITH_TIMEOUT(second->title(), defaultAgent, kLoadTimeout);
    }

    void pageSitsOverTheItem()
    {
        QQuickWebView *view = newView();
        QVERIFY(view);
        auto container = new QQuickItem(m_window->contentItem());
        // The page's place adds up over the ancestors: 20+5 across and 30+10 down give 25, 40.
        container->setPosition(QPointF(20, 30));
        view->setParentItem(container);
        view->setPosition(QPointF(5, 10));
        view->setSize(QSizeF(200, 100));
        auto backend = view->findChild<QWebEngineWebViewPrivate *>();
        QVERIFY(backend);
        // The page item is not there at once, so it is waited for before the pointer is taken.
        QTRY_VERIFY(backend->pageItem());
        QQuickItem *pageItem = backend->pageItem();

        // The page is a child of the window's content item and not of the WebView, so position,
        // visibility and stacking have to be carried over to it, as the checks below require.
        QCOMPARE(pageItem->parentItem(), m_window->contentItem());
        QTRY_COMPARE(QRectF(pageItem->position(), pageItem->size()), QRectF(25, 40, 200, 100));
        QVERIFY(pageItem->isVisible());
        QVERIFY(pageItem->z() > view->z());

        view->setVisible(false);
        QVERIFY(!pageItem->isVisible());
        view->setVisible(true);
        QTRY_VERIFY(pageItem->isVisible());
        // Only the container moves; 120 plus the view's own 5 gives 125.
        container->setX(120);
        QTRY_COMPARE(pageItem->x(), 125.0);
    }
};

// Written out because QTEST_MAIN would make the application object before anything else could run.
int main(int argc, char **argv)
{
    // WebEngine starts before the application object.
    QtWebView::initialize();
    QGuiApplication application(argc, argv);
    TestWebView test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webview.moc"
