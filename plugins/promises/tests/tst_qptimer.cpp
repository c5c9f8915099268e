/*
 * Tests the QML timer in two settings: alone, driven from scripts in a bare QJSEngine, and through
 * the imported module with real QML engines. In the script tests, callbacks write to a global
 * array that the C++ side reads back as strings, so both the fact and the order of the calls can
 * be compared. The callbacks need a running event loop, which the QTRY macros spin until the
 * condition holds or their time is up.
 */
#include "QPTimer.h"

#include "LogCapture.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QJSEngine>
#include <QTest>

#include <memory>

class TestQPTimer : public QObject
{
    Q_OBJECT

private:
    // A script engine whose global "timer" is the timer and whose "calls" collects what callbacks do.
    struct Scripted
    {
        Scripted()
        {
            // The timer is a member of this struct and has no parent, so the script engine would
            // otherwise take it as its own and could delete it on garbage collection.
            QQmlEngine::setObjectOwnership(&timer, QQmlEngine::CppOwnership);
            engine.globalObject().setProperty(QStringLiteral("timer"), engine.newQObject(&timer));
            engine.evaluate(QStringLiteral("var calls = [];"));
        }

        QJSValue run(const QString &script) { return engine.evaluate(script); }
        QStringList calls() { return run(QStringLiteral("calls")).toVariant().toStringList(); }

        QPTimer timer;
        // Declared after the timer, so destroyed before it: the script's wrapper goes while the
        // timer still exists.
        QJSEngine engine;
    };

private slots:
    void callsBackThroughTheEventLoop()
    {
        Scripted s;
        const QJSValue id = s.run(QStringLiteral(
            "var id = timer.setTimeout(function() { calls.push('timeout') }, 0); calls.push('after'); id"));
        QVERIFY(id.toInt() > 0);
        // The script has returned but no event was processed yet, so even a zero interval must not
        // have called back.
        QCOMPARE(s.calls(), QStringList { QStringLiteral("after") });
        QTRY_COMPARE(s.calls(), (QStringList { QStringLiteral("after"), QStringLiteral("timeout") }));
    }

    void timeoutsKeepTheirOrder()
    {
        Scripted s;
        // The outer function runs at once and binds the current i to n; without it the callbacks
        // would share one i and all push 20.
        s.run(QStringLiteral("for (var i = 0; i < 20; ++i) timer.setTimeout(function(n) { return function() {"
                             " calls.push(String(n)) } }(i), 0)"));
        QTRY_COMPARE(s.calls().size(), 20);
        QStringList expected;
        for (int i = 0; i < 20; ++i)
            expected.append(QString::number(i));
        QCOMPARE(s.calls(), expected);
    }

    void throwingCallbackIsLoggedOnce()
    {
        Scripted s;
        LogCapture log;
        // The throw stands on the script's third line, which is the line number the log has to
        // show. The third timeout waits 5 ms, so a repeat of the throwing one would have a chance
        // to run and log again.
        s.run(QStringLiteral(
            "timer.setTimeout(function() {\n calls.push('first');\n throw new Error('boom') }, 0);\n"
            "timer.setTimeout(function() { calls.push('second') }, 0);\n"
            "timer.setTimeout(function() { calls.push('third') }, 5);"));
        QTRY_COMPARE(s.calls().size(), 3);
        QCOMPARE(s.calls(),
            (QStringList { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third") }));
        const QStringList lines = log.matching(QStringLiteral("Q.setTimeout() - Uncaught exception at line"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.at(0).endsWith(
                     QStringLiteral("Q.setTimeout() - Uncaught exception at line 3 : Error: boom")),
            qPrintable(lines.at(0)));
        QVERIFY(lines.at(0).contains(QStringLiteral("|debug|")));
    }

    void clearTimeout_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("calls");

        // Each script ends with a timeout that pushes "end"; once it ran, every earlier one had its turn.
        QTest::newRow("pending is cancelled") << QStringLiteral(
            "var a = timer.setTimeout(function() { calls.push('a') }, 0); timer.clearTimeout(a);")
                                              << QStringList();
        // The timer is new for each row, so the one timeout here has id 1 and none of 12345, -1
        // and 0 matches.
        QTest::newRow("unknown id is ignored") << QStringLiteral(
            "timer.setTimeout(function() { calls.push('a') }, 0); timer.clearTimeout(12345);"
            " timer.clearTimeout(-1); timer.clearTimeout(0);")
                                               << QStringList { QStringLiteral("a") };
        // The second clear of id 1 finds no entry; b, set afterwards with id 2, still runs.
        QTest::newRow("cleared twice") << QStringLiteral(
            "var a = timer.setTimeout(function() { calls.push('a') }, 0); timer.clearTimeout(a);"
            " timer.clearTimeout(a); timer.setTimeout(function() { calls.push('b') }, 0);")
                                       << QStringList { QStringLiteral("b") };
        // Both are due at once, yet the clear made in the first callback must still stop the
        // second.
        QTest::newRow("callback clears a later one") << QStringLiteral(
            "var b; timer.setTimeout(function() { calls.push('a'); timer.clearTimeout(b) }, 0);"
            " b = timer.setTimeout(function() { calls.push('b') }, 0);")
                                                     << QStringList { QStringLiteral("a") };
        QTest::newRow("callback sets a new one")
            << QStringLiteral("timer.setTimeout(function() { calls.push('a');"
                              " timer.setTimeout(function() { calls.push('c') }, 0) }, 0);")
            << QStringList { QStringLiteral("a"), QStringLiteral("c") };
    }

    void clearTimeout()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, calls);

        Scripted s;
        s.run(script);
        // The end marker is set from inside another timeout. In the last row, a fires and sets c,
        // then the outer function fires and sets the marker, so c comes before 'end'; a marker set
        // directly could run before c.
        s.run(QStringLiteral(
            "timer.setTimeout(function() { timer.setTimeout(function() { calls.push('end') }, 0) }, 0)"));
        QTRY_VERIFY(s.calls().contains(QStringLiteral("end")));
        QStringList done = s.calls();
        done.removeAll(QStringLiteral("end"));
        QCOMPARE(done, calls);
    }

    void staleIdCancelsNothing()
    {
        Scripted s;
        s.run(QStringLiteral("var first = timer.setTimeout(function() { calls.push('first') }, 0);"));
        QTRY_COMPARE(s.calls(), QStringList { QStringLiteral("first") });
        // The first timeout has fired; its id, kept by the app, is cleared while a later one waits.
        s.run(QStringLiteral("var second = timer.setTimeout(function() { calls.push('second') }, 0);"
                             " timer.clearTimeout(first);"));
        // The ids are 1 and 2: a fired id is not given to the next timeout, whatever Qt does with
        // its own timer ids.
        QVERIFY(s.run(QStringLiteral("first !== second")).toBool());
        QTRY_COMPARE(s.calls(), (QStringList { QStringLiteral("first"), QStringLiteral("second") }));
    }

    void negativeIntervalCountsAsZero()
    {
        Scripted s;
        // Qt refuses to start a timer with a negative interval, which would give id 0; the
        // positive id shows that -5 was raised to 0.
        QVERIFY(s.run(QStringLiteral("timer.setTimeout(function() { calls.push('a') }, -5)")).toInt() > 0);
        QTRY_COMPARE(s.calls(), QStringList { QStringLiteral("a") });
    }

    void module()
    {
        const QStringList expected { QStringLiteral("module Terrik.Corvala.Promises"),
            QStringLiteral("plugin CorvalaPromisesPlugin"), QStringLiteral("classname PromisesPlugin"),
            QStringLiteral("typeinfo plugins.qmltypes"), QStringLiteral("depends QtQuick 2.7"),
            QStringLiteral("depends QtQml 2.2") };
        // The qmldir on disk and, below, the one in the resources must hold the same lines.
        QCOMPARE(TestQml::fileLines(TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/Promises/qmldir")),
            expected);

        // Capturing starts before the engine exists, so warnings from loading the plugin count
        // too.
        LogCapture log;
        auto engine = TestQml::newEngine();
        // The document uses the three registered names, so it can only be created if each of them
        // resolves.
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            "import QtQml 2.2\nimport Terrik.Corvala.Promises 1.0\n"
            "QtObject { property QtObject timer: QPTimer; property Promise promise: Promise {}\n"
            "  property bool viaPromises: Promises.instanceOfPromise(Promises.promise()) }"));
        QVERIFY(object);
        QVERIFY(object->property("viaPromises").toBool());
        QCOMPARE(
            TestQml::fileLines(QStringLiteral(":/qt-project.org/imports/Terrik/Corvala/Promises/qmldir")),
            expected);
        for (const char *file : { "Promise.qml", "Promises.qml", "promise.js", "combinator.js" })
            QVERIFY2(QFile::exists(QStringLiteral(":/QuickPromise/") + QLatin1String(file)), file);
        // Nothing imports its own module in a cycle.
        QCOMPARE(log.matching(QStringLiteral("Cyclic dependency")), QStringList());
        QCOMPARE(log.matching(QStringLiteral("|warning|")), QStringList());
    }

    void timerPerEngine()
    {
        const QByteArray source
            = "import QtQml 2.2\nimport Terrik.Corvala.Promises 1.0\n"
              "QtObject { property QtObject timer: QPTimer\n"
              "  property var fired: []\n"
              "  function viaPromise() { var p = Promises.promise();"
              "    p.then(function(v) { fired.push(v); firedChanged() }); p.resolve('promise') }\n"
              "  function viaPromises() { Promises.setTimeout(function() { fired.push('timeout');"
              "    firedChanged() }, 0) }\n}";
        // The provider logs its own signature through Q_FUNC_INFO, so the number of matching lines
        // is the number of times it was called.
        const QString provider
            = QStringLiteral("static QObject* PromisesPlugin::qptimerProvider(QQmlEngine*, QJSEngine*)");

        LogCapture log;
        auto first = TestQml::newEngine();
        auto second = TestQml::newEngine();
        std::unique_ptr<QObject> a(TestQml::create(*first, source));
        std::unique_ptr<QObject> b(TestQml::create(*second, source));
        QVERIFY(a && b);
        auto timerOf = [](QObject *object) { return object->property("timer").value<QObject *>(); };
        QVERIFY(timerOf(a.get()) != timerOf(b.get()));
        QCOMPARE(timerOf(a.get())->parent(), first.get());
        QCOMPARE(timerOf(b.get())->parent(), second.get());
        QCOMPARE(log.matching(provider).size(), 2);

        // Promises and their timeouts within one engine use that engine's timer.
        QMetaObject::invokeMethod(a.get(), "viaPromise");
        QMetaObject::invokeMethod(a.get(), "viaPromises");
        QTRY_COMPARE(a->property("fired").toStringList().size(), 2);
        // Still two: an engine asks the provider once and then keeps the singleton.
        QCOMPARE(log.matching(provider).size(), 2);

        a.reset();
        // The first timer goes with its engine, as its child; the plugin's pointers already refer
        // to the second one.
        first.reset();
        // The second engine's timer lives on; an engine made after the first is gone gets a working one.
        QMetaObject::invokeMethod(b.get(), "viaPromises");
        QTRY_COMPARE(b->property("fired").toStringList(), QStringList { QStringLiteral("timeout") });
        // The plugin still remembers the second engine, so the third fails the comparison and gets
        // a new timer, which makes the third logged call.
        auto third = TestQml::newEngine();
        std::unique_ptr<QObject> c(TestQml::create(*third, source));
        QVERIFY(c);
        QCOMPARE(timerOf(c.get())->parent(), third.get());
        QMetaObject::invokeMethod(c.get(), "viaPromise");
        QTRY_COMPARE(c->property("fired").toStringList(), QStringList { QStringLiteral("promise") });
        QCOMPARE(log.matching(provider).size(), 3);
    }
};

QTEST_MAIN(TestQPTimer)
#include "tst_qptimer.moc"
