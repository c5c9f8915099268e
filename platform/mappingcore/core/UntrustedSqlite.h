#pragma once

#include <QString>

struct sqlite3;

namespace QGVImpl {

// Opens an SQLite file that comes from outside, read-only, with the feature store's settings: its schema is
// not trusted (views and triggers may not call functions with side effects) and nothing may write to its
// schema or pages directly, and each statement's work is bounded (SqliteWork). Null with *error (SQLite's
// text) when the file cannot be opened; the caller closes what it gets.
sqlite3 *openUntrustedSqlite(const QString &path, QString *error);

} // namespace QGVImpl
