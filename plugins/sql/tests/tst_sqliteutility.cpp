/*
 * Checks how SQLiteUtility converts values between SQLite and Qt or QJSEngine by running one-row
 * SELECT statements on an in-memory database. The readers and scriptValues tests write a value as
 * an SQL literal, let a conversion read it inside an SQL function and compare a text description
 * of what came out. The setters and scriptResults tests go the other way: a stored callback sets a
 * function's result, and the storage class and value that SQLite reports are compared. Each row
 * builds its own Connection, so no state passes from one row to the next. Conversions run only
 * while a statement is being stepped, because sqlite3_value and sqlite3_context pointers are valid
 * just during the callback.
 */
#include "SQLiteUtility.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QJSEngine>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>
#include <QUrl>

#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <limits>

using Reader = std::function<QString(sqlite3_value *)>;
using Setter = std::function<void(sqlite3_context *)>;

// Lets a Setter travel through a QTest data column, which stores its cells by meta type;
// setters_data() and setters() depend on it.
Q_DECLARE_METATYPE(Setter)

namespace {

// A real SQLite connection with two functions of our own: read(x) hands its argument to the reader
// under test and returns what it made of it; result() sets its result with the setter under test.
class Connection
{
public:
    // Registers both functions once and hands SQLite the addresses of m_reader and m_setter. Later
    // calls only assign new callables to those members, so a Connection has to stay at the same
    // address for as long as its database is open.
    Connection()
    {
        sqlite3_open(":memory:", &m_db);
        sqlite3_create_function(m_db, "read", 1, SQLITE_UTF8, &m_reader, &Connection::read, nullptr, nullptr);
        sqlite3_create_function(
            m_db, "result", 0, SQLITE_UTF8, &m_setter, &Connection::result, nullptr, nullptr);
    }
    // Closing needs every statement to be finalized already, which first() does before it returns.
    ~Connection() { sqlite3_close(m_db); }

    // The expression is pasted into the SQL unquoted, so its spelling picks the storage class: 12
    // is an integer, '12' a text, x'12' a blob. The reader must be stored before the query runs,
    // since the callback fetches it from m_reader.
    QString read(const QString &expression, const Reader &reader)
    {
        m_reader = reader;
        return first(QStringLiteral("SELECT read(%1)").arg(expression));
    }

    // "<storage class>:<value>", blobs in hex, or "error:<message>".
    QString result(const Setter &setter)
    {
        m_setter = setter;
        return first(QStringLiteral("SELECT result()"));
    }

    sqlite3 *handle() const { return m_db; }

private:
    // SQLite takes a plain function pointer, so this is static and gets at the reader through the
    // user data. values[0] exists because the function was registered with exactly one argument.
    static void read(sqlite3_context *context, int, sqlite3_value **values)
    {
        // Whatever the reader looked at, its answer is a QString, so a successful read() starts
        // with "text:". This path also relies on the QString form of setResult, which
        // setters_data() tests by itself.
        SQLiteUtility::setResult(context, (*static_cast<Reader *>(sqlite3_user_data(context)))(values[0]));
    }

    static void result(sqlite3_context *context, int, sqlite3_value **)
    {
        (*static_cast<Setter *>(sqlite3_user_data(context)))(context);
    }

    // Runs a statement and describes the first column of its first row. If preparing fails, the
    // statement stays null and stepping it yields no row, so that case also ends in the "error:"
    // branch.
    QString first(const QString &sql)
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr);
        QString text;
        if (sqlite3_step(statement) != SQLITE_ROW) {
            text = QStringLiteral("error:") + QString::fromUtf8(sqlite3_errmsg(m_db));
        } else {
            // The blob pointer is fetched before the byte count because the fetch may convert the
            // value: an integer becomes its decimal text, and the count then refers to that text.
            // QByteArray copies the bytes, so they outlive the statement. An empty value may give
            // a null pointer with count 0, which becomes an empty array.
            const auto bytes = static_cast<const char *>(sqlite3_column_blob(statement, 0));
            const QByteArray data(bytes, sqlite3_column_bytes(statement, 0));
            switch (sqlite3_column_type(statement, 0)) {
            case SQLITE_INTEGER:
                text = QStringLiteral("integer:") + QString::fromUtf8(data);
                break;
            case SQLITE_FLOAT:
                // Formatted from the double itself, not from SQLite's text. 17 significant digits
                // are enough to tell any two doubles apart, and the 'g' format drops trailing
                // zeros, so 42.0 shows as "real:42".
                text
                    = QStringLiteral("real:") + QString::number(sqlite3_column_double(statement, 0), 'g', 17);
                break;
            case SQLITE_TEXT:
                text = QStringLiteral("text:") + QString::fromUtf8(data);
                break;
            case SQLITE_BLOB:
                // Hex keeps zero bytes visible: the three bytes a, NUL, b become 610062.
                text = QStringLiteral("blob:") + QString::fromLatin1(data.toHex());
                break;
            default:
                text = QStringLiteral("null:");
            }
        }
        sqlite3_finalize(statement);
        return text;
    }

    sqlite3 *m_db = nullptr;
    // Overwritten by each read() call; its address is what SQLite holds as user data for the SQL
    // function.
    Reader m_reader;
    Setter m_setter;
};

// Puts the type name before the value so that rows can tell an int from a qlonglong holding the
// same number. Byte arrays are shown in hex because bytes such as 00 ff have no readable text.
QString variantText(const QVariant &value)
{
    // Checked first, since an invalid variant has no type to name.
    if (!value.isValid())
        return QStringLiteral("invalid");
    const QString shown = value.userType() == QMetaType::QByteArray
        ? QString::fromLatin1(value.toByteArray().toHex())
        : value.toString();
    return QString::fromLatin1(value.typeName()) + QLatin1Char(':') + shown;
}

const QHash<QString, Reader> &readerTable()
{
    static const QHash<QString, Reader> table = {
        { QStringLiteral("toString"),
            [](sqlite3_value *v) {
                const QString text = SQLiteUtility::toString(v);
                // QCOMPARE treats a null and an empty QString as equal, so null gets a visible
                // marker of its own.
                return text.isNull() ? QStringLiteral("<null>") : text;
            } },
        { QStringLiteral("toInt"),
            [](sqlite3_value *v) { return QString::number(SQLiteUtility::toInt(v, 99)); } },
        { QStringLiteral("toDouble"),
            [](sqlite3_value *v) { return QString::number(SQLiteUtility::toDouble(v, -1), 'g', 17); } },
        { QStringLiteral("toBool"),
            [](sqlite3_value *v) {
                return QString::fromLatin1(SQLiteUtility::toBool(v) ? "true" : "false");
            } },
        { QStringLiteral("toByteArray"),
            [](sqlite3_value *v) { return QString::fromLatin1(SQLiteUtility::toByteArray(v).toHex()); } },
        { QStringLiteral("toVariant"),
            [](sqlite3_value *v) { return variantText(SQLiteUtility::toVariant(v)); } },
        { QStringLiteral("isType(TEXT)"),
            [](sqlite3_value *v) { return QString::number(SQLiteUtility::isType(v, SQLITE_TEXT)); } },
    };
    return table;
}

// Hands setResult a QVariant, so the type inside is known only at run time. The value is captured
// by copy because the setter runs long after the data function has returned.
Setter fromVariant(const QVariant &value)
{
    return [value](sqlite3_context *c) { SQLiteUtility::setResult(c, value); };
}

// Keeps the static type T, so setResult is called with an int, a QDate or a QJSValue itself and
// not with a variant around it. Captures by copy for the same reason as fromVariant().
template<typename T>
Setter from(const T &value)
{
    return [value](sqlite3_context *c) { SQLiteUtility::setResult(c, value); };
}

} // namespace

// Qt Test pairs slots by name: it calls x_data() to fill the table, then x() once for each row.
// Column names and types in QFETCH must therefore match those given to addColumn.
class TestSQLiteUtility : public QObject
{
    Q_OBJECT

private slots:
    void readers_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("expected");
        // True when the conversion must log an "Unhandled value type" warning as well as return
        // its fallback.
        QTest::addColumn<bool>("warns");

        // Integers are read as 64-bit values: 2^32 + 1 keeps its high bits.
        QTest::newRow("2^32+1 as text") << "4294967297"
                                        << "toString"
                                        << "4294967297" << false;
        // The number is below 2^53, so a double holds it exactly.
        QTest::newRow("2^32+1 as double") << "4294967297"
                                          << "toDouble"
                                          << "4294967297" << false;
        // Too large for an int, so the variant widens to qlonglong; 42 further down stays an int.
        QTest::newRow("2^32+1 as variant") << "4294967297"
                                           << "toVariant"
                                           << "qlonglong:4294967297" << false;
        // Cutting the value to 32 bits would give 1; the expected 99 shows that the range is
        // checked instead.
        QTest::newRow("2^32+1 as int gives the default") << "4294967297"
                                                         << "toInt"
                                                         << "99" << false;
        // The lowest int is still within range and must not fall back to 99.
        QTest::newRow("int min") << "-2147483648"
                                 << "toInt"
                                 << "-2147483648" << false;
        QTest::newRow("small integer as variant") << "42"
                                                  << "toVariant"
                                                  << "int:42" << false;
        QTest::newRow("integer as bool") << "-1"
                                         << "toBool"
                                         << "true" << false;
        QTest::newRow("zero as bool") << "0"
                                      << "toBool"
                                      << "false" << false;

        // Text from a float has six significant digits, so reading a real as a string loses
        // precision.
        QTest::newRow("float, 6 digits") << "3.14159265"
                                         << "toString"
                                         << "3.14159" << false;
        QTest::newRow("float, exponent") << "1e21"
                                         << "toString"
                                         << "1e+21" << false;
        // Cut towards zero; both rounding and flooring would give -3.
        QTest::newRow("float truncated") << "-2.7"
                                         << "toInt"
                                         << "-2" << false;
        // 10000000000 is above the largest int, 2147483647, so the fallback comes back.
        QTest::newRow("float beyond int") << "1e10"
                                          << "toInt"
                                          << "99" << false;
        QTest::newRow("float as variant") << "2.5"
                                          << "toVariant"
                                          << "double:2.5" << false;
        QTest::newRow("float zero as bool") << "0.0"
                                            << "toBool"
                                            << "false" << false;

        QTest::newRow("text number") << "'12'"
                                     << "toInt"
                                     << "12" << false;
        // The whole text has to be a number. SQLite's own cast would accept the leading digits and
        // give 12.
        QTest::newRow("text not a number") << "'12abc'"
                                           << "toInt"
                                           << "99" << false;
        QTest::newRow("text double") << "'2.5'"
                                     << "toDouble"
                                     << "2.5" << false;
        QTest::newRow("text not a double") << "'x'"
                                           << "toDouble"
                                           << "-1" << false;
        // These four rows fix the rule for text: "FALSE" in capitals, the empty text and "0" are
        // false, while another word such as "no" is true.
        QTest::newRow("text FALSE") << "'FALSE'"
                                    << "toBool"
                                    << "false" << false;
        QTest::newRow("text no") << "'no'"
                                 << "toBool"
                                 << "true" << false;
        QTest::newRow("text empty") << "''"
                                    << "toBool"
                                    << "false" << false;
        QTest::newRow("text 0") << "'0'"
                                << "toBool"
                                << "false" << false;
        // The é is written as its two UTF-8 bytes, so the row does not depend on the encoding of
        // the source.
        QTest::newRow("text utf-8") << "'h\xc3\xa9'"
                                    << "toString"
                                    << "h\xc3\xa9" << false;
        // Text is not reinterpreted as bytes: the result is empty and a warning is logged.
        QTest::newRow("text as bytes") << "'ab'"
                                       << "toByteArray"
                                       << "" << true;
        QTest::newRow("text is text") << "'ab'"
                                      << "isType(TEXT)"
                                      << "1" << false;

        // Reading a blob as a string stops at the first zero byte, so 61 62 00 63 64 gives "ab";
        // toByteArray in the next row keeps all five bytes.
        QTest::newRow("blob up to zero") << "x'6162006364'"
                                         << "toString"
                                         << "ab" << false;
        QTest::newRow("blob bytes") << "x'6162006364'"
                                    << "toByteArray"
                                    << "6162006364" << false;
        QTest::newRow("blob as variant") << "x'00ff'"
                                         << "toVariant"
                                         << "QByteArray:00ff" << false;
        // Blobs are not turned into numbers or booleans: each such read warns and returns its
        // fallback, which for toBool is false.
        QTest::newRow("blob as int") << "x'01'"
                                     << "toInt"
                                     << "99" << true;
        QTest::newRow("blob as double") << "x'01'"
                                        << "toDouble"
                                        << "-1" << true;
        QTest::newRow("blob as bool") << "x'01'"
                                      << "toBool"
                                      << "false" << true;
        QTest::newRow("integer as bytes") << "1"
                                          << "toByteArray"
                                          << "" << true;

        // NULL is an expected input, so these rows get the fallback or an empty value without a
        // warning, unlike a value of the wrong storage class.
        QTest::newRow("null as text") << "NULL"
                                      << "toString"
                                      << "<null>" << false;
        QTest::newRow("null as int") << "NULL"
                                     << "toInt"
                                     << "99" << false;
        QTest::newRow("null as double") << "NULL"
                                        << "toDouble"
                                        << "-1" << false;
        QTest::newRow("null as bool") << "NULL"
                                      << "toBool"
                                      << "false" << false;
        QTest::newRow("null as bytes") << "NULL"
                                       << "toByteArray"
                                       << "" << false;
        QTest::newRow("null as variant") << "NULL"
                                         << "toVariant"
                                         << "invalid" << false;
    }

    void readers()
    {
        QFETCH(QString, expression);
        QFETCH(QString, reader);
        QFETCH(QString, expected);
        QFETCH(bool, warns);
        // Has to be set up before the read. Qt Test then swallows the matching warning, and fails
        // the row if it never arrives.
        if (warns)
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("Unhandled value type: [0-9]")));
        Connection connection;
        QCOMPARE(
            connection.read(expression, readerTable().value(reader)), QStringLiteral("text:") + expected);
    }

    void setters_data()
    {
        QTest::addColumn<Setter>("setter");
        QTest::addColumn<QString>("expected");

        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // The 678 milliseconds are there to show that they are dropped: the expected texts end at
        // whole seconds.
        const QDateTime utc(QDate(2020, 1, 2), QTime(3, 4, 5, 678), Qt::UTC);

        QTest::newRow("null") << Setter(&SQLiteUtility::setResultNull) << "null:";
        QTest::newRow("int") << from(-7) << "integer:-7";
        QTest::newRow("double") << from(2.5) << "real:2.5";
        QTest::newRow("NaN") << from(nan) << "null:";
        // SQLite itself turns a NaN result into NULL but would keep an infinity, so the null here
        // has to come from setResult.
        QTest::newRow("-infinity") << from(-inf) << "null:";
        QTest::newRow("text") << from(QStringLiteral("h\u00e9")) << "text:h\xc3\xa9";
        // The string has three characters, but the text stops at the embedded NUL; a byte array
        // with the same content, further down, keeps its full length.
        QTest::newRow("text ends at NUL") << from(QString::fromLatin1("a\0b", 3)) << "text:a";
        QTest::newRow("true") << from(true) << "integer:1";
        QTest::newRow("date") << from(QDate(2020, 1, 2)) << "text:2020-01-02";
        // A null QDate passed directly becomes empty text, whereas the same date inside a QVariant
        // becomes NULL.
        QTest::newRow("null date") << from(QDate()) << "text:";
        QTest::newRow("date-time UTC") << from(utc) << "text:2020-01-02T03:04:05Z";
        // 7200 seconds are two hours, so 03:04:05 UTC is written as 05:04:05 with its offset.
        QTest::newRow("date-time offset")
            << from(utc.toOffsetFromUtc(7200)) << "text:2020-01-02T05:04:05+02:00";
        // Local times carry no zone suffix, which also keeps the row independent of the machine's
        // time zone.
        QTest::newRow("date-time local") << from(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::LocalTime))
                                         << "text:2020-01-02T03:04:05";
        QTest::newRow("bytes") << from(QByteArray("a\0b", 3)) << "blob:610062";
        // Alpha 128 is 0x80 and comes first, as in #AARRGGBB. A fully opaque colour, as in the
        // next row, leaves the alpha out.
        QTest::newRow("colour with alpha") << from(QColor(255, 0, 0, 128)) << "text:#80ff0000";
        QTest::newRow("opaque colour") << from(QColor(0x12, 0xab, 0xef)) << "text:#12abef";
        // The text is the readable form of the URL: %20 comes out as a space.
        QTest::newRow("url") << from(QUrl(QStringLiteral("https://example.org/a%20b?q=1")))
                             << "text:https://example.org/a b?q=1";
        // A result error makes the step return no row, so first() reports the message that was
        // set.
        QTest::newRow("error") << Setter([](sqlite3_context *c) {
            SQLiteUtility::setResultError(c, QStringLiteral("went wrong"));
        }) << "error:went wrong";

        QTest::newRow("variant invalid") << fromVariant(QVariant()) << "null:";
        QTest::newRow("variant nullptr") << fromVariant(QVariant::fromValue(nullptr)) << "null:";
        QTest::newRow("variant null date") << fromVariant(QVariant(QDate())) << "null:";
        // A null string in a variant gives NULL and not empty text.
        QTest::newRow("variant null string") << fromVariant(QVariant(QString())) << "null:";
        QTest::newRow("variant int") << fromVariant(QVariant(5)) << "integer:5";
        QTest::newRow("variant bool") << fromVariant(QVariant(false)) << "integer:0";
        QTest::newRow("variant double infinity") << fromVariant(QVariant(inf)) << "null:";
        QTest::newRow("variant string") << fromVariant(QVariant(QStringLiteral("x"))) << "text:x";
        QTest::newRow("variant date-time") << fromVariant(QVariant(utc)) << "text:2020-01-02T03:04:05Z";
        QTest::newRow("variant url") << fromVariant(QVariant(QUrl(QStringLiteral("file:///tmp/a"))))
                                     << "text:file:///tmp/a";
        QTest::newRow("variant colour")
            << fromVariant(QVariant::fromValue(QColor(Qt::red))) << "text:#ff0000";
        QTest::newRow("variant bytes") << fromVariant(QVariant(QByteArray("\x01", 1))) << "blob:01";
        // Of the integer types tried here only int is accepted; qlonglong and uint are refused
        // even for the value 1, and the message names the type. Note that toVariant yields a
        // qlonglong for large integers, so such a variant cannot be passed straight back as a
        // result.
        QTest::newRow("variant qlonglong")
            << fromVariant(QVariant(qlonglong(1))) << "error:Unsupported result value type: qlonglong";
        QTest::newRow("variant uint")
            << fromVariant(QVariant(1u)) << "error:Unsupported result value type: uint";
        QTest::newRow("variant list") << fromVariant(QVariant(QVariantList { 1 }))
                                      << "error:Unsupported result value type: QVariantList";
        QTest::newRow("variant map") << fromVariant(QVariant(QVariantMap()))
                                     << "error:Unsupported result value type: QVariantMap";
    }

    void setters()
    {
        QFETCH(Setter, setter);
        QFETCH(QString, expected);
        Connection connection;
        QCOMPARE(connection.result(setter), expected);
    }

    void scriptResults_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");

        // JavaScript has one number type, so even a whole number is stored as a real.
        QTest::newRow("number is real") << "42"
                                        << "real:42";
        QTest::newRow("NaN") << "NaN"
                             << "null:";
        QTest::newRow("string") << "'42'"
                                << "text:42";
        QTest::newRow("boolean") << "true"
                                 << "integer:1";
        QTest::newRow("null") << "null"
                              << "null:";
        QTest::newRow("undefined") << "undefined"
                                   << "null:";
        // JavaScript months start at 0, so this is 2 January. The date counts as local time and
        // gets no suffix.
        QTest::newRow("Date in local time") << "new Date(2020, 0, 2, 3, 4, 5)"
                                            << "text:2020-01-02T03:04:05";
        QTest::newRow("array") << "[1, 2]"
                               << "error:Unsupported result value type: QVariantList";
        // Without the parentheses, the braces would be parsed as an empty block and not as an
        // object.
        QTest::newRow("object") << "({})"
                                << "error:Unsupported result value type: QVariantMap";
    }

    void scriptResults()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QJSEngine engine;
        const QJSValue value = engine.evaluate(script);
        // Created after the engine and so destroyed before it, which releases the copy of the
        // script value held in m_setter while its engine still exists.
        Connection connection;
        QCOMPARE(connection.result(from(value)), expected);
    }

    void scriptValues_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");

        // Marks rows that call toJSValue without a target type, so that the storage class decides;
        // the other rows ask for a given type.
        const int byStorageClass = QMetaType::UnknownType;
        QTest::newRow("integer") << "4294967297" << byStorageClass << "number:4294967297";
        // Up to 2^53 every whole number has an exact double, so this one survives as a JavaScript
        // number.
        QTest::newRow("2^53") << "9007199254740992" << byStorageClass << "number:9007199254740992";
        QTest::newRow("real") << "0.5" << byStorageClass << "number:0.5";
        QTest::newRow("text") << "'t'" << byStorageClass << "string:t";
        QTest::newRow("blob") << "x'0102'" << byStorageClass << "ArrayBuffer:2";
        QTest::newRow("null") << "NULL" << byStorageClass << "null";
        // NULL stays null even when a type is asked for; it does not become 0.
        QTest::newRow("null of a declared type") << "NULL" << int(QMetaType::Int) << "null";
        // Failed conversions have fallbacks of their own here: NaN for a double, 0 for an int out
        // of range and an invalid Date for unsuitable input.
        QTest::newRow("double of text") << "'x'" << int(QMetaType::Double) << "number:NaN";
        QTest::newRow("int of big integer") << "4294967297" << int(QMetaType::Int) << "number:0";
        QTest::newRow("bool of text") << "'false'" << int(QMetaType::Bool) << "boolean:false";
        QTest::newRow("string of real") << "1e21" << int(QMetaType::QString) << "string:1e+21";
        // The Date stands for midnight UTC, and the describing script removes exactly that time
        // part. Local midnight would leave a time in the text wherever the zone has an offset.
        QTest::newRow("date") << "'2020-01-02'" << int(QMetaType::QDate) << "Date:2020-01-02";
        QTest::newRow("date of integer") << "20200102" << int(QMetaType::QDate) << "Date:invalid";
        QTest::newRow("date-time") << "'2020-01-02T03:04:05Z'" << int(QMetaType::QDateTime)
                                   << "Date:2020-01-02T03:04:05.000Z";
        QTest::newRow("date-time of blob") << "x'00'" << int(QMetaType::QDateTime) << "Date:invalid";
    }

    void scriptValues()
    {
        QFETCH(QString, expression);
        QFETCH(int, type);
        QFETCH(QString, expected);
        QJSEngine engine;
        QObject owner;
        // The owner lives on the stack and has no parent, so the engine would otherwise count it
        // as its own to delete. The ownership is set before newQObject ties the object to this
        // engine; toJSValue is given just the owner, not an engine.
        QQmlEngine::setObjectOwnership(&owner, QQmlEngine::CppOwnership);
        engine.newQObject(&owner);
        // Null is tested first because typeof null is 'object'. An invalid Date is caught before
        // toISOString, which throws for it. Everything else is shown as its type and value, such
        // as "number:0.5".
        QJSValue describe = engine.evaluate(
            QStringLiteral("(function (x) {"
                           "  if (x === null) return 'null';"
                           "  if (x instanceof ArrayBuffer) return 'ArrayBuffer:' + x.byteLength;"
                           "  if (x instanceof Date) return 'Date:' + (isNaN(x.getTime()) ? 'invalid'"
                           "      : x.toISOString().replace('T00:00:00.000Z', ''));"
                           "  return typeof x + ':' + String(x) })"));
        // Captures by reference, which works because the reader runs inside connection.read()
        // below, while these locals are still alive. The description is made in the callback too,
        // so just a string has to pass back through SQLite.
        const Reader reader = [&](sqlite3_value *v) {
            const QJSValue value = type == QMetaType::UnknownType ? SQLiteUtility::toJSValue(&owner, v)
                                                                  : SQLiteUtility::toJSValue(&owner, v, type);
            return describe.call({ value }).toString();
        };
        Connection connection;
        QCOMPARE(connection.read(expression, reader), QStringLiteral("text:") + expected);
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSQLiteUtility)
#include "tst_sqliteutility.moc"
