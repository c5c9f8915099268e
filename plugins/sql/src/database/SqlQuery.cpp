/*
 * Runs SQL statements for QML script and reports their effects as property signals. A call's
 * values pass through bindValues() into Qt's positional or named bindings, and the QSqlQuery base
 * then executes. Operations that run a statement or move the row bracket the base call: a before
 * method saves the position and, for statements, the insert id; queryChange() or positionChange()
 * compares them afterwards and emits. Using the base directly skips this bracket and leaves QML
 * bindings stale. A script error raised while values are read ends the operation early and stays
 * pending in the engine.
 */
#include "SqlQuery.h"

#include "SqlError.h"
#include "SqlUtility.h"

#include <QSet>
#include <QSqlDriver>
#include <QSqlRecord>

#include <private/qv4arrayobject_p.h>
#include <private/qv4engine_p.h>
#include <private/qv4objectiterator_p.h>
#include <private/qv4scopedvalue_p.h>

// A namespace-scope const is local to its file by default; the extern declaration in the included
// header is what lets other files link to it.
const QChar kPlaceholderPrefix = QLatin1Char(':');

namespace {

// Script null binds SQL NULL; everything else takes the engine's own conversion, objects without a
// variant form of their own staying script values.
QVariant toSqlVariant(QV4::ExecutionEngine *engine, const QV4::Value &value)
{
    // An undefined value, such as a hole in an array, also becomes an invalid QVariant and so
    // binds NULL.
    if (value.isNull() || value.isUndefined())
        return QVariant();
    // The primitives, which bound values mostly are, as the engine converts them, without its scope.
    if (value.isInteger())
        return QVariant(value.integerValue());
    if (value.isDouble())
        return QVariant(value.doubleValue());
    if (value.isBoolean())
        return QVariant(value.booleanValue());
    if (const QV4::String *text = value.stringValue())
        return QVariant(text->toQString());
    return engine->toVariant(value, -1, true);
}

// Binds each enumerable property by its key: with { 0: 5, id: 7 }, 5 goes to position 0 and 7 to
// the placeholder :id. False means a getter or the walk itself threw.
bool bindObject(QSqlQuery &query, QV4::Scope &scope, QV4::Object *object)
{
    // Own properties first, then each prototype's; a name seen nearer shadows the same name further up.
    QSet<quint64> seen;
    // Values are read through origin while current climbs the prototypes, so an inherited getter
    // still runs with the bound object as its this.
    QV4::ScopedObject origin(scope, object);
    QV4::ScopedObject current(scope, object);
    QV4::ScopedPropertyKey key(scope);
    QV4::ScopedValue value(scope);
    QV4::ScopedProperty property(scope);
    while (current) {
        // NoFlags also yields the non-enumerable properties, which the shadowing test below has to
        // see.
        QV4::ObjectIterator it(scope, current, QV4::ObjectIterator::NoFlags);
        while (true) {
            QV4::PropertyAttributes attributes;
            key = it.next(property, &attributes);
            if (scope.engine->hasException)
                return false;
            if (!key->isValid())
                break;
            if (seen.contains(key->id()))
                continue;
            // Recorded before the enumerable test, so a non-enumerable property still hides an
            // enumerable one of the same name further up.
            seen.insert(key->id());
            if (!attributes.isEnumerable())
                continue;
            if (key->isArrayIndex()) {
                value = origin->get(key->asArrayIndex());
                if (scope.engine->hasException)
                    return false;
                query.bindValue(int(key->asArrayIndex()), toSqlVariant(scope.engine, value), QSql::In);
            } else if (key->isString()) {
                value = origin->get(key);
                if (scope.engine->hasException)
                    return false;
                QString name = key->toQString();
                // The keys id and :id both end up as the placeholder :id.
                if (!name.startsWith(kPlaceholderPrefix))
                    name.prepend(kPlaceholderPrefix);
                query.bindValue(name, toSqlVariant(scope.engine, value), QSql::In);
            }
        }
        current = current->getPrototypeOf();
        if (scope.engine->hasException)
            return false;
    }
    return true;
}

} // namespace

bool bindValues(QSqlQuery &query, QQmlV4Function *call, int start)
{
    QV4::Scope scope(call->v4engine());
    QV4::ScopedValue argument(scope, (*call)[start]);
    if (start < call->length()) {
        // Only the argument at start is tested for an array or object, and it then supplies all
        // the values: after the SQL text, [1, 2], 3 binds 1 and 2 and leaves 3 unread.
        if (const QV4::ArrayObject *array = argument->as<QV4::ArrayObject>()) {
            QV4::ScopedObject elements(scope, array);
            QV4::ScopedValue element(scope);
            const qint64 length = elements->getLength();
            for (qint64 i = 0; i < length; ++i) {
                element = elements->get(uint(i));
                if (scope.engine->hasException)
                    return false;
                query.bindValue(int(i), toSqlVariant(scope.engine, element), QSql::In);
            }
            return true;
        }
        if (QV4::Object *object = argument->as<QV4::Object>())
            return bindObject(query, scope, object);
    }
    // Positions count from start: with start 1, argument 1 binds to position 0 and argument 2 to
    // position 1.
    for (int i = start; i < call->length(); ++i) {
        argument = (*call)[i];
        query.bindValue(i - start, toSqlVariant(scope.engine, argument), QSql::In);
    }
    return true;
}

SqlQuery::SqlQuery(QObject *parent)
    : QObject(parent)
{
    connect(&m_fields, &SqlFieldList::changed, this, &SqlQuery::fieldsChanged);
    watchDriver();
}

SqlQuery::SqlQuery(const QSqlDatabase &db, QObject *parent)
    : QObject(parent)
    , QSqlQuery(db)
{
    connect(&m_fields, &SqlFieldList::changed, this, &SqlQuery::fieldsChanged);
    watchDriver();
}

// Qt's base constructor executes a non-empty sql at once, so the statement has already run when
// this body connects the signals.
SqlQuery::SqlQuery(const QString &sql, const QSqlDatabase &db, QObject *parent)
    : QObject(parent)
    , QSqlQuery(sql, db)
{
    connect(&m_fields, &SqlFieldList::changed, this, &SqlQuery::fieldsChanged);
    watchDriver();
}

void SqlQuery::watchDriver()
{
    if (const QSqlDriver *driver = QSqlQuery::driver())
        connect(driver, &QObject::destroyed, this, &SqlQuery::detachFromDriver);
}

// Assigning a query without a result drops the old one; queryChanged then makes bindings read the
// state of the null result.
void SqlQuery::detachFromDriver()
{
    QSqlQuery::operator=(QSqlQuery(static_cast<QSqlResult *>(nullptr)));
    emit queryChanged();
}

QVariant SqlQuery::error() const
{
    return SqlError(lastError()).toVariant();
}

QVariantMap SqlQuery::values() const
{
    return SqlUtility::toVariantMap(record());
}

void SqlQuery::setCurrentIndex(int index)
{
    if (index == at())
        return;
    seek(index, false);
}

// When the inner overload reports a thrown error, no return value is set, because the pending
// script exception takes its place.
void SqlQuery::execute(QQmlV4Function *call)
{
    bool result = false;
    if (execute(call, &result))
        return;
    call->setReturnValue(QV4::Encode(result));
}

bool SqlQuery::execute(QQmlV4Function *call, bool *result)
{
    QV4::ExecutionEngine *engine = call->v4engine();
    QV4::Scope scope(engine);
    if (call->length() < 1) {
        engine->throwTypeError(QStringLiteral("Insufficient arguments"));
        return true;
    }
    QV4::ScopedValue statement(scope, (*call)[0]);
    if (!statement->isString()) {
        engine->throwTypeError(QStringLiteral("First argument must be a SQL statement string"));
        return true;
    }
    const QString sql = statement->toQString();

    // Has to come before the statement runs, since it saves the state that queryChange() compares
    // with.
    beforeQueryChange(true);
    bool ok = false;
    if (call->length() == 1) {
        // m_prepared is updated before queryChange(), whose queryChanged signal makes bindings
        // read isPrepared again.
        m_prepared = false;
        ok = QSqlQuery::exec(sql);
        queryChange(ok);
    } else {
        m_prepared = QSqlQuery::prepare(sql);
        if (m_prepared) {
            // On a script error the statement is not executed and result is left untouched.
            if (!bindValues(*this, call, 1))
                return true;
            ok = QSqlQuery::exec();
        }
        queryChange(ok);
    }
    warnError();
    *result = ok;
    return false;
}

// Without arguments the binding step is skipped, so the values of the previous run are used again.
// Failure shows in the return value and errorChanged; unlike execute(), this writes no warning.
void SqlQuery::executePrepared(QQmlV4Function *call)
{
    beforeQueryChange(false);
    if (call->length() > 0 && !bindValues(*this, call, 0))
        return;
    const bool ok = queryChange(QSqlQuery::exec());
    call->setReturnValue(QV4::Encode(ok));
}

void SqlQuery::finish()
{
    beforePositionChange();
    QSqlQuery::finish();
    positionChange(true);
}

// This and the moves below hide QSqlQuery methods that are not virtual: a call through a QSqlQuery
// reference moves the row without any signal.
bool SqlQuery::first()
{
    beforePositionChange();
    return positionChange(QSqlQuery::first());
}

bool SqlQuery::previous()
{
    beforePositionChange();
    return positionChange(QSqlQuery::previous());
}

bool SqlQuery::next()
{
    beforePositionChange();
    return positionChange(QSqlQuery::next());
}

bool SqlQuery::last()
{
    beforePositionChange();
    return positionChange(QSqlQuery::last());
}

bool SqlQuery::seek(int index, bool relative)
{
    beforePositionChange();
    return positionChange(QSqlQuery::seek(index, relative));
}

QVariant SqlQuery::value(int index) const
{
    return QSqlQuery::value(index);
}

QVariant SqlQuery::value(const QString &name) const
{
    return QSqlQuery::value(name);
}

bool SqlQuery::prepare(const QString &sql)
{
    beforeQueryChange(true);
    m_prepared = QSqlQuery::prepare(sql);
    return queryChange(m_prepared);
}

QVariant SqlQuery::boundValue(int position) const
{
    return QSqlQuery::boundValue(position);
}

QVariant SqlQuery::boundValue(const QString &placeholder) const
{
    return QSqlQuery::boundValue(placeholder);
}

// With clear, the saved insert id is invalid, so any valid id after a successful statement counts
// as new. Without it, the id must differ from the last: two new statements that both insert row 1
// signal twice, while a prepared one repeating id 1 does not signal again.
void SqlQuery::beforeQueryChange(bool clear)
{
    m_insertIdSnapshot = clear ? QVariant() : lastInsertId();
    beforePositionChange();
}

void SqlQuery::beforePositionChange()
{
    m_previousPosition = at();
}

bool SqlQuery::queryChange(bool ok)
{
    // A failed statement keeps the earlier fields, but queryChanged is emitted either way because
    // the active state may differ.
    if (ok) {
        if (lastInsertId() != m_insertIdSnapshot)
            emit insertIdChanged();
        m_fields = record();
    }
    emit queryChanged();
    return positionChange(ok);
}

// Passes ok through so callers can return it directly. A move past the last row that leaves no
// error returns false and emits nothing.
bool SqlQuery::positionChange(bool ok)
{
    if (ok) {
        if (at() != m_previousPosition)
            emit currentIndexChanged();
    } else if (lastError().isValid()) {
        emit errorChanged();
    }
    return ok;
}

// Does nothing without an error, so execute() can call it after every statement. Error number 1
// gives "SQL Error:1:" followed by the driver text, a colon and the database text.
void SqlQuery::warnError()
{
    const QSqlError error = lastError();
    if (!error.isValid())
        return;
    SqlUtility::warning(this,
        { QStringLiteral("SQL Error:") + QString::number(SqlError(error).number()) + QLatin1Char(':')
            + error.driverText() + QLatin1Char(':') + error.databaseText() });
}
