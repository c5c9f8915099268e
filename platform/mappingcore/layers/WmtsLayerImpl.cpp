#include "WmtsLayerImpl.h"

#include "ErrorImpl.h"
#include "LevelOfDetailImpl.h"
#include "OgcCapabilities.h"
#include "PointImpl.h"
#include "ServiceRequest.h"
#include "SpatialReferenceImpl.h"
#include "TileInfoImpl.h"
#include "TileKeyImpl.h"
#include "WmsServiceImpl.h"
#include "WmtsLayerInfoImpl.h"
#include "WmtsServiceInfoImpl.h"
#include "WmtsTileMatrixImpl.h"
#include "WmtsTileMatrixSetImpl.h"

#include <cmath>

namespace QGVImpl {

using Qelvo::TerrikRuntime::TileImageFormat;

namespace {

std::shared_ptr<ErrorImpl> wmtsLayerError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

QString wmtsFormatMime(TileImageFormat format)
{
    switch (format) {
    case TileImageFormat::TileImageFormatPNG8:
        return QStringLiteral("image/png8");
    case TileImageFormat::TileImageFormatPNG24:
        return QStringLiteral("image/png24");
    case TileImageFormat::TileImageFormatPNG32:
        return QStringLiteral("image/png32");
    case TileImageFormat::TileImageFormatJPG:
        return QStringLiteral("image/jpeg");
    default:
        return QStringLiteral("image/png");
    }
}

// Metres in a degree of the WGS 84 equator: how OGC scale denominators count a geographic unit.
constexpr double wmtsMetresPerDegree = 2.0 * M_PI * 6378137.0 / 360.0;
// The standardised rendering pixel: 0.28 mm.
constexpr double wmtsPixelMetres = 0.00028;

} // namespace

WmtsLayerImpl::WmtsLayerImpl() = default;

WmtsLayerImpl::~WmtsLayerImpl() = default;

void WmtsLayerImpl::loadContent(const LoadDone &done)
{
    // A layer of a portal item loads from the service the item names.
    if (loadItemService(url(), done, [this, done](const QUrl &service) {
            setUrl(service);
            loadContent(done);
        }))
        return;
    const QString scheme = url().scheme().toLower();
    if (url().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        done(wmtsLayerError(QStringLiteral("The WMTS layer needs an http or https URL to load from.")));
        return;
    }
    const QString layerId = m_layerInfo ? m_layerInfo->wmtsLayerId() : m_wmtsLayerId;
    if (layerId.isEmpty()) {
        done(wmtsLayerError(QStringLiteral("The WMTS layer needs a layer id or a layer info to show.")));
        return;
    }
    QUrl capabilities = url();
    if (!url().path().endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)) {
        capabilities = WmsServiceImpl::withParameters(url(),
            { { QStringLiteral("SERVICE"), QStringLiteral("WMTS") },
                { QStringLiteral("REQUEST"), QStringLiteral("GetCapabilities") },
                { QStringLiteral("VERSION"), QStringLiteral("1.0.0") } });
    }
    const QString where = ServiceRequest::displayUrl(url());
    ServiceRequest::get(this, capabilities, this, OgcCapabilities::maxBytes,
        [this, done, where](const ServiceRequest::Answer &answer) {
            const auto fail = [done, where](const QString &reason) {
                done(wmtsLayerError(
                    QStringLiteral("Failed to load the WMTS layer %1: %2").arg(where, reason)));
            };
            if (!answer.ok()) {
                fail(answer.error);
                return;
            }
            OgcCapabilities::readWmtsLater(
                this, answer.body, [this, done, fail](WmtsCapabilities &document, const QString &error) {
                    QString reason = error;
                    if (reason.isEmpty() && applyCapabilities(document, &reason)) {
                        done(nullptr);
                        emit drawingChanged();
                        return;
                    }
                    fail(reason);
                });
        });
}

bool WmtsLayerImpl::applyCapabilities(const WmtsCapabilities &document, QString *reason)
{
    const QString layerId = m_layerInfo ? m_layerInfo->wmtsLayerId() : m_wmtsLayerId;
    const auto service = std::make_shared<WmtsServiceInfoImpl>(document);
    std::shared_ptr<WmtsLayerInfoImpl> layer;
    for (const auto &candidate : service->layerInfos()) {
        if (candidate->wmtsLayerId() == layerId) {
            layer = candidate;
            break;
        }
    }
    if (!layer) {
        *reason = QStringLiteral("the service has no layer %1").arg(layerId);
        return false;
    }
    const QString setId = m_tileMatrixSet ? m_tileMatrixSet->id() : m_tileMatrixSetId;
    std::shared_ptr<WmtsTileMatrixSetImpl> set;
    for (const auto &candidate : layer->tileMatrixSets()) {
        if (setId.isEmpty() || candidate->id() == setId) {
            set = candidate;
            break;
        }
    }
    if (!set) {
        *reason = setId.isEmpty()
            ? QStringLiteral("the layer %1 has no tile matrix set").arg(layerId)
            : QStringLiteral("the layer %1 has no tile matrix set %2").arg(layerId, setId);
        return false;
    }
    const auto matrices = set->tileMatrices();
    if (matrices.isEmpty() || !matrices.first()->hasTopLeftCorner()) {
        *reason = QStringLiteral("the tile matrix set %1 has no tile matrix with a top left corner")
                      .arg(set->id());
        return false;
    }
    const auto reference = set->spatialReference();
    const double metresPerUnit = reference && reference->isGeographic() ? wmtsMetresPerDegree : 1.0;
    auto tileInfo = std::make_shared<TileInfoImpl>();
    const auto first = matrices.first();
    const int tileWidth = first->tileWidth() > 0 ? first->tileWidth() : 256;
    const int tileHeight = first->tileHeight() > 0 ? first->tileHeight() : 256;
    // Larger tiles than any service serves would only cost memory.
    if (tileWidth > 4096 || tileHeight > 4096) {
        *reason = QStringLiteral("the tile matrix %1 has tiles larger than 4096 pixels").arg(first->id());
        return false;
    }
    tileInfo->setTileWidth(tileWidth);
    tileInfo->setTileHeight(tileHeight);
    tileInfo->setSpatialReference(reference);
    tileInfo->setOrigin(std::make_shared<PointImpl>(first->topLeftX(), first->topLeftY(), reference));
    QList<std::shared_ptr<LevelOfDetailImpl>> levels;
    QStringList ids;
    for (int i = 0; i < matrices.size(); ++i) {
        const double scale = matrices.at(i)->scaleDenominator();
        levels.append(std::make_shared<LevelOfDetailImpl>(i, scale * wmtsPixelMetres / metresPerUnit, scale));
        ids.append(matrices.at(i)->id());
    }
    tileInfo->setLevelsOfDetail(levels);

    const auto offered = layer->imageFormats();
    TileImageFormat format = TileImageFormat::TileImageFormatPNG;
    if (offered.contains(m_preferredImageFormat))
        format = m_preferredImageFormat;
    else if (!offered.isEmpty() && !offered.contains(TileImageFormat::TileImageFormatPNG))
        format = offered.first();
    tileInfo->setFormat(format);
    QString urlTemplate;
    for (const auto &resource : layer->resourceUrls()) {
        if (resource.format == format) {
            urlTemplate = resource.urlTemplate;
            break;
        }
    }
    if (urlTemplate.isEmpty() && !layer->resourceUrls().isEmpty())
        urlTemplate = layer->resourceUrls().first().urlTemplate;

    QString tilingError;
    if (!applyTiling(tileInfo, set->extent(), &tilingError)) {
        *reason = tilingError;
        return false;
    }
    m_layerInfo = layer;
    m_tileMatrixSet = set;
    m_wmtsLayerId = layer->wmtsLayerId();
    m_tileMatrixSetId = set->id();
    m_matrixIds = ids;
    m_style = layer->styles().value(0, QStringLiteral("default"));
    m_formatMime = wmtsFormatMime(format);
    m_template = urlTemplate;
    if (name().isEmpty())
        setName(layer->title().isEmpty() ? layer->wmtsLayerId() : layer->title());
    if (description().isEmpty())
        setDescription(layer->description());
    return true;
}

QUrl WmtsLayerImpl::tileUrl(int level, int row, int column) const
{
    if (level < 0 || level >= m_matrixIds.size())
        return {};
    const QString matrix = m_matrixIds.at(level);
    if (!m_template.isEmpty()) {
        QString text = m_template;
        const auto fill = [&text](const char *name, const QString &value) {
            text.replace(QLatin1String(name), value, Qt::CaseInsensitive);
        };
        fill("{TileMatrixSet}", m_tileMatrixSetId);
        fill("{TileMatrix}", matrix);
        fill("{TileRow}", QString::number(row));
        fill("{TileCol}", QString::number(column));
        fill("{Style}", m_style);
        return url().resolved(QUrl(text));
    }
    return WmsServiceImpl::withParameters(url(),
        { { QStringLiteral("SERVICE"), QStringLiteral("WMTS") },
            { QStringLiteral("REQUEST"), QStringLiteral("GetTile") },
            { QStringLiteral("VERSION"), QStringLiteral("1.0.0") },
            { QStringLiteral("LAYER"), m_wmtsLayerId }, { QStringLiteral("STYLE"), m_style },
            { QStringLiteral("FORMAT"), m_formatMime },
            { QStringLiteral("TILEMATRIXSET"), m_tileMatrixSetId }, { QStringLiteral("TILEMATRIX"), matrix },
            { QStringLiteral("TILEROW"), QString::number(row) },
            { QStringLiteral("TILECOL"), QString::number(column) } });
}

void WmtsLayerImpl::fetchTile(const std::shared_ptr<TileKeyImpl> &key)
{
    const QUrl tile = tileUrl(key->level(), key->row(), key->column());
    if (tile.isEmpty()) {
        setNoDataTile(key);
        return;
    }
    // A service's template may not send the layer to local files.
    const QString scheme = tile.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        setTileError(key, QStringLiteral("Unsupported tile URL: %1").arg(ServiceRequest::displayUrl(tile)));
        return;
    }
    fetchTileUrl(key, tile);
}

} // namespace QGVImpl
