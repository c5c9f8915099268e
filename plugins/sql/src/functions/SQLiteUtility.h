#pragma once

#include <QByteArray>
#include <QJSValue>
#include <QString>
#include <QVariant>

class QColor;
class QDate;
class QDateTime;
class QObject;
class QUrl;
struct sqlite3_context;
struct sqlite3_value;

// Conversions between SQLite's argument values and results and the module's Qt and script values, so
// that every SQL function and virtual table of the library converts values the same way.
// Integers are read as 64-bit values; a reader that needs an int gives its default for one that does
// not fit.
class SQLiteUtility
{
public:
    SQLiteUtility() = delete;

    static bool isType(sqlite3_value *value, int type);

    static QByteArray toByteArray(sqlite3_value *value);
    static QString toString(sqlite3_value *value);
    static int toInt(sqlite3_value *value, int defaultValue = 0);
    static double toDouble(sqlite3_value *value, double defaultValue = 0);
    static bool toBool(sqlite3_value *value);
    static QVariant toVariant(sqlite3_value *value);

    // Script values are made by the script engine that owns `object`.
    static QJSValue toJSValue(QObject *object, const QVariant &value);
    static QJSValue toJSValue(QObject *object, sqlite3_value *value);
    // `type` is the declared variant type id of a script function's argument.
    static QJSValue toJSValue(QObject *object, sqlite3_value *value, int type);

    static void setResultNull(sqlite3_context *context);
    static void setResult(sqlite3_context *context, int value);
    static void setResult(sqlite3_context *context, double value);
    static void setResult(sqlite3_context *context, const QString &value);
    static void setResult(sqlite3_context *context, bool value);
    static void setResult(sqlite3_context *context, const QDate &value);
    static void setResult(sqlite3_context *context, const QDateTime &value);
    static void setResult(sqlite3_context *context, const QByteArray &value);
    static void setResult(sqlite3_context *context, const QColor &value);
    static void setResult(sqlite3_context *context, const QUrl &value);
    static void setResult(sqlite3_context *context, const QVariant &value);
    static void setResult(sqlite3_context *context, const QJSValue &value);
    // A C string would otherwise pick the bool overload.
    static void setResult(sqlite3_context *context, const char *value) = delete;
    static void setResultError(sqlite3_context *context, const QString &message);

private:
    static QJSEngine *engineOf(QObject *object);
    static void unsupported(sqlite3_context *context, const QVariant &value, const char *function);
};
