#pragma once

// The QML types of local data: GeoPackages, shapefiles, feature collections and their tables.
class QmlLocalDataRegistration
{
public:
    QmlLocalDataRegistration() = delete;
    static void registerTypes(const char *uri);
};
