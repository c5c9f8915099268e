/*
 * Holds what script-backed SQL functions share: the argument type names, registration with SQLite,
 * and the call from a statement into script. registerFunction hands SQLite a heap record with a
 * guarded pointer to the function; a callback gets that record back through functionOf, and jsCall
 * then converts the SQL values, runs the script and can set the SQL result. Name, flags and
 * argument count are read when registering, so a later change does not touch a registration
 * already made.
 */
#include "SqlAbstractFunction.h"

#include "SQLiteUtility.h"
#include "SqlUtility.h"

#include <QDebug>
#include <QHash>
#include <QJSEngine>
#include <QPointer>

#include <sqlite3.h>

const QList<QPair<QString, int>> kNameTypes = {
    { QStringLiteral("var"), QMetaType::UnknownType },
    { QStringLiteral("string"), QMetaType::QString },
    { QStringLiteral("bool"), QMetaType::Bool },
    { QStringLiteral("boolean"), QMetaType::Bool },
    { QStringLiteral("int"), QMetaType::Int },
    { QStringLiteral("real"), QMetaType::Double },
    { QStringLiteral("double"), QMetaType::Double },
    { QStringLiteral("number"), QMetaType::Double },
    { QStringLiteral("color"), QMetaType::QColor },
    { QStringLiteral("url"), QMetaType::QUrl },
    { QStringLiteral("date"), QMetaType::QDateTime },
};

namespace {

// What SQLite keeps for one registration; freed by SQLite when the registration goes.
struct Registration
{
    // Turns null by itself when the function object is destroyed, which is what functionOf tests.
    QPointer<SqlAbstractFunction> function;
    // A copy, so that the error for a destroyed function can still name it.
    QString name;
};

void destroyRegistration(void *data)
{
    delete static_cast<Registration *>(data);
}

// Script calls in progress per connection (statements may nest: script runs queries too).
QHash<sqlite3 *, int> s_running;

// Marks its connection as running script while it is in scope. It keeps a count, not a flag, so
// that the end of a nested call (2 back to 1) does not clear the mark of the outer one.
class RunningCall
{
public:
    explicit RunningCall(sqlite3 *connection)
        : m_connection(connection)
    {
        ++s_running[m_connection];
    }
    ~RunningCall()
    {
        // The entry must go at zero, because isRunning only tests whether the key is present.
        if (--s_running[m_connection] == 0)
            s_running.remove(m_connection);
    }
    RunningCall(const RunningCall &) = delete;
    RunningCall &operator=(const RunningCall &) = delete;

private:
    sqlite3 *m_connection;
};

} // namespace

SqlAbstractFunction::SqlAbstractFunction(QObject *parent)
    : QObject(parent)
{ }

void SqlAbstractFunction::setName(const QString &name)
{
    if (name.isEmpty()) {
        SqlUtility::warning(this, { QStringLiteral("Name must not be empty") });
        return;
    }
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

void SqlAbstractFunction::setDeterministic(bool deterministic)
{
    m_deterministic = deterministic;
}

void SqlAbstractFunction::setArgumentTypeNames(const QStringList &names)
{
    // Stored first, because numberArguments reads this list. For a single "*" the type list stays
    // empty, which makes jsCall convert without declared types.
    m_argumentTypeNames = names;
    m_argumentTypes.clear();
    if (numberArguments() > 0) {
        for (const QString &name : names) {
            int type = -1;
            for (const auto &entry : kNameTypes) {
                if (entry.first == name) {
                    type = entry.second;
                    break;
                }
            }
            // An unknown name still takes its place as -1, so that the types after it stay aligned
            // with their arguments: "int", "foo", "real" gives Int, -1, Double.
            if (type == -1)
                SqlUtility::warning(this, { QStringLiteral("Argument type not recognized:"), name });
            m_argumentTypes.append(type);
        }
    }
    emit argumentTypesChanged();
}

bool SqlAbstractFunction::isRunning(sqlite3 *connection)
{
    return connection && s_running.contains(connection);
}

int SqlAbstractFunction::numberArguments() const
{
    // SQLite takes -1 as any number of arguments. Only a lone "*" means that; an empty list
    // declares a function without arguments.
    if (m_argumentTypeNames.size() == 1 && m_argumentTypeNames.first() == QLatin1String("*"))
        return -1;
    return m_argumentTypeNames.size();
}

int SqlAbstractFunction::flags() const
{
    return m_deterministic ? SQLITE_UTF8 | SQLITE_DETERMINISTIC : SQLITE_UTF8;
}

QJSValue SqlAbstractFunction::jsCall(const QJSValue &method, QJSValueList arguments, sqlite3_context *context,
    int count, sqlite3_value **values, const QList<int> *types, bool setResult)
{
    QJSValue result;
    if (method.isCallable()) {
        // The declaring database's engine makes the values; an object made in C++ may have none there.
        QObject *owner = parent() && qjsEngine(parent()) ? parent() : this;
        const bool typed = types && !types->isEmpty();
        for (int i = 0; i < count; ++i) {
            arguments.append(typed ? SQLiteUtility::toJSValue(owner, values[i], types->value(i, -1))
                                   : SQLiteUtility::toJSValue(owner, values[i]));
        }
        // The copy keeps the callee alive if the script assigns another function to the property
        // while it runs.
        QJSValue callee = method;
        const RunningCall running(sqlite3_context_db_handle(context));
        result = callee.call(arguments);
    }
    // If `method` was not callable, the result is set from an undefined value.
    if (setResult)
        SQLiteUtility::setResult(context, result);
    return result;
}

int SqlAbstractFunction::registerFunction(
    sqlite3 *connection, Callback function, Callback step, FinalCallback final)
{
    // SQLite frees the registration through the destroy callback, also when registering fails.
    auto registration = new Registration { this, m_name };
    return sqlite3_create_function_v2(connection, m_name.toUtf8().constData(), numberArguments(),
        flags() | SQLITE_DIRECTONLY, registration, function, step, final, &destroyRegistration);
}

SqlAbstractFunction *SqlAbstractFunction::functionOf(sqlite3_context *context)
{
    const auto registration = static_cast<Registration *>(sqlite3_user_data(context));
    if (!registration->function) {
        SQLiteUtility::setResultError(
            context, QStringLiteral("Script function %1() no longer exists").arg(registration->name));
        return nullptr;
    }
    return registration->function;
}

// The setters call this before they store anything, so a rejected value leaves the former callable
// in place.
bool SqlAbstractFunction::acceptCallable(const QJSValue &value, const char *what)
{
    if (value.isCallable())
        return true;
    QString shown;
    QDebug(&shown) << value.toVariant();
    SqlUtility::warning(this,
        { QString::fromLatin1(what) + QStringLiteral(" is not a callable function:"), shown.trimmed() });
    return false;
}
