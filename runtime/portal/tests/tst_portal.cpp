/*
 * Tests the portal wrappers against a local HTTP server that serves a copied set of fixtures and
 * logs its requests. A typical test starts a PortalFixture, has ChallengeAnswers react to
 * certificate and sign-in questions, starts loads or operations and waits in the event loop for
 * the status to settle. It then checks the wrapper's values, the error text, or the logged
 * requests themselves. Trusted certificates and cached credentials belong to the whole process, so
 * init clears them before each run. The server has to be started before a test asks the fixture
 * for a URL or for records.
 */
#include "AuthenticationChallengeImpl.h"
#include "AuthenticationManagerImpl.h"
#include "CredentialCacheImpl.h"
#include "CredentialImpl.h"
#include "HttpTestServer.h"
#include "OAuthClientInfoImpl.h"
#include "PortalItemImpl.h"
#include "QmlBasemapListModel.h"
#include "QmlCredential.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlPortal.h"
#include "QmlPortalFolder.h"
#include "QmlPortalFolderListModel.h"
#include "QmlPortalGroup.h"
#include "QmlPortalGroupListModel.h"
#include "QmlPortalHelperServices.h"
#include "QmlPortalInfo.h"
#include "QmlPortalItem.h"
#include "QmlPortalItemComment.h"
#include "QmlPortalItemCommentListModel.h"
#include "QmlPortalItemListModel.h"
#include "QmlPortalPrivilege.h"
#include "QmlPortalPrivilegeListModel.h"
#include "QmlPortalQueryParametersForGroups.h"
#include "QmlPortalQueryParametersForItems.h"
#include "QmlPortalQueryResultSetForGroups.h"
#include "QmlPortalQueryResultSetForItems.h"
#include "QmlPortalResult.h"
#include "QmlPortalUser.h"
#include "QmlRequestConfiguration.h"
#include "QmlTerrikItemFactory.h"
#include "QmlUtility.h"
#include "ServiceRequest.h"
#include "TestPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace {

// Built before main runs, so testData() has to work without an application object.
const QString fixtures = TestPaths::testData() + QStringLiteral("/portal");
// The plus, ampersand and equals sign have a meaning in form bodies: an unescaped ampersand would
// end the field early and the sign-in would fail.
const QString password = QStringLiteral("s3cret+&=pass");
// In milliseconds. Generous, since a wait ends as soon as its condition holds and only a failing
// test uses it up.
constexpr int timeout = 20000;

using Status = QmlEnums::TaskStatus;
using Challenge = QGVImpl::AuthenticationChallengeImpl;

// The fixtures copied, so that a test can add faults.
class PortalFixture
{
public:
    // Each fixture gets a private copy, so faults and written files do not reach other tests.
    PortalFixture()
    {
        QDir().mkpath(m_dir.path());
        copy(fixtures, m_dir.path());
    }

    // Creates the server, so url, records, forms and server may be used only afterwards: m_server
    // is null until then. Tests wrap the call in QVERIFY to stop there if the server cannot start.
    bool start()
    {
        m_server = std::make_unique<HttpTestServer>(QString(), QString(), m_dir.path());
        return m_server->start();
    }

    // Makes the server fail one path, written like the paths for records. The file is written
    // anew, so a second call replaces the first fault: after /search and 500 it holds {"/search":
    // "500"} and nothing else. Both strings go in unescaped and must contain no quotes or
    // backslashes.
    void fault(const QString &path, const QString &fault)
    {
        QFile file(m_dir.filePath(QStringLiteral("faults.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("{\"%1\": \"%2\"}").arg(path, fault).toUtf8());
    }

    // Adds or replaces a file below the copied fixtures, making its directory first, as QFile does
    // not create one. The QFile closes on return, so the bytes are written out before the next
    // request.
    void write(const QString &relative, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(m_dir.filePath(relative)).path());
        QFile file(m_dir.filePath(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Every logged request to path, in order.
    QList<QJsonObject> records(const QString &path)
    {
        QList<QJsonObject> found;
        const auto records = m_server->records();
        for (const QJsonObject &record : records) {
            // The whole path has to match: /search finds /portal/sharing/rest/search but not a
            // path that merely begins so.
            if (record.value(QStringLiteral("path")).toString()
                == QStringLiteral("/portal/sharing/rest") + path)
                found.append(record);
        }
        return found;
    }

    // listener picks one of the server's listening ends; tls is the default, and signInRefusals
    // uses main for plain http.
    QUrl url(const QString &listener = QStringLiteral("tls")) const
    {
        return m_server->url(QStringLiteral("/portal"), listener);
    }

    HttpTestServer &server() { return *m_server; }

    // The form of every request to path, in order.
    QList<QUrlQuery> forms(const QString &path)
    {
        // Fits URL-encoded bodies only; the multipart uploads are examined through records and
        // their parts. Values stay percent-encoded until a test asks for FullyDecoded.
        QList<QUrlQuery> forms;
        for (const QJsonObject &record : records(path))
            forms.append(QUrlQuery(QString::fromUtf8(HttpTestServer::body(record))));
        return forms;
    }

private:
    static void copy(const QString &from, const QString &to)
    {
        QDir source(from);
        // Without NoDotAndDotDot the recursion would enter the directory itself and its parent and
        // not end.
        const auto entries = source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            const QString target = to + QLatin1Char('/') + entry.fileName();
            if (entry.isDir()) {
                QDir().mkpath(target);
                copy(entry.filePath(), target);
            } else {
                QFile::copy(entry.filePath(), target);
            }
        }
    }

    // Declared before the server, so it is destroyed after it: the files remain as long as
    // something may serve them.
    QTemporaryDir m_dir;
    std::unique_ptr<HttpTestServer> m_server;
};

// Answers the core's challenges as a user would: trusts the test server's certificate and signs in.
class ChallengeAnswers : public QObject
{
public:
    // Listens to the process-wide manager for as long as the object lives; the connection ends
    // with it. Challenges are dealt with inside the signal handler, and each branch answers or
    // cancels, because an unanswered challenge would leave its load waiting until the test times
    // out.
    ChallengeAnswers()
    {
        connect(QGVImpl::AuthenticationManagerImpl::instance(),
            &QGVImpl::AuthenticationManagerImpl::authenticationChallenge, this,
            [this](const std::shared_ptr<Challenge> &challenge) {
                types.append(challenge->authenticationChallengeType());
                sslErrorCounts.append(challenge->sslErrors().size());
                if (challenge->authenticationChallengeType()
                    == Qelvo::TerrikRuntime::AuthenticationChallengeType::
                        AuthenticationChallengeTypeSslHandshake) {
                    if (trust)
                        challenge->continueWithSslHandshake(true, remember);
                    else
                        challenge->cancel();
                } else if (challenge->authenticationChallengeType()
                    == Qelvo::TerrikRuntime::AuthenticationChallengeType::AuthenticationChallengeTypeOAuth) {
                    // The code is one the fixture server accepts; it comes back inside the refresh
                    // token mrt-abc, which oAuthSignIn checks.
                    authorizationUrls.append(challenge->authorizationUrl());
                    challenge->continueWithOAuthAuthorizationCode(QStringLiteral("abc"));
                } else if (!username.isEmpty()) {
                    challenge->continueWithUsernamePassword(username, password);
                } else {
                    // An empty username stands for a user who does not sign in, so the challenge
                    // is cancelled.
                    challenge->cancel();
                }
            });
    }

    // Settings to change before the load starts; with trust on, remember decides whether the
    // certificate stays trusted for later portals.
    bool trust = true;
    bool remember = false;
    QString username;
    QList<Qelvo::TerrikRuntime::AuthenticationChallengeType> types;
    // One entry per challenge in step with types, also for challenges that are not about
    // certificates.
    QList<int> sslErrorCounts;
    QList<QUrl> authorizationUrls;
};

// Starts a load and runs the event loop until it ends either way. True means only that it ended,
// so callers check loadStatus next; false means the timeout passed.
bool waitLoaded(QmlLoadable *loadable)
{
    loadable->load();
    return QTest::qWaitFor(
        [loadable] {
            const auto status = loadable->loadStatus();
            return status == QmlEnums::LoadStatus::LoadStatusLoaded
                || status == QmlEnums::LoadStatus::LoadStatusFailedToLoad;
        },
        timeout);
}

// A portal over the fixture, signed in as alice when signIn.
std::unique_ptr<QmlPortal> makePortal(PortalFixture &fixture, bool signIn, QmlCredential *credential)
{
    auto portal = std::make_unique<QmlPortal>();
    portal->setUrl(fixture.url());
    // credential is read only here and may be null otherwise. The tests declare it before the
    // portal, so it outlives the portal.
    if (signIn) {
        credential->setUsername(QStringLiteral("alice"));
        credential->setPassword(password);
        portal->setCredential(credential);
        portal->setLoginRequired(true);
    }
    return portal;
}

// Every message logged while the test ran.
QStringList &loggedMessages()
{
    // A message handler is a plain function without a context argument, so the list has to be
    // reachable from outside the test. Being made on first use, it needs no place in the order of
    // static objects.
    static QStringList messages;
    return messages;
}

// Collects and prints nothing, so output is swallowed while it is installed. Message type and
// context are dropped, as the test searches only the text.
void collectMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedMessages().append(message);
}

} // namespace

// Qt Test runs the private slots as tests, except that init runs before each of them and a slot
// ending in _data supplies the rows for its namesake. A QVERIFY or QCOMPARE that fails returns
// from the slot at once, which is why later lines may rely on earlier checks.
class TestPortal : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and before every data row. Without it, trust remembered by
    // signInSendsSecretsOnlyInForms would keep later tests from seeing a certificate challenge,
    // and a cached credential could sign in a portal that is meant to be refused.
    void init()
    {
        QGVImpl::ServiceRequest::forgetTrustedCertificates();
        QGVImpl::AuthenticationManagerImpl::instance()->credentialCache()->removeAllCredentials();
    }

    // A row holds the imported version, a line of QML, and the error text to look for; an empty
    // error means the object must be created. The loop makes rows for types that scripts may not
    // create: PortalInfo becomes the source PortalInfo {}.
    void registration_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("error");
        for (const char *name : { "PortalInfo", "PortalHelperServices", "PortalPrivilege", "PortalGroup",
                 "PortalFolder", "PortalItemComment", "PortalQueryParameters", "PortalQueryResultSetForItems",
                 "PortalQueryResultSetForGroups" }) {
            QTest::newRow(name)
                << "100.0" << QStringLiteral("%1 {}").arg(QLatin1String(name))
                << QStringLiteral("The Terrik type %1 is not creatable").arg(QLatin1String(name));
        }
        // Outside the loop because its row imports 100.1 instead of 100.0.
        QTest::newRow("PortalResult") << "100.1"
                                      << "PortalResult {}"
                                      << "The Terrik type PortalResult is not creatable";
        // The same source under two versions: the property must be unavailable in 100.0 and usable
        // in 100.1.
        QTest::newRow("request configuration under 100.0")
            << "100.0"
            << "Portal { requestConfiguration: null }"
            << "\"Portal.requestConfiguration\" is not available in Qelvo.TerrikRuntime 100.0.";
        QTest::newRow("request configuration under 100.1")
            << "100.1"
            << "Portal { requestConfiguration: null }" << QString();
        QTest::newRow("creatable searches") << "100.0"
                                            << "PortalQueryParametersForItems { owner: \"x\" }" << QString();
        // Naming a signal handler is enough to test a signal's revision: the component compiles
        // only if the signal is visible in that version.
        QTest::newRow("sizeAsInt under 100.3") << "100.3"
                                               << "PortalItem { onSizeAsIntChanged: {} }" << QString();
        QTest::newRow("no sizeAsInt under 100.2") << "100.2"
                                                  << "PortalItem { onSizeAsIntChanged: {} }"
                                                  << "onSizeAsIntChanged";
    }

    void registration()
    {
        QFETCH(QString, version);
        QFETCH(QString, source);
        QFETCH(QString, error);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData(
            ("import QtQml 2.15\nimport Qelvo.TerrikRuntime " + version + "\n" + source).toUtf8(), QUrl());
        // Declared after the engine and the component, so it is deleted before them.
        std::unique_ptr<QObject> object(component.create());
        if (error.isEmpty()) {
            QVERIFY2(object, qPrintable(component.errorString()));
            return;
        }
        QVERIFY(!object);
        // A part of the text is enough, as the engine puts the position in front of it.
        QVERIFY2(component.errorString().contains(error), qPrintable(component.errorString()));
    }

    // Objects made by name must report the QML name, such as Portal, not the C++ name QmlPortal.
    void createObjectByName()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0\nQtObject {}", QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY(root);
        QObject parent;
        for (const char *name : { "Portal", "PortalUser", "PortalGroup", "PortalItem" }) {
            QObject *made = QmlUtility::createObject(&engine, QLatin1String(name), QVariant(), &parent);
            QVERIFY2(made, name);
            QCOMPARE(QmlObject::objectType(made), QLatin1String(name));
        }
    }

    // Nested elements go to the default property: Portal into PortalUser's portal, and Credential
    // and RequestConfiguration into the portal's own objects, two in all. Nothing is loaded, so no
    // server is needed.
    void declaredChildren()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.1\n"
                          "PortalUser { username: \"bob\"\n"
                          "  Portal { url: \"https://127.0.0.1:9/portal/\"\n"
                          "    Credential { username: \"u\" }\n"
                          "    RequestConfiguration { timeoutInterval: 5 } } }",
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        auto *user = qobject_cast<QmlPortalUser *>(object.get());
        QVERIFY2(user, qPrintable(component.errorString()));
        QmlPortal *portal = user->portal();
        QVERIFY(portal);
        // The trailing slash of the declared URL has been removed.
        QCOMPARE(portal->url(), QUrl(QStringLiteral("https://127.0.0.1:9/portal")));
        QCOMPARE(portal->credential()->username(), QStringLiteral("u"));
        QQmlListProperty<QObject> objects = portal->portalObjects();
        QCOMPARE(objects.count(&objects), 2);
        // The getter hands out a wrapper that the caller owns here; setting it back still counts
        // as a change and signals once.
        std::unique_ptr<QmlRequestConfiguration> configuration(portal->requestConfiguration());
        QCOMPARE(configuration->timeoutInterval(), 5);
        QSignalSpy configurations(portal, &QmlPortal::requestConfigurationChanged);
        portal->setRequestConfiguration(configuration.get());
        QCOMPARE(configurations.count(), 1);
    }

    // Refusing the certificate must end the load with a network error before any request leaves:
    // one challenge, at least one TLS error in it, and a server that counted nothing.
    void handshakeRefused()
    {
        PortalFixture fixture;
        QVERIFY(fixture.start());
        ChallengeAnswers answers;
        answers.trust = false;
        QmlPortal portal;
        portal.setUrl(fixture.url());
        QVERIFY(waitLoaded(&portal));
        QCOMPARE(portal.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad);
        std::unique_ptr<QmlError> error(portal.loadError());
        QVERIFY(error);
        QCOMPARE(error->extendedErrorType(), QmlEnums::ExtendedErrorType::ExtendedErrorTypeNetworkError);
        QVERIFY2(error->message().contains(QLatin1String("TLS handshake")), qPrintable(error->message()));
        QCOMPARE(answers.types.size(), 1);
        QVERIFY(answers.sslErrorCounts.value(0) > 0);
        QCOMPARE(fixture.server().count(), 0);
    }

    // The password goes once, in the body of the password grant; the token only as a form field of the
    // portal's own requests; neither in a URL, a header or the log.
    void signInSendsSecretsOnlyInForms()
    {
        PortalFixture fixture;
        QVERIFY(fixture.start());
        ChallengeAnswers answers;
        // Lets the last part of the test prove that a second portal gets by without a challenge.
        answers.remember = true;
        loggedMessages().clear();
        // The library's categories are all switched on, so that a secret in a debug message would
        // be caught too. Handler and rules go back right after the load, before the checks on its
        // outcome.
        QLoggingCategory::setFilterRules(QStringLiteral("Qelvo.*=true"));
        const QtMessageHandler previous = qInstallMessageHandler(collectMessage);
        QmlCredential credential;
        auto portal = makePortal(fixture, true, &credential);
        QSignalSpy infos(portal.get(), &QmlPortal::portalInfoChanged);
        QVERIFY(waitLoaded(portal.get()));
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        // Held in a unique_ptr, as nothing else deletes the wrapper here; null is the expected
        // value.
        std::unique_ptr<QmlError> loadError(portal->loadError());
        QVERIFY2(!loadError, qPrintable(loadError ? loadError->message() : QString()));
        QCOMPARE(portal->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QCOMPARE(infos.count(), 1);

        const QString token = credential.rtCredentialImplSP()->token();
        QVERIFY(token.startsWith(QLatin1String("mt-")));
        const auto records = fixture.server().records();
        // Guards the loop below, which would pass without checking anything if no request had been
        // logged.
        QVERIFY(records.size() >= 3);
        int grants = 0;
        for (const QJsonObject &record : records) {
            const QString path = record.value(QStringLiteral("path")).toString();
            const QUrlQuery form(QString::fromUtf8(HttpTestServer::body(record)));
            QCOMPARE(record.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
            QVERIFY(!path.contains(token) && !path.contains(QLatin1String("s3cret")));
            QVERIFY(!HttpTestServer::hasHeader(record, QStringLiteral("Authorization")));
            // Token requests must carry the password and no token; the other requests the reverse.
            // That exactly one grant is counted also shows that the token was reused.
            if (path.endsWith(QLatin1String("/oauth2/token"))) {
                ++grants;
                QCOMPARE(form.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("password"));
                // Decoding has to give back the password with its special characters, which proves
                // that the client escaped them.
                QCOMPARE(form.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), password);
                QVERIFY(!form.hasQueryItem(QStringLiteral("token")));
            } else {
                QVERIFY(!form.hasQueryItem(QStringLiteral("password")));
                QCOMPARE(form.queryItemValue(QStringLiteral("token")), token);
                QCOMPARE(form.queryItemValue(QStringLiteral("f")), QStringLiteral("json"));
            }
        }
        QCOMPARE(grants, 1);
        for (const QString &message : qAsConst(loggedMessages()))
            QVERIFY2(!message.contains(token) && !message.contains(password), qPrintable(message));
        // The manager caches the very credential object that was set, so it can be found again by
        // the portal's URL.
        QCOMPARE(QGVImpl::AuthenticationManagerImpl::instance()->credentialCache()->credential(fixture.url()),
            credential.rtCredentialImplSP());

        QmlPortalInfo *info = portal->portalInfo();
        QVERIFY(info);
        // Reads give one and the same wrapper, so a script can keep and compare it; portalUser
        // behaves alike.
        QCOMPARE(info, portal->portalInfo());
        QCOMPARE(info->portalName(), QStringLiteral("Local Portal"));
        QCOMPARE(info->organizationName(), QStringLiteral("Local Mapping Org"));
        QCOMPARE(info->organizationId(), QStringLiteral("org42"));
        QCOMPARE(info->portalMode(), QmlEnums::PortalMode::PortalModeSingleTenant);
        QCOMPARE(info->created(), QDateTime::fromMSecsSinceEpoch(1600000000000, Qt::UTC));
        QVERIFY(info->helperServices());
        QCOMPARE(info->helperServices(), info->helperServices());
        QCOMPARE(info->helperServices()->routeServiceUrl(), QUrl(QStringLiteral("https://127.0.0.1/route")));
        QCOMPARE(info->helperServices()->geocodeServiceUrls().size(), 1);
        std::unique_ptr<QmlEnvelope> extent(info->defaultExtent());
        QVERIFY(extent);
        // A member the core has no field for is kept and can be read back.
        QCOMPARE(info->unknownJson().toObject().value(QStringLiteral("customMember")).toInt(), 7);

        QmlPortalUser *user = portal->portalUser();
        QVERIFY(user);
        QCOMPARE(user, portal->portalUser());
        // The signed-in user comes loaded with the portal, without a load call of its own.
        QCOMPARE(user->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QCOMPARE(user->username(), QStringLiteral("alice"));
        QCOMPARE(user->fullName(), QStringLiteral("Alice Example"));
        QCOMPARE(user->role(), QmlEnums::PortalUserRole::PortalUserRoleAdmin);
        QCOMPARE(user->units(), QmlEnums::UnitSystem::UnitSystemImperial);
        QCOMPARE(user->access(), QmlEnums::PortalAccess::PortalAccessOrganization);
        QCOMPARE(user->groups()->count(), 1);
        QmlPortalPrivilegeListModel *privileges = user->privileges();
        QCOMPARE(privileges->count(), 2);
        // Privileges are handed out as wrappers that the caller has to delete here, unlike the
        // items of an item list.
        std::unique_ptr<QmlPortalPrivilege> privilege(privileges->get(0));
        QCOMPARE(privilege->realm(), QmlEnums::PortalPrivilegeRealm::PortalPrivilegeRealmPortal);
        QCOMPARE(privilege->role(), QmlEnums::PortalPrivilegeRole::PortalPrivilegeRoleUser);
        QCOMPARE(privilege->type(), QmlEnums::PortalPrivilegeType::PortalPrivilegeTypeCreateItem);
        QCOMPARE(privilege->typeName(), QStringLiteral("createItem"));
        std::unique_ptr<QmlPortalPrivilege> unknown(privileges->get(1));
        // A privilege type the core does not recognize becomes Unknown, while its role is still
        // read.
        QCOMPARE(unknown->type(), QmlEnums::PortalPrivilegeType::PortalPrivilegeTypeUnknown);
        QCOMPARE(unknown->role(), QmlEnums::PortalPrivilegeRole::PortalPrivilegeRoleAdministrator);

        // Remembered trust: the next portal on that host asks nothing.
        QCOMPARE(answers.types.size(), 1);
        QmlPortal again;
        again.setUrl(fixture.url());
        QVERIFY(waitLoaded(&again));
        QCOMPARE(again.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QCOMPARE(answers.types.size(), 1);
    }

    // requests is the number of token requests the server must have seen. Over plain http the
    // client refuses before sending, so 0; a wrong password has to be tried, so 1; a cancelled
    // challenge leaves nothing to send, so 0 again.
    void signInRefusals_data()
    {
        QTest::addColumn<QString>("listener");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("answerAs");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("requests");
        QTest::newRow("password over http") << "main"
                                            << "alice" << password << QString()
                                            << "Signing in with a user name and password needs https" << 0;
        QTest::newRow("wrong password") << "tls"
                                        << "alice"
                                        << "guess" << QString() << "Invalid username or password." << 1;
        QTest::newRow("login required, nobody answers")
            << "tls" << QString() << QString() << QString() << "Operation canceled" << 0;
    }

    void signInRefusals()
    {
        QFETCH(QString, listener);
        QFETCH(QString, username);
        QFETCH(QString, secret);
        QFETCH(QString, answerAs);
        QFETCH(QString, message);
        QFETCH(int, requests);
        PortalFixture fixture;
        QVERIFY(fixture.start());
        ChallengeAnswers answers;
        // Empty in each row, so a username challenge is cancelled; a row with a name here would
        // have it answered.
        answers.username = answerAs;
        QmlPortal portal;
        portal.setUrl(fixture.url(listener));
        portal.setLoginRequired(true);
        QmlCredential credential;
        if (!username.isEmpty()) {
            credential.setUsername(username);
            credential.setPassword(secret);
            portal.setCredential(&credential);
        }
        QVERIFY(waitLoaded(&portal));
        QCOMPARE(portal.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad);
        std::unique_ptr<QmlError> error(portal.loadError());
        QVERIFY2(error->message().contains(message, Qt::CaseInsensitive), qPrintable(error->message()));
        QCOMPARE(fixture.forms(QStringLiteral("/oauth2/token")).size(), requests);
        // A failed sign-in must leave no user behind, not even an empty one.
        QVERIFY(!portal.portalUser());
    }

    // With no credential set, a portal that requires a login has to ask for one. The answer ends
    // up as the portal's own credential, complete with a token.
    void loginChallengeSignsIn()
    {
        PortalFixture fixture;
        QVERIFY(fixture.start());
        ChallengeAnswers answers;
        answers.username = QStringLiteral("alice");
        QmlPortal portal;
        portal.setUrl(fixture.url());
        portal.setLoginRequired(true);
        QVERIFY(waitLoaded(&portal));
        QCOMPARE(portal.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QVERIFY(answers.types.contains(
            Qelvo::TerrikRuntime::AuthenticationChallengeType::AuthenticationChallengeTypeUsernamePassword));
        QVERIFY(portal.portalUser());
        QVERIFY(portal.credential());
        QVERIFY(!portal.credential()->rtCredentialImplSP()->token().isEmpty());
    }

    // Follows the code flow: the portal asks with an authorization URL, ChallengeAnswers returns
    // the code, and the first token request exchanges it for a token and a refresh token.
    void oAuthSignIn()
    {
        PortalFixture fixture;
        QVERIFY(fixture.start());
        ChallengeAnswers answers;
        auto client = std::make_shared<QGVImpl::OAuthClientInfoImpl>();
        // The space is there to test escaping: it must appear as %20 in the URL.
        client->setClientId(QStringLiteral("app id"));
        client->setRedirectUri(QStringLiteral("urn:ietf:wg:oauth:2.0:oob"));
        QmlCredential credential;
        credential.rtCredentialImplSP()->setOAuthClientInfo(client);
        QmlPortal portal;
        portal.setUrl(fixture.url());
        portal.setCredential(&credential);
        QVERIFY(waitLoaded(&portal));
        QCOMPARE(portal.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QCOMPARE(answers.authorizationUrls.size(), 1);
        // FullyEncoded is needed, as the default string form would show the escaped space as a
        // plain one. The redirect address must have its colons escaped as %3A.
        QCOMPARE(answers.authorizationUrls.value(0).toString(QUrl::FullyEncoded),
            fixture.url().toString()
                + QStringLiteral("/sharing/rest/oauth2/authorize?client_id=app%20id&response_type=code"
                                 "&redirect_uri=urn%3Aietf%3Awg%3Aoauth%3A2.0%3Aoob"));
        const QUrlQuery exchange = fixture.forms(QStringLiteral("/oauth2/token")).value(0);
        QCOMPARE(exchange.queryItemValue(QStringLiteral("grant_type")), QStringLiteral("authorization_code"));
        QCOMPARE(exchange.queryItemValue(QStringLiteral("code")), QStringLiteral("abc"));
        QCOMPARE(credential.rtCredentialImplSP()->oAuthRefreshToken(), QStringLiteral("mrt-abc"));
        QVERIFY(portal.portalUser());

        // A stored refresh token signs in again without asking.
        credential.rtCredentialImplSP()->setToken(QString());
        // The cleared token leaves the credential only its refresh token. The second token request
        // must then be of the refresh kind, and the count of authorization URLs stays at 1.
        QmlPortal again;
        again.setUrl(fixture.url());
        again.setCredential(&credential);
        QVERIFY(waitLoaded(&again));
        QCOMPARE(again.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QCOMPARE(answers.authorizationUrls.size(), 1);
        QCOMPARE(fixture.forms(QStringLiteral("/oauth2/token"))
                     .value(1)
                     .queryItemValue(QStringLiteral("grant_type")),
            QStringLiteral("refresh_token"));
    }

    // fault is the text the server acts on; error:498:Invalid token. asks for an error object with
    // that code and message. A code of -1 means that the row does not check the code.
    void selfFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("code");
        QTest::addColumn<QmlEnums::ExtendedErrorType>("type");
        QTest::newRow("status 500") << "500"
                                    << "HTTP 500" << 500
                                    << QmlEnums::ExtendedErrorType::ExtendedErrorTypeNetworkError;
        QTest::newRow("error object")
            << "error:498:Invalid token."
            << "Invalid token." << 498 << QmlEnums::ExtendedErrorType::ExtendedErrorTypeNone;
        QTest::newRow("no JSON") << "badjson"
                                 << "Invalid JSON in the portal's answer: " << -1
                                 << QmlEnums::ExtendedErrorType::ExtendedErrorTypeNone;
        QTest::newRow("dropped") << "drop"
                                 << "failed" << 5
                                 << QmlEnums::ExtendedErrorType::ExtendedErrorTypeNetworkError;
    }

    void selfFailures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(int, code);
        QFETCH(QmlEnums::ExtendedErrorType, type);
        PortalFixture fixture;
        QVERIFY(fixture.start());
        ChallengeAnswers answers;
        fixture.fault(QStringLiteral("/portals/self"), fault);
        QmlPortal portal;
        portal.setUrl(fixture.url());
        QVERIFY(waitLoaded(&portal));
        QCOMPARE(portal.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad);
        std::unique_ptr<QmlError> error(portal.loadError());
        QVERIFY2(error->message().contains(message), qPrintable(error->message()));
        if (code >= 0)
            QCOMPARE(error->code(), code);
        QCOMPARE(error->extendedErrorType(), type);
        QVERIFY(!portal.portalInfo());
    }

    // Walks through the rules in one session: later steps need the portal loaded by the earlier
    // ones.
    void portalRules()
    {
        PortalFixture fixture;
        QVERIFY(fixture.start());
        ChallengeAnswers answers;
        QmlPortal portal;
        QSignalSpy urls(&portal, &QmlPortal::urlChanged);
        portal.setUrl(fixture.url());
        // An empty URL is ignored and not taken as a reset, so the signal count stays at 1.
        portal.setUrl(QUrl());
        QCOMPARE(urls.count(), 1);
        portal.load();
        QCOMPARE(portal.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoading);
        // The refusal already holds while the load is running, not just after it.
        portal.setUrl(fixture.url(QStringLiteral("other")));
        QCOMPARE(errorText(&portal), QStringLiteral("Cannot set the url on a portal after it's loaded."));
        QCOMPARE(portal.url(), fixture.url());
        QVERIFY(waitLoaded(&portal));

        // A null argument is turned away before the operation starts, so the status must still be
        // ready.
        portal.findItems(nullptr);
        QCOMPARE(errorText(&portal), QStringLiteral("Null query Parameters in findItems."));
        QCOMPARE(portal.findItemsStatus(), Status::TaskStatusReady);

        portal.fetchFeaturedItems();
        // The second call is refused with an error, and the first goes on undisturbed to
        // completed.
        portal.fetchFeaturedItems();
        QCOMPARE(errorText(&portal),
            QStringLiteral(
                "There is a fetchFeaturedItems operation currently in progress.Please try again after "
                "the current operation completes."));
        QCOMPARE(portal.fetchFeaturedItemsStatus(), Status::TaskStatusInProgress);
        QTRY_COMPARE_WITH_TIMEOUT(portal.fetchFeaturedItemsStatus(), Status::TaskStatusCompleted, timeout);
        QmlPortalItemListModel *featured = portal.featuredItems();
        QCOMPARE(featured->count(), 2);
        QCOMPARE(featured, portal.featuredItems());
        QmlPortalItem *first = featured->get(0);
        // Items keep one wrapper per core item, so two reads give the same pointer.
        QCOMPARE(first, featured->get(0));
        QCOMPARE(first->title(), QStringLiteral("Rivers"));
        QCOMPARE(first->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);

        portal.fetchFeaturedGroups();
        QTRY_COMPARE_WITH_TIMEOUT(portal.fetchFeaturedGroupsStatus(), Status::TaskStatusCompleted, timeout);
        // "Featured Maps" by title, then both of carol's groups.
        QCOMPARE(portal.featuredGroups()->count(), 3);
        portal.fetchBasemaps();
        QTRY_COMPARE_WITH_TIMEOUT(portal.fetchBasemapsStatus(), Status::TaskStatusCompleted, timeout);
        QCOMPARE(portal.basemaps()->count(), 2);
        portal.fetchHomepageFeaturedContent();
        QTRY_COMPARE_WITH_TIMEOUT(
            portal.fetchHomepageFeaturedContentStatus(), Status::TaskStatusCompleted, timeout);
        QCOMPARE(portal.homepageFeaturedContent()->count(), 1);
    }

    // Pages through three matches two at a time. Start indexes count from 1: the first page covers
    // 1 and 2, the next begins at 1 + 2 = 3 and holds one item, and as 3 + 2 goes past 3 there is
    // no further page.
    void searchPages()
    {
        PortalFixture fixture;
        QVERIFY(fixture.start());
        ChallengeAnswers answers;
        QmlPortal portal;
        portal.setUrl(fixture.url());
        QVERIFY(waitLoaded(&portal));
        QVERIFY(!portal.findItemsResult());

        QmlPortalQueryParametersForItems parameters;
        parameters.setOwner(QStringLiteral("bob"));
        parameters.setLimit(2);
        portal.findItems(&parameters);
        QTRY_COMPARE_WITH_TIMEOUT(portal.findItemsStatus(), Status::TaskStatusCompleted, timeout);
        const QUrlQuery form = fixture.forms(QStringLiteral("/search")).value(0);
        // Values are quoted in the query, and the form escapes the quotes, hence the decoding.
        QCOMPARE(
            form.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("owner:\"bob\""));
        QCOMPARE(form.queryItemValue(QStringLiteral("start")), QStringLiteral("1"));
        QCOMPARE(form.queryItemValue(QStringLiteral("num")), QStringLiteral("2"));
        std::unique_ptr<QmlPortalQueryResultSetForItems> page(portal.findItemsResult());
        std::unique_ptr<QmlPortalQueryResultSetForItems> same(portal.findItemsResult());
        // Each read of the result makes a new wrapper, while the item model inside one wrapper
        // stays the same.
        QVERIFY(page.get() != same.get());
        QCOMPARE(page->totalResults(), 3);
        QCOMPARE(page->itemResults()->count(), 2);
        QCOMPARE(page->itemResults(), page->itemResults());
        std::unique_ptr<QmlPortalQueryParametersForItems> next(page->nextQueryParameters());
        QVERIFY(next);
        QCOMPARE(next->startIndex(), 3);
        QCOMPARE(next->owner(), QStringLiteral("bob"));
        // A size beyond 2^53 reads exactly as text.
        QCOMPARE(page->itemResults()->get(1)->size(), QStringLiteral("9007199254740993"));

        portal.findItems(next.get());
        QTRY_COMPARE_WITH_TIMEOUT(portal.findItemsStatus(), Status::TaskStatusCompleted, timeout);
        std::unique_ptr<QmlPortalQueryResultSetForItems> last(portal.findItemsResult());
        QCOMPARE(last->itemResults()->count(), 1);
        QVERIFY(!last->nextQueryParameters());

        // A failed search ends errored and keeps the last result.
        fixture.fault(QStringLiteral("/search"), QStringLiteral("500"));
        QSignalSpy errors(&portal, &QmlObject::errorChanged);
        portal.findItems(&parameters);
        QTRY_COMPARE_WITH_TIMEOUT(portal.findItemsStatus(), Status::TaskStatusErrored, timeout);
        QCOMPARE(errors.count(), 1);
        std::unique_ptr<QmlPortalQueryResultSetForItems> kept(portal.findItemsResult());
        QCOMPARE(kept->itemResults()->count(), 1);

        QmlPortalQueryParametersForGroups groups;
        groups.setTitle(QStringLiteral("Featured Maps"));
        portal.findGroups(&groups);
        QTRY_COMPARE_WITH_TIMEOUT(portal.findGroupsStatus(), Status::TaskStatusCompleted, timeout);
        QmlPortalGroup *group = portal.findGroupsResult()->groupResults()->get(0);
        QCOMPARE(group->groupId(), QStringLiteral("g1"));
        QCOMPARE(group->sortField(), QmlEnums::PortalGroupSortField::PortalGroupSortFieldTitle);
        QCOMPARE(group->sortOrder(), QmlEnums::PortalQuerySortOrder::PortalQuerySortOrderDescending);
        QVERIFY(group->invitationOnly());
        group->fetchGroupUsers();
        // One run at a time holds for groups too, with the operation's own name in the text.
        group->fetchGroupUsers();
        QCOMPARE(errorText(group),
            QStringLiteral(
                "There is a fetchGroupUsers operation currently in progress.Please try again after "
                "the current operation completes."));
        QTRY_COMPARE_WITH_TIMEOUT(group->fetchGroupUsersStatus(), Status::TaskStatusCompleted, timeout);
        QCOMPARE(group->admins(), QStringList { QStringLiteral("carol") });
        QCOMPARE(group->users().size(), 2);
    }

    // Needs no server: query() is put together from the fields.
    void queryParameters()
    {
        QmlPortalQueryParametersForItems items;
        QCOMPARE(items.limit(), 10);
        QCOMPARE(items.startIndex(), 1);
        QVERIFY(items.searchPublic());
        QCOMPARE(items.sortOrder(), QmlEnums::PortalQuerySortOrder::PortalQuerySortOrderAscending);
        // Records the order of the signals: the property's own first, then queryChanged. The
        // second identical setOwner must add nothing, so two entries remain.
        QStringList order;
        connect(
            &items, &QmlPortalQueryParametersForItems::ownerChanged, this, [&order] { order << "owner"; });
        connect(&items, &QmlPortalQueryParameters::queryChanged, this, [&order] { order << "query"; });
        items.setOwner(QStringLiteral("bob"));
        items.setOwner(QStringLiteral("bob"));
        QCOMPARE(order, QStringList({ "owner", "query" }));
        // Mixed script values become numbers: 3 stays 3, the text 7 becomes 7 and true becomes 1.
        items.setTypes({ 3, QStringLiteral("7"), true });
        QCOMPARE(items.types(), QVariantList({ 3, 7, 1 }));
        items.setSearchString(QStringLiteral("rivers"));
        // The quote here and the backslash in the item id could upset the quoted value, so each
        // gets a backslash in front: g"1 becomes g\"1 and i\1 becomes i\\1.
        items.setGroupId(QStringLiteral("g\"1"));
        items.setItemId(QStringLiteral("i\\1"));
        // The parts come in a fixed order, whatever the order of the setters: the types were set
        // before the search string and still stand last. Several types are joined with OR inside
        // parentheses, so that the surrounding AND applies to the group as a whole. The search
        // string goes in unquoted.
        QCOMPARE(items.query(),
            QStringLiteral(
                "rivers AND owner:\"bob\" AND group:\"g\\\"1\" AND id:\"i\\\\1\" AND "
                "(type:\"Mobile Application\" OR type:\"Feature Service\" OR type:\"Web Scene\")"));

        QmlPortalQueryParametersForGroups groups;
        QSignalSpy queries(&groups, &QmlPortalQueryParameters::queryChanged);
        groups.setSearchString(QStringLiteral("x"));
        // The search string does not signal queryChanged, yet query() includes it, as the last
        // check shows.
        QCOMPARE(queries.count(), 0);
        groups.setTitle(QStringLiteral("t"));
        QCOMPARE(queries.count(), 1);
        QCOMPARE(groups.query(), QStringLiteral("x AND title:\"t\""));
    }

    void itemOperations()
    {
        PortalFixture fixture;
        QVERIFY(fixture.start());
        ChallengeAnswers answers;
        QmlCredential credential;
        auto portal = makePortal(fixture, true, &credential);
        QVERIFY(waitLoaded(portal.get()));

        QmlPortalItem item;
        item.setPortal(portal.get());
        item.setItemId(QStringLiteral("i2"));
        QVERIFY(waitLoaded(&item));
        QCOMPARE(item.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QCOMPARE(item.title(), QStringLiteral("Roads"));
        QCOMPARE(item.type(), QmlEnums::PortalItemType::PortalItemTypeFeatureService);
        QCOMPARE(item.access(), QmlEnums::PortalAccess::PortalAccessOrganization);
        // One above 2^53, where a double can no longer hold each whole number. The text stays
        // exact; sizeAsInt rounds down to 9007199254740992 and reports the loss as an error.
        QCOMPARE(item.size(), QStringLiteral("9007199254740993"));
        QCOMPARE(item.sizeAsInt(), 9007199254740992.0);
        QCOMPARE(errorText(&item),
            QStringLiteral(
                "Overflow detected on property sizeAsInt: 9007199254740993 truncated to 9007199254740992"));
        // After loading, the setters record an error and change nothing, which the id check
        // afterwards confirms.
        item.setItemId(QStringLiteral("i1"));
        QCOMPARE(
            errorText(&item), QStringLiteral("Cannot set the item id on a portal item after it's loaded."));
        item.setJson(QJsonObject { { QStringLiteral("id"), QStringLiteral("x") } });
        QCOMPARE(errorText(&item), QStringLiteral("Cannot set the json on a portal item after it's loaded."));
        QCOMPARE(item.itemId(), QStringLiteral("i2"));
        // item was made by hand, and the factory must still find it instead of making a second
        // wrapper.
        QCOMPARE(QmlTerrikItemFactory::create(item.rtTerrikItemImplSP()), &item);

        // A fault on one path leaves the other operations of this item working.
        fixture.fault(QStringLiteral("/content/items/i2/groups"), QStringLiteral("500"));
        item.fetchGroups();
        QTRY_COMPARE_WITH_TIMEOUT(item.fetchGroupsStatus(), Status::TaskStatusErrored, timeout);

        item.updateDataWithJson(QJsonObject { { QStringLiteral("a"), 1 } });
        QTRY_COMPARE_WITH_TIMEOUT(item.updateDataStatus(), Status::TaskStatusCompleted, timeout);
        // The path names bob, not the signed-in alice; a client that built it from the signed-in
        // user would leave no request here.
        const QUrlQuery update = fixture.forms(QStringLiteral("/content/users/bob/items/i2/update")).value(0);
        QCOMPARE(
            update.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), QStringLiteral("{\"a\":1}"));

        // One refused group makes the whole operation errored, and only the refused id is listed.
        item.shareWithGroups({ QStringLiteral("g1"), QStringLiteral("closed") });
        QTRY_COMPARE_WITH_TIMEOUT(item.shareWithGroupsStatus(), Status::TaskStatusErrored, timeout);
        QCOMPARE(item.failedToShareGroupIds(), QStringList { QStringLiteral("closed") });

        // Comments: the fixture's, then one added.
        QmlPortalItem rivers;
        rivers.setPortal(portal.get());
        rivers.setItemId(QStringLiteral("i1"));
        QVERIFY(waitLoaded(&rivers));
        QCOMPARE(rivers.averageRating(), 4.5f);
        QCOMPARE(rivers.ratingCount(), 2);
        rivers.fetchComments();
        rivers.fetchComments();
        QCOMPARE(errorText(&rivers),
            QStringLiteral(
                "There is a fetchComments operation currently in progress.Please try again after the "
                "current operation completes."));
        QTRY_COMPARE_WITH_TIMEOUT(rivers.fetchCommentsStatus(), Status::TaskStatusCompleted, timeout);
        QCOMPARE(rivers.comments()->count(), 1);
        rivers.addComment(QStringLiteral("Lovely & clear"));
        // Waiting for any end first lets a failure show the error text instead of a bare timeout.
        QTRY_VERIFY_WITH_TIMEOUT(rivers.addCommentStatus() != Status::TaskStatusInProgress, timeout);
        QVERIFY2(rivers.addCommentStatus() == Status::TaskStatusCompleted, qPrintable(errorText(&rivers)));
        QmlPortalItemCommentListModel *before = rivers.comments();
        rivers.fetchComments();
        QTRY_COMPARE_WITH_TIMEOUT(rivers.fetchCommentsStatus(), Status::TaskStatusCompleted, timeout);
        // The new model may reuse the old address, so a different pointer or the new count is
        // accepted.
        QVERIFY(rivers.comments() != before || rivers.comments()->count() == 2);
        QCOMPARE(rivers.comments()->count(), 2);
        std::unique_ptr<QmlPortalItemComment> added(rivers.comments()->get(1));
        QCOMPARE(added->comment(), QStringLiteral("Lovely & clear"));
        QCOMPARE(added->owner(), QStringLiteral("alice"));
        rivers.fetchGroups();
        QTRY_COMPARE_WITH_TIMEOUT(rivers.fetchGroupsStatus(), Status::TaskStatusCompleted, timeout);
        QCOMPARE(rivers.adminGroups()->count(), 1);
        QCOMPARE(rivers.memberGroups()->count(), 0);
        QCOMPARE(rivers.otherGroups()->count(), 1);
        rivers.addRating(5);
        QTRY_COMPARE_WITH_TIMEOUT(rivers.addRatingStatus(), Status::TaskStatusCompleted, timeout);

        // An item without portal fails its load and its operations, and still ends them.
        QmlPortalItem alone;
        QVERIFY(waitLoaded(&alone));
        QCOMPARE(alone.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad);
        alone.addComment(QStringLiteral("x"));
        QTRY_COMPARE_WITH_TIMEOUT(alone.addCommentStatus(), Status::TaskStatusErrored, timeout);
    }

    // Uploads go as multipart forms to the portal alone; data comes back through the portal's own path.
    void itemData()
    {
        PortalFixture fixture;
        QVERIFY(fixture.start());
        ChallengeAnswers answers;
        QmlCredential credential;
        auto portal = makePortal(fixture, true, &credential);
        QVERIFY(waitLoaded(portal.get()));
        QTemporaryDir dir;
        // A fixed pattern that runs through all 256 byte values, as 7 and 256 have no common
        // factor: index 37 gives 259 % 256 = 3. Zeros, quotes and line ends in the data would
        // reveal any handling as text.
        QByteArray bytes(10000, Qt::Uninitialized);
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 % 256);
        const QString upload = dir.filePath(QStringLiteral("plan.bin"));
        {
            // The block closes the file, so everything is written before the upload reads it.
            QFile file(upload);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // Arranges the logged parts by name. QMap sorts its keys, so the list of keys can be
        // compared without regard to the order sent.
        const auto partsOf = [](const QJsonObject &record) {
            QMap<QString, QJsonObject> parts;
            for (const QJsonValue &part : record.value(QStringLiteral("parts")).toArray())
                parts.insert(part.toObject().value(QStringLiteral("name")).toString(), part.toObject());
            return parts;
        };
        // The uploaded file is compared by its hash; short bodies are compared as base64, the form
        // in which the log holds them.
        const QString sha
            = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());

        QmlPortalItem item;
        item.setPortal(portal.get());
        item.setItemId(QStringLiteral("i2"));
        QVERIFY(waitLoaded(&item));
        // A name that tries to end its header and start another part.
        item.updateDataWithUrl(QUrl::fromLocalFile(upload), QStringLiteral("a\"b\r\nname=\"x.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(item.updateDataStatus() != Status::TaskStatusInProgress, timeout);
        QVERIFY2(item.updateDataStatus() == Status::TaskStatusCompleted, qPrintable(errorText(&item)));
        const auto updates = fixture.records(QStringLiteral("/content/users/bob/items/i2/update"));
        QCOMPARE(updates.size(), 1);
        auto parts = partsOf(updates.first());
        // Nothing else may be sent along; in particular the file name did not create a part of its
        // own.
        QCOMPARE(parts.keys(), (QStringList { "f", "file", "token" }));
        QCOMPARE(parts.value("file").value("bodySha256").toString(), sha);
        // The quotes must be escaped as %22 and the line break dropped, so the whole text stays
        // one file name in one part.
        QCOMPARE(parts.value("file").value("filename").toString(), QStringLiteral("a%22bname=%22x.txt"));
        QCOMPARE(
            parts.value("f").value("body").toString(), QString::fromLatin1(QByteArray("json").toBase64()));
        QVERIFY(!updates.first().value("path").toString().contains(QLatin1String("token")));

        // A file that is not there: nothing is sent, the update errs with the path.
        item.updateDataWithUrl(QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.bin"))), QString());
        QTRY_COMPARE_WITH_TIMEOUT(item.updateDataStatus(), Status::TaskStatusErrored, timeout);
        QVERIFY2(errorText(&item).startsWith(QStringLiteral("Cannot read the file to send: ")),
            qPrintable(errorText(&item)));
        QCOMPARE(fixture.records(QStringLiteral("/content/users/bob/items/i2/update")).size(), 1);
        item.updateDataWithUrl(QUrl(QStringLiteral("ftp://127.0.0.1/x")), QString());
        QTRY_COMPARE_WITH_TIMEOUT(item.updateDataStatus(), Status::TaskStatusErrored, timeout);

        // Added from a file: the item's fields and the file in one form.
        QmlPortalUser *user = portal->portalUser();
        // The core item is kept apart from its wrapper so that the test can see the id which the
        // portal assigns being written into it.
        auto added = std::make_shared<QGVImpl::PortalItemImpl>();
        added->setTitle(QStringLiteral("Plan"));
        QmlPortalItem addedItem(added, this);
        // An empty file name makes the upload use the local one, plan.bin.
        user->addPortalItemWithUrl(&addedItem, QUrl::fromLocalFile(upload), QString(), nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(user->addPortalItemStatus() != Status::TaskStatusInProgress, timeout);
        QVERIFY2(user->addPortalItemStatus() == Status::TaskStatusCompleted, qPrintable(errorText(user)));
        QVERIFY(added->itemId().startsWith(QStringLiteral("new")));
        const auto adds = fixture.records(QStringLiteral("/content/users/alice/addItem"));
        QCOMPARE(adds.size(), 1);
        parts = partsOf(adds.first());
        QCOMPARE(parts.value("file").value("filename").toString(), QStringLiteral("plan.bin"));
        QCOMPARE(parts.value("file").value("bodySha256").toString(), sha);
        QCOMPARE(parts.value("title").value("body").toString(),
            QString::fromLatin1(QByteArray("Plan").toBase64()));

        // Data: the portal's bytes (more than the part held back to look for an error), token in the form.
        fixture.write(QStringLiteral("data/i2"), bytes);
        const QString target = dir.filePath(QStringLiteral("fetched.bin"));
        item.fetchData(QUrl::fromLocalFile(target));
        QTRY_VERIFY_WITH_TIMEOUT(item.fetchDataStatus() != Status::TaskStatusInProgress, timeout);
        QVERIFY2(item.fetchDataStatus() == Status::TaskStatusCompleted, qPrintable(errorText(&item)));
        QFile fetched(target);
        QVERIFY(fetched.open(QIODevice::ReadOnly));
        QCOMPARE(fetched.readAll(), bytes);
        // Closed because a later download aims at the same target and the file is read again
        // afterwards.
        fetched.close();
        const auto reads = fixture.forms(QStringLiteral("/content/items/i2/data"));
        QCOMPARE(reads.size(), 1);
        QVERIFY(!reads.first().queryItemValue(QStringLiteral("token")).isEmpty());

        // Data shorter than what is held back, JSON but no error object, arrives whole.
        fixture.write(QStringLiteral("data/i3"), QByteArray("{\"operationalLayers\": []}"));
        QmlPortalItem small;
        small.setPortal(portal.get());
        small.setItemId(QStringLiteral("i3"));
        QVERIFY(waitLoaded(&small));
        const QString smallTarget = dir.filePath(QStringLiteral("small.json"));
        small.fetchData(QUrl::fromLocalFile(smallTarget));
        QTRY_VERIFY_WITH_TIMEOUT(small.fetchDataStatus() != Status::TaskStatusInProgress, timeout);
        QVERIFY2(small.fetchDataStatus() == Status::TaskStatusCompleted, qPrintable(errorText(&small)));
        QFile smallFile(smallTarget);
        QVERIFY(smallFile.open(QIODevice::ReadOnly));
        QCOMPARE(smallFile.readAll(), QByteArray("{\"operationalLayers\": []}"));

        // An answer that is the portal's error object is an error, and the earlier file stays.
        QmlPortalItem rivers;
        rivers.setPortal(portal.get());
        rivers.setItemId(QStringLiteral("i1"));
        QVERIFY(waitLoaded(&rivers));
        rivers.fetchData(QUrl::fromLocalFile(target));
        QTRY_COMPARE_WITH_TIMEOUT(rivers.fetchDataStatus(), Status::TaskStatusErrored, timeout);
        QCOMPARE(errorText(&rivers), QStringLiteral("Item has no data."));
        QVERIFY(fetched.open(QIODevice::ReadOnly));
        QCOMPARE(fetched.readAll(), bytes);
    }

    // Covers what the user wrapper adds: shared statuses, models that are replaced, wrappers that
    // may vanish, and results per item.
    void userContent()
    {
        PortalFixture fixture;
        QVERIFY(fixture.start());
        ChallengeAnswers answers;
        QmlCredential credential;
        auto portal = makePortal(fixture, true, &credential);
        QVERIFY(waitLoaded(portal.get()));
        QmlPortalUser *user = portal->portalUser();
        QVERIFY(user);

        // The two fetches share one status, so the second is refused under the name fetchContent.
        user->fetchContent();
        user->fetchContentInFolder(QStringLiteral("fa"));
        QCOMPARE(errorText(user),
            QStringLiteral(
                "There is a fetchContent operation currently in progress.Please try again after the "
                "current operation completes."));
        QTRY_COMPARE_WITH_TIMEOUT(user->fetchContentStatus(), Status::TaskStatusCompleted, timeout);
        QCOMPARE(user->folders()->count(), 1);
        std::unique_ptr<QmlPortalFolder> folder(user->folders()->get(0));
        // Folders, unlike items, are wrapped anew by each get, and the caller owns them.
        std::unique_ptr<QmlPortalFolder> twin(user->folders()->get(0));
        QVERIFY(folder.get() != twin.get());
        QCOMPARE(folder->folderId(), QStringLiteral("fa"));
        QCOMPARE(user->items()->count(), 1);
        QCOMPARE(user->items()->get(0)->itemId(), QStringLiteral("i4"));

        fixture.fault(QStringLiteral("/content/users/alice/fa"), QStringLiteral("500"));
        // Watches the old model without keeping it alive; deleteLater takes effect only when the
        // event loop runs, hence the waiting check below.
        QPointer<QmlPortalFolderListModel> folders(user->folders());
        user->fetchContentInFolder(QStringLiteral("fa"));
        QTRY_COMPARE_WITH_TIMEOUT(user->fetchContentStatus(), Status::TaskStatusErrored, timeout);
        // New models: the earlier one goes (a new one can take its address, so comparing them shows nothing).
        QTRY_VERIFY_WITH_TIMEOUT(!folders, timeout);
        QVERIFY(user->folders());

        // Failure first: at this point no folder has been created, so the result must be null.
        user->createFolder(QStringLiteral("taken"));
        QTRY_COMPARE_WITH_TIMEOUT(user->createFolderStatus(), Status::TaskStatusErrored, timeout);
        QVERIFY(!user->createFolderResult());
        user->createFolder(QStringLiteral("Plans"));
        QTRY_COMPARE_WITH_TIMEOUT(user->createFolderStatus(), Status::TaskStatusCompleted, timeout);
        QPointer<QmlPortalFolder> created(user->createFolderResult());
        QVERIFY(created);
        QCOMPARE(created->title(), QStringLiteral("Plans"));
        QCOMPARE(user->createFolderResult(), created.data());
        delete created.data();
        // The wrapper is gone (as after a collection): the next read makes a new one.
        QmlPortalFolder *remade = user->createFolderResult();
        QVERIFY(remade);
        QCOMPARE(remade->title(), QStringLiteral("Plans"));

        auto mine = std::make_shared<QGVImpl::PortalItemImpl>();
        mine->setItemId(QStringLiteral("i4"));
        auto locked = std::make_shared<QGVImpl::PortalItemImpl>();
        locked->setItemId(QStringLiteral("locked"));
        // Passed as a script would pass them, as QObject pointers in a variant list. The items are
        // children of the test object, so they live until the run ends.
        QVariantList both { QVariant::fromValue<QObject *>(new QmlPortalItem(mine, this)),
            QVariant::fromValue<QObject *>(new QmlPortalItem(locked, this)) };
        // An empty list must return before anything is marked, so the status stays ready.
        user->movePortalItems(QVariantList(), remade);
        QCOMPARE(user->movePortalItemsStatus(), Status::TaskStatusReady);
        user->movePortalItems(both, remade);
        // Completed although one of the two items is refused: the outcome of each item is in the
        // results, which follow the order of the call. Index 2 is past the end and gives null.
        QTRY_COMPARE_WITH_TIMEOUT(user->movePortalItemsStatus(), Status::TaskStatusCompleted, timeout);
        QQmlListProperty<QmlPortalResult> results = user->movePortalItemsResults();
        QCOMPARE(results.count(&results), 2);
        QVERIFY(!results.at(&results, 2));
        std::unique_ptr<QmlPortalResult> moved(results.at(&results, 0));
        std::unique_ptr<QmlPortalResult> refused(results.at(&results, 1));
        QVERIFY(moved->success());
        QVERIFY(!std::unique_ptr<QmlError>(moved->resultError()));
        QVERIFY(!refused->success());
        QCOMPARE(
            std::unique_ptr<QmlError>(refused->resultError())->message(), QStringLiteral("Item is locked."));
        QCOMPARE(fixture.forms(QStringLiteral("/content/users/alice/moveItems"))
                     .value(0)
                     .queryItemValue(QStringLiteral("folder")),
            remade->folderId());

        // This user is already loaded, so both setters must refuse.
        QmlPortal other;
        user->setPortal(&other);
        QCOMPARE(
            errorText(user), QStringLiteral("Cannot set the portal on a portal user after it's loaded."));
        user->setUsername(QStringLiteral("bob"));
        QCOMPARE(
            errorText(user), QStringLiteral("Cannot set the username on a portal user after it's loaded."));

        // Another user by name.
        QmlPortalUser bob;
        // A user made by hand may be given portal and name as long as it is not loaded; its values
        // then come from bob's own record, not from the signed-in alice.
        bob.setPortal(portal.get());
        bob.setUsername(QStringLiteral("bob"));
        QVERIFY(waitLoaded(&bob));
        QCOMPARE(bob.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded);
        QCOMPARE(bob.fullName(), QStringLiteral("Bob Example"));
        QCOMPARE(bob.units(), QmlEnums::UnitSystem::UnitSystemMetric);
    }
};

// Supplies main with an application object, which the event loop and the network need. The moc
// include after it is required because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestPortal)
#include "tst_portal.moc"
