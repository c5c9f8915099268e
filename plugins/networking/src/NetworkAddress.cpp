/*
 * Wraps a QHostAddress for QML, turning text into an address and back. The properties share one
 * change signal, because a new address can alter its protocol, scope and classification together.
 * Objects made for scripts are handed to the engine's garbage collector.
 */
#include "NetworkAddress.h"

#include <QQmlEngine>

NetworkAddress::NetworkAddress(QObject *parent)
    : QObject(parent)
{ }

NetworkAddress::NetworkAddress(const QHostAddress &address, QObject *parent)
    : QObject(parent)
    , m_address(address)
{ }

NetworkAddress *NetworkAddress::fromHostAddress(const QHostAddress &address, QObject *parent)
{
    auto object = new NetworkAddress(address, parent);
    // Ownership is set explicitly so the engine may collect the object once no script refers to
    // it; a parent, if given, keeps it alive.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::JavaScriptOwnership);
    return object;
}

QString NetworkAddress::address() const
{
    return m_address.toString();
}

void NetworkAddress::setAddress(const QString &address)
{
    if (address == m_address.toString())
        return;
    // Text that does not parse, such as "abc", replaces the earlier address with the null one
    // instead of leaving it in place.
    if (!m_address.setAddress(address))
        m_address.clear();
    emit addressChanged();
}

NetworkAddress::Protocol NetworkAddress::protocol() const
{
    // The cast relies on the enum having the same values as QAbstractSocket::NetworkLayerProtocol.
    return static_cast<Protocol>(m_address.protocol());
}

bool NetworkAddress::isNull() const
{
    return m_address.isNull();
}

bool NetworkAddress::isLoopback() const
{
    return m_address.isLoopback();
}

bool NetworkAddress::isMulticast() const
{
    return m_address.isMulticast();
}

QString NetworkAddress::scopeId() const
{
    return m_address.scopeId();
}

void NetworkAddress::setScopeId(const QString &scopeId)
{
    if (scopeId == m_address.scopeId())
        return;
    m_address.setScopeId(scopeId);
    emit addressChanged();
}

bool NetworkAddress::isInSubnet(const QJSValue &subnet, int netmask) const
{
    const auto subnetAddress = qobject_cast<NetworkAddress *>(subnet.toQObject());
    if (!subnetAddress)
        return false;
    return m_address.isInSubnet(subnetAddress->m_address, netmask);
}

void NetworkAddress::clear()
{
    m_address.clear();
    emit addressChanged();
}
