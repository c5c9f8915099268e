/*
 * Binds one script callable to an SQL function: createFunction registers xFunc, which runs
 * `method` on the arguments of a single call and keeps no state between calls.
 */
#include "SqlScalarFunction.h"

#include "SqlUtility.h"

#include <sqlite3.h>

SqlScalarFunction::SqlScalarFunction(QObject *parent)
    : SqlAbstractFunction(parent)
{ }

void SqlScalarFunction::setMethod(const QJSValue &method)
{
    if (!acceptCallable(method, "method") || method.strictlyEquals(m_method))
        return;
    m_method = method;
    emit methodChanged();
}

int SqlScalarFunction::createFunction(sqlite3 *connection)
{
    if (!m_method.isCallable()) {
        SqlUtility::warning(this, { QStringLiteral("method is not a callable:"), name() });
        return SQLITE_ERROR;
    }
    return registerFunction(connection, &SqlScalarFunction::xFunc, nullptr, nullptr);
}

void SqlScalarFunction::xFunc(sqlite3_context *context, int count, sqlite3_value **values)
{
    auto function = static_cast<SqlScalarFunction *>(functionOf(context));
    // functionOf has already set the error on the context.
    if (!function)
        return;
    // Held in a local because jsCall takes the types by pointer.
    const QList<int> types = function->argumentTypes();
    function->jsCall(function->m_method, QJSValueList(), context, count, values, &types, true);
}
