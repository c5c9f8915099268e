/*
 * Checks the QML wrappers for credentials, certificate archives, OAuth client data, the credential
 * cache, challenges and the authentication manager against the core objects beneath them.
 * initTestCase registers the types and has the openssl program write the certificate files that
 * later cases read from the shared temporary folder. Challenges are raised through TestProbe, and
 * TestHooks is reset after each case. The core manager is shared by the whole process, so cases
 * measure against its current state or put it back.
 */
#include "AuthenticationChallengeImpl.h"
#include "AuthenticationManagerImpl.h"
#include "CredentialImpl.h"
#include "OAuthClientInfoImpl.h"
#include "QmlAuthenticationChallenge.h"
#include "QmlAuthenticationManager.h"
#include "QmlCredential.h"
#include "QmlCredentialCache.h"
#include "QmlError.h"
#include "QmlOAuthClientInfo.h"
#include "QmlPkcs12Info.h"
#include "QmlUtils.h"
#include "TestHooks.h"
#include "TestProbe.h"
#include "TestQml.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

using QGVImpl::AuthenticationChallengeImpl;
using QGVImpl::TestHooks;
using QGVImpl::TestProbe;

namespace {

// True only when the command ends normally with exit code 0 within 60000 ms, one minute. A program
// that cannot be started also gives false, because waitForFinished() then fails.
bool runOpenssl(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("openssl"), arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// Reads the singleton into a property without handling its signals, so a test can reach the
// engine's own manager while no challenge receiver exists.
const char *const managerSource = "import QtQml 2.15\nimport Qelvo.TerrikRuntime.Copy 100.4\n"
                                  "QtObject { property QtObject manager: AuthenticationManager }";

// A QML receiver of the manager's challenges that keeps what it saw.
const char *const receiverSource
    = "import QtQml 2.15\nimport Qelvo.TerrikRuntime.Copy 100.4\n"
      "Connections { target: AuthenticationManager; property var seen: []\n"
      "  function onAuthenticationChallenge(challenge) { seen = seen.concat([{ type: "
      "challenge.authenticationChallengeType, url: challenge.requestUrl.toString(), ssl: "
      "challenge.sslErrors, "
      "failures: challenge.failureCount, host: challenge.authenticatingHost.toString() }]) } }";

} // namespace

// Qt Test runs the private slots in the order of declaration, with initTestCase before all others
// and cleanup after each. A slot ending in _data only supplies the rows for the slot of the same
// name.
class TestCredentials : public QObject
{
    Q_OBJECT

private slots:
    // A failed check here makes Qt Test skip the other cases, which would have no files to work
    // on.
    void initTestCase()
    {
        // The QML sources in these tests import this uri, so it has to be registered before an
        // engine loads them.
        QmlUtils::registerTypes("Qelvo.TerrikRuntime.Copy");
        QVERIFY(m_dir.isValid());
        const QString folder = m_dir.path();
        // Makes a self-signed certificate and an unencrypted key, valid for two days. The common
        // name given here is compared in pkcs12Import and clientCertificates.
        QVERIFY(runOpenssl({ "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "key.pem", "-out",
                               "cert.pem", "-subj", "/CN=Pallora Test", "-days", "2" },
            folder));
        QVERIFY(runOpenssl({ "pkcs12", "-export", "-in", "cert.pem", "-inkey", "key.pem", "-out",
                               "client.p12", "-passout", "pass:secret" },
            folder));
        // The archive that clientCertificates adds without passing a password.
        QVERIFY(runOpenssl({ "pkcs12", "-export", "-in", "cert.pem", "-inkey", "key.pem", "-out", "open.p12",
                               "-passout", "pass:" },
            folder));
        QFile whole(m_dir.filePath(QStringLiteral("client.p12")));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile damaged(m_dir.filePath(QStringLiteral("damaged.p12")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // Only the first half is written: of 2400 bytes, 1200. The file exists and opens but
        // cannot be decoded. It is flushed and closed when damaged goes out of scope at the end of
        // this function.
        damaged.write(whole.read(whole.size() / 2));
    }

    // Also runs after each data row, so hooks set for one row do not reach the next.
    void cleanup() { TestHooks::reset(); }

    // Setters signal only on a real change, and the authentication type follows from the fields
    // that are set.
    void scalarSettersCompare()
    {
        QmlCredential credential;
        QSignalSpy spy(&credential, &QmlCredential::usernameChanged);
        // A new credential already has this value, so nothing is signalled.
        credential.setUsername(QString());
        QCOMPARE(spy.count(), 0);
        credential.setUsername(QStringLiteral("ada"));
        credential.setUsername(QStringLiteral("ada"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(credential.authenticationType(), QmlEnums::AuthenticationType::AuthenticationTypeHTTP);
        // The user name is still set at this point; the token takes precedence in deciding the
        // type.
        credential.setToken(QStringLiteral("t0ken"));
        QCOMPARE(credential.authenticationType(), QmlEnums::AuthenticationType::AuthenticationTypeToken);
        // The authenticating host keeps scheme, host and port 8443 of this URL and drops its path
        // and query. The https scheme is what makes SSL required.
        credential.setTokenServiceUrl(
            QUrl(QStringLiteral("https://host.example:8443/sharing/generateToken?x=1")));
        QVERIFY(credential.sslRequired());
        QCOMPARE(credential.authenticatingHost(), QUrl(QStringLiteral("https://host.example:8443")));
    }

    // An empty errorStart marks the row that must succeed. A wrong password and a damaged file
    // share one prefix, as both files can be read but not imported; a missing file fails earlier,
    // with a text of its own.
    void pkcs12Import_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("errorStart");

        const QString importFailure = QStringLiteral("Failed to import PKCS#12 (pfx file) certificate: ");
        QTest::newRow("right password") << "client.p12"
                                        << "secret" << QString();
        QTest::newRow("wrong password") << "client.p12"
                                        << "wrong" << importFailure;
        QTest::newRow("damaged file") << "damaged.p12"
                                      << "secret" << importFailure;
        QTest::newRow("missing file") << "missing.p12"
                                      << "secret"
                                      << "Failed to load certificate file: ";
    }

    // Runs once per row. The change signal is expected in both outcomes, since the credential
    // holds the info even when its import fails.
    void pkcs12Import()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(QString, errorStart);
        QmlCredential credential;
        QmlPkcs12Info info;
        const QUrl url = QUrl::fromLocalFile(m_dir.filePath(file));
        info.setCertificate(url);
        info.setPassword(password);
        // The spies start after the info is filled, so they count only what setPkcs12Info causes.
        QSignalSpy changed(&credential, &QmlCredential::pkcs12InfoChanged);
        QSignalSpy errors(&credential, &QmlObject::errorChanged);
        credential.setPkcs12Info(&info);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(credential.pkcs12Info(), &info);
        // The caller takes over the error object. In the successful row the result is not looked
        // at.
        std::unique_ptr<QmlError> error(credential.error());
        if (errorStart.isEmpty()) {
            QCOMPARE(errors.count(), 0);
            const QSslCertificate local
                = credential.rtCredentialImpl()->sslConfiguration().localCertificate();
            QCOMPARE(local.subjectInfo(QSslCertificate::CommonName), QStringList { "Pallora Test" });
            QVERIFY(!credential.rtCredentialImpl()->sslConfiguration().privateKey().isNull());
            QCOMPARE(
                credential.authenticationType(), QmlEnums::AuthenticationType::AuthenticationTypeCertificate);
            QVERIFY(credential.sslRequired());
            // The checks below are for the failing rows only.
            return;
        }
        QCOMPARE(errors.count(), 1);
        // The text continues with the file's URL directly after the prefix.
        QVERIFY2(error->message().startsWith(errorStart + url.toString()), qPrintable(error->message()));
        // Only import failures name the SSL library version, since the outcome of decoding can
        // depend on it. The row with the missing file ends differently.
        if (errorStart.startsWith(QLatin1String("Failed to import"))) {
            QVERIFY(error->message().endsWith(QStringLiteral("(your actual version is: ")
                + QSslSocket::sslLibraryVersionString() + QStringLiteral(").")));
        }
        // The password must not show up in the error text. For this check to mean anything, a
        // row's password must not be part of its file name or of the fixed message.
        QVERIFY(!error->message().contains(password));
        QVERIFY(credential.rtCredentialImpl()->sslConfiguration().localCertificate().isNull());
    }

    // A credential follows the info it holds: each later change of the info causes one new import
    // and one change signal.
    void laterChangesImportOnce()
    {
        QmlCredential credential;
        QmlPkcs12Info info;
        info.setCertificate(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("client.p12"))));
        info.setPassword(QStringLiteral("wrong"));
        credential.setPkcs12Info(&info);
        // Setting the same info again is accepted, and null is ignored, so the credential still
        // holds the info afterwards.
        credential.setPkcs12Info(&info);
        credential.setPkcs12Info(nullptr);
        QCOMPARE(credential.pkcs12Info(), &info);

        // Created after the first failed import, so that its signal and error are not counted.
        QSignalSpy changed(&credential, &QmlCredential::pkcs12InfoChanged);
        QSignalSpy errors(&credential, &QmlObject::errorChanged);
        // No setter of the credential is called here; changing the held info is enough to replace
        // the failed import by a good one.
        info.setPassword(QStringLiteral("secret"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(errors.count(), 0);
        QVERIFY(!credential.rtCredentialImpl()->sslConfiguration().localCertificate().isNull());

        // A failure later keeps what the earlier import left.
        info.setPassword(QStringLiteral("wrong again"));
        // The change signal follows a failed import too, so it rises from 1 to 2 while the error
        // count goes from 0 to 1.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(errors.count(), 1);
        QVERIFY(!credential.rtCredentialImpl()->sslConfiguration().localCertificate().isNull());
    }

    // The credential does not own the info. After the owner deletes it, the getter gives null
    // instead of a dangling pointer.
    void destroyedPkcs12InfoReadsNull()
    {
        QmlCredential credential;
        auto info = std::make_unique<QmlPkcs12Info>();
        info->setCertificate(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("client.p12"))));
        credential.setPkcs12Info(info.get());
        info.reset();
        QCOMPARE(credential.pkcs12Info(), nullptr);
    }

    // Input that does not fit leaves the client info untouched, while a fitting object is applied
    // as a whole and signalled once.
    void oAuthClientInfoJson()
    {
        QmlOAuthClientInfo info;
        info.setClientId(QStringLiteral("first"));
        QmlCredential credential;
        credential.setOAuthClientInfo(&info);
        QSignalSpy spy(&info, &QmlOAuthClientInfo::clientIdChanged);

        // The first text is an array and is passed as a JSON string; the other two are objects,
        // one with a number as client id and one with an unknown mode. All three must leave the id
        // at "first".
        for (const char *bad : { "[1, 2]", "{\"clientId\": 5}", "{\"oAuthMode\": \"robot\"}" }) {
            info.setJson(QJsonDocument::fromJson(bad).isObject()
                    ? QJsonValue(QJsonDocument::fromJson(bad).object())
                    : QJsonValue(QString::fromLatin1(bad)));
            QCOMPARE(info.clientId(), QStringLiteral("first"));
        }
        info.setJson(QJsonValue(42));
        // Covers the three values of the loop and the number 42 together.
        QCOMPARE(spy.count(), 0);
        QVERIFY(info.rtOAuthClientInfoImplSP());

        // Keeps the core object from before the JSON, for the comparison with the credential's one
        // below.
        const auto earlier = info.rtOAuthClientInfoImplSP();
        info.setJson(QJsonDocument::fromJson(
            R"({"oAuthMode": "app", "clientId": "second", "clientSecret": "s", "redirectUri": "urn:x", "extra": 1})")
                         .object());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(info.oAuthMode(), QmlEnums::OAuthMode::OAuthModeApp);
        QCOMPARE(info.clientId(), QStringLiteral("second"));
        // Keys the class does not know are kept apart rather than dropped or refused.
        QCOMPARE(info.unknownJson().toObject().value("extra"), QJsonValue(1));
        QCOMPARE(info.json().toObject().value("redirectUri"), QJsonValue("urn:x"));
        // Applying JSON to the wrapper does not change which core object the credential holds.
        QCOMPARE(credential.rtCredentialImpl()->oAuthClientInfo(), earlier);

        // Reads share the core value.
        std::unique_ptr<QmlOAuthClientInfo> a(credential.oAuthClientInfo());
        // Each read returns a new wrapper that the caller has to delete, but both stand over one
        // core object: the id written through a is read through b.
        std::unique_ptr<QmlOAuthClientInfo> b(credential.oAuthClientInfo());
        QVERIFY(a.get() != b.get());
        a->setClientId(QStringLiteral("shared"));
        QCOMPARE(b->clientId(), QStringLiteral("shared"));
        // Null clears the client info, unlike setPkcs12Info, which ignores null.
        credential.setOAuthClientInfo(nullptr);
        QCOMPARE(credential.oAuthClientInfo(), nullptr);
    }

    // Child objects declared without a property name are picked up by their type: the client info
    // and the certificate info each reach their own getter.
    void credentialDeclaredWithChildren()
    {
        // Declared before the object so that it is destroyed after it; a QML object should not
        // outlive its engine. The other tests with an engine keep the same order.
        auto engine = std::make_unique<QQmlEngine>();
        QString errors;
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            "import QtQml 2.15\nimport Qelvo.TerrikRuntime.Copy 100.4\n"
            "Credential { username: 'ada'; OAuthClientInfo { clientId: 'app-1' } Pkcs12Info { id: info } }",
            &errors));
        QVERIFY2(object, qPrintable(errors));
        auto *credential = qobject_cast<QmlCredential *>(object.get());
        std::unique_ptr<QmlOAuthClientInfo> info(credential->oAuthClientInfo());
        QCOMPARE(info->clientId(), QStringLiteral("app-1"));
        // An info without a certificate is still held by the credential.
        QVERIFY(credential->pkcs12Info());
    }

    // Works on the core's own cache, which other cases can see too, so it is emptied at the end.
    void cache()
    {
        auto core = QGVImpl::AuthenticationManagerImpl::instance()->credentialCache();
        QmlCredentialCache cache(core, nullptr);
        const QUrl url(QStringLiteral("https://host.example/arcgis/rest/services"));
        auto credential = std::make_unique<QmlCredential>();
        QVERIFY(cache.setCredential(credential.get(), url));
        QVERIFY(!cache.setCredential(nullptr, url));
        // The lookup tolerates a trailing slash and a query that the stored URL lacks, and it
        // returns the very wrapper that was stored. Another host finds nothing.
        QCOMPARE(cache.credential(QUrl(QStringLiteral("https://host.example/arcgis/rest/services/?f=json"))),
            credential.get());
        QCOMPARE(cache.credential(QUrl(QStringLiteral("https://other.example"))), nullptr);

        // Once the wrapper is gone, a new one is made for the stored credential.
        const auto impl = credential->rtCredentialImplSP();
        // Deletes only the wrapper. The cache still holds the core credential, and impl keeps a
        // reference for the comparison.
        credential.reset();
        std::unique_ptr<QmlCredential> again(cache.credential(url));
        QVERIFY(again);
        QCOMPARE(again->rtCredentialImplSP(), impl);
        // While the new wrapper lives, further lookups return it instead of making another, so
        // only again may delete it.
        QCOMPARE(cache.credential(url), again.get());

        // The cast selects the overload that takes a credential, not the one that takes a URL.
        // Null is refused with false.
        QVERIFY(!cache.removeCredential(static_cast<QmlCredential *>(nullptr)));
        QVERIFY(cache.removeCredential(again.get()));
        // Removing by credential has already taken out the entry for this URL, so there is nothing
        // left to remove.
        QVERIFY(!cache.removeCredential(url));
        cache.removeAllCredentials();
    }

    // The manager listens to the core only while its own challenge signal has a receiver. The
    // count below is that of connections to the core, not of QML receivers.
    void challengeConnectionFollowsReceivers()
    {
        auto engine = std::make_unique<QQmlEngine>();
        std::unique_ptr<QObject> holder(TestQml::create(*engine, managerSource));
        QVERIFY(holder);
        QCOMPARE(TestProbe::challengeReceiverCount(), 0);
        // Raised while nobody listens; the case only has to get past this line.
        TestProbe::raiseChallenge(std::make_shared<AuthenticationChallengeImpl>());

        std::unique_ptr<QObject> first(TestQml::create(*engine, receiverSource));
        QVERIFY(first);
        QCOMPARE(TestProbe::challengeReceiverCount(), 1);
        std::unique_ptr<QObject> second(TestQml::create(*engine, receiverSource));
        // Still 1: both receivers share the manager's single connection to the core.
        QCOMPARE(TestProbe::challengeReceiverCount(), 1);
        first.reset();
        // Delivers pending events first, so a connection dropped too early by a queued step would
        // show in the next check.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(TestProbe::challengeReceiverCount(), 1);
        second.reset();
        // Polls, because the connection may be dropped only after control returns to the event
        // loop.
        QTRY_COMPARE(TestProbe::challengeReceiverCount(), 0);

        // A script connection counts the same way.
        auto *manager = holder->property("manager").value<QmlAuthenticationManager *>();
        QVERIFY(manager);
        // A plain C++ connection with an empty handler, so no QML handler is involved in the
        // count.
        const auto connection
            = connect(manager, &QmlAuthenticationManager::authenticationChallenge, this, [] {});
        QCOMPARE(TestProbe::challengeReceiverCount(), 1);
        disconnect(connection);
        QTRY_COMPARE(TestProbe::challengeReceiverCount(), 0);
    }

    // Sends a filled challenge from the core to a QML handler and compares what the script saw
    // with what was set.
    void challengeReachesQml()
    {
        auto engine = std::make_unique<QQmlEngine>();
        std::unique_ptr<QObject> receiver(TestQml::create(*engine, receiverSource));
        QVERIFY(receiver);
        auto challenge = std::make_shared<AuthenticationChallengeImpl>();
        challenge->setAuthenticationChallengeType(
            Qelvo::TerrikRuntime::AuthenticationChallengeType::AuthenticationChallengeTypeSslHandshake);
        challenge->setRequestUrl(QUrl(QStringLiteral("https://host.example/data")));
        challenge->setAuthenticatingHost(QUrl(QStringLiteral("https://host.example")));
        challenge->setFailureCount(2);
        challenge->setSslErrors(
            { QSslError(QSslError::SelfSignedCertificate), QSslError(QSslError::HostNameMismatch) });
        // The handler runs within this call, as the result is read on the next line without
        // waiting.
        TestProbe::raiseChallenge(challenge);
        const QVariantList seen = receiver->property("seen").toList();
        QCOMPARE(seen.size(), 1);
        const QVariantMap first = seen.first().toMap();
        // Scripts see the enumeration as a number; 4 is the value of the SSL handshake type set
        // above.
        QCOMPARE(first.value("type").toInt(), 4);
        QCOMPARE(first.value("url").toString(), QStringLiteral("https://host.example/data"));
        QCOMPARE(first.value("host").toString(), QStringLiteral("https://host.example"));
        QCOMPARE(first.value("failures").toInt(), 2);
        // Each SSL error arrives as its text, in the order in which it was set.
        QCOMPARE(first.value("ssl").toStringList(),
            (QStringList { QSslError(QSslError::SelfSignedCertificate).errorString(),
                QSslError(QSslError::HostNameMismatch).errorString() }));
    }

    // Each answer given to the wrapper is recorded in the core challenge. The same challenge is
    // answered several times here, and the latest answer replaces the one before.
    void challengeAnswers()
    {
        auto impl = std::make_shared<AuthenticationChallengeImpl>();
        auto proposed = std::make_shared<QGVImpl::CredentialImpl>();
        proposed->setUsername(QStringLiteral("ada"));
        impl->setProposedCredential(proposed);
        QmlAuthenticationChallenge challenge(impl, nullptr);
        QCOMPARE(challenge.error(), nullptr);
        std::unique_ptr<QmlCredential> credential(challenge.proposedCredential());
        // While the first wrapper lives, a second read returns the same one, so it must have a
        // single owner here.
        QCOMPARE(challenge.proposedCredential(), credential.get());
        QCOMPARE(credential->username(), QStringLiteral("ada"));

        // A null credential still counts as an answer: the core receives a default credential,
        // compared by value, and not a null pointer.
        challenge.continueWithCredential(nullptr);
        QCOMPARE(impl->answer(), AuthenticationChallengeImpl::Answer::Credential);
        QVERIFY(impl->answeredCredential());
        QVERIFY(*impl->answeredCredential() == QGVImpl::CredentialImpl());

        // The core gets back the very object it proposed, not a copy of it.
        challenge.continueWithCredential(credential.get());
        QCOMPARE(impl->answeredCredential(), proposed);
        // The first argument is the trust decision, the second whether to remember it; different
        // values show that they are not swapped.
        challenge.continueWithSslHandshake(true, false);
        QCOMPARE(impl->answer(), AuthenticationChallengeImpl::Answer::SslHandshake);
        QVERIFY(impl->answeredTrust());
        QVERIFY(!impl->answeredRemember());
        // The index reaches the core as given.
        challenge.continueWithClientCertificate(3);
        QCOMPARE(impl->answeredClientCertificateIndex(), 3);
        challenge.cancel();
        QCOMPARE(impl->answer(), AuthenticationChallengeImpl::Answer::Cancel);
    }

    // Follows the list of client certificates through archives that open, need a password, are
    // damaged or do not exist.
    void clientCertificates()
    {
        QmlAuthenticationManager manager;
        QSignalSpy infos(&manager, &QmlAuthenticationManager::clientCertificateInfosChanged);
        QSignalSpy passwordRequired(&manager, &QmlAuthenticationManager::clientCertificatePasswordRequired);
        // The list may already hold entries, so later checks count from here.
        const int before = manager.clientCertificateInfos().size();

        const QUrl secured = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("client.p12")));
        // A protected archive without its password is not added. The manager asks for the password
        // by a signal that carries the same URL, so a handler can try again with it.
        QVERIFY(!manager.addClientCertificate(secured));
        QCOMPARE(passwordRequired.count(), 1);
        QCOMPARE(passwordRequired.first().first().toUrl(), secured);
        QCOMPARE(infos.count(), 0);

        QVERIFY(
            manager.addClientCertificate(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("open.p12")))));
        QCOMPARE(infos.count(), 1);
        QVERIFY(manager.addClientCertificate(secured, QStringLiteral("secret")));
        // The two archives added so far: starting from 0 entries, the list now has 2. The newest
        // stands last, and its text begins with the common name.
        QCOMPARE(manager.clientCertificateInfos().size(), before + 2);
        QVERIFY(manager.clientCertificateInfos().last().startsWith(QStringLiteral("Pallora Test ")));

        // A damaged archive cannot be told from a wrong password, so it asks for one again and the
        // count goes from 1 to 2.
        QVERIFY(!manager.addClientCertificate(
            QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("damaged.p12"))), QStringLiteral("secret")));
        QCOMPARE(passwordRequired.count(), 2);
        // A file that cannot be read fails without asking for a password, as no password would
        // help.
        QVERIFY(!manager.addClientCertificate(
            QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("nothing.p12")))));
        QCOMPARE(passwordRequired.count(), 2);
        // One signal for each archive added, none for the three refused calls.
        QCOMPARE(infos.count(), 2);
    }

    void loginTypeIsUnknownAndQueued()
    {
        QmlAuthenticationManager manager;
        QSignalSpy spy(&manager, &QmlAuthenticationManager::fetchLoginTypeForUrlCompleted);
        manager.fetchLoginTypeForUrl(QUrl(QStringLiteral("https://host.example")));
        // Nothing has arrived directly after the call: the result is queued, so a caller can still
        // connect after asking. wait() runs the event loop until it comes.
        QCOMPARE(spy.count(), 0);
        QVERIFY(spy.wait());
        QCOMPARE(spy.first().first().value<QmlEnums::LoginType>(), QmlEnums::LoginType::LoginTypeUnknown);
    }

    // Writing the current value is silent, and a real change signals once.
    void credentialCacheEnabled()
    {
        QmlAuthenticationManager manager;
        QSignalSpy spy(&manager, &QmlAuthenticationManager::credentialCacheEnabledChanged);
        manager.setCredentialCacheEnabled(manager.credentialCacheEnabled());
        QCOMPARE(spy.count(), 0);
        manager.setCredentialCacheEnabled(!manager.credentialCacheEnabled());
        QCOMPARE(spy.count(), 1);
        // Leaves the shared core with its cache switched on, whatever the value was at the start.
        manager.setCredentialCacheEnabled(true);
        std::unique_ptr<QmlCredentialCache> first(manager.credentialCache());
        std::unique_ptr<QmlCredentialCache> second(manager.credentialCache());
        // Each read makes a new wrapper for the caller to delete, both over the same core cache.
        QVERIFY(first.get() != second.get());
        QCOMPARE(first->rtObjectImplSP(), second->rtObjectImplSP());
    }

private:
    // Holds the generated certificate files and deletes them together with the test object.
    QTemporaryDir m_dir;
};

// Supplies main() with an application object, which the event loop waits above need. The moc
// include that follows is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestCredentials)
#include "tst_credentials.moc"
