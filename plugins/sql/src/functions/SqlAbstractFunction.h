#pragma once

#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QStringList>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

// The argument type names of script functions with their variant types, searched in this order.
extern const QList<QPair<QString, int>> kNameTypes;

// An SQL function whose body is script, declared in QML inside a SqlDatabase, which registers it on
// every SQLite connection it opens.
class SqlAbstractFunction : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // Whether SQLite may treat the function as deterministic (true by default).
    Q_PROPERTY(bool deterministic READ deterministic WRITE setDeterministic)
    // The declared argument types by name; the default single "*" takes any number of arguments.
    Q_PROPERTY(QStringList argumentTypes READ argumentTypeNames WRITE setArgumentTypeNames NOTIFY
            argumentTypesChanged)

public:
    explicit SqlAbstractFunction(QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);

    bool deterministic() const { return m_deterministic; }
    void setDeterministic(bool deterministic);

    QStringList argumentTypeNames() const { return m_argumentTypeNames; }
    void setArgumentTypeNames(const QStringList &names);
    QList<int> argumentTypes() const { return m_argumentTypes; }

    int numberArguments() const;
    int flags() const;

    // Whether a script function is running inside a statement on the connection: closing the
    // connection then would finalize the statement that is calling it.
    static bool isRunning(sqlite3 *connection);

    // Registers the function on the connection; SQLite's result code (0 when registered).
    virtual int createFunction(sqlite3 *connection) = 0;

    // Calls `method` with `arguments` followed by the `count` SQL values converted to script values
    // (by `types` when given and not empty); sets the call's SQL result from the return value when
    // `setResult` is true. Returns the return value (or what the method threw).
    QJSValue jsCall(const QJSValue &method, QJSValueList arguments, sqlite3_context *context, int count,
        sqlite3_value **values, const QList<int> *types, bool setResult);

signals:
    void nameChanged();
    void argumentTypesChanged();

protected:
    using Callback = void (*)(sqlite3_context *, int, sqlite3_value **);
    using FinalCallback = void (*)(sqlite3_context *);

    // Registers under the function's name with a guard as user data, so that a call after this object
    // is gone fails the statement instead of reaching freed memory. Script functions are direct-only:
    // the views, triggers and indexes stored in a database file cannot call app script.
    int registerFunction(sqlite3 *connection, Callback function, Callback step, FinalCallback final);

    // The function a call is for; null, with the call's error set, once the object is gone.
    static SqlAbstractFunction *functionOf(sqlite3_context *context);

    // Whether a storable value is a script value usable as a method; warns "<what> is not a callable
    // function:" otherwise.
    bool acceptCallable(const QJSValue &value, const char *what);

private:
    QString m_name;
    bool m_deterministic = true;
    QStringList m_argumentTypeNames { QStringLiteral("*") };
    QList<int> m_argumentTypes;
};
