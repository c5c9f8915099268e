/*
 * Checks the arguments for all back-ends before anything is stored or read. Each check converts to
 * text, tests type, emptiness and length in that order, and writes its output parameters only on
 * success. The first failed test ends the check through refuse(), so one call gives at most one
 * error from here.
 */
#include "SecureStorageInterface.h"

#include "SecureStorageMessages.h"

#include <QQmlInfo>

bool SecureStorageInterface::checkSetValue(
    const QJSValue &key, const QJSValue &value, QString *keyText, QString *valueText)
{
    // One string argument is enough: a string key with a number value stores the number's text.
    if (!key.isString() && !value.isString()) {
        refuse(QStringLiteral("Invalid data type"), INVALID_DATA_TYPE);
        return false;
    }
    const QString keyString = key.toString();
    if (keyString.isEmpty()) {
        refuse(QStringLiteral("Key cannot be empty"), EMPTY_KEY);
        return false;
    }
    const QString valueString = value.toString();
    // Exactly 214 passes and 215 is refused. A character outside the basic plane counts as two, so
    // 107 of them fill the limit.
    if (keyString.size() > MaximumLength || valueString.size() > MaximumLength) {
        refuse(QStringLiteral("Key or Value beyond max limit"), DATA_TOO_LONG);
        return false;
    }
    *keyText = keyString;
    *valueText = valueString;
    return true;
}

bool SecureStorageInterface::checkValue(const QJSValue &key, QString *keyText)
{
    // Stricter than checkSetValue: a number is never accepted as the key here.
    if (!key.isString()) {
        refuse(QStringLiteral("Invalid data type"), INVALID_DATA_TYPE);
        return false;
    }
    const QString keyString = key.toString();
    if (keyString.isEmpty()) {
        // An empty key is reported as EMPTY_DATA here but as EMPTY_KEY by checkSetValue.
        refuse(QStringLiteral("Key cannot be empty"), EMPTY_DATA);
        return false;
    }
    if (keyString.size() > MaximumLength) {
        refuse(QStringLiteral("Key beyond max limit"), DATA_TOO_LONG);
        return false;
    }
    *keyText = keyString;
    return true;
}

void SecureStorageInterface::refuse(const QString &warning, const QString &message)
{
    qmlWarning(this) << warning;
    emit error(message);
}
