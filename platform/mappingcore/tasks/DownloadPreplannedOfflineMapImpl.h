#pragma once

#include "JobImpl.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

namespace QGVImpl {

class FeatureTableImpl;
class LayerImpl;
class MapImpl;
class MobileMapPackageImpl;
class PreplannedMapAreaImpl;

// Which area to download, with or without its basemap, and whether a failed package stops the download.
class DownloadPreplannedOfflineMapParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    DownloadPreplannedOfflineMapParametersImpl();
    ~DownloadPreplannedOfflineMapParametersImpl() override;

    bool isIncludeBasemap() const { return m_includeBasemap; }
    void setIncludeBasemap(bool includeBasemap) { m_includeBasemap = includeBasemap; }
    bool isContinueOnErrors() const { return m_continueOnErrors; }
    void setContinueOnErrors(bool continueOnErrors) { m_continueOnErrors = continueOnErrors; }
    std::shared_ptr<PreplannedMapAreaImpl> preplannedMapArea() const { return m_area; }
    void setPreplannedMapArea(const std::shared_ptr<PreplannedMapAreaImpl> &area) { m_area = area; }

private:
    bool m_includeBasemap = true;
    bool m_continueOnErrors = true;
    std::shared_ptr<PreplannedMapAreaImpl> m_area;
};

class DownloadPreplannedOfflineMapResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    DownloadPreplannedOfflineMapResultImpl(const QStringList &files,
        const std::shared_ptr<MobileMapPackageImpl> &package, const std::shared_ptr<MapImpl> &offlineMap);
    ~DownloadPreplannedOfflineMapResultImpl() override;

    // The download directory read as a mobile map package, and its first map.
    std::shared_ptr<MobileMapPackageImpl> mobileMapPackage() const { return m_package; }
    std::shared_ptr<MapImpl> offlineMap() const { return m_offlineMap; }
    bool hasErrors() const { return !m_layerErrors.isEmpty() || !m_tableErrors.isEmpty(); }
    QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<ErrorImpl>> layerErrors() const { return m_layerErrors; }
    QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<ErrorImpl>> tableErrors() const
    {
        return m_tableErrors;
    }
    // The package files written into the download directory, in the area's order.
    QStringList files() const { return m_files; }

private:
    QStringList m_files;
    std::shared_ptr<MobileMapPackageImpl> m_package;
    std::shared_ptr<MapImpl> m_offlineMap;
    QMap<std::shared_ptr<LayerImpl>, std::shared_ptr<ErrorImpl>> m_layerErrors;
    QMap<std::shared_ptr<FeatureTableImpl>, std::shared_ptr<ErrorImpl>> m_tableErrors;
};

// Downloads the package items of a preplanned map area: each item's data into "<directory>/<item id>",
// one after the other on the event loop (pause() stops after the package in flight). A package is written
// beside its place and renamed over it when whole. A package that fails fails the job unless the parameters
// continue on errors, when it is skipped with a warning message. cancel() removes what the job wrote.
// After the packages the job writes the offline map into the directory as a mobile map package in folder
// form ("package.json" described by the area's item, and "map.json", the online map's document or an
// empty map) and reads it back: the result holds that package and its map.
// Its JSON carries the portal URL and the area's item id (never a credential), the online map's document,
// the directory and the packages done; fromJson restores a job that starts again after those.
class DownloadPreplannedOfflineMapJobImpl : public JobImpl
{
    Q_OBJECT

public:
    DownloadPreplannedOfflineMapJobImpl(
        const std::shared_ptr<DownloadPreplannedOfflineMapParametersImpl> &parameters,
        const QString &downloadDirectoryPath, const std::shared_ptr<MapImpl> &onlineMap);
    // An empty job for fromJson.
    DownloadPreplannedOfflineMapJobImpl();
    ~DownloadPreplannedOfflineMapJobImpl() override;

    QString downloadDirectoryPath() const { return m_directory; }
    std::shared_ptr<MapImpl> onlineMap() const { return m_onlineMap; }
    std::shared_ptr<PreplannedMapAreaImpl> preplannedMapArea() const
    {
        return m_parameters->preplannedMapArea();
    }
    bool excludeBasemap() const { return !m_parameters->isIncludeBasemap(); }
    std::shared_ptr<DownloadPreplannedOfflineMapParametersImpl> parameters() const { return m_parameters; }
    std::shared_ptr<DownloadPreplannedOfflineMapResultImpl> result() const { return m_result; }

    // Why the job cannot write into the directory (no path, not a folder that takes new files), or empty.
    static QString directoryProblem(const QString &path);

protected:
    bool startWork() override;
    bool cancelWork() override;
    bool pauseWork() override;
    void refresh(const std::function<void(bool)> &done) override;
    void writeJson(QJsonObject &json) const override;
    bool readJson(const QJsonObject &json) override;

private:
    void step();
    void finishPackage();
    void failWork(const QString &message);

    std::shared_ptr<DownloadPreplannedOfflineMapParametersImpl> m_parameters;
    QString m_directory;
    std::shared_ptr<MapImpl> m_onlineMap;
    std::shared_ptr<DownloadPreplannedOfflineMapResultImpl> m_result;
    QStringList m_written;
    int m_next = 0;
};

} // namespace QGVImpl
