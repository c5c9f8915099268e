/*
 * Shows one QNetworkInterface to QML, with its names, flags and addresses. The wrapped value is
 * copied in at construction and not refreshed, which is why the properties can be constant.
 * Addresses are wrapped one at a time as a script reads the list.
 */
#include "NetworkInterface.h"

#include "NetworkAddress.h"

#include <QQmlEngine>

NetworkInterface::NetworkInterface(const QNetworkInterface &networkInterface, QObject *parent)
    : QObject(parent)
    , m_interface(networkInterface)
{ }

NetworkInterface *NetworkInterface::fromInterface(const QNetworkInterface &networkInterface, QObject *parent)
{
    auto object = new NetworkInterface(networkInterface, parent);
    // Hands the object to the garbage collector, so C++ callers without a parent must not keep the
    // pointer for long.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::JavaScriptOwnership);
    return object;
}

bool NetworkInterface::isValid() const
{
    return m_interface.isValid();
}

QString NetworkInterface::name() const
{
    return m_interface.name();
}

QString NetworkInterface::displayName() const
{
    // Qt falls back to the system name when it knows no readable one.
    return m_interface.humanReadableName();
}

QString NetworkInterface::hardwareAddress() const
{
    return m_interface.hardwareAddress();
}

bool NetworkInterface::isLoopback() const
{
    return m_interface.flags().testFlag(QNetworkInterface::IsLoopBack);
}

bool NetworkInterface::canMulticast() const
{
    return m_interface.flags().testFlag(QNetworkInterface::CanMulticast);
}

QQmlListProperty<NetworkAddress> NetworkInterface::addresses()
{
    // Only count and element functions are given, so scripts can read the list but not change it.
    return QQmlListProperty<NetworkAddress>(
        this, nullptr, &NetworkInterface::addressCount, &NetworkInterface::addressAt);
}

int NetworkInterface::addressCount(QQmlListProperty<NetworkAddress> *list)
{
    // Count and elements come from the same stored interface, so they agree between calls.
    return static_cast<NetworkInterface *>(list->object)->m_interface.addressEntries().size();
}

NetworkAddress *NetworkInterface::addressAt(QQmlListProperty<NetworkAddress> *list, int index)
{
    const QList<QNetworkAddressEntry> entries
        = static_cast<NetworkInterface *>(list->object)->m_interface.addressEntries();
    if (index < 0 || index >= entries.size())
        return nullptr;
    // Only the address itself is passed on; the entry's netmask and broadcast address are not.
    return NetworkAddress::fromHostAddress(entries.at(index).ip());
}
