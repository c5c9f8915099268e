/*
 * Reads and changes the process environment on behalf of scripts, turning names and values into
 * UTF-8 on the way in and back into text on the way out. Nothing is cached: every call goes to the
 * environment itself, so changes made elsewhere in the process are seen.
 */
#include "Environment.h"

#include <QByteArray>

namespace {

QString variableText(const QString &name)
{
    // Stops at the first zero byte, as the C environment does.
    return QString::fromUtf8(qgetenv(name.toUtf8().constData()).constData());
}

} // namespace

Environment::Environment(QObject *parent)
    : QObject(parent)
{ }

QJSValue Environment::value(const QString &variable, const QJSValue &defaultValue) const
{
    // The default covers unset variables. One that is set but empty returns an empty string.
    if (!isSet(variable))
        return defaultValue;
    return QJSValue(variableText(variable));
}

QJSValue Environment::setValue(const QString &name, const QJSValue &value)
{
    const QByteArray key = name.toUtf8();
    // Read before the change below. Undefined tells the caller that the variable did not exist, as
    // opposed to having been empty.
    const QJSValue previous = isSet(name) ? QJSValue(variableText(name)) : QJSValue();

    if (value.isUndefined() || value.isNull())
        qunsetenv(key.constData());
    else
        qputenv(key.constData(), value.toString().toUtf8());

    emit valueChanged(name, QJSValue(variableText(name)));
    return previous;
}

QJSValue Environment::remove(const QString &name)
{
    if (!isSet(name))
        return QJSValue();
    const QJSValue previous(variableText(name));
    qunsetenv(name.toUtf8().constData());
    return previous;
}

bool Environment::isSet(const QString &name) const
{
    return qEnvironmentVariableIsSet(name.toUtf8().constData());
}

bool Environment::isEmpty(const QString &name) const
{
    // Also true for a variable that is not set; isSet() tells the two apart.
    return qEnvironmentVariableIsEmpty(name.toUtf8().constData());
}

void Environment::setValues(const QVariantMap &values, bool overwrite)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QByteArray key = it.key().toUtf8();
        if (!overwrite && qEnvironmentVariableIsSet(key.constData()))
            continue;
        qputenv(key.constData(), it.value().toString().toUtf8());
    }
}
