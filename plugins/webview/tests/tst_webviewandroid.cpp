// The Android back-end over the Android stand-in: the Java controller is scripted here as the Java side
// of an app would provide it, and its natives are called as Java calls them, from other threads too.
#include "QAndroidWebViewPrivate.h"
#include "QQuickWebView.h"

#include "AndroidTestHooks.h"
#include "JniEnvironment.h"
#include "LogCapture.h"
#include "TestQml.h"

#include <QGuiApplication>
#include <QMutex>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

#include <atomic>
#include <memory>
#include <thread>

using PalloraAndroid::JniObject;
namespace TestHooks = PalloraAndroid::TestHooks;

namespace {

// Class name in JNI form, with slashes. The scripted constructor and the calls to the natives use
// the same name.
const char kControllerClass[] = "com/terrik/corvala/CorvalaWebViewController";

// What the scripted controllers answer, and every call they get as "method(argument,...)".
struct JavaSide
{
    // Guards the fields below, since the library's calls and the test's reads need not come from
    // one thread. It is not recursive.
    QMutex mutex;
    QStringList calls;
    QList<qint64> viewIds; // of every controller made, in order
    QList<JniObject> activities;
    // Without a scheme on purpose: javaGetters() expects the back-end to complete it.
    QString url = QStringLiteral("example.org/page");
    QString title = QStringLiteral("Page title");
    QString userAgent = QStringLiteral("Agent/1");
    int progress = 40;
    bool loading = true;
    bool canGoBack = true;
    bool canGoForward = false;

    void record(const QString &call)
    {
        QMutexLocker locker(&mutex);
        calls.append(call);
    }

    // The pattern is anchored at the start and ends with the bracket, so goBack does not also find
    // a call whose name merely contains it. The name goes into the expression as it is and must be
    // a plain word.
    QStringList callsTo(const QString &method)
    {
        QMutexLocker locker(&mutex);
        return calls.filter(QRegularExpression(QLatin1Char('^') + method + QLatin1String("\\(")));
    }
};

// A null Java object becomes the text null, so a missing argument stays visible in the recorded
// call; other objects give their own text, and plain values convert through QVariant.
QString argumentText(const QVariant &argument)
{
    if (argument.userType() == qMetaTypeId<JniObject>()) {
        const JniObject object = argument.value<JniObject>();
        return object.isValid() ? object.toString() : QStringLiteral("null");
    }
    return argument.toString();
}

// Gives texts such as runJavaScript(document.title,-1), or goBack() without arguments. Commas
// inside an argument are not escaped.
QString callText(const char *method, const QVariantList &arguments)
{
    QStringList texts;
    for (const QVariant &argument : arguments)
        texts.append(argumentText(argument));
    return QLatin1String(method) + QLatin1Char('(') + texts.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Installs the controller class: each object the library makes records its calls in `side`.
void installController(const std::shared_ptr<JavaSide> &side)
{
    // The constructor takes the activity and the view id, a Java long. The lambdas hold the shared
    // pointer by value, so the record lives as long as a controller can still write to it.
    TestHooks::defineConstructor(
        kControllerClass, "(Landroid/app/Activity;J)V", [side](const QVariantList &arguments) {
            {
                // The lock covers the two appends only, so an entry's index is the same in both
                // lists: the number of the controller in order of making.
                QMutexLocker locker(&side->mutex);
                side->activities.append(arguments.value(0).value<JniObject>());
                side->viewIds.append(arguments.value(1).value<qint64>());
            }
            JniObject controller = JniObject::create(kControllerClass);
            // Makes a handler that notes the call and returns a fixed answer; the default, an
            // invalid QVariant, serves the methods that return nothing. The method name is kept as
            // a pointer, so it must be a literal.
            const auto recorded = [side](const char *method, QVariant answer = QVariant()) {
                return [side, method, answer](const JniObject &, const QVariantList &arguments) {
                    side->record(callText(method, arguments));
                    return answer;
                };
            };
            // The field is read when Java is asked and not when the handler is made, so a changed
            // field shows in the next answer.
            const auto text = [side](QString JavaSide::*member) {
                return [side, member](const JniObject &, const QVariantList &) {
                    QMutexLocker locker(&side->mutex);
                    return QVariant::fromValue(JniObject::fromString((*side).*member));
                };
            };
            controller.setMethod(
                "getWebView", "()Landroid/webkit/WebView;", [](const JniObject &, const QVariantList &) {
                    return QVariant::fromValue(JniObject::create("android/webkit/WebView"));
                });
            // These seven take no argument and return nothing, so one handler shape serves them
            // all.
            for (const char *method :
                { "destroy", "goBack", "goForward", "reload", "stopLoading", "onResume", "onPause" })
                controller.setMethod(method, "()V", recorded(method));
            controller.setMethod("loadUrl", "(Ljava/lang/String;)V", recorded("loadUrl"));
            controller.setMethod("loadData", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                recorded("loadData"));
            controller.setMethod("loadDataWithBaseURL",
                "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
                "String;)V",
                recorded("loadDataWithBaseURL"));
            controller.setMethod("runJavaScript", "(Ljava/lang/String;J)V", recorded("runJavaScript"));
            // The getters leave no record. The tests can therefore take the last recorded call for
            // the last command, however often the library asked for a value in between.
            controller.setMethod("getUrl", "()Ljava/lang/String;", text(&JavaSide::url));
            controller.setMethod("getTitle", "()Ljava/lang/String;", text(&JavaSide::title));
            controller.setMethod("getUserAgent", "()Ljava/lang/String;", text(&JavaSide::userAgent));
            controller.setMethod("setUserAgent", "(Ljava/lang/String;)V",
                [side](const JniObject &, const QVariantList &arguments) {
                    // Recording comes before the lock, because record() takes the same mutex and
                    // would wait for itself otherwise.
                    side->record(callText("setUserAgent", arguments));
                    QMutexLocker locker(&side->mutex);
                    // Keeping the new agent makes the next getUserAgent answer with it, as a real
                    // controller would.
                    side->userAgent = argumentText(arguments.value(0));
                    return QVariant();
                });
            controller.setMethod("getProgress", "()I", [side](const JniObject &, const QVariantList &) {
                QMutexLocker locker(&side->mutex);
                return QVariant(side->progress);
            });
            controller.setMethod("isLoading", "()Z", [side](const JniObject &, const QVariantList &) {
                QMutexLocker locker(&side->mutex);
                return QVariant(side->loading);
            });
            controller.setMethod("canGoBack", "()Z", [side](const JniObject &, const QVariantList &) {
                QMutexLocker locker(&side->mutex);
                return QVariant(side->canGoBack);
            });
            controller.setMethod("canGoForward", "()Z", [side](const JniObject &, const QVariantList &) {
                QMutexLocker locker(&side->mutex);
                return QVariant(side->canGoForward);
            });
            return controller;
        });
}

// Calls a native of the controller class as Java does, on a thread of its own.
void callNativeOnJavaThread(const char *name, const char *signature, const QVariantList &arguments)
{
    // The arguments are copied into the thread. Joining means the native has returned, but not
    // that its report has reached the view: that still needs the test's event loop.
    std::thread java([=] { TestHooks::callNative(kControllerClass, name, signature, arguments); });
    java.join();
}

QVariant javaString(const QString &text)
{
    return QVariant::fromValue(JniObject::fromString(text));
}

// Besides the events and results, it counts the progress signals, which shows whether a change of
// the value was announced. The scripts given to run() are never evaluated here; the tests answer
// them by hand.
const QByteArray kWebViewQml
    = "import QtQuick 2.15\n"
      "import Terrik.Corvala.WebView 1.0\n"
      "WebView {\n"
      "    property var events: []\n"
      "    property int progressSignals: 0\n"
      "    property var results: ({})\n"
      "    onLoadingChanged: events.push([loadRequest.status, loadRequest.url.toString(),\n"
      "                                   loadRequest.errorString])\n"
      "    onLoadProgressChanged: progressSignals++\n"
      "    function run(tag, script) {\n"
      "        runJavaScript(script, function(result) {\n"
      "            results[tag] = [typeof result, String(JSON.stringify(result))];\n"
      "        });\n"
      "    }\n"
      "    function resultOf(tag) { return results[tag] ? results[tag].join(' ') : '' }\n"
      "    function eventTexts() { return events.map(function(e) { return e.join(' '); }) }\n"
      "}\n";

// Empty while no result has come for the tag, which the polling checks rely on.
QString resultOf(QObject *view, const QString &tag)
{
    QVariant result;
    QMetaObject::invokeMethod(view, "resultOf", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, tag));
    return result.toString();
}

// One text per event: status, URL and error, joined by spaces. Without an error the text ends in a
// space.
QStringList eventTexts(QObject *view)
{
    QVariant result;
    QMetaObject::invokeMethod(view, "eventTexts", Q_RETURN_ARG(QVariant, result));
    return result.toStringList();
}

} // namespace

// The library is loaded once, while the hooks, the scripted Java side and the engine are set up
// anew for each test function and data row.
class TestWebViewAndroid : public QObject
{
    Q_OBJECT

private:
    // The callback id the controller was handed with the latest runJavaScript call.
    qint64 lastCallbackId()
    {
        const QStringList runs = m_java->callsTo(QStringLiteral("runJavaScript"));
        // The id stands after the last comma, whatever the script contains: for
        // "runJavaScript(f(),7)" the last section is "7)", and without the bracket 7. No call at
        // all gives -2, which differs from the -1 of a script nobody waits for.
        return runs.isEmpty() ? -2 : runs.last().section(QLatin1Char(','), -1).chopped(1).toLongLong();
    }

    // Controllers count from 0 in the order their views were made; a number beyond the last gives
    // 0, which is no view's id.
    qint64 viewId(int controller)
    {
        QMutexLocker locker(&m_java->mutex);
        return m_java->viewIds.value(controller);
    }

    std::shared_ptr<JavaSide> m_java;
    std::unique_ptr<QQmlEngine> m_engine;

private slots:
    void initTestCase()
    {
        // Android loads the library before the app makes any view.
        TestHooks::defineClass(kControllerClass);
        // Loading answers with the JNI version the library asks for, so this also shows that its
        // load hook ran through.
        QCOMPARE(TestHooks::loadLibrary(QStringLiteral(WEBVIEW_LIBRARY)), PalloraAndroid::JniVersion1_4);
    }

    void init()
    {
        // Everything below must stand before a test makes a view, because the view's controller is
        // constructed along with it and is handed the activity.
        TestHooks::reset();
        TestHooks::setEmulated(true);
        TestHooks::setSdkVersion(24);
        TestHooks::setActivity(JniObject::create("com/terrik/corvala/QmlApplicationActivity"));
        m_java = std::make_shared<JavaSide>();
        installController(m_java);
        m_engine = TestQml::newEngine();
    }

    void cleanup()
    {
        // The engine goes while the scripted controllers are still in place; only then are the
        // hooks cleared.
        m_engine.reset();
        TestHooks::reset();
    }

    void controllerLifecycle()
    {
        auto view = std::make_unique<QQuickWebView>();
        // Making the item alone, without a window, is enough to make exactly one controller.
        QCOMPARE(m_java->viewIds.size(), 1);
        QVERIFY(m_java->viewIds.at(0) != 0);
        QCOMPARE(
            m_java->activities.at(0).className(), QByteArray("com/terrik/corvala/QmlApplicationActivity"));
        // The view id is the back-end's own address.
        auto backend = view->findChild<QAndroidWebViewPrivate *>();
        QVERIFY(backend);
        QCOMPARE(m_java->viewIds.at(0), qint64(reinterpret_cast<quintptr>(backend)));

        view.reset();
        // Ending the controller must be the last thing the library asks of it, and must happen
        // once.
        QCOMPARE(m_java->calls.last(), QStringLiteral("destroy()"));
        QCOMPARE(m_java->callsTo(QStringLiteral("destroy")).size(), 1);
    }

    void javaCalls_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("call");

        // The URL reaches Java encoded: the space typed in javaCalls() arrives as %20.
        QTest::newRow("load a URL") << "setUrl"
                                    << "loadUrl(https://example.org/a%20b?q=1)";
        // The text goes over as it is, accented letter included, with the character set named in
        // the type; the encoding argument is null.
        QTest::newRow("HTML without base URL") << "loadHtml"
                                               << "loadData(<p>\u00e9</p>,text/html;charset=UTF-8,null)";
        // With a base URL the other Java method is used, and both the encoding and the history URL
        // are null.
        QTest::newRow("HTML with base URL")
            << "loadHtmlWithBase"
            << "loadDataWithBaseURL(https://example.org/base/,<p/>,text/html;charset=UTF-8,null,null)";
        QTest::newRow("back") << "goBack"
                              << "goBack()";
        QTest::newRow("forward") << "goForward"
                                 << "goForward()";
        QTest::newRow("reload") << "reload"
                                << "reload()";
        QTest::newRow("stop") << "stop"
                              << "stopLoading()";
        // The -1 tells the Java side that no result is wanted.
        QTest::newRow("script nobody waits for") << "runJavaScript"
                                                 << "runJavaScript(document.title,-1)";
    }

    void javaCalls()
    {
        QFETCH(QString, operation);
        QFETCH(QString, call);

        QQuickWebView view;
        // Operations with arguments are called directly. The others are invoked by the name in the
        // data row, and a name the view does not have fails the test.
        if (operation == QLatin1String("setUrl"))
            view.setUrl(QUrl(QStringLiteral("https://example.org/a b?q=1")));
        else if (operation == QLatin1String("loadHtml"))
            view.loadHtml(QStringLiteral("<p>\u00e9</p>"));
        else if (operation == QLatin1String("loadHtmlWithBase"))
            view.loadHtml(QStringLiteral("<p/>"), QUrl(QStringLiteral("https://example.org/base/")));
        else if (operation == QLatin1String("runJavaScript"))
            view.runJavaScript(QStringLiteral("document.title"));
        else
            QVERIFY(QMetaObject::invokeMethod(&view, qPrintable(operation)));
        // Making the view may have caused calls of its own, so only the latest one is compared.
        QCOMPARE(m_java->calls.last(), call);
    }

    void javaGetters()
    {
        // The back-end is made without a front object, so the values come straight from Java and
        // not from the front's copies.
        QAndroidWebViewPrivate backend;
        // The scripted address has no scheme; http is expected in front of it.
        QCOMPARE(backend.url(), QUrl(QStringLiteral("http://example.org/page")));
        QCOMPARE(backend.title(), QStringLiteral("Page title"));
        QCOMPARE(backend.loadProgress(), 40);
        QVERIFY(backend.isLoading());
        QVERIFY(backend.canGoBack());
        QVERIFY(!backend.canGoForward());
        QCOMPARE(backend.userAgent(), QStringLiteral("Agent/1"));
    }

    void userAgentChangesOnlyWhenDifferent()
    {
        QQuickWebView view;
        QSignalSpy changed(&view, &QQuickWebView::userAgentChanged);
        // This is the agent the controller already answers with, so neither a signal nor a Java
        // call may follow.
        view.setUserAgent(QStringLiteral("Agent/1"));
        QCOMPARE(changed.count(), 0);
        QVERIFY(m_java->callsTo(QStringLiteral("setUserAgent")).isEmpty());

        view.setUserAgent(QStringLiteral("Agent/2"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_java->callsTo(QStringLiteral("setUserAgent")),
            QStringList { QStringLiteral("setUserAgent(Agent/2)") });
        // The answer comes from the scripted getter, which returns what the recorded call stored.
        QCOMPARE(view.userAgent(), QStringLiteral("Agent/2"));
    }

    // The controller reports on its own threads; the reports reach QML on the GUI thread.
    void javaReportsReachQml()
    {
        QString errors;
        std::unique_ptr<QObject> view(TestQml::create(*m_engine, kWebViewQml, &errors));
        QVERIFY2(view, qPrintable(errors));
        // The view was the first made in this test, so its controller has number 0.
        const qint64 id = viewId(0);

        callNativeOnJavaThread("c_onPageStarted", "(JLjava/lang/String;Landroid/graphics/Bitmap;)V",
            { id, javaString("https://a.test/"), QVariant::fromValue(JniObject()) });
        callNativeOnJavaThread("c_onProgressChanged", "(JI)V", { id, 40 });
        callNativeOnJavaThread("c_onReceivedTitle", "(JLjava/lang/String;)V", { id, javaString("Page A") });
        // Nothing is expected of an icon; the call shows that the native exists and takes a bitmap
        // without upsetting the reports around it.
        callNativeOnJavaThread("c_onReceivedIcon", "(JLandroid/graphics/Bitmap;)V",
            { id, QVariant::fromValue(JniObject::create("android/graphics/Bitmap")) });
        callNativeOnJavaThread(
            "c_onPageFinished", "(JLjava/lang/String;)V", { id, javaString("https://a.test/") });
        // Reports are delivered in the order they were made. Once the finish event is there, the
        // progress and title sent before it have arrived too and can be checked without waiting.
        QTRY_COMPARE(eventTexts(view.get()).size(), 2);
        QCOMPARE(view->property("title").toString(), QStringLiteral("Page A"));
        // Finishing does not raise the progress to 100; the last number Java reported stays.
        QCOMPARE(view->property("loadProgress").toInt(), 40);
        QCOMPARE(view->property("url").toUrl(), QUrl(QStringLiteral("https://a.test/")));

        // A failed page: its URL becomes the view's, its progress 0 without a progress signal.
        callNativeOnJavaThread("c_onReceivedError", "(JILjava/lang/String;Ljava/lang/String;)V",
            { id, -2, javaString("net::ERR_NAME_NOT_RESOLVED"), javaString("https://b.test/") });
        QTRY_COMPARE(eventTexts(view.get()).size(), 3);
        // The statuses are 0 for started, 2 for succeeded and 3 for failed; the first two texts
        // end in a space because their error is empty.
        QCOMPARE(eventTexts(view.get()),
            QStringList({ "0 https://a.test/ ", "2 https://a.test/ ",
                "3 https://b.test/ net::ERR_NAME_NOT_RESOLVED" }));
        QCOMPARE(view->property("url").toUrl(), QUrl(QStringLiteral("https://b.test/")));
        QCOMPARE(view->property("loadProgress").toInt(), 0);
        // Still the one signal for 40: the fall to 0 after the failure was not announced.
        QCOMPARE(view->property("progressSignals").toInt(), 1);

        // Reports for a view id that is not there are ignored; the next differing progress is news.
        callNativeOnJavaThread(
            "c_onReceivedTitle", "(JLjava/lang/String;)V", { id + 8, javaString("Not mine") });
        // Sent after the stray title, so when this progress has arrived, a title wrongly delivered
        // would have arrived as well. It differs from the silent 0, so it signals again.
        callNativeOnJavaThread("c_onProgressChanged", "(JI)V", { id, 10 });
        QTRY_COMPARE(view->property("loadProgress").toInt(), 10);
        QCOMPARE(view->property("progressSignals").toInt(), 2);
        QCOMPARE(view->property("title").toString(), QStringLiteral("Page A"));
    }

    void resultDecoding_data()
    {
        // The first column is what Java hands back as the script's result, the second what the QML
        // function sees: its type and the value as JSON.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("received");

        QTest::newRow("number") << "42"
                                << "number 42";
        // Java delivers a string as JSON with quotes. The function gets it without them, and the
        // quotes in the expected text come from JSON.stringify().
        QTest::newRow("string arrives unquoted") << "\"abc\""
                                                 << "string \"abc\"";
        QTest::newRow("object") << "{\"a\":[1,2],\"b\":\"x\"}"
                                << "object {\"a\":[1,2],\"b\":\"x\"}";
        QTest::newRow("array") << "[1,\"x\",true]"
                               << "object [1,\"x\",true]";
        QTest::newRow("boolean") << "false"
                                 << "boolean false";
        QTest::newRow("null and undefined as the text null") << "null"
                                                             << "string \"null\"";
        // Text that cannot be parsed is passed on and not dropped, so the function still gets an
        // answer.
        QTest::newRow("text that is no JSON, unchanged") << "not json"
                                                         << "string \"not json\"";
        QTest::newRow("nothing") << ""
                                 << "string \"\"";
    }

    void resultDecoding()
    {
        QFETCH(QString, json);
        QFETCH(QString, received);

        QString errors;
        std::unique_ptr<QObject> view(TestQml::create(*m_engine, kWebViewQml, &errors));
        QVERIFY2(view, qPrintable(errors));
        // The function is stored and its id goes to Java with the script; the test then plays Java
        // and answers under that id.
        QMetaObject::invokeMethod(view.get(), "run", Q_ARG(QVariant, QStringLiteral("result")),
            Q_ARG(QVariant, QStringLiteral("f()")));
        const qint64 callbackId = lastCallbackId();
        // Neither -1, nobody waiting, nor -2, no call recorded.
        QVERIFY(callbackId >= 0);
        callNativeOnJavaThread("c_onRunJavaScriptResult", "(JJLjava/lang/String;)V",
            { viewId(0), callbackId, javaString(json) });
        QTRY_COMPARE(resultOf(view.get(), QStringLiteral("result")), received);
    }

    // Ids come from one counter for every view: results reach their own functions in any order, and a
    // second result under an id finds nothing.
    void resultsReachTheirOwnCallbacks()
    {
        QString errors;
        std::unique_ptr<QObject> first(TestQml::create(*m_engine, kWebViewQml, &errors));
        std::unique_ptr<QObject> second(TestQml::create(*m_engine, kWebViewQml, &errors));
        QVERIFY2(first && second, qPrintable(errors));

        // Returns the id that the call it has just made handed to Java, so it must be read before
        // the next script runs.
        const auto run = [&](QObject *view, const char *tag) {
            QMetaObject::invokeMethod(view, "run", Q_ARG(QVariant, QString::fromLatin1(tag)),
                Q_ARG(QVariant, QStringLiteral("f()")));
            return lastCallbackId();
        };
        const qint64 firstA = run(first.get(), "a");
        const qint64 secondB = run(second.get(), "b");
        const qint64 firstC = run(first.get(), "c");
        // The ids differ across the two views as well, which a counter kept by each view would not
        // give.
        QVERIFY(firstA != secondB && secondB != firstC && firstA != firstC);

        const char *signature = "(JJLjava/lang/String;)V";
        // Answered in the reverse order of asking, each through the view that ran the script, so a
        // delivery by order of arrival would mix up the numbers.
        callNativeOnJavaThread("c_onRunJavaScriptResult", signature, { viewId(0), firstC, javaString("3") });
        callNativeOnJavaThread("c_onRunJavaScriptResult", signature, { viewId(1), secondB, javaString("2") });
        callNativeOnJavaThread("c_onRunJavaScriptResult", signature, { viewId(0), firstA, javaString("1") });
        QTRY_COMPARE(resultOf(first.get(), QStringLiteral("a")), QStringLiteral("number 1"));
        QTRY_COMPARE(resultOf(second.get(), QStringLiteral("b")), QStringLiteral("number 2"));
        QTRY_COMPARE(resultOf(first.get(), QStringLiteral("c")), QStringLiteral("number 3"));

        // The function left the table with its first result, so this second one has nobody to go
        // to.
        callNativeOnJavaThread("c_onRunJavaScriptResult", signature, { viewId(0), firstA, javaString("99") });
        // Delivers what is queued at once; without it the next check would pass merely because the
        // late result had not arrived yet.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(resultOf(first.get(), QStringLiteral("a")), QStringLiteral("number 1"));
    }

    void scriptsBeforeApiLevel19()
    {
        TestHooks::setSdkVersion(18);
        QString errors;
        std::unique_ptr<QObject> view(TestQml::create(*m_engine, kWebViewQml, &errors));
        QVERIFY2(view, qPrintable(errors));

        // The capture has to stand before the call, since the warning is logged while the call
        // runs.
        LogCapture log;
        QMetaObject::invokeMethod(view.get(), "run", Q_ARG(QVariant, QStringLiteral("early")),
            Q_ARG(QVariant, QStringLiteral("f()")));
        QVERIFY(log.contains(QStringLiteral("runJavaScript() requires API level 19 or higher.")));
        // The waiting function gets an empty result at once; the script still goes to Java.
        QTRY_COMPARE(resultOf(view.get(), QStringLiteral("early")), QStringLiteral("undefined undefined"));
        // The id is still a real one and not -1, although its function has already been answered.
        const qint64 callbackId = lastCallbackId();
        QVERIFY(callbackId >= 0);
        // The empty result took the function out of the table, so Java's late answer must leave
        // the stored text alone.
        callNativeOnJavaThread(
            "c_onRunJavaScriptResult", "(JJLjava/lang/String;)V", { viewId(0), callbackId, javaString("5") });
        QCoreApplication::sendPostedEvents();
        QCOMPARE(resultOf(view.get(), QStringLiteral("early")), QStringLiteral("undefined undefined"));

        // Without a function waiting, nothing reaches Java.
        const int runs = m_java->callsTo(QStringLiteral("runJavaScript")).size();
        qobject_cast<QQuickWebView *>(view.get())->runJavaScript(QStringLiteral("g()"));
        QCOMPARE(m_java->callsTo(QStringLiteral("runJavaScript")).size(), runs);
    }

    void applicationState_data()
    {
        QTest::addColumn<int>("sdkVersion");
        QTest::addColumn<QStringList>("calls");
        // Leaving the active state pauses the page and coming back resumes it, so the calls come
        // in this order.
        QTest::newRow("API level 24") << 24 << QStringList { "onPause()", "onResume()" };
        // At this API level the two Java methods are not to be called at all.
        QTest::newRow("API level 10") << 10 << QStringList {};
    }

    void applicationState()
    {
        QFETCH(int, sdkVersion);
        QFETCH(QStringList, calls);

        TestHooks::setSdkVersion(sdkVersion);
        // The application is made active before the view exists, so the first step of the loop is
        // a real change and this one is not counted.
        QWindowSystemInterface::handleApplicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
        QQuickWebView view;
        for (const Qt::ApplicationState state : { Qt::ApplicationInactive, Qt::ApplicationActive }) {
            QWindowSystemInterface::handleApplicationStateChanged(state);
            // Each state is waited for before the next is set, so the view sees both changes and
            // not just the last.
            QTRY_COMPARE(QGuiApplication::applicationState(), state);
        }
        // Other calls the view may have made are left out; the order of the two is compared as
        // well.
        QCOMPARE(m_java->calls.filter(QRegularExpression(QStringLiteral("^on(Pause|Resume)"))), calls);
    }

    void viewWindowFollowsTheItem()
    {
        QQuickWindow window;
        window.resize(300, 200);
        auto view = new QQuickWebView(window.contentItem());
        view->setPosition(QPointF(10, 20));
        view->setSize(QSizeF(100, 50));
        auto backend = view->findChild<QAndroidWebViewPrivate *>();
        QVERIFY(backend);
        // The window is known to the back-end as soon as the item is in it, before the window is
        // shown.
        QCOMPARE(backend->parentView(), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QWindow *nativeView = window.findChild<QWindow *>(QStringLiteral("android/webkit/WebView"));
        QVERIFY(nativeView);
        // The place follows with a rendered frame, so it is waited for, whereas the hiding below
        // has to take effect at once.
        QTRY_COMPARE(nativeView->geometry(), QRect(10, 20, 100, 50));
        QTRY_VERIFY(nativeView->isVisible());
        view->setVisible(false);
        QVERIFY(!nativeView->isVisible());
    }

    // The native view is a child of the window it is put into: a window that goes first takes it along.
    void windowGoesBeforeTheView()
    {
        auto window = std::make_unique<QQuickWindow>();
        auto view = std::make_unique<QQuickWebView>();
        // Only the visual parent is set. The window does not own the item, so the view outlives it
        // and goes second.
        view->setParentItem(window->contentItem());
        view->setSize(QSizeF(100, 50));
        QVERIFY(window->findChild<QWindow *>(QStringLiteral("android/webkit/WebView")));
        window.reset();
        view.reset();
        // The controller must still be ended properly, although its native view went with the
        // window.
        QCOMPARE(m_java->calls.last(), QStringLiteral("destroy()"));
    }

    // The controller may report while the view goes: the view leaves the table before anything of it is
    // gone, and later reports find nothing.
    void viewGoesWhileJavaReports()
    {
        auto view = std::make_unique<QQuickWebView>();
        const qint64 id = viewId(0);
        std::atomic<int> reports { 0 };
        std::atomic<bool> stop { false };
        std::thread java([&] {
            while (!stop) {
                TestHooks::callNative(
                    kControllerClass, "c_onProgressChanged", "(JI)V", { id, reports % 100 });
                TestHooks::callNative(
                    kControllerClass, "c_onReceivedTitle", "(JLjava/lang/String;)V", { id, javaString("T") });
                ++reports;
            }
        });
        // Waiting for 200 reports makes sure that the thread is in full run when the view goes;
        // the wait also keeps delivering the queued reports.
        QTRY_VERIFY(reports > 200);
        view.reset();
        // A further 200 reports use the id of a view that is gone, and each must find nothing
        // under it.
        const int afterwards = reports + 200;
        QTRY_VERIFY(reports > afterwards);
        // Set before the join, as the thread leaves its loop only when it sees this.
        stop = true;
        java.join();
        // Reports queued before the view went are flushed here, inside the test, so that trouble
        // from one of them shows in this test and not in a later one.
        QCoreApplication::sendPostedEvents();
    }
};

// Makes the GUI application object that the windows, the QML engine and the application state
// need.
QTEST_MAIN(TestWebViewAndroid)

#include "tst_webviewandroid.moc"
