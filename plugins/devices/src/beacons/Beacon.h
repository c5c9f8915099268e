/*
 * Holds the data of one beacon for QML to read. C++ code constructs it with its identity, adds the
 * measured values through the setters and then passes it on; the properties are CONSTANT and no
 * setter emits a signal, so a QML binding would not notice a later change. Name and address have
 * no property of their own and reach QML just inside the json text.
 */
#pragma once

#include <QObject>
#include <QString>

// One ranged beacon, filled in before it is handed to QML.
class Beacon : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString uuid READ uuid CONSTANT)
    Q_PROPERTY(QString majorNumber READ majorNumber CONSTANT)
    Q_PROPERTY(QString minorNumber READ minorNumber CONSTANT)
    // Metres, as the platform estimates it.
    Q_PROPERTY(double distance READ distance CONSTANT)
    Q_PROPERTY(int rssi READ rssi CONSTANT)
    Q_PROPERTY(int txPower READ txPower CONSTANT)
    Q_PROPERTY(QString json READ toJson CONSTANT)

public:
    explicit Beacon(QObject *parent = nullptr);
    // UUID, major and minor have no setters, so they can be given here alone; the default
    // constructor leaves them empty.
    Beacon(const QString &uuid, const QString &majorNumber, const QString &minorNumber, QObject *parent);

    QString uuid() const { return m_uuid; }
    QString majorNumber() const { return m_majorNumber; }
    QString minorNumber() const { return m_minorNumber; }
    double distance() const { return m_distance; }
    void setDistance(double distance) { m_distance = distance; }
    int rssi() const { return m_rssi; }
    void setRssi(int rssi) { m_rssi = rssi; }
    int txPower() const { return m_txPower; }
    void setTxPower(int txPower) { m_txPower = txPower; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString address() const { return m_address; }
    void setAddress(const QString &address) { m_address = address; }

    // Indented JSON text with "beaconType" "iBeacon".
    QString toJson() const;

private:
    QString m_uuid;
    QString m_majorNumber;
    QString m_minorNumber;
    double m_distance = 0;
    int m_rssi = 0;
    int m_txPower = 0;
    QString m_name;
    QString m_address;
};
