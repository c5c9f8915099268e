#include "TerrikGeoTiledMap.h"

#include "MapSource.h"
#include "TerrikGeoTiledMappingManagerEngine.h"

#include <QtLocation/private/qgeocameracapabilities_p.h>
#include <QtLocation/private/qgeotilespec_p.h>

#include <QDebug>

TerrikGeoTiledMap::TerrikGeoTiledMap(TerrikGeoTiledMappingManagerEngine *engine, QObject *parent)
    : QGeoTiledMap(engine, parent)
    , m_Engine(engine)
{
    if (engine->debug())
        qDebug() << Q_FUNC_INFO << parent;
    connect(this, &QGeoMap::activeMapTypeChanged, this, &TerrikGeoTiledMap::onActiveMapTypeChanged);
}

void TerrikGeoTiledMap::evaluateCopyrights(const QSet<QGeoTileSpec> &visibleTiles)
{
    if (visibleTiles.isEmpty())
        return;
    const int mapId = visibleTiles.constBegin()->mapId();
    // Once per change of the map in view, not for every frame.
    if (mapId == m_CopyrightMapId)
        return;
    m_CopyrightMapId = mapId;

    MapSource *source = m_Engine ? m_Engine->mapSource(mapId) : nullptr;
    if (!source)
        return;
    const QImage &image = source->copyrightImage();
    if (!image.isNull())
        emit copyrightsChanged(image);
    else
        emit copyrightsChanged(source->m_CopyrightText);
}

void TerrikGeoTiledMap::onActiveMapTypeChanged()
{
    const int mapId = activeMapType().mapId();
    MapSource *source = m_Engine ? m_Engine->mapSource(mapId) : nullptr;
    if (!source) {
        qWarning() << Q_FUNC_INFO << "No mapSource:" << mapId;
        return;
    }

    QGeoCameraCapabilities capabilities = m_Engine->cameraCapabilities();
    capabilities.setMinimumZoomLevel(source->m_MinimumZoomLevel);
    capabilities.setMaximumZoomLevel(source->m_MaximumZoomLevel);
    if (m_Engine->debug()) {
        qDebug().noquote() << Q_FUNC_INFO << "mapId:" << source->m_MapId
                           << "isLocal:" << (source->m_Local ? "true" : "false") << "name:" << source->m_Name;
        qDebug() << Q_FUNC_INFO << "minimumZoomLevel:" << capabilities.minimumZoomLevel();
        qDebug() << Q_FUNC_INFO << "maximumZoomLevel:" << capabilities.maximumZoomLevel();
    }
    // One set of capabilities for the engine, shared by its maps. Qt hands a map the engine's set before
    // this slot runs, so the map gets the narrowed set too, or its zoom range would lag one switch behind.
    m_Engine->setCameraCapabilities(capabilities);
    setCameraCapabilities(capabilities);
}
