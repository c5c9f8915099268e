/*
 * Turns plain int type codes, or a few constructor arguments, into newly allocated core objects;
 * each call makes its own object and nothing is cached here. The type-driven functions cast the
 * int to the runtime's enum and switch on it. A value without a case ends in one of three ways: a
 * local bare class that repeats the number (symbols, layers, renderers), the base node class
 * carrying the value (KML), or null (rasters and raster renderers). Feature objects chain instead:
 * openFeatureTable makes the table that featureLayerFor and geoprocessingFeatureSetFor then take.
 */
#include "TestFactory.h"

#include "BingMapsLayerImpl.h"
#include "ClassBreaksRendererImpl.h"
#include "CompositeSymbolImpl.h"
#include "DictionaryRendererImpl.h"
#include "DistanceCompositeSceneSymbolImpl.h"
#include "EncLayerImpl.h"
#include "FeatureCollectionLayerImpl.h"
#include "FeatureLayerImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FeatureTableImpl.h"
#include "GeoprocessingParameterImpl.h"
#include "HeatmapRendererImpl.h"
#include "ImageServiceRasterImpl.h"
#include "ImageTiledLayerImpl.h"
#include "KmlGroundOverlayImpl.h"
#include "KmlNetworkLinkImpl.h"
#include "KmlNodeImpl.h"
#include "KmlPlacemarkImpl.h"
#include "KmlScreenOverlayImpl.h"
#include "MarkerSceneSymbolImpl.h"
#include "MobileBasemapLayerImpl.h"
#include "ModelSceneSymbolImpl.h"
#include "PictureFillSymbolImpl.h"
#include "PictureMarkerSymbolImpl.h"
#include "RasterLayerImpl.h"
#include "RasterRendererImpl.h"
#include "RendererImpl.h"
#include "ServiceImageTiledLayerImpl.h"
#include "SimpleFillSymbolImpl.h"
#include "SimpleLineSymbolImpl.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SimpleRendererImpl.h"
#include "SymbolImpl.h"
#include "TerrikMapImageLayerImpl.h"
#include "TerrikSceneLayerImpl.h"
#include "TerrikTiledLayerImpl.h"
#include "TerrikVectorTiledLayerImpl.h"
#include "TestTimeAwareLayerImpl.h"
#include "TextSymbolImpl.h"
#include "UniqueValueRendererImpl.h"
#include "WebTiledLayerImpl.h"
#include "WmsFeatureImpl.h"

namespace QGVImpl {

// Only constructs the table and never calls load(), so the return value, which is not null, says
// nothing about whether the file or the table name exists.
std::shared_ptr<FeatureTableImpl> TestFactory::openFeatureTable(
    const QString &geoPackagePath, const QString &tableName)
{
    return std::make_shared<FeatureTableImpl>(geoPackagePath, tableName);
}

// Links the two objects in both directions: the layer gets the table in its constructor, and the
// table is told of the layer afterwards.
std::shared_ptr<FeatureLayerImpl> TestFactory::featureLayerFor(const std::shared_ptr<FeatureTableImpl> &table)
{
    auto layer = std::make_shared<FeatureLayerImpl>(table);
    // The back link has to wait until make_shared is done, because no shared_ptr to the layer
    // exists while its constructor runs. With a null table this step is skipped and the caller
    // still gets a layer, built over null.
    if (table)
        table->setFeatureLayer(layer);
    return layer;
}

// Fields, geometry type and spatial reference are read from the table during this call, so the
// table has to be loaded beforehand.
std::shared_ptr<GeoprocessingFeatureSetImpl> TestFactory::geoprocessingFeatureSetFor(
    const std::shared_ptr<FeatureTableImpl> &table)
{
    // The calls below go through the pointer, so a null table has to end here; the caller then
    // gets null and not an empty set.
    if (!table)
        return nullptr;
    auto result = std::make_shared<FeatureQueryResultImpl>(table->fields(), table->geometryType(),
        table->spatialReference(), QList<std::shared_ptr<FeatureImpl>>());
    return std::make_shared<GeoprocessingFeatureSetImpl>(result);
}

// There is no switch and no range check: the number goes to the constructor as it came, and the
// result is not null whatever the value.
std::shared_ptr<GeoprocessingParameterImpl> TestFactory::makeGeoprocessingParameter(int type)
{
    return std::make_shared<GeoprocessingParameterImpl>(type);
}

namespace {

// A layer of a kind the core has no class for; it only reports its type.
class BareLayerImpl : public LayerImpl
{
public:
    // Takes the raw int and not the enum, so makeLayer can hand over its argument unchanged from
    // its default branch.
    explicit BareLayerImpl(int layerType)
        : m_layerType(layerType)
    { }

    // Casts the kept number back, so the type a test asked makeLayer for is the type it reads
    // here.
    Qelvo::TerrikRuntime::LayerType layerType() const override
    {
        return static_cast<Qelvo::TerrikRuntime::LayerType>(m_layerType);
    }

private:
    // Set once by the constructor; this class has no setter for it.
    int m_layerType;
};

// A symbol of a kind the core has no class for; it only reports its type.
class BareSymbolImpl : public SymbolImpl
{
public:
    // As with the bare layer, the number is stored unchecked, and both symbolType() and typeName()
    // are derived from it.
    explicit BareSymbolImpl(int symbolType)
        : m_symbolType(symbolType)
    { }

    Qelvo::TerrikRuntime::SymbolType symbolType() const override
    {
        return static_cast<Qelvo::TerrikRuntime::SymbolType>(m_symbolType);
    }

protected:
    // Built from the number so that bare symbols of different kinds have different names: type 42
    // gives "bare42".
    QString typeName() const override { return QStringLiteral("bare%1").arg(m_symbolType); }
    // A bare symbol has no members of its own, so reading takes nothing from the JSON object and
    // writing adds nothing to it; both leave it as it came.
    void readMembers(QJsonObject &) override { }
    void writeMembers(QJsonObject &) const override { }

private:
    int m_symbolType;
};

// A renderer of a kind the core has no class for; it only reports its type.
class BareRendererImpl : public RendererImpl
{
public:
    // Called from the default branch of makeRenderer, with the int that matched no case.
    explicit BareRendererImpl(int rendererType)
        : m_rendererType(rendererType)
    { }

    Qelvo::TerrikRuntime::RendererType rendererType() const override
    {
        return static_cast<Qelvo::TerrikRuntime::RendererType>(m_rendererType);
    }

protected:
    // Follows the naming of the bare symbols, so type 7 gives "bare7". A renderer and a symbol
    // with the same number therefore share a name; only their classes tell them apart.
    QString typeName() const override { return QStringLiteral("bare%1").arg(m_rendererType); }

private:
    int m_rendererType;
};

} // namespace

// Never returns null: a listed kind gives its own class, default-constructed, and any other number
// falls out of the switch to the bare symbol at the end. To support a new kind, add a case here;
// until then its number yields a BareSymbolImpl.
std::shared_ptr<SymbolImpl> TestFactory::makeSymbol(int symbolType)
{
    switch (static_cast<Qelvo::TerrikRuntime::SymbolType>(symbolType)) {
    case Qelvo::TerrikRuntime::SymbolType::SymbolTypeSimpleFillSymbol:
        return std::make_shared<SimpleFillSymbolImpl>();
    case Qelvo::TerrikRuntime::SymbolType::SymbolTypeSimpleLineSymbol:
        return std::make_shared<SimpleLineSymbolImpl>();
    case Qelvo::TerrikRuntime::SymbolType::SymbolTypeSimpleMarkerSymbol:
        return std::make_shared<SimpleMarkerSymbolImpl>();
    case Qelvo::TerrikRuntime::SymbolType::SymbolTypePictureMarkerSymbol:
        return std::make_shared<PictureMarkerSymbolImpl>();
    case Qelvo::TerrikRuntime::SymbolType::SymbolTypePictureFillSymbol:
        return std::make_shared<PictureFillSymbolImpl>();
    case Qelvo::TerrikRuntime::SymbolType::SymbolTypeTextSymbol:
        return std::make_shared<TextSymbolImpl>();
    case Qelvo::TerrikRuntime::SymbolType::SymbolTypeCompositeSymbol:
        return std::make_shared<CompositeSymbolImpl>();
    // The three multilayer classes have no include named after them above, so they arrive through
    // one of the other headers; keep that in mind when removing an include.
    case Qelvo::TerrikRuntime::SymbolType::SymbolTypeMultilayerPointSymbol:
        return std::make_shared<MultilayerPointSymbolImpl>();
    case Qelvo::TerrikRuntime::SymbolType::SymbolTypeMultilayerPolylineSymbol:
        return std::make_shared<MultilayerPolylineSymbolImpl>();
    case Qelvo::TerrikRuntime::SymbolType::SymbolTypeMultilayerPolygonSymbol:
        return std::make_shared<MultilayerPolygonSymbolImpl>();
    case Qelvo::TerrikRuntime::SymbolType::SymbolTypeSimpleMarkerSceneSymbol:
        return std::make_shared<SimpleMarkerSceneSymbolImpl>();
    case Qelvo::TerrikRuntime::SymbolType::SymbolTypeModelSceneSymbol:
        return std::make_shared<ModelSceneSymbolImpl>();
    case Qelvo::TerrikRuntime::SymbolType::SymbolTypeDistanceCompositeSceneSymbol:
        return std::make_shared<DistanceCompositeSceneSymbolImpl>();
    // The unsupported kind is a type with a class of its own and is not the same as the bare
    // fallback below, which serves numbers without a case.
    case Qelvo::TerrikRuntime::SymbolType::SymbolTypeUnsupportedSymbol:
        return std::make_shared<UnsupportedSymbolImpl>();
    default:
        break;
    }
    // Gets the original int, so symbolType() on the result reports the requested number.
    return std::make_shared<BareSymbolImpl>(symbolType);
}

// Never returns null. The layers made here are default-constructed, with no source, path or table;
// openMobileBasemapLayer and featureLayerFor are the ways to get a layer with one.
std::shared_ptr<LayerImpl> TestFactory::makeLayer(int layerType)
{
    using Qelvo::TerrikRuntime::LayerType;
    switch (static_cast<LayerType>(layerType)) {
    // The unknown kind is the plain base class itself, so the object is exactly a LayerImpl and a
    // cast to a more derived layer class fails.
    case LayerType::LayerTypeUnknownLayer:
        return std::make_shared<LayerImpl>();
    case LayerType::LayerTypeUnsupportedLayer:
        return std::make_shared<UnsupportedLayerImpl>();
    case LayerType::LayerTypeImageTiledLayer:
        return std::make_shared<ImageTiledLayerImpl>();
    case LayerType::LayerTypeRasterLayer:
        return std::make_shared<RasterLayerImpl>();
    case LayerType::LayerTypeServiceImageTiledLayer:
        return std::make_shared<ServiceImageTiledLayerImpl>();
    case LayerType::LayerTypeTerrikMapImageLayer:
        return std::make_shared<TerrikMapImageLayerImpl>();
    case LayerType::LayerTypeTerrikTiledLayer:
        return std::make_shared<TerrikTiledLayerImpl>();
    // No table is attached, unlike the layer that featureLayerFor returns.
    case LayerType::LayerTypeFeatureLayer:
        return std::make_shared<FeatureLayerImpl>();
    case LayerType::LayerTypeWebTiledLayer:
        return std::make_shared<WebTiledLayerImpl>();
    case LayerType::LayerTypeOpenStreetMapLayer:
        return std::make_shared<OpenStreetMapLayerImpl>();
    case LayerType::LayerTypeEncLayer:
        return std::make_shared<EncLayerImpl>();
    case LayerType::LayerTypeBingMapsLayer:
        return std::make_shared<BingMapsLayerImpl>();
    case LayerType::LayerTypeFeatureCollectionLayer:
        return std::make_shared<FeatureCollectionLayerImpl>();
    case LayerType::LayerTypeTerrikSceneLayer:
        return std::make_shared<TerrikSceneLayerImpl>();
    case LayerType::LayerTypeTerrikVectorTiledLayer:
        return std::make_shared<TerrikVectorTiledLayerImpl>();
    // MobileBasemapLayerImpl has no case in this switch, so no number leads to it from here.
    default:
        return std::make_shared<BareLayerImpl>(layerType);
    }
}

// Hands the path to the constructor and does no loading, so a missing file does not show in the
// return value.
std::shared_ptr<MobileBasemapLayerImpl> TestFactory::openMobileBasemapLayer(const QString &path)
{
    return std::make_shared<MobileBasemapLayerImpl>(path);
}

// Never returns null: the listed kinds get their classes and the rest get the base node.
std::shared_ptr<KmlNodeImpl> TestFactory::makeKmlNode(int type)
{
    using Qelvo::TerrikRuntime::KmlNodeType;
    // Kept in a variable because two branches pass the kind on to the object as well as switching
    // on it.
    const auto kind = static_cast<KmlNodeType>(type);
    switch (kind) {
    // Documents and folders share one container class, so the kind given to the constructor is
    // what tells them apart.
    case KmlNodeType::KmlNodeTypeKmlDocument:
    case KmlNodeType::KmlNodeTypeKmlFolder:
        return std::make_shared<KmlContainerImpl>(kind);
    case KmlNodeType::KmlNodeTypeKmlNetworkLink:
        return std::make_shared<KmlNetworkLinkImpl>();
    case KmlNodeType::KmlNodeTypeKmlPlacemark:
        return std::make_shared<KmlPlacemarkImpl>();
    case KmlNodeType::KmlNodeTypeKmlGroundOverlay:
        return std::make_shared<KmlGroundOverlayImpl>();
    case KmlNodeType::KmlNodeTypeKmlScreenOverlay:
        return std::make_shared<KmlScreenOverlayImpl>();
    // The base class takes the kind as an argument, which is why KML nodes need no bare class of
    // their own in this file.
    default:
        return std::make_shared<KmlNodeImpl>(kind);
    }
}

// Both pointers go to the constructor unchecked, null included.
std::shared_ptr<WmsFeatureImpl> TestFactory::makeWmsFeature(
    const std::shared_ptr<AttributeListImpl> &attributes, const std::shared_ptr<GeometryImpl> &geometry)
{
    return std::make_shared<WmsFeatureImpl>(attributes, geometry);
}

// Unlike makeLayer and makeSymbol this can return null, so callers passing arbitrary numbers have
// to check the result.
std::shared_ptr<RasterImpl> TestFactory::makeRaster(int rasterType)
{
    using Qelvo::TerrikRuntime::RasterType;
    switch (static_cast<RasterType>(rasterType)) {
    case RasterType::RasterTypeRaster:
        return std::make_shared<RasterImpl>();
    case RasterType::RasterTypeImageServiceRaster:
        return std::make_shared<ImageServiceRasterImpl>();
    // There is no bare raster class to fall back on, so an unlisted number gives null.
    default:
        return nullptr;
    }
}

// Five kinds have a class here; as with makeRaster, callers have to allow for null.
std::shared_ptr<RasterRendererImpl> TestFactory::makeRasterRenderer(int rendererType)
{
    using Qelvo::TerrikRuntime::RasterRendererType;
    switch (static_cast<RasterRendererType>(rendererType)) {
    case RasterRendererType::RasterRendererTypeBlendRenderer:
        return std::make_shared<BlendRendererImpl>();
    case RasterRendererType::RasterRendererTypeColormapRenderer:
        return std::make_shared<ColormapRendererImpl>();
    case RasterRendererType::RasterRendererTypeHillshadeRenderer:
        return std::make_shared<HillshadeRendererImpl>();
    case RasterRendererType::RasterRendererTypeRgbRenderer:
        return std::make_shared<RGBRendererImpl>();
    case RasterRendererType::RasterRendererTypeStretchRenderer:
        return std::make_shared<StretchRendererImpl>();
    // Reached by the plain base kind as well as by numbers that name no kind.
    default:
        return nullptr;
    }
}

// Follows makeSymbol and not makeRasterRenderer: the result is never null, since unlisted numbers
// get a BareRendererImpl.
std::shared_ptr<RendererImpl> TestFactory::makeRenderer(int rendererType)
{
    using Qelvo::TerrikRuntime::RendererType;
    switch (static_cast<RendererType>(rendererType)) {
    case RendererType::RendererTypeSimpleRenderer:
        return std::make_shared<SimpleRendererImpl>();
    case RendererType::RendererTypeUniqueValueRenderer:
        return std::make_shared<UniqueValueRendererImpl>();
    case RendererType::RendererTypeClassBreaksRenderer:
        return std::make_shared<ClassBreaksRendererImpl>();
    case RendererType::RendererTypeHeatmapRenderer:
        return std::make_shared<HeatmapRendererImpl>();
    case RendererType::RendererTypeDictionaryRenderer:
        return std::make_shared<DictionaryRendererImpl>();
    // Has its own class, so it does not end up as a bare renderer.
    case RendererType::RendererTypeUnsupportedRenderer:
        return std::make_shared<UnsupportedRendererImpl>();
    default:
        return std::make_shared<BareRendererImpl>(rendererType);
    }
}

// Returns the concrete type and not LayerImpl, so that a test can call setTimeInformation on it;
// until then the layer has been given no time data.
std::shared_ptr<TestTimeAwareLayerImpl> TestFactory::makeTimeAwareLayer()
{
    return std::make_shared<TestTimeAwareLayerImpl>();
}

} // namespace QGVImpl
