#pragma once

#include <QtLocation/private/qgeotiledmapreply_p.h>

#include <QNetworkReply>

class NetworkReplyBody;

// The tile reply of an online tile: the network reply's body, when it is a PNG, JPEG or GIF image.
class NetworkGeoTiledMapReply : public QGeoTiledMapReply
{
    Q_OBJECT

public:
    // A tile is an image of a few hundred kilobytes; what is far larger is refused as it arrives.
    static constexpr qint64 MaximumTileBytes = 32 * 1024 * 1024;

    NetworkGeoTiledMapReply(
        QNetworkReply *networkReply, const QGeoTileSpec &tileSpec, QObject *parent = nullptr);
    ~NetworkGeoTiledMapReply() override;

    // Null once the tile reply has finished or the network reply is gone.
    QNetworkReply *networkReply() const { return m_NetworkReply; }

    void abort() override;

public slots:
    void networkReplyFinished();
    void networkReplyError(QNetworkReply::NetworkError error);
    void replyDestroyed();

private:
    void releaseNetworkReply();

    QNetworkReply *m_NetworkReply = nullptr;
    NetworkReplyBody *m_Body = nullptr;
};
