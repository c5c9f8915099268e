/*
 * Wraps one prepared statement: the constructors compile it, bindings fill its parameters, step()
 * moves to a row and the column readers convert that row. Text crosses as UTF-8 both ways. The
 * static overloads work on a handle the caller keeps.
 */
#include "SqliteStatement.h"

#include <sqlite3.h>

namespace QGVImpl {

SqliteStatement::SqliteStatement(sqlite3 *db, const char *sql)
{
    prepare(db, sql, -1);
}

SqliteStatement::SqliteStatement(sqlite3 *db, const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    prepare(db, utf8.constData(), utf8.size());
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::prepare(sqlite3 *db, const char *sql, int size)
{
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, sql, size, &m_statement, &tail) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return;
    }
    // tail points just past the first statement: "SELECT 1;" leaves it at the closing NUL, giving
    // false, while "SELECT 1; SELECT 2" gives true.
    m_trailing = tail && *tail;
}

int SqliteStatement::step()
{
    return m_statement ? sqlite3_step(m_statement) : SQLITE_ERROR;
}

bool SqliteStatement::bindText(int index, const QString &text)
{
    return bindText(m_statement, index, text);
}

bool SqliteStatement::bindInteger(int index, qint64 value)
{
    return sqlite3_bind_int64(m_statement, index, value) == SQLITE_OK;
}

bool SqliteStatement::bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone before the statement steps.
    return sqlite3_bind_text64(
               statement, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8)
        == SQLITE_OK;
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString SqliteStatement::text(sqlite3_stmt *statement, int column)
{
    // The text is fetched before its byte count because fetching may convert the value to UTF-8,
    // which can change the count.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(statement, column)) : QString();
}

} // namespace QGVImpl
