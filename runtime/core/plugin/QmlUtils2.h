#pragma once

// The second part of the mapping module's registration table: routing, closest facility and service areas;
// service information and metadata; time values; list models; portal content; symbols and symbol styles;
// jobs and offline tasks; popups; rasters and raster functions; geoprocessing; KML.
class QmlUtils2
{
public:
    static void registerTypes(const char *uri);
};
