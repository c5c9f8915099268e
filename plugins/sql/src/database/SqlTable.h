/*
 * Gives QML a fixed snapshot of one table's structure, filled by the constructor.
 */
#pragma once

#include "SqlFieldList.h"
#include "SqlIndex.h"

#include <QObject>

class QSqlDatabase;

// One table of a connection: its fields and its primary key.
class SqlTable : public QObject
{
    Q_OBJECT

    Q_PROPERTY(SqlFieldList *fields READ fields CONSTANT)
    Q_PROPERTY(SqlIndex *primaryKey READ primaryKey CONSTANT)

public:
    explicit SqlTable(QObject *parent = nullptr);
    SqlTable(const QSqlDatabase &db, const QString &tableName, QObject *parent = nullptr);

    // Both getters return the address of a member, so the pointer is valid only while this table
    // lives.
    SqlFieldList *fields() { return &m_fields; }
    SqlIndex *primaryKey() { return &m_primaryKey; }

private:
    SqlFieldList m_fields;
    SqlIndex m_primaryKey;
};
