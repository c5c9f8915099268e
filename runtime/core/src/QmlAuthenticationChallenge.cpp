/*
 * Wraps one core authentication challenge for scripts. Getters forward to the shared
 * implementation at each call and turn its results into QML types, while the continue functions
 * and cancel() pass the script's answer back to the same implementation. No value is kept here, so
 * several wrappers of one challenge show the same state.
 */
#include "QmlAuthenticationChallenge.h"

#include "AuthenticationChallengeImpl.h"
#include "CredentialImpl.h"
#include "ErrorImpl.h"
#include "QmlCredential.h"
#include "QmlError.h"

#include <QQmlEngine>

QmlAuthenticationChallenge::QmlAuthenticationChallenge(QObject *parent)
    : QmlAuthenticationChallenge(std::make_shared<QGVImpl::AuthenticationChallengeImpl>(), parent)
{ }

// An empty pointer is replaced by a fresh implementation, and m_challenge is set nowhere else, so
// the other methods use it without a null check. Unlike QmlCredential, the wrapper does not
// register itself as the implementation's outer one.
QmlAuthenticationChallenge::QmlAuthenticationChallenge(
    const std::shared_ptr<QGVImpl::AuthenticationChallengeImpl> &challenge, QObject *parent)
    : QmlObject(parent)
    , m_challenge(challenge ? challenge : std::make_shared<QGVImpl::AuthenticationChallengeImpl>())
{ }

QmlAuthenticationChallenge::~QmlAuthenticationChallenge() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlAuthenticationChallenge::rtObjectImplSP() const
{
    return m_challenge;
}

QmlEnums::AuthenticationChallengeType QmlAuthenticationChallenge::authenticationChallengeType() const
{
    // The cast keeps the number, so both enumerations must give each type the same value.
    return static_cast<QmlEnums::AuthenticationChallengeType>(m_challenge->authenticationChallengeType());
}

int QmlAuthenticationChallenge::failureCount() const
{
    return m_challenge->failureCount();
}

QmlCredential *QmlAuthenticationChallenge::proposedCredential() const
{
    return CreateModeOneToOne::wrapperFor<QmlCredential>(m_challenge->proposedCredential());
}

QmlError *QmlAuthenticationChallenge::error() const
{
    const auto error = m_challenge->error();
    if (!error)
        return nullptr;
    // Without a parent and with JavaScript ownership, the wrapper can be collected once no script
    // refers to it. Each read makes another one, so two reads give different objects for the same
    // error.
    auto *wrapper = new QmlError(error, nullptr);
    QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
    return wrapper;
}

QUrl QmlAuthenticationChallenge::requestUrl() const
{
    return m_challenge->requestUrl();
}

QUrl QmlAuthenticationChallenge::authenticatingHost() const
{
    return m_challenge->authenticatingHost();
}

QUrl QmlAuthenticationChallenge::authorizationUrl() const
{
    return m_challenge->authorizationUrl();
}

QStringList QmlAuthenticationChallenge::sslErrors() const
{
    QStringList texts;
    // A const list is iterated without detaching; two errors give two texts in the same order,
    // none gives an empty list.
    const QList<QSslError> errors = m_challenge->sslErrors();
    for (const QSslError &error : errors)
        texts.append(error.errorString());
    return texts;
}

void QmlAuthenticationChallenge::continueWithCredential(QmlCredential *credential)
{
    // Null from the script becomes an empty pointer; otherwise the core gets the shared
    // implementation, not the QML wrapper.
    m_challenge->continueWithCredential(credential ? credential->rtCredentialImplSP() : nullptr);
}

void QmlAuthenticationChallenge::continueWithUsernamePassword(
    const QString &username, const QString &password)
{
    m_challenge->continueWithUsernamePassword(username, password);
}

void QmlAuthenticationChallenge::continueWithOAuthAuthorizationCode(const QString &oAuthAuthorizationCode)
{
    m_challenge->continueWithOAuthAuthorizationCode(oAuthAuthorizationCode);
}

void QmlAuthenticationChallenge::continueWithClientCertificate(int clientCertificateIndex)
{
    m_challenge->continueWithClientCertificate(clientCertificateIndex);
}

void QmlAuthenticationChallenge::continueWithSslHandshake(bool trust, bool remember)
{
    m_challenge->continueWithSslHandshake(trust, remember);
}

void QmlAuthenticationChallenge::cancel()
{
    m_challenge->cancel();
}

QGVImpl::AuthenticationChallengeImpl *QmlAuthenticationChallenge::rtAuthenticationChallengeImpl()
{
    return m_challenge.get();
}

const QGVImpl::AuthenticationChallengeImpl *QmlAuthenticationChallenge::rtAuthenticationChallengeImpl() const
{
    return m_challenge.get();
}

std::shared_ptr<QGVImpl::AuthenticationChallengeImpl>
QmlAuthenticationChallenge::rtAuthenticationChallengeImplSP()
{
    return m_challenge;
}

std::shared_ptr<QGVImpl::AuthenticationChallengeImpl>
QmlAuthenticationChallenge::rtAuthenticationChallengeImplSP() const
{
    return m_challenge;
}
