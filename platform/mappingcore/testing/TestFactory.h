#pragma once

#include <QString>

#include <memory>

namespace QGVImpl {

class AttributeListImpl;
class FeatureLayerImpl;
class FeatureTableImpl;
class GeometryImpl;
class GeoprocessingFeatureSetImpl;
class GeoprocessingParameterImpl;
class KmlNodeImpl;
class LayerImpl;
class MobileBasemapLayerImpl;
class RasterImpl;
class RasterRendererImpl;
class RendererImpl;
class SymbolImpl;
class TestTimeAwareLayerImpl;
class WmsFeatureImpl;

// Objects of every area as tests of the wrappers need them, made the way the core would hand them out or,
// for kinds the core has no class for, as bare objects that only report their type. Tests, benchmarks and
// fuzz targets link this library; the product never does.
class TestFactory
{
public:
    TestFactory() = delete;

    // A feature table (type 0) over a table of a GeoPackage file, not loaded.
    static std::shared_ptr<FeatureTableImpl> openFeatureTable(
        const QString &geoPackagePath, const QString &tableName);
    // A layer over the table, which the table then reports as its layer.
    static std::shared_ptr<FeatureLayerImpl> featureLayerFor(const std::shared_ptr<FeatureTableImpl> &table);
    // A geoprocessing feature set of every row of a loaded table (no geometry filter, ordered by nothing).
    static std::shared_ptr<GeoprocessingFeatureSetImpl> geoprocessingFeatureSetFor(
        const std::shared_ptr<FeatureTableImpl> &table);
    // A bare geoprocessing parameter reporting this parameter type, whatever it is.
    static std::shared_ptr<GeoprocessingParameterImpl> makeGeoprocessingParameter(int type);

    // A layer reporting this layer type: the core's class for the type when it has one, else a bare layer.
    static std::shared_ptr<LayerImpl> makeLayer(int layerType);
    // A mobile basemap layer over a file, not loaded (as mobile map packages hand them out).
    static std::shared_ptr<MobileBasemapLayerImpl> openMobileBasemapLayer(const QString &path);
    // A KML node reporting this node type, empty: the core's class for the type when it has one (containers
    // for documents and folders), else a bare node (also for values no kind has).
    static std::shared_ptr<KmlNodeImpl> makeKmlNode(int type);
    // A time-aware layer (type -1) with no time information yet.
    static std::shared_ptr<TestTimeAwareLayerImpl> makeTimeAwareLayer();
    // The same as makeLayer for symbols.
    static std::shared_ptr<SymbolImpl> makeSymbol(int symbolType);
    // The same for renderers.
    static std::shared_ptr<RendererImpl> makeRenderer(int rendererType);
    // The same for rasters (the kinds this core has; null for the others).
    static std::shared_ptr<RasterImpl> makeRaster(int rasterType);
    // The same for raster renderers (null for the plain base kind).
    static std::shared_ptr<RasterRendererImpl> makeRasterRenderer(int rendererType);
    // A WMS feature as identify makes one.
    static std::shared_ptr<WmsFeatureImpl> makeWmsFeature(
        const std::shared_ptr<AttributeListImpl> &attributes, const std::shared_ptr<GeometryImpl> &geometry);
};

} // namespace QGVImpl
