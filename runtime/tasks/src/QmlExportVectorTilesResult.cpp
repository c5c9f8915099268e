/*
 * Hands QML the two caches a vector tile export produced, each wrapped for JavaScript when it is
 * read.
 */
#include "QmlExportVectorTilesResult.h"

#include "ExportVectorTilesTaskImpl.h"
#include "ItemResourceCacheImpl.h"
#include "QmlItemResourceCache.h"
#include "QmlJavaScriptOwned.h"
#include "QmlVectorTileCache.h"
#include "VectorTileCacheImpl.h"

// Unlike the task and its parameters, a null core result is kept as null, so each getter checks
// for it.
QmlExportVectorTilesResult::QmlExportVectorTilesResult(
    const std::shared_ptr<QGVImpl::ExportVectorTilesResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    connectSignals();
}

QmlExportVectorTilesResult::~QmlExportVectorTilesResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlExportVectorTilesResult::rtObjectImplSP() const
{
    return m_impl;
}

// Null without a core result; nothing is cached, so the core is asked on each read.
QmlVectorTileCache *QmlExportVectorTilesResult::vectorTileCache() const
{
    return m_impl ? javaScriptOwned<QmlVectorTileCache>(m_impl->vectorTileCache()) : nullptr;
}

QmlItemResourceCache *QmlExportVectorTilesResult::itemResourceCache() const
{
    return m_impl ? javaScriptOwned<QmlItemResourceCache>(m_impl->itemResourceCache()) : nullptr;
}
