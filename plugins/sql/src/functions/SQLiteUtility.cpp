/*
 * Converts values between SQLite and Qt or script types, in both directions. The reading functions
 * switch on the storage class that SQLite reports for the value, and those with a default return
 * it when the value has no fitting form. In the other direction, the QVariant and QJSValue
 * overloads of setResult() find the type held and pass the value to the overload for it. Null
 * variants and non-finite numbers become SQL NULL, and a type without an overload becomes an SQL
 * error.
 */
#include "SQLiteUtility.h"

#include "SqlLogging.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QJSEngine>
#include <QUrl>

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace {

bool fitsInt(qint64 value)
{
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// The order of the calls matters: sqlite3_value_text() may convert the value, and
// sqlite3_value_bytes() then gives the length of the converted text. Passing the length keeps zero
// characters inside the text.
QString textOf(sqlite3_value *value)
{
    const auto text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return QString::fromUtf8(text, sqlite3_value_bytes(value));
}

} // namespace

bool SQLiteUtility::isType(sqlite3_value *value, int type)
{
    return sqlite3_value_type(value) == type;
}

// Only blobs yield bytes: text and numbers are logged and give an empty array instead of being
// converted.
QByteArray SQLiteUtility::toByteArray(sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    switch (type) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    case SQLITE_NULL:
        return QByteArray();
    default:
        qCWarning(SQL_SQLITE) << Q_FUNC_INFO << "Unhandled value type:" << type;
        return QByteArray();
    }
}

QString SQLiteUtility::toString(sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    switch (type) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        // Six significant digits are kept, so 1234567.0 becomes "1.23457e+06".
        return QString::number(sqlite3_value_double(value), 'g', 6);
    case SQLITE_TEXT:
        return textOf(value);
    case SQLITE_BLOB: {
        const auto bytes = static_cast<const char *>(sqlite3_value_blob(value));
        const int size = sqlite3_value_bytes(value);
        // The blob is read as UTF-8 up to its first zero byte, and the size bounds the search
        // because a blob need not end in one. The bytes of "ab", a zero and "cd" give "ab".
        return QString::fromUtf8(bytes, int(qstrnlen(bytes, uint(size))));
    }
    case SQLITE_NULL:
        return QString();
    default:
        qCWarning(SQL_SQLITE) << Q_FUNC_INFO << "Unhandled value type:" << type;
        return QString();
    }
}

// The default covers NULL as well as values that have no int. The storage class matters: the float
// 12.5 gives 12, but the text "12.5" does not parse as an integer and gives the default.
int SQLiteUtility::toInt(sqlite3_value *value, int defaultValue)
{
    const int type = sqlite3_value_type(value);
    switch (type) {
    case SQLITE_INTEGER: {
        const qint64 integer = sqlite3_value_int64(value);
        return fitsInt(integer) ? int(integer) : defaultValue;
    }
    case SQLITE_FLOAT: {
        // Truncated toward zero; a double beyond the int range (or NaN) has no int to give.
        const double real = std::trunc(sqlite3_value_double(value));
        // Written as a negated range test because NaN fails every comparison and so ends up at the
        // default.
        if (!(real >= std::numeric_limits<int>::min() && real <= std::numeric_limits<int>::max()))
            return defaultValue;
        return int(real);
    }
    case SQLITE_TEXT: {
        bool ok = false;
        const int integer = textOf(value).toInt(&ok);
        return ok ? integer : defaultValue;
    }
    case SQLITE_NULL:
        return defaultValue;
    default:
        qCWarning(SQL_SQLITE) << Q_FUNC_INFO << "Unhandled value type:" << type;
        return defaultValue;
    }
}

double SQLiteUtility::toDouble(sqlite3_value *value, double defaultValue)
{
    const int type = sqlite3_value_type(value);
    switch (type) {
    case SQLITE_INTEGER:
        // Integers beyond 2^53 in magnitude may be rounded to a neighbouring double.
        return double(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_TEXT: {
        bool ok = false;
        const double real = textOf(value).toDouble(&ok);
        return ok ? real : defaultValue;
    }
    case SQLITE_NULL:
        return defaultValue;
    default:
        qCWarning(SQL_SQLITE) << Q_FUNC_INFO << "Unhandled value type:" << type;
        return defaultValue;
    }
}

bool SQLiteUtility::toBool(sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    switch (type) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(value) != 0;
    case SQLITE_FLOAT:
        return sqlite3_value_double(value) != 0;
    // Text is true unless it is empty, "0" or "false" in any case, so "no" and "0.0" are true.
    case SQLITE_TEXT: {
        const QString text = textOf(value);
        return !(text.isEmpty() || text == QLatin1String("0")
            || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
    }
    case SQLITE_NULL:
        return false;
    default:
        qCWarning(SQL_SQLITE) << Q_FUNC_INFO << "Unhandled value type:" << type;
        return false;
    }
}

// The variant's type depends on the size of an integer: 5 is held as Int, 3000000000 as LongLong.
// Callers that look at the type must expect both.
QVariant SQLiteUtility::toVariant(sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    switch (type) {
    case SQLITE_INTEGER: {
        const qint64 integer = sqlite3_value_int64(value);
        return fitsInt(integer) ? QVariant(int(integer)) : QVariant(integer);
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_TEXT:
        return QVariant(toString(value));
    case SQLITE_BLOB:
        return QVariant(toByteArray(value));
    case SQLITE_NULL:
        return QVariant();
    default:
        qCWarning(SQL_SQLITE) << Q_FUNC_INFO << "Unhandled value type:" << type;
        return QVariant();
    }
}

// qjsEngine() finds an engine only for an object that is known to one; a plain C++ object that was
// never exposed to scripts gives null, so callers have to check the result.
QJSEngine *SQLiteUtility::engineOf(QObject *object)
{
    QJSEngine *engine = object ? qjsEngine(object) : nullptr;
    if (!engine)
        qCWarning(SQL_SQLITE) << Q_FUNC_INFO << "No script engine for" << object;
    return engine;
}

// Without an engine the result is the script value undefined, not null.
QJSValue SQLiteUtility::toJSValue(QObject *object, const QVariant &value)
{
    QJSEngine *engine = engineOf(object);
    return engine ? engine->toScriptValue(value) : QJSValue();
}

// Follows the storage class of the value. Numbers, text and NULL are made without an engine, so
// object matters only for blobs.
QJSValue SQLiteUtility::toJSValue(QObject *object, sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    switch (type) {
    case SQLITE_INTEGER:
        // Script numbers hold integers exactly up to 2^53.
        return QJSValue(double(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QJSValue(sqlite3_value_double(value));
    case SQLITE_TEXT:
        return QJSValue(toString(value));
    case SQLITE_BLOB:
        return toJSValue(object, QVariant(toByteArray(value)));
    case SQLITE_NULL:
        return QJSValue(QJSValue::NullValue);
    default:
        qCWarning(SQL_SQLITE) << Q_FUNC_INFO << "Unhandled value type:" << type;
        return QJSValue();
    }
}

// Converts to the requested meta type instead of following the storage class; a type not listed
// falls back to the overload above.
QJSValue SQLiteUtility::toJSValue(QObject *object, sqlite3_value *value, int type)
{
    // Tested first so that NULL stays null for every requested type; toBool() and toInt() would
    // turn it into false and 0.
    if (sqlite3_value_type(value) == SQLITE_NULL)
        return QJSValue(QJSValue::NullValue);

    switch (type) {
    case QMetaType::Bool:
        return QJSValue(toBool(value));
    case QMetaType::Int:
        return QJSValue(toInt(value, 0));
    // Text that is no number becomes NaN here, whereas the Int case gives 0.
    case QMetaType::Double:
        return QJSValue(toDouble(value, std::numeric_limits<double>::quiet_NaN()));
    case QMetaType::QString:
        return QJSValue(toString(value));
    // The date cases rely on QVariant's own conversion, which parses ISO text such as
    // "1999-12-31"; a stored number gives an invalid date.
    case QMetaType::QDate:
        return toJSValue(object, QVariant(toVariant(value).toDate()));
    case QMetaType::QDateTime:
        return toJSValue(object, QVariant(toVariant(value).toDateTime()));
    case QMetaType::QUrl:
        return toJSValue(object, QVariant(toVariant(value).toUrl()));
    case QMetaType::QColor:
        return toJSValue(object, QVariant::fromValue(QColor(toString(value))));
    default:
        return toJSValue(object, value);
    }
}

void SQLiteUtility::setResultNull(sqlite3_context *context)
{
    sqlite3_result_null(context);
}

void SQLiteUtility::setResult(sqlite3_context *context, int value)
{
    sqlite3_result_int(context, value);
}

// SQLite itself would turn NaN into NULL but keep an infinity as a value; here both end up as
// NULL.
void SQLiteUtility::setResult(sqlite3_context *context, double value)
{
    if (std::isfinite(value))
        sqlite3_result_double(context, value);
    else
        sqlite3_result_null(context);
}

// The length of -1 makes SQLite read up to the first zero byte, so text with an embedded zero
// character ends there. A null QString gives empty text, not NULL. The local array needs
// SQLITE_TRANSIENT because it is destroyed on return.
void SQLiteUtility::setResult(sqlite3_context *context, const QString &value)
{
    const QByteArray text = value.toUtf8();
    sqlite3_result_text(context, text.constData(), -1, SQLITE_TRANSIENT);
}

void SQLiteUtility::setResult(sqlite3_context *context, bool value)
{
    sqlite3_result_int(context, value ? 1 : 0);
}

// An invalid date has an empty ISO form and is stored as empty text; callers who want NULL go
// through the QVariant overload.
void SQLiteUtility::setResult(sqlite3_context *context, const QDate &value)
{
    setResult(context, value.toString(Qt::ISODate));
}

// Qt::ISODate has whole seconds, so milliseconds are dropped.
void SQLiteUtility::setResult(sqlite3_context *context, const QDateTime &value)
{
    setResult(context, value.toString(Qt::ISODate));
}

// An empty array gives a blob of length zero rather than NULL, since constData() still points to
// something.
void SQLiteUtility::setResult(sqlite3_context *context, const QByteArray &value)
{
    sqlite3_result_blob(context, value.constData(), value.size(), SQLITE_TRANSIENT);
}

// Opaque colours are written as #rrggbb and others with alpha in front: red with alpha 128 is
// #80ff0000.
void SQLiteUtility::setResult(sqlite3_context *context, const QColor &value)
{
    setResult(context, value.name(value.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb));
}

void SQLiteUtility::setResult(sqlite3_context *context, const QUrl &value)
{
    setResult(context, value.toString());
}

void SQLiteUtility::setResult(sqlite3_context *context, const QVariant &value)
{
    // Catches invalid variants and typed ones that hold a null value, such as a null QString or an
    // invalid date. It has to precede the switch, because the overloads for those types would
    // write empty text.
    if (value.isNull() || value.userType() == QMetaType::Nullptr) {
        sqlite3_result_null(context);
        return;
    }
    switch (value.userType()) {
    case QMetaType::Bool:
        setResult(context, value.toBool());
        break;
    case QMetaType::Int:
        setResult(context, value.toInt());
        break;
    case QMetaType::Double:
        setResult(context, value.toDouble());
        break;
    case QMetaType::QString:
        setResult(context, value.toString());
        break;
    case QMetaType::QDate:
        setResult(context, value.toDate());
        break;
    case QMetaType::QDateTime:
        setResult(context, value.toDateTime());
        break;
    case QMetaType::QUrl:
        setResult(context, value.toUrl());
        break;
    case QMetaType::QColor:
        setResult(context, value.value<QColor>());
        break;
    case QMetaType::QByteArray:
        setResult(context, value.toByteArray());
        break;
    default:
        unsupported(context, value, Q_FUNC_INFO);
        break;
    }
}

// The order of the tests matters: a script Date is also an object, so isDate() comes before
// isObject(). Every script number is passed on as a double, so 5 reaches SQLite as the real 5.0.
// Dates are written in local time. Other objects go through their variant form, and an array or
// plain object ends there in an SQL error.
void SQLiteUtility::setResult(sqlite3_context *context, const QJSValue &value)
{
    if (value.isNull() || value.isUndefined())
        sqlite3_result_null(context);
    else if (value.isNumber())
        setResult(context, value.toNumber());
    else if (value.isString())
        setResult(context, value.toString());
    else if (value.isBool())
        setResult(context, value.toBool());
    else if (value.isDate())
        setResult(context, value.toDateTime().toLocalTime());
    else if (value.isObject())
        setResult(context, value.toVariant());
    else
        unsupported(context, value.toVariant(), Q_FUNC_INFO);
}

void SQLiteUtility::setResultError(sqlite3_context *context, const QString &message)
{
    const QByteArray text = message.toUtf8();
    // SQLite makes its own copy of an error message, so the local array may be destroyed on
    // return.
    sqlite3_result_error(context, text.constData(), -1);
}

// Makes the SQL function call fail instead of passing on a wrong value. The message names only the
// type; the value itself goes to the debug log.
void SQLiteUtility::unsupported(sqlite3_context *context, const QVariant &value, const char *function)
{
    qCDebug(SQL_SQLITE) << function << "Unsupported type:" << int(value.type())
                        << "userType:" << value.userType() << "value:" << value;
    setResultError(context,
        QStringLiteral("Unsupported result value type: %1").arg(QString::fromLatin1(value.typeName())));
}
