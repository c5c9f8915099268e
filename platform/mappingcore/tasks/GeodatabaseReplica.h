#pragma once

#include "FeatureServiceJson.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <memory>

struct sqlite3;

namespace QGVImpl {

class GeometryImpl;
class SyncLayerResultImpl;

// The file side of a geodatabase's sync with its feature service: writing a generated geodatabase,
// gathering its local edits, and applying a service's answer or a delta file to it.
//
// A geodatabase is the layout GeodatabaseImpl describes; qgv_geodatabase has one more column here,
// generation INTEGER: the service's generation the file last caught up with (missing: 0).
//
// A sync answer and a delta file have one form:
//   {"generation": n,
//    "editResults": {"<layer id>": {"adds", "updates", "deletes"}},     (the edits answer; a sync only)
//    "changes": {"<layer id>": {"adds": [feature], "updates": [feature], "deletes": [object id]}}}
// with features in the query form {"attributes", "geometry"}. Attachments travel beside them:
//    "attachmentResults": {"<layer id>": {"adds", "deletes"}}     (the edits answer, objectId the attachment
//                                                                 id; a sync only)
//    "attachmentChanges": {"<layer id>": {"adds": [{"feature", "id", "name", "contentType", "data"
//    (base64)}],
//                                         "deletes": [{"feature", "id"}]}}
class GeodatabaseReplica
{
public:
    GeodatabaseReplica() = delete;

    struct Info
    {
        QUrl serviceUrl;
        int syncModel = 1;
        QUuid syncId;
        qint64 generation = 0;
        // The core's geometry JSON of the extent; empty for none.
        QString extentJson;
        // How attachments sync: 0 not at all, 1 upload, 2 both ways. A file made before it was kept reads
        // 0: nothing it holds was ever meant to reach the service.
        int attachmentSyncDirection = 0;
    };

    struct Layer
    {
        FeatureServiceJson::Layer description;
        QList<FeatureServiceJson::Feature> features;
        // The features' geometries as GeoPackage blobs when already made (one per feature), else empty.
        QList<QByteArray> shapes;
    };

    struct Changes
    {
        QList<FeatureServiceJson::Feature> adds;
        QList<FeatureServiceJson::Feature> updates;
        QList<qint64> deletes;
    };

    // One attachment of one feature.
    struct AttachmentKey
    {
        qint64 featureId = -1;
        qint64 attachmentId = -1;
    };

    // An attachment as the service gave it, its id kept: ids are the service's, so a later sync of the
    // file can name them.
    struct Attachment
    {
        qint64 id = 0;
        QString name;
        QString contentType;
        QByteArray data;
    };

    struct AttachmentChanges
    {
        QList<QPair<qint64, Attachment>> adds; // (feature id, attachment)
        QList<AttachmentKey> deletes;
    };

    struct Delta
    {
        qint64 generation = -1;
        QMap<qint64, FeatureServiceJson::Edits> editResults;
        QMap<qint64, Changes> changes;
        QMap<qint64, FeatureServiceJson::Edits> attachmentResults;
        QMap<qint64, AttachmentChanges> attachmentChanges;
    };

    // The local edits sent for one layer, in the order of the edits form, to match its answer.
    struct SentEdits
    {
        QList<qint64> adds;
        QList<qint64> updates;
        QList<qint64> deletes;
        QList<AttachmentKey> attachmentAdds;
        QList<AttachmentKey> attachmentDeletes;
    };

    struct Table
    {
        QString tableName;
        qint64 layerId = -1;
        QString objectIdField;
        QString globalIdField;
        FeatureServiceJson::Layer description;
    };

    // Takes into the layer the features that meet the extent (projected into the layer's spatial reference),
    // with their shapes; all of them without an extent or for a layer without geometry. Features whose
    // geometry cannot be read are left out when there is an extent.
    static void takeFeatures(Layer *layer, const QList<FeatureServiceJson::Feature> &features,
        const std::shared_ptr<GeometryImpl> &extent);

    // Writes a new geodatabase at path (which must not exist yet) with the layers in order.
    static bool write(const QString &path, const Info &info, const QList<Layer> &layers, QString *error);

    // A sync answer or delta file; false with *error for anything else.
    static bool readDelta(const QByteArray &bytes, Delta *delta, QString *error);

    // A connection to a geodatabase file for the sync's reads and writes (the settings of the feature
    // stores: untrusted schema, defensive); null with *error.
    static std::shared_ptr<sqlite3> open(const QString &path, QString *error);
    static bool readInfo(sqlite3 *db, Info *info, QString *error);
    static QList<Table> tables(sqlite3 *db, QString *error);

    // The object ids of a table's rows, in order.
    static QList<qint64> objectIds(sqlite3 *db, const Table &table, QString *error);
    // Stores a feature's attachments in one transaction: all of them or, on an error, none.
    static bool addAttachments(sqlite3 *db, const QString &tableName, qint64 featureId,
        const QList<Attachment> &attachments, QString *error);

    // The edits form of a layer's local edits ("adds" without object ids), and which rows they are.
    static QJsonObject localEdits(sqlite3 *db, const Table &table, SentEdits *sent);
    // The attachment edits logged since the last sync of a layer whose edits localEdits gathered into sent:
    // {"adds": [{"feature" | "featureAdd" (the index of the feature's add in this sync), "name",
    // "contentType", "data"}], "deletes": [{"feature", "id"}]}; empty when there are none. Those of a feature
    // being deleted stay out: its delete takes its attachments.
    static QJsonObject localAttachmentEdits(sqlite3 *db, const Table &table, SentEdits *sent);

    // Applies in one transaction: the edit results of what was sent (a service id for each add, the edit log
    // cleared for each success; the same for attachments), the changes (rows and attachments with pending
    // local edits are left as they are; an attachment only comes to a feature the file has), and the
    // generation. Nothing stays on failure. results gets one entry per layer that had edits or changes.
    static bool apply(sqlite3 *db, const Delta &delta, const QHash<qint64, SentEdits> &sent,
        QList<std::shared_ptr<SyncLayerResultImpl>> *results, QString *error);
};

} // namespace QGVImpl
