#pragma once

#include "JobImpl.h"
#include "LoadableImpl.h"
#include "MapServiceDescription.h"
#include "RemoteResourceImpl.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <limits>
#include <memory>

namespace QGVImpl {

class CredentialImpl;
class GeometryImpl;
class TaskWatcherImpl;
class TerrikMapServiceInfoImpl;
class TileCacheImpl;

// What an export or an estimate takes: the area of interest (in any spatial reference; projected into the
// service's), the levels by their level ids, and the compression quality (NaN: the tiles as the service
// has them, which is all this core writes).
class ExportTileCacheParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ExportTileCacheParametersImpl();
    ~ExportTileCacheParametersImpl() override;

    std::shared_ptr<GeometryImpl> areaOfInterest() const { return m_areaOfInterest; }
    void setAreaOfInterest(const std::shared_ptr<GeometryImpl> &areaOfInterest);
    double compressionQuality() const { return m_compressionQuality; }
    void setCompressionQuality(double quality) { m_compressionQuality = quality; }
    QList<int> levelIds() const { return m_levelIds; }
    void setLevelIds(const QList<int> &levelIds) { m_levelIds = levelIds; }

    // A copy for a job, so that later changes of these parameters leave the job as it was made.
    std::shared_ptr<ExportTileCacheParametersImpl> clone() const;
    QJsonObject toJsonObject() const;
    // Null for an object without a readable area of interest.
    static std::shared_ptr<ExportTileCacheParametersImpl> fromJsonObject(const QJsonObject &object);

private:
    std::shared_ptr<GeometryImpl> m_areaOfInterest;
    double m_compressionQuality = std::numeric_limits<double>::quiet_NaN();
    QList<int> m_levelIds;
};

class EstimateTileCacheSizeResultImpl : public ObjectImpl
{
    Q_OBJECT

public:
    EstimateTileCacheSizeResultImpl(int tileCount, qint64 fileSize);
    ~EstimateTileCacheSizeResultImpl() override;

    int tileCount() const { return m_tileCount; }
    qint64 fileSize() const { return m_fileSize; }

private:
    int m_tileCount;
    qint64 m_fileSize;
};

// A walk over the tiles of a tiled service that an area of interest meets at the chosen levels, one
// request at a time on the event loop, so that pause() stops after the request in flight and the JSON
// form (URL, parameters, output path, the next tile and what was gathered) lets a restored job go on.
//
// Rules:
// - start() reads the service's description (it must have a tile info and "exportTilesAllowed": true),
//   projects the area into the service's spatial reference with PROJ and lists, per level in level order,
//   the tiles whose extent meets it (GEOS), rows then columns. More than MaximumTiles fail the job.
// - A tile the service answers 404 does not exist; any other failure fails the job.
// - cancel() fails the job with "Job cancelled" and removes what it wrote.
class TileWalkJobImpl : public JobImpl
{
    Q_OBJECT

public:
    static constexpr int MaximumTiles = 250000;
    static constexpr int MaximumResources = 1000;

    ~TileWalkJobImpl() override;

    std::shared_ptr<ExportTileCacheParametersImpl> parameters() const { return m_parameters; }

    struct Tile
    {
        int level = 0;
        int row = 0;
        int column = 0;
    };
    // A tiled service's description (also its JSON object); false with *error for an answer that is none
    // or has no usable tile info.
    static bool readTiledService(
        const QByteArray &bytes, MapServiceDescription *description, QJsonObject *object, QString *error);
    // The tiles of the levels that the area meets, level by level in the description's order, rows then
    // columns; false with *error when the area cannot be projected or meets more than MaximumTiles.
    static bool listTiles(const MapServiceDescription &description, const std::shared_ptr<GeometryImpl> &area,
        const QList<int> &levels, QList<Tile> *tiles, QString *error);
    // Why a job cannot write the file at path (empty, a folder, a folder that takes no new files), or empty.
    static QString outputFileProblem(const QString &path);

protected:
    TileWalkJobImpl(
        int jobType, const QUrl &url, const std::shared_ptr<ExportTileCacheParametersImpl> &parameters);

    bool startWork() override;
    bool cancelWork() override;
    bool pauseWork() override;
    void refresh(const std::function<void(bool)> &done) override;
    void writeJson(QJsonObject &json) const override;
    bool readJson(const QJsonObject &json) override;

    // Whether each tile is asked for with a HEAD (its size only) or a GET (its bytes).
    virtual bool headOnly() const = 0;
    // A job without tiles needs no area and no export permission; it walks its resources only.
    virtual bool wantsTiles() const { return true; }
    // Paths under the service's URL fetched after the tiles, from its description; false (with *error)
    // fails the job.
    virtual bool resourcesToFetch(const QJsonObject &service, QStringList *paths, QString *error)
    {
        Q_UNUSED(service)
        Q_UNUSED(error)
        paths->clear();
        return true;
    }
    // A resource that the service answered; false (with *error) fails the job.
    virtual bool takeResource(const QString &path, const QByteArray &bytes, QString *error)
    {
        Q_UNUSED(path)
        Q_UNUSED(bytes)
        Q_UNUSED(error)
        return true;
    }
    // A tile that exists; false (with *error) fails the job.
    virtual bool takeTile(const Tile &tile, const QByteArray &bytes, qint64 size, QString *error) = 0;
    // Every tile is walked; false (with *error) fails the job.
    virtual bool finishWork(QString *error) = 0;
    // Drops what the job wrote (cancel, failure).
    virtual void discardWork() { }
    virtual void writeWork(QJsonObject &json) const = 0;
    virtual bool readWork(const QJsonObject &json) = 0;

    const MapServiceDescription &description() const { return m_description; }
    const QList<Tile> &tiles() const { return m_tiles; }
    QByteArray descriptionBytes() const { return m_descriptionBytes; }
    // Fails the job and drops its work.
    void failWork(const QString &message);
    void setNextTile(int next) { m_next = next; }

private:
    void step();
    void describe();
    QUrl tileUrl(const Tile &tile) const;

    std::shared_ptr<ExportTileCacheParametersImpl> m_parameters;
    MapServiceDescription m_description;
    QByteArray m_descriptionBytes;
    // The tiles, then one entry per resource (level -1, row its index in m_resources).
    QList<Tile> m_tiles;
    QStringList m_resources;
    bool m_described = false;
    int m_next = 0;
};

class EstimateTileCacheSizeJobImpl : public TileWalkJobImpl
{
    Q_OBJECT

public:
    EstimateTileCacheSizeJobImpl();
    EstimateTileCacheSizeJobImpl(
        const QUrl &url, const std::shared_ptr<ExportTileCacheParametersImpl> &parameters);
    ~EstimateTileCacheSizeJobImpl() override;

    std::shared_ptr<EstimateTileCacheSizeResultImpl> result() const { return m_result; }

protected:
    bool headOnly() const override { return true; }
    bool takeTile(const Tile &tile, const QByteArray &bytes, qint64 size, QString *error) override;
    bool finishWork(QString *error) override;
    void writeWork(QJsonObject &json) const override;
    bool readWork(const QJsonObject &json) override;

private:
    int m_tileCount = 0;
    qint64 m_fileSize = 0;
    std::shared_ptr<EstimateTileCacheSizeResultImpl> m_result;
};

// Writes the tiles into a compact tile package (a zip of conf.xml, the service description and bundles of
// 128 x 128 tiles) at its path. Tiles gather in the folder "<path>.tiles" until the last one; the package
// is written beside the path and renamed over it, so a failed or cancelled export leaves an existing file
// as it was.
class ExportTileCacheJobImpl : public TileWalkJobImpl
{
    Q_OBJECT

public:
    ExportTileCacheJobImpl();
    ExportTileCacheJobImpl(const QUrl &url, const std::shared_ptr<ExportTileCacheParametersImpl> &parameters,
        const QString &path);
    ~ExportTileCacheJobImpl() override;

    QString path() const { return m_path; }
    std::shared_ptr<TileCacheImpl> result() const { return m_result; }

protected:
    bool headOnly() const override { return false; }
    bool takeTile(const Tile &tile, const QByteArray &bytes, qint64 size, QString *error) override;
    bool finishWork(QString *error) override;
    void discardWork() override;
    void writeWork(QJsonObject &json) const override;
    bool readWork(const QJsonObject &json) override;

private:
    QString stagingPath() const { return m_path + QStringLiteral(".tiles"); }
    bool writePackage(const QString &target, QString *error) const;

    QString m_path;
    std::shared_ptr<TileCacheImpl> m_result;
};

// The task of a tiled map service: its description, default parameters, and the jobs over it.
class ExportTileCacheTaskImpl : public LoadableImpl, public RemoteResourceImpl
{
    Q_OBJECT

public:
    ExportTileCacheTaskImpl();
    ExportTileCacheTaskImpl(const QUrl &url, const std::shared_ptr<CredentialImpl> &credential);
    ~ExportTileCacheTaskImpl() override;

    // Null until a load succeeds.
    std::shared_ptr<TerrikMapServiceInfoImpl> mapServiceInfo() const { return m_mapServiceInfo; }

    // The area and the levels whose scale lies in [maxScale, minScale] (0: no bound on that side).
    std::shared_ptr<TaskWatcherImpl> createDefaultExportTileCacheParameters(
        const std::shared_ptr<GeometryImpl> &areaOfInterest, double minScale, double maxScale);
    // Null without parameters.
    std::shared_ptr<EstimateTileCacheSizeJobImpl> estimateTileCacheSize(
        const std::shared_ptr<ExportTileCacheParametersImpl> &parameters);
    // Null without parameters or with an empty path.
    std::shared_ptr<ExportTileCacheJobImpl> exportTileCache(
        const std::shared_ptr<ExportTileCacheParametersImpl> &parameters, const QString &path);

signals:
    void defaultExportTileCacheParametersCompleted(
        const QUuid &taskId, const std::shared_ptr<QGVImpl::ExportTileCacheParametersImpl> &parameters);

protected:
    void loadContent(const LoadDone &done) override;

private:
    template<typename Job>
    void shareAccess(Job &job) const;

    MapServiceDescription m_description;
    std::shared_ptr<TerrikMapServiceInfoImpl> m_mapServiceInfo;
};

} // namespace QGVImpl
