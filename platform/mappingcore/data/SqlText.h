#pragma once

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
};

} // namespace QGVImpl
