#include "NetworkProxy.h"

#include "AppletsPlayerSettings.h"
#include "FrameworkLogging.h"

#include <QNetworkProxyFactory>

namespace {

// The system configuration answers for a URL: the http form of the default public portal.
QUrl probeUrl()
{
    QUrl url(AppletsPlayerSettings::defaultPortalUrl());
    url.setScheme(QStringLiteral("http"));
    url.setPort(-1);
    return url;
}

constexpr quint16 kMissingSystemPort = 65535;

// Proxy credentials never reach the log.
QString redacted(const QUrl &url)
{
    return url.toString(QUrl::RemovePassword);
}

} // namespace

NetworkProxy::NetworkProxy(QObject *parent)
    : CorvalaObject(parent)
{
    setSystemProxy();
}

void NetworkProxy::setSystemProxy()
{
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO;

    QNetworkProxyFactory::setUseSystemConfiguration(true);

    const QNetworkProxyQuery query(probeUrl(), QNetworkProxyQuery::UrlRequest);
    const auto proxies = QNetworkProxyFactory::systemProxyForQuery(query);
    for (const QNetworkProxy &proxy : proxies) {
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "type:" << proxy.type() << "host:" << proxy.hostName()
                                   << "port:" << proxy.port() << "user:" << proxy.user();
        switch (proxy.type()) {
        case QNetworkProxy::DefaultProxy:
        case QNetworkProxy::HttpProxy:
        case QNetworkProxy::HttpCachingProxy:
            break;
        default:
            continue;
        }

        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(proxy.hostName());
        // Qt reports a system proxy given without port with the port 65535: leave it out so that the
        // scheme's default applies.
        if (proxy.port() > 0 && proxy.port() != kMissingSystemPort)
            url.setPort(proxy.port());
        url.setUserName(proxy.user(), QUrl::DecodedMode);
        url.setPassword(proxy.password(), QUrl::DecodedMode);
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "url:" << redacted(url);

        setType(HttpProxy);
        setUrl(url);
    }

    QNetworkProxyFactory::setUseSystemConfiguration(false);
}

NetworkProxy::ProxyType NetworkProxy::type() const
{
    const auto type = static_cast<ProxyType>(QNetworkProxy::applicationProxy().type());
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << type;
    return type;
}

// Emits on every write: the proxy is process-wide, so a write is always news to the listeners.
void NetworkProxy::setType(ProxyType type)
{
    QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    proxy.setType(static_cast<QNetworkProxy::ProxyType>(type));
    QNetworkProxy::setApplicationProxy(proxy);
    emit typeChanged();
}

QUrl NetworkProxy::url() const
{
    // Always the whole http form, also for no proxy (no host, port 0).
    const QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(proxy.hostName());
    url.setPort(proxy.port());
    // Empty credentials are none: no "@" in the URL.
    if (!proxy.user().isEmpty())
        url.setUserName(proxy.user(), QUrl::DecodedMode);
    if (!proxy.password().isEmpty())
        url.setPassword(proxy.password(), QUrl::DecodedMode);
    return url;
}

void NetworkProxy::setUrl(const QUrl &url)
{
    QNetworkProxy proxy = QNetworkProxy::applicationProxy();
    proxy.setHostName(url.host(QUrl::FullyDecoded));
    proxy.setUser(url.userName(QUrl::FullyDecoded));
    proxy.setPassword(url.password(QUrl::FullyDecoded));
    proxy.setPort(static_cast<quint16>(url.port(defaultPort(url.scheme(), proxy.type()))));
    QNetworkProxy::setApplicationProxy(proxy);
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << redacted(url) << "port:" << proxy.port();
    emit urlChanged();
}

quint16 NetworkProxy::defaultPort(const QString &scheme, QNetworkProxy::ProxyType type)
{
    const QString lower = scheme.toLower();
    if (lower == QLatin1String("http"))
        return 80;
    if (lower == QLatin1String("https"))
        return 443;
    if (lower.startsWith(QLatin1String("socks")))
        return 1080;
    if (lower == QLatin1String("ftp"))
        return 21;

    // No scheme we know: the port the proxy's own protocol uses.
    switch (type) {
    case QNetworkProxy::Socks5Proxy:
        return 1080;
    case QNetworkProxy::FtpCachingProxy:
        return 21;
    default:
        return 80;
    }
}
