import QtQuick 2.15
import QtTest 1.2
import Terrik.Corvala.Promises 1.0

TestCase {
    id: testCase
    name: "Promises"

    Component {
        id: promiseComponent
        Promise {}
    }

    Component {
        id: emitterComponent
        QtObject {
            signal happened(var value)
            property bool ready: false
            property var pending
        }
    }

    // Triggers bound in a declaration, as apps write them.
    Component {
        id: declaredComponent
        QtObject {
            signal happened(var value)
            property bool ready: false
            property Promise bySignal: Promise { resolveWhen: happened }
            property Promise byReady: Promise { resolveWhen: ready }
            property Promise refused: Promise { rejectWhen: ready }
            property Promise alreadyTrue: Promise { resolveWhen: true }
        }
    }

    // Collects what callbacks report, in order.
    property var log: []
    function note(entry) {
        log.push(entry);
        logChanged();
    }
    function init() {
        log = [];
    }

    function test_setTimeoutRunsAfterTheCallingScript() {
        Promises.setTimeout(function() { note("timeout") }, 0);
        note("script");
        compare(log, ["script"]);
        tryCompare(testCase, "log", ["script", "timeout"]);
    }

    function test_clearTimeout() {
        var id = Promises.setTimeout(function() { note("cleared") }, 0);
        Promises.clearTimeout(id);
        Promises.setTimeout(function() { note("kept") }, 0);
        tryCompare(testCase, "log", ["kept"]);
    }

    function test_thenIsCalledLater() {
        var p = Promises.promise();
        p.then(function(value) { note("then " + value) });
        p.resolve(1);
        note("resolved");
        compare(log, ["resolved"]);
        tryCompare(testCase, "log", ["resolved", "then 1"]);

        // Also for a promise that settled before then() was called.
        log = [];
        Promises.resolved(2).then(function(value) { note("then " + value) });
        note("after then");
        compare(log, ["after then"]);
        tryCompare(testCase, "log", ["after then", "then 2"]);
    }

    function test_chains_data() {
        return [
            { tag: "values pass along", start: function(p) { p.resolve(1) },
              steps: [function(v) { return v + 1 }, function(v) { return v * 10 }], expected: "fulfilled 20" },
            { tag: "a thrown error rejects the next", start: function(p) { p.resolve(1) },
              steps: [function(v) { throw "bad " + v }, function(v) { return "not reached" }],
              expected: "rejected bad 1" },
            { tag: "a rejection skips to the first handler", start: function(p) { p.reject("no") },
              steps: [function(v) { return "not reached" }], expected: "rejected no" },
            { tag: "a returned promise is adopted", start: function(p) { p.resolve(1) },
              steps: [function(v) { var q = Promises.promise();
                  Promises.setTimeout(function() { q.resolve(v + 41) }, 5); return q }],
              expected: "fulfilled 42" },
            { tag: "a promise given to resolve is adopted", start: function(p) { p.resolve(Promises.rejected("inner")) },
              steps: [], expected: "rejected inner" },
            { tag: "settles once", start: function(p) { p.resolve("first"); p.reject("second"); p.resolve("third") },
              steps: [], expected: "fulfilled first" },
            { tag: "resolving with itself rejects", start: function(p) { p.resolve(p) },
              steps: [], expected: "rejected TypeError: A promise cannot be resolved with itself" }
        ];
    }

    function test_chains(data) {
        var p = Promises.promise();
        var chain = p;
        for (var i = 0; i < data.steps.length; ++i)
            chain = chain.then(data.steps[i]);
        chain.then(function(v) { note("fulfilled " + v) }, function(r) { note("rejected " + r) });
        data.start(p);
        tryCompare(testCase, "log", [data.expected]);
    }

    function test_all_data() {
        return [
            { tag: "in input order", make: function() {
                var slow = Promises.promise();
                Promises.setTimeout(function() { slow.resolve("slow") }, 10);
                return [slow, Promises.resolved("fast"), "plain"];
              }, expected: "fulfilled slow,fast,plain" },
            { tag: "empty", make: function() { return [] }, expected: "fulfilled " },
            { tag: "first rejection", make: function() {
                var late = Promises.promise();
                Promises.setTimeout(function() { late.reject("late") }, 20);
                return [late, Promises.rejected("early"), 3];
              }, expected: "rejected early" }
        ];
    }

    function test_all(data) {
        Promises.all(data.make()).then(function(values) { note("fulfilled " + values.join(",")) },
                                       function(reason) { note("rejected " + reason) });
        tryCompare(testCase, "log", [data.expected]);
    }

    function test_allSettled() {
        var late = Promises.promise();
        Promises.setTimeout(function() { late.resolve("late") }, 10);
        Promises.allSettled([Promises.rejected("no"), late, 7]).then(function(outcomes) {
            note(outcomes.map(function(o) { return o.status + ":" + (o.status === "fulfilled" ? o.value : o.reason) })
                 .join(","));
        });
        tryCompare(testCase, "log", ["rejected:no,fulfilled:late,fulfilled:7"]);
    }

    function test_promiseObject() {
        var p = createTemporaryObject(promiseComponent, testCase);
        var fulfilled = signalSpy.createObject(testCase, { target: p, signalName: "fulfilled" });
        var settled = signalSpy.createObject(testCase, { target: p, signalName: "settled" });
        verify(!p.isSettled);
        p.then(function(v) { note("then " + v) });
        p.resolve("done");
        verify(p.isFulfilled && p.isSettled && !p.isRejected);
        compare(fulfilled.count, 1);
        compare(fulfilled.signalArguments[0][0], "done");
        compare(settled.count, 1);
        compare(log, []);
        tryCompare(testCase, "log", ["then done"]);
        verify(Promises.instanceOfPromise(p));
        verify(p.instanceOfPromise(Promises.promise()));
        verify(!Promises.instanceOfPromise({}));
        verify(!Promises.instanceOfPromise(null));
    }

    function test_promiseObjectRejected() {
        var p = createTemporaryObject(promiseComponent, testCase);
        var rejected = signalSpy.createObject(testCase, { target: p, signalName: "rejected" });
        p.reject("why");
        verify(p.isRejected && p.isSettled && !p.isFulfilled);
        compare(rejected.count, 1);
        compare(rejected.signalArguments[0][0], "why");
    }

    function test_resolveWhen_data() {
        return [
            { tag: "signal", trigger: function(e) { return e.happened },
              fire: function(e) { e.happened("first"); e.happened("second") }, value: "first" },
            { tag: "boolean", trigger: function(e) { return Qt.binding(function() { return e.ready }) },
              fire: function(e) { e.ready = true }, value: true },
            { tag: "promise", trigger: function(e) { e.pending = Promises.promise(); return e.pending },
              fire: function(e) { e.pending.resolve("adopted") }, value: "adopted" }
        ];
    }

    function test_resolveWhen(data) {
        var emitter = createTemporaryObject(emitterComponent, testCase);
        var p = createTemporaryObject(promiseComponent, testCase);
        var settled = signalSpy.createObject(testCase, { target: p, signalName: "settled" });
        p.resolveWhen = data.trigger(emitter);
        verify(!p.isSettled);
        data.fire(emitter);
        settled.wait();
        verify(p.isFulfilled);
        compare(settled.signalArguments[0][0], data.value);
        compare(settled.count, 1);
    }

    function test_declaredTriggers() {
        var declared = createTemporaryObject(declaredComponent, testCase);
        verify(declared.alreadyTrue.isFulfilled);
        verify(!declared.bySignal.isSettled && !declared.byReady.isSettled && !declared.refused.isSettled);
        declared.happened(5);
        verify(declared.bySignal.isFulfilled);
        verify(!declared.byReady.isSettled);
        declared.ready = true;
        verify(declared.byReady.isFulfilled);
        verify(declared.refused.isRejected);
        declared.bySignal.then(function(v) { note("signal " + v) });
        tryCompare(testCase, "log", ["signal 5"]);
    }

    function test_rejectWhen() {
        var emitter = createTemporaryObject(emitterComponent, testCase);
        var p = createTemporaryObject(promiseComponent, testCase);
        p.rejectWhen = emitter.happened;
        emitter.happened("stop");
        verify(p.isRejected);
        p.then(null, function(reason) { note("rejected " + reason) });
        tryCompare(testCase, "log", ["rejected stop"]);
    }

    function test_promiseObjectCombinators() {
        var p = createTemporaryObject(promiseComponent, testCase);
        p.all([1, Promises.resolved(2)]).then(function(values) { note("all " + values.join(",")) });
        p.allSettled([Promises.rejected("x")]).then(function(outcomes) { note("settled " + outcomes[0].status) });
        p.setTimeout(function() { note("timeout") }, 30);
        tryCompare(testCase, "log", ["all 1,2", "settled rejected", "timeout"]);
    }

    Component {
        id: signalSpy
        SignalSpy {}
    }
}
