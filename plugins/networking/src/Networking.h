/*
 * Declares one QObject that gives QML host facts, address constants and the settings of its
 * engine's network access manager. QML reads properties through the getters and learns of changes
 * from the notify signals, some of which serve several properties at once. The three lists are
 * fetched element by element through pairs of static count and element functions. Proxy
 * credentials are kept in the object's own fields, while accessibility and strict transport
 * security have no field here.
 */
#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlListProperty>

// Forward declarations are enough because this header uses the types only as pointers, references
// and template arguments. Code that calls into them has to include their full headers.
class NetworkAddress;
class NetworkConfiguration;
class NetworkInterface;
class QAuthenticator;
class QNetworkAccessManager;
class QNetworkConfigurationManager;
class QNetworkProxy;
class QQmlEngine;

// The QML singleton: the device's network state, and the settings of its engine's network access
// manager (accessibility, strict transport security, proxy credentials, caches, trusted certificates).
class Networking : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool isOnline READ isOnline NOTIFY isOnlineChanged)
    Q_PROPERTY(QString hostName READ hostName NOTIFY networkChanged)
    Q_PROPERTY(QString domainName READ domainName NOTIFY networkChanged)
    // The lists ask the system again at every read, and every element is a new object.
    Q_PROPERTY(QQmlListProperty<NetworkAddress> addresses READ addresses NOTIFY networkChanged)
    Q_PROPERTY(QQmlListProperty<NetworkInterface> interfaces READ interfaces NOTIFY networkChanged)
    Q_PROPERTY(QQmlListProperty<NetworkConfiguration> configurations READ configurations NOTIFY
            configurationsChanged)
    Q_PROPERTY(NetworkConfiguration *activeConfiguration READ activeConfiguration NOTIFY networkChanged)
    Q_PROPERTY(QString nullAddress READ nullAddress CONSTANT)
    Q_PROPERTY(QString broadcastAddress READ broadcastAddress CONSTANT)
    Q_PROPERTY(QString localHostAddress READ localHostAddress CONSTANT)
    Q_PROPERTY(QString localHostIPv6Address READ localHostIPv6Address CONSTANT)
    Q_PROPERTY(QString anyAddress READ anyAddress CONSTANT)
    Q_PROPERTY(QString anyIPv4Address READ anyIPv4Address CONSTANT)
    Q_PROPERTY(QString anyIPv6Address READ anyIPv6Address CONSTANT)
    Q_PROPERTY(NetworkAccessibility networkAccessible READ networkAccessible WRITE setNetworkAccessible NOTIFY
            networkAccessibleChanged)
    Q_PROPERTY(bool strictTransportSecurityEnabled READ isStrictTransportSecurityEnabled WRITE
            setStrictTransportSecurityEnabled NOTIFY strictTransportSecurityEnabledChanged)
    Q_PROPERTY(QString proxyUser READ proxyUser WRITE setProxyUser NOTIFY proxyUserChanged)
    Q_PROPERTY(QString proxyPassword READ proxyPassword WRITE setProxyPassword NOTIFY proxyPasswordChanged)
    Q_PROPERTY(QString proxyRealm READ proxyRealm WRITE setProxyRealm NOTIFY proxyRealmChanged)

public:
    // The numbers match QNetworkAccessManager::NetworkAccessibility, with -1 for unknown, so a
    // cast between the two keeps its meaning. Renumbering would break such a cast without a
    // compile error.
    enum NetworkAccessibility {
        NetworkAccessibilityUnknownAccessibility = -1,
        NetworkAccessibilityNotAccessible = 0,
        NetworkAccessibilityAccessible = 1,
    };
    // Registration in the meta-object lets QML use the enumerators by name and lets the
    // networkAccessible property carry the type.
    Q_ENUM(NetworkAccessibility)

    enum EncodingFormat {
        // Same numbers as QSsl::EncodingFormat: 0 for PEM, 1 for DER.
        EncodingFormatPem = 0,
        EncodingFormatDer = 1,
    };
    Q_ENUM(EncodingFormat)

    enum PatternSyntax {
        // Same numbers and order as QRegExp::PatternSyntax. As a wildcard, "*.pem" matches names
        // ending in ".pem"; as a fixed string it matches just those five characters.
        PatternSyntaxRegExp = 0,
        PatternSyntaxWildcard = 1,
        PatternSyntaxFixedString = 2,
        PatternSyntaxRegExp2 = 3,
        PatternSyntaxWildcardUnix = 4,
        PatternSyntaxW3CXmlSchema11 = 5,
    };
    Q_ENUM(PatternSyntax)

    // The parent must be the QML engine whose network access manager the object works on.
    explicit Networking(QObject *parent = nullptr);
    ~Networking() override;

    bool isOnline() const;
    QString hostName() const;
    QString domainName() const;
    // The list getters are not const because a QQmlListProperty keeps a non-const pointer to the
    // object that owns it.
    QQmlListProperty<NetworkAddress> addresses();
    QQmlListProperty<NetworkInterface> interfaces();
    QQmlListProperty<NetworkConfiguration> configurations();
    NetworkConfiguration *activeConfiguration() const;

    // These seven getters back CONSTANT properties. QML gets no change signal for them, so each
    // must return the same text for the object's whole life.
    QString nullAddress() const;
    QString broadcastAddress() const;
    QString localHostAddress() const;
    QString localHostIPv6Address() const;
    QString anyAddress() const;
    QString anyIPv4Address() const;
    QString anyIPv6Address() const;

    NetworkAccessibility networkAccessible() const;
    void setNetworkAccessible(NetworkAccessibility accessible);
    bool isStrictTransportSecurityEnabled() const;
    void setStrictTransportSecurityEnabled(bool enabled);

    // The credentials are stored because a proxy asks for them later, during a request, and not
    // when they are set.
    QString proxyUser() const { return m_proxyUser; }
    void setProxyUser(const QString &user);
    QString proxyPassword() const { return m_proxyPassword; }
    void setProxyPassword(const QString &password);
    QString proxyRealm() const { return m_proxyRealm; }
    void setProxyRealm(const QString &realm);

    // A QJSValue parameter takes a script value of any type unconverted, so telling the kinds
    // apart falls to the method and not to the QML engine.
    Q_INVOKABLE bool isSpecialAddress(const QJSValue &address) const;
    Q_INVOKABLE void clearAccessCache();
    Q_INVOKABLE void clearConnectionCache();
    Q_INVOKABLE void updateConfigurations();
    // Adds the certificates at the path to the process-wide default CA list; true when any was added.
    Q_INVOKABLE bool addDefaultCaCertificates(const QString &path, EncodingFormat format = EncodingFormatPem,
        PatternSyntax patternSyntax = PatternSyntaxWildcard);

signals:
    void isOnlineChanged();
    // Notifies five properties: host name, domain name, addresses, interfaces and active
    // configuration. One emission makes QML evaluate the bindings on them again.
    void networkChanged();
    void configurationsChanged();
    void networkAccessibleChanged();
    void strictTransportSecurityEnabledChanged();
    void proxyUserChanged();
    void proxyPasswordChanged();
    void proxyRealmChanged();

private:
    // No field keeps the engine or its manager, so both are found again through these two
    // functions.
    QQmlEngine *engine() const;
    QNetworkAccessManager *networkAccessManager() const;
    void connectConfigurationManager();
    // Filling in the authenticator answers the proxy's challenge; if it is left untouched, the
    // request fails with an authentication error.
    void onProxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *authenticator);

    // Static because QQmlListProperty stores plain function pointers, which cannot hold a member
    // function. The owner is reached through the list's object pointer.
    static int addressCount(QQmlListProperty<NetworkAddress> *list);
    static NetworkAddress *addressAt(QQmlListProperty<NetworkAddress> *list, int index);
    static int interfaceCount(QQmlListProperty<NetworkInterface> *list);
    static NetworkInterface *interfaceAt(QQmlListProperty<NetworkInterface> *list, int index);
    static int configurationCount(QQmlListProperty<NetworkConfiguration> *list);
    static NetworkConfiguration *configurationAt(QQmlListProperty<NetworkConfiguration> *list, int index);

    // Null until it is assigned, so code that can run earlier must not dereference it.
    QNetworkConfigurationManager *m_configurationManager = nullptr;
    QString m_proxyUser;
    QString m_proxyPassword;
    QString m_proxyRealm;
};
