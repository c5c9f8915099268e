/*
 * Bridges Qt's bearer management and network interface queries to plain maps and lists that QML
 * can read. QNetworkConfigurationManager pushes changes, which the constructor relays as signals,
 * with configurations converted by configurationMap(). The getters go the other way: they ask Qt
 * anew on each call and convert the answer, so no result is cached here. Addresses pass through
 * addressMap(). The proxy object is the one part created on demand, and creating it has an effect
 * on the whole process.
 */
#include "Network.h"

#include "FrameworkLogging.h"
#include "NetworkProxy.h"

#include <QGuiApplication>
#include <QHostAddress>
#include <QNetworkInterface>

// Bearer management is deprecated in Qt 5.15 but is still what reports the configurations.
QT_WARNING_DISABLE_DEPRECATED
#include <QNetworkConfigurationManager>

Network::Network(QObject *parent)
    : CorvalaObject(parent)
    , m_manager(new QNetworkConfigurationManager(this))
{
    // Also the NOTIFY signal of the isOnline property, so bindings on it refresh without a handler
    // here.
    connect(m_manager, &QNetworkConfigurationManager::onlineStateChanged, this, &Network::onlineStateChanged);
    connect(m_manager, &QNetworkConfigurationManager::updateCompleted, this, &Network::updateCompleted);
    // QNetworkConfiguration is no type that QML can look into, so the three configuration signals
    // are re-emitted with a map instead of being connected straight through.
    connect(m_manager, &QNetworkConfigurationManager::configurationAdded, this,
        [this](const QNetworkConfiguration &configuration) {
            emit configurationAdded(configurationMap(configuration));
        });
    connect(m_manager, &QNetworkConfigurationManager::configurationChanged, this,
        [this](const QNetworkConfiguration &configuration) {
            emit configurationChanged(configurationMap(configuration));
        });
    connect(m_manager, &QNetworkConfigurationManager::configurationRemoved, this,
        [this](const QNetworkConfiguration &configuration) {
            emit configurationRemoved(configurationMap(configuration));
        });

    // Configurations go stale while the app is in the background; rescan when it comes back.
    if (auto app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &Network::onApplicationStateChanged);
}

Network::~Network() = default;

// Created at the first read and kept, as the CONSTANT property requires. The NetworkProxy
// constructor runs setSystemProxy(), so that first read can already change the application-wide
// proxy.
NetworkProxy *Network::proxy()
{
    if (!m_proxy)
        m_proxy = new NetworkProxy(this);
    return m_proxy;
}

bool Network::isOnline() const
{
    return m_manager->isOnline();
}

QVariantMap Network::defaultConfiguration() const
{
    return configurationMap(m_manager->defaultConfiguration());
}

QVariantList Network::addresses() const
{
    QVariantList list;
    const auto all = QNetworkInterface::allAddresses();
    for (const QHostAddress &address : all)
        list.append(addressMap(address));
    return list;
}

// One map per interface, with its address entries nested inside. An entry without a broadcast
// address, as with IPv6, keeps the "broadcast" key but holds an invalid value, because
// addressMap() returns that for a null address.
QVariantList Network::interfaces() const
{
    QVariantList list;
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &networkInterface : all) {
        QVariantList entries;
        const auto addressEntries = networkInterface.addressEntries();
        for (const QNetworkAddressEntry &entry : addressEntries) {
            entries.append(QVariantMap {
                { QStringLiteral("broadcast"), addressMap(entry.broadcast()) },
                { QStringLiteral("ip"), addressMap(entry.ip()) },
                { QStringLiteral("netmask"), addressMap(entry.netmask()) },
                { QStringLiteral("prefixLength"), entry.prefixLength() },
            });
        }
        list.append(QVariantMap {
            { QStringLiteral("hardwareAddress"), networkInterface.hardwareAddress() },
            { QStringLiteral("humanReadableName"), networkInterface.humanReadableName() },
            { QStringLiteral("isValid"), networkInterface.isValid() },
            { QStringLiteral("name"), networkInterface.name() },
            { QStringLiteral("addressEntries"), entries },
        });
    }
    return list;
}

// A filter of 0 asks for no particular state and returns every configuration. Otherwise a
// configuration must have all the bits of the filter: 6 (discovered) also returns the active ones,
// whose state 14 contains 6.
QVariantList Network::getConfigurations(int filter) const
{
    QVariantList list;
    const auto configurations = m_manager->allConfigurations(
        QNetworkConfiguration::StateFlags(QNetworkConfiguration::StateFlag(filter)));
    for (const QNetworkConfiguration &configuration : configurations)
        list.append(configurationMap(configuration));
    return list;
}

// Only starts the scan; the results are there when updateCompleted is emitted.
void Network::updateConfigurations()
{
    m_manager->updateConfigurations();
}

// Calls itself for the children, so a service network carries its members as nested maps; the
// recursion ends at configurations without children. The enum values go out as integers that match
// the enums in the class declaration.
QVariantMap Network::configurationMap(const QNetworkConfiguration &configuration)
{
    QVariantList children;
    const auto childConfigurations = configuration.children();
    for (const QNetworkConfiguration &child : childConfigurations)
        children.append(configurationMap(child));

    return QVariantMap {
        { QStringLiteral("bearerType"), int(configuration.bearerType()) },
        { QStringLiteral("bearerTypeFamily"), int(configuration.bearerTypeFamily()) },
        { QStringLiteral("bearerTypeName"), configuration.bearerTypeName() },
        { QStringLiteral("children"), children },
        { QStringLiteral("identifier"), configuration.identifier() },
        { QStringLiteral("isRoamingAvailable"), configuration.isRoamingAvailable() },
        { QStringLiteral("isValid"), configuration.isValid() },
        { QStringLiteral("name"), configuration.name() },
        { QStringLiteral("purpose"), int(configuration.purpose()) },
        { QStringLiteral("state"), int(configuration.state()) },
        { QStringLiteral("type"), int(configuration.type()) },
    };
}

// The return type is QVariant rather than a map so that a null address can be told apart: it gives
// an invalid value, not a map of empty fields.
QVariant Network::addressMap(const QHostAddress &address)
{
    if (address.isNull())
        return QVariant();

    return QVariantMap {
        { QStringLiteral("address"), address.toString() },
        { QStringLiteral("isLoopback"), address.isLoopback() },
        { QStringLiteral("scopeId"), address.scopeId() },
        { QStringLiteral("protocol"), int(address.protocol()) },
    };
}

// Only the change to active starts a scan; going inactive, hidden or suspended does nothing.
void Network::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        m_manager->updateConfigurations();
}
