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
// or function, or returns no number when a number is asked for.
class PopupScript
{
public:
    static constexpr int defaultTimeoutMs = 500;

    static QVariant run(const QString &script, const QVariantMap &attributes, bool numberWanted,
        QString *error, int timeoutMs = defaultTimeoutMs);
};

} // namespace QGVImpl
