#pragma once

#include "RemoteResourceImpl.h"
#include "ServiceRequest.h"
#include "TerrikFeatureTableImpl.h"

#include <QHash>
#include <QJsonObject>
#include <QStringList>

namespace QGVImpl {

class EditResultImpl;
class FeatureEditResultImpl;
class ItemImpl;

// A feature table over one layer of a feature service (the protocol of FeatureServiceJson). Loading asks
// for the layer's description and makes the table's own Terrik store in a temporary file; the table's rows
// there are its cache and its working copy.
//
// Which layer: the URL; else the item's service URL (a portal item's serviceUrl, loading the item first;
// a plain item's data URL) plus "/<layer id>"; else, for a table opened through a
// relationship, the related table's service URL plus "/<related layer id>".
// Request modes: OnInteractionNoCache asks the service for every query and keeps only what is edited;
// OnInteractionCache (and Undefined) asks it and keeps what comes back; ManualCache reads the store only,
// which populateFromService fills. A server answer never replaces a row with local edits, and answers
// show the local edits on top of the server's rows. definitionExpression is ANDed with every where clause
// sent (and read locally); geodatabaseVersion goes as "version".
// Edits are local and logged (qgv_edits); applyEdits sends them in one request and clears the entries
// that succeeded, giving added rows the service's ids; undoLocalEdits restores the service's copy. A
// request that fails loses no local edit. Attachment edits of the service's features go to the service
// at once (editAttachments); those of a local add stay in the store beside its row until applyEdits has
// the feature on the service and sends them. One the service refuses stays in the store, listed after the
// service's (under a negative id) and sent again by the next applyEdits.
class ServiceFeatureTableImpl : public TerrikFeatureTableImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    ServiceFeatureTableImpl();
    explicit ServiceFeatureTableImpl(const QUrl &url);
    ~ServiceFeatureTableImpl() override;

    Qelvo::TerrikRuntime::FeatureTableType featureTableType() const override;

    double bufferFactor() const { return m_bufferFactor; }
    void setBufferFactor(double factor) { m_bufferFactor = factor; }
    Qelvo::TerrikRuntime::FeatureRequestMode featureRequestMode() const { return m_requestMode; }
    void setFeatureRequestMode(Qelvo::TerrikRuntime::FeatureRequestMode mode) { m_requestMode = mode; }
    QString definitionExpression() const { return m_definitionExpression; }
    void setDefinitionExpression(const QString &expression) { m_definitionExpression = expression; }
    QString geodatabaseVersion() const { return m_version; }
    void setGeodatabaseVersion(const QString &version) { m_version = version; }
    std::shared_ptr<ItemImpl> item() const { return m_item; }
    void setItem(const std::shared_ptr<ItemImpl> &item) { m_item = item; }
    qint64 layerId() const { return m_layerId; }
    void setLayerId(qint64 layerId) { m_layerId = layerId; }
    std::shared_ptr<ServiceFeatureTableImpl> table() const { return m_table; }
    void setTable(const std::shared_ptr<ServiceFeatureTableImpl> &table) { m_table = table; }
    std::shared_ptr<RelationshipInfoImpl> relationshipInfo() const { return m_relationshipInfo; }
    void setRelationshipInfo(const std::shared_ptr<RelationshipInfoImpl> &info) { m_relationshipInfo = info; }

    // The layer's URL as loading finds it; empty when nothing says which layer.
    QUrl layerUrl() const;

    void clearCache(bool keepLocalEdits);
    std::shared_ptr<TaskWatcherImpl> queryFeatures(
        const std::shared_ptr<QueryParametersImpl> &parameters) override;
    std::shared_ptr<TaskWatcherImpl> queryFeatureCount(
        const std::shared_ptr<QueryParametersImpl> &parameters) override;
    std::shared_ptr<TaskWatcherImpl> queryFeaturesWithFieldOptions(
        const std::shared_ptr<QueryParametersImpl> &parameters,
        Qelvo::TerrikRuntime::QueryFeatureFields fields);
    std::shared_ptr<TaskWatcherImpl> queryRelatedFeaturesWithFieldOptions(
        const std::shared_ptr<TerrikFeatureImpl> &feature,
        const std::shared_ptr<RelatedQueryParametersImpl> &parameters,
        Qelvo::TerrikRuntime::QueryFeatureFields fields);
    std::shared_ptr<TaskWatcherImpl> applyEdits();
    std::shared_ptr<TaskWatcherImpl> undoLocalEdits();
    std::shared_ptr<TaskWatcherImpl> loadOrRefreshFeatures(
        const QList<std::shared_ptr<FeatureImpl>> &features);
    std::shared_ptr<TaskWatcherImpl> populateFromService(
        const std::shared_ptr<QueryParametersImpl> &parameters, bool clearCache,
        const QStringList &outFields);

    // Rows of this layer from a service answer into the store (never over local edits), and the features
    // they make, in order; a row with a pending delete is left out.
    bool ingest(const QList<FeatureServiceJson::Feature> &rows, bool whole,
        QList<std::shared_ptr<FeatureImpl>> *features, QString *error);

signals:
    void applyEditsCompleted(
        const QUuid &taskId, const QList<std::shared_ptr<QGVImpl::FeatureEditResultImpl>> &results);
    void populateFromServiceCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result);
    void undoLocalEditsCompleted(const QUuid &taskId);
    void loadOrRefreshFeaturesCompleted(const QUuid &taskId);

protected:
    void loadContent(const LoadDone &done) override;
    bool editRecorded(Qelvo::TerrikRuntime::EditOperation operation, FeatureImpl *feature, qint64 objectId,
        QString *error) override;
    void loadFeature(TerrikFeatureImpl *feature, const LoadAnswer &answer) override;
    void listAttachments(TerrikFeatureImpl *feature, const AttachmentsAnswer &answer) override;
    void editAttachments(TerrikFeatureImpl *feature, const QList<TerrikStore::NewAttachment> &adds,
        const QList<qint64> &deletes, const EditAnswer &answer) override;
    void relatedTable(const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo,
        const std::function<void(const std::shared_ptr<TerrikFeatureTableImpl> &, const QString &)> &answer)
        override;
    QList<std::shared_ptr<TerrikFeatureTableImpl>> knownRelatedTables(
        const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo) override;
    void relatedFeatures(TerrikFeatureImpl *feature,
        const std::shared_ptr<RelationshipInfoImpl> &relationship,
        const std::shared_ptr<RelatedQueryParametersImpl> &parameters,
        const std::shared_ptr<TerrikFeatureTableImpl> &relatedTable, const FeaturesAnswer &answer) override;
    void relatedCount(TerrikFeatureImpl *feature, const std::shared_ptr<RelationshipInfoImpl> &relationship,
        const std::shared_ptr<RelatedQueryParametersImpl> &parameters, const CountAnswer &answer) override;

private:
    using Reply = std::function<void(const QByteArray &body, const QString &error)>;
    // GET (empty body) or POST of JSON to the layer URL plus path; the error is the service's message.
    void send(const QString &path, const QJsonObject *body, const Reply &reply);
    // Any other request to the layer URL plus path, answered the same way.
    void send(const QString &path, ServiceRequest::Request request, const Reply &reply);
    // The form fields every attachment edit carries.
    ServiceRequest::Form editForm() const;
    using Uploaded = std::function<void(const FeatureServiceJson::EditOutcome &result, const QString &why)>;
    // An attachment the service keeps, whose bytes are fetched from it when asked for.
    std::shared_ptr<AttachmentImpl> serviceAttachment(
        qint64 featureId, qint64 attachmentId, const QString &name, const QString &contentType, qint64 size);
    // One file to the service as a new attachment of a feature it has; why is empty when it took it.
    void uploadAttachment(qint64 featureId, const TerrikStore::NewAttachment &file, const Uploaded &done);
    using EditResults = QList<std::shared_ptr<FeatureEditResultImpl>>;
    // Sends the files kept in the store for features the service has (added before the feature was), one
    // by one; each outcome goes into the feature's result, and a file the service refused stays.
    void sendPendingAttachments(
        const EditResults &results, const std::function<void(const EditResults &results)> &finish);
    // The layer's description into a new store, once layerUrl() is known.
    void loadLayer(const LoadDone &done);
    // POSTs a query; read gets the answer or why it failed, unless the table is gone.
    void query(const QJsonObject &body,
        const std::function<void(const FeatureServiceJson::Query &query, const QString &why)> &read);
    // A query whose features go into the store (emptied first but for local edits when emptyFirst), and
    // from there into the result.
    void fill(const QJsonObject &body, const QStringList &outFields, bool emptyFirst,
        const std::function<void(const std::shared_ptr<FeatureQueryResultImpl> &, const QString &)> &finish);
    QJsonObject queryBody(
        const std::shared_ptr<QueryParametersImpl> &parameters, const QStringList &outFields) const;
    QString combinedWhere(const QString &where) const;
    std::shared_ptr<QueryParametersImpl> localParameters(
        const std::shared_ptr<QueryParametersImpl> &parameters) const;
    QStringList outFieldsFor(Qelvo::TerrikRuntime::QueryFeatureFields fields) const;
    std::shared_ptr<TaskWatcherImpl> serviceQuery(
        const std::shared_ptr<QueryParametersImpl> &parameters, const QStringList &outFields);
    bool deleteCachedRows(bool keepLocalEdits, QString *error);
    QJsonObject featureJson(const std::shared_ptr<FeatureImpl> &feature, bool withObjectId) const;
    static QString storeFolder();

    double m_bufferFactor = 2.0;
    Qelvo::TerrikRuntime::FeatureRequestMode m_requestMode
        = Qelvo::TerrikRuntime::FeatureRequestMode::FeatureRequestModeUndefined;
    QString m_definitionExpression;
    QString m_version;
    std::shared_ptr<ItemImpl> m_item;
    qint64 m_layerId = 0;
    std::shared_ptr<ServiceFeatureTableImpl> m_table;
    std::shared_ptr<RelationshipInfoImpl> m_relationshipInfo;
    QHash<qint64, std::shared_ptr<ServiceFeatureTableImpl>> m_relatedTables;
    QUrl m_loadedUrl;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::ServiceFeatureTableImpl>)
