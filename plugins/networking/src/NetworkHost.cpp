/*
 * Resolves a host name in the background and shows the addresses found to QML. Setting the name
 * clears the old result and may start a lookup; an explicit lookup keeps the old result until the
 * new one arrives. The stored lookup id decides which result is accepted.
 */
#include "NetworkHost.h"

#include "NetworkAddress.h"

NetworkHost::NetworkHost(QObject *parent)
    : QObject(parent)
{ }

QString NetworkHost::hostName() const
{
    return m_info.hostName();
}

void NetworkHost::setHostName(const QString &hostName)
{
    if (hostName == m_info.hostName())
        return;

    // Dropping the old addresses at once keeps them from appearing under the new name.
    m_info = QHostInfo();
    m_info.setHostName(hostName);
    // Forgets a lookup still under way, so its late result is ignored.
    m_lookupId = -1;
    m_lookupName.clear();
    emit hostNameChanged();
    emit addressesChanged();

    if (m_autoLookup && !hostName.isEmpty())
        startLookup(hostName);
}

void NetworkHost::lookup(const QString &hostName)
{
    const QString name = hostName.isEmpty() ? m_info.hostName() : hostName;
    if (!name.isEmpty())
        startLookup(name);
}

void NetworkHost::startLookup(const QString &hostName)
{
    // Kept until the result arrives, because the name in the result may differ from the one asked
    // for.
    m_lookupName = hostName;
    m_lookupId = QHostInfo::lookupHost(hostName, this, SLOT(onLookupFinished(QHostInfo)));
}

void NetworkHost::onLookupFinished(const QHostInfo &info)
{
    // The check for -1 matters when no lookup is pending: a QHostInfo without an id also carries
    // -1 and would match.
    if (info.lookupId() != m_lookupId || m_lookupId == -1)
        return;

    // Read before the overwrite, so the name's signal goes out only on a real change, as after
    // lookup() with another name.
    const QString previousName = m_info.hostName();
    m_info = info;
    // A literal is looked up in reverse; the held name stays the one that was asked for.
    m_info.setHostName(m_lookupName);
    m_lookupId = -1;
    m_lookupName.clear();

    if (m_info.hostName() != previousName)
        emit hostNameChanged();
    emit addressesChanged();
}

QQmlListProperty<NetworkAddress> NetworkHost::addresses()
{
    return QQmlListProperty<NetworkAddress>(
        this, nullptr, &NetworkHost::addressCount, &NetworkHost::addressAt);
}

int NetworkHost::addressCount(QQmlListProperty<NetworkAddress> *list)
{
    return static_cast<NetworkHost *>(list->object)->m_info.addresses().size();
}

NetworkAddress *NetworkHost::addressAt(QQmlListProperty<NetworkAddress> *list, int index)
{
    const QList<QHostAddress> addresses = static_cast<NetworkHost *>(list->object)->m_info.addresses();
    if (index < 0 || index >= addresses.size())
        return nullptr;
    // The new object has no parent, so the script engine collects it.
    return NetworkAddress::fromHostAddress(addresses.at(index));
}
