#pragma once

#include "CoreEnums.h"
#include "FeatureServiceJson.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct sqlite3;

namespace QGVImpl {

// The store of the Terrik feature tables: one SQLite file in the GeoPackage layout the plain feature tables
// read (gpkg_spatial_ref_sys, gpkg_contents, gpkg_geometry_columns, one table per layer with an INTEGER
// PRIMARY KEY object id and a GeoPackage geometry column "shape"), plus four tables of its own. Service
// feature tables keep their cache in one (a temporary file each); the geodatabase opens the same layout
// from disk, so these names and columns are fixed:
//
//   qgv_layers(table_name TEXT PRIMARY KEY, service_layer_id INTEGER, object_id_field TEXT,
//              global_id_field TEXT, type_id_field TEXT, subtype_field TEXT, has_attachments INTEGER,
//              description TEXT)
//       One row per layer table. description is the layer description JSON of the feature service
//       protocol (FeatureServiceJson): fields with alias, editable and nullable, types, templates,
//       subtypes, capabilities, relationships. The global_id_field column holds a GlobalID field.
//   qgv_relationships(id INTEGER, name TEXT, origin_table TEXT, destination_table TEXT, origin_key TEXT,
//                     destination_key TEXT, cardinality TEXT, composite INTEGER)
//       cardinality "oneToOne", "oneToMany" or "manyToMany". A destination row relates to the origin rows
//       whose origin_key equals its destination_key. A service store names the layer on the other side by
//       its service layer id in decimal, as that layer's own store is another file.
//   qgv_attachments(table_name TEXT, feature_id INTEGER, attachment_id INTEGER, name TEXT,
//                   content_type TEXT, data BLOB)
//   qgv_edits(table_name TEXT, feature_id INTEGER, operation TEXT, edit_time TEXT)
//       The local edits not yet sent anywhere: operation "add", "update" or "delete", edit_time ISO 8601
//       UTC. One row per feature: an add then a delete leaves nothing, an add then an update stays an add,
//       an update then a delete becomes a delete.
//   qgv_attachment_edits(table_name TEXT, feature_id INTEGER, attachment_id INTEGER, operation TEXT,
//                        edit_time TEXT)
//       Only in a geodatabase whose attachments sync to its service (made at its generation): the
//       attachments added ("add") or deleted ("delete") here since the last sync. An add then a delete leaves
//       nothing; a change is a delete and an add. Files without the table track nothing.
//
// Every name from outside (tables, fields) is quoted, every value bound.
class TerrikStore
{
public:
    struct LayerRow
    {
        QString tableName;
        qint64 serviceLayerId = -1;
        QString objectIdField;
        QString globalIdField;
        QString typeIdField;
        QString subtypeField;
        bool hasAttachments = false;
        QByteArray description;
    };

    struct RelationshipRow
    {
        qint64 id = -1;
        QString name;
        QString originTable;
        QString destinationTable;
        QString originKey;
        QString destinationKey;
        QString cardinality;
        bool composite = false;
    };

    struct EditRow
    {
        qint64 featureId = -1;
        Qelvo::TerrikRuntime::EditOperation operation
            = Qelvo::TerrikRuntime::EditOperation::EditOperationUnknown;
        QDateTime editTime;
    };

    struct AttachmentRow
    {
        qint64 attachmentId = -1;
        QString name;
        QString contentType;
        qint64 size = 0;
    };

    TerrikStore() = delete;

    // A new store file at path (replacing nothing: it must not exist) with one empty table for the layer.
    static bool create(const QString &path, const QString &tableName, const FeatureServiceJson::Layer &layer,
        QString *error);
    // One more empty layer table in an open store, inside the caller's transaction when it has one.
    static bool addLayer(
        sqlite3 *db, const QString &tableName, const FeatureServiceJson::Layer &layer, QString *error);
    // The four tables of the store, made when missing.
    static bool createTables(sqlite3 *db, QString *error);

    static bool readLayer(sqlite3 *db, const QString &tableName, LayerRow *row, QString *error);
    static QList<RelationshipRow> relationships(sqlite3 *db, const QString &tableName);

    // Logs a local edit of a feature with the merging rules above.
    static bool logEdit(sqlite3 *db, const QString &tableName, qint64 featureId,
        Qelvo::TerrikRuntime::EditOperation operation, QString *error);
    static QList<EditRow> edits(sqlite3 *db, const QString &tableName);
    // The pending operation of one feature; Unknown without one.
    static Qelvo::TerrikRuntime::EditOperation editOf(
        sqlite3 *db, const QString &tableName, qint64 featureId);
    static bool clearEdit(sqlite3 *db, const QString &tableName, qint64 featureId, QString *error);
    // Gives a row a new object id (a service's id for a local add): the row, its edits, its attachments.
    static bool renumber(sqlite3 *db, const QString &tableName, const QString &objectIdField, qint64 from,
        qint64 to, QString *error);

    struct AttachmentEditRow
    {
        qint64 featureId = -1;
        qint64 attachmentId = -1;
        Qelvo::TerrikRuntime::EditOperation operation
            = Qelvo::TerrikRuntime::EditOperation::EditOperationUnknown;
    };
    // Whether the file logs its attachment edits (qgv_attachment_edits).
    static bool tracksAttachmentEdits(sqlite3 *db);
    static bool createAttachmentEditLog(sqlite3 *db, QString *error);
    // The logged attachment edits of a table, oldest first; none when the file does not track them.
    static QList<AttachmentEditRow> attachmentEdits(sqlite3 *db, const QString &tableName);
    // Drops the logged edit of one attachment, or with attachmentId -1 those of the whole feature.
    static bool clearAttachmentEdit(
        sqlite3 *db, const QString &tableName, qint64 featureId, qint64 attachmentId, QString *error);

    static QList<AttachmentRow> attachments(sqlite3 *db, const QString &tableName, qint64 featureId);
    // The features of the table that have attachments in the store, in id order.
    static QList<qint64> attachmentOwners(sqlite3 *db, const QString &tableName);
    static bool attachmentData(
        sqlite3 *db, const QString &tableName, qint64 featureId, qint64 attachmentId, QByteArray *data);
    struct NewAttachment
    {
        QString name;
        QString contentType;
        QByteArray data;
    };
    // Deletes and adds a feature's attachments in one transaction: all of them, or none on an error. New
    // attachments take the ids after the table's highest (before the deletions). A file that tracks its
    // attachment edits logs them in the same transaction.
    // addedIds, when given, receives the ids of the new attachments in the order of adds.
    static bool editAttachments(sqlite3 *db, const QString &tableName, qint64 featureId,
        const QList<NewAttachment> &adds, const QList<qint64> &deletes, QString *error,
        QList<qint64> *addedIds = nullptr);

    static QString operationName(Qelvo::TerrikRuntime::EditOperation operation);
};

} // namespace QGVImpl
