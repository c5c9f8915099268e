/*
 * Builds the query URLs for the geocoding service and sends them. The public requests differ in
 * path and query, but all of them end in sendRequest(), which adds the headers, starts the GET and
 * wraps it in a reply owned by this engine. The reply's signals come back to replyFinished() and
 * replyError(), which emit them again as the engine's own signals with the reply attached.
 * Coordinates are written longitude first throughout.
 */
#include "TerrikGeoCodingManagerEngine.h"

#include "ContentDecoder.h"
#include "PalloraVersion.h"
#include "TerrikGeoCodeReply.h"
#include "TerrikGeoTiledMappingManagerEngine.h"

#include <QDebug>
#include <QGeoAddress>
#include <QGeoCircle>
#include <QGeoCoordinate>
#include <QGeoRectangle>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrlQuery>

const QString TerrikGeoCodingManagerEngine::kDefaultServiceUrl
    = QStringLiteral("https://geocode.terrik-maps.invalid/terrik/rest/services/World/GeocodeServer");

TerrikGeoCodingManagerEngine::TerrikGeoCodingManagerEngine(
    const QVariantMap &parameters, QGeoServiceProvider::Error *error, QString *errorString)
    : QGeoCodingManagerEngine(parameters)
    , m_NetworkAccessManager(new QNetworkAccessManager(this))
{
    m_Debug = parameters.value(QStringLiteral("Terrik.debug")).toBool();
    if (m_Debug) {
        qDebug() << Q_FUNC_INFO
                 << "parameters:" << TerrikGeoTiledMappingManagerEngine::loggableParameters(parameters);
    }
    // A user agent parameter replaces the default even when it is empty; the service URL below
    // falls back only when its key is absent.
    m_UserAgent = parameters.contains(QStringLiteral("useragent"))
        ? parameters.value(QStringLiteral("useragent")).toString().toLatin1()
        : QByteArrayLiteral("Pallora/" PALLORA_VERSION);
    m_ServiceUrl
        = parameters.value(QStringLiteral("Terrik.geocoding.serviceurl"), kDefaultServiceUrl).toString();

    // Both output pointers may be null. No parameter is rejected, so construction reports success.
    if (error)
        *error = QGeoServiceProvider::NoError;
    if (errorString)
        errorString->clear();
}

QString TerrikGeoCodingManagerEngine::coordinateText(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QGeoCodeReply *TerrikGeoCodingManagerEngine::geocode(const QGeoAddress &address, const QGeoShape &bounds)
{
    // Empty parts keep their place, so the service always sees the same five fields.
    const QStringList parts
        = { address.street(), address.district(), address.city(), address.state(), address.country() };
    // Street "Main St 1", city "Ulm" and country "Germany" give "Main St 1, , Ulm, , Germany". The
    // limit of 1 asks for one candidate; the -1 offset is ignored by the overload.
    return geocode(parts.join(QStringLiteral(", ")), 1, -1, bounds);
}

QGeoCodeReply *TerrikGeoCodingManagerEngine::geocode(
    const QString &address, int limit, int offset, const QGeoShape &bounds)
{
    Q_UNUSED(offset)

    QUrl url(m_ServiceUrl + QStringLiteral("/findAddressCandidates"), QUrl::TolerantMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("singleLine"), address);
    query.addQueryItem(QStringLiteral("f"), QStringLiteral("json"));
    query.addQueryItem(QStringLiteral("outFields"), QStringLiteral("*"));

    if (bounds.isValid()) {
        if (m_Debug)
            qDebug() << Q_FUNC_INFO << "bounds:" << bounds;
        const QGeoRectangle extent = bounds.boundingGeoRectangle();
        // A rectangle without width or height is not sent. Otherwise the corners go out as west,
        // north, east, south: top left (53, 13) and bottom right (52, 14) in latitude and
        // longitude give "13,53,14,52".
        if (extent.isValid() && !extent.isEmpty()) {
            query.addQueryItem(QStringLiteral("searchExtent"),
                QStringList { coordinateText(extent.topLeft().longitude()),
                    coordinateText(extent.topLeft().latitude()),
                    coordinateText(extent.bottomRight().longitude()),
                    coordinateText(extent.bottomRight().latitude()) }
                    .join(QLatin1Char(',')));
            if (m_Debug)
                qDebug() << Q_FUNC_INFO << "searchExtent:" << extent.toString();
        }
        if (bounds.type() == QGeoShape::CircleType) {
            const QGeoCoordinate center = QGeoCircle(bounds).center();
            if (center.isValid()) {
                query.addQueryItem(QStringLiteral("location"),
                    coordinateText(center.longitude()) + QLatin1Char(',')
                        + coordinateText(center.latitude()));
                if (m_Debug)
                    qDebug() << Q_FUNC_INFO << "location:" << center;
            }
        }
    }
    // -1 means no limit: the parameter is left out and the service decides. Any other value, 0
    // included, is sent as given.
    if (limit != -1)
        query.addQueryItem(QStringLiteral("maxLocations"), QString::number(limit));
    url.setQuery(query);

    if (m_Debug)
        qDebug() << Q_FUNC_INFO << url;
    return sendRequest(url, TerrikGeoCodeReply::GeocodeOperation);
}

QGeoCodeReply *TerrikGeoCodingManagerEngine::reverseGeocode(
    const QGeoCoordinate &coordinate, const QGeoShape &bounds)
{
    Q_UNUSED(bounds)

    QUrl url(m_ServiceUrl + QStringLiteral("/reverseGeocode"), QUrl::TolerantMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("f"), QStringLiteral("json"));
    query.addQueryItem(QStringLiteral("langCode"), locale().name().left(2));
    query.addQueryItem(QStringLiteral("location"),
        coordinateText(coordinate.longitude()) + QLatin1Char(',') + coordinateText(coordinate.latitude()));
    url.setQuery(query);

    qDebug() << Q_FUNC_INFO << url;
    return sendRequest(url, TerrikGeoCodeReply::ReverseGeocodeOperation);
}

// The operation travels as an int because the header does not include the reply class; it is cast
// back to the enum here.
QGeoCodeReply *TerrikGeoCodingManagerEngine::sendRequest(const QUrl &url, int operation)
{
    QNetworkRequest request(url);
    request.setRawHeader(QByteArrayLiteral("User-Agent"), m_UserAgent);
    // Must come before get(), which takes the request as it stands; NetworkReplyBody later looks
    // at this request's headers to decide whether it has to inflate the body.
    ContentDecoder::prepare(request);
    auto *reply = new TerrikGeoCodeReply(
        m_NetworkAccessManager->get(request), TerrikGeoCodeReply::OperationType(operation), this);
    connect(reply, &QGeoCodeReply::finished, this, &TerrikGeoCodingManagerEngine::replyFinished);
    // The overload is spelled out because QGeoCodeReply::error names both a getter and this
    // signal.
    connect(reply, QOverload<QGeoCodeReply::Error, const QString &>::of(&QGeoCodeReply::error), this,
        &TerrikGeoCodingManagerEngine::replyError);
    return reply;
}

// sender() tells which reply finished; when not called through a signal it is null and nothing is
// emitted. A failed reply passes through replyError() as well, since setError() also finishes it.
void TerrikGeoCodingManagerEngine::replyFinished()
{
    if (auto *reply = qobject_cast<QGeoCodeReply *>(sender()))
        emit finished(reply);
}

void TerrikGeoCodingManagerEngine::replyError(QGeoCodeReply::Error errorCode, const QString &errorString)
{
    if (auto *reply = qobject_cast<QGeoCodeReply *>(sender()))
        emit error(reply, errorCode, errorString);
}
