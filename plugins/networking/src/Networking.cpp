/*
 * Gives QML access to the device's network state: configurations, interfaces, addresses, online
 * state, and settings of the engine's network access manager. Signals from Qt's configuration
 * manager and access manager are passed on as change signals, while list reads query the system
 * afresh and wrap one element at a time. Proxy credentials are stored here and used only when a
 * proxy asks for them. Everything that touches the access manager goes through the engine lookup,
 * which must succeed.
 */
#include "Networking.h"

#include "AbstractSocket.h"
#include "NetworkAddress.h"
#include "NetworkConfiguration.h"
#include "NetworkInterface.h"

#include <QAuthenticator>
#include <QDebug>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QQmlEngine>
#include <QRegExp>
#include <QSslSocket>

// Bearer management, the manager's accessibility and the pattern-syntax form of the certificate call
// have no successor in Qt 5.15; they stay until the platforms drop them.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QNetworkConfigurationManager>

Networking::Networking(QObject *parent)
    : QObject(parent)
    , m_configurationManager(new QNetworkConfigurationManager(this))
{
    connectConfigurationManager();

    // Runs before QML can have given this object a context, so engine() has to find the engine as
    // the parent; constructed with any other parent, the program ends in qFatal.
    QNetworkAccessManager *manager = networkAccessManager();
    connect(manager, &QNetworkAccessManager::networkAccessibleChanged, this,
        &Networking::networkAccessibleChanged);
    // The slot must run directly during this signal, since Qt reads the authenticator as soon as
    // the signal returns.
    connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
        &Networking::onProxyAuthenticationRequired);
}

Networking::~Networking() = default;

void Networking::connectConfigurationManager()
{
    // Passing this as the context object ends the connection when this object is destroyed, so the
    // lambda cannot run on a dead pointer.
    connect(m_configurationManager, &QNetworkConfigurationManager::onlineStateChanged, this,
        [this](bool isOnline) {
            qDebug() << Q_FUNC_INFO << isOnline;
            emit networkChanged();
            emit isOnlineChanged();
        });
    connect(m_configurationManager, &QNetworkConfigurationManager::configurationAdded, this,
        &Networking::configurationsChanged);
    // A changed configuration may affect the current connection, so the general network signal
    // follows; adding or removing one reports only the list.
    connect(m_configurationManager, &QNetworkConfigurationManager::configurationChanged, this,
        [this](const QNetworkConfiguration &configuration) {
            qDebug() << Q_FUNC_INFO << configuration.identifier() << configuration.name();
            emit configurationsChanged();
            emit networkChanged();
        });
    connect(m_configurationManager, &QNetworkConfigurationManager::configurationRemoved, this,
        &Networking::configurationsChanged);
}

bool Networking::isOnline() const
{
    return m_configurationManager->isOnline();
}

QQmlListProperty<NetworkConfiguration> Networking::configurations()
{
    // The list holds no data of its own: the callbacks find this object again through
    // list->object.
    return QQmlListProperty<NetworkConfiguration>(
        this, nullptr, &Networking::configurationCount, &Networking::configurationAt);
}

int Networking::configurationCount(QQmlListProperty<NetworkConfiguration> *list)
{
    return static_cast<Networking *>(list->object)->m_configurationManager->allConfigurations().size();
}

NetworkConfiguration *Networking::configurationAt(QQmlListProperty<NetworkConfiguration> *list, int index)
{
    const QList<QNetworkConfiguration> configurations
        = static_cast<Networking *>(list->object)->m_configurationManager->allConfigurations();
    // The configurations are fetched anew for every call, so the list may have shrunk since the
    // count was read; a stale index gives null.
    if (index < 0 || index >= configurations.size())
        return nullptr;
    return NetworkConfiguration::fromConfiguration(configurations.at(index));
}

NetworkConfiguration *Networking::activeConfiguration() const
{
    // Every read makes a new object, so two reads are never the same object to a script even when
    // they describe the same configuration.
    return NetworkConfiguration::fromConfiguration(networkAccessManager()->activeConfiguration());
}

Networking::NetworkAccessibility Networking::networkAccessible() const
{
    return static_cast<NetworkAccessibility>(networkAccessManager()->networkAccessible());
}

void Networking::setNetworkAccessible(NetworkAccessibility accessible)
{
    // The cast back relies on NetworkAccessibility having the same values as Qt's enum.
    networkAccessManager()->setNetworkAccessible(
        static_cast<QNetworkAccessManager::NetworkAccessibility>(accessible));
    emit networkAccessibleChanged();
}

void Networking::updateConfigurations()
{
    // Returns before the update is done; what it finds arrives through the added, changed and
    // removed signals connected above.
    m_configurationManager->updateConfigurations();
}

bool Networking::addDefaultCaCertificates(
    const QString &path, EncodingFormat format, PatternSyntax patternSyntax)
{
    // Extends the default certificate list of the whole process, which sockets created later start
    // from. The path may be a file or a pattern read by the given syntax, and the result is true
    // if at least one certificate was loaded.
    return QSslSocket::addDefaultCaCertificates(
        path, static_cast<QSsl::EncodingFormat>(format), static_cast<QRegExp::PatternSyntax>(patternSyntax));
}

// Deprecated calls below this point give warnings again.
QT_WARNING_POP

QQmlEngine *Networking::engine() const
{
    // Works for an object created by QML or otherwise tied to a context; the parent is tried for
    // one created in C++ and not yet exposed.
    if (QQmlEngine *owner = qmlEngine(this))
        return owner;
    auto parentEngine = qobject_cast<QQmlEngine *>(parent());
    // qFatal does not return, so callers can use the result without a null check.
    if (!parentEngine)
        qFatal("Null engine");
    return parentEngine;
}

QNetworkAccessManager *Networking::networkAccessManager() const
{
    // The engine owns this manager and shares it with its QML types, so settings and cache
    // clearing done here affect their requests as well.
    return engine()->networkAccessManager();
}

QString Networking::hostName() const
{
    return QHostInfo::localHostName();
}

QString Networking::domainName() const
{
    return QHostInfo::localDomainName();
}

QQmlListProperty<NetworkAddress> Networking::addresses()
{
    return QQmlListProperty<NetworkAddress>(this, nullptr, &Networking::addressCount, &Networking::addressAt);
}

int Networking::addressCount(QQmlListProperty<NetworkAddress> *)
{
    // The addresses belong to the device, not to this object, so the list argument is not needed.
    return QNetworkInterface::allAddresses().size();
}

NetworkAddress *Networking::addressAt(QQmlListProperty<NetworkAddress> *, int index)
{
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    // An address can vanish between the count and this read, for example when an interface goes
    // down.
    if (index < 0 || index >= addresses.size())
        return nullptr;
    return NetworkAddress::fromHostAddress(addresses.at(index));
}

QQmlListProperty<NetworkInterface> Networking::interfaces()
{
    return QQmlListProperty<NetworkInterface>(
        this, nullptr, &Networking::interfaceCount, &Networking::interfaceAt);
}

int Networking::interfaceCount(QQmlListProperty<NetworkInterface> *)
{
    return QNetworkInterface::allInterfaces().size();
}

NetworkInterface *Networking::interfaceAt(QQmlListProperty<NetworkInterface> *, int index)
{
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    if (index < 0 || index >= interfaces.size())
        return nullptr;
    // The wrapper keeps the state of this moment; reading the element again gives a fresh one.
    return NetworkInterface::fromInterface(interfaces.at(index));
}

QString Networking::nullAddress() const
{
    // The null address has no text form, so this is an empty string.
    return QHostAddress(QHostAddress::Null).toString();
}

QString Networking::broadcastAddress() const
{
    return QHostAddress(QHostAddress::Broadcast).toString();
}

QString Networking::localHostAddress() const
{
    return QHostAddress(QHostAddress::LocalHost).toString();
}

QString Networking::localHostIPv6Address() const
{
    return QHostAddress(QHostAddress::LocalHostIPv6).toString();
}

QString Networking::anyAddress() const
{
    // Any stands for both protocols at once, unlike the two single-protocol forms below.
    return QHostAddress(QHostAddress::Any).toString();
}

QString Networking::anyIPv4Address() const
{
    return QHostAddress(QHostAddress::AnyIPv4).toString();
}

QString Networking::anyIPv6Address() const
{
    return QHostAddress(QHostAddress::AnyIPv6).toString();
}

bool Networking::isStrictTransportSecurityEnabled() const
{
    return networkAccessManager()->isStrictTransportSecurityEnabled();
}

void Networking::setStrictTransportSecurityEnabled(bool enabled)
{
    // Applies to the shared manager, so it governs the engine's other requests too.
    networkAccessManager()->setStrictTransportSecurityEnabled(enabled);
    emit strictTransportSecurityEnabledChanged();
}

void Networking::setProxyUser(const QString &user)
{
    if (user == m_proxyUser)
        return;
    // Storing this sends nothing: it is read at the next proxy challenge, as are the password and
    // realm below.
    m_proxyUser = user;
    emit proxyUserChanged();
}

void Networking::setProxyPassword(const QString &password)
{
    if (password == m_proxyPassword)
        return;
    m_proxyPassword = password;
    emit proxyPasswordChanged();
}

void Networking::setProxyRealm(const QString &realm)
{
    if (realm == m_proxyRealm)
        return;
    m_proxyRealm = realm;
    emit proxyRealmChanged();
}

bool Networking::isSpecialAddress(const QJSValue &address) const
{
    const QHostAddress hostAddress = AbstractSocket::hostAddress(address);
    for (const QHostAddress::SpecialAddress special :
        { QHostAddress::Null, QHostAddress::Broadcast, QHostAddress::LocalHost, QHostAddress::LocalHostIPv6,
            QHostAddress::Any, QHostAddress::AnyIPv6, QHostAddress::AnyIPv4 }) {
        if (hostAddress == special)
            return true;
    }
    return false;
}

void Networking::clearAccessCache()
{
    // Drops cached credentials as well as open connections, so later requests must authenticate
    // again.
    networkAccessManager()->clearAccessCache();
}

void Networking::clearConnectionCache()
{
    // Closes cached connections but keeps the cached credentials, unlike clearAccessCache().
    networkAccessManager()->clearConnectionCache();
}

// Answers a proxy's challenge by filling in the authenticator in place; leaving it untouched lets
// the request fail with an authentication error.
void Networking::onProxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *authenticator)
{
    Q_UNUSED(proxy)
    // Never the credentials: they must not reach a log.
    qDebug() << Q_FUNC_INFO;

    // Credentials already there were refused: leave them, so the request ends instead of retrying.
    if (!authenticator->user().isEmpty() || !authenticator->password().isEmpty())
        return;

    // Empty values are skipped, so whatever the authenticator already holds, such as the realm the
    // proxy sent, stays. With nothing configured it is left as it came.
    if (!m_proxyUser.isEmpty())
        authenticator->setUser(m_proxyUser);
    if (!m_proxyPassword.isEmpty())
        authenticator->setPassword(m_proxyPassword);
    if (!m_proxyRealm.isEmpty())
        authenticator->setRealm(m_proxyRealm);
}
