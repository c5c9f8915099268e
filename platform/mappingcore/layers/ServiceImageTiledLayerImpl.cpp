/*
 * Gets a tile in two steps: fetchTile asks for a URL by signal, and setTileUrl takes the answer
 * and fetches it. Each way through fetchTileUrl ends in tile data, no data or an error for the
 * same key, which is what ties an answer to its request.
 */
#include "ServiceImageTiledLayerImpl.h"
#include "FileUtility.h"

#include "ServiceRequest.h"
#include "TestHooks.h"
#include "TileKeyImpl.h"

#include <QFile>
#include <QFileInfo>

namespace QGVImpl {

ServiceImageTiledLayerImpl::ServiceImageTiledLayerImpl() = default;

ServiceImageTiledLayerImpl::~ServiceImageTiledLayerImpl() = default;

void ServiceImageTiledLayerImpl::fetchTile(const std::shared_ptr<TileKeyImpl> &key)
{
    emit tileUrlRequest(key);
}

void ServiceImageTiledLayerImpl::setTileUrl(const std::shared_ptr<TileKeyImpl> &key, const QUrl &url)
{
    if (!key)
        return;
    TestHooks::noteTileAnswer(QStringLiteral("url %1 %2").arg(key->text(), url.toString()));
    fetchTileUrl(key, url);
}

void ServiceImageTiledLayerImpl::fetchTileUrl(const std::shared_ptr<TileKeyImpl> &key, const QUrl &url)
{
    if (url.isEmpty()) {
        setNoDataTile(key);
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        // Checked before opening, so that a missing file counts as a tile without data and only
        // one that exists but cannot be opened becomes an error.
        if (!QFileInfo::exists(file.fileName())) {
            setNoDataTile(key);
            return;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            setTileError(key, QStringLiteral("Failed to open: %1").arg(file.fileName()));
            return;
        }
        setTileData(key, FileUtility::readAtMost(file, MaximumTileBytes));
        return;
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        setTileError(key, QStringLiteral("Unsupported tile URL: %1").arg(ServiceRequest::displayUrl(url)));
        return;
    }
    ServiceRequest::get(this, url, this, MaximumTileBytes, [this, key](const ServiceRequest::Answer &answer) {
        // Comes before ok(), so that a 404 is a gap in the tiles rather than a failure.
        if (answer.httpStatus == 404)
            setNoDataTile(key);
        else if (!answer.ok())
            setTileError(key, answer.error);
        else if (answer.httpStatus == 204 || answer.body.isEmpty())
            setNoDataTile(key);
        else
            setTileData(key, answer.body);
    });
}

} // namespace QGVImpl
