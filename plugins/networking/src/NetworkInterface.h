#pragma once

#include <QNetworkInterface>
#include <QObject>
#include <QQmlListProperty>

class NetworkAddress;

// A snapshot of one network interface of the device; it does not follow later changes.
class NetworkInterface : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool valid READ isValid CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QString hardwareAddress READ hardwareAddress CONSTANT)
    Q_PROPERTY(bool isLoopback READ isLoopback CONSTANT)
    Q_PROPERTY(bool canMulticast READ canMulticast CONSTANT)
    // A new address object at every element read.
    Q_PROPERTY(QQmlListProperty<NetworkAddress> addresses READ addresses CONSTANT)

public:
    NetworkInterface(const QNetworkInterface &networkInterface, QObject *parent);

    // A new interface object for a script: without parent it belongs to the script engine.
    static NetworkInterface *fromInterface(
        const QNetworkInterface &networkInterface, QObject *parent = nullptr);

    QNetworkInterface networkInterface() const { return m_interface; }

    bool isValid() const;
    QString name() const;
    QString displayName() const;
    QString hardwareAddress() const;
    bool isLoopback() const;
    bool canMulticast() const;
    QQmlListProperty<NetworkAddress> addresses();

private:
    static int addressCount(QQmlListProperty<NetworkAddress> *list);
    static NetworkAddress *addressAt(QQmlListProperty<NetworkAddress> *list, int index);

    QNetworkInterface m_interface;
};
