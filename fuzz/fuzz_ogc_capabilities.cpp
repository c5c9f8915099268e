// OGC capabilities from outside: the first byte chooses the WMS or the WMTS reader, the rest is the
// document. A document that reads is made into the service's descriptions, whose layer tree may not nest
// deeper than the reader allows; a WMS layer then resolves the document's first two named layers and builds
// a GetMap request, and a WMTS layer resolves each layer in its first set and names a tile of each level.
#include "LayerPicture.h"
#include "OgcCapabilities.h"
#include "TileInfoImpl.h"
#include "WmsLayerImpl.h"
#include "WmsLayerInfoImpl.h"
#include "WmsServiceInfoImpl.h"
#include "WmtsLayerImpl.h"
#include "WmtsLayerInfoImpl.h"
#include "WmtsServiceInfoImpl.h"
#include "WmtsTileMatrixSetImpl.h"

#include "FuzzSupport.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace QGVImpl;

namespace {

void namedLayers(const QList<std::shared_ptr<WmsLayerInfoImpl>> &layers, QStringList *names)
{
    for (const auto &layer : layers) {
        if (names->size() >= 2)
            return;
        if (!layer->name().isEmpty())
            names->append(layer->name());
        namedLayers(layer->sublayerInfos(), names);
    }
}

int deepest(const QList<std::shared_ptr<WmsLayerInfoImpl>> &layers)
{
    int depth = 0;
    for (const auto &layer : layers)
        depth = std::max(depth, 1 + deepest(layer->sublayerInfos()));
    return depth;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray document(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    QString error;
    if (data[0] & 1) {
        WmtsCapabilities capabilities;
        if (!OgcCapabilities::readWmts(document, &capabilities, &error)) {
            if (error.isEmpty())
                std::abort();
            return 0;
        }
        const auto info = std::make_shared<WmtsServiceInfoImpl>(capabilities);
        for (const auto &layer : info->layerInfos()) {
            if (layer->tileMatrixSets().size() > info->tileMatrixSets().size())
                std::abort();
        }
        for (const auto &set : info->tileMatrixSets())
            set->extent();
        int resolved = 0;
        for (const auto &layer : info->layerInfos()) {
            if (++resolved > 8)
                break;
            WmtsLayerImpl wmts;
            wmts.setUrl(QUrl(QStringLiteral("http://127.0.0.1/wmts")));
            wmts.setWmtsLayerId(layer->wmtsLayerId());
            QString reason;
            if (!wmts.applyCapabilities(capabilities, &reason)) {
                if (reason.isEmpty())
                    std::abort();
                continue;
            }
            const int levels = wmts.tileInfo()->levelsOfDetail().size();
            for (int level = 0; level < std::min(levels, 32); ++level)
                wmts.tileUrl(level, level, level);
            if (!wmts.tileUrl(levels, 0, 0).isEmpty())
                std::abort();
        }
        return 0;
    }
    WmsCapabilities capabilities;
    if (!OgcCapabilities::readWms(document, &capabilities, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    const auto info = std::make_shared<WmsServiceInfoImpl>(capabilities);
    if (deepest(info->layerInfos()) > OgcCapabilities::maxDepth)
        std::abort();
    QStringList names;
    namedLayers(info->layerInfos(), &names);
    WmsLayerImpl wms;
    wms.setUrl(QUrl(QStringLiteral("http://127.0.0.1/wms?map=a")));
    wms.setLayerNames(names.isEmpty() ? QStringList { QStringLiteral("missing") } : names);
    QString reason;
    if (!wms.applyCapabilities(capabilities, &reason)) {
        if (!names.isEmpty() || reason.isEmpty())
            std::abort();
        return 0;
    }
    if (wms.sublayers().size() != names.size())
        std::abort();
    ViewState view;
    view.center = QPointF(5, 47);
    view.resolution = 0.01;
    view.pixelSize = QSize(256, 256);
    wms.mapUrl(view);
    return 0;
}
