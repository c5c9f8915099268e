#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class AuthenticationChallengeImpl;
} // namespace QGVImpl

class QmlCredential;
class QmlError;

// A request's call for authentication ("AuthenticationChallenge"). Its values are read from the core when
// asked; the answer functions go straight to the core. Every challenge handed to QML is a new wrapper.
class QmlAuthenticationChallenge : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::AuthenticationChallengeType authenticationChallengeType READ
            authenticationChallengeType CONSTANT)
    Q_PROPERTY(int failureCount READ failureCount CONSTANT)
    // The proposed credential's one wrapper; null when there is none.
    Q_PROPERTY(QmlCredential *proposedCredential READ proposedCredential CONSTANT)
    // The core's error for the challenge, in place of the error of the base.
    Q_PROPERTY(QmlError *error READ error CONSTANT)
    Q_PROPERTY(QUrl requestUrl READ requestUrl CONSTANT)
    Q_PROPERTY(QUrl authenticatingHost READ authenticatingHost CONSTANT)
    Q_PROPERTY(QUrl authorizationUrl READ authorizationUrl CONSTANT)
    Q_PROPERTY(QStringList sslErrors READ sslErrors CONSTANT)

public:
    // Not invokable: a challenge cannot be made by type name.
    explicit QmlAuthenticationChallenge(QObject *parent = nullptr);
    QmlAuthenticationChallenge(
        const std::shared_ptr<QGVImpl::AuthenticationChallengeImpl> &challenge, QObject *parent);
    ~QmlAuthenticationChallenge() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QmlEnums::AuthenticationChallengeType authenticationChallengeType() const;
    int failureCount() const;
    QmlCredential *proposedCredential() const;
    QmlError *error() const;
    QUrl requestUrl() const;
    QUrl authenticatingHost() const;
    QUrl authorizationUrl() const;
    QStringList sslErrors() const;

    Q_INVOKABLE void continueWithCredential(QmlCredential *credential);
    Q_INVOKABLE void continueWithUsernamePassword(const QString &username, const QString &password);
    Q_INVOKABLE void continueWithOAuthAuthorizationCode(const QString &oAuthAuthorizationCode);
    Q_INVOKABLE void continueWithClientCertificate(int clientCertificateIndex);
    Q_INVOKABLE void continueWithSslHandshake(bool trust, bool remember);
    Q_INVOKABLE void cancel();

    QGVImpl::AuthenticationChallengeImpl *rtAuthenticationChallengeImpl();
    const QGVImpl::AuthenticationChallengeImpl *rtAuthenticationChallengeImpl() const;
    std::shared_ptr<QGVImpl::AuthenticationChallengeImpl> rtAuthenticationChallengeImplSP();
    std::shared_ptr<QGVImpl::AuthenticationChallengeImpl> rtAuthenticationChallengeImplSP() const;

private:
    std::shared_ptr<QGVImpl::AuthenticationChallengeImpl> m_challenge;
};
