/*
 * Runs one script text against a set of attributes in a JavaScript engine made for that run alone,
 * and gives back a plain value or an error text. The long script text at the top is run first in
 * the new engine, so that the built-in functions it replaces are in place before the caller's
 * script starts. The attributes then become a global object, the script is evaluated on the
 * calling thread, and a second thread interrupts it when its time is up. Only after that thread
 * has been joined is the outcome sorted into failure, number, boolean, null or text.
 */
#include "PopupScript.h"

#include <QDateTime>
#include <QJSEngine>
#include <QJSValue>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace QGVImpl {

namespace {

// Called with the bound before a script runs: the built-in functions that make a long text in one call,
// out of reach of the watchdog (it only stops script code) and with no bound of their own, take their
// place checked. A string that would pass the bound throws a RangeError instead; Qt's engine would
// allocate it (seconds for a few hundred million characters) or abort the process (a billion).
// Concatenation stays as it is: each step is script code the watchdog stops. The originals stay in this
// closure, out of the script's reach.
const QString popupScriptBounds = QStringLiteral(R"js((function (limit) {
    'use strict';
    function tooLong() {
        return new RangeError('String longer than ' + limit + ' characters');
    }
    function checked(text) {
        if (text.length > limit)
            throw tooLong();
        return text;
    }
    function toLength(value) {
        var number = Number(value);
        if (!(number > 0))
            return 0;
        return Math.min(Math.floor(number), 9007199254740991);
    }
    function install(object, name, value) {
        Object.defineProperty(object, name, { value: value, writable: true, enumerable: false, configurable: true });
    }
    var stringPrototype = String.prototype;
    var repeat = stringPrototype.repeat;
    var padStart = stringPrototype.padStart;
    var padEnd = stringPrototype.padEnd;
    var concat = stringPrototype.concat;
    var replace = stringPrototype.replace;
    var regExpReplace = RegExp.prototype[Symbol.replace];
    var split = stringPrototype.split;
    var match = stringPrototype.match;
    var stringify = JSON.stringify;
    var apply = Function.prototype.apply;
    function call(method, self, args) {
        return apply.call(method, self, args);
    }
    function thisText(self) {
        if (self === undefined || self === null)
            throw new TypeError('String.prototype method called on null or undefined');
        return String(self);
    }

    install(stringPrototype, 'repeat', function repeat_(count) {
        var text = thisText(this);
        var times = Number(count);
        if (text.length > 0 && times >= 0 && times !== Infinity && text.length * Math.floor(times) > limit)
            throw tooLong();
        return call(repeat, text, [count]);
    });
    function pad(original) {
        return function (maxLength, fillString) {
            var text = thisText(this);
            if (toLength(maxLength) > Math.max(limit, text.length) && (fillString === undefined || String(fillString) !== ''))
                throw tooLong();
            return call(original, text, arguments);
        };
    }
    install(stringPrototype, 'padStart', pad(padStart));
    install(stringPrototype, 'padEnd', pad(padEnd));
    install(stringPrototype, 'concat', function concat_() {
        var text = thisText(this);
        var total = text.length;
        var parts = [];
        for (var i = 0; i < arguments.length; ++i) {
            var part = String(arguments[i]);
            total += part.length;
            if (total > limit)
                throw tooLong();
            parts.push(part);
        }
        return call(concat, text, parts);
    });

    // Joins as the specification says, counting; an array that holds itself joins to nothing there.
    var joining = [];
    function joined(self, separator, each) {
        var object = Object(self);
        if (joining.indexOf(object) >= 0)
            return '';
        var length = toLength(object.length);
        if (length > 0 && (length - 1) * separator.length > limit)
            throw tooLong();
        var text = '';
        joining.push(object);
        try {
            for (var k = 0; k < length; ++k) {
                if (k > 0)
                    text += separator;
                var element = object[k];
                if (element !== undefined && element !== null)
                    text += each(element);
                if (text.length > limit)
                    throw tooLong();
            }
        } finally {
            joining.pop();
        }
        return text;
    }
    function join(separator) {
        return joined(this, separator === undefined ? ',' : String(separator), String);
    }
    function toLocaleString() {
        return joined(this, ',', function (element) { return String(element.toLocaleString()); });
    }
    var typedArrayPrototype = Object.getPrototypeOf(Int8Array.prototype);
    install(Array.prototype, 'join', join);
    install(Array.prototype, 'toLocaleString', toLocaleString);
    install(typedArrayPrototype, 'join', join);
    install(typedArrayPrototype, 'toLocaleString', toLocaleString);

    install(String, 'raw', function raw(callSite) {
        var strings = Object(Object(callSite).raw);
        var length = toLength(strings.length);
        var text = '';
        for (var i = 0; i < length; ++i) {
            text += String(strings[i]);
            if (i + 1 < length && i + 1 < arguments.length)
                text += String(arguments[i + 1]);
            if (text.length > limit)
                throw tooLong();
        }
        return text;
    });

    // A replacement text's "$" forms, as ECMAScript's GetSubstitution reads them, split once into pieces:
    // [0, text] literal, [1] the match, [2] the text before, [3] the text after, [4, n] a capture, [5, name]
    // a named group.
    function substitutionPieces(replacement, captureCount, named) {
        var pieces = [];
        var literal = '';
        for (var i = 0; i < replacement.length; ++i) {
            var c = replacement.charAt(i);
            var next = replacement.charAt(i + 1);
            var piece = null;
            if (c !== '$' || i + 1 >= replacement.length) {
                literal += c;
                continue;
            } else if (next === '$') {
                literal += '$';
                ++i;
                continue;
            } else if (next === '&' || next === '`' || next === "'") {
                piece = [next === '&' ? 1 : next === '`' ? 2 : 3];
                ++i;
            } else if (next >= '0' && next <= '9') {
                var two = replacement.substr(i + 1, 2);
                var index = Number(two);
                var digits = 2;
                if (!(two.length === 2 && two.charAt(1) >= '0' && two.charAt(1) <= '9' && index >= 1 && index <= captureCount)) {
                    index = Number(next);
                    digits = 1;
                }
                if (index >= 1 && index <= captureCount) {
                    piece = [4, index];
                    i += digits;
                }
            } else if (next === '<' && named) {
                var end = replacement.indexOf('>', i + 2);
                if (end >= 0) {
                    piece = [5, replacement.slice(i + 2, end)];
                    i = end;
                }
            }
            if (piece === null) {
                literal += c;
                continue;
            }
            if (literal !== '')
                pieces.push([0, literal]);
            literal = '';
            pieces.push(piece);
        }
        if (literal !== '')
            pieces.push([0, literal]);
        return pieces;
    }
    // The text of one match's replacement, or null when it would pass room: the lengths are summed
    // first, so a replacement past the bound is never built.
    function substitution(pieces, matched, position, text, captures, groups, room) {
        var after = Math.min(position + matched.length, text.length);
        var values = [];
        var length = 0;
        for (var i = 0; i < pieces.length; ++i) {
            var kind = pieces[i][0];
            var value = null;
            if (kind === 0)
                value = pieces[i][1];
            else if (kind === 1)
                value = matched;
            else if (kind === 2)
                length += position;
            else if (kind === 3)
                length += text.length - after;
            else if (kind === 4)
                value = captures[pieces[i][1] - 1] === undefined ? '' : captures[pieces[i][1] - 1];
            else {
                value = Object(groups)[pieces[i][1]];
                value = value === undefined ? '' : String(value);
            }
            values.push(value);
            if (value !== null)
                length += value.length;
        }
        if (length > room)
            return null;
        // Each slice once: every new string of some size brings the engine's collector nearer.
        var before = null;
        var rest = null;
        var result = '';
        for (var k = 0; k < pieces.length; ++k) {
            if (pieces[k][0] === 2)
                result += before === null ? (before = text.slice(0, position)) : before;
            else if (pieces[k][0] === 3)
                result += rest === null ? (rest = text.slice(after)) : rest;
            else
                result += values[k];
        }
        return result;
    }
    // A replacement that counts what it puts in; text is the string searched, every whether the pattern
    // may match more than once. Qt's engine may go on calling after a throw: each later call throws the
    // same error at once.
    // The counters in flight, so that a replacement handed on (String.prototype.replace calls the
    // pattern's Symbol.replace) is counted once; a Set, not a WeakSet: Qt's WeakSet crashed the process
    // once a collection had freed one of its entries.
    var counting = new Set();
    function countingReplacement(text, replacement, every) {
        if (typeof replacement === 'function' && counting.has(replacement))
            return replacement;
        var total = text.length;
        var template = typeof replacement === 'function' ? null : String(replacement);
        // Small enough that no replacement can pass the bound: left as it is.
        if (template !== null) {
            var dollars = template.split('$').length - 1;
            var matches = every ? text.length + 1 : 1;
            if (text.length + matches * (template.length + dollars * text.length) <= limit)
                return replacement;
        }
        var pieces = null;
        var piecesFor = '';
        var error = null;
        return function (matched) {
            if (error !== null)
                throw error;
            var last = arguments.length - 1;
            var groups = typeof arguments[last] === 'object' ? arguments[last] : undefined;
            if (groups !== undefined)
                --last;
            var position = arguments[last - 1];
            var captures = Array.prototype.slice.call(arguments, 1, last - 1);
            var piece;
            if (template === null) {
                piece = String(call(replacement, undefined, arguments));
            } else {
                // The same for every match of one pattern; a pattern of its own may vary them.
                var form = captures.length + (groups !== undefined ? '<' : '');
                if (pieces === null || piecesFor !== form) {
                    pieces = substitutionPieces(template, captures.length, groups !== undefined);
                    piecesFor = form;
                }
                piece = substitution(pieces, matched, position, text, captures, groups, limit - total + matched.length);
            }
            total = piece === null ? Infinity : total + piece.length - matched.length;
            if (total > limit)
                throw (error = tooLong());
            return piece;
        };
    }
    function countedReplace(method, self, text, pattern, replacement, every) {
        var counter = countingReplacement(text, replacement, every);
        if (counter === replacement)
            return call(method, self, [pattern, replacement]);
        counting.add(counter);
        try {
            return call(method, self, [pattern, counter]);
        } finally {
            counting.delete(counter);
        }
    }
    install(stringPrototype, 'replace', function replace_(pattern, replacement) {
        var text = thisText(this);
        var every = pattern instanceof RegExp ? pattern.global : typeof pattern === 'object' && pattern !== null;
        return countedReplace(replace, text, text, pattern, replacement, every);
    });
    install(RegExp.prototype, Symbol.replace, function replace_(string, replacement) {
        var text = String(string);
        return countedReplace(regExpReplace, this, text, text, replacement, Boolean(this.global));
    });

    // A text as JSON writes it: quoted, a character that must be escaped taking up to six.
    function quoted(text) {
        var escaped = call(match, text, [/[\u0000-\u001f"\\]/g]);
        return text.length + 2 + 5 * (escaped === null ? 0 : escaped.length);
    }
    // Qt's engine overflows its own stack splitting a text by a pattern into about a million pieces; the
    // pieces are counted first when there can be that many.
    var maximumPieces = 1 << 18;
    function countPieces(text, pattern) {
        if (!(pattern instanceof RegExp) || text.length <= maximumPieces)
            return;
        var flags = 'g' + (pattern.ignoreCase ? 'i' : '') + (pattern.multiline ? 'm' : '') + (pattern.unicode ? 'u' : '');
        var each = new RegExp(pattern.source, flags);
        var pieces = 1;
        for (var found = each.exec(text); found !== null; found = each.exec(text)) {
            pieces += found.length;
            if (pieces > maximumPieces)
                throw new RangeError('More than ' + maximumPieces + ' pieces');
            if (found[0].length === 0)
                ++each.lastIndex;
        }
    }
    install(stringPrototype, 'split', function split_(separator, count) {
        var text = thisText(this);
        if (count === undefined || Number(count) >>> 0 > maximumPieces)
            countPieces(text, separator);
        return call(split, text, arguments);
    });
    install(stringPrototype, 'match', function match_(pattern) {
        var text = thisText(this);
        if (pattern instanceof RegExp && pattern.global)
            countPieces(text, pattern);
        return call(match, text, arguments);
    });

    // Counts what each value adds to the text, with the indentation of its depth, as it is written.
    install(JSON, 'stringify', function stringify_(value, replacer, space) {
        var gap = typeof space === 'number' ? Math.min(10, Math.max(0, Math.floor(space)))
                : typeof space === 'string' ? Math.min(10, space.length) : 0;
        var properties = Array.isArray(replacer) ? replacer.map(String) : null;
        var user = typeof replacer === 'function' ? replacer : null;
        var depths = new Map();
        var total = 0;
        var first = true;
        var counter = function (key, item) {
            if (total > limit)
                throw tooLong();
            var root = first;
            first = false;
            if (!root && properties !== null && !Array.isArray(this) && properties.indexOf(key) < 0)
                return undefined;
            if (user !== null)
                item = call(user, this, [key, item]);
            var depth = root ? 0 : (depths.get(this) || 0) + 1;
            // A separator, a line end and the indentation, and the key of an object's member.
            total += 2 + gap * depth + (root || Array.isArray(this) ? 0 : quoted(String(key)) + 2);
            if (typeof item === 'string' || item instanceof String) {
                // Past the bound without a look at its characters, when its length alone is.
                if (total + String(item).length > limit)
                    throw tooLong();
                total += quoted(String(item));
            } else if (item !== null && typeof item === 'object') {
                depths.set(item, depth);
                // Each element takes two characters at least; they need not come through here.
                if (Array.isArray(item) || ArrayBuffer.isView(item))
                    total += 2 * toLength(item.length);
            } else {
                total += 24;
            }
            if (total > limit)
                throw tooLong();
            return item;
        };
        return call(stringify, JSON, [value, counter, space]);
    });
}))js");

} // namespace

// The caller's thread is blocked until the script ends or is interrupted. Each failure writes a
// text to *error, which must point to a string, and returns an invalid QVariant. Success leaves
// *error untouched, so a caller that tests it for emptiness has to pass it in empty. A script that
// yields null is a success and returns a null QVariant of type String, which isValid tells apart
// from a failure.
QVariant PopupScript::run(
    const QString &script, const QVariantMap &attributes, bool numberWanted, QString *error, int timeoutMs)
{
    // A new engine for each call means that globals a script sets, and the built-ins replaced
    // below, do not reach the next script. It is declared ahead of the thread that refers to it,
    // and the result belongs to it, so the result has to be turned into a QVariant before this
    // function returns.
    QJSEngine engine;
    QJSValue feature = engine.newObject();
    // Attribute names become property names unchanged, so one that is no JavaScript identifier is
    // read as feature['road name']. A name that is not in the map reads as undefined, while an
    // attribute that is there without a value reads as null; an empty map gives an object without
    // properties of its own.
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        const QVariant &value = it.value();
        // The null test comes first because a null QVariant still has a type, and converting it by
        // that type could turn a missing integer into an ordinary 0. As JavaScript null it can be
        // tested with === null; in arithmetic it counts as 0, so null + 5 gives 5 where undefined
        // + 5 would give NaN. Dates and date-times both go through toDateTime, so a script meets
        // one kind of Date object for either.
        if (!value.isValid() || value.isNull())
            feature.setProperty(it.key(), QJSValue(QJSValue::NullValue));
        else if (value.type() == QVariant::DateTime || value.type() == QVariant::Date)
            feature.setProperty(it.key(), engine.toScriptValue(value.toDateTime()));
        else
            feature.setProperty(it.key(), engine.toScriptValue(value));
    }
    // The text evaluates to a function, and calling it with the bound replaces the built-ins in
    // this engine. It has to happen before the caller's script runs, since the replacements keep
    // whatever originals they find at that moment. With a bound of 1000, 'ab'.repeat(500) makes
    // exactly 1000 characters and passes, while 'ab'.repeat(501) would make 1002 and throws before
    // anything is built. The call returns nothing of use on success; its result is kept only to
    // see whether it threw.
    const QJSValue bounded = engine.evaluate(popupScriptBounds).call({ QJSValue(maximumStringLength) });
    // Frozen and bound read-only, so a script changes neither the values nor the binding. The script runs
    // through eval, which gives the last statement's value; its own directive prologue makes it strict, and
    // the "void 0" after it keeps a script of declarations only from answering "use strict". A text made
    // by concatenation is checked here, before it is read out of the engine.
    QJSValue setUp = engine.evaluate(QStringLiteral(
        "(function (f, limit) { Object.freeze(f); Object.defineProperty(this, 'feature', { value: f, "
        "writable: false, enumerable: true, configurable: false }); "
        "return function (popupScriptText) { var popupScriptResult = eval(\"'use strict'; void 0;\\n\" + "
        "popupScriptText); if (typeof popupScriptResult === 'string' && popupScriptResult.length > limit) "
        "throw new RangeError('String longer than ' + limit + ' characters'); return popupScriptResult; }; "
        "})"));
    // The set-up function defines 'feature' on its 'this', so it is called with the global object
    // to make that name a global the evaluated script can see. What comes back is the inner
    // function, which still has to be given the script text; the bound stays with it through the
    // closure.
    QJSValue runner
        = setUp.callWithInstance(engine.globalObject(), { feature, QJSValue(maximumStringLength) });
    // One test covers all the preparation steps. If the set-up text fails to evaluate or throws
    // while it runs, what is left in runner is not a function, so isCallable catches both cases. A
    // failure in installing the bounds also ends the run here, because without them a single
    // built-in call could make a text of unlimited length.
    if (bounded.isError() || !runner.isCallable()) {
        *error = QStringLiteral("the script engine could not be prepared");
        return QVariant();
    }

    // Guards the two flags below, which both threads use. The mutex, the condition and the flags
    // are declared before the thread because its lambda holds them by reference, and they have to
    // outlive it.
    std::mutex mutex;
    std::condition_variable finishedCondition;
    // Set by this thread once the script call has returned; it is the condition the watchdog waits
    // for.
    bool finished = false;
    // Set by the watchdog when the time ran out first. This thread reads it only after the join,
    // which is why that read needs no lock.
    bool interrupted = false;
    // Started right before the script call, so the time allowed covers the script and not the
    // preparation of the engine. The lambda refers to local variables, so no path may leave the
    // function between here and the join; destroying a thread that is still joinable would also
    // terminate the process.
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is checked before the first wait, so a script that ends before this thread
        // gets here is noticed even though its notification found nobody waiting. It also filters
        // out spurious wake-ups. The result is false only when the time has passed and the script
        // is still not marked finished: with 250 ms allowed and a script of 3 ms, the wait ends at
        // about 3 ms with true and nothing is interrupted.
        if (!finishedCondition.wait_for(
                lock, std::chrono::milliseconds(timeoutMs), [&] { return finished; })) {
            // Written while the mutex is held, so exactly one side wins when the script ends close
            // to the limit: either finished was already set and this branch is not taken, or the
            // run counts as timed out, even if the script's value arrives a moment later.
            interrupted = true;
            // QJSEngine allows this call from another thread. It makes the running script stop and
            // its call return with an error, which unblocks the calling thread. The flag is not
            // reset, since the engine is not used for another script.
            engine.setInterrupted(true);
        }
    });
    // The script travels as an argument and not as part of a source text put together here, so its
    // quotes and line breaks need no escaping. A syntax error in it is thrown by eval inside the
    // runner and comes back as an error value, the same way as an error at run time.
    const QJSValue result = runner.call({ QJSValue(script) });
    {
        // The lock is held only in this block. The watchdog has to take the mutex again before its
        // wait can return, so joining it with the lock still held would deadlock.
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    // Wakes the watchdog early; without it each quick script would take the full timeout, because
    // the join below waits for the thread to end. If the time had already run out, nobody is
    // waiting and the call does nothing.
    finishedCondition.notify_one();
    // From here on the engine and the flags belong to this thread alone, and the returns below may
    // leave the function.
    watchdog.join();

    // Tested ahead of isError because an interrupted call also returns an error, whose text would
    // not tell the user about the time limit. A value that came back just as the time ran out is
    // dropped as well.
    if (interrupted) {
        *error = QStringLiteral("it ran longer than %1 ms").arg(timeoutMs);
        return QVariant();
    }
    // Has to precede the object test, since an Error is an object too and its message would be
    // lost there. The text is the error's name and message: with a bound of 1000, a string that is
    // too long gives "RangeError: String longer than 1000 characters".
    if (result.isError()) {
        *error = result.toString();
        return QVariant();
    }
    // Only primitive values pass. A script that ends in a date attribute is refused, while one
    // that ends in getTime() of that date gives a number; new Number(3) is refused as well, being
    // an object, where plain 3 is accepted.
    if (result.isCallable() || result.isArray() || result.isObject() || result.isDate() || result.isRegExp()
        || result.isQObject() || result.isVariant()) {
        *error = QStringLiteral("it returned an object, not a value");
        return QVariant();
    }
    // The type is tested and nothing is converted: the text '12', true and null are all refused
    // when a number is wanted, so null is an error here although it is a valid answer otherwise.
    // NaN and Infinity are of the number type and pass, so 5 divided by a null attribute returns
    // Infinity.
    if (numberWanted && !result.isNumber()) {
        *error = QStringLiteral("it returned no number");
        return QVariant();
    }
    // Every number becomes a double, whole ones included: a script that yields 3 gives a QVariant
    // holding 3.0, whatever the type of the attribute it came from.
    if (result.isNumber())
        return result.toNumber();
    if (result.isBool())
        return result.toBool();
    // Caught before the conversion to text, which would give the words "null" or "undefined". An
    // empty script, or one made only of declarations, ends here too, because its value is
    // undefined.
    if (result.isNull() || result.isUndefined())
        return QVariant(QVariant::String);
    // A text reaches this point unchanged, and its length was already checked against the bound
    // inside the runner.
    return result.toString();
}

} // namespace QGVImpl
