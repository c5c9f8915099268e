#pragma once

#include <QtLocation/private/qgeotilefetcher_p.h>

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QGeoTiledMapReply;
class TerrikGeoTiledMappingManagerEngine;

// Sends each tile request to the source of its map id: package tiles are read from the package, online
// tiles are requested with the provider's user agent and token.
class TerrikGeoTileFetcher : public QGeoTileFetcher
{
    Q_OBJECT

public:
    explicit TerrikGeoTileFetcher(TerrikGeoTiledMappingManagerEngine *engine);

    QByteArray userAgent() const { return m_UserAgent; }
    void setUserAgent(const QByteArray &userAgent) { m_UserAgent = userAgent; }
    QString token() const { return m_Token; }
    void setToken(const QString &token) { m_Token = token; }
    QNetworkAccessManager *networkAccessManager() const { return m_NetworkAccessManager; }

    // Deletes the package tile replies that have not finished yet; they read from sources the engine is
    // about to delete.
    void deletePackageReplies();

private:
    QGeoTiledMapReply *getTileImage(const QGeoTileSpec &spec) override;

    TerrikGeoTiledMappingManagerEngine *m_Engine;
    QNetworkAccessManager *m_NetworkAccessManager;
    QByteArray m_UserAgent;
    QString m_Token;
    QList<QPointer<QGeoTiledMapReply>> m_PackageReplies;
};
