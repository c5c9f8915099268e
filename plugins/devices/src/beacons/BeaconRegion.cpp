/*
 * Holds a region's three identifiers and its name as plain texts, stored without any check of
 * their format. Setters store first and emit afterwards, so a handler reads the new value.
 */
#include "BeaconRegion.h"

BeaconRegion::BeaconRegion(QObject *parent)
    : QObject(parent)
{ }

// The name comes last, after UUID, major and minor.
BeaconRegion::BeaconRegion(const QString &uuid, const QString &majorNumber, const QString &minorNumber,
    const QString &identifier, QObject *parent)
    : QObject(parent)
    , m_uuid(uuid)
    , m_majorNumber(majorNumber)
    , m_minorNumber(minorNumber)
    , m_identifier(identifier)
{ }

void BeaconRegion::setUuid(const QString &uuid)
{
    m_uuid = uuid;
    emit uuidChanged();
}

void BeaconRegion::setMajorNumber(const QString &majorNumber)
{
    m_majorNumber = majorNumber;
    emit majorNumberChanged();
}

void BeaconRegion::setMinorNumber(const QString &minorNumber)
{
    m_minorNumber = minorNumber;
    emit minorNumberChanged();
}

void BeaconRegion::setIdentifier(const QString &identifier)
{
    m_identifier = identifier;
    emit identifierChanged();
}
