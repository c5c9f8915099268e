.pragma library
.import "promise.js" as PromiseJS

// Promises over lists of promises and plain values (a plain value counts as fulfilled with itself).

function toArray(list) {
    var items = [];
    if (list === null || list === undefined)
        return items;
    for (var i = 0; i < list.length; ++i)
        items.push(list[i]);
    return items;
}

// Fulfilled with the values in the order of the list once every item is fulfilled; rejected with the
// reason of the first item that is rejected.
function all(list) {
    var items = toArray(list);
    var combined = PromiseJS.create();
    var values = new Array(items.length);
    var remaining = items.length;
    if (remaining === 0) {
        combined.resolve(values);
        return combined;
    }
    items.forEach(function(item, index) {
        PromiseJS.resolved(item).then(function(value) {
            values[index] = value;
            if (--remaining === 0)
                combined.resolve(values);
        }, function(reason) {
            combined.reject(reason);
        });
    });
    return combined;
}

// Fulfilled once every item has settled, with one outcome per item in the order of the list:
// {status: "fulfilled", value} or {status: "rejected", reason}. Never rejected.
function allSettled(list) {
    var items = toArray(list);
    var combined = PromiseJS.create();
    var outcomes = new Array(items.length);
    var remaining = items.length;
    if (remaining === 0) {
        combined.resolve(outcomes);
        return combined;
    }
    items.forEach(function(item, index) {
        PromiseJS.resolved(item).then(function(value) {
            outcomes[index] = { status: "fulfilled", value: value };
            if (--remaining === 0)
                combined.resolve(outcomes);
        }, function(reason) {
            outcomes[index] = { status: "rejected", reason: reason };
            if (--remaining === 0)
                combined.resolve(outcomes);
        });
    });
    return combined;
}
