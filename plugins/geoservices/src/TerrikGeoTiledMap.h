#pragma once

#include <QtLocation/private/qgeotiledmap_p.h>

#include <QPointer>

class TerrikGeoTiledMappingManagerEngine;

// A map of the provider: shows the copyright of the source in view and follows the zoom range of the
// active map type's source.
class TerrikGeoTiledMap : public QGeoTiledMap
{
    Q_OBJECT

public:
    TerrikGeoTiledMap(TerrikGeoTiledMappingManagerEngine *engine, QObject *parent = nullptr);

protected:
    void evaluateCopyrights(const QSet<QGeoTileSpec> &visibleTiles) override;

private slots:
    void onActiveMapTypeChanged();

private:
    QPointer<TerrikGeoTiledMappingManagerEngine> m_Engine;
    int m_CopyrightMapId = -1;
};
