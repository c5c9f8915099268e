#pragma once

#include "JobImpl.h"
#include "LoadableImpl.h"
#include "RemoteResourceImpl.h"

#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

namespace QGVImpl {

class ErrorImpl;
class FeatureEditResultImpl;
class FeatureLayerImpl;
class FeatureTableImpl;
class GeodatabaseImpl;
class MapImpl;

class OfflineMapSyncParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    OfflineMapSyncParametersImpl();
    ~OfflineMapSyncParametersImpl() override;

    bool rollbackOnFailure() const { return m_rollbackOnFailure; }
    void setRollbackOnFailure(bool rollback) { m_rollbackOnFailure = rollback; }
    // The values of the mapping API's SyncDirection: 0 none, 1 download, 2 upload, 3 both ways.
    int syncDirection() const { return m_syncDirection; }
    void setSyncDirection(int direction) { m_syncDirection = direction; }

private:
    bool m_rollbackOnFailure = false;
    int m_syncDirection = 3;
};

// What a synchronisation did to one feature layer or table: the edits that failed, or the error that
// stopped its geodatabase's synchronisation.
class OfflineMapSyncLayerResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    OfflineMapSyncLayerResultImpl(const QList<std::shared_ptr<FeatureEditResultImpl>> &editErrors,
        const std::shared_ptr<ErrorImpl> &error);
    ~OfflineMapSyncLayerResultImpl() override;

    QList<std::shared_ptr<FeatureEditResultImpl>> editErrors() const { return m_editErrors; }
    std::shared_ptr<ErrorImpl> error() const { return m_error; }
    bool hasErrors() const { return m_error || !m_editErrors.isEmpty(); }

private:
    QList<std::shared_ptr<FeatureEditResultImpl>> m_editErrors;
    std::shared_ptr<ErrorImpl> m_error;
};

class OfflineMapSyncResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    OfflineMapSyncResultImpl(
        const QMap<std::shared_ptr<FeatureLayerImpl>, std::shared_ptr<OfflineMapSyncLayerResultImpl>> &layers,
        const QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<OfflineMapSyncLayerResultImpl>>
            &tables);
    ~OfflineMapSyncResultImpl() override;

    bool hasErrors() const;
    QMap<std::shared_ptr<FeatureLayerImpl>, std::shared_ptr<OfflineMapSyncLayerResultImpl>>
    layerResults() const
    {
        return m_layers;
    }
    QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<OfflineMapSyncLayerResultImpl>>
    tableResults() const
    {
        return m_tables;
    }

private:
    QMap<std::shared_ptr<FeatureLayerImpl>, std::shared_ptr<OfflineMapSyncLayerResultImpl>> m_layers;
    QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<OfflineMapSyncLayerResultImpl>> m_tables;
};

// Synchronises every sync-enabled geodatabase behind the offline map's feature layers and own tables with
// its feature service, one geodatabase after the other, each by a geodatabase sync job. A geodatabase whose
// synchronisation fails reports the error on each of its layers and tables; the others go on. The job fails
// only when it cannot start (no map); cancel() cancels the synchronisation in flight. Its JSON names the
// sync-enabled geodatabases by path: a restored job opens them and syncs a map of their tables.
class OfflineMapSyncJobImpl : public JobImpl
{
    Q_OBJECT

public:
    OfflineMapSyncJobImpl(
        const std::shared_ptr<MapImpl> &map, const std::shared_ptr<OfflineMapSyncParametersImpl> &parameters);
    // A job to restore from JSON.
    OfflineMapSyncJobImpl()
        : OfflineMapSyncJobImpl(nullptr, nullptr)
    { }

    // More geodatabases in a saved job are refused.
    static constexpr int MaximumGeodatabases = 1000;
    ~OfflineMapSyncJobImpl() override;

    std::shared_ptr<OfflineMapSyncParametersImpl> parameters() const { return m_parameters; }
    std::shared_ptr<OfflineMapSyncResultImpl> result() const { return m_result; }

protected:
    bool startWork() override;
    bool cancelWork() override;
    void refresh(const std::function<void(bool)> &done) override;
    void writeJson(QJsonObject &json) const override;
    bool readJson(const QJsonObject &json) override;

private:
    void next();
    void openSaved();

    std::shared_ptr<MapImpl> m_map;
    std::shared_ptr<OfflineMapSyncParametersImpl> m_parameters;
    std::shared_ptr<OfflineMapSyncResultImpl> m_result;
    QList<std::shared_ptr<GeodatabaseImpl>> m_geodatabases;
    QMap<std::shared_ptr<FeatureLayerImpl>, std::shared_ptr<OfflineMapSyncLayerResultImpl>> m_layers;
    QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<OfflineMapSyncLayerResultImpl>> m_tables;
    std::shared_ptr<JobImpl> m_current;
    // The geodatabases of a restored job, opened when it starts.
    QStringList m_paths;
    QList<std::shared_ptr<GeodatabaseImpl>> m_opened;
};

class OfflineMapSyncTaskImpl : public LoadableImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    OfflineMapSyncTaskImpl();
    ~OfflineMapSyncTaskImpl() override;

    std::shared_ptr<MapImpl> map() const { return m_map; }
    void setMap(const std::shared_ptr<MapImpl> &map) { m_map = map; }
    // Null without a map.
    std::shared_ptr<OfflineMapSyncJobImpl> syncOfflineMap(
        const std::shared_ptr<OfflineMapSyncParametersImpl> &parameters);

protected:
    void loadContent(const LoadDone &done) override;

private:
    std::shared_ptr<MapImpl> m_map;
};

} // namespace QGVImpl
