#include "LogCapture.h"
#include "Network.h"
#include "NetworkProxy.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// A forward HTTP proxy on 127.0.0.1 that answers every request itself and remembers the request line.
class LocalProxy : public QTcpServer
{
public:
    LocalProxy()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    m_buffer += socket->readAll();
                    if (!m_buffer.contains("\r\n\r\n"))
                        return;
                    requestLines.append(QString::fromLatin1(m_buffer.left(m_buffer.indexOf("\r\n"))));
                    m_buffer.clear();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 7\r\nConnection: close\r\n\r\nproxied");
                    socket->disconnectFromHost();
                });
            }
        });
    }

    QStringList requestLines;

private:
    QByteArray m_buffer;
};

} // namespace

class TestNetwork : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("Terrik.Corvala.*=true"));
        for (const char *name : { "http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY" })
            qunsetenv(name);
    }

    void init() { QNetworkProxy::setApplicationProxy(QNetworkProxy()); }

    void proxyIsMadeOnceAsChild()
    {
        Network network;
        NetworkProxy *proxy = network.proxy();
        QVERIFY(proxy);
        QCOMPARE(proxy->parent(), &network);
        QCOMPARE(network.proxy(), proxy);
    }

    void systemProxyIsCopied_data()
    {
        QTest::addColumn<QByteArray>("systemProxy");
        QTest::addColumn<QByteArray>("noProxy");
        QTest::addColumn<int>("type");
        QTest::addColumn<QUrl>("url");

        // With no proxy the application proxy has neither host nor port, and reads as such.
        const QUrl none(QStringLiteral("http://:0"));
        QTest::newRow("http proxy with credentials")
            << QByteArray("http://alice:s3cr%40t@127.0.0.1:3128") << QByteArray()
            << int(NetworkProxy::HttpProxy) << QUrl(QStringLiteral("http://alice:s3cr%40t@127.0.0.1:3128"));
        QTest::newRow("http proxy without port takes the system's default")
            << QByteArray("http://127.0.0.1") << QByteArray() << int(NetworkProxy::HttpProxy)
            << QUrl(QStringLiteral("http://127.0.0.1:80"));
        // The application proxy stays unset, which Qt reads as no proxy.
        QTest::newRow("socks proxy is left out")
            << QByteArray("socks5://127.0.0.1:1080") << QByteArray() << int(NetworkProxy::NoProxy) << none;
        QTest::newRow("no system proxy")
            << QByteArray() << QByteArray() << int(NetworkProxy::NoProxy) << none;
        // The system is asked about the default public portal, the host the player's settings name.
        QTest::newRow("portal host excluded from the proxy")
            << QByteArray("http://127.0.0.1:3128") << QByteArray(".qelvo.com") << int(NetworkProxy::NoProxy)
            << none;
    }

    void systemProxyIsCopied()
    {
        QFETCH(QByteArray, systemProxy);
        QFETCH(QByteArray, noProxy);
        QFETCH(int, type);
        QFETCH(QUrl, url);

        if (!systemProxy.isEmpty())
            qputenv("http_proxy", systemProxy);
        if (!noProxy.isEmpty())
            qputenv("no_proxy", noProxy);
        LogCapture capture;
        NetworkProxy proxy;
        qunsetenv("http_proxy");
        qunsetenv("no_proxy");

        QCOMPARE(int(proxy.type()), type);
        QCOMPARE(proxy.url(), url);
        QCOMPARE(int(QNetworkProxy::applicationProxy().type()), type);

        // The system configuration is off again: the application proxy is what requests use.
        const QNetworkProxyQuery query(QUrl(QStringLiteral("http://pallora.test/")));
        QCOMPARE(int(QNetworkProxyFactory::proxyForQuery(query).constFirst().type()), type);

        const QStringList log = capture.lines();
        QVERIFY(!log.isEmpty());
        for (const QString &line : log)
            QVERIFY2(!line.contains(QLatin1String("s3cr")), qPrintable(line));
    }

    void urlIsTheHttpFormOfTheApplicationProxy_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");

        QTest::newRow("socks proxy with credentials")
            << int(QNetworkProxy::Socks5Proxy) << "socks.test" << 1080;
        QTest::newRow("http proxy") << int(QNetworkProxy::HttpProxy) << "proxy.test" << 3128;
        QTest::newRow("no host, port 0") << int(QNetworkProxy::NoProxy) << "" << 0;
    }

    // Whatever the proxy, the URL is the http form with its host, port, user and password.
    void urlIsTheHttpFormOfTheApplicationProxy()
    {
        QFETCH(int, type);
        QFETCH(QString, host);
        QFETCH(int, port);

        NetworkProxy proxy;
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::ProxyType(type), host, quint16(port),
            QStringLiteral("u@x"), QStringLiteral("p:w")));
        const QUrl read = proxy.url();
        QVERIFY2(read.isValid(), qPrintable(read.errorString()));
        QCOMPARE(read.scheme(), QStringLiteral("http"));
        QCOMPARE(read.host(), host);
        QCOMPARE(read.port(), port);
        QCOMPARE(read.userName(), QStringLiteral("u@x"));
        QCOMPARE(read.password(), QStringLiteral("p:w"));
    }

    void urlWithoutPortTakesSchemeDefault_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("port");

        QTest::newRow("http") << QUrl(QStringLiteral("http://proxy.test")) << int(NetworkProxy::HttpProxy)
                              << 80;
        QTest::newRow("https") << QUrl(QStringLiteral("https://proxy.test")) << int(NetworkProxy::HttpProxy)
                               << 443;
        QTest::newRow("socks5") << QUrl(QStringLiteral("socks5://proxy.test"))
                                << int(NetworkProxy::Socks5Proxy) << 1080;
        QTest::newRow("unknown scheme, socks proxy")
            << QUrl(QStringLiteral("proxy://proxy.test")) << int(NetworkProxy::Socks5Proxy) << 1080;
        QTest::newRow("unknown scheme, http proxy")
            << QUrl(QStringLiteral("proxy://proxy.test")) << int(NetworkProxy::HttpProxy) << 80;
        QTest::newRow("explicit port")
            << QUrl(QStringLiteral("http://proxy.test:3128")) << int(NetworkProxy::HttpProxy) << 3128;
    }

    void urlWithoutPortTakesSchemeDefault()
    {
        QFETCH(QUrl, url);
        QFETCH(int, type);
        QFETCH(int, port);

        NetworkProxy proxy;
        proxy.setType(NetworkProxy::ProxyType(type));
        QSignalSpy spy(&proxy, &NetworkProxy::urlChanged);
        proxy.setUrl(url);
        QCOMPARE(spy.count(), 1);

        QCOMPARE(int(QNetworkProxy::applicationProxy().port()), port);
        QCOMPARE(QNetworkProxy::applicationProxy().hostName(), QStringLiteral("proxy.test"));
        QCOMPARE(proxy.url(), QUrl(QStringLiteral("http://proxy.test:%1").arg(port)));
    }

    void credentialsAreDecodedAndNeverLogged()
    {
        NetworkProxy proxy;
        LogCapture capture;
        proxy.setUrl(QUrl(QStringLiteral("http://bob%20b:pa%3Ass%40word@proxy.test:8080")));
        const QUrl readBack = proxy.url();
        proxy.setType(NetworkProxy::HttpProxy);

        QCOMPARE(QNetworkProxy::applicationProxy().user(), QStringLiteral("bob b"));
        QCOMPARE(QNetworkProxy::applicationProxy().password(), QStringLiteral("pa:ss@word"));
        QCOMPARE(readBack.password(), QStringLiteral("pa:ss@word"));

        const QStringList log = capture.lines();
        QVERIFY(!log.isEmpty());
        for (const QString &line : log) {
            QVERIFY2(!line.contains(QLatin1String("ss@word")) && !line.contains(QLatin1String("ss%40word"))
                    && !line.contains(QLatin1String("pa%3A")),
                qPrintable(line));
        }
    }

    // The type is process-wide state that others change too, so every write tells the listeners.
    void typeWriteEmitsEveryTime()
    {
        NetworkProxy proxy;
        QSignalSpy spy(&proxy, &NetworkProxy::typeChanged);
        proxy.setType(NetworkProxy::HttpProxy);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(proxy.type(), NetworkProxy::HttpProxy);
        proxy.setType(NetworkProxy::HttpProxy);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(int(NetworkProxy::FtpCachingProxy), int(QNetworkProxy::FtpCachingProxy));
    }

    void requestsGoThroughTheProxyUntilNoProxy()
    {
        LocalProxy server;
        QVERIFY(server.listen(QHostAddress::LocalHost));

        NetworkProxy proxy;
        proxy.setType(NetworkProxy::HttpProxy);
        proxy.setUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())));

        QNetworkAccessManager manager;
        QScopedPointer<QNetworkReply> reply(
            manager.get(QNetworkRequest(QUrl(QStringLiteral("http://pallora.test/a")))));
        QSignalSpy finished(reply.data(), &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray("proxied"));
        QCOMPARE(server.requestLines, QStringList { QStringLiteral("GET http://pallora.test/a HTTP/1.1") });

        proxy.setType(NetworkProxy::NoProxy);
        const QNetworkProxyQuery query(QUrl(QStringLiteral("http://pallora.test/a")));
        const auto proxies = QNetworkProxyFactory::proxyForQuery(query);
        QCOMPARE(proxies.size(), 1);
        QCOMPARE(proxies.constFirst().type(), QNetworkProxy::NoProxy);
    }

    void configurations()
    {
        Network network;
        const QStringList keys { QStringLiteral("bearerType"), QStringLiteral("bearerTypeFamily"),
            QStringLiteral("bearerTypeName"), QStringLiteral("children"), QStringLiteral("identifier"),
            QStringLiteral("isRoamingAvailable"), QStringLiteral("isValid"), QStringLiteral("name"),
            QStringLiteral("purpose"), QStringLiteral("state"), QStringLiteral("type") };

        const QVariantMap defaultConfiguration = network.defaultConfiguration();
        for (const QString &key : keys)
            QVERIFY2(defaultConfiguration.contains(key), qPrintable(key));

        const QVariantList all = network.getConfigurations();
        const QVariantList active = network.getConfigurations(Network::ConfigurationStateActive);
        QVERIFY(active.size() <= all.size());
        for (const QVariant &configuration : active) {
            const int state = configuration.toMap().value(QStringLiteral("state")).toInt();
            QCOMPARE(state & Network::ConfigurationStateActive, int(Network::ConfigurationStateActive));
        }
        QStringList activeIds;
        for (const QVariant &configuration : active)
            activeIds.append(configuration.toMap().value(QStringLiteral("identifier")).toString());
        int activeInAll = 0;
        for (const QVariant &configuration : all) {
            const QVariantMap map = configuration.toMap();
            for (const QString &key : keys)
                QVERIFY2(map.contains(key), qPrintable(key));
            if (activeIds.contains(map.value(QStringLiteral("identifier")).toString()))
                ++activeInAll;
        }
        QCOMPARE(activeInAll, active.size());
    }

    void addressesAndInterfaces()
    {
        Network network;

        bool loopbackSeen = false;
        const QVariantList addresses = network.addresses();
        for (const QVariant &address : addresses) {
            const QVariantMap map = address.toMap();
            if (map.value(QStringLiteral("address")).toString() == QLatin1String("127.0.0.1")) {
                loopbackSeen = true;
                QCOMPARE(map.value(QStringLiteral("isLoopback")).toBool(), true);
                QCOMPARE(map.value(QStringLiteral("protocol")).toInt(), int(Network::ProtocolIPv4));
                QCOMPARE(map.value(QStringLiteral("scopeId")).toString(), QString());
            }
        }
        QVERIFY(loopbackSeen);

        bool loopbackEntrySeen = false;
        bool ipv6EntrySeen = false;
        const QVariantList interfaces = network.interfaces();
        for (const QVariant &networkInterface : interfaces) {
            const QVariantMap map = networkInterface.toMap();
            QVERIFY(map.contains(QStringLiteral("hardwareAddress")));
            QVERIFY(map.contains(QStringLiteral("humanReadableName")));
            QVERIFY(map.value(QStringLiteral("isValid")).toBool());
            QVERIFY(!map.value(QStringLiteral("name")).toString().isEmpty());
            const QVariantList entries = map.value(QStringLiteral("addressEntries")).toList();
            for (const QVariant &entry : entries) {
                const QVariantMap entryMap = entry.toMap();
                const QVariantMap ip = entryMap.value(QStringLiteral("ip")).toMap();
                QVERIFY(entryMap.contains(QStringLiteral("broadcast")));
                if (ip.value(QStringLiteral("protocol")).toInt() == Network::ProtocolIPv6) {
                    // IPv6 has no broadcast address: a null address has no map.
                    ipv6EntrySeen = true;
                    QVERIFY(!entryMap.value(QStringLiteral("broadcast")).isValid());
                }
                if (ip.value(QStringLiteral("address")).toString() != QLatin1String("127.0.0.1"))
                    continue;
                loopbackEntrySeen = true;
                QCOMPARE(entryMap.value(QStringLiteral("prefixLength")).toInt(), 8);
                QCOMPARE(entryMap.value(QStringLiteral("netmask"))
                             .toMap()
                             .value(QStringLiteral("address"))
                             .toString(),
                    QStringLiteral("255.0.0.0"));
            }
        }
        QVERIFY(loopbackEntrySeen);
        if (!ipv6EntrySeen)
            qInfo("No IPv6 address on this machine: the null broadcast map is not checked");
    }

    void rescansWhenTheAppBecomesActive()
    {
        Network network;
        QSignalSpy spy(&network, &Network::updateCompleted);
        QVERIFY(QMetaObject::invokeMethod(qGuiApp, "applicationStateChanged", Qt::DirectConnection,
            Q_ARG(Qt::ApplicationState, Qt::ApplicationActive)));
        QVERIFY(spy.wait(10000));
    }
};

QTEST_MAIN(TestNetwork)
#include "tst_network.moc"
