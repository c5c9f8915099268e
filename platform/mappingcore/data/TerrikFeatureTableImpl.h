#pragma once

#include "FeatureServiceJson.h"
#include "FeatureTableImpl.h"
#include "TerrikStore.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>

namespace QGVImpl {

class AttachmentImpl;
class FeatureSubtypeImpl;
class FeatureTemplateImpl;
class FeatureTypeImpl;
class RelatedFeatureQueryResultImpl;
class RelatedQueryParametersImpl;
class RelationshipInfoImpl;
class TerrikFeatureImpl;
class TerrikFeatureLayerInfoImpl;

// A feature table over one layer table of a Terrik store (TerrikStore: the GeoPackage layout with the
// qgv_ tables). On top of the plain table it reads the layer's description from qgv_layers (id fields,
// types, templates, subtypes, editable fields, relationships), makes Terrik features, keeps a log of local
// edits in qgv_edits and answers the edit-tracking queries from it, lists attachments from qgv_attachments,
// and relates features by writing the destination's key (a logged update).
//
// Related features and relationship checks go through relatedTable() and relatedCount(): here the other
// table must be a layer table of the same store, joined on the relationship's keys (values bound, names
// checked against the store's layers and quoted); the service table asks its service instead.
// Validation: Orphaned when the feature is the destination of a composite relationship whose key matches
// no origin, Cardinality when a one-to-one relationship has more than one related feature, else None.
//
// Every operation started here ends with its completion signal; one that failed emits errorOccurred and
// operationFailed(taskId) just before it.
class TerrikFeatureTableImpl : public FeatureTableImpl
{
    Q_OBJECT

public:
    using FeaturesAnswer = std::function<void(const QList<std::shared_ptr<FeatureImpl>> &features,
        bool transferLimitExceeded, const QString &error)>;
    using CountAnswer = std::function<void(qint64 count, const QString &error)>;
    using AttachmentsAnswer = std::function<void(
        const QList<std::shared_ptr<AttachmentImpl>> &attachments, const QString &error)>;
    using LoadAnswer = std::function<void(const std::shared_ptr<ErrorImpl> &error)>;
    // What an attachment edit did: the adds (by index) and deletes (by id) that took effect, and why the
    // others did not (empty when all did).
    struct AttachmentEdit
    {
        QList<int> added;
        QList<qint64> deleted;
        QString error;
        // The new attachments, in the order of added.
        QList<std::shared_ptr<AttachmentImpl>> addedAttachments;
    };
    using EditAnswer = std::function<void(const AttachmentEdit &outcome)>;

    TerrikFeatureTableImpl(const QString &path, const QString &tableName);
    ~TerrikFeatureTableImpl() override;

    QString objectIdField() const { return m_layer.objectIdField; }
    QString globalIdField() const { return m_layer.globalIdField; }
    QString typeIdField() const { return m_layer.typeIdField; }
    QString subtypeField() const { return m_layer.subtypeField; }
    QVariant defaultSubtypeCode() const { return m_layer.defaultSubtypeCode; }
    bool hasAttachments() const { return m_layer.hasAttachments; }
    qint64 serviceLayerId() const { return m_layer.id; }
    QString displayField() const { return m_layer.displayField; }
    QStringList capabilities() const { return m_layer.capabilities; }
    bool useAdvancedSymbology() const { return m_useAdvancedSymbology; }
    void setUseAdvancedSymbology(bool use) { m_useAdvancedSymbology = use; }

    QList<std::shared_ptr<FeatureTemplateImpl>> featureTemplates() const { return m_templates; }
    QList<std::shared_ptr<FeatureTypeImpl>> featureTypes() const { return m_types; }
    QList<std::shared_ptr<FeatureSubtypeImpl>> featureSubtypes() const { return m_subtypes; }
    QList<std::shared_ptr<FieldImpl>> editableAttributeFields() const;
    std::shared_ptr<FeatureTemplateImpl> featureTemplate(const QString &name) const;
    std::shared_ptr<FeatureTypeImpl> featureType(const QString &name) const;
    std::shared_ptr<TerrikFeatureLayerInfoImpl> layerInfo() const { return m_layerInfo; }
    QList<std::shared_ptr<RelationshipInfoImpl>> relationshipInfos() const { return m_relationships; }

    std::shared_ptr<FeatureImpl> createFeatureWithTemplate(
        const std::shared_ptr<FeatureTemplateImpl> &featureTemplate,
        const std::shared_ptr<GeometryImpl> &geometry = nullptr);
    std::shared_ptr<FeatureImpl> createFeatureWithType(const std::shared_ptr<FeatureTypeImpl> &featureType,
        const std::shared_ptr<GeometryImpl> &geometry = nullptr);
    std::shared_ptr<FeatureImpl> createFeatureWithSubtype(
        const std::shared_ptr<FeatureSubtypeImpl> &featureSubtype,
        const std::shared_ptr<GeometryImpl> &geometry = nullptr);

    std::shared_ptr<TaskWatcherImpl> addedFeatures();
    std::shared_ptr<TaskWatcherImpl> addedFeaturesCount();
    std::shared_ptr<TaskWatcherImpl> deletedFeatures();
    std::shared_ptr<TaskWatcherImpl> deletedFeaturesCount();
    std::shared_ptr<TaskWatcherImpl> updatedFeatures();
    std::shared_ptr<TaskWatcherImpl> updatedFeaturesCount();

    // The tables related through the given relationship, or through all of them for null.
    QList<std::shared_ptr<TerrikFeatureTableImpl>> relatedTables(
        const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo = nullptr);
    std::shared_ptr<TaskWatcherImpl> queryRelatedFeatures(const std::shared_ptr<TerrikFeatureImpl> &feature,
        const std::shared_ptr<RelatedQueryParametersImpl> &parameters = nullptr);
    std::shared_ptr<TaskWatcherImpl> queryRelatedFeatureCount(
        const std::shared_ptr<TerrikFeatureImpl> &feature,
        const std::shared_ptr<RelatedQueryParametersImpl> &parameters = nullptr);
    std::shared_ptr<TaskWatcherImpl> validateRelationshipConstraints(
        const std::shared_ptr<TerrikFeatureImpl> &feature);

    // For the features of this table.
    virtual void loadFeature(TerrikFeatureImpl *feature, const LoadAnswer &answer);
    virtual void listAttachments(TerrikFeatureImpl *feature, const AttachmentsAnswer &answer);
    // Deletes (by id) and adds a feature's attachments; here all of them or none.
    virtual void editAttachments(TerrikFeatureImpl *feature, const QList<TerrikStore::NewAttachment> &adds,
        const QList<qint64> &deletes, const EditAnswer &answer);
    void relate(TerrikFeatureImpl *feature, const std::shared_ptr<TerrikFeatureImpl> &other,
        const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo, bool relate);
    // The id a row has now that once had this one.
    qint64 currentObjectId(qint64 objectId) const;

    // The description read from the store's qgv_layers row.
    const FeatureServiceJson::Layer &layerDescription() const { return m_layer; }

signals:
    void addedFeaturesCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result);
    void addedFeaturesCountCompleted(const QUuid &taskId, qint64 count);
    void deletedFeaturesCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result);
    void deletedFeaturesCountCompleted(const QUuid &taskId, qint64 count);
    void updatedFeaturesCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result);
    void updatedFeaturesCountCompleted(const QUuid &taskId, qint64 count);
    void queryRelatedFeaturesCompleted(
        const QUuid &taskId, const QList<std::shared_ptr<QGVImpl::RelatedFeatureQueryResultImpl>> &results);
    void queryRelatedFeatureCountCompleted(const QUuid &taskId, quint64 count);
    void validateRelationshipConstraintsCompleted(
        const QUuid &taskId, Qelvo::TerrikRuntime::RelationshipConstraintViolationType violation);
    // Emitted just before the completion of an operation of this class that failed.
    void operationFailed(const QUuid &taskId);

protected:
    // An attachment kept in the store, whose bytes are read from it when asked for.
    std::shared_ptr<AttachmentImpl> storedAttachment(qint64 featureId, const TerrikStore::AttachmentRow &row);
    bool schemaRead(QString *error) override;
    std::shared_ptr<FeatureImpl> newFeature(const std::shared_ptr<AttributeListImpl> &attributes,
        const std::shared_ptr<GeometryImpl> &geometry, ChunkArena *arena = nullptr) override;
    bool editRecorded(Qelvo::TerrikRuntime::EditOperation operation, FeatureImpl *feature, qint64 objectId,
        QString *error) override;

    // The other table of a relationship, loaded, or null when it cannot be had.
    virtual void relatedTable(const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo,
        const std::function<void(const std::shared_ptr<TerrikFeatureTableImpl> &table, const QString &error)>
            &answer);
    // Known related tables without loading anything.
    virtual QList<std::shared_ptr<TerrikFeatureTableImpl>> knownRelatedTables(
        const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo);
    virtual void relatedFeatures(TerrikFeatureImpl *feature,
        const std::shared_ptr<RelationshipInfoImpl> &relationship,
        const std::shared_ptr<RelatedQueryParametersImpl> &parameters,
        const std::shared_ptr<TerrikFeatureTableImpl> &relatedTable, const FeaturesAnswer &answer);
    virtual void relatedCount(TerrikFeatureImpl *feature,
        const std::shared_ptr<RelationshipInfoImpl> &relationship,
        const std::shared_ptr<RelatedQueryParametersImpl> &parameters, const CountAnswer &answer);

    // A watcher for an operation that ends through end(), which delivers through the core's scheduler (held
    // in tests like every completion) unless the watcher was cancelled. Null (invalid) when the core's test
    // switch says so.
    std::shared_ptr<TaskWatcherImpl> newWatcher();
    // Ends a task later, only for its own running task; a failure is marked before the completion
    // (queryFailed for a query, else operationFailed).
    void end(const std::shared_ptr<TaskWatcherImpl> &watcher, const QString &error,
        const std::function<void(const QUuid &taskId)> &emitCompletion, bool query = false);
    void failWith(const QString &message);

    // A Terrik feature of this table from values read elsewhere; whole when it has every field.
    std::shared_ptr<TerrikFeatureImpl> featureFrom(const QVariantMap &attributes,
        const std::shared_ptr<GeometryImpl> &geometry, qint64 objectId, bool whole);
    // The stored feature of an id; null when there is no such row.
    std::shared_ptr<TerrikFeatureImpl> storedFeature(qint64 objectId);
    QString keyValueField(const std::shared_ptr<RelationshipInfoImpl> &relationship) const;
    void noteRenumbered(qint64 from, qint64 to) { m_renumbered.insert(from, to); }

    FeatureServiceJson::Layer m_layer;

private:
    std::shared_ptr<TaskWatcherImpl> editTracking(
        Qelvo::TerrikRuntime::EditOperation operation, bool countOnly);
    std::shared_ptr<FeatureImpl> createFrom(
        const QVariantMap &values, const std::shared_ptr<GeometryImpl> &geometry);

    bool m_useAdvancedSymbology = true;
    QList<std::shared_ptr<FeatureTemplateImpl>> m_templates;
    QList<std::shared_ptr<FeatureTypeImpl>> m_types;
    QList<std::shared_ptr<FeatureSubtypeImpl>> m_subtypes;
    QList<std::shared_ptr<RelationshipInfoImpl>> m_relationships;
    std::shared_ptr<TerrikFeatureLayerInfoImpl> m_layerInfo;
    QHash<qint64, qint64> m_renumbered;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::TerrikFeatureTableImpl>)
