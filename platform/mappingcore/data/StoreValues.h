#pragma once

#include "CoreEnums.h"

#include <QString>
#include <QVariant>

struct sqlite3_stmt;

namespace QGVImpl {

// How the stores put values into their SQLite files: one rule for every table kind, so a value written
// by one reads back the same through another.
class StoreValues
{
public:
    StoreValues() = delete;

    // Null for an invalid or null value; integers and booleans as 64-bit integers, floating point as
    // doubles, bytes as a blob, date-times as ISO 8601 UTC text with milliseconds, dates as ISO dates,
    // anything else as its text.
    static void bind(sqlite3_stmt *stmt, int index, const QVariant &value);
    static void bindText(sqlite3_stmt *stmt, int index, const QString &text);
    // The declared column type of a field; a text field with a length declares it ("TEXT(50)").
    static QString columnType(Qelvo::TerrikRuntime::FieldType type, int length = 0);
};

} // namespace QGVImpl
