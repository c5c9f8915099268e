/*
 * Turns one network reply into a map tile. The body collects the data as it arrives; on success
 * its first bytes decide the image format, on failure the error slot passes the message on.
 * Whichever slot ends the tile first clears m_NetworkReply, and the null checks then make later
 * calls do nothing.
 */
#include "NetworkGeoTiledMapReply.h"

#include "MapSource.h"
#include "NetworkReplyBody.h"

#include <QDebug>

NetworkGeoTiledMapReply::NetworkGeoTiledMapReply(
    QNetworkReply *networkReply, const QGeoTileSpec &tileSpec, QObject *parent)
    : QGeoTiledMapReply(tileSpec, parent)
    , m_NetworkReply(networkReply)
    , m_Body(new NetworkReplyBody(networkReply, MaximumTileBytes, this))
{
    connect(networkReply, &QNetworkReply::finished, this, &NetworkGeoTiledMapReply::networkReplyFinished);
    connect(networkReply, &QNetworkReply::errorOccurred, this, &NetworkGeoTiledMapReply::networkReplyError);
    // The pointer is a plain one, so it must be cleared if the network reply is deleted elsewhere;
    // the destructor and abort() would otherwise use a dead object.
    connect(networkReply, &QObject::destroyed, this, &NetworkGeoTiledMapReply::replyDestroyed);
}

NetworkGeoTiledMapReply::~NetworkGeoTiledMapReply()
{
    if (m_NetworkReply)
        m_NetworkReply->deleteLater();
}

void NetworkGeoTiledMapReply::abort()
{
    if (m_NetworkReply)
        m_NetworkReply->abort();
}

void NetworkGeoTiledMapReply::networkReplyFinished()
{
    if (!m_NetworkReply || m_NetworkReply->error() != QNetworkReply::NoError)
        return;
    const QByteArray data = m_Body->take();
    const QString format = MapSource::imageFormat(data);
    if (!format.isEmpty()) {
        setMapImageFormat(format);
        setMapImageData(data);
    } else {
        // The tile still finishes without an error, only with no image set; an empty body ends
        // here too.
        qWarning() << Q_FUNC_INFO << "Unrecognized tile format" << data.left(4);
    }
    releaseNetworkReply();
    setFinished(true);
}

// A plain cancellation, as from abort(), finishes the tile without an error.
void NetworkGeoTiledMapReply::networkReplyError(QNetworkReply::NetworkError error)
{
    if (!m_NetworkReply)
        return;
    // A body refused as it arrived cancelled the reply: the refusal is the error.
    const QString refusal = m_Body->error();
    // Read before the release below, which clears the pointer.
    const QString errorString = refusal.isEmpty() ? m_NetworkReply->errorString() : refusal;
    releaseNetworkReply();
    setCached(false);
    // setError finishes the reply itself; finishing it again would announce it twice.
    if (error != QNetworkReply::OperationCanceledError || !refusal.isEmpty())
        setError(CommunicationError, errorString);
    else
        setFinished(true);
}

void NetworkGeoTiledMapReply::replyDestroyed()
{
    m_NetworkReply = nullptr;
}

void NetworkGeoTiledMapReply::releaseNetworkReply()
{
    // Forgotten before the reply announces its end, so that whoever reacts finds no network reply.
    m_NetworkReply->deleteLater();
    m_NetworkReply = nullptr;
}
