import QtQml 2.2
import "promise.js" as PromiseJS
import "combinator.js" as Combinator

// A promise as a QML object. Its state and signals change when it settles; then() callbacks run on
// a later pass of the event loop. resolveWhen and rejectWhen take a signal (its first emission, with
// its first argument), a promise (adopted; for rejectWhen its outcome becomes the reason) or a
// boolean (once it is true).
QtObject {
    id: promise

    readonly property bool isFulfilled: _state.fulfilled
    readonly property bool isRejected: _state.rejected
    readonly property bool isSettled: _state.fulfilled || _state.rejected

    property var resolveWhen
    property var rejectWhen

    signal fulfilled(var value)
    signal rejected(var reason)
    signal settled(var value)

    property QtObject _state: QtObject {
        property bool fulfilled: false
        property bool rejected: false
        property var core: null
        property var resolveTrigger
        property var rejectTrigger
    }

    function then(onFulfilled, onRejected) {
        return _core().then(onFulfilled, onRejected);
    }

    function resolve(value) {
        _core().resolve(value);
    }

    function reject(reason) {
        _core().reject(reason);
    }

    function all(promises) {
        return Combinator.all(promises);
    }

    function allSettled(promises) {
        return Combinator.allSettled(promises);
    }

    function setTimeout(callback, interval) {
        return PromiseJS.setTimeout(callback, interval);
    }

    function instanceOfPromise(object) {
        return PromiseJS.instanceOfPromise(object);
    }

    function _core() {
        if (_state.core === null) {
            var core = PromiseJS.create();
            core._onSettled = function(isFulfilled, value) {
                if (isFulfilled) {
                    _state.fulfilled = true;
                    promise.fulfilled(value);
                } else {
                    _state.rejected = true;
                    promise.rejected(value);
                }
                promise.settled(value);
            };
            _state.core = core;
        }
        return _state.core;
    }

    // Settles the promise when the trigger happens. The same trigger is watched once, whether it
    // arrives through the change signal or at completion.
    function _watch(trigger, resolving) {
        if (trigger === undefined || trigger === null || trigger === false)
            return;
        if (resolving) {
            if (_state.resolveTrigger === trigger)
                return;
            _state.resolveTrigger = trigger;
        } else {
            if (_state.rejectTrigger === trigger)
                return;
            _state.rejectTrigger = trigger;
        }

        var settle = function(value) {
            if (resolving)
                promise.resolve(value);
            else
                promise.reject(value);
        };

        if (trigger === true) {
            settle(true);
        } else if (PromiseJS.isThenable(trigger)) {
            if (resolving)
                promise.resolve(trigger);
            else
                trigger.then(settle, settle);
        } else if (typeof trigger === "function" && typeof trigger.connect === "function") {
            var once = function() {
                trigger.disconnect(once);
                settle(arguments[0]);
            };
            trigger.connect(once);
        }
    }

    onResolveWhenChanged: _watch(resolveWhen, true)
    onRejectWhenChanged: _watch(rejectWhen, false)
    Component.onCompleted: {
        _watch(resolveWhen, true);
        _watch(rejectWhen, false);
    }
}
