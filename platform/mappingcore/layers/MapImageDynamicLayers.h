#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <memory>

namespace QGVImpl {

class RendererImpl;
class SublayerSourceImpl;
class SymbolImpl;
class TerrikSublayerImpl;

// The sublayers of a map image layer in the dynamic-layers form of a map service's export and identify
// requests ("dynamicLayers"): one entry per drawn sublayer, top-most first,
//   {"id", "source", "definitionExpression", "minScale", "maxScale",
//    "drawingInfo": {"renderer", "transparency", "scaleSymbols", "showLabels"}}
// with the source {"type": "mapLayer", "mapLayerId", "gdbVersion"} of the service's own layer or the
// sublayer's source as a "dataLayer" ({"type": "dataLayer", "dataSource": {"type": "table" | "queryTable"
// | "joinTable" | "raster", ...}}); a renderer in the service's form where it is a simple renderer of
// simple symbols (esriSMS, esriSLS, esriSFS, colours as [r, g, b, a]), else in the core's own JSON form.
namespace MapImageDynamicLayers {

// Whether the sublayer draws otherwise than the service's layer of its id: a definition expression, a
// renderer, an opacity below 1, a source, or a scale range of its own.
bool customised(const TerrikSublayerImpl &sublayer);
// The entries of the drawn sublayers (given top-most first); sublayers that hold others draw through them
// and have no entry.
QJsonArray entries(const QList<std::shared_ptr<TerrikSublayerImpl>> &drawn);
QJsonObject sourceJson(const SublayerSourceImpl &source);
QJsonObject rendererJson(const RendererImpl &renderer);
QJsonObject symbolJson(const SymbolImpl &symbol);

} // namespace MapImageDynamicLayers

} // namespace QGVImpl
