#pragma once

#include <QObject>
#include <QString>

// A region of beacons by UUID, major and minor number (texts; an empty one leaves that identifier
// open), named by its identifier. Every setter emits its change, also for the value it holds.
class BeaconRegion : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString uuid READ uuid WRITE setUuid NOTIFY uuidChanged)
    Q_PROPERTY(QString majorNumber READ majorNumber WRITE setMajorNumber NOTIFY majorNumberChanged)
    Q_PROPERTY(QString minorNumber READ minorNumber WRITE setMinorNumber NOTIFY minorNumberChanged)
    Q_PROPERTY(QString identifier READ identifier WRITE setIdentifier NOTIFY identifierChanged)

public:
    explicit BeaconRegion(QObject *parent = nullptr);
    BeaconRegion(const QString &uuid, const QString &majorNumber, const QString &minorNumber,
        const QString &identifier, QObject *parent);

    QString uuid() const { return m_uuid; }
    void setUuid(const QString &uuid);
    QString majorNumber() const { return m_majorNumber; }
    void setMajorNumber(const QString &majorNumber);
    QString minorNumber() const { return m_minorNumber; }
    void setMinorNumber(const QString &minorNumber);
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier);

signals:
    void uuidChanged();
    void majorNumberChanged();
    void minorNumberChanged();
    void identifierChanged();

private:
    QString m_uuid;
    QString m_majorNumber;
    QString m_minorNumber;
    QString m_identifier;
};
