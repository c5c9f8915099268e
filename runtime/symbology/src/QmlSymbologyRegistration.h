#pragma once

// The QML types of the symbols and renderers that draw by value and of the raster road: text and picture
// symbols, unique value and class breaks renderers, rasters, raster functions, raster renderers, stretch
// parameters and colour ramps.
class QmlSymbologyRegistration
{
public:
    QmlSymbologyRegistration() = delete;
    static void registerTypes(const char *uri);
};
