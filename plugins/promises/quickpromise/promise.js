.pragma library
.import Terrik.Corvala.Promises 1.0 as QP

// Promises for QML scripts. A promise settles once: fulfilled with a value or rejected with a reason.
// then() returns a new promise; its callbacks run on a later pass of the event loop, never inside
// resolve() or then() themselves. A thenable given to resolve() is adopted: the promise follows it.

var Pending = 0;
var Fulfilled = 1;
var Rejected = 2;

function setTimeout(callback, interval) {
    return QP.QPTimer.setTimeout(callback, interval);
}

function clearTimeout(id) {
    QP.QPTimer.clearTimeout(id);
}

function isThenable(value) {
    return value !== null && (typeof value === "object" || typeof value === "function")
            && typeof value.then === "function";
}

function QPromise() {
    this.state = Pending;
    this.value = undefined;
    this.isFulfilled = false;
    this.isRejected = false;
    this.isSettled = false;
    this._handlers = [];
    this._resolving = false; // resolve() or reject() was called: later calls change nothing
    this._scheduled = false;
    this._onSettled = null; // function(fulfilled, value), called when the promise settles
}

QPromise.prototype.then = function(onFulfilled, onRejected) {
    var next = new QPromise();
    this._handlers.push({ onFulfilled: onFulfilled, onRejected: onRejected, next: next });
    if (this.state !== Pending)
        this._schedule();
    return next;
};

QPromise.prototype.resolve = function(value) {
    if (this._resolving)
        return;
    this._resolving = true;
    this._adopt(value);
};

QPromise.prototype.reject = function(reason) {
    if (this._resolving)
        return;
    this._resolving = true;
    this._settle(Rejected, reason);
};

QPromise.prototype._adopt = function(value) {
    if (value === this) {
        this._settle(Rejected, new TypeError("A promise cannot be resolved with itself"));
        return;
    }
    if (!isThenable(value)) {
        this._settle(Fulfilled, value);
        return;
    }
    var self = this;
    var called = false;
    try {
        value.then(function(result) {
            if (called)
                return;
            called = true;
            self._adopt(result);
        }, function(reason) {
            if (called)
                return;
            called = true;
            self._settle(Rejected, reason);
        });
    } catch (error) {
        if (!called) {
            called = true;
            self._settle(Rejected, error);
        }
    }
};

QPromise.prototype._settle = function(state, value) {
    if (this.state !== Pending)
        return;
    this.state = state;
    this.value = value;
    this.isFulfilled = state === Fulfilled;
    this.isRejected = state === Rejected;
    this.isSettled = true;
    if (this._onSettled)
        this._onSettled(this.isFulfilled, value);
    if (this._handlers.length > 0)
        this._schedule();
};

QPromise.prototype._schedule = function() {
    if (this._scheduled)
        return;
    this._scheduled = true;
    var self = this;
    setTimeout(function() {
        self._scheduled = false;
        self._runHandlers();
    }, 0);
};

QPromise.prototype._runHandlers = function() {
    var handlers = this._handlers;
    this._handlers = [];
    for (var i = 0; i < handlers.length; ++i) {
        var handler = handlers[i];
        var callback = this.state === Fulfilled ? handler.onFulfilled : handler.onRejected;
        if (typeof callback !== "function") {
            if (this.state === Fulfilled)
                handler.next.resolve(this.value);
            else
                handler.next.reject(this.value);
            continue;
        }
        var result;
        try {
            result = callback(this.value);
        } catch (error) {
            handler.next.reject(error);
            continue;
        }
        handler.next.resolve(result);
    }
};

function create() {
    return new QPromise();
}

function resolved(value) {
    var promise = new QPromise();
    promise.resolve(value);
    return promise;
}

function rejected(reason) {
    var promise = new QPromise();
    promise.reject(reason);
    return promise;
}

// A promise of this module: a script promise, or a QML Promise object.
function instanceOfPromise(object) {
    if (object instanceof QPromise)
        return true;
    return object !== null && object !== undefined && typeof object === "object"
            && typeof object.then === "function" && typeof object.resolve === "function"
            && typeof object.reject === "function";
}
