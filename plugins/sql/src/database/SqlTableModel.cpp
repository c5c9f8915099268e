#include "SqlTableModel.h"

#include "ModelUtility.h"
#include "SqlError.h"
#include "SqlLogging.h"
#include "SqlUtility.h"

#include <QSqlRecord>

SqlTableModel::SqlTableModel(const QSqlDatabase &db, QObject *parent)
    : QSqlTableModel(parent, db)
{
    connect(&m_fields, &SqlFieldList::changed, this, &SqlTableModel::fieldsChanged);
}

void SqlTableModel::setTableName(const QString &tableName)
{
    if (tableName == this->tableName())
        return;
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
