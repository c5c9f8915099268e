#pragma once

#include <QHostAddress>
#include <QJSValue>
#include <QObject>

// One host address as a QML value.
class NetworkAddress : public QObject
{
    Q_OBJECT

    // Empty for the null address; text that is no address literal gives the null address.
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY addressChanged)
    Q_PROPERTY(Protocol protocol READ protocol NOTIFY addressChanged)
    Q_PROPERTY(bool isNull READ isNull NOTIFY addressChanged)
    Q_PROPERTY(bool isLoopback READ isLoopback NOTIFY addressChanged)
    Q_PROPERTY(bool isMulticast READ isMulticast NOTIFY addressChanged)
    Q_PROPERTY(QString scopeId READ scopeId WRITE setScopeId NOTIFY addressChanged)

public:
    enum Protocol {
        ProtocolIPv4 = 0,
        ProtocolIPv6 = 1,
        ProtocolAny = 2,
        ProtocolUnknown = -1,
    };
    Q_ENUM(Protocol)

    explicit NetworkAddress(QObject *parent = nullptr);
    NetworkAddress(const QHostAddress &address, QObject *parent);

    // A new address object for a script: without parent it belongs to the script engine.
    static NetworkAddress *fromHostAddress(const QHostAddress &address, QObject *parent = nullptr);

    QHostAddress hostAddress() const { return m_address; }

    QString address() const;
    void setAddress(const QString &address);
    Protocol protocol() const;
    bool isNull() const;
    bool isLoopback() const;
    bool isMulticast() const;
    QString scopeId() const;
    void setScopeId(const QString &scopeId);

    Q_INVOKABLE bool isInSubnet(const QJSValue &subnet, int netmask) const;
    Q_INVOKABLE void clear();

signals:
    void addressChanged();

private:
    QHostAddress m_address;
};
