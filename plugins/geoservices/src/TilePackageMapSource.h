#pragma once

#include "MapSource.h"
#include "TilePackage.h"

// The map source of one tile package on the device (a folder or a ".tpk" file). Its texts, extent and
// zoom range come from the catalogue entry, a ".maptype" side file beside the package and the package.
class TilePackageMapSource : public MapSource
{
    Q_OBJECT

public:
    TilePackageMapSource(QGeoMapType::MapStyle style, const QString &name, const QString &description,
        bool mobile, bool night, int mapId, const QString &source, const QString &copyrightText,
        const QString &copyrightImageUrl, const QGeoRectangle &extent, QObject *parent = nullptr);

    static bool isTilePackage(const QString &source);

    // Local path of the package; empty when the source is not local.
    QString m_Path;
    TilePackage m_Package;
};
