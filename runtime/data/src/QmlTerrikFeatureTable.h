/*
 * Declares the QML face of a feature table that can be edited and queried, plus the factory that
 * wraps core tables. QML calls an invokable method to start an operation, watches the matching
 * status property and then reads the result property, which shares its change signal with the
 * status. Behind this, the operation enum indexes an array of guarded tasks, while results sit in
 * members that change only when a task succeeds. Lists are exposed through static count and
 * element callbacks over member lists of core objects, so wrappers are made when elements are
 * read.
 */
#pragma once

#include "QmlFeatureTable.h"
#include "QmlGuardedTask.h"

#include <QVariantList>

namespace QGVImpl {
// Forward declarations are enough, since these types appear here only behind pointers and shared
// pointers. Code that calls into them has to include their full headers.
class FeatureImpl;
class FeatureSubtypeImpl;
class FeatureTemplateImpl;
class FeatureTypeImpl;
class RelatedFeatureQueryResultImpl;
class TerrikFeatureTableImpl;
} // namespace QGVImpl

class QmlFeatureSubtype;
class QmlFeatureTemplate;
class QmlFeatureType;
class QmlRelatedFeatureQueryResult;
class QmlRelatedQueryParameters;
class QmlRelationshipInfo;
class QmlTerrikFeature;
class QmlTerrikFeatureLayerInfo;

// Base of the service and geodatabase feature tables ("TerrikFeatureTable"): schema details, features made
// from templates, types and subtypes, the edit-tracking queries, related tables and related-feature queries.
// Each of its operations runs one at a time; only the running task's own completion ends it, and a task the
// core marks failed ends Errored with the stored result kept.
class QmlTerrikFeatureTable : public QmlFeatureTable
{
    Q_OBJECT

    Q_PROPERTY(QQmlListProperty<QmlFeatureTemplate> featureTemplates READ featureTemplates NOTIFY
            featureTemplatesChanged)
    Q_PROPERTY(QQmlListProperty<QmlFeatureType> featureTypes READ featureTypes NOTIFY featureTypesChanged)
    Q_PROPERTY(QQmlListProperty<QmlFeatureSubtype> featureSubtypes READ featureSubtypes NOTIFY
            featureSubtypesChanged REVISION 3)
    Q_PROPERTY(QString globalIdField READ globalIdField NOTIFY globalIdFieldChanged)
    Q_PROPERTY(bool hasAttachments READ hasAttachments NOTIFY hasAttachmentsChanged)
    Q_PROPERTY(QString objectIdField READ objectIdField NOTIFY objectIdFieldChanged)
    Q_PROPERTY(QString typeIdField READ typeIdField NOTIFY typeIdFieldChanged)
    Q_PROPERTY(bool useAdvancedSymbology READ useAdvancedSymbology WRITE setUseAdvancedSymbology NOTIFY
            useAdvancedSymbologyChanged)
    Q_PROPERTY(QQmlListProperty<QmlField> editableAttributeFields READ editableAttributeFields NOTIFY
            editableAttributeFieldsChanged)
    Q_PROPERTY(QString serviceLayerId READ serviceLayerId NOTIFY serviceLayerIdChanged)
    Q_PROPERTY(
        double serviceLayerIdAsInt READ serviceLayerIdAsInt NOTIFY serviceLayerIdAsIntChanged REVISION 3)
    Q_PROPERTY(QmlTerrikFeatureLayerInfo *layerInfo READ layerInfo NOTIFY layerInfoChanged)
    Q_PROPERTY(
        QVariant defaultSubtypeCode READ defaultSubtypeCode NOTIFY defaultSubtypeCodeChanged REVISION 3)
    Q_PROPERTY(QString subtypeField READ subtypeField NOTIFY subtypeFieldChanged REVISION 3)
    Q_PROPERTY(
        QmlEnums::TaskStatus addedFeaturesStatus READ addedFeaturesStatus NOTIFY addedFeaturesStatusChanged)
    Q_PROPERTY(
        QmlFeatureQueryResult *addedFeaturesResult READ addedFeaturesResult NOTIFY addedFeaturesStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus addedFeaturesCountStatus READ addedFeaturesCountStatus NOTIFY
            addedFeaturesCountStatusChanged)
    Q_PROPERTY(
        QString addedFeaturesCountResult READ addedFeaturesCountResult NOTIFY addedFeaturesCountStatusChanged)
    Q_PROPERTY(double addedFeaturesCountResultAsInt READ addedFeaturesCountResultAsInt NOTIFY
            addedFeaturesCountStatusChanged REVISION 3)
    Q_PROPERTY(QmlEnums::TaskStatus deletedFeaturesStatus READ deletedFeaturesStatus NOTIFY
            deletedFeaturesStatusChanged)
    Q_PROPERTY(QmlFeatureQueryResult *deletedFeaturesResult READ deletedFeaturesResult NOTIFY
            deletedFeaturesStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus deletedFeaturesCountStatus READ deletedFeaturesCountStatus NOTIFY
            deletedFeaturesCountStatusChanged)
    Q_PROPERTY(QString deletedFeaturesCountResult READ deletedFeaturesCountResult NOTIFY
            deletedFeaturesCountStatusChanged)
    Q_PROPERTY(double deletedFeaturesCountResultAsInt READ deletedFeaturesCountResultAsInt NOTIFY
            deletedFeaturesCountStatusChanged REVISION 3)
    Q_PROPERTY(QmlEnums::TaskStatus updatedFeaturesStatus READ updatedFeaturesStatus NOTIFY
            updatedFeaturesStatusChanged)
    Q_PROPERTY(QmlFeatureQueryResult *updatedFeaturesResult READ updatedFeaturesResult NOTIFY
            updatedFeaturesStatusChanged)
    Q_PROPERTY(QmlEnums::TaskStatus updatedFeaturesCountStatus READ updatedFeaturesCountStatus NOTIFY
            updatedFeaturesCountStatusChanged)
    Q_PROPERTY(QString updatedFeaturesCountResult READ updatedFeaturesCountResult NOTIFY
            updatedFeaturesCountStatusChanged)
    Q_PROPERTY(double updatedFeaturesCountResultAsInt READ updatedFeaturesCountResultAsInt NOTIFY
            updatedFeaturesCountStatusChanged REVISION 3)
    Q_PROPERTY(QQmlListProperty<QmlTerrikFeatureTable> relatedTables READ relatedTables NOTIFY
            relatedTablesChanged REVISION 1)
    Q_PROPERTY(QmlEnums::TaskStatus queryRelatedFeaturesStatus READ queryRelatedFeaturesStatus NOTIFY
            queryRelatedFeaturesStatusChanged REVISION 1)
    Q_PROPERTY(QQmlListProperty<QmlRelatedFeatureQueryResult> queryRelatedFeaturesResults READ
            queryRelatedFeaturesResults NOTIFY queryRelatedFeaturesStatusChanged REVISION 1)
    Q_PROPERTY(QmlEnums::TaskStatus queryRelatedFeatureCountStatus READ queryRelatedFeatureCountStatus NOTIFY
            queryRelatedFeatureCountStatusChanged REVISION 3)
    Q_PROPERTY(QString queryRelatedFeatureCountResult READ queryRelatedFeatureCountResult NOTIFY
            queryRelatedFeatureCountStatusChanged REVISION 3)
    Q_PROPERTY(double queryRelatedFeatureCountResultAsInt READ queryRelatedFeatureCountResultAsInt NOTIFY
            queryRelatedFeatureCountStatusChanged REVISION 3)
    Q_PROPERTY(
        QmlEnums::TaskStatus validateRelationshipConstraintsStatus READ validateRelationshipConstraintsStatus
            NOTIFY validateRelationshipConstraintsStatusChanged REVISION 1)
    Q_PROPERTY(QmlEnums::RelationshipConstraintViolationType validateRelationshipConstraintsResult READ
            validateRelationshipConstraintsResult NOTIFY validateRelationshipConstraintsStatusChanged
                REVISION 1)

public:
    // The table may be null; the object then answers with default values and starts nothing.
    QmlTerrikFeatureTable(const std::shared_ptr<QGVImpl::TerrikFeatureTableImpl> &table, QObject *parent);
    ~QmlTerrikFeatureTable() override;

    // Borrowed pointer, possibly null. Take the shared version below to keep the core object
    // alive.
    QGVImpl::TerrikFeatureTableImpl *rtTerrikFeatureTableImpl() const;
    std::shared_ptr<QGVImpl::TerrikFeatureTableImpl> rtTerrikFeatureTableImplSP() const;
    // Extends the base class's version, which the override calls first, with the signals of the
    // schema properties declared here.
    void emitLoadablePropertiesChanged() override;

    // The list getters are not const because they hand out the address of a member list that may
    // be filled on reading.
    QQmlListProperty<QmlFeatureTemplate> featureTemplates();
    QQmlListProperty<QmlFeatureType> featureTypes();
    QQmlListProperty<QmlFeatureSubtype> featureSubtypes();
    QString globalIdField() const;
    bool hasAttachments() const;
    QString objectIdField() const;
    QString typeIdField() const;
    bool useAdvancedSymbology() const;
    // Works only before the table is loaded; afterwards the value is left as it is.
    void setUseAdvancedSymbology(bool use);
    QQmlListProperty<QmlField> editableAttributeFields();
    // Text form of the id, exact for the full 64-bit range, whereas the number form below is a
    // double.
    QString serviceLayerId() const;
    double serviceLayerIdAsInt();
    QmlTerrikFeatureLayerInfo *layerInfo() const;
    QVariant defaultSubtypeCode() const;
    QString subtypeField() const;

    // The status lives in the guarded task itself, so there is no second copy to keep in step with
    // it.
    QmlEnums::TaskStatus addedFeaturesStatus() const { return m_ops[Added].status; }
    // Null until a first query has succeeded, and after a failed query still the result of the
    // last successful one. Check the status to tell these cases apart.
    QmlFeatureQueryResult *addedFeaturesResult() const { return resultOf(Added); }
    QmlEnums::TaskStatus addedFeaturesCountStatus() const { return m_ops[AddedCount].status; }
    // A string because QML numbers are doubles: 9007199254740993, which is 2^53 + 1, would turn
    // into 9007199254740992. It reads "0" before the first count has finished, so zero alone does
    // not prove that a count was made.
    QString addedFeaturesCountResult() const { return QString::number(m_counts[0]); }
    double addedFeaturesCountResultAsInt();
    QmlEnums::TaskStatus deletedFeaturesStatus() const { return m_ops[Deleted].status; }
    QmlFeatureQueryResult *deletedFeaturesResult() const { return resultOf(Deleted); }
    QmlEnums::TaskStatus deletedFeaturesCountStatus() const { return m_ops[DeletedCount].status; }
    QString deletedFeaturesCountResult() const { return QString::number(m_counts[1]); }
    double deletedFeaturesCountResultAsInt();
    QmlEnums::TaskStatus updatedFeaturesStatus() const { return m_ops[Updated].status; }
    QmlFeatureQueryResult *updatedFeaturesResult() const { return resultOf(Updated); }
    QmlEnums::TaskStatus updatedFeaturesCountStatus() const { return m_ops[UpdatedCount].status; }
    QString updatedFeaturesCountResult() const { return QString::number(m_counts[2]); }
    double updatedFeaturesCountResultAsInt();

    QQmlListProperty<QmlTerrikFeatureTable> relatedTables();
    QmlEnums::TaskStatus queryRelatedFeaturesStatus() const { return m_ops[Related].status; }
    // Points at the stored results, which a later successful query replaces.
    QQmlListProperty<QmlRelatedFeatureQueryResult> queryRelatedFeaturesResults();
    QmlEnums::TaskStatus queryRelatedFeatureCountStatus() const { return m_ops[RelatedCount].status; }
    QString queryRelatedFeatureCountResult() const { return QString::number(m_relatedCount); }
    double queryRelatedFeatureCountResultAsInt();
    QmlEnums::TaskStatus validateRelationshipConstraintsStatus() const { return m_ops[Validate].status; }
    // None is also the initial value, so it means that no constraint is violated only once the
    // status shows a completed validation.
    QmlEnums::RelationshipConstraintViolationType validateRelationshipConstraintsResult() const
    {
        return m_violation;
    }

    // Synchronous lookup by name in the core table, null when there is no core table.
    Q_INVOKABLE QmlFeatureTemplate *featureTemplate(const QString &name) const;
    Q_INVOKABLE QmlFeatureType *featureType(const QString &name) const;
    // The create methods return the new feature directly, or null when an argument or the core
    // table is missing. They have no status property.
    Q_INVOKABLE QmlTerrikFeature *createFeatureWithTemplate(QmlFeatureTemplate *featureTemplate);
    Q_INVOKABLE QmlTerrikFeature *createFeatureWithTemplateAndGeometry(
        QmlFeatureTemplate *featureTemplate, QmlGeometry *geometry);
    Q_INVOKABLE QmlTerrikFeature *createFeatureWithType(QmlFeatureType *featureType);
    Q_INVOKABLE QmlTerrikFeature *createFeatureWithTypeAndGeometry(
        QmlFeatureType *featureType, QmlGeometry *geometry);
    // A revised method is visible to QML only when the type is registered for that revision, so
    // changing the number changes which QML imports can see it.
    Q_REVISION(3) Q_INVOKABLE QmlTerrikFeature *createFeatureWithSubtype(QmlFeatureSubtype *featureSubtype);
    Q_REVISION(3)
    Q_INVOKABLE QmlTerrikFeature *createFeatureWithSubtypeAndGeometry(
        QmlFeatureSubtype *featureSubtype, QmlGeometry *geometry);
    // The methods returning QString from here on start a task and return what the guarded task's
    // start() gives back. The result is not available yet when they return.
    Q_INVOKABLE QString addedFeatures();
    Q_INVOKABLE QString addedFeaturesCount();
    Q_INVOKABLE QString deletedFeatures();
    Q_INVOKABLE QString deletedFeaturesCount();
    Q_INVOKABLE QString updatedFeatures();
    Q_INVOKABLE QString updatedFeaturesCount();
    // Returns its tables directly, in contrast to the related-feature queries that follow, which
    // finish later.
    Q_REVISION(1)
    Q_INVOKABLE QVariantList relatedTablesWithRelationshipInfo(QmlRelationshipInfo *relationshipInfo);
    Q_REVISION(1) Q_INVOKABLE QString queryRelatedFeatures(QmlTerrikFeature *feature);
    Q_REVISION(1)
    Q_INVOKABLE QString queryRelatedFeaturesWithParameters(
        QmlTerrikFeature *feature, QmlRelatedQueryParameters *relatedQueryParameters);
    // Both count variants write the same stored count and cannot run at the same time.
    Q_REVISION(3) Q_INVOKABLE QString queryRelatedFeatureCount(QmlTerrikFeature *feature);
    Q_REVISION(3)
    Q_INVOKABLE QString queryRelatedFeatureCountWithParameters(
        QmlTerrikFeature *feature, QmlRelatedQueryParameters *relatedQueryParameters);
    Q_REVISION(1) Q_INVOKABLE QString validateRelationshipConstraints(QmlTerrikFeature *feature);

signals:
    // The signals from here to subtypeFieldChanged belong to schema properties. Apart from
    // useAdvancedSymbologyChanged, they are emitted together by emitLoadablePropertiesChanged().
    void featureTemplatesChanged();
    void featureTypesChanged();
    Q_REVISION(3) void featureSubtypesChanged();
    void globalIdFieldChanged();
    void hasAttachmentsChanged();
    void objectIdFieldChanged();
    void typeIdFieldChanged();
    void useAdvancedSymbologyChanged();
    void editableAttributeFieldsChanged();
    void serviceLayerIdChanged();
    Q_REVISION(3) void serviceLayerIdAsIntChanged();
    void layerInfoChanged();
    Q_REVISION(3) void defaultSubtypeCodeChanged();
    Q_REVISION(3) void subtypeFieldChanged();
    // The status signals also notify the result properties, so a handler must store a new result
    // before emitting one.
    void addedFeaturesStatusChanged();
    void addedFeaturesCountStatusChanged();
    void deletedFeaturesStatusChanged();
    void deletedFeaturesCountStatusChanged();
    void updatedFeaturesStatusChanged();
    void updatedFeaturesCountStatusChanged();
    Q_REVISION(1) void relatedTablesChanged();
    Q_REVISION(1) void queryRelatedFeaturesStatusChanged();
    Q_REVISION(1) void validateRelationshipConstraintsStatusChanged();
    Q_REVISION(3) void queryRelatedFeatureCountStatusChanged();

protected:
    // The related-features query the service table's variant with field options shares.
    QString startRelatedQuery(
        const char *signature, const std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()> &begin);

private:
    // The values serve as indexes into m_ops: Added is 0, AddedCount 1, Deleted 2, and so on up to
    // Validate at 8. They are not the slots of m_results and m_counts; Deleted, for instance, has
    // index 2 but slot 1. A new operation also needs a completion handler in the constructor and a
    // case in emitTerrikStatus().
    enum TerrikOperation {
        Added,
        AddedCount,
        Deleted,
        DeletedCount,
        Updated,
        UpdatedCount,
        Related,
        RelatedCount,
        Validate,
        // Must stay last, because its value, now 9, is the length of m_ops.
        TerrikOperationCount
    };

    // The begin function may assume that a core table exists, as it is not called without one.
    QString startTerrik(TerrikOperation operation, const char *signature, const QString &message,
        const std::function<std::shared_ptr<QGVImpl::TaskWatcherImpl>()> &begin);
    void emitTerrikStatus(TerrikOperation operation);
    // Accepts only the three operations that return features, since it maps them to slots 0 to 2.
    QmlFeatureQueryResult *resultOf(TerrikOperation operation) const;
    QmlTerrikFeature *wrapCreated(const std::shared_ptr<QGVImpl::FeatureImpl> &feature) const;
    // Static because QQmlListProperty takes plain function pointers; the list to read comes in
    // through the property's data pointer.
    static int relatedTablesCount(QQmlListProperty<QmlTerrikFeatureTable> *list);
    static QmlTerrikFeatureTable *relatedTableAt(QQmlListProperty<QmlTerrikFeatureTable> *list, int index);
    static int relatedResultsCount(QQmlListProperty<QmlRelatedFeatureQueryResult> *list);
    static QmlRelatedFeatureQueryResult *relatedResultAt(
        QQmlListProperty<QmlRelatedFeatureQueryResult> *list, int index);

    // One tracker for each operation, so different operations can run side by side while a single
    // one cannot overlap itself.
    std::array<QmlGuardedTask, TerrikOperationCount> m_ops;
    // Slots in the order added, deleted, updated; a null entry means that no such query has
    // succeeded yet.
    std::array<std::shared_ptr<QGVImpl::FeatureQueryResultImpl>, 3> m_results;
    // Uses the same slot order as m_results and is zeroed explicitly, because a std::array of
    // integers is otherwise left uninitialised here.
    std::array<qint64, 3> m_counts { { 0, 0, 0 } };
    // Its address is handed to QML list properties, so assign new contents to it and do not move
    // the storage elsewhere.
    QList<std::shared_ptr<QGVImpl::RelatedFeatureQueryResultImpl>> m_relatedResults;
    quint64 m_relatedCount = 0;
    QmlEnums::RelationshipConstraintViolationType m_violation
        = QmlEnums::RelationshipConstraintViolationType::RelationshipConstraintViolationTypeNone;
    // These three lists are passed by address to the list helper together with a function that
    // reads from the core.
    QList<std::shared_ptr<QGVImpl::FeatureTemplateImpl>> m_templates;
    QList<std::shared_ptr<QGVImpl::FeatureTypeImpl>> m_types;
    QList<std::shared_ptr<QGVImpl::FeatureSubtypeImpl>> m_subtypes;
    // Filled when editableAttributeFields() is first read; being empty is what makes that getter
    // ask the core, as is also the case for m_relatedTables.
    QList<std::shared_ptr<QGVImpl::FieldImpl>> m_editableFields;
    QList<std::shared_ptr<QGVImpl::TerrikFeatureTableImpl>> m_relatedTables;
    // Holds the answer to the latest call only, since each call clears it before adding tables.
    QVariantList m_relatedTablesWithInfo;
    // Handles of the connections made in the constructor; it stays empty when the table was null.
    QList<QMetaObject::Connection> m_terrikConnections;
};

// Chooses the concrete wrapper class at run time, so code that only knows the general core type,
// such as the related-table lists, still gets the right QML object.
class QmlTerrikFeatureTableFactory
{
public:
    // Only the static function is meant to be used, so creating an instance is ruled out at
    // compile time.
    QmlTerrikFeatureTableFactory() = delete;

    // The table's one wrapper; null for null and for kinds that are neither service nor geodatabase tables.
    static QmlTerrikFeatureTable *create(const std::shared_ptr<QGVImpl::TerrikFeatureTableImpl> &table);
};
