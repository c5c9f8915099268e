#pragma once

#include "ST_Functions.h"
#include "SqlField.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QQmlParserStatus>
#include <QSqlDatabase>
#include <QVariant>

class QQmlV4Function;
class SqlAbstractFunction;
class SqlTable;
class SqlTableModel;
struct sqlite3;

// One named connection of Qt SQL, SQLite unless QML names another driver. Opening a SQLite connection
// equips its handle with the ST_ functions, the app's script functions and the virtual-table modules.
class SqlDatabase : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_CLASSINFO("DefaultProperty", "functions")

    Q_PROPERTY(QString driverName READ driverName WRITE setDriverName NOTIFY driverNameChanged)
    // A new UUID in braces unless QML names the connection.
    Q_PROPERTY(
        QString connectionName READ connectionName WRITE setConnectionName NOTIFY connectionNameChanged)
    Q_PROPERTY(
        QString connectOptions READ connectOptions WRITE setConnectOptions NOTIFY connectOptionsChanged)
    // For SQLite the file path, handed to the driver unchanged.
    Q_PROPERTY(QString databaseName READ databaseName WRITE setDatabaseName NOTIFY databaseNameChanged)
    Q_PROPERTY(QString hostName READ hostName WRITE setHostName NOTIFY hostNameChanged)
    Q_PROPERTY(int port READ port WRITE setPort NOTIFY portChanged)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userNameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY databaseChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY databaseChanged)
    Q_PROPERTY(QVariant error READ error NOTIFY errorChanged)
    Q_PROPERTY(QQmlListProperty<SqlAbstractFunction> functions READ functions)

public:
    enum TableType { Tables = 1, SystemTables = 2, Views = 4, AllTables = 255 };
    Q_ENUM(TableType)
    enum IdentifierType { FieldName = 0, TableName = 1 };
    Q_ENUM(IdentifierType)

    explicit SqlDatabase(QObject *parent = nullptr);
    ~SqlDatabase() override;

    void classBegin() override;
    void componentComplete() override;

    QString driverName() const { return m_driverName; }
    void setDriverName(const QString &driverName);
    QString connectionName() const { return m_connectionName; }
    void setConnectionName(const QString &connectionName);
    QString connectOptions() const { return m_connection.connectOptions(); }
    void setConnectOptions(const QString &connectOptions);
    QString databaseName() const { return m_connection.databaseName(); }
    void setDatabaseName(const QString &databaseName);
    QString hostName() const { return m_connection.hostName(); }
    void setHostName(const QString &hostName);
    int port() const { return m_connection.port(); }
    void setPort(int port);
    QString userName() const { return m_connection.userName(); }
    void setUserName(const QString &userName);
    QString password() const { return m_connection.password(); }
    void setPassword(const QString &password);
    bool isOpen() const { return m_connection.isOpen(); }
    bool isValid() const { return m_connection.isValid(); }
    QVariant error() const;
    QQmlListProperty<SqlAbstractFunction> functions();

    // The connection itself, for the module's own code.
    QSqlDatabase connection() const { return m_connection; }

    Q_INVOKABLE bool open();
    Q_INVOKABLE void close();
    // query(sql, values...) and queryModel(sql, values...), as a query's execute reads them.
    Q_INVOKABLE void query(QQmlV4Function *call);
    Q_INVOKABLE void queryModel(QQmlV4Function *call);
    Q_INVOKABLE QStringList tableNames(int type = Tables | Views) const;
    Q_INVOKABLE SqlTable *table(const QString &tableName) const;
    Q_INVOKABLE SqlTableModel *tableModel(
        const QString &tableName, const QString &filter = QString(), bool select = true) const;
    Q_INVOKABLE bool beginTransaction();
    Q_INVOKABLE bool commitTransaction();
    Q_INVOKABLE bool rollbackTransaction();
    Q_INVOKABLE QString escapeIdentifier(const QString &identifier, IdentifierType type) const;
    Q_INVOKABLE QString unescapeIdentifier(const QString &identifier, IdentifierType type) const;
    Q_INVOKABLE bool isIdentifierEscaped(const QString &identifier, IdentifierType type) const;
    Q_INVOKABLE QString formatValue(const SqlField &field, const QVariant &value, bool trim = false) const;

    // The SQLite set-up that open() runs: true when the handle was taken and equipped.
    bool initializeSqlite();
    void registerSqliteFunctions();
    void registerUserFunctions(sqlite3 *handle);
    void registerSqliteModules();

signals:
    void databaseChanged();
    void driverNameChanged();
    void connectionNameChanged();
    void connectOptionsChanged();
    void databaseNameChanged();
    void hostNameChanged();
    void portChanged();
    void userNameChanged();
    void passwordChanged();
    void errorChanged();

private:
    static void function_append(QQmlListProperty<SqlAbstractFunction> *list, SqlAbstractFunction *function);
    static int function_count(QQmlListProperty<SqlAbstractFunction> *list);
    static SqlAbstractFunction *function_at(QQmlListProperty<SqlAbstractFunction> *list, int index);
    static void function_clear(QQmlListProperty<SqlAbstractFunction> *list);

    // Each refuses (true) with a warning on the QML warning stream.
    bool initializedCheck(const QString &propertyName);
    bool openCheck(const QString &propertyName);
    // Refuses (true) to reopen or close the connection from inside one of its own statements.
    bool runningCheck(const QString &operation);

    void warnStatementError(const QSqlError &error);

    bool m_initialized = false;
    QString m_driverName = QStringLiteral("QSQLITE");
    // Not owned: Qt's SQLite driver holds it.
    sqlite3 *m_handle = nullptr;
    QString m_connectionName;
    QSqlDatabase m_connection;
    // Owned by QML; a guard, since a declared function may go before the database.
    QList<QPointer<SqlAbstractFunction>> m_functions;
    ST_Functions m_stFunctions;
};
