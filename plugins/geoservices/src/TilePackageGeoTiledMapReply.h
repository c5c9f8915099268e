#pragma once

#include <QtLocation/private/qgeotiledmapreply_p.h>

class TilePackage;
class TilePackageMapSource;

// The tile reply of a tile package: reads the tile on the next turn of the event loop and, when the
// package has no data for it, builds it from the nearest ancestor tile that has (oversampling).
class TilePackageGeoTiledMapReply : public QGeoTiledMapReply
{
    Q_OBJECT

public:
    TilePackageGeoTiledMapReply(TilePackageMapSource *source, const QGeoTileSpec &tileSpec, bool oversample,
        bool debug, QObject *parent = nullptr);

    void abort() override;

    // PNG bytes of the tile (level, row, column) enlarged from its nearest ancestor with data; empty
    // when there is none or it cannot be drawn.
    static QByteArray oversampledTile(TilePackage &package, int level, int row, int column);

    bool m_Debug;
    TilePackageMapSource *m_Source;
    bool m_Oversample;

public slots:
    void tileReady();
};
