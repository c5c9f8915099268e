/*
 * Keeps an offline copy of a feature service in one GeoPackage file and brings it in step with the
 * service. write() builds the file from layers that takeFeatures() may have cut to an area. For a
 * sync, localEdits() and then localAttachmentEdits() turn logged edits into JSON and record in
 * SentEdits what goes out, readDelta() parses the answer, and apply() puts it into the file in one
 * transaction. Answers are matched to edits by position, so apply() needs the SentEdits of the
 * very request that was answered. Failures leave a text in *error.
 */
#include "GeodatabaseReplica.h"

#include "EditResultImpl.h"
#include "ErrorImpl.h"
#include "GeoPackageGeometry.h"
#include "GeodatabaseSyncParametersImpl.h"
#include "GeometryEngineImpl.h"
#include "GeometryImpl.h"
#include "SpatialReferenceImpl.h"
#include "SqlText.h"
#include "SqliteStatement.h"
#include "SqliteWork.h"
#include "StoreValues.h"
#include "TerrikStore.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <sqlite3.h>

#include <functional>

namespace QGVImpl {

using Qelvo::TerrikRuntime::EditOperation;

namespace {

// Runs SQL that takes no values and may hold several statements: sqlite3_exec goes through them in
// turn and stops at the first that fails. Those before it stay done unless the caller has a
// transaction or savepoint to roll back.
bool replicaExec(sqlite3 *db, const QString &sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    // The text is SQLite's own allocation, so it is copied into *error first and freed here.
    // Without a text the pointer is null, which sqlite3_free ignores.
    sqlite3_free(message);
    return false;
}

// Runs one statement with its values bound by position, so values.at(0) is ?1. SQLITE_DONE is the
// sole success, so the statement must not return rows: a SELECT that finds something would count
// as failed.
bool replicaRun(sqlite3 *db, const QString &sql, const QVariantList &values, QString *error)
{
    SqliteStatement statement(db, sql);
    if (!statement.ok()) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        StoreValues::bind(statement.get(), i + 1, values.at(i));
    if (statement.step() != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

QStringList replicaColumns(sqlite3 *db, const QString &tableName)
{
    QStringList columns;
    SqliteStatement info(db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
    StoreValues::bindText(info.get(), 1, tableName);
    while (info.step() == SQLITE_ROW)
        columns.append(info.text(0));
    return columns;
}

// Looks an attribute up whatever its case, as SQLite too ignores case in column names. The scan
// follows the map's key order, so of "ID" and "id" the first, "ID", wins. An invalid QVariant
// means that there is no such attribute.
QVariant replicaAttribute(const QVariantMap &attributes, const QString &name)
{
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QVariant();
}

// Accepts an id only when the attribute holds an integer: 12 passes, while 12.0 held as a double
// and the text "12" are refused although QVariant could convert both. A missing attribute fails
// the conversion. *objectId is written even on false, so it counts only together with true.
bool replicaObjectId(const QVariantMap &attributes, const QString &field, qint64 *objectId)
{
    const QVariant value = replicaAttribute(attributes, field);
    bool exact = false;
    *objectId = value.toLongLong(&exact);
    return exact && value.userType() != QMetaType::Double && value.userType() != QMetaType::QString;
}

// A feature's geometry; the layer's type when the service left it out. Null when it cannot be read.
std::shared_ptr<GeometryImpl> replicaGeometry(const FeatureServiceJson::Layer &layer, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    QJsonObject json = QJsonDocument::fromJson(bytes).object();
    // Bytes that name their type go to the parser as they came; otherwise the object is given the
    // layer's type and written out again.
    if (json.contains(QLatin1String("type")))
        return GeometryImpl::fromJson(QString::fromUtf8(bytes));
    json.insert(QStringLiteral("type"), FeatureServiceJson::geometryTypeName(layer.geometryType));
    return GeometryImpl::fromJson(QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
}

// Inserts the feature, or replaces the row of its object id.
bool replicaUpsert(sqlite3 *db, const GeodatabaseReplica::Table &table, const QStringList &columns,
    const FeatureServiceJson::Feature &feature, QString *error)
{
    // REPLACE drops the old row and inserts a new one, so a column left out below falls back to
    // its default and does not keep its former value. The feature must therefore carry everything
    // it is to have, in an update as well as in an add.
    const auto &layer = table.description;
    QStringList names;
    QVariantList values;
    for (const QString &column : columns) {
        if (column == QLatin1String("shape"))
            continue;
        const QVariant value = replicaAttribute(feature.attributes, column);
        if (!value.isValid())
            continue;
        names.append(SqlText::quoted(column));
        values.append(value);
    }
    if (columns.contains(QStringLiteral("shape"))) {
        QByteArray blob;
        if (!feature.geometry.isEmpty()) {
            const auto geometry = replicaGeometry(layer, feature.geometry);
            if (!geometry) {
                *error = QStringLiteral("A feature of layer %1 has a geometry that cannot be read")
                             .arg(table.layerId);
                return false;
            }
            // A layer without a known reference is written with -1; replicaFeature() reads any id
            // not above 0 back as no reference.
            blob = GeoPackageGeometry::encode(geometry->model(), layer.wkid > 0 ? layer.wkid : -1);
        }
        names.append(QStringLiteral("\"shape\""));
        // A feature without geometry gets an explicit NULL shape, so an update that brings none
        // clears the stored one.
        values.append(blob.isEmpty() ? QVariant() : QVariant(blob));
    }
    // The marks are numbered like the names, so names and values have to grow in step: three names
    // give ?1, ?2 and ?3 for values 0 to 2.
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks.append(QLatin1Char('?') + QString::number(i + 1));
    return replicaRun(db,
        QStringLiteral("INSERT OR REPLACE INTO ") + SqlText::quoted(table.tableName) + QStringLiteral(" (")
            + names.join(QLatin1String(", ")) + QStringLiteral(") VALUES (") + marks.join(QLatin1String(", "))
            + QLatin1Char(')'),
        values, error);
}

// Every feature of a new layer through one statement: all columns, unset attributes as NULL.
bool replicaInsertAll(sqlite3 *db, const GeodatabaseReplica::Table &table,
    const GeodatabaseReplica::Layer &layer, QString *error)
{
    // The parameters follow the table's column order, so a column's index in this list plus one is
    // its parameter in each row. Unlike in replicaUpsert() no column is left out, which lets one
    // prepared statement serve features with differing attributes.
    const QStringList columns = replicaColumns(db, table.tableName);
    QStringList names;
    QStringList marks;
    for (const QString &column : columns) {
        names.append(SqlText::quoted(column));
        // The size is read before the append, so the first column finds 0 and becomes ?1.
        marks.append(QLatin1Char('?') + QString::number(marks.size() + 1));
    }
    SqliteStatement insert(db,
        QStringLiteral("INSERT OR REPLACE INTO ") + SqlText::quoted(table.tableName) + QStringLiteral(" (")
            + names.join(QLatin1String(", ")) + QStringLiteral(") VALUES (") + marks.join(QLatin1String(", "))
            + QLatin1Char(')'));
    if (!insert.ok()) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    // takeFeatures() leaves one encoded shape per feature when it filtered by an extent, and no
    // shapes otherwise. Equal counts mean that each row has its shape ready; with 4 features and 0
    // shapes the geometries are parsed and encoded below.
    const bool shaped = layer.shapes.size() == layer.features.size();
    const int srsId = layer.description.wkid > 0 ? layer.description.wkid : -1;
    for (int row = 0; row < layer.features.size(); ++row) {
        const auto &feature = layer.features.at(row);
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i) != QLatin1String("shape")) {
                StoreValues::bind(insert.get(), i + 1, replicaAttribute(feature.attributes, columns.at(i)));
                continue;
            }
            QByteArray blob;
            if (shaped) {
                blob = layer.shapes.at(row);
            } else if (!feature.geometry.isEmpty()) {
                const auto geometry = replicaGeometry(layer.description, feature.geometry);
                // One geometry that cannot be read ends the insertion, and write() then rolls back
                // the rows inserted before it.
                if (!geometry) {
                    *error = QStringLiteral("A feature of layer %1 has a geometry that cannot be read")
                                 .arg(table.layerId);
                    return false;
                }
                blob = GeoPackageGeometry::encode(geometry->model(), srsId);
            }
            StoreValues::bind(insert.get(), i + 1, blob.isEmpty() ? QVariant() : QVariant(blob));
        }
        if (insert.step() != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
        // A statement that has been stepped takes new values only after a reset. Clearing the
        // bindings also lets go of the last row's values, which a reset alone keeps.
        sqlite3_reset(insert.get());
        sqlite3_clear_bindings(insert.get());
    }
    return true;
}

// A stored row in the query form; false when there is none.
bool replicaFeature(
    sqlite3 *db, const GeodatabaseReplica::Table &table, qint64 objectId, bool forAdd, QJsonObject *feature)
{
    // Builds the attributes and geometry from whatever columns the table has. Values are told
    // apart by how SQLite stored them in this row, not by the declared column type, so the same
    // field may be a number for one feature and null for the next.
    SqliteStatement row(db,
        QStringLiteral("SELECT * FROM ") + SqlText::quoted(table.tableName) + QStringLiteral(" WHERE ")
            + SqlText::quoted(table.objectIdField) + QStringLiteral(" = ?1"));
    sqlite3_bind_int64(row.get(), 1, objectId);
    if (row.step() != SQLITE_ROW)
        return false;
    QJsonObject attributes;
    QJsonObject geometry;
    for (int i = 0; i < sqlite3_column_count(row.get()); ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(row.get(), i));
        const bool isObjectId = name.compare(table.objectIdField, Qt::CaseInsensitive) == 0;
        const bool isGlobalId
            = !table.globalIdField.isEmpty() && name.compare(table.globalIdField, Qt::CaseInsensitive) == 0;
        // An add goes out without its local ids, as the service gives the feature its own. An
        // update keeps them, since they name the feature to change.
        if (forAdd && (isObjectId || isGlobalId))
            continue;
        switch (sqlite3_column_type(row.get(), i)) {
        case SQLITE_INTEGER:
            attributes.insert(name, QJsonValue(qint64(sqlite3_column_int64(row.get(), i))));
            break;
        case SQLITE_FLOAT:
            attributes.insert(name, sqlite3_column_double(row.get(), i));
            break;
        case SQLITE_TEXT:
            attributes.insert(name, row.text(i));
            break;
        case SQLITE_BLOB: {
            const QByteArray blob(static_cast<const char *>(sqlite3_column_blob(row.get(), i)),
                sqlite3_column_bytes(row.get(), i));
            GeometryModel model;
            int srsId = 0;
            // Only the shape column is tried as a geometry, and one that cannot be decoded leaves
            // the feature without a geometry member. Other blobs travel as base64 text among the
            // attributes.
            if (name == QLatin1String("shape") && GeoPackageGeometry::decode(blob, &model, &srsId)) {
                const auto shape = GeometryImpl::create(
                    model, srsId > 0 ? std::make_shared<SpatialReferenceImpl>(srsId) : nullptr);
                if (shape)
                    geometry = QJsonDocument::fromJson(shape->toJson().toUtf8()).object();
            } else if (name != QLatin1String("shape")) {
                attributes.insert(name, QString::fromLatin1(blob.toBase64()));
            }
            break;
        }
        default:
            // A NULL attribute is sent as null, so that a cleared value reaches the service; a
            // NULL shape just leaves the geometry member out.
            if (name != QLatin1String("shape"))
                attributes.insert(name, QJsonValue::Null);
            break;
        }
    }
    *feature = QJsonObject { { QStringLiteral("attributes"), attributes } };
    if (!geometry.isEmpty())
        feature->insert(QStringLiteral("geometry"), geometry);
    return true;
}

// Wraps the array in an object under "features", the form of a query answer, so that readQuery()
// can do the reading. A missing member means no features and leaves the list untouched; null or
// any other type is an error.
bool replicaFeatures(const QJsonValue &value, QList<FeatureServiceJson::Feature> *features, QString *error)
{
    if (value.isUndefined())
        return true;
    if (!value.isArray()) {
        *error = QStringLiteral("a list of features is not an array");
        return false;
    }
    FeatureServiceJson::Query query;
    if (!FeatureServiceJson::readQuery(QJsonDocument(QJsonObject { { QStringLiteral("features"), value } })
                                           .toJson(QJsonDocument::Compact),
            &query, error))
        return false;
    *features = query.features;
    return true;
}

// The service's answer to the index-th edit sent, or a failure saying it gave none.
FeatureServiceJson::EditOutcome replicaOutcomeAt(
    const QList<FeatureServiceJson::EditOutcome> &list, int index, const QString &what)
{
    // Position alone ties an answer to its edit. With three edits sent and two answers, index 2
    // gets the failure, and its edit then stays logged like a refused one.
    if (index < list.size())
        return list.at(index);
    FeatureServiceJson::EditOutcome missing;
    missing.errorMessage = QStringLiteral("The service gave no result for this %1").arg(what);
    return missing;
}

// Result objects show a successful edit by a null error, so success has to give null. A refusal
// without a text still needs an error object, or it would pass for success; hence the general
// message.
std::shared_ptr<ErrorImpl> replicaEditError(const FeatureServiceJson::EditOutcome &outcome)
{
    if (outcome.success)
        return nullptr;
    return std::make_shared<ErrorImpl>(
        outcome.errorMessage.isEmpty() ? QStringLiteral("The edit failed") : outcome.errorMessage,
        Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

// Per-layer edit answers keyed by layer id ("edit results", "attachment results"); false with *error when
// one cannot be read.
bool replicaLayerEdits(const QJsonObject &results,
    const std::function<bool(const QString &, qint64 *)> &layerKey, const QString &what,
    QMap<qint64, FeatureServiceJson::Edits> *out, QString *error)
{
    // layerKey sets *error itself when it refuses a key. Layers read before a failure stay in
    // *out, so the map counts only when true is returned.
    for (auto it = results.begin(); it != results.end(); ++it) {
        qint64 layerId = 0;
        if (!layerKey(it.key(), &layerId))
            return false;
        FeatureServiceJson::Edits edits;
        if (!it.value().isObject()
            || !FeatureServiceJson::readEdits(
                QJsonDocument(it.value().toObject()).toJson(QJsonDocument::Compact), &edits, error)) {
            // readEdits() is not asked about a value that is no object, and *error may then hold
            // text from before, so that case gets the message made here in any event. Otherwise
            // the reader's own text is kept if it gave one.
            if (error->isEmpty() || !it.value().isObject())
                *error = QStringLiteral("The %1 of layer %2 cannot be read").arg(what).arg(layerId);
            return false;
        }
        out->insert(layerId, edits);
    }
    return true;
}

// The attachment members of a delta (see the header); false with *error when one cannot be read.
bool replicaAttachmentDelta(const QJsonObject &object,
    const std::function<bool(const QString &, qint64 *)> &layerKey, GeodatabaseReplica::Delta *delta,
    QString *error)
{
    // Both members may be absent, but if present they must be objects: toObject() turns anything
    // else into an empty object, which would then look like an answer without attachment news.
    const QJsonValue resultsValue = object.value(QStringLiteral("attachmentResults"));
    const QJsonValue changesValue = object.value(QStringLiteral("attachmentChanges"));
    if ((!resultsValue.isUndefined() && !resultsValue.isObject())
        || (!changesValue.isUndefined() && !changesValue.isObject())) {
        *error = QStringLiteral("The delta's attachment results or changes are not an object");
        return false;
    }
    if (!replicaLayerEdits(resultsValue.toObject(), layerKey, QStringLiteral("attachment results"),
            &delta->attachmentResults, error))
        return false;
    const QJsonObject changes = changesValue.toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        qint64 layerId = 0;
        if (!layerKey(it.key(), &layerId))
            return false;
        // toObject() gives an empty object for a wrong type, and toArray() an empty array, so the
        // types are tested below before the contents are used.
        const QJsonObject layer = it.value().toObject();
        const QJsonValue adds = layer.value(QStringLiteral("adds"));
        const QJsonValue deletes = layer.value(QStringLiteral("deletes"));
        const QString unread
            = QStringLiteral("The attachment changes of layer %1 cannot be read").arg(layerId);
        if (!it.value().isObject() || (!adds.isUndefined() && !adds.isArray())
            || (!deletes.isUndefined() && !deletes.isArray())) {
            *error = unread;
            return false;
        }
        // Attachment ids must be zero or more, as replicaSettleAttachments() parks files under
        // negative ids. The feature id may be any whole number.
        const auto key = [](const QJsonObject &entry, GeodatabaseReplica::AttachmentKey *read) {
            return FeatureServiceJson::integer(entry.value(QStringLiteral("feature")), &read->featureId)
                && FeatureServiceJson::integer(entry.value(QStringLiteral("id")), &read->attachmentId)
                && read->attachmentId >= 0;
        };
        GeodatabaseReplica::AttachmentChanges change;
        for (const QJsonValue &value : adds.toArray()) {
            const QJsonObject entry = value.toObject();
            GeodatabaseReplica::AttachmentKey where;
            const QJsonValue name = entry.value(QStringLiteral("name"));
            const QJsonValue contentType = entry.value(QStringLiteral("contentType"));
            const QJsonValue data = entry.value(QStringLiteral("data"));
            // Decoding stops at the first wrong character, so a damaged file fails the delta and
            // is not stored in part. Data of no length still passes, as an empty file.
            const auto bytes = QByteArray::fromBase64Encoding(
                data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!value.isObject() || !key(entry, &where) || !name.isString()
                || !(contentType.isString() || contentType.isUndefined()) || !data.isString() || !bytes) {
                *error = unread;
                return false;
            }
            change.adds.append(
                { where.featureId, { where.attachmentId, name.toString(), contentType.toString(), *bytes } });
        }
        for (const QJsonValue &value : deletes.toArray()) {
            GeodatabaseReplica::AttachmentKey where;
            if (!value.isObject() || !key(value.toObject(), &where)) {
                *error = unread;
                return false;
            }
            change.deletes.append(where);
        }
        delta->attachmentChanges.insert(layerId, change);
    }
    return true;
}

} // namespace

// Fills the layer with the features that meet the extent, together with their encoded shapes.
// layer->description must be set before, as it gives the reference and the geometry type. The list
// passed in must not be layer->features itself, which is emptied first. Without an extent, or for
// a table without geometry, the features are taken over unfiltered and shapes stays empty, which
// leaves the encoding to replicaInsertAll().
void GeodatabaseReplica::takeFeatures(Layer *layer, const QList<FeatureServiceJson::Feature> &features,
    const std::shared_ptr<GeometryImpl> &extent)
{
    layer->features.clear();
    layer->shapes.clear();
    const auto &description = layer->description;
    if (!extent || !description.hasGeometry) {
        layer->features = features;
        return;
    }
    auto *engine = GeometryEngineImpl::instance();
    const auto spatialReference
        = description.wkid > 0 ? std::make_shared<SpatialReferenceImpl>(description.wkid) : nullptr;
    // The extent is projected once to the layer's reference, rather than each feature to that of
    // the extent. It is used as it stands when either reference is unknown or both are the same.
    auto area = extent;
    if (spatialReference && area->spatialReference() && area->spatialReference()->wkid() != description.wkid)
        area = engine->project(area, spatialReference);
    if (!area)
        return;
    const int srsId = description.wkid > 0 ? description.wkid : -1;
    for (const auto &feature : features) {
        auto geometry = replicaGeometry(description, feature.geometry);
        // A geometry that names no reference is taken to be in the layer's. It is given that one
        // so that the test below compares both sides in the same system.
        if (geometry && !geometry->spatialReference() && spatialReference)
            geometry = GeometryImpl::create(geometry->model(), spatialReference);
        // With an extent, a feature whose geometry is missing or unreadable is dropped, as there
        // is no telling where it lies.
        if (!geometry || !engine->intersects(area, geometry))
            continue;
        // Both lists grow together, so shapes.at(n) belongs to features.at(n): 10 features of
        // which 4 meet the area leave 4 and 4, and replicaInsertAll() sees from the equal counts
        // that the shapes are ready.
        layer->features.append(feature);
        layer->shapes.append(GeoPackageGeometry::encode(geometry->model(), srsId));
    }
}

// Creates the file with the first layer, opens it again and adds the rest in one transaction: the
// other layers' tables, the single qgv_geodatabase row, the attachment log if one is wanted, then
// the features. A failure undoes that transaction; the file itself was created before it and is
// not removed by the rollback.
bool GeodatabaseReplica::write(
    const QString &path, const Info &info, const QList<Layer> &layers, QString *error)
{
    if (layers.isEmpty()) {
        *error = QStringLiteral("The service has no layers to take offline");
        return false;
    }
    // Table names come from the service: each must be a name of its own.
    QStringList names;
    // SQLite compares table names without regard to case, and the three prefixes belong to this
    // file's own tables, to GeoPackage's and to SQLite's. Layers 3 and 7 both named Roads become
    // Roads and Roads_7; layer 5 named gpkg_x becomes layer_5. The names are appended in the order
    // of the layers, so names.at(i) goes with layers.at(i) below.
    for (const auto &layer : layers) {
        QString name = layer.description.name.trimmed();
        if (name.isEmpty() || name.startsWith(QLatin1String("qgv_"), Qt::CaseInsensitive)
            || name.startsWith(QLatin1String("gpkg_"), Qt::CaseInsensitive)
            || name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            name = QStringLiteral("layer_%1").arg(layer.description.id);
        while (names.contains(name, Qt::CaseInsensitive))
            name += QStringLiteral("_%1").arg(layer.description.id);
        names.append(name);
    }
    if (!TerrikStore::create(path, names.first(), layers.first().description, error))
        return false;
    // Takes the text of a failing ROLLBACK, so that *error keeps the cause.
    QString ignored;
    const auto db = open(path, error);
    if (!db)
        return false;
    sqlite3 *raw = db.get();
    // GDAL and other GeoPackage readers know the file by its application id.
    if (!replicaExec(
            raw, QStringLiteral("PRAGMA application_id = 1196444487; PRAGMA user_version = 10300"), error)
        || !replicaExec(raw, QStringLiteral("BEGIN"), error))
        return false;
    // From here on each step runs only while ok holds, so the first failure keeps its text in
    // *error and leads to the rollback below.
    bool ok = true;
    // Starts at 1, because TerrikStore::create() has already set up the first layer.
    for (int i = 1; ok && i < layers.size(); ++i)
        ok = TerrikStore::addLayer(raw, names.at(i), layers.at(i).description, error);
    // The service's address is stored without user info and query, so neither ends up in the file.
    // sync_enabled follows from the sync model: 0 gives 0, anything else 1. An empty extent is
    // stored as NULL.
    ok = ok
        && replicaExec(raw,
            QStringLiteral("CREATE TABLE qgv_geodatabase (service_url TEXT, sync_model INTEGER, sync_enabled "
                           "INTEGER, sync_id TEXT, generate_extent TEXT, generation INTEGER, "
                           "attachment_sync_direction INTEGER)"),
            error)
        && replicaRun(raw, QStringLiteral("INSERT INTO qgv_geodatabase VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
            { info.serviceUrl.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), info.syncModel,
                info.syncModel != 0 ? 1 : 0, info.syncId.toString(),
                info.extentJson.isEmpty() ? QVariant() : QVariant(info.extentJson), info.generation,
                info.attachmentSyncDirection },
            error);
    // Attachment edits are logged only where they are to be sent.
    if (ok && (info.attachmentSyncDirection == 1 || info.attachmentSyncDirection == 2))
        ok = TerrikStore::createAttachmentEditLog(raw, error);
    // Puts together the same facts that tables() reads from a finished file, here from the
    // descriptions at hand.
    for (int i = 0; ok && i < layers.size(); ++i) {
        Table table;
        table.tableName = names.at(i);
        table.layerId = layers.at(i).description.id;
        table.objectIdField = layers.at(i).description.objectIdField;
        table.globalIdField = layers.at(i).description.globalIdField;
        table.description = layers.at(i).description;
        ok = replicaInsertAll(raw, table, layers.at(i), error);
    }
    // A COMMIT that fails can leave the transaction open, so it is rolled back like any failed
    // step.
    if (!ok || !replicaExec(raw, QStringLiteral("COMMIT"), error)) {
        replicaExec(raw, QStringLiteral("ROLLBACK"), &ignored);
        return false;
    }
    return true;
}

// Parses the whole answer without touching a database, so a malformed one is refused before
// apply() changes a row. Layers are keyed by their id as text, such as "12". On false *delta may
// be partly filled and must not be used.
bool GeodatabaseReplica::readDelta(const QByteArray &bytes, Delta *delta, QString *error)
{
    *delta = Delta();
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError || !document.isObject()) {
        *error = QStringLiteral("The delta is not a JSON object");
        return false;
    }
    const QJsonObject object = document.object();
    // A service reports its own failure as a JSON object too, which without this test would read
    // as a delta with nothing in it.
    const QString serviceError = FeatureServiceJson::serviceError(bytes);
    if (!serviceError.isEmpty()) {
        *error = serviceError;
        return false;
    }
    // A missing generation leaves the value Delta starts with. A negative one is refused, because
    // apply() takes a value below 0 to mean that there is no generation to store.
    if (object.contains(QStringLiteral("generation"))
        && (!FeatureServiceJson::integer(object.value(QStringLiteral("generation")), &delta->generation)
            || delta->generation < 0)) {
        *error = QStringLiteral("The delta's generation is not a whole number of zero or more");
        return false;
    }
    // The key is handed to integer() as a JSON string, since object keys are text. The lambda sets
    // *error itself, so its callers just return false; the message quotes at most 40 characters of
    // the key.
    const auto layerKey = [error](const QString &key, qint64 *layerId) {
        if (FeatureServiceJson::integer(QJsonValue(key), layerId) && *layerId >= 0)
            return true;
        *error = QStringLiteral("The delta names a layer that is not a layer id: %1").arg(key.left(40));
        return false;
    };
    const QJsonValue editResults = object.value(QStringLiteral("editResults"));
    if (!editResults.isUndefined() && !editResults.isObject()) {
        *error = QStringLiteral("The delta's edit results are not an object");
        return false;
    }
    // An absent member becomes an empty object here and adds no results.
    if (!replicaLayerEdits(
            editResults.toObject(), layerKey, QStringLiteral("edit results"), &delta->editResults, error))
        return false;
    const QJsonValue changesValue = object.value(QStringLiteral("changes"));
    if (!changesValue.isUndefined() && !changesValue.isObject()) {
        *error = QStringLiteral("The delta's changes are not an object");
        return false;
    }
    const QJsonObject changes = changesValue.toObject();
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        qint64 layerId = 0;
        if (!layerKey(it.key(), &layerId))
            return false;
        if (!it.value().isObject()) {
            *error = QStringLiteral("The changes of layer %1 are not an object").arg(layerId);
            return false;
        }
        const QJsonObject layer = it.value().toObject();
        Changes change;
        if (!replicaFeatures(layer.value(QStringLiteral("adds")), &change.adds, error)
            || !replicaFeatures(layer.value(QStringLiteral("updates")), &change.updates, error))
            return false;
        const QJsonValue deletes = layer.value(QStringLiteral("deletes"));
        if (!deletes.isUndefined() && !deletes.isArray()) {
            *error = QStringLiteral("The deletes of layer %1 are not an array").arg(layerId);
            return false;
        }
        const QJsonArray ids = deletes.toArray();
        // One entry that is not a whole number fails the delta. Passing over it would keep a
        // feature in the file that the service has dropped.
        for (const QJsonValue &id : ids) {
            qint64 objectId = 0;
            if (!FeatureServiceJson::integer(id, &objectId)) {
                *error = QStringLiteral("A delete of layer %1 is not an object id").arg(layerId);
                return false;
            }
            change.deletes.append(objectId);
        }
        delta->changes.insert(layerId, change);
    }
    return replicaAttachmentDelta(object, layerKey, delta, error);
}

// Opens existing files only: without the create flag a missing file is an error and no empty
// database appears in its place. The connection closes when the last shared_ptr goes, and
// sqlite3_close_v2 puts that off until statements still open on it are finalized.
std::shared_ptr<sqlite3> GeodatabaseReplica::open(const QString &path, QString *error)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Owned before rc is looked at, since SQLite as a rule returns a handle even when opening
    // fails, and that one has to be closed too. The message below is read from it while db still
    // holds it.
    std::shared_ptr<sqlite3> db(raw, [](sqlite3 *d) { sqlite3_close_v2(d); });
    if (rc != SQLITE_OK) {
        *error = QStringLiteral("Cannot open the geodatabase %1: %2")
                     .arg(QFileInfo(path).fileName(), QString::fromUtf8(sqlite3_errmsg(raw)));
        return nullptr;
    }
    // Makes error codes name their detailed kind. SQLITE_OK, SQLITE_ROW and SQLITE_DONE, which the
    // code here compares with, stay the same.
    sqlite3_extended_result_codes(raw, 1);
    // Views, triggers and other parts of the file's schema can then no longer call
    // application-defined functions unless those were registered as innocuous.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Turns off the SQL features that can corrupt a database file on purpose, such as writing to
    // the schema table through writable_schema.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    SqliteWork::bound(raw);
    // Waits up to 5 seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(raw, 5000);
    return db;
}

// Reads the single row that write() stored; a file without it is refused. The later columns are
// asked for one at a time, because a missing column fails the preparation of the whole statement
// that names it, and in one SELECT it would take the other values down with it.
bool GeodatabaseReplica::readInfo(sqlite3 *db, Info *info, QString *error)
{
    SqliteStatement row(db,
        QStringLiteral(
            "SELECT service_url, sync_model, sync_id, generate_extent FROM qgv_geodatabase LIMIT 1"));
    if (row.step() != SQLITE_ROW) {
        *error = QStringLiteral("The file is not a geodatabase");
        return false;
    }
    info->serviceUrl = QUrl(row.text(0));
    info->syncModel = sqlite3_column_int(row.get(), 1);
    info->syncId = QUuid::fromString(row.text(2));
    info->extentJson = row.text(3);
    // A missing column and a NULL in it both read as 0. apply() adds the column when it first has
    // a generation to store.
    SqliteStatement generation(db, QStringLiteral("SELECT generation FROM qgv_geodatabase LIMIT 1"));
    info->generation = generation.step() == SQLITE_ROW ? sqlite3_column_int64(generation.get(), 0) : 0;
    // Files made before the direction was kept have no column: their attachments do not sync.
    SqliteStatement attachments(
        db, QStringLiteral("SELECT attachment_sync_direction FROM qgv_geodatabase LIMIT 1"));
    const int direction = attachments.step() == SQLITE_ROW ? sqlite3_column_int(attachments.get(), 0) : 0;
    // Directions run from 0 to 2, so a stored 7, for instance, counts as 0.
    info->attachmentSyncDirection = direction >= 0 && direction <= 2 ? direction : 0;
    return true;
}

// Lists the layers in the order in which they entered the file. A failure gives an empty list too,
// so callers must look at *error, which is not cleared here and should be empty beforehand, as
// apply() sees to.
QList<GeodatabaseReplica::Table> GeodatabaseReplica::tables(sqlite3 *db, QString *error)
{
    QList<Table> tables;
    SqliteStatement rows(db,
        QStringLiteral("SELECT table_name, service_layer_id, object_id_field, global_id_field, description "
                       "FROM qgv_layers ORDER BY rowid"));
    if (!rows.ok()) {
        *error = QStringLiteral("The geodatabase has no readable layer list");
        return tables;
    }
    while (rows.step() == SQLITE_ROW) {
        Table table;
        table.tableName = rows.text(0);
        table.layerId = sqlite3_column_int64(rows.get(), 1);
        table.objectIdField = rows.text(2);
        table.globalIdField = rows.text(3);
        QString ignored;
        // A description that cannot be read does not drop the layer: the table name, the layer id
        // and the id fields come from columns of their own.
        FeatureServiceJson::readLayer(rows.text(4).toUtf8(), &table.description, &ignored);
        // Without a table name or an object id field no row could be addressed, so such an entry
        // is passed over.
        if (!table.tableName.isEmpty() && !table.objectIdField.isEmpty())
            tables.append(table);
    }
    return tables;
}

// Returns the ids in ascending order and passes over values not stored as integers. When reading
// fails midway the ids found so far are returned with *error set, so *error alone tells a partial
// list from a full one.
QList<qint64> GeodatabaseReplica::objectIds(sqlite3 *db, const Table &table, QString *error)
{
    QList<qint64> ids;
    SqliteStatement rows(db,
        QStringLiteral("SELECT ") + SqlText::quoted(table.objectIdField) + QStringLiteral(" FROM ")
            + SqlText::quoted(table.tableName) + QStringLiteral(" ORDER BY 1"));
    if (!rows.ok()) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return ids;
    }
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        if (sqlite3_column_type(rows.get(), 0) == SQLITE_INTEGER)
            ids.append(sqlite3_column_int64(rows.get(), 0));
    }
    if (rc != SQLITE_DONE)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    return ids;
}

// Stores files of one feature, all or none. It uses a savepoint rather than BEGIN because apply()
// reaches it, through replicaTakeAttachments(), inside its own transaction, where a second BEGIN
// would fail. With no transaction open the savepoint acts as one, and RELEASE commits it.
bool GeodatabaseReplica::addAttachments(sqlite3 *db, const QString &tableName, qint64 featureId,
    const QList<Attachment> &attachments, QString *error)
{
    QString ignored;
    if (!replicaExec(db, QStringLiteral("SAVEPOINT qgv_taken_attachments"), error))
        return false;
    for (const auto &attachment : attachments) {
        SqliteStatement insert(
            db, QStringLiteral("INSERT INTO qgv_attachments VALUES (?1, ?2, ?3, ?4, ?5, ?6)"));
        StoreValues::bindText(insert.get(), 1, tableName);
        sqlite3_bind_int64(insert.get(), 2, featureId);
        sqlite3_bind_int64(insert.get(), 3, attachment.id);
        StoreValues::bindText(insert.get(), 4, attachment.name);
        StoreValues::bindText(insert.get(), 5, attachment.contentType);
        // An empty file is still a file: zero bytes, not NULL.
        sqlite3_bind_blob64(insert.get(), 6, attachment.data.constData(),
            sqlite3_uint64(attachment.data.size()), SQLITE_TRANSIENT);
        if (insert.step() != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            // ROLLBACK TO undoes the inserts but leaves the savepoint on the stack, so RELEASE has
            // to follow. A failure of either goes into ignored, which keeps the insert's text in
            // *error.
            replicaExec(db,
                QStringLiteral("ROLLBACK TO qgv_taken_attachments; RELEASE qgv_taken_attachments"), &ignored);
            return false;
        }
    }
    return replicaExec(db, QStringLiteral("RELEASE qgv_taken_attachments"), error);
}

// Turns the logged feature edits into adds, updates and deletes and notes their ids in *sent in
// the same order. With adds 101 and 102 sent, the answer at index 1 of the service's adds belongs
// to 102. For this to hold the lists in *sent must be empty on entry. The log is only read here:
// apply() clears an entry once the service has accepted it.
QJsonObject GeodatabaseReplica::localEdits(sqlite3 *db, const Table &table, SentEdits *sent)
{
    QJsonArray adds, updates, deletes;
    for (const auto &edit : TerrikStore::edits(db, table.tableName)) {
        // A deleted feature has no row left to read, so the id from the log is sent alone.
        if (edit.operation == EditOperation::EditOperationDelete) {
            deletes.append(QJsonValue(edit.featureId));
            sent->deletes.append(edit.featureId);
            continue;
        }
        const bool add = edit.operation == EditOperation::EditOperationAdd;
        QJsonObject feature;
        // An edit whose row is missing is left out of the JSON and of *sent alike; noting it in
        // just one of them would shift the answers of the edits after it.
        if (!replicaFeature(db, table, edit.featureId, add, &feature))
            continue;
        (add ? adds : updates).append(feature);
        (add ? sent->adds : sent->updates).append(edit.featureId);
    }
    return QJsonObject { { QStringLiteral("adds"), adds }, { QStringLiteral("updates"), updates },
        { QStringLiteral("deletes"), deletes } };
}

// Must run after localEdits() with the same *sent, as it points into the adds listed there. Each
// edit goes into the JSON and into *sent in step. One that is passed over is not noted in *sent
// and therefore gets no outcome in apply().
QJsonObject GeodatabaseReplica::localAttachmentEdits(sqlite3 *db, const Table &table, SentEdits *sent)
{
    QJsonArray adds, deletes;
    for (const auto &edit : TerrikStore::attachmentEdits(db, table.tableName)) {
        const EditOperation feature = TerrikStore::editOf(db, table.tableName, edit.featureId);
        // A feature gone here (its add undone by a delete) has nothing the service could take.
        SqliteStatement owner(db,
            QStringLiteral("SELECT 1 FROM ") + SqlText::quoted(table.tableName) + QStringLiteral(" WHERE ")
                + SqlText::quoted(table.objectIdField) + QStringLiteral(" = ?1"));
        sqlite3_bind_int64(owner.get(), 1, edit.featureId);
        // A feature deleted here needs no edits for its files: localEdits() sends its delete, and
        // apply() clears the attachment edits once the service has accepted that.
        if (feature == EditOperation::EditOperationDelete || owner.step() != SQLITE_ROW)
            continue;
        if (edit.operation == EditOperation::EditOperationDelete) {
            deletes.append(QJsonObject { { QStringLiteral("feature"), QJsonValue(edit.featureId) },
                { QStringLiteral("id"), QJsonValue(edit.attachmentId) } });
            sent->attachmentDeletes.append({ edit.featureId, edit.attachmentId });
            continue;
        }
        QJsonObject entry;
        // A feature added here is named by its add in this sync, as the service gives it its id only then.
        if (feature == EditOperation::EditOperationAdd) {
            // The index counts within the adds of this sync: with 101 and 102 in sent->adds, a
            // file of 102 says featureAdd 1. A feature whose add was not sent has no index, so its
            // file is held back with it.
            const int index = sent->adds.indexOf(edit.featureId);
            if (index < 0)
                continue;
            entry.insert(QStringLiteral("featureAdd"), index);
        } else {
            entry.insert(QStringLiteral("feature"), QJsonValue(edit.featureId));
        }
        QByteArray data;
        const auto rows = TerrikStore::attachments(db, table.tableName, edit.featureId);
        const auto row
            = std::find_if(rows.cbegin(), rows.cend(), [&edit](const TerrikStore::AttachmentRow &candidate) {
                  return candidate.attachmentId == edit.attachmentId;
              });
        // Name and type come from the list of rows, the bytes from a read of their own. If either
        // is missing there is no file to send, so the edit goes neither into the JSON nor into
        // *sent.
        if (row == rows.cend()
            || !TerrikStore::attachmentData(db, table.tableName, edit.featureId, edit.attachmentId, &data))
            continue;
        entry.insert(QStringLiteral("name"), row->name);
        entry.insert(QStringLiteral("contentType"), row->contentType);
        entry.insert(QStringLiteral("data"), QString::fromLatin1(data.toBase64()));
        adds.append(entry);
        sent->attachmentAdds.append({ edit.featureId, edit.attachmentId });
    }
    // An empty object, in place of two empty lists, tells the caller that there is nothing to
    // send.
    if (adds.isEmpty() && deletes.isEmpty())
        return QJsonObject();
    return QJsonObject { { QStringLiteral("adds"), adds }, { QStringLiteral("deletes"), deletes } };
}

namespace {

// True for a logged add as well as for a logged delete, as either means that the service has yet
// to hear of the local state. A file that keeps no attachment log has no such edits, and its log
// table must not be queried.
bool replicaAttachmentLogged(sqlite3 *db, const QString &tableName, qint64 featureId, qint64 attachmentId)
{
    if (!TerrikStore::tracksAttachmentEdits(db))
        return false;
    SqliteStatement select(db,
        QStringLiteral("SELECT 1 FROM qgv_attachment_edits WHERE table_name = ?1 AND feature_id = ?2 AND "
                       "attachment_id = ?3"));
    StoreValues::bindText(select.get(), 1, tableName);
    sqlite3_bind_int64(select.get(), 2, featureId);
    sqlite3_bind_int64(select.get(), 3, attachmentId);
    return select.step() == SQLITE_ROW;
}

// Gives a stored attachment another id, with its logged add.
bool replicaMoveAttachment(
    sqlite3 *db, const QString &tableName, qint64 featureId, qint64 from, qint64 to, QString *error)
{
    // Both updates bind the same four values, so the file and its log entry go to the new id ?4
    // together. Only a logged add moves: a logged deletion has to keep the id by which the service
    // knows the file.
    const QVariantList values { tableName, featureId, from, to };
    return replicaRun(db,
               QStringLiteral("UPDATE qgv_attachments SET attachment_id = ?4 WHERE table_name = ?1 AND "
                              "feature_id = ?2 AND attachment_id = ?3"),
               values, error)
        && (!TerrikStore::tracksAttachmentEdits(db)
            || replicaRun(db,
                QStringLiteral("UPDATE qgv_attachment_edits SET attachment_id = ?4 WHERE table_name = ?1 AND "
                               "feature_id = ?2 AND attachment_id = ?3 AND operation = 'add'"),
                values, error));
}

// An id after every attachment of the table.
qint64 replicaFreshAttachmentId(sqlite3 *db, const QString &tableName)
{
    // The inner MAX finds nothing in a table without files and is negative when only parked ones
    // are there; the outer MAX with 0 lifts both cases, so the result is 1. Ids 4 and 9 give 10.
    // It looks at the whole table, not at one feature.
    SqliteStatement select(db,
        QStringLiteral("SELECT MAX(COALESCE(MAX(attachment_id), 0), 0) + 1 FROM qgv_attachments WHERE "
                       "table_name = ?1"));
    StoreValues::bindText(select.get(), 1, tableName);
    return select.step() == SQLITE_ROW ? sqlite3_column_int64(select.get(), 0) : 1;
}

// Frees an id for the service's attachment: a local add that holds it moves on to a fresh id (it is still to
// be sent), anything else there is an old copy and goes.
bool replicaVacate(
    sqlite3 *db, const QString &tableName, qint64 featureId, qint64 attachmentId, QString *error)
{
    // An id that nobody holds falls through to the DELETE, which then removes nothing and still
    // counts as success.
    if (replicaAttachmentLogged(db, tableName, featureId, attachmentId))
        return replicaMoveAttachment(
            db, tableName, featureId, attachmentId, replicaFreshAttachmentId(db, tableName), error);
    return replicaRun(db,
        QStringLiteral(
            "DELETE FROM qgv_attachments WHERE table_name = ?1 AND feature_id = ?2 AND attachment_id = ?3"),
        { tableName, featureId, attachmentId }, error);
}

// What became of the attachment edits sent: an added file takes the service's id and leaves the log, a
// refused one stays logged under a fresh local id; a deletion the service made leaves the log. The outcomes
// join the results of their features (a feature without one gets an update result to carry them).
bool replicaSettleAttachments(sqlite3 *db, const GeodatabaseReplica::Table &table,
    const GeodatabaseReplica::SentEdits &sent, const FeatureServiceJson::Edits &answer,
    const QHash<qint64, qint64> &moved, QList<std::shared_ptr<FeatureEditResultImpl>> *layerResults,
    QString *error)
{
    // Runs after apply() has renumbered the added features, so their files are looked up under the
    // new feature id from moved; a feature not in moved keeps its own. The answer at index n
    // belongs to the n-th edit sent, and a missing answer counts as a refusal.
    const auto outcome = [](const QList<FeatureServiceJson::EditOutcome> &list, int index) {
        return replicaOutcomeAt(list, index, QStringLiteral("attachment"));
    };
    // Keeps the features in the order in which they were first met, which the hash does not, so
    // that the carriers below are appended in that order.
    QList<qint64> owners;
    QHash<qint64, QList<std::shared_ptr<EditResultImpl>>> outcomes;
    const auto note = [&](qint64 featureId, const std::shared_ptr<EditResultImpl> &result) {
        if (!outcomes.contains(featureId))
            owners.append(featureId);
        outcomes[featureId].append(result);
    };
    // Parked first, so that no new id meets one not yet moved.
    const auto parked = [](int index) { return -1000000000LL - index; };
    // Two files with local ids 1 and 2 may get 2 and 1 from the service. Moving the first straight
    // to 2 would meet the second; parked at -1000000000 and -1000000001, both have left their old
    // ids before the next loop hands out the new ones.
    for (int i = 0; i < sent.attachmentAdds.size(); ++i) {
        const auto &add = sent.attachmentAdds.at(i);
        if (!replicaMoveAttachment(db, table.tableName, moved.value(add.featureId, add.featureId),
                add.attachmentId, parked(i), error))
            return false;
    }
    for (int i = 0; i < sent.attachmentAdds.size(); ++i) {
        const qint64 featureId
            = moved.value(sent.attachmentAdds.at(i).featureId, sent.attachmentAdds.at(i).featureId);
        const auto result = outcome(answer.adds, i);
        // objectId is the attachment's id here, as answers for files have the same form as those
        // for features. A success without a usable id is handled like a refusal, since there is no
        // id to store the file under.
        if (result.success && result.objectId >= 0) {
            // The order matters: the target id is freed, the file moves there with its logged add,
            // and only then is the log entry deleted, under its new id.
            if (!replicaVacate(db, table.tableName, featureId, result.objectId, error)
                || !replicaMoveAttachment(db, table.tableName, featureId, parked(i), result.objectId, error)
                || !replicaRun(db,
                    QStringLiteral(
                        "DELETE FROM qgv_attachment_edits WHERE table_name = ?1 AND feature_id = ?2 "
                        "AND attachment_id = ?3 AND operation = 'add'"),
                    { table.tableName, featureId, result.objectId }, error))
                return false;
            note(featureId,
                std::make_shared<EditResultImpl>(
                    EditOperation::EditOperationAdd, result.objectId, result.globalId, nullptr));
            continue;
        }
        // The file may not stay at its parked id, because the next sync parks its own files from
        // the same value downwards.
        const qint64 fresh = replicaFreshAttachmentId(db, table.tableName);
        if (!replicaMoveAttachment(db, table.tableName, featureId, parked(i), fresh, error))
            return false;
        note(featureId,
            std::make_shared<EditResultImpl>(
                EditOperation::EditOperationAdd, fresh, QString(), replicaEditError(result)));
    }
    for (int i = 0; i < sent.attachmentDeletes.size(); ++i) {
        const auto &removed = sent.attachmentDeletes.at(i);
        const auto result = outcome(answer.deletes, i);
        // A refused deletion keeps its log entry, so the next sync sends it again; its result
        // below carries the error.
        if (result.success
            && !replicaRun(db,
                QStringLiteral(
                    "DELETE FROM qgv_attachment_edits WHERE table_name = ?1 AND feature_id = ?2 AND "
                    "attachment_id = ?3 AND operation = 'delete'"),
                { table.tableName, removed.featureId, removed.attachmentId }, error))
            return false;
        note(removed.featureId,
            std::make_shared<EditResultImpl>(EditOperation::EditOperationDelete, removed.attachmentId,
                result.globalId, replicaEditError(result)));
    }
    for (const qint64 featureId : qAsConst(owners)) {
        // The result of an accepted add already carries the service's id, the same one that moved
        // gave for its files, so the two meet here.
        const auto known = std::find_if(layerResults->begin(), layerResults->end(),
            [featureId](const std::shared_ptr<FeatureEditResultImpl> &result) {
                return result->objectId() == featureId;
            });
        if (known != layerResults->end()) {
            (*known)->setAttachmentResults((*known)->attachmentResults() + outcomes.value(featureId));
            continue;
        }
        // The null error refers to the feature, which had no edit of its own in this sync; errors
        // of its files sit in the attachment results.
        auto carrier = std::make_shared<FeatureEditResultImpl>(
            EditOperation::EditOperationUpdate, featureId, QString(), nullptr);
        carrier->setAttachmentResults(outcomes.value(featureId));
        layerResults->append(carrier);
    }
    return true;
}

// The service's attachment changes: files of features this file has, unless edited here since.
bool replicaTakeAttachments(sqlite3 *db, const GeodatabaseReplica::Table &table,
    const GeodatabaseReplica::AttachmentChanges &changes, QString *error)
{
    for (const auto &add : changes.adds) {
        SqliteStatement owner(db,
            QStringLiteral("SELECT 1 FROM ") + SqlText::quoted(table.tableName) + QStringLiteral(" WHERE ")
                + SqlText::quoted(table.objectIdField) + QStringLiteral(" = ?1"));
        sqlite3_bind_int64(owner.get(), 1, add.first);
        // A file whose feature is not in this table, such as one left out by the extent, is passed
        // over without an error.
        if (owner.step() != SQLITE_ROW
            || replicaAttachmentLogged(db, table.tableName, add.first, add.second.id))
            continue;
        // The id has no logged edit at this point, so replicaVacate() deletes any old copy and the
        // new file takes its place. The same add delivered twice thus leaves one file.
        if (!replicaVacate(db, table.tableName, add.first, add.second.id, error)
            || !GeodatabaseReplica::addAttachments(db, table.tableName, add.first, { add.second }, error))
            return false;
    }
    for (const auto &removed : changes.deletes) {
        if (replicaAttachmentLogged(db, table.tableName, removed.featureId, removed.attachmentId))
            continue;
        if (!replicaRun(db,
                QStringLiteral("DELETE FROM qgv_attachments WHERE table_name = ?1 AND feature_id = ?2 AND "
                               "attachment_id = ?3"),
                { table.tableName, removed.featureId, removed.attachmentId }, error))
            return false;
    }
    return true;
}

} // namespace

// Goes through the file's layers in one transaction. For each, accepted adds get their service
// ids, updates and deletes are settled, then the attachment edits, and after that the service's
// own changes are taken; the generation comes last. Layers of the delta that the file does not
// have are ignored. db must have no transaction open, as BEGIN would fail. *results is set only
// after the commit, so a failure leaves it as it was.
bool GeodatabaseReplica::apply(sqlite3 *db, const Delta &delta, const QHash<qint64, SentEdits> &sent,
    QList<std::shared_ptr<SyncLayerResultImpl>> *results, QString *error)
{
    // tables() reports a failure by its text alone, so it gets a string known to be empty; the
    // caller's *error might already hold something.
    QString unread;
    const QList<Table> layers = tables(db, &unread);
    if (!unread.isEmpty()) {
        *error = unread;
        return false;
    }
    QString ignored;
    // Takes the write lock at once. After a plain BEGIN the lock would be asked for at the first
    // write, and a busy file would show up only in the middle of the work.
    if (!replicaExec(db, QStringLiteral("BEGIN IMMEDIATE"), error))
        return false;
    // The rollback reports into ignored, which leaves the failed step's text in *error.
    const auto fail = [db, &ignored]() {
        replicaExec(db, QStringLiteral("ROLLBACK"), &ignored);
        return false;
    };
    // An import reports what it applied; a sync what became of the edits it sent.
    const bool importing = sent.isEmpty();
    QList<std::shared_ptr<SyncLayerResultImpl>> made;
    for (const Table &table : layers) {
        QList<std::shared_ptr<FeatureEditResultImpl>> layerResults;
        // value() gives empty lists for a layer that sent nothing, so the loops over its edits do
        // not run.
        const SentEdits edits = sent.value(table.layerId);
        const FeatureServiceJson::Edits answer = delta.editResults.value(table.layerId);
        const auto outcome = [](const QList<FeatureServiceJson::EditOutcome> &list, int index) {
            return replicaOutcomeAt(list, index, QStringLiteral("edit"));
        };
        // Adds take the service's ids in two steps, so that no add's new id meets another's old one.
        QList<qint64> parked;
        // Leads from local to service ids for accepted adds, because the attachment edits in sent
        // still name their features by the local id.
        QHash<qint64, qint64> moved;
        // Local adds 1 and 2 may be given 2 and 3. Renumbering 1 to 2 directly would meet the row
        // still at 2, so they go to -1000000000 and -1000000001 first, and the second loop takes
        // them to 2 and 3.
        for (int i = 0; i < edits.adds.size(); ++i) {
            const auto result = outcome(answer.adds, i);
            const qint64 local = edits.adds.at(i);
            // A refused add keeps its local id and its log entry, so the next sync sends it again.
            // It still takes a place in parked, which the second loop reads by the same index as
            // edits.adds.
            if (!result.success || result.objectId < 0) {
                layerResults.append(std::make_shared<FeatureEditResultImpl>(
                    EditOperation::EditOperationAdd, local, QString(), replicaEditError(result)));
                parked.append(local);
                continue;
            }
            const qint64 temporary = -1000000000LL - i;
            if (!TerrikStore::renumber(db, table.tableName, table.objectIdField, local, temporary, error))
                return fail();
            parked.append(temporary);
        }
        for (int i = 0; i < edits.adds.size(); ++i) {
            const auto result = outcome(answer.adds, i);
            if (!result.success || result.objectId < 0)
                continue;
            // clearEdit() is given the new id, so it has to come after the renumbering.
            if (!TerrikStore::renumber(
                    db, table.tableName, table.objectIdField, parked.at(i), result.objectId, error)
                || !TerrikStore::clearEdit(db, table.tableName, result.objectId, error))
                return fail();
            // The add went out without its global id, so the one the service gave replaces what is
            // stored. This needs a global id field in the table and a value in the answer.
            if (!table.globalIdField.isEmpty() && !result.globalId.isEmpty()
                && !replicaRun(db,
                    QStringLiteral("UPDATE ") + SqlText::quoted(table.tableName) + QStringLiteral(" SET ")
                        + SqlText::quoted(table.globalIdField) + QStringLiteral(" = ?1 WHERE ")
                        + SqlText::quoted(table.objectIdField) + QStringLiteral(" = ?2"),
                    { result.globalId, result.objectId }, error))
                return fail();
            // Only accepted adds are entered; a refused one keeps its id, and moved.value() falls
            // back to that.
            moved.insert(edits.adds.at(i), result.objectId);
            layerResults.append(std::make_shared<FeatureEditResultImpl>(
                EditOperation::EditOperationAdd, result.objectId, result.globalId, nullptr));
        }
        const auto settle = [&](EditOperation operation, const QList<qint64> &ids,
                                const QList<FeatureServiceJson::EditOutcome> &outcomes) {
            for (int i = 0; i < ids.size(); ++i) {
                const auto result = outcome(outcomes, i);
                // Only an accepted edit leaves the log. A refused one is reported with its error
                // and stays to be sent again, without failing the rest.
                if (result.success && !TerrikStore::clearEdit(db, table.tableName, ids.at(i), error))
                    return false;
                layerResults.append(std::make_shared<FeatureEditResultImpl>(
                    operation, ids.at(i), result.globalId, replicaEditError(result)));
            }
            return true;
        };
        // Attachments come after the feature edits, as they need moved filled in and add their
        // outcomes to the feature results made before.
        if (!settle(EditOperation::EditOperationUpdate, edits.updates, answer.updates)
            || !settle(EditOperation::EditOperationDelete, edits.deletes, answer.deletes)
            || !replicaSettleAttachments(
                db, table, edits, delta.attachmentResults.value(table.layerId), moved, &layerResults, error))
            return fail();
        // A feature the service deleted takes its files with it, and their edits.
        for (int i = 0; i < edits.deletes.size(); ++i) {
            // A refused delete leaves the files and their logged edits alone.
            if (outcome(answer.deletes, i).success
                && (!TerrikStore::clearAttachmentEdit(db, table.tableName, edits.deletes.at(i), -1, error)
                    || !replicaRun(db,
                        QStringLiteral(
                            "DELETE FROM qgv_attachments WHERE table_name = ?1 AND feature_id = ?2"),
                        { table.tableName, edits.deletes.at(i) }, error)))
                return fail();
        }

        // Taken after the settling above: an accepted edit has left the log by now and no longer
        // holds back the service's version of its feature, while a refused one still does.
        const auto changes = delta.changes.constFind(table.layerId);
        if (changes != delta.changes.constEnd()) {
            // Read once per layer, as replicaUpsert() needs the list for each feature.
            const QStringList columns = replicaColumns(db, table.tableName);
            const auto take = [&](const QList<FeatureServiceJson::Feature> &features,
                                  EditOperation operation) {
                for (const auto &feature : features) {
                    qint64 objectId = 0;
                    // Without a whole-number id the row could neither be checked against the log
                    // nor replaced, so the error ends in a rollback of the entire delta.
                    if (!replicaObjectId(feature.attributes, table.objectIdField, &objectId)) {
                        *error = QStringLiteral("A feature of layer %1 has no object id").arg(table.layerId);
                        return false;
                    }
                    // A row edited here since keeps its edit: the next sync sends it.
                    if (TerrikStore::editOf(db, table.tableName, objectId)
                        != EditOperation::EditOperationUnknown)
                        continue;
                    // Adds and updates both go through the upsert, so an add of a feature already
                    // here or an update of one not held is no error.
                    if (!replicaUpsert(db, table, columns, feature, error))
                        return false;
                    if (importing)
                        layerResults.append(std::make_shared<FeatureEditResultImpl>(operation, objectId,
                            replicaAttribute(feature.attributes, table.globalIdField).toString(), nullptr));
                }
                return true;
            };
            if (!take(changes->adds, EditOperation::EditOperationAdd)
                || !take(changes->updates, EditOperation::EditOperationUpdate))
                return fail();
            for (qint64 objectId : changes->deletes) {
                // An edited row outlives the service's deletion for the same reason as in take().
                if (TerrikStore::editOf(db, table.tableName, objectId) != EditOperation::EditOperationUnknown)
                    continue;
                // The files and their logged edits go with the row, or they would remain without a
                // feature to belong to. Deleting a row that is not here changes nothing and is no
                // error.
                if (!replicaRun(db,
                        QStringLiteral("DELETE FROM ") + SqlText::quoted(table.tableName)
                            + QStringLiteral(" WHERE ") + SqlText::quoted(table.objectIdField)
                            + QStringLiteral(" = ?1"),
                        { objectId }, error)
                    || !replicaRun(db,
                        QStringLiteral(
                            "DELETE FROM qgv_attachments WHERE table_name = ?1 AND feature_id = ?2"),
                        { table.tableName, objectId }, error)
                    || !TerrikStore::clearAttachmentEdit(db, table.tableName, objectId, -1, error))
                    return fail();
                if (importing)
                    layerResults.append(std::make_shared<FeatureEditResultImpl>(
                        EditOperation::EditOperationDelete, objectId, QString(), nullptr));
            }
        }
        // Comes after the feature changes, because replicaTakeAttachments() passes over files
        // whose feature is missing: a feature added by this same delta is already in the table
        // here.
        const auto attachmentChanges = delta.attachmentChanges.constFind(table.layerId);
        if (attachmentChanges != delta.attachmentChanges.constEnd()
            && !replicaTakeAttachments(db, table, *attachmentChanges, error))
            return fail();
        // A layer is listed even without feature results when edits were sent for it or the delta
        // names changes to it; an untouched layer is left out.
        if (!layerResults.isEmpty() || changes != delta.changes.constEnd()
            || attachmentChanges != delta.attachmentChanges.constEnd() || sent.contains(table.layerId))
            made.append(std::make_shared<SyncLayerResultImpl>(table.layerId, table.tableName, layerResults));
    }
    // Written in the same transaction as the changes, so the stored generation moves on only
    // together with them. A negative value means that the delta named none, and the stored one
    // stays.
    if (delta.generation >= 0) {
        // A file without the column gets it now, within the transaction, so a rollback takes the
        // column away again.
        if (!replicaColumns(db, QStringLiteral("qgv_geodatabase")).contains(QStringLiteral("generation"))
            && !replicaExec(
                db, QStringLiteral("ALTER TABLE qgv_geodatabase ADD COLUMN generation INTEGER"), error))
            return fail();
        if (!replicaRun(db, QStringLiteral("UPDATE qgv_geodatabase SET generation = ?1"),
                { delta.generation }, error))
            return fail();
    }
    // A failed commit can leave the transaction open; fail() closes it, so the connection can
    // begin another one.
    if (!replicaExec(db, QStringLiteral("COMMIT"), error))
        return fail();
    *results = made;
    return true;
}

} // namespace QGVImpl
