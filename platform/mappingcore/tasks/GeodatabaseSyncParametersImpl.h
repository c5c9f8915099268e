#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

namespace QGVImpl {

class FeatureEditResultImpl;
class GeometryImpl;
class SpatialReferenceImpl;

// What a generation takes of one layer. queryOption: -1 unknown, 0 all rows, 1 none (schema only), 2 the
// where clause (and the extent when useGeometry).
class GenerateLayerOptionImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GenerateLayerOptionImpl();
    ~GenerateLayerOptionImpl() override;

    qint64 layerId() const { return m_layerId; }
    void setLayerId(qint64 layerId) { m_layerId = layerId; }
    bool includeRelated() const { return m_includeRelated; }
    void setIncludeRelated(bool includeRelated) { m_includeRelated = includeRelated; }
    bool useGeometry() const { return m_useGeometry; }
    void setUseGeometry(bool useGeometry) { m_useGeometry = useGeometry; }
    QString whereClause() const { return m_whereClause; }
    void setWhereClause(const QString &whereClause) { m_whereClause = whereClause; }
    int queryOption() const { return m_queryOption; }
    void setQueryOption(int queryOption) { m_queryOption = queryOption; }

    QJsonObject toJsonObject() const;
    static std::shared_ptr<GenerateLayerOptionImpl> fromJsonObject(const QJsonObject &object);

private:
    qint64 m_layerId = 0;
    bool m_includeRelated = true;
    bool m_useGeometry = true;
    QString m_whereClause;
    int m_queryOption = 0;
};

// Enumerations as the wrappers number them: attachment sync direction 0 none, 1 upload, 2 both; sync
// model 0 none, 1 per geodatabase, 2 per layer.
class GenerateGeodatabaseParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    GenerateGeodatabaseParametersImpl();
    ~GenerateGeodatabaseParametersImpl() override;

    int attachmentSyncDirection() const { return m_attachmentSyncDirection; }
    void setAttachmentSyncDirection(int direction) { m_attachmentSyncDirection = direction; }
    bool returnAttachments() const { return m_returnAttachments; }
    void setReturnAttachments(bool returnAttachments) { m_returnAttachments = returnAttachments; }
    // Whose attachments returnAttachments takes: 0 every layer's, 1 read-only layers', 2 editable layers'
    // (an offline map's choice; a layer is editable when its capabilities allow an edit).
    int attachmentLayers() const { return m_attachmentLayers; }
    void setAttachmentLayers(int layers) { m_attachmentLayers = layers; }
    int syncModel() const { return m_syncModel; }
    void setSyncModel(int syncModel) { m_syncModel = syncModel; }
    std::shared_ptr<GeometryImpl> extent() const { return m_extent; }
    void setExtent(const std::shared_ptr<GeometryImpl> &extent) { m_extent = extent; }
    std::shared_ptr<SpatialReferenceImpl> outSpatialReference() const { return m_outSpatialReference; }
    void setOutSpatialReference(const std::shared_ptr<SpatialReferenceImpl> &spatialReference)
    {
        m_outSpatialReference = spatialReference;
    }
    QList<std::shared_ptr<GenerateLayerOptionImpl>> layerOptions() const { return m_layerOptions; }
    void setLayerOptions(const QList<std::shared_ptr<GenerateLayerOptionImpl>> &options)
    {
        m_layerOptions = options;
    }

    QJsonObject toJsonObject() const;
    static std::shared_ptr<GenerateGeodatabaseParametersImpl> fromJsonObject(const QJsonObject &object);

private:
    int m_attachmentSyncDirection = 0;
    bool m_returnAttachments = false;
    int m_attachmentLayers = 0;
    int m_syncModel = 1;
    std::shared_ptr<GeometryImpl> m_extent;
    std::shared_ptr<SpatialReferenceImpl> m_outSpatialReference;
    QList<std::shared_ptr<GenerateLayerOptionImpl>> m_layerOptions;
};

// Sync direction as the wrappers number it: 0 none, 1 download, 2 upload, 3 both.
class SyncLayerOptionImpl : public ObjectImpl
{
    Q_OBJECT

public:
    SyncLayerOptionImpl();
    ~SyncLayerOptionImpl() override;

    qint64 layerId() const { return m_layerId; }
    void setLayerId(qint64 layerId) { m_layerId = layerId; }
    int syncDirection() const { return m_syncDirection; }
    void setSyncDirection(int direction) { m_syncDirection = direction; }

private:
    qint64 m_layerId = 0;
    int m_syncDirection = 3;
};

class SyncGeodatabaseParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    SyncGeodatabaseParametersImpl();
    ~SyncGeodatabaseParametersImpl() override;

    int geodatabaseSyncDirection() const { return m_geodatabaseSyncDirection; }
    void setGeodatabaseSyncDirection(int direction) { m_geodatabaseSyncDirection = direction; }
    bool rollbackOnFailure() const { return m_rollbackOnFailure; }
    void setRollbackOnFailure(bool rollbackOnFailure) { m_rollbackOnFailure = rollbackOnFailure; }
    QList<std::shared_ptr<SyncLayerOptionImpl>> layerOptions() const { return m_layerOptions; }
    void setLayerOptions(const QList<std::shared_ptr<SyncLayerOptionImpl>> &options)
    {
        m_layerOptions = options;
    }

    // The direction of one layer: its option's when it has one, else the geodatabase's.
    int directionOf(qint64 layerId) const;
    QJsonObject toJsonObject() const;
    static std::shared_ptr<SyncGeodatabaseParametersImpl> fromJsonObject(const QJsonObject &object);

private:
    int m_geodatabaseSyncDirection = 3;
    bool m_rollbackOnFailure = false;
    QList<std::shared_ptr<SyncLayerOptionImpl>> m_layerOptions;
};

// The outcome of a sync or a delta import for one layer: the edits sent (a sync) or applied (an import).
class SyncLayerResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    SyncLayerResultImpl(qint64 layerId, const QString &tableName,
        const QList<std::shared_ptr<FeatureEditResultImpl>> &results);
    ~SyncLayerResultImpl() override;

    qint64 layerId() const { return m_layerId; }
    QString tableName() const { return m_tableName; }
    QList<std::shared_ptr<FeatureEditResultImpl>> editResults() const { return m_editResults; }

private:
    qint64 m_layerId;
    QString m_tableName;
    QList<std::shared_ptr<FeatureEditResultImpl>> m_editResults;
};

} // namespace QGVImpl
