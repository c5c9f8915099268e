#pragma once

#include <QtLocation/private/qgeotiledmapreply_p.h>

#include <QNetworkReply>

// The tile reply of an online tile: the network reply's body, when it is a PNG, JPEG or GIF image.
class NetworkGeoTiledMapReply : public QGeoTiledMapReply
{
    Q_OBJECT

public:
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
};
