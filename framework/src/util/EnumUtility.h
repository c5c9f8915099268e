#pragma once

#include <QMetaEnum>
#include <QString>
#include <QVariant>

class QObject;

// Enumeration values and key names through Qt's meta-objects, so settings and descriptions can
// store enum values as text. Each lookup takes an enumeration, a meta-object with the enumeration's
// name, or an object with the enumeration's name.
class EnumUtility
{
public:
    EnumUtility() = delete;

    static QMetaEnum enumerator(const QMetaObject *metaObject, const char *enumName);
    static QMetaEnum enumerator(const QObject *object, const char *enumName);

    // The value of the first key equal to `key` regardless of case, else `defaultValue`.
    static int enumValue(const QMetaEnum &metaEnum, const QString &key, int defaultValue);
    static int enumValue(
        const QMetaObject *metaObject, const char *enumName, const QString &key, int defaultValue);
    static int enumValue(const QObject *object, const char *enumName, const QString &key, int defaultValue);

    // An integer must be a value of the enumeration; anything else is looked up as a key.
    static int enumValue(const QMetaEnum &metaEnum, const QVariant &value, int defaultValue);
    static int enumValue(
        const QMetaObject *metaObject, const char *enumName, const QVariant &value, int defaultValue);
    static int enumValue(
        const QObject *object, const char *enumName, const QVariant &value, int defaultValue);

    // The key of `value`, or a null string when the enumeration has none.
    static QString enumValueName(const QMetaEnum &metaEnum, int value);
    static QString enumValueName(const QMetaObject *metaObject, const char *enumName, int value);
    static QString enumValueName(const QObject *object, const char *enumName, int value);
};
