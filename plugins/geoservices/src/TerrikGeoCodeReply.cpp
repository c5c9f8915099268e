/*
 * Turns the JSON answer of one geocoding request into QGeoLocation objects. The request ends in
 * either the finished slot or the error slot; the one that handles it releases the network reply
 * first and then sets the result or error, which notifies the listeners. A cleared m_NetworkReply
 * therefore means the request is over, and both slots and abort() check it before doing anything.
 * The operation given at construction selects between a list of candidates and a single
 * reverse-geocoding result.
 */
#include "TerrikGeoCodeReply.h"

#include "NetworkReplyBody.h"

#include "TerrikGeoCodingManagerEngine.h"

#include <QDebug>
#include <QGeoAddress>
#include <QGeoCoordinate>
#include <QGeoRectangle>
#include <QJsonArray>
#include <QJsonDocument>

TerrikGeoCodeReply::TerrikGeoCodeReply(QNetworkReply *networkReply, OperationType operation, QObject *parent)
    : QGeoCodeReply(parent)
    , m_NetworkReply(networkReply)
    , m_Body(new NetworkReplyBody(networkReply, MaximumAnswerBytes, this))
    , m_Operation(operation)
{
    connect(networkReply, &QNetworkReply::finished, this, &TerrikGeoCodeReply::networkReplyFinished);
    connect(networkReply, &QNetworkReply::errorOccurred, this, &TerrikGeoCodeReply::networkReplyError);
    setLimit(1);
    setOffset(0);
}

TerrikGeoCodeReply::~TerrikGeoCodeReply()
{
    if (m_NetworkReply)
        releaseNetworkReply();
}

TerrikGeoCodingManagerEngine *TerrikGeoCodeReply::engine() const
{
    // The parent serves as the link to the engine: with no parent, or one of another class, this
    // is null and debug() is false.
    return qobject_cast<TerrikGeoCodingManagerEngine *>(parent());
}

bool TerrikGeoCodeReply::debug() const
{
    const TerrikGeoCodingManagerEngine *owner = engine();
    return owner && owner->debug();
}

void TerrikGeoCodeReply::abort()
{
    if (!m_NetworkReply)
        return;
    // Aborting reports a cancelled operation at once, which may already release the network reply.
    m_NetworkReply->abort();
    if (m_NetworkReply)
        releaseNetworkReply();
}

// Needs a network reply that is still set. The guarded pointer is cleared and the signals are cut
// before the deletion is scheduled; deleteLater matters because this can run inside a slot called
// by the very object being dropped.
void TerrikGeoCodeReply::releaseNetworkReply()
{
    QNetworkReply *networkReply = m_NetworkReply.data();
    m_NetworkReply.clear();
    networkReply->disconnect(this);
    networkReply->deleteLater();
}

void TerrikGeoCodeReply::networkReplyFinished()
{
    // After a network error the error slot has answered already.
    if (!m_NetworkReply || m_NetworkReply->error() != QNetworkReply::NoError)
        return;

    const QJsonDocument document = QJsonDocument::fromJson(m_Body->take());
    releaseNetworkReply();
    if (debug())
        qDebug() << Q_FUNC_INFO << document;

    // Broken JSON, an empty body and a top-level array all end here, since only an object is
    // accepted.
    if (!document.isObject()) {
        qCritical() << Q_FUNC_INFO << "Unknown document" << document;
        setError(QGeoCodeReply::ParseError, QStringLiteral("Error"));
        return;
    }

    const QJsonObject object = document.object();
    QList<QGeoLocation> locations;
    if (m_Operation == GeocodeOperation) {
        // Without a "candidates" array the loop has nothing to do, and the reply finishes with no
        // locations and no error.
        const QJsonArray candidates = object.value(QStringLiteral("candidates")).toArray();
        for (const QJsonValue &candidate : candidates) {
            if (candidate.isObject())
                locations.append(parseCandidate(candidate.toObject()));
        }
    } else {
        locations.append(parseReverseGeocode(object));
    }
    // Set before finishing, because setFinished() emits the signal on which listeners read the
    // locations.
    setLocations(locations);
    setFinished(true);
}

void TerrikGeoCodeReply::networkReplyError(QNetworkReply::NetworkError error)
{
    Q_UNUSED(error)
    if (!m_NetworkReply)
        return;
    // A body refused as it arrived cancelled the reply: the refusal is the error.
    const QString errorString = m_Body->error().isEmpty() ? m_NetworkReply->errorString() : m_Body->error();
    releaseNetworkReply();
    setError(QGeoCodeReply::CommunicationError, errorString);
}

QGeoLocation TerrikGeoCodeReply::parseCandidate(const QJsonObject &candidate) const
{
    const QJsonObject location = candidate.value(QStringLiteral("location")).toObject();
    // The service gives x as longitude and y as latitude, whereas QGeoCoordinate takes latitude
    // first: x 13.4, y 52.5 becomes (52.5, 13.4).
    const QGeoCoordinate coordinate(
        location.value(QStringLiteral("y")).toDouble(), location.value(QStringLiteral("x")).toDouble());

    QGeoRectangle boundingBox;
    if (candidate.contains(QStringLiteral("extent"))) {
        const QJsonObject extent = candidate.value(QStringLiteral("extent")).toObject();
        // The top left corner pairs the largest y with the smallest x, the bottom right one the
        // reverse. Without an extent the box stays invalid.
        boundingBox = QGeoRectangle(QGeoCoordinate(extent.value(QStringLiteral("ymax")).toDouble(),
                                        extent.value(QStringLiteral("xmin")).toDouble()),
            QGeoCoordinate(extent.value(QStringLiteral("ymin")).toDouble(),
                extent.value(QStringLiteral("xmax")).toDouble()));
    }

    const QJsonObject attributes = candidate.value(QStringLiteral("attributes")).toObject();
    // Going through QVariant also turns a number into text, so a postal code sent as the number
    // 10115 is kept; QJsonValue::toString() would give an empty string. A missing key gives an
    // empty string.
    const auto attribute = [&attributes](const char *key) {
        return attributes.value(QLatin1String(key)).toVariant().toString();
    };
    QGeoAddress address;
    address.setText(candidate.value(QStringLiteral("address")).toVariant().toString());
    address.setCity(attribute("City"));
    address.setCountry(attribute("Country"));
    address.setCountryCode(attribute("Country"));
    address.setCounty(attribute("Subregion"));
    address.setDistrict(attribute("Nbrhd"));
    address.setPostalCode(attribute("Postal"));
    address.setState(attribute("Region"));
    address.setStreet(attribute("StAddr"));

    QGeoLocation result;
    result.setCoordinate(coordinate);
    result.setBoundingBox(boundingBox);
    result.setAddress(address);

    if (debug()) {
        qDebug() << Q_FUNC_INFO << "candidate:" << candidate << "coordinate:" << coordinate
                 << "extent:" << boundingBox;
    }
    return result;
}

// Reads other keys than parseCandidate(), such as "Neighborhood" for "Nbrhd", and leaves the
// bounding box unset.
QGeoLocation TerrikGeoCodeReply::parseReverseGeocode(const QJsonObject &object) const
{
    const QJsonObject addressObject = object.value(QStringLiteral("address")).toObject();
    const auto part = [&addressObject](const char *key) {
        return addressObject.value(QLatin1String(key)).toVariant().toString();
    };
    QGeoAddress address;
    address.setText(part("Match_addr"));
    address.setCity(part("City"));
    address.setCountry(part("CountryCode"));
    address.setCountryCode(part("CountryCode"));
    address.setCounty(part("Subregion"));
    address.setDistrict(part("Neighborhood"));
    address.setPostalCode(part("Postal"));
    address.setState(part("Region"));
    address.setStreet(part("Address"));

    const QJsonObject location = object.value(QStringLiteral("location")).toObject();
    QGeoLocation result;
    result.setCoordinate(QGeoCoordinate(
        location.value(QStringLiteral("y")).toDouble(), location.value(QStringLiteral("x")).toDouble()));
    result.setAddress(address);
    return result;
}
