/*
 * Translates between enum keys and numbers through Qt's meta-object data. Overloads taking an
 * object or meta-object first find the enum by name with enumerator() and then pass it to the
 * overload that does the conversion. Failures do not throw: null or invalid input is logged and
 * gives an invalid enum, the caller's default or an empty string, while an unknown key or value
 * gives the default or empty string without a log entry.
 */
#include "EnumUtility.h"

#include "FrameworkLogging.h"

#include <QObject>

QMetaEnum EnumUtility::enumerator(const QMetaObject *metaObject, const char *enumName)
{
    // Checked first because the name is compared below and also appears in the next log message.
    if (!enumName) {
        qCCritical(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Null enum name";
        return QMetaEnum();
    }
    if (!metaObject) {
        qCCritical(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Null metaObject" << enumName;
        return QMetaEnum();
    }
    // The count includes inherited enums, and base classes come first, so an enum name repeated in
    // a derived class resolves to the base class's enum.
    for (int i = 0; i < metaObject->enumeratorCount(); ++i) {
        const QMetaEnum metaEnum = metaObject->enumerator(i);
        if (qstrcmp(metaEnum.name(), enumName) == 0)
            return metaEnum;
    }
    // An unknown name is not logged here; the invalid result is reported once a conversion method
    // receives it.
    return QMetaEnum();
}

QMetaEnum EnumUtility::enumerator(const QObject *object, const char *enumName)
{
    if (!object) {
        qCCritical(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Null object" << enumName;
        return QMetaEnum();
    }
    return enumerator(object->metaObject(), enumName);
}

int EnumUtility::enumValue(const QMetaEnum &metaEnum, const QString &key, int defaultValue)
{
    if (!metaEnum.isValid()) {
        qCCritical(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Invalid metaEnum" << key;
        return defaultValue;
    }
    for (int i = 0; i < metaEnum.keyCount(); ++i) {
        // Case is ignored, so "left" finds the key "Left". Only single keys match, not several
        // joined with "|".
        if (key.compare(QLatin1String(metaEnum.key(i)), Qt::CaseInsensitive) == 0)
            return metaEnum.value(i);
    }
    return defaultValue;
}

int EnumUtility::enumValue(
    const QMetaObject *metaObject, const char *enumName, const QString &key, int defaultValue)
{
    // A failed lookup needs no check here, since the called overload turns an invalid enum into
    // the default.
    return enumValue(enumerator(metaObject, enumName), key, defaultValue);
}

int EnumUtility::enumValue(const QObject *object, const char *enumName, const QString &key, int defaultValue)
{
    return enumValue(enumerator(object, enumName), key, defaultValue);
}

int EnumUtility::enumValue(const QMetaEnum &metaEnum, const QVariant &value, int defaultValue)
{
    if (!metaEnum.isValid()) {
        qCCritical(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Invalid metaEnum" << value;
        return defaultValue;
    }
    bool isInt = false;
    const int number = value.toInt(&isInt);
    // Text that holds a number takes this path too: "2" is treated as the value 2 and accepted
    // only if some key has that value. Combined flags without a key of their own give the default.
    if (isInt)
        return metaEnum.valueToKey(number) ? number : defaultValue;
    // Anything that is not a number is tried as a key name; an invalid variant becomes empty text,
    // matches no key and gives the default.
    return enumValue(metaEnum, value.toString(), defaultValue);
}

int EnumUtility::enumValue(
    const QMetaObject *metaObject, const char *enumName, const QVariant &value, int defaultValue)
{
    return enumValue(enumerator(metaObject, enumName), value, defaultValue);
}

int EnumUtility::enumValue(
    const QObject *object, const char *enumName, const QVariant &value, int defaultValue)
{
    return enumValue(enumerator(object, enumName), value, defaultValue);
}

QString EnumUtility::enumValueName(const QMetaEnum &metaEnum, int value)
{
    if (!metaEnum.isValid()) {
        qCCritical(FRAMEWORK_UTILITY) << Q_FUNC_INFO << "Invalid metaEnum" << value;
        return QString();
    }
    const char *key = metaEnum.valueToKey(value);
    // valueToKey() returns null for a value without a key, which becomes an empty string. If
    // several keys share the value, the first one declared is returned.
    return key ? QString::fromLatin1(key) : QString();
}

QString EnumUtility::enumValueName(const QMetaObject *metaObject, const char *enumName, int value)
{
    return enumValueName(enumerator(metaObject, enumName), value);
}

QString EnumUtility::enumValueName(const QObject *object, const char *enumName, int value)
{
    return enumValueName(enumerator(object, enumName), value);
}
