// OGC capabilities from outside: the first byte chooses the WMS or the WMTS reader, the rest is the
// document. A document that reads is made into the service's descriptions, whose layer tree may not nest
// deeper than the reader allows.
#include "OgcCapabilities.h"
#include "WmsLayerInfoImpl.h"
#include "WmsServiceInfoImpl.h"
#include "WmtsLayerInfoImpl.h"
#include "WmtsServiceInfoImpl.h"
#include "WmtsTileMatrixSetImpl.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace QGVImpl;

namespace {

int deepest(const QList<std::shared_ptr<WmsLayerInfoImpl>> &layers)
{
    int depth = 0;
    for (const auto &layer : layers)
        depth = std::max(depth, 1 + deepest(layer->sublayerInfos()));
    return depth;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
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
    return 0;
}
