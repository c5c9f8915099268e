#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace QGVImpl {

// Pieces of SQL text made from outside input.
class SqlText
{
public:
    SqlText() = delete;

    // "name" with inner quotes doubled: an identifier whatever the name holds.
    static QString quoted(const QString &identifier);
    // True when the clause stays one expression inside the parentheses it is put in: brackets balance and
    // never close one they did not open, strings, quoted names and comments end, and no statement
    // separator stands outside them. Otherwise the reason goes to error.
    static bool isOneExpression(const QString &clause, QString *error);

    // What a where clause's statement may do: read this table's columns and call the allowed functions.
    struct ReadAuthorization
    {
        QByteArray table;
        // Functions the statement's own SQL calls beside the where clause's (aggregates).
        QList<QByteArray> moreFunctions;
    };
    // SQLite's authorizer over a ReadAuthorization (data): reads of its table, plain scalar functions.
    static int authorizeRead(
        void *data, int action, const char *a, const char *b, const char *, const char *);
};

} // namespace QGVImpl
