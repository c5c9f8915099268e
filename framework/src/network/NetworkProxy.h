#pragma once

#include "CorvalaObject.h"

#include <QNetworkProxy>
#include <QUrl>

// A view of the application-wide proxy: every read and write goes to QNetworkProxy::applicationProxy().
class NetworkProxy : public CorvalaObject
{
    Q_OBJECT

    Q_PROPERTY(ProxyType type READ type WRITE setType NOTIFY typeChanged)
    // Always an http URL, whatever the proxy type; a URL without port takes its scheme's default port.
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)

public:
    enum ProxyType {
        DefaultProxy = QNetworkProxy::DefaultProxy,
        Socks5Proxy = QNetworkProxy::Socks5Proxy,
        NoProxy = QNetworkProxy::NoProxy,
        HttpProxy = QNetworkProxy::HttpProxy,
        HttpCachingProxy = QNetworkProxy::HttpCachingProxy,
        FtpCachingProxy = QNetworkProxy::FtpCachingProxy
    };
    Q_ENUM(ProxyType)

    explicit NetworkProxy(QObject *parent = nullptr);

    ProxyType type() const;
    void setType(ProxyType type);

    QUrl url() const;
    void setUrl(const QUrl &url);

    // Copies the system's HTTP proxy into the application proxy, then stops using the system configuration.
    void setSystemProxy();

    static quint16 defaultPort(const QString &scheme, QNetworkProxy::ProxyType type);

signals:
    void typeChanged();
    void urlChanged();
};
