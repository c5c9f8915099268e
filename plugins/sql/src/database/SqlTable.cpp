/*
 * Reads a table's fields and primary key from the connection once, at construction.
 */
#include "SqlTable.h"

#include <QSqlDatabase>

SqlTable::SqlTable(QObject *parent)
    : QObject(parent)
{ }

SqlTable::SqlTable(const QSqlDatabase &db, const QString &tableName, QObject *parent)
    : QObject(parent)
    , m_fields(db.record(tableName))
    , m_primaryKey(db.primaryIndex(tableName))
{ }
