/*
 * Presents a table's rows to QML under column-named roles. Setting the table name rebuilds fields
 * and roles; rows arrive with select().
 */
#pragma once

#include "SqlFieldList.h"

#include <QSqlTableModel>

// A model over one table with a filter; each column is a role named after it, from 256 up.
class SqlTableModel : public QSqlTableModel
{
    Q_OBJECT

    Q_PROPERTY(QString tableName READ tableName WRITE setTableName NOTIFY tableNameChanged)
    Q_PROPERTY(SqlFieldList *fields READ fields NOTIFY fieldsChanged)
    Q_PROPERTY(QStringList roleNames READ roleNameList NOTIFY roleNamesChanged)
    Q_PROPERTY(QVariant error READ error NOTIFY errorChanged)

public:
    explicit SqlTableModel(const QSqlDatabase &db, QObject *parent = nullptr);

    void setTableName(const QString &tableName);

    SqlFieldList *fields() { return &m_fields; }
    QStringList roleNameList() const;
    QVariant error() const;

    Q_INVOKABLE QVariantMap get(int row) const;

    QVariant data(const QModelIndex &item, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override { return m_roleNames; }

public slots:
    // Being a virtual override, it also reports failures of selects that Qt's own model code
    // starts.
    bool select() override;

signals:
    void tableNameChanged();
    void fieldsChanged();
    void roleNamesChanged();
    void errorChanged();

private:
    void generateRoleNames();

    // Keyed by Qt::UserRole plus the column index.
    QHash<int, QByteArray> m_roleNames;
    SqlFieldList m_fields;
    // Set once the driver is destroyed and never reset; setTableName() then refuses.
    bool m_detached = false;
};
