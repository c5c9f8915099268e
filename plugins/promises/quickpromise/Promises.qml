pragma Singleton
import QtQml 2.2
import "promise.js" as PromiseJS
import "combinator.js" as Combinator

// The scripts reach the module's timer through promise.js, which imports the module itself: a QML
// file of the module importing its own module would be a cyclic import.
QtObject {
    function setTimeout(callback, interval) {
        return PromiseJS.setTimeout(callback, interval);
    }

    function clearTimeout(id) {
        PromiseJS.clearTimeout(id);
    }

    function promise() {
        return PromiseJS.create();
    }

    function resolved(result) {
        return PromiseJS.resolved(result);
    }

    function rejected(reason) {
        return PromiseJS.rejected(reason);
    }

    function all(promises) {
        return Combinator.all(promises);
    }

    function allSettled(promises) {
        return Combinator.allSettled(promises);
    }

    function instanceOfPromise(promise) {
        return PromiseJS.instanceOfPromise(promise);
    }
}
