/*
 * Reads and writes the qgv_ bookkeeping tables of a store through a caller's SQLite connection:
 * layer descriptions, relationships, attachments and the logs of local edits. create() makes a new
 * file and hands its open transaction to createTables() and addLayer(), while the other functions
 * work on a store that is already open. The edit log holds the net change per feature, so
 * logEdit() looks at the earlier entry before it writes. Attachment edits are logged just when
 * their own log table exists, which createAttachmentEditLog() adds. Functions that can fail return
 * false and put the reason in error, which has to be a valid pointer.
 */
#include "TerrikStore.h"

#include "GeoPackageGeometry.h"
#include "RelationshipInfoImpl.h"
#include "SqlText.h"
#include "SqliteStatement.h"
#include "StoreValues.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <sqlite3.h>

namespace QGVImpl {

using Qelvo::TerrikRuntime::EditOperation;
using Qelvo::TerrikRuntime::FieldType;
using Qelvo::TerrikRuntime::GeometryType;

namespace {

// Runs one or more statements separated by semicolons, with no values bound, so names put into the
// text must be quoted beforehand. Execution stops at the first statement that fails, and outside a
// transaction the ones before it stay in effect.
bool storeExec(sqlite3 *db, const QString &sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = QString::fromUtf8(message ? message : sqlite3_errmsg(db));
    // SQLite allocated the message, so it has to be given back through SQLite's own free, which
    // accepts null. The text was copied into error before this.
    sqlite3_free(message);
    return false;
}

// The reverse of operationName() for text read from the logs. The comparison is case-sensitive,
// and unfamiliar or empty text becomes Unknown instead of an error.
EditOperation storeOperation(const QString &name)
{
    if (name == QLatin1String("add"))
        return EditOperation::EditOperationAdd;
    if (name == QLatin1String("update"))
        return EditOperation::EditOperationUpdate;
    if (name == QLatin1String("delete"))
        return EditOperation::EditOperationDelete;
    return EditOperation::EditOperationUnknown;
}

} // namespace

// These words are stored in the logs and matched literally in SQL (editAttachments() looks for
// 'add'), so changing one would leave existing stores with entries that are no longer recognized.
QString TerrikStore::operationName(EditOperation operation)
{
    switch (operation) {
    case EditOperation::EditOperationAdd:
        return QStringLiteral("add");
    case EditOperation::EditOperationUpdate:
        return QStringLiteral("update");
    case EditOperation::EditOperationDelete:
        return QStringLiteral("delete");
    // A null string stands for an operation that has no stored word; storeOperation() turns it
    // back into Unknown.
    default:
        return QString();
    }
}

// Can be run again on a store that has the tables, because each statement has IF NOT EXISTS. A
// table that is already there keeps its old columns, so a column added here would not reach
// existing stores. The inserts below give their values by position and depend on this column
// order. The attachment edit log is left out on purpose of its being optional: its presence is
// what switches that tracking on.
bool TerrikStore::createTables(sqlite3 *db, QString *error)
{
    return storeExec(db,
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS qgv_layers(table_name TEXT PRIMARY KEY, service_layer_id INTEGER, "
            "object_id_field TEXT, global_id_field TEXT, type_id_field TEXT, subtype_field TEXT, "
            "has_attachments INTEGER, description TEXT);"
            "CREATE TABLE IF NOT EXISTS qgv_relationships(id INTEGER, name TEXT, origin_table TEXT, "
            "destination_table TEXT, origin_key TEXT, destination_key TEXT, cardinality TEXT, "
            "composite INTEGER);"
            "CREATE TABLE IF NOT EXISTS qgv_attachments(table_name TEXT, feature_id INTEGER, "
            "attachment_id INTEGER, name TEXT, content_type TEXT, data BLOB);"
            "CREATE TABLE IF NOT EXISTS qgv_edits(table_name TEXT, feature_id INTEGER, operation TEXT, "
            "edit_time TEXT);"),
        error);
}

// Makes the file, its GeoPackage tables, the qgv_ tables and the first layer in one transaction.
// The WAL switch stands before BEGIN because SQLite cannot change to that mode inside a
// transaction.
bool TerrikStore::create(
    const QString &path, const QString &tableName, const FeatureServiceJson::Layer &layer, QString *error)
{
    // The open flags below would also accept an existing file, so this check is what keeps
    // create() from writing into a store that is already there.
    if (QFileInfo::exists(path)) {
        *error = QStringLiteral("The store file exists already");
        return false;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        *error = QStringLiteral("Cannot make the store: ") + QString::fromUtf8(sqlite3_errmsg(db));
        // SQLite usually hands out a connection even when opening fails, and it must be closed.
        // The message belongs to that connection, so it is read before the close.
        sqlite3_close(db);
        return false;
    }
    // Each way out after a successful open goes through this, so the connection is closed once.
    // Closing while the transaction is still open rolls it back, which is how a failure further
    // down drops the tables made so far.
    const auto done = [db](bool ok) {
        sqlite3_close(db);
        return ok;
    };
    // Readers on the core's workers read while the cache is written.
    if (!storeExec(db, QStringLiteral("PRAGMA journal_mode=WAL"), error)
        || !storeExec(db, QStringLiteral("BEGIN"), error)
        || !storeExec(db,
            QStringLiteral(
                "CREATE TABLE gpkg_spatial_ref_sys(srs_name TEXT NOT NULL, srs_id INTEGER PRIMARY KEY, "
                "organization TEXT NOT NULL, organization_coordsys_id INTEGER NOT NULL, definition TEXT NOT "
                "NULL, description TEXT);"
                "CREATE TABLE gpkg_contents(table_name TEXT PRIMARY KEY, data_type TEXT NOT NULL, identifier "
                "TEXT UNIQUE, description TEXT DEFAULT '', last_change DATETIME, min_x DOUBLE, min_y DOUBLE, "
                "max_x DOUBLE, max_y DOUBLE, srs_id INTEGER);"
                "CREATE TABLE gpkg_geometry_columns(table_name TEXT NOT NULL, column_name TEXT NOT NULL, "
                "geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL, m TINYINT "
                "NOT "
                "NULL, PRIMARY KEY (table_name, column_name));"
                "INSERT INTO gpkg_spatial_ref_sys VALUES ('Undefined cartesian SRS', -1, 'NONE', -1, "
                "'undefined', NULL);"
                "INSERT INTO gpkg_spatial_ref_sys VALUES ('Undefined geographic SRS', 0, 'NONE', 0, "
                "'undefined', NULL);"),
            error)
        || !createTables(db, error))
        return done(false);

    // Runs inside the transaction begun above, so the layer's table and the rows that describe it
    // are committed together or not at all.
    if (!addLayer(db, tableName, layer, error))
        return done(false);
    return done(storeExec(db, QStringLiteral("COMMIT"), error));
}

// Creates the layer's table and registers it in the GeoPackage tables, qgv_layers and
// qgv_relationships. It opens no transaction itself, so the caller needs one if a failure halfway
// is to leave nothing behind; create() provides it. A table name already in use makes the CREATE
// TABLE fail.
bool TerrikStore::addLayer(
    sqlite3 *db, const QString &tableName, const FeatureServiceJson::Layer &layer, QString *error)
{
    // A layer without a positive wkid uses -1, the undefined cartesian entry that create()
    // inserts. With wkid 4326, srsId is 4326 and the step below makes sure that a row named
    // EPSG:4326 exists.
    const int srsId = layer.wkid > 0 ? layer.wkid : -1;
    if (layer.wkid > 0) {
        // OR IGNORE lets several layers share a reference system: srs_id is the primary key, so a
        // second layer with the same wkid keeps the first row instead of failing. The parameter ?2
        // fills both srs_id and the organization's id.
        SqliteStatement srs(db,
            QStringLiteral(
                "INSERT OR IGNORE INTO gpkg_spatial_ref_sys VALUES (?1, ?2, 'EPSG', ?2, 'undefined', "
                "NULL)"));
        srs.bindText(1, QStringLiteral("EPSG:") + QString::number(layer.wkid));
        srs.bindInteger(2, layer.wkid);
        if (srs.step() != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
    }

    QStringList columns;
    for (const auto &field : layer.fields) {
        // The layer's objectIdField decides which column is the id, whatever type that field
        // declares. Any other field declared as OID is skipped, so the table gets no second id
        // column. If objectIdField is "FID", an integer field FID becomes the OID column and a
        // field OLD_ID of type OID gets no column.
        const FieldType type = field.name == layer.objectIdField ? FieldType::FieldTypeOID : field.type;
        if (type == FieldType::FieldTypeOID && field.name != layer.objectIdField)
            continue;
        columns.append(SqlText::quoted(field.name) + QLatin1Char(' ') + StoreValues::columnType(type));
    }
    if (layer.hasGeometry)
        columns.append(SqlText::quoted(QStringLiteral("shape")) + QStringLiteral(" BLOB"));
    // Table and column names cannot be bound as parameters, so they go into the text quoted; this
    // keeps names with spaces or quotation marks working.
    if (!storeExec(db,
            QStringLiteral("CREATE TABLE ") + SqlText::quoted(tableName) + QStringLiteral(" (")
                + columns.join(QLatin1String(", ")) + QLatin1Char(')'),
            error))
        return false;

    {
        // The table name also serves as the identifier, a column declared UNIQUE, so two
        // registered tables cannot share it. The time is written in UTC with milliseconds.
        SqliteStatement contents(db,
            QStringLiteral(
                "INSERT INTO gpkg_contents(table_name, data_type, identifier, srs_id, last_change) "
                "VALUES (?1, ?2, ?1, ?3, strftime('%Y-%m-%dT%H:%M:%fZ','now'))"));
        contents.bindText(1, tableName);
        contents.bindText(2, layer.hasGeometry ? QStringLiteral("features") : QStringLiteral("attributes"));
        contents.bindInteger(3, srsId);
        if (contents.step() != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
    }
    // A table without geometry is still read as a feature table here: the plain tables want "features".
    if (!layer.hasGeometry) {
        SqliteStatement features(
            db, QStringLiteral("UPDATE gpkg_contents SET data_type = 'features' WHERE table_name = ?1"));
        features.bindText(1, tableName);
        if (features.step() != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
    }
    if (layer.hasGeometry) {
        // The column name 'shape' must stay the same as the one given to the geometry column in
        // the CREATE TABLE above, since readers find the geometry through this row.
        SqliteStatement geometry(
            db, QStringLiteral("INSERT INTO gpkg_geometry_columns VALUES (?1, 'shape', ?2, ?3, ?4, ?5)"));
        geometry.bindText(1, tableName);
        geometry.bindText(2, GeoPackageGeometry::typeName(layer.geometryType));
        geometry.bindInteger(3, srsId);
        geometry.bindInteger(4, layer.hasZ ? 1 : 0);
        geometry.bindInteger(5, layer.hasM ? 1 : 0);
        if (geometry.step() != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
    }
    {
        // The separate columns hold what is needed for lookups, and the last one keeps the layer's
        // whole JSON, so details without a column of their own can still be read back from the
        // description.
        SqliteStatement row(
            db, QStringLiteral("INSERT INTO qgv_layers VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
        row.bindText(1, tableName);
        row.bindInteger(2, layer.id);
        row.bindText(3, layer.objectIdField);
        row.bindText(4, layer.globalIdField);
        row.bindText(5, layer.typeIdField);
        row.bindText(6, layer.subtypeField);
        row.bindInteger(7, layer.hasAttachments ? 1 : 0);
        row.bindText(8, QString::fromUtf8(QJsonDocument(layer.json).toJson(QJsonDocument::Compact)));
        if (row.step() != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
    }
    // A layer describes a relationship from its own side, while the row is stored as origin and
    // destination, so names and keys are swapped for a destination layer. The other side is
    // written as its service layer id in text form. If table "trees" is the destination, with
    // keyField "park_id", relatedKeyField "id" and relatedTableId 3, the row gets origin "3" with
    // key "id" and destination "trees" with key "park_id".
    for (const auto &relationship : layer.relationships) {
        SqliteStatement row(
            db, QStringLiteral("INSERT INTO qgv_relationships VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"));
        const QString other = QString::number(relationship.relatedTableId);
        row.bindInteger(1, relationship.id);
        row.bindText(2, relationship.name);
        row.bindText(3, relationship.origin ? tableName : other);
        row.bindText(4, relationship.origin ? other : tableName);
        row.bindText(5, relationship.origin ? relationship.keyField : relationship.relatedKeyField);
        row.bindText(6, relationship.origin ? relationship.relatedKeyField : relationship.keyField);
        row.bindText(7, relationship.cardinality);
        row.bindInteger(8, relationship.composite ? 1 : 0);
        if (row.step() != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
    }
    return true;
}

// Fills row just when the layer is found; on failure it is left as it was. The two failures have
// different messages: one for a query that cannot be prepared, as when qgv_layers does not exist,
// and one for a table without a description.
bool TerrikStore::readLayer(sqlite3 *db, const QString &tableName, LayerRow *row, QString *error)
{
    SqliteStatement select(db,
        QStringLiteral(
            "SELECT table_name, service_layer_id, object_id_field, global_id_field, type_id_field, "
            "subtype_field, has_attachments, description FROM qgv_layers WHERE table_name = ?1"));
    if (!select.ok()) {
        *error = QStringLiteral("The file is no Terrik store: ") + QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    select.bindText(1, tableName);
    if (select.step() != SQLITE_ROW) {
        *error = QStringLiteral("The store describes no layer table named ") + tableName;
        return false;
    }
    row->tableName = select.text(0);
    row->serviceLayerId = sqlite3_column_int64(select.get(), 1);
    row->objectIdField = select.text(2);
    row->globalIdField = select.text(3);
    row->typeIdField = select.text(4);
    row->subtypeField = select.text(5);
    row->hasAttachments = sqlite3_column_int(select.get(), 6) != 0;
    // The JSON goes back to UTF-8 bytes, the form in which QJsonDocument parses it.
    row->description = select.text(7).toUtf8();
    return true;
}

// Finds rows with the table on either side, so a caller has to compare originTable and
// destinationTable to learn its role. The far side may be a service layer id in text form, as
// addLayer() writes it. An empty list can mean no relationships or a query that failed.
QList<TerrikStore::RelationshipRow> TerrikStore::relationships(sqlite3 *db, const QString &tableName)
{
    QList<RelationshipRow> rows;
    SqliteStatement select(db,
        QStringLiteral("SELECT id, name, origin_table, destination_table, origin_key, destination_key, "
                       "cardinality, composite FROM qgv_relationships WHERE origin_table = ?1 OR "
                       "destination_table = ?1 ORDER BY id"));
    select.bindText(1, tableName);
    while (select.step() == SQLITE_ROW) {
        RelationshipRow row;
        row.id = sqlite3_column_int64(select.get(), 0);
        row.name = select.text(1);
        row.originTable = select.text(2);
        row.destinationTable = select.text(3);
        row.originKey = select.text(4);
        row.destinationKey = select.text(5);
        row.cardinality = select.text(6);
        row.composite = sqlite3_column_int(select.get(), 7) != 0;
        rows.append(row);
    }
    return rows;
}

// One row is enough because logEdit() keeps at most one per feature. Unknown is returned both when
// nothing is logged and when the stored word is not recognized.
EditOperation TerrikStore::editOf(sqlite3 *db, const QString &tableName, qint64 featureId)
{
    SqliteStatement select(
        db, QStringLiteral("SELECT operation FROM qgv_edits WHERE table_name = ?1 AND feature_id = ?2"));
    select.bindText(1, tableName);
    select.bindInteger(2, featureId);
    return select.step() == SQLITE_ROW ? storeOperation(select.text(0)) : EditOperation::EditOperationUnknown;
}

// Merges a new edit with the one logged before, so that the log holds what remains to be sent. An
// add followed by an update stays "add" with a new time; an add followed by a delete leaves no
// entry; an update followed by a delete becomes "delete".
bool TerrikStore::logEdit(
    sqlite3 *db, const QString &tableName, qint64 featureId, EditOperation operation, QString *error)
{
    // This must be read before clearEdit() below removes the entry it depends on.
    const EditOperation before = editOf(db, tableName, featureId);
    EditOperation after = operation;
    if (before == EditOperation::EditOperationAdd) {
        // The service never saw the feature: deleting it leaves nothing to send, updating it is still an add.
        if (operation == EditOperation::EditOperationDelete)
            return clearEdit(db, tableName, featureId, error);
        after = EditOperation::EditOperationAdd;
    }
    // The table has no key that would replace an old entry, so it is deleted first; otherwise a
    // feature edited twice would have two rows. The delete and the insert are separate statements,
    // and a caller who needs both or neither has to run them in a transaction.
    if (!clearEdit(db, tableName, featureId, error))
        return false;
    SqliteStatement insert(db,
        QStringLiteral("INSERT INTO qgv_edits VALUES (?1, ?2, ?3, strftime('%Y-%m-%dT%H:%M:%fZ','now'))"));
    insert.bindText(1, tableName);
    insert.bindInteger(2, featureId);
    insert.bindText(3, operationName(after));
    if (insert.step() != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// Ordered by rowid, which follows the latest edit and not the first: logEdit() deletes and inserts
// again, so a feature that is edited once more moves to the end.
QList<TerrikStore::EditRow> TerrikStore::edits(sqlite3 *db, const QString &tableName)
{
    QList<EditRow> rows;
    SqliteStatement select(db,
        QStringLiteral("SELECT feature_id, operation, edit_time FROM qgv_edits WHERE table_name = ?1 "
                       "ORDER BY rowid"));
    select.bindText(1, tableName);
    while (select.step() == SQLITE_ROW) {
        EditRow row;
        row.featureId = sqlite3_column_int64(select.get(), 0);
        row.operation = storeOperation(select.text(1));
        // The stored text ends in Z and has milliseconds, so this format yields a UTC time; text
        // it cannot parse gives an invalid QDateTime.
        row.editTime = QDateTime::fromString(select.text(2), Qt::ISODateWithMs);
        rows.append(row);
    }
    return rows;
}

// Having no entry to delete counts as success, which logEdit() relies on for a feature's first
// edit.
bool TerrikStore::clearEdit(sqlite3 *db, const QString &tableName, qint64 featureId, QString *error)
{
    SqliteStatement remove(
        db, QStringLiteral("DELETE FROM qgv_edits WHERE table_name = ?1 AND feature_id = ?2"));
    remove.bindText(1, tableName);
    remove.bindInteger(2, featureId);
    if (remove.step() != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// Moves a row to a new id together with its log entries and attachments, which refer to it by
// number. For 5 to 12, a row that already has id 12 is deleted, row 5 becomes 12, and the entries
// under 5 follow. The statements run one by one without a transaction of their own, so the caller
// has to supply one for them to succeed or fail as a whole.
bool TerrikStore::renumber(sqlite3 *db, const QString &tableName, const QString &objectIdField, qint64 from,
    qint64 to, QString *error)
{
    // More than a shortcut: with equal ids the first statement below would delete the very row
    // that is to be kept.
    if (from == to)
        return true;
    // The order matters, as the row holding the new id has to go before the update assigns that
    // id. In the first statement ?1 = ?1 holds for every number, so it does not narrow the delete.
    const QStringList statements {
        QStringLiteral("DELETE FROM ") + SqlText::quoted(tableName) + QStringLiteral(" WHERE ")
            + SqlText::quoted(objectIdField) + QStringLiteral(" = ?2 AND ?1 = ?1"),
        QStringLiteral("UPDATE ") + SqlText::quoted(tableName) + QStringLiteral(" SET ")
            + SqlText::quoted(objectIdField) + QStringLiteral(" = ?2 WHERE ") + SqlText::quoted(objectIdField)
            + QStringLiteral(" = ?1"),
        QStringLiteral("UPDATE qgv_edits SET feature_id = ?2 WHERE feature_id = ?1 AND table_name = ?3"),
        QStringLiteral(
            "UPDATE qgv_attachments SET feature_id = ?2 WHERE feature_id = ?1 AND table_name = ?3"),
    };
    QStringList all = statements;
    // The attachment log may not exist, and preparing an update on a missing table would fail the
    // whole renumbering.
    if (tracksAttachmentEdits(db))
        all.append(QStringLiteral(
            "UPDATE qgv_attachment_edits SET feature_id = ?2 WHERE feature_id = ?1 AND table_name = ?3"));
    for (const QString &sql : qAsConst(all)) {
        SqliteStatement statement(db, sql);
        statement.bindInteger(1, from);
        statement.bindInteger(2, to);
        // The count is the highest parameter number in the statement. The first two carry the
        // table name in their text and stop at ?2, so there is no third parameter to bind.
        if (sqlite3_bind_parameter_count(statement.get()) >= 3)
            statement.bindText(3, tableName);
        if (statement.step() != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            return false;
        }
    }
    return true;
}

// The existence of the table is itself the setting, so it is stored in the file and needs no
// separate flag.
bool TerrikStore::tracksAttachmentEdits(sqlite3 *db)
{
    SqliteStatement select(db,
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'qgv_attachment_edits'"));
    return select.step() == SQLITE_ROW;
}

// From this call on, editAttachments() logs its changes. Attachments already in the store get no
// entries, so they count as known to the service.
bool TerrikStore::createAttachmentEditLog(sqlite3 *db, QString *error)
{
    return storeExec(db,
        QStringLiteral("CREATE TABLE IF NOT EXISTS qgv_attachment_edits(table_name TEXT, feature_id INTEGER, "
                       "attachment_id INTEGER, operation TEXT, edit_time TEXT)"),
        error);
}

// Entries come in the order they were logged. A store that does not track attachment edits gives
// an empty list, just like one with nothing to send.
QList<TerrikStore::AttachmentEditRow> TerrikStore::attachmentEdits(sqlite3 *db, const QString &tableName)
{
    QList<AttachmentEditRow> rows;
    if (!tracksAttachmentEdits(db))
        return rows;
    SqliteStatement select(db,
        QStringLiteral("SELECT feature_id, attachment_id, operation FROM qgv_attachment_edits WHERE "
                       "table_name = ?1 ORDER BY rowid"));
    select.bindText(1, tableName);
    while (select.step() == SQLITE_ROW) {
        AttachmentEditRow row;
        row.featureId = sqlite3_column_int64(select.get(), 0);
        row.attachmentId = sqlite3_column_int64(select.get(), 1);
        row.operation = storeOperation(select.text(2));
        rows.append(row);
    }
    return rows;
}

// Removes the entry of one attachment, or with attachmentId -1 all entries of the feature. The ids
// given by editAttachments() start at 1, so -1 does not clash with them. Without a log there is
// nothing to clear, which counts as success.
bool TerrikStore::clearAttachmentEdit(
    sqlite3 *db, const QString &tableName, qint64 featureId, qint64 attachmentId, QString *error)
{
    if (!tracksAttachmentEdits(db))
        return true;
    SqliteStatement remove(db,
        QStringLiteral("DELETE FROM qgv_attachment_edits WHERE table_name = ?1 AND feature_id = ?2 AND "
                       "(?3 = -1 OR attachment_id = ?3)"));
    remove.bindText(1, tableName);
    remove.bindInteger(2, featureId);
    remove.bindInteger(3, attachmentId);
    if (remove.step() != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// DISTINCT gives a feature with several attachments one place in the list.
QList<qint64> TerrikStore::attachmentOwners(sqlite3 *db, const QString &tableName)
{
    QList<qint64> owners;
    SqliteStatement select(db,
        QStringLiteral("SELECT DISTINCT feature_id FROM qgv_attachments WHERE table_name = ?1 ORDER BY "
                       "feature_id"));
    select.bindText(1, tableName);
    while (select.step() == SQLITE_ROW)
        owners.append(sqlite3_column_int64(select.get(), 0));
    return owners;
}

// Asks SQLite for the length of the data instead of the data itself, so listing large attachments
// does not copy their bytes; attachmentData() fetches those for a single attachment.
QList<TerrikStore::AttachmentRow> TerrikStore::attachments(
    sqlite3 *db, const QString &tableName, qint64 featureId)
{
    QList<AttachmentRow> rows;
    SqliteStatement select(db,
        QStringLiteral("SELECT attachment_id, name, content_type, length(data) FROM qgv_attachments WHERE "
                       "table_name = ?1 AND feature_id = ?2 ORDER BY attachment_id"));
    select.bindText(1, tableName);
    select.bindInteger(2, featureId);
    while (select.step() == SQLITE_ROW) {
        AttachmentRow row;
        row.attachmentId = sqlite3_column_int64(select.get(), 0);
        row.name = select.text(1);
        row.contentType = select.text(2);
        row.size = sqlite3_column_int64(select.get(), 3);
        rows.append(row);
    }
    return rows;
}

// Copies the bytes, because SQLite's pointer is valid no longer than the statement's current row.
// An attachment with no bytes returns true with an empty array, so the return value and not the
// size tells whether the row was found. When it is false, data is unchanged.
bool TerrikStore::attachmentData(
    sqlite3 *db, const QString &tableName, qint64 featureId, qint64 attachmentId, QByteArray *data)
{
    SqliteStatement select(db,
        QStringLiteral("SELECT data FROM qgv_attachments WHERE table_name = ?1 AND feature_id = ?2 AND "
                       "attachment_id = ?3"));
    select.bindText(1, tableName);
    select.bindInteger(2, featureId);
    select.bindInteger(3, attachmentId);
    if (select.step() != SQLITE_ROW)
        return false;
    *data = QByteArray(static_cast<const char *>(sqlite3_column_blob(select.get(), 0)),
        sqlite3_column_bytes(select.get(), 0));
    return true;
}

// Applies all adds and deletes or none. A savepoint is used because, unlike BEGIN, it also works
// inside a transaction the caller has open; without one it acts as a transaction itself.
bool TerrikStore::editAttachments(sqlite3 *db, const QString &tableName, qint64 featureId,
    const QList<NewAttachment> &adds, const QList<qint64> &deletes, QString *error, QList<qint64> *addedIds)
{
    QList<qint64> ids;
    if (!storeExec(db, QStringLiteral("SAVEPOINT qgv_attachment_edits"), error))
        return false;
    // The message is read first, since the rollback that follows would replace the connection's
    // last error. ROLLBACK TO undoes the changes but leaves the savepoint open, so RELEASE is
    // needed to end it. A failure of the rollback is dropped in favour of the first reason.
    const auto fail = [db, error](const QString &why) {
        *error = why.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(db)) : why;
        QString ignored;
        storeExec(
            db, QStringLiteral("ROLLBACK TO qgv_attachment_edits; RELEASE qgv_attachment_edits"), &ignored);
        return false;
    };
    // Adds first, so that a new attachment never takes the id of one deleted in the same edit.
    for (const auto &add : adds) {
        // Ids are counted per table and not per feature: if the highest in the table is 7, two
        // adds get 8 and 9, whichever features own the others. An empty table starts at 1.
        SqliteStatement insert(db,
            QStringLiteral(
                "INSERT INTO qgv_attachments VALUES (?1, ?2, (SELECT COALESCE(MAX(attachment_id), 0) "
                "+ 1 FROM qgv_attachments WHERE table_name = ?1), ?3, ?4, ?5)"));
        insert.bindText(1, tableName);
        insert.bindInteger(2, featureId);
        insert.bindText(3, add.name);
        insert.bindText(4, add.contentType);
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
        sqlite3_bind_blob64(
            insert.get(), 5, add.data.constData(), sqlite3_uint64(add.data.size()), SQLITE_TRANSIENT);
        if (insert.step() != SQLITE_DONE)
            return fail(QString());
        // The row just written holds the table's highest id.
        SqliteStatement added(
            db, QStringLiteral("SELECT MAX(attachment_id) FROM qgv_attachments WHERE table_name = ?1"));
        added.bindText(1, tableName);
        if (added.step() != SQLITE_ROW)
            return fail(QString());
        ids.append(sqlite3_column_int64(added.get(), 0));
    }
    const bool tracked = tracksAttachmentEdits(db);
    const auto log = [db, &tableName, featureId](qint64 attachmentId, EditOperation operation) {
        SqliteStatement insert(db,
            QStringLiteral("INSERT INTO qgv_attachment_edits VALUES (?1, ?2, ?3, ?4, "
                           "strftime('%Y-%m-%dT%H:%M:%fZ','now'))"));
        insert.bindText(1, tableName);
        insert.bindInteger(2, featureId);
        insert.bindInteger(3, attachmentId);
        insert.bindText(4, operationName(operation));
        return insert.step() == SQLITE_DONE;
    };
    for (const qint64 id : qAsConst(ids)) {
        if (tracked && !log(id, EditOperation::EditOperationAdd))
            return fail(QString());
    }
    for (const qint64 id : deletes) {
        SqliteStatement remove(db,
            QStringLiteral("DELETE FROM qgv_attachments WHERE table_name = ?1 AND feature_id = ?2 AND "
                           "attachment_id = ?3"));
        remove.bindText(1, tableName);
        remove.bindInteger(2, featureId);
        remove.bindInteger(3, id);
        if (remove.step() != SQLITE_DONE)
            return fail(QString());
        // No row changed means that the id is unknown or belongs to another feature, and the whole
        // edit is undone, adds included. An id listed twice in deletes ends here too, as its
        // second delete finds nothing. The count has to be read before another statement changes
        // rows.
        if (sqlite3_changes(db) == 0)
            return fail(QStringLiteral("The feature has no attachment %1").arg(id));
        if (!tracked)
            continue;
        // An attachment the service never saw leaves nothing to send; one it has is to be deleted there.
        SqliteStatement unlog(db,
            QStringLiteral("DELETE FROM qgv_attachment_edits WHERE table_name = ?1 AND feature_id = ?2 AND "
                           "attachment_id = ?3 AND operation = 'add'"));
        unlog.bindText(1, tableName);
        unlog.bindInteger(2, featureId);
        unlog.bindInteger(3, id);
        if (unlog.step() != SQLITE_DONE)
            return fail(QString());
        // The count now tells whether an 'add' entry was removed. If attachment 8 was added
        // locally, its entry is gone and nothing more is logged; if attachment 3 has no such
        // entry, a delete is logged for it.
        if (sqlite3_changes(db) == 0 && !log(id, EditOperation::EditOperationDelete))
            return fail(QString());
    }
    // On failure the text storeExec() has just set is passed on, so fail() keeps it as the reason.
    if (!storeExec(db, QStringLiteral("RELEASE qgv_attachment_edits"), error))
        return fail(*error);
    // Set just on success, with the ids in the order of adds; a caller who does not need them may
    // pass null.
    if (addedIds)
        *addedIds = ids;
    return true;
}

} // namespace QGVImpl
