/*
 * Follows one routing request from its network reply to its end. A network failure or a body
 * refused as it arrives ends it with a communication error, a body that is not a JSON object with
 * a parse error. Both slots release the network reply before announcing the outcome, so the slot
 * that runs second finds a null pointer and returns.
 */
#include "TerrikGeoRouteReply.h"

#include "NetworkReplyBody.h"

#include <QGeoRoute>
#include <QJsonDocument>

TerrikGeoRouteReply::TerrikGeoRouteReply(
    QNetworkReply *networkReply, const QGeoRouteRequest &request, QObject *parent)
    : QGeoRouteReply(request, parent)
    , m_NetworkReply(networkReply)
    , m_Body(new NetworkReplyBody(networkReply, MaximumAnswerBytes, this))
{
    connect(networkReply, &QNetworkReply::finished, this, &TerrikGeoRouteReply::networkReplyFinished);
    connect(networkReply, &QNetworkReply::errorOccurred, this, &TerrikGeoRouteReply::networkReplyError);
}

TerrikGeoRouteReply::~TerrikGeoRouteReply()
{
    if (m_NetworkReply)
        releaseNetworkReply();
}

void TerrikGeoRouteReply::abort()
{
    if (!m_NetworkReply)
        return;
    // Aborting reports a cancelled operation at once, which may already release the network reply.
    m_NetworkReply->abort();
    if (m_NetworkReply)
        releaseNetworkReply();
}

// The caller must have checked the pointer. It is cleared before the outcome is announced, and
// deletion is deferred because the network reply may be the object whose signal is being handled.
void TerrikGeoRouteReply::releaseNetworkReply()
{
    QNetworkReply *networkReply = m_NetworkReply.data();
    m_NetworkReply.clear();
    networkReply->disconnect(this);
    networkReply->deleteLater();
}

void TerrikGeoRouteReply::networkReplyFinished()
{
    if (!m_NetworkReply)
        return;
    // Usually the error slot has dealt with a failure already; this branch answers if the finished
    // signal arrives first.
    if (m_NetworkReply->error() != QNetworkReply::NoError) {
        const QString errorString
            = m_Body->error().isEmpty() ? m_NetworkReply->errorString() : m_Body->error();
        releaseNetworkReply();
        setError(QGeoRouteReply::CommunicationError, errorString);
        return;
    }

    const QJsonDocument document = QJsonDocument::fromJson(m_Body->take());
    releaseNetworkReply();
    // fromJson() gives a null document for broken or empty input, which fails this test too.
    if (!document.isObject()) {
        setError(QGeoRouteReply::ParseError, QStringLiteral("Error"));
        return;
    }
    setRoutes(QList<QGeoRoute>());
    setFinished(true);
}

void TerrikGeoRouteReply::networkReplyError(QNetworkReply::NetworkError error)
{
    Q_UNUSED(error)
    if (!m_NetworkReply)
        return;
    // A body refused as it arrived cancelled the reply: the refusal is the error.
    const QString errorString = m_Body->error().isEmpty() ? m_NetworkReply->errorString() : m_Body->error();
    releaseNetworkReply();
    setError(QGeoRouteReply::CommunicationError, errorString);
}
