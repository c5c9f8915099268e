#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace QGVImpl {

// A prepared SQLite statement, finalized when it goes. A statement that did not prepare (bad SQL, or none
// in the text) is not ok(); stepping it gives SQLITE_ERROR and reading it gives nothing.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const char *sql);
    SqliteStatement(sqlite3 *db, const QString &sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool ok() const { return m_statement != nullptr; }
    // Whether the text holds more after the first statement (which alone is prepared).
    bool trailing() const { return m_trailing; }
    sqlite3_stmt *get() const { return m_statement; }
    int step();

    // Binds UTF-8 text; false when SQLite refuses it.
    bool bindText(int index, const QString &text);
    bool bindInteger(int index, qint64 value);
    static bool bindText(sqlite3_stmt *statement, int index, const QString &text);

    // A column of the current row: its text (null for NULL), whether it is NULL, and its number.
    QString text(int column) const { return text(m_statement, column); }
    bool isNull(int column) const;
    double real(int column) const;
    qint64 integer(int column) const;
    static QString text(sqlite3_stmt *statement, int column);

private:
    void prepare(sqlite3 *db, const char *sql, int size);

    sqlite3_stmt *m_statement = nullptr;
    bool m_trailing = false;
};

} // namespace QGVImpl
