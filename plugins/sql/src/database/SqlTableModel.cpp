#include "SqlTableModel.h"

#include "ModelUtility.h"
#include "SqlError.h"
#include "SqlLogging.h"
#include "SqlUtility.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

SqlTableModel::SqlTableModel(const QSqlDatabase &db, QObject *parent)
    : QSqlTableModel(parent, db)
{
    connect(&m_fields, &SqlFieldList::changed, this, &SqlTableModel::fieldsChanged);
    // Once the database is destroyed while script keeps the model, its rows go with the driver that
    // reads them; the model's own copy of the connection then has Qt's null driver, so a select fails.
    if (const QSqlDriver *driver = db.driver()) {
        connect(driver, &QObject::destroyed, this, [this]() {
            m_detached = true;
            QSqlTableModel::setQuery(QSqlQuery(static_cast<QSqlResult *>(nullptr)));
        });
    }
}

void SqlTableModel::setTableName(const QString &tableName)
{
    if (tableName == this->tableName())
        return;
    if (m_detached) {
        // Changing the table clears queries that may still point at the dead driver.
        qCWarning(SQL) << Q_FUNC_INFO << "Database gone:" << tableName;
        return;
    }
    setTable(tableName);
    generateRoleNames();
    emit tableNameChanged();
}

QStringList SqlTableModel::roleNameList() const
{
    return ModelUtility::toStringList(roleNames());
}

QVariant SqlTableModel::error() const
{
    return SqlError(lastError()).toVariant();
}

QVariantMap SqlTableModel::get(int row) const
{
    return SqlUtility::toVariantMap(record(row));
}

QVariant SqlTableModel::data(const QModelIndex &item, int role) const
{
    if (role < Qt::UserRole)
        return QSqlTableModel::data(item, role);
    const int column = role - Qt::UserRole;
    if (column >= columnCount())
        return QVariant();
    return QSqlTableModel::data(index(item.row(), column), Qt::DisplayRole);
}

bool SqlTableModel::select()
{
    if (SQL().isDebugEnabled())
        qCDebug(SQL) << Q_FUNC_INFO << tableName() << selectStatement();
    const bool ok = QSqlTableModel::select();
    if (!ok)
        emit errorChanged();
    return ok;
}

void SqlTableModel::generateRoleNames()
{
    const QSqlRecord columns = record();
    m_fields = columns;
    m_roleNames.clear();
    for (int i = 0; i < columns.count(); ++i)
        m_roleNames.insert(Qt::UserRole + i, columns.fieldName(i).toUtf8());
    emit roleNamesChanged();
}
