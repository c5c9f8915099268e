/*
 * Builds a beacon record and renders it as JSON text that holds each stored field plus a fixed
 * type.
 */
#include "Beacon.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>

Beacon::Beacon(QObject *parent)
    : QObject(parent)
{ }

Beacon::Beacon(const QString &uuid, const QString &majorNumber, const QString &minorNumber, QObject *parent)
    : QObject(parent)
    , m_uuid(uuid)
    , m_majorNumber(majorNumber)
    , m_minorNumber(minorNumber)
{ }

QString Beacon::toJson() const
{
    // The major and minor numbers are strings and so come out quoted, while distance, RSSI and
    // transmit power become JSON numbers. Fields that were not set still appear, as an empty
    // string or 0.
    const QVariantMap map { { QStringLiteral("beaconType"), QStringLiteral("iBeacon") },
        { QStringLiteral("beaconName"), m_name }, { QStringLiteral("beaconAddress"), m_address },
        { QStringLiteral("beaconUuid"), m_uuid }, { QStringLiteral("beaconMajor"), m_majorNumber },
        { QStringLiteral("beaconMinor"), m_minorNumber }, { QStringLiteral("beaconDistance"), m_distance },
        { QStringLiteral("beaconRssi"), m_rssi }, { QStringLiteral("beaconTxPower"), m_txPower } };
    const QByteArray text = QJsonDocument(QJsonObject::fromVariantMap(map)).toJson();
    // Up to a first zero byte, as a C string would end.
    return QString::fromUtf8(text.constData(), int(qstrnlen(text.constData(), uint(text.size()))));
}
