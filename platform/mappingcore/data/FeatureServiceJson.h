#pragma once

#include "CoreEnums.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace QGVImpl {

// The answers of the feature service protocol, read into plain values. Every answer comes from outside:
// the readers check each member's type, take integers (ids, sizes, counts) exactly through
// QJsonValue::toVariant() rather than through a double, and turn anything unexpected into an error text
// instead of a half-read value. An answer {"error": {"code", "message"}} reads as that message.
//
// The protocol (our own), one layer at "<service URL>/<layer id>":
//   GET  <layer>                              the layer description (LayerDescription below)
//   POST <layer>/query    {"where", "objectIds", "geometry", "spatialRelationship", "outFields",
//                          "returnGeometry", "orderBy": [{"field", "order"}], "maxFeatures",
//                          "resultOffset", "countOnly", "version"}
//                         -> {"features": [{"attributes", "geometry"}], "transferLimitExceeded"} or {"count"}
//   POST <layer>/edits    {"adds": [feature], "updates": [feature], "deletes": [objectId], "version"}
//                         -> {"adds", "updates", "deletes"}: each [{"objectId", "globalId", "success",
//                            "error": {"code", "message"}}] in request order
//   POST <layer>/related  {"objectId", "relationshipId", "where", "outFields", "returnGeometry", "orderBy",
//                          "maxFeatures", "resultOffset", "countOnly"}
//                         -> {"groups": [{"relationshipId", "features"}]} or {"count"}
//   GET  <layer>/features/<oid>/attachments        -> [{"id", "name", "contentType", "size"}]
//   GET  <layer>/features/<oid>/attachments/<id>   the bytes
// and the usual attachment edits of a feature service, as forms with f=json (and gdbVersion):
//   POST <layer>/<oid>/addAttachment      multipart, the file as the part "attachment"
//                                         -> {"addAttachmentResult": {"objectId", "globalId", "success",
//                                            "error": {"code", "description"}}}
//   POST <layer>/<oid>/deleteAttachments  attachmentIds=<id>,<id>,...  -> {"deleteAttachmentResults": [...]}
class FeatureServiceJson
{
public:
    struct Field
    {
        QString name;
        Qelvo::TerrikRuntime::FieldType type = Qelvo::TerrikRuntime::FieldType::FieldTypeUnknown;
        QString alias;
        bool editable = true;
        bool nullable = true;
        int length = 0;
    };

    struct Relationship
    {
        qint64 id = 0;
        QString name;
        qint64 relatedTableId = 0;
        // "origin" or "destination": the side this layer is on.
        bool origin = true;
        // "oneToOne", "oneToMany" or "manyToMany".
        QString cardinality;
        QString keyField;
        QString relatedKeyField;
        bool composite = false;
    };

    struct Layer
    {
        qint64 id = 0;
        QString name;
        Qelvo::TerrikRuntime::GeometryType geometryType
            = Qelvo::TerrikRuntime::GeometryType::GeometryTypeUnknown;
        bool hasGeometry = false;
        bool hasZ = false;
        bool hasM = false;
        int wkid = 0;
        QString objectIdField;
        QString globalIdField;
        QString typeIdField;
        QString displayField;
        QString subtypeField;
        QVariant defaultSubtypeCode;
        bool hasAttachments = false;
        QStringList capabilities;
        QList<Field> fields;
        // Kept as the service gave them (checked to be arrays of objects); read by the description classes.
        QJsonArray types;
        QJsonArray templates;
        QJsonArray subtypes;
        QList<Relationship> relationships;
        // The whole answer, as the store keeps it.
        QJsonObject json;
    };

    struct Feature
    {
        QVariantMap attributes;
        // The geometry's JSON as the service gave it; empty without one.
        QByteArray geometry;
    };

    struct Query
    {
        QList<Feature> features;
        bool transferLimitExceeded = false;
        bool countOnly = false;
        qint64 count = 0;
    };

    struct EditOutcome
    {
        qint64 objectId = -1;
        QString globalId;
        bool success = false;
        int errorCode = 0;
        QString errorMessage;
    };

    struct Edits
    {
        QList<EditOutcome> adds;
        QList<EditOutcome> updates;
        QList<EditOutcome> deletes;
    };

    struct RelatedGroup
    {
        qint64 relationshipId = 0;
        QList<Feature> features;
    };

    struct Related
    {
        QList<RelatedGroup> groups;
        bool countOnly = false;
        qint64 count = 0;
    };

    struct Attachment
    {
        qint64 id = 0;
        QString name;
        QString contentType;
        qint64 size = 0;
    };

    FeatureServiceJson() = delete;

    // Each reader answers false with *error set when the bytes are no answer of its kind.
    static bool readLayer(const QByteArray &bytes, Layer *layer, QString *error);
    static bool readQuery(const QByteArray &bytes, Query *query, QString *error);
    static bool readEdits(const QByteArray &bytes, Edits *edits, QString *error);
    static bool readRelated(const QByteArray &bytes, Related *related, QString *error);
    static bool readAttachments(const QByteArray &bytes, QList<Attachment> *attachments, QString *error);
    // The outcomes under key (one object or a list of them) of an attachment edit's answer; objectId is
    // the attachment's id.
    static bool readAttachmentEdits(
        const QByteArray &bytes, const char *key, QList<EditOutcome> *outcomes, QString *error);
    // The message of an {"error": {...}} answer; empty for anything else.
    static QString serviceError(const QByteArray &bytes);

    // The field type of a type name without its prefix ("Int32", "Text", "OID", ...).
    static Qelvo::TerrikRuntime::FieldType fieldType(const QString &name);
    static QString fieldTypeName(Qelvo::TerrikRuntime::FieldType type);
    static QString geometryTypeName(Qelvo::TerrikRuntime::GeometryType type);
    // An exact integer of a JSON value (integral number or integral text); false otherwise.
    static bool integer(const QJsonValue &value, qint64 *out);
};

} // namespace QGVImpl
