/*
 * Runs an SQL aggregate through script callables, with one heap-allocated State per group.
 * SQLite's own block for the group holds just a pointer to it, since SQLite hands out and frees
 * raw memory without the construction and destruction a QJSValue needs. xStep makes the state when
 * that pointer is null and passes it to `iterate` with the row's values; xFinal passes it to
 * `finalize` and then deletes it. A failure is kept in the state, so that no more script runs for
 * that group.
 */
#include "SqlAggregateFunction.h"

#include "SQLiteUtility.h"
#include "SqlUtility.h"

#include <sqlite3.h>

// One group's state. SQLite's context block for the group holds a pointer to it.
struct SqlAggregateFunction::State
{
    QJSValue value;
    // A step failed: the statement is being abandoned and finalize must not run.
    bool failed = false;
};

SqlAggregateFunction::SqlAggregateFunction(QObject *parent)
    : SqlAbstractFunction(parent)
{ }

void SqlAggregateFunction::setInitialize(const QJSValue &initialize)
{
    // Assigning the function already held changes nothing and emits no signal.
    if (!acceptCallable(initialize, "initialize") || initialize.strictlyEquals(m_initialize))
        return;
    m_initialize = initialize;
    emit initializeChanged();
}

void SqlAggregateFunction::setIterate(const QJSValue &iterate)
{
    if (!acceptCallable(iterate, "iterate") || iterate.strictlyEquals(m_iterate))
        return;
    m_iterate = iterate;
    emit iterateChanged();
}

void SqlAggregateFunction::setFinalize(const QJSValue &finalize)
{
    if (!acceptCallable(finalize, "finalize") || finalize.strictlyEquals(m_finalize))
        return;
    m_finalize = finalize;
    emit finalizeChanged();
}

// Refuses to register without `iterate` or `finalize`; `initialize` is optional and so is not
// checked.
int SqlAggregateFunction::createFunction(sqlite3 *connection)
{
    if (!m_iterate.isCallable()) {
        SqlUtility::warning(this, { QStringLiteral("iterate not callable:"), name() });
        return SQLITE_ERROR;
    }
    if (!m_finalize.isCallable()) {
        SqlUtility::warning(this, { QStringLiteral("finalize not callable:"), name() });
        return SQLITE_ERROR;
    }
    // A null scalar callback together with step and final callbacks is how SQLite recognizes an
    // aggregate.
    return registerFunction(connection, nullptr, &SqlAggregateFunction::xStep, &SqlAggregateFunction::xFinal);
}

void SqlAggregateFunction::fail(sqlite3_context *context, const QJSValue &error)
{
    SQLiteUtility::setResultError(context, error.toString());
}

SqlAggregateFunction::State *SqlAggregateFunction::newState(sqlite3_context *context)
{
    auto state = new State;
    // Without `initialize` the state starts undefined.
    state->value = jsCall(m_initialize, QJSValueList(), context, 0, nullptr, nullptr, false);
    // A state comes back after a failure too, marked as failed, so the caller owns a State to
    // delete either way.
    if (state->value.isError()) {
        fail(context, state->value);
        state->failed = true;
    }
    return state;
}

void SqlAggregateFunction::xStep(sqlite3_context *context, int count, sqlite3_value **values)
{
    // SQLite zeroes the block when it first allocates it for a group and returns the same block
    // afterwards, so a null pointer inside means the group's first row.
    auto slot = static_cast<State **>(sqlite3_aggregate_context(context, sizeof(State *)));
    if (!slot) {
        sqlite3_result_error_nomem(context);
        return;
    }
    auto function = static_cast<SqlAggregateFunction *>(functionOf(context));
    if (!function) {
        if (*slot)
            (*slot)->failed = true;
        return;
    }
    if (!*slot) {
        *slot = function->newState(context);
        if ((*slot)->failed)
            return;
    }
    State *state = *slot;
    if (state->failed)
        return;
    const QList<int> types = function->argumentTypes();
    // A state object accumulates through the changes `iterate` makes to it; its return value is not kept.
    const QJSValue returned
        = function->jsCall(function->m_iterate, { state->value }, context, count, values, &types, false);
    if (returned.isError()) {
        fail(context, returned);
        state->failed = true;
    }
}

void SqlAggregateFunction::xFinal(sqlite3_context *context)
{
    // Size 0 allocates nothing, so a group for which no step ran gives null here.
    auto slot = static_cast<State **>(sqlite3_aggregate_context(context, 0));
    State *state = slot ? *slot : nullptr;
    auto function = static_cast<SqlAggregateFunction *>(functionOf(context));
    // A group without rows gets the state that `initialize` makes, as any other group starts with.
    if (function && !state)
        state = function->newState(context);
    if (function && state && !state->failed)
        function->jsCall(function->m_finalize, { state->value }, context, 0, nullptr, nullptr, true);
    // Reached on every path, also after a failed step or once the function object is gone, because
    // nothing else frees the state.
    delete state;
    if (slot)
        *slot = nullptr;
}
