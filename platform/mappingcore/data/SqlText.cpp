/*
 * Quotes identifiers and limits what a where clause can do in two stages. isOneExpression looks at
 * the text alone, before SQLite sees it, and tells whether brackets, quotes and separators keep to
 * the clause. authorizeRead is a callback for SQLite's authorizer, which judges the tables,
 * columns and functions the parsed statement really uses.
 */
#include "SqlText.h"

#include <sqlite3.h>

namespace QGVImpl {

namespace {

// SQLite treats the LIKE and GLOB operators as calls of the functions like and glob, so those
// operators need their names here.
const char *const allowedFunctions[] = { "abs", "coalesce", "ifnull", "nullif", "iif", "instr", "length",
    "lower", "upper", "ltrim", "rtrim", "trim", "replace", "round", "substr", "substring", "typeof", "like",
    "glob", "min", "max", "date", "time", "datetime", "julianday", "strftime", "unixepoch", "cast", "sign",
    "hex", "unicode", "char", "printf", "format" };

} // namespace

QString SqlText::quoted(const QString &identifier)
{
    QString text = identifier;
    // The name a"b becomes "a""b" once the outer quotes are added.
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool SqlText::isOneExpression(const QString &clause, QString *error)
{
    // Counts the brackets open at this point. Those inside quoted text and comments are skipped,
    // so ')' as a string value does not close anything.
    int depth = 0;
    const int size = clause.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = clause.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')
            || c == QLatin1Char('[')) {
            // A quote ends at its twin; a doubled twin inside stands for itself. Brackets do not double.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            for (;; ++j) {
                if (j >= size) {
                    *error = QStringLiteral("unterminated quoted text in the where clause");
                    return false;
                }
                if (clause.at(j) == close) {
                    // In 'it''s' the second quote has a twin behind it, so both are passed and the
                    // text ends at the last quote.
                    if (close != QLatin1Char(']') && j + 1 < size && clause.at(j + 1) == close) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            // Stops on the closing quote; the loop's own step then moves past it.
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < size && clause.at(i + 1) == QLatin1Char('-')) {
            while (i < size && clause.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < size && clause.at(i + 1) == QLatin1Char('*')) {
            const int end = clause.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) {
                *error = QStringLiteral("unterminated comment in the where clause");
                return false;
            }
            i = end + 1;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // Checked at each closing bracket, not just at the end: "a) OR (b" balances in total,
            // but its first bracket would close the one put around the clause.
            if (--depth < 0) {
                *error = QStringLiteral("unbalanced parenthesis in the where clause");
                return false;
            }
        } else if (c == QLatin1Char(';')) {
            *error = QStringLiteral("the where clause holds more than one statement");
            return false;
        }
    }
    if (depth != 0) {
        *error = QStringLiteral("unbalanced parenthesis in the where clause");
        return false;
    }
    return true;
}

int SqlText::authorizeRead(void *data, int action, const char *a, const char *b, const char *, const char *)
{
    // SQLite calls this while it prepares a statement, so data must stay valid until then; a
    // denial makes the preparation fail.
    const auto *auth = static_cast<const ReadAuthorization *>(data);
    switch (action) {
    case SQLITE_SELECT:
        return SQLITE_OK;
    case SQLITE_READ:
        // For a read, a names the table; for a function call below, b names the function. Both
        // compare without regard to ASCII case.
        return a && sqlite3_stricmp(a, auth->table.constData()) == 0 ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_FUNCTION:
        for (const char *name : allowedFunctions) {
            if (b && sqlite3_stricmp(b, name) == 0)
                return SQLITE_OK;
        }
        for (const QByteArray &name : auth->moreFunctions) {
            if (b && sqlite3_stricmp(b, name.constData()) == 0)
                return SQLITE_OK;
        }
        return SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

} // namespace QGVImpl
