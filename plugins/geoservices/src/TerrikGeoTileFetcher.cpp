/*
 * Answers Qt's tile requests by looking up the source through the spec's map id and choosing the
 * reply type from the source's class. An unknown id or source class still yields a reply, one that
 * carries an error, so getTileImage does not return null.
 */
#include "TerrikGeoTileFetcher.h"

#include "ContentDecoder.h"
#include "NetworkGeoTiledMapReply.h"
#include "NetworkMapSource.h"
#include "PalloraVersion.h"
#include "TerrikGeoTiledMappingManagerEngine.h"
#include "TilePackageGeoTiledMapReply.h"
#include "TilePackageMapSource.h"

#include <QtLocation/private/qgeotilespec_p.h>

#include <QNetworkAccessManager>
#include <QNetworkRequest>

TerrikGeoTileFetcher::TerrikGeoTileFetcher(TerrikGeoTiledMappingManagerEngine *engine)
    : QGeoTileFetcher(engine)
    , m_Engine(engine)
    , m_NetworkAccessManager(new QNetworkAccessManager(this))
    , m_UserAgent(QByteArrayLiteral("Pallora/" PALLORA_VERSION))
{ }

void TerrikGeoTileFetcher::deletePackageReplies()
{
    // The member list is emptied before the first delete, so nothing run by a reply's destructor
    // finds it half cleared.
    const QList<QPointer<QGeoTiledMapReply>> replies = m_PackageReplies;
    m_PackageReplies.clear();
    for (const QPointer<QGeoTiledMapReply> &reply : replies)
        delete reply.data();
}

QGeoTiledMapReply *TerrikGeoTileFetcher::getTileImage(const QGeoTileSpec &spec)
{
    MapSource *source = m_Engine->mapSource(spec.mapId());
    if (!source) {
        return new QGeoTiledMapReply(QGeoTiledMapReply::UnknownError,
            QStringLiteral("%1: Unknown mapId %2").arg(spec.plugin()).arg(spec.mapId()));
    }

    if (auto *package = qobject_cast<TilePackageMapSource *>(source)) {
        // Replies deleted elsewhere leave null pointers behind; without this sweep the list would
        // grow with each package tile.
        m_PackageReplies.removeAll(nullptr);
        auto *reply = new TilePackageGeoTiledMapReply(package, spec, true, m_Engine->debug());
        m_PackageReplies.append(reply);
        return reply;
    }

    if (auto *network = qobject_cast<NetworkMapSource *>(source)) {
        // The token is passed in per request, so a later setToken applies to the next tile.
        QNetworkRequest request(network->url(spec, m_Token));
        request.setRawHeader(QByteArrayLiteral("User-Agent"), m_UserAgent);
        ContentDecoder::prepare(request);
        return new NetworkGeoTiledMapReply(m_NetworkAccessManager->get(request), spec);
    }

    return new QGeoTiledMapReply(QGeoTiledMapReply::UnknownError,
        QStringLiteral("%1: Unsupported source: %2").arg(spec.plugin(), source->m_Url));
}
