#include "PopupScript.h"

#include <QDateTime>
#include <QJSEngine>
#include <QJSValue>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace QGVImpl {

QVariant PopupScript::run(
    const QString &script, const QVariantMap &attributes, bool numberWanted, QString *error, int timeoutMs)
{
    QJSEngine engine;
    QJSValue feature = engine.newObject();
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        const QVariant &value = it.value();
        if (!value.isValid() || value.isNull())
            feature.setProperty(it.key(), QJSValue(QJSValue::NullValue));
        else if (value.type() == QVariant::DateTime || value.type() == QVariant::Date)
            feature.setProperty(it.key(), engine.toScriptValue(value.toDateTime()));
        else
            feature.setProperty(it.key(), engine.toScriptValue(value));
    }
    // Frozen and bound read-only, so a script changes neither the values nor the binding. The script runs
    // through eval, which gives the last statement's value; its own directive prologue makes it strict, and
    // the "void 0" after it keeps a script of declarations only from answering "use strict".
    QJSValue setUp = engine.evaluate(
        QStringLiteral("(function (f) { Object.freeze(f); Object.defineProperty(this, 'feature', { value: f, "
                       "writable: false, enumerable: true, configurable: false }); "
                       "return function (popupScriptText) { return eval(\"'use strict'; void 0;\\n\" + "
                       "popupScriptText); }; })"));
    QJSValue runner = setUp.callWithInstance(engine.globalObject(), { feature });
    if (!runner.isCallable()) {
        *error = QStringLiteral("the script engine could not be prepared");
        return QVariant();
    }

    std::mutex mutex;
    std::condition_variable finishedCondition;
    bool finished = false;
    bool interrupted = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!finishedCondition.wait_for(
                lock, std::chrono::milliseconds(timeoutMs), [&] { return finished; })) {
            interrupted = true;
            engine.setInterrupted(true);
        }
    });
    const QJSValue result = runner.call({ QJSValue(script) });
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    finishedCondition.notify_one();
    watchdog.join();

    if (interrupted) {
        *error = QStringLiteral("it ran longer than %1 ms").arg(timeoutMs);
        return QVariant();
    }
    if (result.isError()) {
        *error = result.toString();
        return QVariant();
    }
    if (result.isCallable() || result.isArray() || result.isObject() || result.isDate() || result.isRegExp()
        || result.isQObject() || result.isVariant()) {
        *error = QStringLiteral("it returned an object, not a value");
        return QVariant();
    }
    if (numberWanted && !result.isNumber()) {
        *error = QStringLiteral("it returned no number");
        return QVariant();
    }
    if (result.isNumber())
        return result.toNumber();
    if (result.isBool())
        return result.toBool();
    if (result.isNull() || result.isUndefined())
        return QVariant(QVariant::String);
    return result.toString();
}

} // namespace QGVImpl
