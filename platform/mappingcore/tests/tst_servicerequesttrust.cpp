#include "AuthenticationChallengeImpl.h"
#include "AuthenticationManagerImpl.h"
#include "HttpTestServer.h"
#include "ServiceRequest.h"

#include <QTest>

#include <memory>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::AuthenticationChallengeType;

// Trust in a certificate the user was asked about (the local peer's self-signed one): once, or remembered.
class TestServiceRequestTrust : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void trustEndsWithItsRequest_data();
    void trustEndsWithItsRequest();
    void requestsAtOnceAskEach();

private:
    // One GET of the TLS listener; its answer's error (empty on success).
    QString get(const QString &path);

    std::unique_ptr<HttpTestServer> m_server;
    int m_challenges = 0;
    bool m_remember = false;
};

void TestServiceRequestTrust::initTestCase()
{
    m_server = std::make_unique<HttpTestServer>();
    QVERIFY(m_server->start());
    connect(AuthenticationManagerImpl::instance(), &AuthenticationManagerImpl::authenticationChallenge, this,
        [this](const std::shared_ptr<AuthenticationChallengeImpl> &challenge) {
            QCOMPARE(challenge->authenticationChallengeType(),
                AuthenticationChallengeType::AuthenticationChallengeTypeSslHandshake);
            ++m_challenges;
            challenge->continueWithSslHandshake(true, m_remember);
        });
}

void TestServiceRequestTrust::init()
{
    ServiceRequest::forgetTrustedCertificates();
    m_server->clear();
    m_challenges = 0;
}

QString TestServiceRequestTrust::get(const QString &path)
{
    QObject context;
    std::unique_ptr<ServiceRequest::Answer> answer;
    ServiceRequest::get(&context, m_server->url(path, QStringLiteral("tls")), nullptr, 1024 * 1024,
        [&answer](const ServiceRequest::Answer &a) { answer = std::make_unique<ServiceRequest::Answer>(a); });
    if (!QTest::qWaitFor([&answer] { return bool(answer); }, 30000))
        return QStringLiteral("no answer");
    return answer->error;
}

void TestServiceRequestTrust::trustEndsWithItsRequest_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<int>("challenges");
    // Without "remember" every load asks again, also while the first one's connection would still be open.
    QTest::newRow("trusted once") << false << 3;
    QTest::newRow("remembered") << true << 1;
}

void TestServiceRequestTrust::trustEndsWithItsRequest()
{
    QFETCH(bool, remember);
    QFETCH(int, challenges);
    m_remember = remember;
    for (int load = 0; load < 3; ++load)
        QCOMPARE(get(QStringLiteral("/json")), QString());
    QCOMPARE(m_challenges, challenges);
    QCOMPARE(m_server->records().size(), 3);
}

// Requests sharing a connection fail their handshake together, though only one hears of the errors:
// each asks in turn and gets its answer.
void TestServiceRequestTrust::requestsAtOnceAskEach()
{
    m_remember = false;
    QObject context;
    QStringList errors;
    for (int i = 0; i < 3; ++i) {
        ServiceRequest::get(&context, m_server->url(QStringLiteral("/json"), QStringLiteral("tls")), nullptr,
            1024 * 1024, [&errors](const ServiceRequest::Answer &answer) { errors.append(answer.error); });
    }
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 3, 30000);
    QCOMPARE(errors, QStringList({ QString(), QString(), QString() }));
    QCOMPARE(m_challenges, 3);
}

QTEST_GUILESS_MAIN(TestServiceRequestTrust)
#include "tst_servicerequesttrust.moc"
