/*
 * Serves one layer of an SQLite store as features, with its schema, relationships, attachments and
 * log of local edits. schemaRead fills the templates, types and relationships that the later calls
 * search. The related queries and the constraint check walk the relationships one at a time, each
 * answer starting the next step, and stop at the first error. They report through end(), which
 * emits any error first, then the completion signal, and finishes the watcher last. Loading,
 * attachment reads and attachment edits answer through a callback instead.
 */
#include "TerrikFeatureTableImpl.h"

#include "AttachmentImpl.h"
#include "AttributeListImpl.h"
#include "ChunkArena.h"
#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FeatureSubtypeImpl.h"
#include "FeatureTemplateImpl.h"
#include "FeatureTypeImpl.h"
#include "FieldImpl.h"
#include "GeometryImpl.h"
#include "OrderByImpl.h"
#include "RelatedFeatureQueryResultImpl.h"
#include "RelatedQueryParametersImpl.h"
#include "RelationshipInfoImpl.h"
#include "SqlText.h"
#include "StoreValues.h"
#include "TaskWatcherImpl.h"
#include "TerrikFeatureImpl.h"
#include "TerrikFeatureLayerInfoImpl.h"
#include "TerrikStore.h"

#include <QPointer>

#include <sqlite3.h>

namespace QGVImpl {

using Qelvo::TerrikRuntime::EditOperation;
using Qelvo::TerrikRuntime::FieldType;
using Qelvo::TerrikRuntime::LoadStatus;
using Qelvo::TerrikRuntime::RelationshipCardinality;
using Qelvo::TerrikRuntime::RelationshipConstraintViolationType;
using Qelvo::TerrikRuntime::RelationshipRole;

namespace {

QVariant tftValue(const QVariantMap &map, const QString &name)
{
    // A linear search, because map keys are case sensitive while column names may differ in case.
    // An invalid result means the name is absent; a value that is present but null still comes
    // back as that value.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QVariant();
}

bool tftHasLayer(sqlite3 *db, const QString &tableName)
{
    sqlite3_stmt *stmt = nullptr;
    // A store whose qgv_layers table cannot be read counts as not having the layer. The name is
    // bound as a value, so it needs no quoting here.
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM qgv_layers WHERE table_name = ?1", -1, &stmt, nullptr)
        != SQLITE_OK)
        return false;
    const QByteArray name = tableName.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

} // namespace

TerrikFeatureTableImpl::TerrikFeatureTableImpl(const QString &path, const QString &tableName)
    : FeatureTableImpl(path, tableName)
{ }

TerrikFeatureTableImpl::~TerrikFeatureTableImpl() = default;

bool TerrikFeatureTableImpl::schemaRead(QString *error)
{
    sqlite3 *db = database();
    // Waits up to five seconds for another connection's lock before a statement gives up as busy.
    sqlite3_busy_timeout(db, 5000);
    TerrikStore::LayerRow row;
    if (!TerrikStore::readLayer(db, tableName(), &row, error))
        return false;
    FeatureServiceJson::Layer layer;
    // Filled by reads whose failure is tolerated: a description that cannot be parsed leaves an
    // empty layer, and an unreadable related layer only costs its id.
    QString ignored;
    // The store's own columns hold; the description adds what they do not say.
    if (!FeatureServiceJson::readLayer(row.description, &layer, &ignored))
        layer = FeatureServiceJson::Layer();
    // Set after the description was parsed, so the store's ids, key fields and attachment flag
    // replace whatever the JSON said about them.
    layer.id = row.serviceLayerId;
    layer.objectIdField = row.objectIdField;
    layer.globalIdField = row.globalIdField;
    layer.typeIdField = row.typeIdField;
    layer.subtypeField = row.subtypeField;
    layer.hasAttachments = row.hasAttachments;
    m_layer = layer;

    for (const auto &field : fields()) {
        // Matches described fields to the columns without regard to case. A column the description
        // does not mention keeps the settings it came with.
        for (const auto &described : qAsConst(m_layer.fields)) {
            if (described.name.compare(field->name(), Qt::CaseInsensitive) != 0)
                continue;
            field->setAlias(described.alias);
            // The description can only narrow what the column allows: a read-only column stays
            // read-only even when the description calls it editable, and the same goes for
            // nullable below.
            field->setEditable(field->editable() && described.editable);
            field->setNullable(field->nullable() && described.nullable);
            // Zero or less says nothing about the length, so the column's own length stays.
            if (described.length > 0)
                field->setLength(described.length);
            // GUID is the one type taken from the description; for any other described type the
            // field keeps the type it already had.
            if (described.type == FieldType::FieldTypeGUID)
                field->setFieldType(FieldType::FieldTypeGUID);
        }
        // Runs after the description was applied, so the global id field ends up read-only and
        // typed as a global id even if the description says GUID and editable.
        if (!m_layer.globalIdField.isEmpty()
            && field->name().compare(m_layer.globalIdField, Qt::CaseInsensitive) == 0) {
            field->setFieldType(FieldType::FieldTypeGlobalID);
            field->setEditable(false);
        }
    }

    // Emptied first, so that reading the schema again does not append a second set of each.
    m_templates.clear();
    m_types.clear();
    m_subtypes.clear();
    for (const QJsonValue &entry : qAsConst(m_layer.templates))
        m_templates.append(FeatureTemplateImpl::fromJsonObject(entry.toObject()));
    for (const QJsonValue &entry : qAsConst(m_layer.types))
        m_types.append(FeatureTypeImpl::fromJsonObject(entry.toObject()));
    for (const QJsonValue &entry : qAsConst(m_layer.subtypes))
        m_subtypes.append(FeatureSubtypeImpl::fromJsonObject(entry.toObject()));
    m_layerInfo = TerrikFeatureLayerInfoImpl::fromJsonObject(m_layer.json);

    m_relationships.clear();
    for (const auto &relation : TerrikStore::relationships(db, tableName())) {
        // A table related to itself is both origin and destination, and is then seen as the origin
        // here.
        const bool origin = relation.originTable == tableName();
        const QString other = origin ? relation.destinationTable : relation.originTable;
        bool numeric = false;
        // A related table may be given as a number instead of a table name: "12" is taken as layer
        // id 12. A name is looked up in the store for its service layer id, and -1 stands for one
        // that cannot be read.
        qint64 otherId = other.toLongLong(&numeric);
        if (!numeric) {
            TerrikStore::LayerRow otherRow;
            otherId = TerrikStore::readLayer(db, other, &otherRow, &ignored) ? otherRow.serviceLayerId : -1;
        }
        // The description's own JSON form, seen from this table's side.
        const auto info = RelationshipInfoImpl::fromJsonObject(QJsonObject {
            { QStringLiteral("id"), QString::number(relation.id) },
            { QStringLiteral("name"), relation.name },
            { QStringLiteral("relatedTableId"), QString::number(otherId) },
            { QStringLiteral("role"), origin ? QStringLiteral("origin") : QStringLiteral("destination") },
            { QStringLiteral("cardinality"), relation.cardinality },
            { QStringLiteral("keyField"), origin ? relation.originKey : relation.destinationKey },
            { QStringLiteral("relatedKeyField"), origin ? relation.destinationKey : relation.originKey },
            { QStringLiteral("composite"), relation.composite },
        });
        // Keeps the store's own name for the other table, which the JSON form has no place for;
        // relatedCount reads it back to query that table directly.
        info->setProperty("qgv_otherTable", other);
        m_relationships.append(info);
    }
    return true;
}

std::shared_ptr<FeatureImpl> TerrikFeatureTableImpl::newFeature(
    const std::shared_ptr<AttributeListImpl> &attributes, const std::shared_ptr<GeometryImpl> &geometry,
    ChunkArena *arena)
{
    // shared_from_this requires that the table is already held by a shared_ptr, so features cannot
    // be made from a table on the stack or inside its constructor.
    return makeSharedIn<TerrikFeatureImpl>(
        arena, std::static_pointer_cast<TerrikFeatureTableImpl>(shared_from_this()), attributes, geometry);
}

bool TerrikFeatureTableImpl::editRecorded(
    EditOperation operation, FeatureImpl *, qint64 objectId, QString *error)
{
    // Logs the edit under the row's object id; a false return passes the store's error text back
    // to the caller.
    return TerrikStore::logEdit(database(), tableName(), objectId, operation, error);
}

QList<std::shared_ptr<FieldImpl>> TerrikFeatureTableImpl::editableAttributeFields() const
{
    QList<std::shared_ptr<FieldImpl>> editable;
    for (const auto &field : fields()) {
        // Geometry is left out even when editable, since it is not kept among the attributes.
        if (field->editable() && field->fieldType() != FieldType::FieldTypeGeometry)
            editable.append(field);
    }
    return editable;
}

std::shared_ptr<FeatureTemplateImpl> TerrikFeatureTableImpl::featureTemplate(const QString &name) const
{
    // The layer's own templates are searched before those of its types, so a layer template wins
    // when a type has one of the same name. Names must match in case.
    for (const auto &featureTemplate : m_templates) {
        if (featureTemplate->name() == name)
            return featureTemplate;
    }
    for (const auto &type : m_types) {
        for (const auto &featureTemplate : type->templates()) {
            if (featureTemplate->name() == name)
                return featureTemplate;
        }
    }
    return nullptr;
}

std::shared_ptr<FeatureTypeImpl> TerrikFeatureTableImpl::featureType(const QString &name) const
{
    for (const auto &type : m_types) {
        if (type->name() == name)
            return type;
    }
    return nullptr;
}

std::shared_ptr<FeatureImpl> TerrikFeatureTableImpl::createFrom(
    const QVariantMap &values, const std::shared_ptr<GeometryImpl> &geometry)
{
    // Before loading, the fields and the type and subtype columns are not known, so no feature is
    // made.
    if (loadStatus() != LoadStatus::LoadStatusLoaded)
        return nullptr;
    return createFeature(values, geometry);
}

std::shared_ptr<FeatureImpl> TerrikFeatureTableImpl::createFeatureWithTemplate(
    const std::shared_ptr<FeatureTemplateImpl> &featureTemplate,
    const std::shared_ptr<GeometryImpl> &geometry)
{
    return featureTemplate ? createFrom(featureTemplate->prototypeAttributes(), geometry) : nullptr;
}

std::shared_ptr<FeatureImpl> TerrikFeatureTableImpl::createFeatureWithType(
    const std::shared_ptr<FeatureTypeImpl> &featureType, const std::shared_ptr<GeometryImpl> &geometry)
{
    if (!featureType)
        return nullptr;
    QVariantMap values;
    // The type's first template supplies the starting values; a type without templates starts from
    // an empty map.
    if (!featureType->templates().isEmpty())
        values = featureType->templates().constFirst()->prototypeAttributes();
    // Inserted after the template's values, so the type asked for wins: a template that says 1
    // under this field, used with type id 3, gives a feature of type 3.
    if (!m_layer.typeIdField.isEmpty())
        values.insert(m_layer.typeIdField, featureType->typeId());
    return createFrom(values, geometry);
}

std::shared_ptr<FeatureImpl> TerrikFeatureTableImpl::createFeatureWithSubtype(
    const std::shared_ptr<FeatureSubtypeImpl> &featureSubtype, const std::shared_ptr<GeometryImpl> &geometry)
{
    if (!featureSubtype)
        return nullptr;
    QVariantMap values = featureSubtype->prototypeAttributes();
    // As with types, the subtype's code replaces any value its prototype holds under the same
    // field.
    if (!m_layer.subtypeField.isEmpty())
        values.insert(m_layer.subtypeField, featureSubtype->code());
    return createFrom(values, geometry);
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureTableImpl::newWatcher()
{
    // Callers must test isValid() and hand this watcher back without starting any work.
    if (CoreScheduler::takeInvalidWatcher())
        return std::make_shared<TaskWatcherImpl>();
    auto watcher = std::make_shared<TaskWatcherImpl>(std::function<void()>());
    // Once the table is gone, the call posted by end() returns without finishing the watcher, so
    // the table's destruction has to finish it or a waiter would never see the task end.
    connect(this, &QObject::destroyed, watcher.get(), &TaskWatcherImpl::finish);
    return watcher;
}

void TerrikFeatureTableImpl::failWith(const QString &message)
{
    // Only reports the error. It ends no task, so callers with a watcher still have to emit their
    // completion.
    emit errorOccurred(std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
}

void TerrikFeatureTableImpl::end(const std::shared_ptr<TaskWatcherImpl> &watcher, const QString &error,
    const std::function<void(const QUuid &taskId)> &emitCompletion, bool query)
{
    // Without a valid watcher nothing is emitted, neither the error nor the completion.
    if (!watcher || !watcher->isValid())
        return;
    // The posted call may run after the table is destroyed. The guard is checked before
    // emitCompletion, whose callers capture a plain this.
    QPointer<TerrikFeatureTableImpl> self(this);
    const QUuid taskId = watcher->taskId();
    CoreScheduler::post(
        this,
        [self, watcher, taskId, error, emitCompletion, query]() {
            // A task cancelled in the meantime stays silent, unless the scheduler is set to
            // deliver cancelled ones too.
            if (!self || (watcher->isDone() && !CoreScheduler::deliverCancelled()))
                return;
            // A failed task emits errorOccurred, then queryFailed or operationFailed, and still
            // gets its completion signal below, with the empty result its caller chose.
            if (!error.isEmpty()) {
                self->failWith(error);
                if (query)
                    emit self->queryFailed(taskId);
                else
                    emit self->operationFailed(taskId);
            }
            emitCompletion(taskId);
            // Finished last, so that handlers of the signals above still find the task running.
            watcher->finish();
        },
        taskId);
}

std::shared_ptr<TerrikFeatureImpl> TerrikFeatureTableImpl::storedFeature(qint64 objectId)
{
    // Makes an empty feature, gives it the row's id and then lets refreshFeature fill it from the
    // store. The id has to be set first, as it tells which row to read. Null when the row cannot
    // be read.
    auto feature = std::dynamic_pointer_cast<TerrikFeatureImpl>(createFeature());
    if (!feature)
        return nullptr;
    feature->setStored(objectId);
    if (!refreshFeature(feature.get()))
        return nullptr;
    // The refresh read the full row, so the feature counts as loaded and needs no load() later.
    feature->setWhole(true);
    return feature;
}

std::shared_ptr<TerrikFeatureImpl> TerrikFeatureTableImpl::featureFrom(
    const QVariantMap &attributes, const std::shared_ptr<GeometryImpl> &geometry, qint64 objectId, bool whole)
{
    QList<QPair<QString, QVariant>> entries;
    for (const auto &field : fields()) {
        if (field->fieldType() == FieldType::FieldTypeGeometry)
            continue;
        // A field the attributes lack becomes an explicit null in a whole feature and is left out
        // of a partial one. With only an object id given and whole false, the feature holds that
        // single attribute and is not loaded.
        const QVariant value = tftValue(attributes, field->name());
        if (value.isValid())
            entries.append({ field->name(), value });
        else if (whole)
            entries.append({ field->name(), QVariant::fromValue(nullptr) });
    }
    auto list = std::make_shared<AttributeListImpl>();
    list->coreSet(entries);
    auto feature = std::static_pointer_cast<TerrikFeatureImpl>(newFeature(list, geometry));
    // The feature is marked as stored under the id passed in, whether or not the attributes
    // contain it; nothing is read from the store here.
    feature->setStored(objectId);
    feature->setWhole(whole);
    return feature;
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureTableImpl::editTracking(EditOperation operation, bool countOnly)
{
    QPointer<TerrikFeatureTableImpl> self(this);
    // One routine serves the six public calls below: the operation picks the rows of the edit log
    // and the signal, and countOnly picks between a number and a result.
    return TaskWatcherImpl::start(
        this,
        [self, operation, countOnly](const QUuid &taskId) {
            if (!self)
                return;
            // Checked when the task runs rather than when it was asked for, since the table may
            // have been closed in between.
            const bool loaded = self->database() && self->loadStatus() == LoadStatus::LoadStatusLoaded;
            QList<std::shared_ptr<FeatureImpl>> features;
            qint64 count = 0;
            if (loaded) {
                for (const auto &row : TerrikStore::edits(self->database(), self->tableName())) {
                    if (row.operation != operation)
                        continue;
                    // Counting needs only the log, so no feature row is read for it.
                    ++count;
                    if (countOnly)
                        continue;
                    // A deleted feature has no row left to read, so it is given as a feature with
                    // its object id alone. An added or updated one whose row cannot be read falls
                    // back to the same form, which keeps the result as long as the count.
                    std::shared_ptr<FeatureImpl> feature;
                    if (operation != EditOperation::EditOperationDelete)
                        feature = self->storedFeature(row.featureId);
                    if (!feature)
                        feature = self->featureFrom({ { self->m_layer.objectIdField, row.featureId } },
                            nullptr, row.featureId, false);
                    features.append(feature);
                }
            } else {
                self->failWith(QStringLiteral("The table is not loaded"));
                emit self->operationFailed(taskId);
            }
            // Stays null when the table is not loaded. The completion signal is still emitted
            // then, with this null result or a count of 0, after the error and operationFailed.
            std::shared_ptr<FeatureQueryResultImpl> result;
            if (loaded && !countOnly)
                result = std::make_shared<FeatureQueryResultImpl>(
                    self->fields(), self->geometryType(), self->spatialReference(), features);
            switch (operation) {
            case EditOperation::EditOperationAdd:
                countOnly ? emit self->addedFeaturesCountCompleted(taskId, count)
                          : emit self->addedFeaturesCompleted(taskId, result);
                break;
            case EditOperation::EditOperationUpdate:
                countOnly ? emit self->updatedFeaturesCountCompleted(taskId, count)
                          : emit self->updatedFeaturesCompleted(taskId, result);
                break;
            // Reached for deletes, the only other operation the public calls pass.
            default:
                countOnly ? emit self->deletedFeaturesCountCompleted(taskId, count)
                          : emit self->deletedFeaturesCompleted(taskId, result);
            }
        },
        {}, gate());
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureTableImpl::addedFeatures()
{
    return editTracking(EditOperation::EditOperationAdd, false);
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureTableImpl::addedFeaturesCount()
{
    return editTracking(EditOperation::EditOperationAdd, true);
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureTableImpl::deletedFeatures()
{
    return editTracking(EditOperation::EditOperationDelete, false);
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureTableImpl::deletedFeaturesCount()
{
    return editTracking(EditOperation::EditOperationDelete, true);
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureTableImpl::updatedFeatures()
{
    return editTracking(EditOperation::EditOperationUpdate, false);
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureTableImpl::updatedFeaturesCount()
{
    return editTracking(EditOperation::EditOperationUpdate, true);
}

QString TerrikFeatureTableImpl::keyValueField(const std::shared_ptr<RelationshipInfoImpl> &relationship) const
{
    return relationship ? relationship->keyField() : QString();
}

QList<std::shared_ptr<TerrikFeatureTableImpl>> TerrikFeatureTableImpl::relatedTables(
    const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo)
{
    return knownRelatedTables(relationshipInfo);
}

QList<std::shared_ptr<TerrikFeatureTableImpl>> TerrikFeatureTableImpl::knownRelatedTables(
    const std::shared_ptr<RelationshipInfoImpl> &)
{
    // The other tables of a store come with the store's owner (the geodatabase), which opens them.
    return {};
}

void TerrikFeatureTableImpl::relatedTable(const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo,
    const std::function<void(const std::shared_ptr<TerrikFeatureTableImpl> &, const QString &)> &answer)
{
    // Calls answer once and before returning: with the first known table, or with null and a text
    // that makes queryRelatedFeatures fail as a whole.
    const auto known = knownRelatedTables(relationshipInfo);
    if (known.isEmpty())
        answer(nullptr, QStringLiteral("The related table is not open"));
    else
        answer(known.constFirst(), QString());
}

namespace {

// "<select> FROM table WHERE key = ?1", ANDed with the parameters' where clause (checked to be one
// expression here and read under the table's authorizer by the caller), then ordered by the parameters'
// fields (each a field of fieldsOf, quoted) when fieldsOf is given; empty with *error when a piece is
// refused.
QString tftRelatedSql(const QString &select, const QString &table, const QString &keyColumn,
    const std::shared_ptr<RelatedQueryParametersImpl> &parameters, const FeatureTableImpl *fieldsOf,
    QString *error)
{
    // The key is a bound parameter, while the table and column names, which SQLite cannot bind,
    // are quoted as identifiers.
    QString sql = QStringLiteral("SELECT ") + select + QStringLiteral(" FROM ") + SqlText::quoted(table)
        + QStringLiteral(" WHERE ") + SqlText::quoted(keyColumn) + QStringLiteral(" = ?1");
    const QString where = parameters ? parameters->whereClause() : QString();
    if (!where.trimmed().isEmpty()) {
        // The clause must not reach outside its parentheses. "1=1) OR (1=1" would otherwise become
        // key = ?1 AND (1=1) OR (1=1), and since AND binds tighter than OR, that matches every row
        // whatever the key.
        if (!SqlText::isOneExpression(where, error))
            return QString();
        // Own lines, so that a trailing line comment ends before the closing parenthesis.
        sql += QStringLiteral(" AND (\n") + where + QStringLiteral("\n)");
    }
    // A count stops here: order, limit and offset do not apply, and ?1 is the only parameter to
    // bind.
    if (!fieldsOf)
        return sql;
    // Without parameters there is no order to add, but the limit and offset are still appended, so
    // the caller must bind ?2 and ?3 in either case.
    if (parameters && !fieldsOf->orderByText(parameters->orderByFields(), &sql, error))
        return QString();
    // SQLite reads a negative limit as none.
    return sql + QStringLiteral(" LIMIT ?2 OFFSET ?3");
}

} // namespace

void TerrikFeatureTableImpl::relatedFeatures(TerrikFeatureImpl *feature,
    const std::shared_ptr<RelationshipInfoImpl> &relationship,
    const std::shared_ptr<RelatedQueryParametersImpl> &parameters,
    const std::shared_ptr<TerrikFeatureTableImpl> &relatedTable, const FeaturesAnswer &answer)
{
    // Reads through the related table's own connection, so that table has to be open; relatedCount
    // needs only this table's store.
    sqlite3 *db = relatedTable ? relatedTable->database() : nullptr;
    if (!db) {
        answer({}, false, QStringLiteral("The related table is not open"));
        return;
    }
    QString error;
    // Selects just the object ids. The full rows are read one by one afterwards through
    // storedFeature.
    const QString sql = tftRelatedSql(SqlText::quoted(relatedTable->objectIdField()),
        relatedTable->tableName(), relationship->relatedKeyField(), parameters, relatedTable.get(), &error);
    sqlite3_stmt *stmt = nullptr;
    if (sql.isEmpty()
        || prepareReading(db, relatedTable->tableName().toUtf8(), sql, {}, &stmt, &error) != SQLITE_OK) {
        answer({}, false, error.isEmpty() ? QStringLiteral("The where clause is not one expression") : error);
        return;
    }
    const int maxFeatures = parameters ? parameters->maxFeatures() : 0;
    // The value of this feature's key field is compared with the related key column. In SQL
    // nothing equals NULL, so a feature with a null key has no related rows.
    StoreValues::bind(stmt, 1, feature->attributes()->attributeValue(relationship->keyField()));
    // One row more than asked tells whether the limit cut the answer.
    sqlite3_bind_int64(stmt, 2, maxFeatures > 0 ? qint64(maxFeatures) + 1 : -1);
    // A negative offset is treated as 0, and so are missing parameters.
    sqlite3_bind_int64(stmt, 3, parameters ? qMax(0, parameters->resultOffset()) : 0);
    QList<qint64> ids;
    int rc;
    // The ids are gathered first, so that this statement is finalized before storedFeature runs
    // its own reads.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        ids.append(sqlite3_column_int64(stmt, 0));
    // The message has to be taken before sqlite3_finalize and any later call on the connection can
    // replace it.
    if (rc != SQLITE_DONE)
        error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    if (!error.isEmpty()) {
        answer({}, false, error);
        return;
    }
    // With a maximum of 10 the query asks for 11 rows. Getting 11 means there is more, so the last
    // is dropped and the answer is marked as limited; getting exactly 10 means the answer is
    // complete. A maximum of 0 sets no limit.
    const bool limited = maxFeatures > 0 && ids.size() > maxFeatures;
    if (limited)
        ids.removeLast();
    QList<std::shared_ptr<FeatureImpl>> features;
    // A row that can no longer be read is skipped, so the answer may hold fewer features than ids.
    // The limited flag is not affected, as it was set from the ids.
    for (const qint64 id : qAsConst(ids)) {
        if (auto related = relatedTable->storedFeature(id))
            features.append(related);
    }
    answer(features, limited, QString());
}

void TerrikFeatureTableImpl::relatedCount(TerrikFeatureImpl *feature,
    const std::shared_ptr<RelationshipInfoImpl> &relationship,
    const std::shared_ptr<RelatedQueryParametersImpl> &parameters, const CountAnswer &answer)
{
    // The name schemaRead stored on the relationship. The count runs on this table's connection,
    // so the related table does not have to be opened.
    const QString other = relationship->property("qgv_otherTable").toString();
    // Only a layer of this store is read, and its names only ever as quoted identifiers.
    if (!database() || !tftHasLayer(database(), other)) {
        answer(0, QStringLiteral("The related table is not in this store"));
        return;
    }
    QString error;
    // No table is passed for the fields, so the parameters' order, maximum and offset are ignored
    // and only their where clause narrows the count.
    const QString sql = tftRelatedSql(
        QStringLiteral("COUNT(*)"), other, relationship->relatedKeyField(), parameters, nullptr, &error);
    sqlite3_stmt *stmt = nullptr;
    if (sql.isEmpty()
        || prepareReading(database(), other.toUtf8(), sql, { QByteArrayLiteral("count") }, &stmt, &error)
            != SQLITE_OK) {
        answer(0, error.isEmpty() ? QStringLiteral("The where clause is not one expression") : error);
        return;
    }
    StoreValues::bind(stmt, 1, feature->attributes()->attributeValue(relationship->keyField()));
    const int rc = sqlite3_step(stmt);
    // COUNT(*) returns one row even when nothing matches, so anything but a row is an error and
    // not a count of zero.
    const qint64 count = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    if (rc != SQLITE_ROW)
        error = QString::fromUtf8(sqlite3_errmsg(database()));
    sqlite3_finalize(stmt);
    answer(count, error);
}

namespace {

// The relationships a related query asks: the one the parameters name, else all of the table's.
QList<std::shared_ptr<RelationshipInfoImpl>> tftAsked(const QList<std::shared_ptr<RelationshipInfoImpl>> &all,
    const std::shared_ptr<RelatedQueryParametersImpl> &parameters)
{
    // Matched by id, so an info object from elsewhere selects this table's own copy. An id the
    // table does not have gives an empty list, and the query then completes with no results rather
    // than an error.
    if (!parameters || !parameters->relationshipInfo())
        return all;
    for (const auto &info : all) {
        if (info->id() == parameters->relationshipInfo()->id())
            return { info };
    }
    return {};
}

} // namespace

std::shared_ptr<TaskWatcherImpl> TerrikFeatureTableImpl::queryRelatedFeatures(
    const std::shared_ptr<TerrikFeatureImpl> &feature,
    const std::shared_ptr<RelatedQueryParametersImpl> &parameters)
{
    auto watcher = newWatcher();
    if (!watcher->isValid())
        return watcher;
    using Results = QList<std::shared_ptr<RelatedFeatureQueryResultImpl>>;
    const auto finish = [this, watcher](const Results &results, const QString &error) {
        end(watcher, error,
            [this, results](const QUuid &taskId) { emit queryRelatedFeaturesCompleted(taskId, results); });
    };
    // The relationships and key fields belong to this table, so a feature of another one, even one
    // with equal fields, is refused.
    if (!feature || feature->featureTable().get() != this) {
        finish({}, QStringLiteral("The feature is not a feature of this table"));
        return watcher;
    }
    const auto asked = tftAsked(m_relationships, parameters);
    // Shared between the steps, as this function may return before the last related table has
    // answered.
    auto results = std::make_shared<Results>();
    // The function captures its own pointer so that it can call the next index, which keeps it
    // alive while answers are pending. Each way of ending sets it to null; a path that forgets to
    // would leak the function with the feature and results it holds.
    auto step = std::make_shared<std::function<void(int)>>();
    QPointer<TerrikFeatureTableImpl> self(this);
    *step = [self, watcher, feature, parameters, asked, results, finish, step](int index) {
        // A cancelled query stops without calling finish, so no completion is posted for it.
        if (!self || watcher->isDone()) {
            *step = nullptr;
            return;
        }
        // Past the last relationship, the gathered results go out in a single completion. With
        // nothing asked, this is reached at once with an empty list.
        if (index >= asked.size()) {
            finish(*results, QString());
            *step = nullptr;
            return;
        }
        const auto info = asked.at(index);
        self->relatedTable(info,
            [self, watcher, feature, parameters, info, results, finish, step, index](
                const std::shared_ptr<TerrikFeatureTableImpl> &table, const QString &error) {
                // One related table that cannot be had fails the whole query, and the results
                // gathered so far are dropped.
                if (!self || !table) {
                    finish({}, error);
                    *step = nullptr;
                    return;
                }
                self->relatedFeatures(feature.get(), info, parameters, table,
                    [feature, table, info, results, finish, step, index](
                        const QList<std::shared_ptr<FeatureImpl>> &features, bool limited,
                        const QString &why) {
                        if (!why.isEmpty()) {
                            finish({}, why);
                            *step = nullptr;
                            return;
                        }
                        // Appended even when no related feature was found, so a query that
                        // succeeds has one result for each relationship asked, in their order.
                        results->append(std::make_shared<RelatedFeatureQueryResultImpl>(
                            feature, table, info, features, limited));
                        // Only continues while the walk has not been ended, because an ended one
                        // has cleared the function.
                        if (*step)
                            (*step)(index + 1);
                    });
            });
    };
    (*step)(0);
    return watcher;
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureTableImpl::queryRelatedFeatureCount(
    const std::shared_ptr<TerrikFeatureImpl> &feature,
    const std::shared_ptr<RelatedQueryParametersImpl> &parameters)
{
    auto watcher = newWatcher();
    if (!watcher->isValid())
        return watcher;
    const auto finish = [this, watcher](quint64 count, const QString &error) {
        end(watcher, error,
            [this, count](const QUuid &taskId) { emit queryRelatedFeatureCountCompleted(taskId, count); });
    };
    if (!feature || feature->featureTable().get() != this) {
        finish(0, QStringLiteral("The feature is not a feature of this table"));
        return watcher;
    }
    const auto asked = tftAsked(m_relationships, parameters);
    // Sums over the relationships: 3 rows through one and 2 through another complete with 5. A row
    // reached through both is counted twice.
    auto total = std::make_shared<quint64>(0);
    auto step = std::make_shared<std::function<void(int)>>();
    QPointer<TerrikFeatureTableImpl> self(this);
    *step = [self, watcher, feature, parameters, asked, total, finish, step](int index) {
        // Both ends meet here: a walk past the last index reports the total, while a cancelled one
        // just clears the function.
        if (!self || watcher->isDone() || index >= asked.size()) {
            if (self && !watcher->isDone())
                finish(*total, QString());
            *step = nullptr;
            return;
        }
        self->relatedCount(feature.get(), asked.at(index), parameters,
            [total, finish, step, index](qint64 count, const QString &error) {
                // An error discards the partial sum and completes with 0, so that a count is never
                // mistaken for a full one.
                if (!error.isEmpty()) {
                    finish(0, error);
                    *step = nullptr;
                    return;
                }
                *total += quint64(qMax<qint64>(0, count));
                if (*step)
                    (*step)(index + 1);
            });
    };
    (*step)(0);
    return watcher;
}

std::shared_ptr<TaskWatcherImpl> TerrikFeatureTableImpl::validateRelationshipConstraints(
    const std::shared_ptr<TerrikFeatureImpl> &feature)
{
    auto watcher = newWatcher();
    if (!watcher->isValid())
        return watcher;
    using Violation = RelationshipConstraintViolationType;
    const auto finish = [this, watcher](Violation violation, const QString &error) {
        end(watcher, error, [this, violation](const QUuid &taskId) {
            emit validateRelationshipConstraintsCompleted(taskId, violation);
        });
    };
    if (!feature || feature->featureTable().get() != this) {
        finish(Violation::RelationshipConstraintViolationTypeNone,
            QStringLiteral("The feature is not a feature of this table"));
        return watcher;
    }
    // Copied, so that the walk keeps its own list even if the schema is read again meanwhile.
    const auto asked = m_relationships;
    auto step = std::make_shared<std::function<void(int)>>();
    QPointer<TerrikFeatureTableImpl> self(this);
    *step = [self, watcher, feature, asked, finish, step](int index) {
        // Getting past the last relationship without a violation is what completes the check with
        // None.
        if (!self || watcher->isDone() || index >= asked.size()) {
            if (self && !watcher->isDone())
                finish(Violation::RelationshipConstraintViolationTypeNone, QString());
            *step = nullptr;
            return;
        }
        const auto info = asked.at(index);
        // Null parameters, so that the count covers all rows with the matching key and no where
        // clause hides any.
        self->relatedCount(
            feature.get(), info, nullptr, [info, finish, step, index](qint64 count, const QString &error) {
                // A count that fails gives None together with an error, so a receiver has to look
                // at the error signals before reading None as valid.
                if (!error.isEmpty()) {
                    finish(Violation::RelationshipConstraintViolationTypeNone, error);
                    *step = nullptr;
                } else if (info->role() == static_cast<int>(RelationshipRole::RelationshipRoleDestination)
                    && info->isComposite() && count == 0) {
                    // A composite destination needs its origin: a count of 0, which a null key
                    // also gives, makes it orphaned. Through a relationship that is not composite,
                    // 0 is accepted. The first violation ends the walk, so later relationships are
                    // not looked at.
                    finish(Violation::RelationshipConstraintViolationTypeOrphaned, QString());
                    *step = nullptr;
                } else if (info->cardinality()
                        == static_cast<int>(RelationshipCardinality::RelationshipCardinalityOneToOne)
                    && count > 1) {
                    // In a one-to-one relationship a count of 2 is a violation while 0 or 1
                    // passes. This is tested from either side.
                    finish(Violation::RelationshipConstraintViolationTypeCardinality, QString());
                    *step = nullptr;
                } else if (*step) {
                    (*step)(index + 1);
                }
            });
    };
    (*step)(0);
    return watcher;
}

void TerrikFeatureTableImpl::loadFeature(TerrikFeatureImpl *feature, const LoadAnswer &answer)
{
    if (refreshFeature(feature)) {
        // A null error tells the feature that its load succeeded.
        answer(nullptr);
        return;
    }
    answer(std::make_shared<ErrorImpl>(QStringLiteral("The feature's row cannot be read"),
        Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
}

void TerrikFeatureTableImpl::listAttachments(TerrikFeatureImpl *feature, const AttachmentsAnswer &answer)
{
    // Attachments are filed under the feature's object id, so a feature that is not stored yet has
    // none to list.
    if (!database() || !feature->isStored()) {
        answer({}, QStringLiteral("The feature is not stored"));
        return;
    }
    QList<std::shared_ptr<AttachmentImpl>> list;
    const qint64 featureId = feature->objectId();
    // Only the names, types and sizes are listed. The bytes are read later by the function that
    // storedAttachment gives each one.
    for (const auto &row : TerrikStore::attachments(database(), tableName(), featureId))
        list.append(storedAttachment(featureId, row));
    answer(list, QString());
}

std::shared_ptr<AttachmentImpl> TerrikFeatureTableImpl::storedAttachment(
    qint64 featureId, const TerrikStore::AttachmentRow &row)
{
    // Weak, so that an attachment someone keeps does not hold the table open. If the table is gone
    // or closed when the bytes are asked for, the answer is an error text.
    const std::weak_ptr<FeatureTableImpl> weak = shared_from_this();
    // Copied out of the row, because the function below can run long after the caller's row is
    // gone.
    const qint64 attachmentId = row.attachmentId;
    return std::make_shared<AttachmentImpl>(row.attachmentId, row.name, row.contentType, row.size,
        [weak, featureId, attachmentId](QObject *, const AttachmentImpl::Answer &done) {
            const auto table = std::static_pointer_cast<TerrikFeatureTableImpl>(weak.lock());
            QByteArray data;
            if (!table || !table->database()
                || !TerrikStore::attachmentData(
                    table->database(), table->tableName(), featureId, attachmentId, &data))
                done(QByteArray(), QStringLiteral("The attachment's data cannot be read"));
            else
                done(data, QString());
        });
}

void TerrikFeatureTableImpl::editAttachments(TerrikFeatureImpl *feature,
    const QList<TerrikStore::NewAttachment> &adds, const QList<qint64> &deletes, const EditAnswer &answer)
{
    if (!database() || !feature->isStored()) {
        answer({ {}, {}, QStringLiteral("The feature is not stored"), {} });
        return;
    }
    if (!feature->canEditAttachments()) {
        answer({ {}, {}, QStringLiteral("The table does not allow editing attachments"), {} });
        return;
    }
    QString error;
    QList<qint64> addedIds;
    // Adds and deletes go to the store in one call, so replacing an attachment is a single edit.
    // The object ids of the new attachments come back in addedIds.
    if (!TerrikStore::editAttachments(
            database(), tableName(), feature->objectId(), adds, deletes, &error, &addedIds)) {
        answer({ {}, {}, error.isEmpty() ? QStringLiteral("The attachments cannot be written") : error, {} });
        return;
    }
    AttachmentEdit done;
    // The ids are paired with the adds by position: two adds that got ids 41 and 42 are reported
    // as added indexes 0 and 1, with attachments 41 and 42. The second bound guards against fewer
    // ids than adds.
    for (int i = 0; i < adds.size() && i < addedIds.size(); ++i) {
        done.added.append(i);
        done.addedAttachments.append(storedAttachment(feature->objectId(),
            { addedIds.at(i), adds.at(i).name, adds.at(i).contentType, adds.at(i).data.size() }));
    }
    // Reports the deletes as they were asked for.
    done.deleted = deletes;
    answer(done);
}

void TerrikFeatureTableImpl::relate(TerrikFeatureImpl *feature,
    const std::shared_ptr<TerrikFeatureImpl> &other,
    const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo, bool relate)
{
    if (!feature || !other || !other->terrikTable())
        return;
    const auto otherTable = other->terrikTable();
    std::shared_ptr<RelationshipInfoImpl> info;
    for (const auto &candidate : qAsConst(m_relationships)) {
        // A relationship given by the caller is matched by id. Without one, the first that leads
        // to the other feature's layer is taken, so callers should name it where two layers are
        // related in more than one way.
        const bool named = relationshipInfo ? candidate->id() == relationshipInfo->id()
                                            : candidate->relatedTableId() == otherTable->serviceLayerId();
        if (named) {
            info = candidate;
            break;
        }
    }
    if (!info) {
        failWith(QStringLiteral("The features are not related through any relationship of the table"));
        return;
    }
    // The key is written on the destination side whichever feature the call came from, and the
    // origin is left unchanged. Seen from the destination, keyField and relatedKeyField swap their
    // parts, which the choices below undo.
    const bool origin = info->role() == static_cast<int>(RelationshipRole::RelationshipRoleOrigin);
    TerrikFeatureImpl *destination = origin ? other.get() : feature;
    TerrikFeatureImpl *source = origin ? feature : other.get();
    const QString destinationKey = origin ? info->relatedKeyField() : info->keyField();
    const QString originKey = origin ? info->keyField() : info->relatedKeyField();
    // Relating copies the origin's key, so an origin key of 7 puts 7 in the destination's key
    // field. Unrelating writes null there, whatever the field held before.
    const QVariant value
        = relate ? source->attributes()->attributeValue(originKey) : QVariant::fromValue(nullptr);
    destination->attributes()->replaceAttribute(destinationKey, value);
    const auto destinationTable = destination->terrikTable();
    // A stored destination is written back through its own table, which may not be this one. One
    // not stored yet only carries the new key in its attributes until it is added.
    if (destinationTable && destination->isStored())
        destinationTable->updateFeature(origin ? other : feature->shared_from_this());
}

qint64 TerrikFeatureTableImpl::currentObjectId(qint64 objectId) const
{
    qint64 id = objectId;
    // Follows an id through repeated renumbering: with 5 changed to 120 and 120 to 300, asking for
    // 5 gives 300. An id that was not renumbered is returned as it is, and the limit of 64 steps
    // ends the loop if the entries ever form a circle.
    for (int hops = 0; hops < 64 && m_renumbered.contains(id); ++hops)
        id = m_renumbered.value(id);
    return id;
}

} // namespace QGVImpl
