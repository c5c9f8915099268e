/*
 * Makes the symbology classes available to QML under one uri, through a straight run of
 * registration calls with no branches and no state. Each call ties a C++ class to the name that
 * QML documents use. Types that a document may declare go through creatable; those it may only
 * refer to, such as the list models, go through uncreatable. Some names are registered twice with
 * different numbers, and those pairs need care when edited. The calls must have run before an
 * engine loads a document that imports the uri.
 */
#include "QmlSymbologyRegistration.h"

#include "QmlClassBreak.h"
#include "QmlClassBreakListModel.h"
#include "QmlClassBreaksRenderer.h"
#include "QmlColorRamp.h"
#include "QmlCompositeSymbol.h"
#include "QmlDictionaryRenderer.h"
#include "QmlDistanceCompositeSceneSymbol.h"
#include "QmlDistanceSymbolRange.h"
#include "QmlDistanceSymbolRangeListModel.h"
#include "QmlHeatmapRenderer.h"
#include "QmlImageServiceRaster.h"
#include "QmlMarkerSceneSymbol.h"
#include "QmlModelSceneSymbol.h"
#include "QmlMosaicDatasetRaster.h"
#include "QmlMultilayerSymbol.h"
#include "QmlPictureFillSymbol.h"
#include "QmlPictureMarkerSymbol.h"
#include "QmlRaster.h"
#include "QmlRasterFunction.h"
#include "QmlRasterRenderer.h"
#include "QmlRasterRenderers.h"
#include "QmlRegistration.h"
#include "QmlRenderingRule.h"
#include "QmlStretchParameters.h"
#include "QmlSymbolListModel.h"
#include "QmlSymbolStyle.h"
#include "QmlSymbolStyleSearchParameters.h"
#include "QmlSymbolStyleSearchResultListModel.h"
#include "QmlTextSymbol.h"
#include "QmlUniqueValue.h"
#include "QmlUniqueValueListModel.h"
#include "QmlUniqueValueRenderer.h"

// The same uri goes into every call, so all these names end up in one module chosen by the caller.
void QmlSymbologyRegistration::registerTypes(const char *uri)
{
    using R = QmlRegistration;
    // The string is the contract with QML documents: changing it breaks them, while the C++ class
    // can be renamed freely. Each string here is the class name without its Qml prefix.
    R::creatable<QmlTextSymbol>(uri, 0, "TextSymbol");
    R::creatable<QmlPictureMarkerSymbol>(uri, 0, "PictureMarkerSymbol");
    // Same class and same name as the line above, but with 1 both as template argument and after
    // the uri. Wherever a template number is given in this function, the two numbers agree, so
    // change them together.
    R::creatable<QmlPictureMarkerSymbol, 1>(uri, 1, "PictureMarkerSymbol");
    R::creatable<QmlPictureFillSymbol>(uri, 1, "PictureFillSymbol");
    R::creatable<QmlCompositeSymbol>(uri, 0, "CompositeSymbol");
    // Uncreatable, while the point, polyline and polygon types that follow are creatable. All four
    // carry the number 2.
    R::uncreatable<QmlMultilayerSymbol>(uri, 2, "MultilayerSymbol");
    R::creatable<QmlMultilayerPointSymbol>(uri, 2, "MultilayerPointSymbol");
    R::creatable<QmlMultilayerPolylineSymbol>(uri, 2, "MultilayerPolylineSymbol");
    R::creatable<QmlMultilayerPolygonSymbol>(uri, 2, "MultilayerPolygonSymbol");
    R::uncreatable<QmlMarkerSceneSymbol>(uri, 0, "MarkerSceneSymbol");
    R::creatable<QmlSimpleMarkerSceneSymbol>(uri, 0, "SimpleMarkerSceneSymbol");
    R::creatable<QmlModelSceneSymbol>(uri, 0, "ModelSceneSymbol");
    R::creatable<QmlModelSceneSymbol, 1>(uri, 1, "ModelSceneSymbol");
    R::creatable<QmlDistanceCompositeSceneSymbol>(uri, 0, "DistanceCompositeSceneSymbol");
    R::creatable<QmlDistanceSymbolRange>(uri, 0, "DistanceSymbolRange");
    // A list model cannot be declared in QML, but registering it still gives QML the type name.
    R::uncreatable<QmlDistanceSymbolRangeListModel>(uri, 0, "DistanceSymbolRangeListModel");

    R::creatable<QmlUniqueValue>(uri, 0, "UniqueValue");
    R::creatable<QmlUniqueValueRenderer>(uri, 0, "UniqueValueRenderer");
    R::creatable<QmlClassBreak>(uri, 0, "ClassBreak");
    R::creatable<QmlClassBreaksRenderer>(uri, 0, "ClassBreaksRenderer");
    // The second entry goes straight from 0 to 2; there is none with 1 for this name.
    R::creatable<QmlClassBreaksRenderer, 2>(uri, 2, "ClassBreaksRenderer");
    R::uncreatable<QmlHeatmapRenderer>(uri, 2, "HeatmapRenderer");
    R::creatable<QmlDictionaryRenderer>(uri, 0, "DictionaryRenderer");
    R::uncreatable<QmlUniqueValueListModel>(uri, 0, "UniqueValueListModel");
    R::uncreatable<QmlClassBreakListModel>(uri, 0, "ClassBreakListModel");
    R::uncreatable<QmlSymbolListModel>(uri, 0, "SymbolListModel");

    // Symbol styles and their searches.
    R::creatable<QmlSymbolStyle>(uri, 0, "SymbolStyle");
    R::creatable<QmlDictionarySymbolStyle>(uri, 0, "DictionarySymbolStyle");
    // Criteria are creatable because their constructor can run without arguments. The result type
    // on the next line has no such constructor and has to be uncreatable.
    R::creatable<QmlSymbolStyleSearchParameters>(uri, 0, "SymbolStyleSearchParameters");
    R::uncreatable<QmlSymbolStyleSearchResult>(uri, 0, "SymbolStyleSearchResult");
    R::uncreatable<QmlSymbolStyleSearchResultListModel>(uri, 0, "SymbolStyleSearchResultListModel");

    // Rasters, raster functions and rendering rules.
    R::creatable<QmlRaster>(uri, 0, "Raster");
    R::creatable<QmlRaster, 1>(uri, 1, "Raster");
    // Has the template number 1 although there is no entry with 0 for this name, unlike Raster
    // above, which has both.
    R::creatable<QmlImageServiceRaster, 1>(uri, 1, "ImageServiceRaster");
    R::creatable<QmlMosaicDatasetRaster>(uri, 0, "MosaicDatasetRaster");
    R::creatable<QmlMosaicDatasetRaster, 1>(uri, 1, "MosaicDatasetRaster");
    R::creatable<QmlAddRastersParameters>(uri, 1, "AddRastersParameters");
    R::creatable<QmlFrameCameraAddRastersParameters>(uri, 1, "FrameCameraAddRastersParameters");
    R::creatable<QmlRasterFunction>(uri, 0, "RasterFunction");
    R::uncreatable<QmlRasterFunctionArguments>(uri, 0, "RasterFunctionArguments");
    // The one name here whose two entries differ in kind: uncreatable with 0, creatable with 2.
    // Merging them would change what a document may declare under one of the numbers.
    R::creatable<QmlRasterFunctionArguments, 2>(uri, 2, "RasterFunctionArguments");
    R::creatable<QmlRenderingRule>(uri, 1, "RenderingRule");

    // Raster renderers, stretch parameters and colour ramps.
    R::uncreatable<QmlRasterRenderer>(uri, 0, "RasterRenderer");
    R::uncreatable<QmlBaseStretchRenderer>(uri, 0, "BaseStretchRenderer");
    R::creatable<QmlStretchRenderer>(uri, 0, "StretchRenderer");
    R::creatable<QmlColormap>(uri, 0, "Colormap");
    R::creatable<QmlColormapRenderer>(uri, 0, "ColormapRenderer");
    R::creatable<QmlHillshadeRenderer>(uri, 0, "HillshadeRenderer");
    R::creatable<QmlBlendRenderer>(uri, 0, "BlendRenderer");
    R::creatable<QmlRGBRenderer>(uri, 0, "RGBRenderer");
    // Only the four specific stretch types below can be declared; this one can only be named.
    R::uncreatable<QmlStretchParameters>(uri, 0, "StretchParameters");
    R::creatable<QmlMinMaxStretchParameters>(uri, 0, "MinMaxStretchParameters");
    R::creatable<QmlPercentClipStretchParameters>(uri, 0, "PercentClipStretchParameters");
    R::creatable<QmlStandardDeviationStretchParameters>(uri, 0, "StandardDeviationStretchParameters");
    R::creatable<QmlHistogramEqualizationStretchParameters>(uri, 0, "HistogramEqualizationStretchParameters");
    R::creatable<QmlColorRamp>(uri, 0, "ColorRamp");
    R::creatable<QmlColorRampElevation>(uri, 0, "ColorRampElevation");
    R::creatable<QmlColorRampDemScreen>(uri, 0, "ColorRampDemScreen");
    R::creatable<QmlColorRampDemLight>(uri, 0, "ColorRampDemLight");
}
