#pragma once

#include "SqlDatabase.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <memory>

// What the virtual-table tests share: a SqlDatabase opened as QML opens one, and statements whose rows
// come back as text ("NULL" for a null value, "error:" and SQLite's message on failure).
namespace VTableTest {

inline std::unique_ptr<SqlDatabase> openDatabase(const QString &path = QStringLiteral(":memory:"))
{
    auto db = std::make_unique<SqlDatabase>();
    db->classBegin();
    db->setDatabaseName(path);
    db->componentComplete();
    if (!db->open())
        return nullptr;
    return db;
}

inline QString exec(SqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db.connection());
    if (!query.exec(sql))
        return QStringLiteral("error:") + query.lastError().databaseText();
    return QString();
}

// Every row, its values joined by "|", the rows by "\n".
inline QString rows(SqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db.connection());
    if (!query.exec(sql))
        return QStringLiteral("error:") + query.lastError().databaseText();
    QStringList lines;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i) {
            const QVariant value = query.value(i);
            values.append(value.isNull() ? QStringLiteral("NULL") : value.toString());
        }
        lines.append(values.join(QLatin1Char('|')));
    }
    if (query.lastError().isValid())
        return QStringLiteral("error:") + query.lastError().databaseText();
    return lines.join(QLatin1Char('\n'));
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace VTableTest
