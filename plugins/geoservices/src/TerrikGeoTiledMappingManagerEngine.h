#pragma once

#include <QtLocation/private/qgeotiledmappingmanagerengine_p.h>

#include <QGeoRectangle>
#include <QGeoServiceProvider>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class MapSource;
class TerrikGeoTileFetcher;

// The provider's mapping engine: builds its catalogue of map sources from the built-in catalogue, the
// application's entries, folders, tile packages and portal items, and hands tiles out through its fetcher.
// Everything is read once, while it is constructed.
class TerrikGeoTiledMappingManagerEngine : public QGeoTiledMappingManagerEngine
{
    Q_OBJECT

public:
    TerrikGeoTiledMappingManagerEngine(
        const QVariantMap &parameters, QGeoServiceProvider::Error *error, QString *errorString);
    ~TerrikGeoTiledMappingManagerEngine() override;

    QGeoMap *createMap() override;

    void initializeTileFetcher(const QVariantMap &parameters);
    void initializeTileCache(const QVariantMap &parameters);
    void initializeCameraCapabilities(const QVariantMap &parameters);
    void initializeMapTypes(const QVariantMap &parameters);

    QJsonObject readCacheInfo() const;
    void writeCacheInfo(QJsonObject cacheInfo) const;

    void addInternalMapSources();
    void addMapSources(const QVariantList &mapSources);
    bool addMapSource(const QVariantMap &mapSource);
    void addFolder(QGeoMapType::MapStyle style, const QVariantMap &mapSource);
    void addLocalMaps(
        QGeoMapType::MapStyle style, const QString &folder, const QStringList &nameFilters, bool recursive);
    void addLocalMap(QGeoMapType::MapStyle style, const QString &filePath);
    void addTilePackage(QGeoMapType::MapStyle style, const QString &filePath);

    static bool isPortalItem(const QString &source);
    MapSource *portalItemMapSource(QGeoMapType::MapStyle style, const QString &filePath);
    void addPortalItem(QGeoMapType::MapStyle style, const QString &filePath);

    MapSource *mapSource(int mapId) const;
    MapSource *mapSource(const QString &url) const;
    int getMapId(const QString &url) const;
    void addMapId(MapSource *mapSource) const;
    static QString getUrl(const QJsonObject &mapIds, int mapId);

    // The parameters as the debug log shows them: secrets read "<hidden>".
    static QVariantMap loggableParameters(const QVariantMap &parameters);
    // Whether clearing the cache folder may remove this file: only what the engine and Qt's file tile
    // cache write there for this provider.
    static bool isCacheFile(const QString &fileName);

    TerrikGeoTileFetcher *fetcher() const { return m_Fetcher; }
    QList<MapSource *> mapSources() const { return m_MapSources; }
    QString cachePath() const { return m_CachePath; }
    QGeoRectangle filterExtent() const { return m_FilterExtent; }
    bool debug() const { return m_Debug; }

    // Lets a map narrow the zoom range to its active type's source.
    using QGeoMappingManagerEngine::setCameraCapabilities;

private:
    static void removeFiles(const QString &folder, bool cacheFilesOnly);

    QList<MapSource *> m_MapSources;
    bool m_Debug = false;
    bool m_OnlineSourcesAllowed = true;
    bool m_OfflineSourcesAllowed = true;
    QGeoRectangle m_FilterExtent;
    QString m_CachePath;
    TerrikGeoTileFetcher *m_Fetcher = nullptr;
};
