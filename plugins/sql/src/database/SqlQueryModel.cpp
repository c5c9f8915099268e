/*
 * Shows a query's result as list rows whose columns QML reads by role name. A new query goes to
 * the Qt base model first, and generateRoleNames() then rebuilds roles and fields from the record
 * the base now holds. The driver of the query last set is remembered, both to start later
 * statements on the same connection and to empty the model when that driver is destroyed.
 */
#include "SqlQueryModel.h"

#include "ModelUtility.h"
#include "SqlError.h"
#include "SqlLogging.h"
#include "SqlUtility.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

SqlQueryModel::SqlQueryModel(QObject *parent)
    : QSqlQueryModel(parent)
{
    connect(&m_fields, &SqlFieldList::changed, this, &SqlQueryModel::fieldsChanged);
}

SqlQueryModel::SqlQueryModel(const QSqlQuery &query, QObject *parent)
    : SqlQueryModel(parent)
{
    setQuery(query);
}

void SqlQueryModel::setQuery(const QSqlQuery &query)
{
    // Follows the query's driver, because execute() creates its statements on m_driver.
    watchDriver(query.driver());
    QSqlQueryModel::setQuery(query);
    generateRoleNames();
    if (lastError().isValid()) {
        qCWarning(SQL) << Q_FUNC_INFO << query.lastError();
        emit errorChanged();
    }
}

void SqlQueryModel::setQuery(const QString &sql, const QSqlDatabase &db)
{
    watchDriver(db.driver());
    QSqlQueryModel::setQuery(sql, db);
    generateRoleNames();
    if (lastError().isValid()) {
        qCWarning(SQL) << Q_FUNC_INFO << lastError();
        emit errorChanged();
    }
}

QStringList SqlQueryModel::roleNameList() const
{
    return ModelUtility::toStringList(roleNames());
}

QVariant SqlQueryModel::error() const
{
    return SqlError(lastError()).toVariant();
}

QString SqlQueryModel::lastQuery() const
{
    return query().lastQuery();
}

QVariantMap SqlQueryModel::get(int row) const
{
    return SqlUtility::toVariantMap(record(row));
}

bool SqlQueryModel::execute(const QString &sql)
{
    qCDebug(SQL) << Q_FUNC_INFO << sql;
    // On the connection of the current query: a new result of its driver.
    QSqlQuery statement(m_driver ? m_driver->createResult() : nullptr);
    // Without a driver the statement has Qt's null result, so this fails and execute() returns
    // false.
    statement.exec(sql);
    // Handed over even after a failure, since lastError() below reads the error from the base
    // model. The driver is unchanged, so watchDriver() is not needed.
    QSqlQueryModel::setQuery(statement);
    if (!lastError().isValid()) {
        generateRoleNames();
        return true;
    }
    qCWarning(SQL) << Q_FUNC_INFO << false << sql;
    emit errorChanged();
    return false;
}

// Maps a column role back to its column and ignores the column of item: with three columns, role
// 258 reads column 2 of the row, and role 259 gives an invalid value.
QVariant SqlQueryModel::data(const QModelIndex &item, int role) const
{
    if (role < Qt::UserRole)
        return QSqlQueryModel::data(item, role);
    const int column = role - Qt::UserRole;
    if (column >= columnCount())
        return QVariant();
    return QSqlQueryModel::data(index(item.row(), column), Qt::DisplayRole);
}

void SqlQueryModel::fetchMore(const QModelIndex &parent)
{
    QSqlQueryModel::fetchMore(parent);
    emit rowCountChanged();
}

void SqlQueryModel::watchDriver(const QSqlDriver *driver)
{
    if (driver == m_driver)
        return;
    // Otherwise the end of the old driver would empty a model that already shows another
    // connection's rows.
    if (m_driver)
        disconnect(m_driver, &QObject::destroyed, this, nullptr);
    m_driver = driver;
    if (driver)
        connect(driver, &QObject::destroyed, this, [this]() {
            // Not clear(): that asks the dead driver for a new result.
            QSqlQueryModel::setQuery(QSqlQuery(static_cast<QSqlResult *>(nullptr)));
        });
}

// Must run after the base model has its new query. Columns id and name become roles 256 and 257,
// the numbering data() reverses; clearing first leaves no role of a wider earlier result.
void SqlQueryModel::generateRoleNames()
{
    const QSqlRecord columns = record();
    m_fields = columns;
    m_roleNames.clear();
    for (int i = 0; i < columns.count(); ++i)
        m_roleNames.insert(Qt::UserRole + i, columns.fieldName(i).toUtf8());
    emit lastQueryChanged();
    emit roleNamesChanged();
    emit rowCountChanged();
}
