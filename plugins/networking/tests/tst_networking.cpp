/*
 * Exercises the Networking singleton the way QML reaches it, through a real engine and a small QML
 * object. SingletonUser builds both and hands the tests the C++ object behind the QML name; each
 * test makes its own, so the singleton is created and destroyed with that test's engine. The proxy
 * tests add DemandingProxy, a tiny HTTP proxy on the loopback address that runs in the test's own
 * thread, so it answers while a test waits in the event loop. The certificate tests create files
 * with the openssl tool and then look at the default SSL configuration, which belongs to the
 * process and outlives each test.
 */
#include "NetworkAddress.h"
#include "NetworkInterface.h"
#include "Networking.h"

#include "LogCapture.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>

namespace {

// An HTTP proxy that demands Basic credentials: it answers 407 until a request carries the accepted
// Proxy-Authorization value, and records what each request carried.
class DemandingProxy : public QObject
{
    Q_OBJECT

public:
    // With an empty accepted value the proxy refuses every request, whatever credentials it
    // carries.
    explicit DemandingProxy(const QByteArray &accepted)
        : m_accepted(accepted)
    {
        // One signal may stand for several waiting connections, so the loop takes them until none
        // is left. Each socket gets the proxy as its parent and is connected before control goes
        // back to the event loop, so its first bytes are not missed.
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = m_server.nextPendingConnection()) {
                client->setParent(this);
                connect(client, &QIODevice::readyRead, this, [this, client] { serve(client); });
            }
        });
    }

    // Port 0 lets the system choose a free port, so tests running side by side do not collide.
    // port() gives the chosen number once listen() has succeeded.
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }

    // The Proxy-Authorization value of every request so far, empty when it carried none.
    QByteArrayList authorizations;

private:
    // Treats the stream as a row of request heads without bodies, which is enough for the GET
    // requests sent here. A body would be taken for the start of the next head.
    void serve(QTcpSocket *client)
    {
        // The buffer outlives the call because a head may arrive in several pieces. Indexing the
        // hash creates an empty buffer for a client seen for the first time.
        QByteArray &buffer = m_buffers[client];
        buffer += client->readAll();
        int end = 0;
        // One read may hold more than one head, or a head and a half. With "A\r\n\r\nB" in the
        // buffer, A is answered and B stays until its own blank line arrives.
        while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
            const QByteArray head = buffer.left(end);
            buffer.remove(0, end + 4);
            QByteArray authorization;
            // Splitting at the line feed leaves a carriage return at the end of each line;
            // trimmed() below takes it off the value, or the comparison with the accepted value
            // would fail.
            const QByteArrayList lines = head.split('\n');
            for (const QByteArray &line : lines) {
                // Header names are compared without regard to case, but the value is cut from the
                // untouched line: Base64 text is case-sensitive.
                if (line.toLower().startsWith("proxy-authorization:"))
                    authorization = line.mid(line.indexOf(':') + 1).trimmed();
            }
            // Recorded before the answer and also when empty, so the list shows the number and
            // order of the tries as well as their credentials.
            authorizations.append(authorization);
            // The check for an empty accepted value keeps a request without credentials, whose
            // authorization is empty too, from counting as a match.
            if (!m_accepted.isEmpty() && authorization == m_accepted) {
                client->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok");
            } else {
                // The zero length tells the client that the answer is complete, so it can send its
                // next try without waiting for the connection to close.
                client->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                              "Proxy-Authenticate: Basic realm=\"pallora\"\r\nContent-Length: 0\r\n\r\n");
            }
        }
    }

    QTcpServer m_server;
    QByteArray m_accepted;
    // Keyed by the socket's address, which stays unique because no client socket is deleted while
    // the proxy is in use.
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// The property lets C++ read the singleton back from the object. The two functions differ in the
// arguments they leave out: addCertificates() relies on the default format and syntax,
// addCertificatesWith() passes both.
const QByteArray kSingletonQml
    = "import QtQml 2.15\n"
      "import Terrik.Corvala.Networking 1.0\n"
      "QtObject {\n"
      "    property var networking: Networking\n"
      "    function addCertificates(path) { return Networking.addDefaultCaCertificates(path) }\n"
      "    function addCertificatesWith(path, format, syntax) {\n"
      "        return Networking.addDefaultCaCertificates(path, format, syntax)\n"
      "    }\n"
      "}\n";

// An engine with a QML object that holds the Networking singleton.
struct SingletonUser
{
    std::unique_ptr<QQmlEngine> engine = TestQml::newEngine();
    // Null until networking() has created it, and still null after a creation that failed.
    std::unique_ptr<QObject> object;

    // Creates the QML object on the first call and reuses it afterwards, so repeated calls in one
    // test see the same singleton. Returns null, with the QML errors in the log, when the object
    // can't be created; callers check for that before use.
    Networking *networking()
    {
        if (!object) {
            QString errors;
            object.reset(TestQml::create(*engine, kSingletonQml, &errors));
            if (!object) {
                qWarning() << errors;
                return nullptr;
            }
        }
        return qobject_cast<Networking *>(object->property("networking").value<QObject *>());
    }

    // The QML object goes before its engine.
    ~SingletonUser() { object.reset(); }
};

} // namespace

// Each private slot is a test, and a slot with the suffix _data supplies the rows for the test of
// the same name. A failed check returns from the slot at once, so clean-up rests on destructors.
class TestNetworking : public QObject
{
    Q_OBJECT

private slots:
    void oneSingletonForTheProcess()
    {
        auto first = std::make_unique<SingletonUser>();
        Networking *networking = first->networking();
        QVERIFY(networking);
        // The engine that first asked for the singleton is its parent, so the object dies with
        // that engine and not with one that joined later.
        QCOMPARE(networking->parent(), first->engine.get());
        // A QPointer turns null when its object is destroyed, which the plain pointer can't show.
        QPointer<Networking> guard(networking);

        auto second = std::make_unique<SingletonUser>();
        QCOMPARE(second->networking(), networking);
        // The second engine goes; the object stays for the first.
        second.reset();
        QVERIFY(guard);
        QCOMPARE(first->networking(), networking);
        QCOMPARE(networking->localHostAddress(), QStringLiteral("127.0.0.1"));

        // Its own engine goes: a later engine gets a live object of its own, never the destroyed one.
        first.reset();
        // The first engine was the parent, so its end takes the singleton along.
        QVERIFY(!guard);
        SingletonUser third;
        Networking *next = third.networking();
        QVERIFY(next);
        // The new object may happen to lie at the old one's address, so the test looks at its
        // parent instead of comparing pointers.
        QCOMPARE(next->parent(), third.engine.get());
        QCOMPARE(next->anyIPv6Address(), QStringLiteral("::"));
    }

    void qmldir_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("on disk") << TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/Networking/qmldir");
        QTest::newRow("in the resources") << ":/qt-project.org/imports/Terrik/Corvala/Networking/qmldir";
    }

    void qmldir()
    {
        QFETCH(QString, path);
        SingletonUser user;
        // Importing the module first makes a plugin that doesn't load fail here, before its qmldir
        // is compared.
        QVERIFY(user.networking());
        const QStringList expected = { "module Terrik.Corvala.Networking", "plugin CorvalaNetworkingPlugin",
            "classname NetworkingPlugin", "typeinfo plugins.qmltypes" };
        // The whole list is compared, so an additional line or another order fails as well.
        QCOMPARE(TestQml::fileLines(path), expected);
    }

    void specialAddressTexts_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << "nullAddress"
                              << "";
        QTest::newRow("broadcast") << "broadcastAddress"
                                   << "255.255.255.255";
        QTest::newRow("local host") << "localHostAddress"
                                    << "127.0.0.1";
        QTest::newRow("IPv6 local host") << "localHostIPv6Address"
                                         << "::1";
        QTest::newRow("any") << "anyAddress"
                             << "0.0.0.0";
        QTest::newRow("any IPv4") << "anyIPv4Address"
                                  << "0.0.0.0";
        QTest::newRow("any IPv6") << "anyIPv6Address"
                                  << "::";
    }

    void specialAddressTexts()
    {
        QFETCH(QString, property);
        QFETCH(QString, text);
        SingletonUser user;
        QVERIFY(user.networking());
        // Read by name through the meta-object, as a QML binding would, and not through the C++
        // getter.
        QCOMPARE(user.networking()->property(qPrintable(property)).toString(), text);
    }

    // The values are script expressions, hence the inner quotes: "'::1'" is a string, while
    // "undefined" and "loopback" are evaluated as names. Input that can't be read as an address
    // counts as special, just like the fixed addresses.
    void isSpecialAddress_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("special");
        QTest::newRow("IPv4 loopback") << "'127.0.0.1'" << true;
        QTest::newRow("IPv6 loopback") << "'::1'" << true;
        QTest::newRow("IPv6 any") << "'::'" << true;
        QTest::newRow("IPv4 any") << "'0.0.0.0'" << true;
        QTest::newRow("broadcast") << "'255.255.255.255'" << true;
        QTest::newRow("private address") << "'192.168.1.10'" << false;
        QTest::newRow("public IPv6 address") << "'2001:db8::1'" << false;
        QTest::newRow("text that is no address") << "'x'" << true;
        QTest::newRow("undefined") << "undefined" << true;
        QTest::newRow("null") << "null" << true;
        QTest::newRow("address object, loopback") << "loopback" << true;
        QTest::newRow("address object, private") << "privateAddress" << false;
    }

    void isSpecialAddress()
    {
        QFETCH(QString, value);
        QFETCH(bool, special);

        SingletonUser user;
        Networking *networking = user.networking();
        QVERIFY(networking);
        // The address has no parent, so the script engine owns the object it wraps and frees it.
        const auto addressObject = [&](const char *text) {
            auto address = new NetworkAddress;
            address->setAddress(QLatin1String(text));
            return user.engine->newQObject(address);
        };
        // Both names must exist before the row's expression is evaluated; otherwise the expression
        // would yield a ReferenceError value instead of an address object.
        user.engine->globalObject().setProperty(QStringLiteral("loopback"), addressObject("127.0.0.1"));
        user.engine->globalObject().setProperty(
            QStringLiteral("privateAddress"), addressObject("192.168.1.10"));
        QCOMPARE(networking->isSpecialAddress(user.engine->evaluate(value)), special);
    }

    void addressesHoldTheLoopbackAddress()
    {
        SingletonUser user;
        QVERIFY(user.networking());
        QQmlListProperty<NetworkAddress> addresses = user.networking()->addresses();
        QStringList texts;
        for (int i = 0; i < addresses.count(&addresses); ++i) {
            // The list hands out an object that the caller must delete, so each one is held just
            // long enough to read its text.
            std::unique_ptr<NetworkAddress> address(addresses.at(&addresses, i));
            texts.append(address->address());
        }
        QVERIFY2(texts.contains(QStringLiteral("127.0.0.1")), qPrintable(texts.join(' ')));
        QQmlListProperty<NetworkInterface> interfaces = user.networking()->interfaces();
        // The loopback address found above belongs to an interface, so at least one must be
        // listed, even on a machine without a network.
        QVERIFY(interfaces.count(&interfaces) >= 1);
        QVERIFY(!user.networking()->hostName().isEmpty());
    }

    void proxyCredentialsEmitOnChange_data()
    {
        QTest::addColumn<QString>("property");
        QTest::newRow("user") << "proxyUser";
        QTest::newRow("password") << "proxyPassword";
        QTest::newRow("realm") << "proxyRealm";
    }

    void proxyCredentialsEmitOnChange()
    {
        QFETCH(QString, property);
        SingletonUser user;
        Networking *networking = user.networking();
        QVERIFY(networking);
        const QByteArray name = property.toLatin1();
        // The signal's name is put together at run time, so the SIGNAL() macro can't be used; "2"
        // is the prefix that macro adds. For proxyUser the result is "2proxyUserChanged()".
        QSignalSpy changed(networking, QByteArray("2" + name + "Changed()").constData());
        // The second write repeats the value and must stay silent, which gives one signal for two
        // writes.
        networking->setProperty(name, QStringLiteral("value"));
        networking->setProperty(name, QStringLiteral("value"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(networking->property(name).toString(), QStringLiteral("value"));
    }

    // Unlike the proxy credentials, these two settings signal on every write, even when the value
    // stays the same.
    void managerSettingsAlwaysEmit()
    {
        SingletonUser user;
        Networking *networking = user.networking();
        QVERIFY(networking);
        // The engine's own manager is what QML requests go through; the test checks at the end
        // that the singleton's setting has reached it.
        QNetworkAccessManager *manager = user.engine->networkAccessManager();

        QSignalSpy accessible(networking, &Networking::networkAccessibleChanged);
        networking->setNetworkAccessible(networking->networkAccessible());
        QCOMPARE(accessible.count(), 1);

        QSignalSpy strict(networking, &Networking::strictTransportSecurityEnabledChanged);
        networking->setStrictTransportSecurityEnabled(true);
        networking->setStrictTransportSecurityEnabled(true);
        QCOMPARE(strict.count(), 2);
        QVERIFY(manager->isStrictTransportSecurityEnabled());
    }

    // The sent column lists the Proxy-Authorization values the proxy should see, in order. The
    // first is empty throughout, because the client offers credentials only after a 407 has asked
    // for them.
    void proxyCredentials_data()
    {
        QTest::addColumn<QString>("proxyUser");
        QTest::addColumn<QString>("proxyPassword");
        QTest::addColumn<QByteArray>("accepted");
        QTest::addColumn<QByteArrayList>("sent");
        QTest::addColumn<int>("error");

        const QByteArray userAndPassword = "Basic " + QByteArray("user:password").toBase64();
        // Basic credentials keep the colon even without a password, so "user:" is encoded and the
        // header reads "Basic dXNlcjo=".
        const QByteArray userOnly = "Basic " + QByteArray("user:").toBase64();
        QTest::newRow("user and password")
            << "user"
            << "password" << userAndPassword << QByteArrayList { "", userAndPassword }
            << int(QNetworkReply::NoError);
        QTest::newRow("user without password")
            << "user"
            << "" << userOnly << QByteArrayList { "", userOnly } << int(QNetworkReply::NoError);
        // The first try carries nothing and the second the wrong password. The second 407 must end
        // the request; offering the same credentials again would loop without end.
        QTest::newRow("refused credentials end the request after two tries")
            << "user"
            << "wrong" << userAndPassword
            << QByteArrayList { "", "Basic " + QByteArray("user:wrong").toBase64() }
            << int(QNetworkReply::ProxyAuthenticationRequiredError);
        QTest::newRow("no credentials to give") << ""
                                                << "" << userAndPassword << QByteArrayList { "" }
                                                << int(QNetworkReply::ProxyAuthenticationRequiredError);
    }

    void proxyCredentials()
    {
        QFETCH(QString, proxyUser);
        QFETCH(QString, proxyPassword);
        QFETCH(QByteArray, accepted);
        QFETCH(QByteArrayList, sent);
        QFETCH(int, error);

        DemandingProxy proxy(accepted);
        QVERIFY(proxy.listen());
        SingletonUser user;
        Networking *networking = user.networking();
        QVERIFY(networking);
        // The credentials must be in place before the request runs, since they are looked up when
        // the proxy's challenge arrives.
        networking->setProxyUser(proxyUser);
        networking->setProxyPassword(proxyPassword);

        // Capturing starts before the request, so the check at the end covers what is logged
        // during the whole exchange.
        LogCapture log;
        QNetworkAccessManager *manager = user.engine->networkAccessManager();
        manager->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
        // The host name is never resolved here: for plain HTTP the client sends the full URL to
        // the proxy, which answers by itself. The reply is declared after the engine's owner and
        // is therefore deleted before its manager.
        std::unique_ptr<QNetworkReply> reply(
            manager->get(QNetworkRequest(QUrl(QStringLiteral("http://pallora.test/data")))));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // Waiting runs the event loop, which drives the client and the proxy alike.
        QVERIFY(finished.wait(10000));
        QCOMPARE(int(reply->error()), error);
        QCOMPARE(proxy.authorizations, sent);
        if (error == QNetworkReply::NoError)
            QCOMPARE(reply->readAll(), QByteArray("ok"));
        // The password must not show up in the log. The row without one is left out because every
        // string contains the empty string.
        if (!proxyPassword.isEmpty()) {
            for (const QString &line : log.lines())
                QVERIFY2(!line.contains(proxyPassword), qPrintable(line));
        }
    }

    // A format of -1 means that the call leaves out format and syntax, to test their defaults. The
    // added column names the files whose certificates must end up in the default list.
    void addDefaultCaCertificates_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("syntax");
        QTest::addColumn<QStringList>("added");

        QTest::newRow("PEM and wildcard by default")
            << "*.pem" << -1 << -1 << QStringList { "a.pem", "b.pem" };
        // With syntax 2 the asterisk is an ordinary character, so a file literally named "*.pem"
        // is looked for, and none exists.
        QTest::newRow("fixed string takes no pattern") << "*.pem" << 0 << 2 << QStringList {};
        QTest::newRow("fixed string path") << "a.pem" << 0 << 2 << QStringList { "a.pem" };
        QTest::newRow("DER") << "*.der" << 1 << 1 << QStringList { "a.der" };
        QTest::newRow("nothing matches") << "*.crt" << -1 << -1 << QStringList {};
    }

    void addDefaultCaCertificates()
    {
        QFETCH(QString, pattern);
        QFETCH(int, format);
        QFETCH(int, syntax);
        QFETCH(QStringList, added);

        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        QVERIFY2(!openssl.isEmpty(), "openssl is one of the build's dependencies");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Fresh certificates for every row: the default list is one for the whole process.
        for (const char *name : { "a", "b" }) {
            const QString subject = QStringLiteral("/CN=Pallora test %1 %2")
                                        .arg(QLatin1String(name), QUuid::createUuid().toString(QUuid::Id128));
            // The call blocks until openssl ends and gives its exit code, or a negative number
            // when it couldn't start or crashed. The -nodes option leaves the key unencrypted, so
            // openssl doesn't stop to ask for a passphrase.
            QCOMPARE(QProcess::execute(openssl,
                         { "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                             "-nodes", "-keyout", dir.filePath(name + QStringLiteral(".key")), "-out",
                             dir.filePath(name + QStringLiteral(".pem")), "-days", "2", "-subj", subject }),
                0);
        }
        // Just "a" gets a DER copy: the same certificate in another encoding.
        QCOMPARE(
            QProcess::execute(openssl,
                { "x509", "-in", dir.filePath("a.pem"), "-outform", "DER", "-out", dir.filePath("a.der") }),
            0);

        SingletonUser user;
        QVERIFY(user.networking());
        QVariant result;
        const QString path = dir.filePath(pattern);
        // The QML functions are called, not the C++ method, so the defaults and the conversion of
        // the numbers to enumeration values are tested as a QML caller meets them.
        if (format < 0) {
            QVERIFY(QMetaObject::invokeMethod(
                user.object.get(), "addCertificates", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, path)));
        } else {
            QVERIFY(QMetaObject::invokeMethod(user.object.get(), "addCertificatesWith",
                Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, path), Q_ARG(QVariant, format),
                Q_ARG(QVariant, syntax)));
        }
        // The call returns true exactly when it added something.
        QCOMPARE(result.toBool(), !added.isEmpty());

        // Fetched after the call, since the configuration returned is a copy that later additions
        // don't reach.
        const QList<QSslCertificate> defaults = QSslConfiguration::defaultConfiguration().caCertificates();
        for (const char *name : { "a.pem", "b.pem" }) {
            const QList<QSslCertificate> certificate = QSslCertificate::fromPath(dir.filePath(name));
            QCOMPARE(certificate.size(), 1);
            // Both files are checked in each row, so a certificate added by mistake fails too. In
            // the DER row the file a.pem isn't named, yet its certificate must be present because
            // a.der holds the same one.
            const bool expected = added.contains(name)
                || (added.contains("a.der") && QLatin1String(name) == QLatin1String("a.pem"));
            QCOMPARE(defaults.contains(certificate.first()), expected);
        }
    }
};

// The classes with Q_OBJECT are defined in this source file, so moc's output has to be included
// after them.
QTEST_MAIN(TestNetworking)

#include "tst_networking.moc"
