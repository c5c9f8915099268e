#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace QGVImpl {

// Runs one popup expression: ECMAScript as QJSEngine runs it, as strict code, in an engine made for the
// run (no host objects: no Qt, console, XMLHttpRequest or timers), so nothing persists between runs. The
// one global "feature" is a frozen object of the attributes (dates as Date). The result is the value of
// the last statement, as eval gives it. A watchdog thread interrupts a run after timeoutMs.
//
// Refused, with *error set: a script that does not parse, throws, runs too long, returns an object, array
// or function, or returns no number when a number is asked for. The built-in functions that make a text
// in one call (repeat, padStart, padEnd, concat, replace, join, toLocaleString, String.raw,
// JSON.stringify) throw a RangeError rather than make one longer than maximumStringLength, and so does
// the script's result; splitting or matching a text by a pattern into more than 262,144 pieces throws
// one too (Qt's engine overflows its stack at about a million).
class PopupScript
{
public:
    static constexpr int defaultTimeoutMs = 500;
    // A popup shows text a person reads: four million characters are far beyond any, and one call of a
    // built-in function makes them in well under the timeout. Qt's engine aborts the process at a
    // billion and takes seconds for a few hundred million, out of the watchdog's reach.
    static constexpr int maximumStringLength = 4 * 1024 * 1024;

    static QVariant run(const QString &script, const QVariantMap &attributes, bool numberWanted,
        QString *error, int timeoutMs = defaultTimeoutMs);
};

} // namespace QGVImpl
