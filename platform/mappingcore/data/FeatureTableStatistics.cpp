// Statistics queries of the feature table: the rules are in FeatureTableImpl's class comment.
#include "FeatureTableImpl.h"

#include "ErrorImpl.h"
#include "FieldImpl.h"
#include "GeoPackageGeometry.h"
#include "GeometryImpl.h"
#include "OrderByImpl.h"
#include "QueryConnections.h"
#include "SpatialGeos.h"
#include "SpatialReferenceImpl.h"
#include "SqlText.h"
#include "StatisticDefinitionImpl.h"
#include "StatisticRecordImpl.h"
#include "StatisticRecordIteratorImpl.h"
#include "StatisticsQueryParametersImpl.h"
#include "StatisticsQueryResultImpl.h"
#include "TaskWatcherImpl.h"

#include <QDateTime>
#include <QPointer>

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace QGVImpl {

using Qelvo::TerrikRuntime::FieldType;
using Qelvo::TerrikRuntime::LoadStatus;
using Qelvo::TerrikRuntime::SpatialRelationship;
using Qelvo::TerrikRuntime::StatisticType;

namespace {

// The functions only the statistics statement calls; a where clause is checked without them.
const char statisticsDeviation[] = "qgv_stddev_samp";
const char statisticsVariance[] = "qgv_var_samp";
// Registered only when the query has a geometry, whereas the two aggregates above are registered
// for each statistics statement.
const char statisticsSpatial[] = "qgv_spatial_match";

// Gate for the average, sum, standard deviation and variance. Object ids count as numbers here;
// text, dates, blobs and geometries do not.
bool statisticsNumeric(FieldType type)
{
    switch (type) {
    case FieldType::FieldTypeInt16:
    case FieldType::FieldTypeInt32:
    case FieldType::FieldTypeFloat32:
    case FieldType::FieldTypeFloat64:
    case FieldType::FieldTypeOID:
        return true;
    default:
        return false;
    }
}

// Supplies the words for the refusal in statisticsPlan, as in "The standard deviation of NAME
// cannot be computed: the field is not numeric". The switch has no default; a value outside the
// enum gives a null string.
QString statisticsTypeText(StatisticType type)
{
    switch (type) {
    case StatisticType::StatisticTypeAverage:
        return QStringLiteral("average");
    case StatisticType::StatisticTypeCount:
        return QStringLiteral("count");
    case StatisticType::StatisticTypeMaximum:
        return QStringLiteral("maximum");
    case StatisticType::StatisticTypeMinimum:
        return QStringLiteral("minimum");
    case StatisticType::StatisticTypeStandardDeviation:
        return QStringLiteral("standard deviation");
    case StatisticType::StatisticTypeSum:
        return QStringLiteral("sum");
    case StatisticType::StatisticTypeVariance:
        return QStringLiteral("variance");
    }
    return QString();
}

// Welford's running mean and sum of squared differences: no loss from subtracting two large sums.
struct StatisticsSpread
{
    // Counts only the numeric values taken in, not the rows seen, because the divisor of the
    // variance comes from it.
    sqlite3_int64 count;
    double mean;
    double squares;
};

// Called by SQLite once per row of a group, for the deviation and the variance alike; only their
// final functions differ. For 2, 4 and 6 the mean goes 2, 3, 4 and the squares 0, 2, 8.
void statisticsSpreadStep(sqlite3_context *context, int, sqlite3_value **values)
{
    // Nulls, and text or blobs stored in a numeric column, are skipped rather than counted as
    // zero.
    const int type = sqlite3_value_type(values[0]);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return;
    // SQLite hands out zeroed memory on a group's first call and the same block afterwards, so
    // count, mean and squares need no initialisation. SQLite also frees it, so the struct must
    // stay free of members that need a constructor or destructor.
    auto *spread
        = static_cast<StatisticsSpread *>(sqlite3_aggregate_context(context, sizeof(StatisticsSpread)));
    if (!spread) {
        sqlite3_result_error_nomem(context);
        return;
    }
    const double value = sqlite3_value_double(values[0]);
    ++spread->count;
    // The difference from the old mean is multiplied by the difference from the new one, so delta
    // has to be taken before the mean moves.
    const double delta = value - spread->mean;
    spread->mean += delta / double(spread->count);
    spread->squares += delta * (value - spread->mean);
}

// The sample variance, or null below two values.
bool statisticsSampleVariance(sqlite3_context *context, double *variance)
{
    // Size 0 asks for the existing block without allocating one: the pointer is null when no
    // numeric value was stepped in the group. When this returns false the SQL result is already
    // set to null, and the caller must not set another.
    const auto *spread = static_cast<StatisticsSpread *>(sqlite3_aggregate_context(context, 0));
    if (!spread || spread->count < 2) {
        sqlite3_result_null(context);
        return false;
    }
    *variance = spread->squares / double(spread->count - 1);
    // Dividing by count - 1 makes it the sample variance: 2, 4 and 6 leave squares of 8 and a
    // count of 3, so 8 / 2 = 4.
    return true;
}

void statisticsVarianceFinal(sqlite3_context *context)
{
    double variance = 0;
    if (statisticsSampleVariance(context, &variance))
        sqlite3_result_double(context, variance);
}

// Square root of the same sample variance, so 2, 4 and 6 give 2. A single value gives null, not 0.
void statisticsDeviationFinal(sqlite3_context *context)
{
    double variance = 0;
    if (statisticsSampleVariance(context, &variance))
        sqlite3_result_double(context, std::sqrt(variance));
}

// Answers 1 or 0 for one row's geometry. A null, empty or undecodable blob counts as no match, so
// such a row drops out of the statistics instead of failing the query.
void statisticsSpatialMatch(sqlite3_context *context, int, sqlite3_value **values)
{
    // The pointer given at registration comes back here, so the filter has to outlive each step of
    // the statement.
    const auto *filter = static_cast<const SpatialGeos::Filter *>(sqlite3_user_data(context));
    // Wraps SQLite's own memory without copying it; that memory is valid only during this call, so
    // the array must not be kept.
    const QByteArray blob = QByteArray::fromRawData(
        static_cast<const char *>(sqlite3_value_blob(values[0])), sqlite3_value_bytes(values[0]));
    GeometryModel model;
    sqlite3_result_int(context,
        !blob.isEmpty() && GeoPackageGeometry::decode(blob, &model, nullptr) && filter->matches(model));
}

// The core's functions on a leased connection for one statement, gone again when it ends: the connection
// serves other queries later, and the spatial function points at this statement's filter.
class StatisticsFunctions
{
public:
    // Must run before the statement is prepared, since SQLite resolves function names at that
    // point. The filter is borrowed, and null leaves the spatial function unregistered.
    StatisticsFunctions(sqlite3 *db, const SpatialGeos::Filter *filter)
        : m_db(db)
    {
        // SQLITE_DIRECTONLY restricts the functions to top-level SQL: views, triggers and other
        // schema definitions in the opened database cannot call them.
        const int flags = SQLITE_UTF8 | SQLITE_DIRECTONLY;
        sqlite3_create_function_v2(db, statisticsDeviation, 1, flags, nullptr, nullptr, statisticsSpreadStep,
            statisticsDeviationFinal, nullptr);
        sqlite3_create_function_v2(db, statisticsVariance, 1, flags, nullptr, nullptr, statisticsSpreadStep,
            statisticsVarianceFinal, nullptr);
        if (filter) {
            sqlite3_create_function_v2(db, statisticsSpatial, 1, flags,
                const_cast<SpatialGeos::Filter *>(filter), statisticsSpatialMatch, nullptr, nullptr, nullptr);
        }
    }
    // Null callbacks remove a function; for the spatial name this does nothing if no filter was
    // given. SQLite refuses to remove a function while a statement is active on the connection, so
    // the statement has to be finalized first.
    ~StatisticsFunctions()
    {
        for (const char *name : { statisticsDeviation, statisticsVariance, statisticsSpatial })
            sqlite3_create_function_v2(
                m_db, name, 1, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    // A copy would remove the functions a second time, possibly while the other object's statement
    // still needs them.
    StatisticsFunctions(const StatisticsFunctions &) = delete;
    StatisticsFunctions &operator=(const StatisticsFunctions &) = delete;

private:
    // Borrowed from the lease, never closed here.
    sqlite3 *m_db;
};

// Converts by the storage class SQLite reports for this very value, not by the declared column
// type. The field type matters only for text, where it marks dates.
QVariant statisticsValue(sqlite3_stmt *statement, int column, FieldType type)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        const qint64 value = sqlite3_column_int64(statement, column);
        // Values that fit go out as int, larger ones as 64-bit: 2147483647 is an int, 2147483648 a
        // qint64. Callers may therefore meet both types in one column.
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
            ? QVariant(int(value))
            : QVariant(value);
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT: {
        const QString text
            = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                sqlite3_column_bytes(statement, column));
        // Tries the form with milliseconds first, then plain ISO. Text that parses as neither is
        // returned unchanged, so no stored value is lost.
        if (type == FieldType::FieldTypeDate) {
            QDateTime when = QDateTime::fromString(text, Qt::ISODateWithMs);
            if (!when.isValid())
                when = QDateTime::fromString(text, Qt::ISODate);
            if (when.isValid())
                return when;
        }
        return text;
    }
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
            sqlite3_column_bytes(statement, column));
    default:
        // SQL null becomes a valid variant holding nullptr, distinct from the invalid variant a
        // map returns for a missing key.
        return QVariant::fromValue(nullptr);
    }
}

} // namespace

// Plain values only: a plan is copied to a worker.
struct FeatureTableImpl::StatisticsPlan
{
    // Set when the query cannot run; its work then only answers this.
    QString error;
    QString sql;
    // The where clause in a statement of its own, checked as a feature query's is; empty without one.
    QString whereSql;
    // UTF-8 copy of the table name, in the form prepareReading takes.
    QByteArray tableName;
    // groupNames and groupTypes run in parallel and describe the first output columns;
    // statisticNames describes those after them. The worker and the completion step both read rows
    // by these positions.
    QStringList groupNames;
    QVector<FieldType> groupTypes;
    QStringList statisticNames;
    // While this is false the geometry and relationship below are unused.
    bool spatial = false;
    GeometryModel spatialGeometry;
    SpatialRelationship relationship = SpatialRelationship::SpatialRelationshipUnknown;
};

// Checks the parameters and writes the whole SELECT, reading the table's state here so that the
// worker needs only the plan. The first problem found sets error and ends the work. Grouping by
// field A with the average of B yields the columns A, avg(B), then GROUP BY A, with names quoted.
FeatureTableImpl::StatisticsPlan FeatureTableImpl::statisticsPlan(
    const std::shared_ptr<StatisticsQueryParametersImpl> &parameters) const
{
    StatisticsPlan plan;
    if (!m_db || loadStatus() != LoadStatus::LoadStatusLoaded) {
        plan.error = unavailable();
        return plan;
    }
    if (!parameters) {
        plan.error = QStringLiteral("No statistics query parameters");
        return plan;
    }
    const auto definitions = parameters->statisticDefinitions();
    if (definitions.isEmpty()) {
        plan.error = QStringLiteral("A statistics query needs at least one statistic definition");
        return plan;
    }

    QStringList columns;
    QStringList groupColumns;
    for (const QString &name : parameters->groupByFieldNames()) {
        // The SQL uses the name of the field found, not the requested spelling. Two requested
        // names that resolve to one field thus give the same quoted column and are caught as a
        // duplicate below.
        const auto f = field(name);
        if (!f) {
            plan.error = QStringLiteral("No field named %1 to group by").arg(name);
            return plan;
        }
        if (f->fieldType() == FieldType::FieldTypeGeometry) {
            plan.error = QStringLiteral("Cannot group by the geometry field %1").arg(name);
            return plan;
        }
        const QString column = SqlText::quoted(f->name());
        if (groupColumns.contains(column)) {
            plan.error = QStringLiteral("The field %1 is grouped by twice").arg(name);
            return plan;
        }
        groupColumns.append(column);
        columns.append(column);
        // Kept as the caller wrote it, because it becomes the key in the record's group map.
        plan.groupNames.append(name);
        plan.groupTypes.append(f->fieldType());
    }

    for (const auto &definition : definitions) {
        if (!definition) {
            plan.error = QStringLiteral("A statistic definition is missing");
            return plan;
        }
        const StatisticType type = definition->statisticType();
        const auto f = field(definition->onFieldName());
        if (!f) {
            plan.error = definition->onFieldName().isEmpty()
                ? QStringLiteral("A statistic definition names no field")
                : QStringLiteral("No field named %1 for a statistic").arg(definition->onFieldName());
            return plan;
        }
        // True for average, sum, standard deviation and variance.
        const bool numericOnly = type != StatisticType::StatisticTypeCount
            && type != StatisticType::StatisticTypeMinimum && type != StatisticType::StatisticTypeMaximum;
        // Three cases: the numeric-only statistics need a numeric field, minimum and maximum
        // refuse geometries and blobs but take text and dates, and a count takes a field of any
        // type.
        const bool unfit = numericOnly ? !statisticsNumeric(f->fieldType())
                                       : type != StatisticType::StatisticTypeCount
                && (f->fieldType() == FieldType::FieldTypeGeometry
                    || f->fieldType() == FieldType::FieldTypeBlob);
        if (unfit) {
            plan.error = QStringLiteral("The %1 of %2 cannot be computed: %3")
                             .arg(statisticsTypeText(type), f->name(),
                                 numericOnly ? QStringLiteral("the field is not numeric")
                                             : QStringLiteral("the field holds geometries or blobs"));
            return plan;
        }
        const QString name = definition->resultName();
        // Result names become map keys, so a second statistic of the same name would overwrite the
        // first. A name shared with a group field is allowed, as groups and statistics go into
        // separate maps.
        if (plan.statisticNames.contains(name)) {
            plan.error = QStringLiteral("Two statistics are named %1").arg(name);
            return plan;
        }
        plan.statisticNames.append(name);
        const QString column = SqlText::quoted(f->name());
        // Each case must append exactly one column for the name added above; a missing or extra
        // one would shift the later statistics under wrong names.
        switch (type) {
        case StatisticType::StatisticTypeAverage:
            columns.append(QStringLiteral("avg(%1)").arg(column));
            break;
        case StatisticType::StatisticTypeCount:
            // Counts the rows where the field is not null, not all rows of the group.
            columns.append(QStringLiteral("count(%1)").arg(column));
            break;
        case StatisticType::StatisticTypeMaximum:
            columns.append(QStringLiteral("max(%1)").arg(column));
            break;
        case StatisticType::StatisticTypeMinimum:
            columns.append(QStringLiteral("min(%1)").arg(column));
            break;
        case StatisticType::StatisticTypeStandardDeviation:
            // The two-argument arg() fills both places in one pass, so a column name that itself
            // contains %1 or %2 is left intact.
            columns.append(QStringLiteral("%1(%2)").arg(QLatin1String(statisticsDeviation), column));
            break;
        case StatisticType::StatisticTypeSum:
            // Gives null when the group has no non-null value. If integers overflow 64 bits,
            // SQLite raises an error and the whole query fails.
            columns.append(QStringLiteral("sum(%1)").arg(column));
            break;
        case StatisticType::StatisticTypeVariance:
            columns.append(QStringLiteral("%1(%2)").arg(QLatin1String(statisticsVariance), column));
            break;
        }
    }

    // Ordered by output column number: never mistaken for a column of the table.
    QStringList order;
    for (const auto &orderBy : parameters->orderByFields()) {
        if (!orderBy)
            continue;
        const QString name = orderBy->fieldName();
        // Statistic names are searched first, so a statistic named like a field wins over that
        // field.
        int column = plan.statisticNames.indexOf(name);
        if (column >= 0) {
            // Statistics follow the group columns. With two group fields, the second statistic has
            // index 1, becomes 3 here and is written as 4 below, since SQL numbers output columns
            // from 1.
            column += plan.groupNames.size();
        } else {
            const auto f = field(name);
            if (!f) {
                plan.error = QStringLiteral("No field named %1 to order by").arg(name);
                return plan;
            }
            column = groupColumns.indexOf(SqlText::quoted(f->name()));
            if (column < 0) {
                plan.error
                    = QStringLiteral("Cannot order by %1: it is neither a group-by field nor a statistic")
                          .arg(name);
                return plan;
            }
        }
        order.append(QString::number(column + 1)
            + (orderBy->sortOrder() == Qelvo::TerrikRuntime::SortOrder::SortOrderDescending
                    ? QStringLiteral(" DESC")
                    : QStringLiteral(" ASC")));
    }

    QStringList conditions;
    const QString where = parameters->whereClause();
    if (!where.trimmed().isEmpty()) {
        if (!SqlText::isOneExpression(where, &plan.error))
            return plan;
        // Own lines, so that a trailing line comment ends before the closing parenthesis.
        const QString condition = QStringLiteral("(\n") + where + QStringLiteral("\n)");
        // The parentheses also keep an OR inside the clause from combining with the spatial
        // condition: without them, a OR b AND match would let rows through on a alone.
        conditions.append(condition);
        plan.whereSql = QStringLiteral("SELECT 1 FROM ") + SqlText::quoted(m_tableName)
            + QStringLiteral(" WHERE ") + condition;
    }
    if (const auto geometry = parameters->geometry()) {
        if (!hasGeometry()) {
            plan.error = QStringLiteral("The table has no geometries to test against the query geometry");
            return plan;
        }
        // Compared only when both sides have a spatial reference. If either lacks one, the
        // coordinates are used as given.
        if (geometry->spatialReference() && m_spatialReference
            && !SpatialReferenceImpl::equal(geometry->spatialReference(), m_spatialReference)) {
            plan.error = QStringLiteral(
                "A query geometry in another spatial reference is not supported by this core");
            return plan;
        }
        if (parameters->spatialRelationship() == SpatialRelationship::SpatialRelationshipRelate
            || parameters->spatialRelationship() == SpatialRelationship::SpatialRelationshipUnknown) {
            plan.error
                = QStringLiteral("This spatial relationship without a pattern is not supported by this core");
            return plan;
        }
        plan.spatial = true;
        plan.spatialGeometry = geometry->model();
        plan.relationship = parameters->spatialRelationship();
        conditions.append(QStringLiteral("%1(%2)").arg(
            QLatin1String(statisticsSpatial), SqlText::quoted(m_geometryColumn)));
    }

    QString sql = QStringLiteral("SELECT ") + columns.join(QLatin1String(", ")) + QStringLiteral(" FROM ")
        + SqlText::quoted(m_tableName);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QLatin1String(" AND "));
    // Without group fields the aggregates always yield one row, even if nothing matches: counts
    // are 0 and the other statistics null. With group fields, no match means no rows.
    if (!groupColumns.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + groupColumns.join(QLatin1String(", "));
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QLatin1String(", "));
    plan.sql = sql;
    plan.tableName = m_tableName.toUtf8();
    return plan;
}

// Plans on the calling side, runs the SQL in the worker function, then builds the result objects
// and emits queryStatisticsCompleted. A plan that failed takes the same route, so its error also
// arrives through the signal and not from this call.
std::shared_ptr<TaskWatcherImpl> FeatureTableImpl::queryStatistics(
    const std::shared_ptr<StatisticsQueryParametersImpl> &parameters)
{
    struct Answer
    {
        QString error;
        QVector<QVector<QVariant>> rows;
    };
    const StatisticsPlan plan = statisticsPlan(parameters);
    // The table can be deleted while the work runs. The worker function captures copies of the
    // plan and m_readers instead of the table; only the completion function goes through this
    // guarded pointer.
    QPointer<FeatureTableImpl> self(this);
    return TaskWatcherImpl::startWork<Answer>(
        this,
        [plan, readers = m_readers](const TaskCancel &cancel) {
            Answer answer;
            if (!plan.error.isEmpty()) {
                answer.error = plan.error;
                return answer;
            }
            QueryConnections::Lease lease(readers, cancel);
            sqlite3 *db = lease.db();
            if (!db) {
                answer.error = lease.openError();
                return answer;
            }
            // Ends the work with an error and drops rows already read, so an answer never holds
            // both an error and partial rows. SQLITE_MISUSE is reported as a bad where clause;
            // other codes are worded by the lease.
            const auto failed = [&answer, &lease](int rc, const QString &message) {
                answer.error = rc == SQLITE_MISUSE
                    ? QStringLiteral("The where clause is not one read-only expression")
                    : lease.failure(rc, message);
                answer.rows.clear();
                return answer;
            };
            std::unique_ptr<SpatialGeos::Filter> filter;
            if (plan.spatial)
                filter = std::make_unique<SpatialGeos::Filter>(plan.spatialGeometry, plan.relationship);
            // Declared after the lease and the filter, hence destroyed before them: the functions
            // are removed while the connection is still leased and the filter they point to still
            // exists. Keep this order.
            StatisticsFunctions functions(db, filter.get());
            QString message;
            sqlite3_stmt *statement = nullptr;
            // The where clause alone first, under the rules of a feature query's: it may not call the
            // functions the statement itself needs, which are already there to be refused.
            if (!plan.whereSql.isEmpty()) {
                const int rc = prepareReading(db, plan.tableName, plan.whereSql, {}, &statement, &message);
                // This statement is prepared only as a check and never stepped. Finalizing a null
                // pointer does nothing, so one call serves success and failure, and the variable
                // is free for reuse.
                sqlite3_finalize(statement);
                if (rc != SQLITE_OK)
                    return failed(rc, message);
            }
            const QList<QByteArray> aggregates
                = { "count", "sum", "avg", statisticsDeviation, statisticsVariance, statisticsSpatial };
            int rc = prepareReading(db, plan.tableName, plan.sql, aggregates, &statement, &message);
            if (rc != SQLITE_OK)
                return failed(rc, message);
            const int groups = plan.groupNames.size();
            const int width = groups + plan.statisticNames.size();
            // Rows arrive one per group. Cancellation is looked at between rows, and the break
            // leaves rc at SQLITE_ROW, which tells a cancelled loop from a finished one further
            // down.
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                if (cancel.isCancelled())
                    break;
                QVector<QVariant> row;
                row.reserve(width);
                // Only group columns pass their field type, so a date grouped by becomes a
                // QDateTime, while a statistic's text result stays a string.
                for (int i = 0; i < width; ++i)
                    row.append(statisticsValue(
                        statement, i, i < groups ? plan.groupTypes.at(i) : FieldType::FieldTypeUnknown));
                answer.rows.append(std::move(row));
            }
            // The message is fetched before the statement is finalized, because later calls on the
            // connection can replace it.
            if (rc != SQLITE_DONE)
                message = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(statement);
            // SQLITE_ROW here can only come from the cancellation break and is reported as an
            // interrupt. Other codes, such as an overflow in sum, pass through unchanged.
            if (rc != SQLITE_DONE)
                return failed(rc == SQLITE_ROW ? SQLITE_INTERRUPT : rc, message);
            return answer;
        },
        [self, groupNames = plan.groupNames, statisticNames = plan.statisticNames](
            const QUuid &taskId, Answer &answer) {
            // With the table gone there is nobody to emit the signal, and the answer is dropped.
            if (!self)
                return;
            if (!answer.error.isEmpty()) {
                // The error is recorded before the signal goes out, so a handler that receives the
                // null result can already find it on the table.
                self->fail(answer.error);
                emit self->queryStatisticsCompleted(taskId, nullptr);
                return;
            }
            QList<std::shared_ptr<StatisticRecordImpl>> records;
            records.reserve(answer.rows.size());
            for (const auto &row : qAsConst(answer.rows)) {
                QVariantMap group;
                QVariantMap statistics;
                for (int i = 0; i < groupNames.size(); ++i)
                    group.insert(groupNames.at(i), row.at(i));
                // Statistics start right after the group columns: with two group fields, statistic
                // 0 is read from position 2 of the row.
                for (int i = 0; i < statisticNames.size(); ++i)
                    statistics.insert(statisticNames.at(i), row.at(groupNames.size() + i));
                records.append(std::make_shared<StatisticRecordImpl>(group, statistics));
            }
            // A query that found no groups still delivers a result, with an iterator over an empty
            // list; a null result stands for failure only.
            emit self->queryStatisticsCompleted(taskId,
                std::make_shared<StatisticsQueryResultImpl>(
                    std::make_shared<StatisticRecordIteratorImpl>(records)));
        },
        m_gate);
}

} // namespace QGVImpl
