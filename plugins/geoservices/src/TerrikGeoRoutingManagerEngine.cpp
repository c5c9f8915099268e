/*
 * Turns a route request into one GET and relays the outcome. calculateRoute writes the waypoints,
 * token and format into the query, wraps the network reply in a TerrikGeoRouteReply and returns it
 * at once. When that reply finishes or fails, its signals reach replyFinished or replyError, which
 * emit the engine's own signals with the reply attached.
 */
#include "TerrikGeoRoutingManagerEngine.h"

#include "ContentDecoder.h"
#include "GeoServicesTestHooks.h"
#include "PalloraVersion.h"
#include "TerrikGeoCodingManagerEngine.h"
#include "TerrikGeoRouteReply.h"

#include <QGeoCoordinate>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStringList>
#include <QUrlQuery>

const QString TerrikGeoRoutingManagerEngine::kSolveUrl = QStringLiteral(
    "https://route.terrik-maps.invalid/terrik/rest/services/World/Route/NAServer/Route_World/solve");

TerrikGeoRoutingManagerEngine::TerrikGeoRoutingManagerEngine(
    const QVariantMap &parameters, QGeoServiceProvider::Error *error, QString *errorString)
    : QGeoRoutingManagerEngine(parameters)
    , m_NetworkAccessManager(new QNetworkAccessManager(this))
{
    // A "useragent" that is present but empty still replaces the built-in one.
    m_UserAgent = parameters.contains(QStringLiteral("useragent"))
        ? parameters.value(QStringLiteral("useragent")).toString().toLatin1()
        : QByteArrayLiteral("Pallora/" PALLORA_VERSION);
    // Without the parameter the token is empty, and the query still carries an empty "token" item.
    m_Token = parameters.value(QStringLiteral("token")).toString();

    if (error)
        *error = QGeoServiceProvider::NoError;
    if (errorString)
        errorString->clear();
}

QString TerrikGeoRoutingManagerEngine::stopsText(const QGeoRouteRequest &request)
{
    QStringList stops;
    const QList<QGeoCoordinate> waypoints = request.waypoints();
    for (const QGeoCoordinate &waypoint : waypoints) {
        stops.append(TerrikGeoCodingManagerEngine::coordinateText(waypoint.latitude()) + QLatin1Char(',')
            + TerrikGeoCodingManagerEngine::coordinateText(waypoint.longitude()));
    }
    return stops.join(QStringLiteral("; "));
}

QGeoRouteReply *TerrikGeoRoutingManagerEngine::calculateRoute(const QGeoRouteRequest &request)
{
    QUrl url = GeoServicesTestHooks::solveUrl(QUrl(kSolveUrl));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("stops"), stopsText(request));
    query.addQueryItem(QStringLiteral("token"), m_Token);
    query.addQueryItem(QStringLiteral("f"), QStringLiteral("json"));
    // Replaces whatever query the address already had.
    url.setQuery(query);

    QNetworkRequest networkRequest(url);
    networkRequest.setRawHeader(QByteArrayLiteral("User-Agent"), m_UserAgent);
    ContentDecoder::prepare(networkRequest);
    // The engine is the reply's parent, so a reply nobody deletes goes with the engine.
    auto *reply = new TerrikGeoRouteReply(m_NetworkAccessManager->get(networkRequest), request, this);
    connect(reply, &QGeoRouteReply::finished, this, &TerrikGeoRoutingManagerEngine::replyFinished);
    // QGeoRouteReply::error is both a getter and a signal; the overload picks the signal.
    connect(reply, QOverload<QGeoRouteReply::Error, const QString &>::of(&QGeoRouteReply::error), this,
        &TerrikGeoRoutingManagerEngine::replyError);
    return reply;
}

void TerrikGeoRoutingManagerEngine::replyFinished()
{
    // sender() is set only while a signal is being delivered; a direct call of this slot emits
    // nothing.
    if (auto *reply = qobject_cast<QGeoRouteReply *>(sender()))
        emit finished(reply);
}

void TerrikGeoRoutingManagerEngine::replyError(QGeoRouteReply::Error errorCode, const QString &errorString)
{
    if (auto *reply = qobject_cast<QGeoRouteReply *>(sender()))
        emit error(reply, errorCode, errorString);
}
