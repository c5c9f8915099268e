/*
 * Wraps one QSqlDatabase connection as a QML object, from its settings through open() to queries,
 * tables and models. classBegin() adds a staging connection that holds the settings while QML
 * assigns them; componentComplete() copies them to the real connection, made with the final driver
 * and name. open() then fetches the SQLite handle and registers functions and modules on it.
 * Driver and connection name are fixed after initialisation, the other settings only while the
 * connection is open. Queries, tables and models go to script, whose garbage collector owns them.
 */
#include "SqlDatabase.h"

#include "CsvModule.h"
#include "DbfModule.h"
#include "PermissionUtility.h"
#include "ShapefileModule.h"
#include "SqlAbstractFunction.h"
#include "SqlError.h"
#include "SqlLogging.h"
#include "SqlQuery.h"
#include "SqlQueryModel.h"
#include "SqlTable.h"
#include "SqlTableModel.h"
#include "SqlUtility.h"

#include <QDebug>
#include <QQmlEngine>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

#include <private/qv4engine_p.h>
#include <private/qv4qobjectwrapper_p.h>

#include <sqlite3.h>

namespace {

const QString kSqliteDriver = QStringLiteral("QSQLITE");

// Qt keeps connections in one registry for the whole process, so a random UUID serves as a name
// that will not collide with another object's.
QString newConnectionName()
{
    return QUuid::createUuid().toString();
}

} // namespace

// Only picks a name; no connection is added before classBegin().
SqlDatabase::SqlDatabase(QObject *parent)
    : QObject(parent)
    , m_connectionName(newConnectionName())
{ }

SqlDatabase::~SqlDatabase()
{
    // Let go of our copy first: Qt warns that a connection is still in use while one lives. Copies that
    // script still holds in queries and models stop reaching the database.
    const QString name = m_connection.connectionName();
    m_connection = QSqlDatabase();
    // The name is empty if no connection was ever added, as for an object that never went through
    // classBegin().
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

void SqlDatabase::classBegin()
{
    // The setters need a valid connection to store their values in, and the final driver is not
    // known yet, so SQLite stands in. It gets a name of its own, which leaves m_connectionName
    // free for the real connection.
    m_connection = QSqlDatabase::addDatabase(kSqliteDriver, newConnectionName());
    m_initialized = false;
}

void SqlDatabase::componentComplete()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        // Taken since it was set: adding it again would close the other user's connection.
        SqlUtility::warning(this, { QStringLiteral("Duplicate connectionName:"), m_connectionName });
        m_connectionName = newConnectionName();
        emit connectionNameChanged();
    }
    // The driver of an existing connection cannot be exchanged, so the settings are carried over
    // one by one. A setting newly stored in the connection must be copied here too, or it is lost
    // with the staging connection.
    QSqlDatabase staging = m_connection;
    QSqlDatabase real = QSqlDatabase::addDatabase(m_driverName, m_connectionName);
    real.setConnectOptions(staging.connectOptions());
    real.setDatabaseName(staging.databaseName());
    real.setUserName(staging.userName());
    real.setPassword(staging.password());
    real.setHostName(staging.hostName());
    real.setPort(staging.port());
    real.setNumericalPrecisionPolicy(staging.numericalPrecisionPolicy());
    // Make the real connection the object's own and drop every copy of the staging one before it goes.
    const QString stagingName = staging.connectionName();
    m_connection = real;
    staging = QSqlDatabase();
    if (!stagingName.isEmpty())
        QSqlDatabase::removeDatabase(stagingName);
    // From here on initializedCheck() refuses changes to driverName and connectionName.
    m_initialized = true;
}

void SqlDatabase::setDriverName(const QString &driverName)
{
    qCDebug(SQL) << Q_FUNC_INFO << driverName;
    // The check comes before the comparison, so assigning even the present value after
    // initialisation gives a warning.
    if (initializedCheck(QStringLiteral("driverName")) || driverName == m_driverName)
        return;
    m_driverName = driverName;
    emit driverNameChanged();
}

void SqlDatabase::setConnectionName(const QString &connectionName)
{
    qCDebug(SQL) << Q_FUNC_INFO << connectionName;
    if (initializedCheck(QStringLiteral("connectionName")) || connectionName == m_connectionName)
        return;
    // Catches only names in use at this moment. The connection itself is added later, so
    // componentComplete() has to test again.
    if (QSqlDatabase::contains(connectionName)) {
        SqlUtility::warning(this, { QStringLiteral("Duplicate connectionName:"), connectionName });
        return;
    }
    m_connectionName = connectionName;
    emit connectionNameChanged();
}

void SqlDatabase::setConnectOptions(const QString &connectOptions)
{
    // Unlike the driver and connection name, this setting and those below may change after
    // initialisation as long as the connection is closed; the new value counts from the next
    // open().
    if (openCheck(QStringLiteral("connectOptions")))
        return;
    qCDebug(SQL) << Q_FUNC_INFO << connectOptions;
    if (connectOptions == m_connection.connectOptions())
        return;
    m_connection.setConnectOptions(connectOptions);
    emit connectOptionsChanged();
}

void SqlDatabase::setDatabaseName(const QString &databaseName)
{
    if (openCheck(QStringLiteral("databaseName")))
        return;
    qCDebug(SQL) << Q_FUNC_INFO << databaseName;
    if (databaseName == m_connection.databaseName())
        return;
    m_connection.setDatabaseName(databaseName);
    emit databaseNameChanged();
}

void SqlDatabase::setHostName(const QString &hostName)
{
    if (openCheck(QStringLiteral("hostName")))
        return;
    qCDebug(SQL) << Q_FUNC_INFO << hostName;
    if (hostName == m_connection.hostName())
        return;
    m_connection.setHostName(hostName);
    emit hostNameChanged();
}

void SqlDatabase::setPort(int port)
{
    if (openCheck(QStringLiteral("port")))
        return;
    qCDebug(SQL) << Q_FUNC_INFO << port;
    if (port == m_connection.port())
        return;
    m_connection.setPort(port);
    emit portChanged();
}

void SqlDatabase::setUserName(const QString &userName)
{
    if (openCheck(QStringLiteral("userName")))
        return;
    qCDebug(SQL) << Q_FUNC_INFO << userName;
    if (userName == m_connection.userName())
        return;
    m_connection.setUserName(userName);
    emit userNameChanged();
}

void SqlDatabase::setPassword(const QString &password)
{
    if (openCheck(QStringLiteral("password")))
        return;
    // A secret: the signature only.
    qCDebug(SQL) << Q_FUNC_INFO;
    if (password == m_connection.password())
        return;
    m_connection.setPassword(password);
    emit passwordChanged();
}

QVariant SqlDatabase::error() const
{
    return SqlError(m_connection.lastError()).toVariant();
}

QQmlListProperty<SqlAbstractFunction> SqlDatabase::functions()
{
    // The data pointer stays null: the callbacks find the list through list->object, which is this
    // SqlDatabase.
    return QQmlListProperty<SqlAbstractFunction>(
        this, nullptr, &function_append, &function_count, &function_at, &function_clear);
}

void SqlDatabase::function_append(QQmlListProperty<SqlAbstractFunction> *list, SqlAbstractFunction *function)
{
    static_cast<SqlDatabase *>(list->object)->m_functions.append(function);
}

int SqlDatabase::function_count(QQmlListProperty<SqlAbstractFunction> *list)
{
    return static_cast<SqlDatabase *>(list->object)->m_functions.count();
}

SqlAbstractFunction *SqlDatabase::function_at(QQmlListProperty<SqlAbstractFunction> *list, int index)
{
    // An index out of range gives null, and so does an entry whose function object has been
    // deleted.
    return static_cast<SqlDatabase *>(list->object)->m_functions.value(index);
}

void SqlDatabase::function_clear(QQmlListProperty<SqlAbstractFunction> *list)
{
    // Empties the list only: the function objects are not deleted, and what is already registered
    // on an open handle is not removed here.
    static_cast<SqlDatabase *>(list->object)->m_functions.clear();
}

// As in the two checks below, true means that the request is refused and the warning already
// given, so the caller just returns.
bool SqlDatabase::initializedCheck(const QString &propertyName)
{
    if (!m_initialized)
        return false;
    SqlUtility::warning(this,
        { QStringLiteral("Property:"), propertyName,
            QStringLiteral("cannot be changed after initialization") });
    return true;
}

bool SqlDatabase::openCheck(const QString &propertyName)
{
    if (!m_connection.isOpen())
        return false;
    SqlUtility::warning(this,
        { QStringLiteral("Property:"), propertyName,
            QStringLiteral("cannot be changed when database is open") });
    return true;
}

// Guards open() and close(), since both would take the SQLite handle away from under a function
// that is still running. The connection is tested first because close() leaves m_handle at its old
// value, which must not be used once the connection is closed.
bool SqlDatabase::runningCheck(const QString &operation)
{
    if (!m_connection.isOpen() || !SqlAbstractFunction::isRunning(m_handle))
        return false;
    SqlUtility::warning(
        this, { operation, QStringLiteral("refused while an SQL function runs on the database") });
    return true;
}

bool SqlDatabase::open()
{
    qCDebug(SQL) << Q_FUNC_INFO;
    if (runningCheck(QStringLiteral("open()")))
        return false;
    // With this driver the database name is a file path, which is why the permission request takes
    // it.
    if (m_driverName == kSqliteDriver
        && !PermissionUtility::requestPermission(
            PermissionUtility::READ_EXTERNAL_STORAGE, m_connection.databaseName())) {
        // Only reported: the open goes on.
        SqlUtility::warning(this,
            { QStringLiteral("bool SqlDatabase::open()"),
                QStringLiteral("PermissionUtility::READ_EXTERNAL_STORAGE"), QStringLiteral("false") });
    }

    const bool opened = m_connection.open();
    if (opened) {
        qCDebug(SQL) << "Database connected:" << m_connection.databaseName();
    } else {
        SqlUtility::warning(this, { QStringLiteral("Error opening database:"), m_connection.databaseName() });
        emit errorChanged();
    }

    // initializeSqlite() must stay first in the condition: it has to run even without user
    // functions, because it also registers the ST functions and the modules. The warning is only
    // for objects that have functions to lose.
    if (!initializeSqlite() && !m_functions.isEmpty()) {
        SqlUtility::warning(this,
            { QStringLiteral("User defined functions not registered for:"), m_connection.driverName(),
                m_connection.databaseName() });
    }
    // Sent after registration, so a handler can already use the functions in SQL. It is sent on
    // failure too, because a failed reopening can leave a formerly open connection closed.
    emit databaseChanged();
    return opened;
}

void SqlDatabase::close()
{
    if (!m_connection.isOpen() || runningCheck(QStringLiteral("close()")))
        return;
    m_connection.close();
    emit databaseChanged();
}

void SqlDatabase::query(QQmlV4Function *call)
{
    QV4::ExecutionEngine *engine = call->v4engine();
    if (!m_connection.isOpen()) {
        engine->throwError(QStringLiteral("Database not open"));
        return;
    }
    auto query = new SqlQuery(m_connection);
    // Without arguments script gets a query that has run nothing yet. When execute() returns true
    // the query is deleted and no return value is set; in other cases script gets the object even
    // if the statement failed, and the error is given as a warning.
    if (call->length() > 0) {
        bool result = false;
        if (query->execute(call, &result)) {
            delete query;
            return;
        }
    }
    // The query has no parent, so ownership is set explicitly to let the garbage collector delete
    // it once script lets go.
    QQmlEngine::setObjectOwnership(query, QQmlEngine::JavaScriptOwnership);
    call->setReturnValue(QV4::QObjectWrapper::wrap(engine, query));
    warnStatementError(query->lastError());
}

void SqlDatabase::queryModel(QQmlV4Function *call)
{
    QV4::ExecutionEngine *engine = call->v4engine();
    if (!m_connection.isOpen()) {
        engine->throwError(QStringLiteral("Database not open"));
        return;
    }
    SqlQuery query(m_connection);
    bool result = false;
    // Unlike query(), this runs execute() even without arguments. The query is a local object, so
    // the early return needs no delete.
    if (query.execute(call, &result))
        return;
    auto model = new SqlQueryModel(query);
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    call->setReturnValue(QV4::QObjectWrapper::wrap(engine, model));
    warnStatementError(model->lastError());
}

void SqlDatabase::warnStatementError(const QSqlError &error)
{
    if (!error.isValid())
        return;
    // The parts are joined by colons without blanks: number 1 with the texts A and B gives "SQL
    // Error:1:A:B".
    SqlUtility::warning(this,
        { QStringLiteral("SQL Error:") + QString::number(SqlError(error).number()) + QLatin1Char(':')
            + error.driverText() + QLatin1Char(':') + error.databaseText() });
}

QStringList SqlDatabase::tableNames(int type) const
{
    // The number is taken as a QSql::TableType: 1 for tables, 2 for system tables, 4 for views.
    return m_connection.tables(QSql::TableType(type));
}

SqlTable *SqlDatabase::table(const QString &tableName) const
{
    auto table = new SqlTable(m_connection, tableName);
    QQmlEngine::setObjectOwnership(table, QQmlEngine::JavaScriptOwnership);
    return table;
}

SqlTableModel *SqlDatabase::tableModel(const QString &tableName, const QString &filter, bool select) const
{
    auto model = new SqlTableModel(m_connection);
    model->setTableName(tableName);
    // Set before select(), so the first selection is already filtered. With select false the model
    // is returned unselected.
    model->setFilter(filter);
    if (select)
        model->select();
    QQmlEngine::setObjectOwnership(model, QQmlEngine::JavaScriptOwnership);
    return model;
}

bool SqlDatabase::beginTransaction()
{
    // Like commit and rollback below, a failure does not throw: script has to look at the returned
    // value, and errorChanged() tells bindings to read error again.
    if (m_connection.transaction())
        return true;
    qCCritical(SQL) << Q_FUNC_INFO << m_connection.lastError().text();
    emit errorChanged();
    return false;
}

bool SqlDatabase::commitTransaction()
{
    if (m_connection.commit())
        return true;
    qCCritical(SQL) << Q_FUNC_INFO << m_connection.lastError().text();
    emit errorChanged();
    return false;
}

bool SqlDatabase::rollbackTransaction()
{
    if (m_connection.rollback())
        return true;
    qCCritical(SQL) << Q_FUNC_INFO << m_connection.lastError().text();
    emit errorChanged();
    return false;
}

QString SqlDatabase::escapeIdentifier(const QString &identifier, IdentifierType type) const
{
    const QSqlDriver *driver = m_connection.driver();
    // IdentifierType is cast by number, so its values must stay equal to those of QSqlDriver. The
    // SQLite driver, for example, puts double quotes round a table name; without a driver the text
    // comes back unchanged.
    return driver ? driver->escapeIdentifier(identifier, QSqlDriver::IdentifierType(type)) : identifier;
}

QString SqlDatabase::unescapeIdentifier(const QString &identifier, IdentifierType type) const
{
    const QSqlDriver *driver = m_connection.driver();
    return driver ? driver->stripDelimiters(identifier, QSqlDriver::IdentifierType(type)) : identifier;
}

bool SqlDatabase::isIdentifierEscaped(const QString &identifier, IdentifierType type) const
{
    const QSqlDriver *driver = m_connection.driver();
    return driver && driver->isIdentifierEscaped(identifier, QSqlDriver::IdentifierType(type));
}

QString SqlDatabase::formatValue(const SqlField &field, const QVariant &value, bool trim) const
{
    const QSqlDriver *driver = m_connection.driver();
    if (!driver)
        return value.toString();
    // Works on a copy, so the caller's field keeps its value. If value is invalid, the value
    // already in the field is the one formatted.
    QSqlField formatted = field;
    if (value.isValid())
        formatted.setValue(value);
    return driver->formatValue(formatted, trim);
}

bool SqlDatabase::initializeSqlite()
{
    if (m_connection.driverName() != kSqliteDriver) {
        m_handle = nullptr;
        return false;
    }
    // Does nothing if the library is already initialised, so it can be repeated at each open().
    sqlite3_initialize();
    const QVariant handle = m_connection.driver()->handle();
    // The type name is compared before the variant's raw data is read as a sqlite3 pointer;
    // anything else ends in the warning below.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        // The handle is borrowed: it belongs to the driver, which closes it together with the
        // connection.
        m_handle = *static_cast<sqlite3 *const *>(handle.constData());
        if (!m_handle) {
            SqlUtility::warning(this, { QStringLiteral("Null SQLite database handle") });
            return false;
        }
        registerSqliteFunctions();
        registerSqliteModules();
        return true;
    }
    QString shown;
    QDebug(&shown) << handle;
    SqlUtility::warning(this,
        { QStringLiteral("Not a SQLite database"), m_connection.driverName(), shown.trimmed(),
            QString::fromLatin1(handle.typeName()) });
    return false;
}

// SQLite keeps functions per connection, so they are registered anew after each open(). User
// functions follow the ST functions and can therefore replace one with the same name and argument
// count.
void SqlDatabase::registerSqliteFunctions()
{
    m_stFunctions.registerFunctions(m_handle);
    registerUserFunctions(m_handle);
}

void SqlDatabase::registerUserFunctions(sqlite3 *handle)
{
    // Loops over a copy, so a change to m_functions during registration does not disturb the
    // iteration. Entries whose object has been deleted are null and are skipped.
    const QList<QPointer<SqlAbstractFunction>> functions = m_functions;
    for (const QPointer<SqlAbstractFunction> &function : functions) {
        if (!function)
            continue;
        const int result = function->createFunction(handle);
        // One function that fails is reported with its SQLite result code, and the rest are still
        // registered.
        if (result != SQLITE_OK) {
            SqlUtility::warning(this,
                { QStringLiteral("Unable to register function:"), function->name(), QStringLiteral("Error:"),
                    QString::number(result) });
            continue;
        }
        qCDebug(SQL) << Q_FUNC_INFO << "Function registered:" << function->name();
    }
}

// Works on the handle that initializeSqlite() has just fetched and found not null, so it must not
// be called before that.
void SqlDatabase::registerSqliteModules()
{
    CsvModule::registerModule(m_handle);
    DbfModule::registerModule(m_handle);
    ShapefileModule::registerModule(m_handle);
}
