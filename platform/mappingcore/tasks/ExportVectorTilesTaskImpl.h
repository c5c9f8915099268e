#pragma once

#include "ExportTileCacheTaskImpl.h"
#include "LoadableImpl.h"
#include "RemoteResourceImpl.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <memory>

struct sqlite3;

namespace QGVImpl {

class GeometryImpl;
class ItemResourceCacheImpl;
class PortalItemImpl;
class TaskWatcherImpl;
class VectorTileCacheImpl;
class VectorTileSourceInfoImpl;

// What a vector tile export takes: the area of interest (any spatial reference) and the deepest level
// (-1: every level the service has).
class ExportVectorTilesParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ExportVectorTilesParametersImpl();
    ~ExportVectorTilesParametersImpl() override;

    std::shared_ptr<GeometryImpl> areaOfInterest() const { return m_areaOfInterest; }
    void setAreaOfInterest(const std::shared_ptr<GeometryImpl> &areaOfInterest)
    {
        m_areaOfInterest = areaOfInterest;
    }
    int maxLevel() const { return m_maxLevel; }
    void setMaxLevel(int maxLevel) { m_maxLevel = maxLevel; }

    QJsonObject toJsonObject() const;
    // Null for an object without a readable area of interest or with a level below -1.
    static std::shared_ptr<ExportVectorTilesParametersImpl> fromJsonObject(const QJsonObject &object);

private:
    std::shared_ptr<GeometryImpl> m_areaOfInterest;
    int m_maxLevel = -1;
};

class ExportVectorTilesResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ExportVectorTilesResultImpl(const std::shared_ptr<VectorTileCacheImpl> &vectorTileCache,
        const std::shared_ptr<ItemResourceCacheImpl> &itemResourceCache);
    ~ExportVectorTilesResultImpl() override;

    std::shared_ptr<VectorTileCacheImpl> vectorTileCache() const { return m_vectorTileCache; }
    std::shared_ptr<ItemResourceCacheImpl> itemResourceCache() const { return m_itemResourceCache; }

private:
    std::shared_ptr<VectorTileCacheImpl> m_vectorTileCache;
    std::shared_ptr<ItemResourceCacheImpl> m_itemResourceCache;
};

// Writes the tiles of a vector tile service into an MBTiles file ("pbf" tiles, rows counted from the bottom)
// and, when given a folder, the service's style resources into it. Either may be left out: a job of style
// resources only walks no tiles and needs no area.
//
// The tiles gather in "<path>.part" and the resources in "<folder>.part" until the last one; then the file
// is renamed over the path and each resource moved into the folder (replacing a file of the same name only),
// so a failed or cancelled export leaves what was there as it was.
class ExportVectorTilesJobImpl : public TileWalkJobImpl
{
    Q_OBJECT

public:
    ExportVectorTilesJobImpl();
    // A resource-only job has an empty path and no parameters.
    ExportVectorTilesJobImpl(const QUrl &url,
        const std::shared_ptr<ExportVectorTilesParametersImpl> &parameters, const QString &path,
        const QString &resourcePath);
    ~ExportVectorTilesJobImpl() override;

    QString path() const { return m_path; }
    QString resourcePath() const { return m_resourcePath; }
    std::shared_ptr<ExportVectorTilesResultImpl> result() const { return m_result; }

    // The style resources a service names ("styleResources": relative paths under its URL), in order; false
    // with *error for a list that is none or names anything but a plain relative path.
    static bool readStyleResources(const QJsonObject &service, QStringList *paths, QString *error);

protected:
    bool wantsTiles() const override { return !m_path.isEmpty(); }
    bool resourcesToFetch(const QJsonObject &service, QStringList *paths, QString *error) override;
    bool headOnly() const override { return false; }
    bool takeTile(const Tile &tile, const QByteArray &bytes, qint64 size, QString *error) override;
    bool takeResource(const QString &path, const QByteArray &bytes, QString *error) override;
    bool finishWork(QString *error) override;
    void discardWork() override;
    void writeWork(QJsonObject &json) const override;
    bool readWork(const QJsonObject &json) override;

private:
    QString stagingPath() const { return m_path + QStringLiteral(".part"); }
    QString resourceStagingPath() const { return m_resourcePath + QStringLiteral(".part"); }
    bool openStaging(QString *error);
    void closeStaging();
    bool moveResources(QString *error);

    QString m_path;
    QString m_resourcePath;
    sqlite3 *m_staging = nullptr;
    std::shared_ptr<ExportVectorTilesResultImpl> m_result;
};

// The task of a vector tile service, named by its URL or by a portal item whose "url" names it.
class ExportVectorTilesTaskImpl : public LoadableImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    ExportVectorTilesTaskImpl();
    ~ExportVectorTilesTaskImpl() override;

    std::shared_ptr<PortalItemImpl> portalItem() const { return m_portalItem; }
    void setPortalItem(const std::shared_ptr<PortalItemImpl> &portalItem) { m_portalItem = portalItem; }
    // Null until a load succeeds.
    std::shared_ptr<VectorTileSourceInfoImpl> sourceInfo() const { return m_sourceInfo; }
    bool hasStyleResources() const { return m_hasStyleResources; }
    // The service the jobs read: the URL, else the one the loaded portal item names.
    QUrl serviceUrl() const;

    // The area and the deepest level whose scale is at least maxScale (0: every level).
    std::shared_ptr<TaskWatcherImpl> createDefaultExportVectorTilesParametersAsync(
        const std::shared_ptr<GeometryImpl> &areaOfInterest, double maxScale);
    // Null, with an error, without parameters, a service or a writable local path.
    std::shared_ptr<ExportVectorTilesJobImpl> exportVectorTiles(
        const std::shared_ptr<ExportVectorTilesParametersImpl> &parameters, const QString &path);
    std::shared_ptr<ExportVectorTilesJobImpl> exportVectorTiles(
        const std::shared_ptr<ExportVectorTilesParametersImpl> &parameters, const QString &path,
        const QString &resourcePath);
    std::shared_ptr<ExportVectorTilesJobImpl> exportStyleResourceCache(const QString &resourcePath);

    // The description of a vector tile service ("tileInfo" with "format": "pbf") as a source info; false
    // with *error for an answer that is none.
    static bool readVectorTileService(const QByteArray &bytes, const QUrl &url,
        std::shared_ptr<VectorTileSourceInfoImpl> *info, bool *hasStyleResources, QString *error);

signals:
    void createDefaultExportVectorTilesParametersCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::ExportVectorTilesParametersImpl> &parameters);

protected:
    void loadContent(const LoadDone &done) override;

private:
    void describe(const QUrl &service, const LoadDone &done);
    std::shared_ptr<ExportVectorTilesJobImpl> makeJob(
        const std::shared_ptr<ExportVectorTilesParametersImpl> &parameters, const QString &path,
        const QString &resourcePath, bool tiles);

    std::shared_ptr<PortalItemImpl> m_portalItem;
    QUrl m_itemServiceUrl;
    std::shared_ptr<VectorTileSourceInfoImpl> m_sourceInfo;
    bool m_hasStyleResources = false;
};

} // namespace QGVImpl
