/*
 * Carries a call for authentication to whoever answers it, and the answer back. The raising side
 * fills in the request through plain setters, which emit nothing. The answering side calls a
 * continueWith method or cancel(), which end in record() and the answered() signal. The raising
 * side then reads answer() and the getter that fits it; the object itself does not act on the
 * answer.
 */
#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QList>
#include <QMetaType>
#include <QSslError>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class CredentialImpl;
class ErrorImpl;

// A request's call for authentication. Whoever raises it fills it through the setters; the answer it
// gets is recorded, and answered() is emitted once per answer.
class AuthenticationChallengeImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // Tells which getter holds the data: Credential and UsernamePassword both use
    // answeredCredential(), while None and Cancel come with no data.
    enum class Answer {
        // The state before the first answer; none of the answering methods records it.
        None,
        Credential,
        UsernamePassword,
        OAuthAuthorizationCode,
        ClientCertificate,
        SslHandshake,
        Cancel
    };
    // Lets Qt's meta-object system turn the values into names.
    Q_ENUM(Answer)

    AuthenticationChallengeImpl();
    ~AuthenticationChallengeImpl() override;

    Qelvo::TerrikRuntime::AuthenticationChallengeType authenticationChallengeType() const { return m_type; }
    void setAuthenticationChallengeType(Qelvo::TerrikRuntime::AuthenticationChallengeType type)
    {
        m_type = type;
    }
    // Only stored here: answering the challenge does not change the count.
    int failureCount() const { return m_failureCount; }
    void setFailureCount(int failureCount) { m_failureCount = failureCount; }
    // What the raising side suggests; it is kept apart from answeredCredential() and is not used
    // as an answer by itself.
    std::shared_ptr<CredentialImpl> proposedCredential() const { return m_proposedCredential; }
    void setProposedCredential(const std::shared_ptr<CredentialImpl> &credential)
    {
        m_proposedCredential = credential;
    }
    std::shared_ptr<ErrorImpl> error() const { return m_error; }
    void setError(const std::shared_ptr<ErrorImpl> &error) { m_error = error; }
    QUrl requestUrl() const { return m_requestUrl; }
    void setRequestUrl(const QUrl &url) { m_requestUrl = url; }
    QUrl authenticatingHost() const { return m_authenticatingHost; }
    void setAuthenticatingHost(const QUrl &url) { m_authenticatingHost = url; }
    QUrl authorizationUrl() const { return m_authorizationUrl; }
    void setAuthorizationUrl(const QUrl &url) { m_authorizationUrl = url; }
    QList<QSslError> sslErrors() const { return m_sslErrors; }
    void setSslErrors(const QList<QSslError> &errors) { m_sslErrors = errors; }

    void continueWithCredential(const std::shared_ptr<CredentialImpl> &credential);
    void continueWithUsernamePassword(const QString &username, const QString &password);
    void continueWithOAuthAuthorizationCode(const QString &code);
    void continueWithClientCertificate(int clientCertificateIndex);
    void continueWithSslHandshake(bool trust, bool remember);
    // Counts as an answer too, so answered() is emitted and a waiting receiver hears of it.
    void cancel();

    // The last answer and what came with it. A credential answer of null is recorded as an empty
    // credential, and so are the user name and password of that answer.
    Answer answer() const { return m_answer; }
    // Null until an answer with a credential or with a user name and password.
    std::shared_ptr<CredentialImpl> answeredCredential() const { return m_answeredCredential; }
    QString answeredOAuthAuthorizationCode() const { return m_answeredCode; }
    int answeredClientCertificateIndex() const { return m_answeredCertificateIndex; }
    bool answeredTrust() const { return m_answeredTrust; }
    bool answeredRemember() const { return m_answeredRemember; }

signals:
    // Has no arguments: receivers read the answer from the getters, which are already up to date.
    void answered();

private:
    // Must come last in an answering method, after its data is stored.
    void record(Answer answer);

    Qelvo::TerrikRuntime::AuthenticationChallengeType m_type
        = Qelvo::TerrikRuntime::AuthenticationChallengeType::AuthenticationChallengeTypeUnknown;
    int m_failureCount = 0;
    std::shared_ptr<CredentialImpl> m_proposedCredential;
    std::shared_ptr<ErrorImpl> m_error;
    QUrl m_requestUrl;
    QUrl m_authenticatingHost;
    QUrl m_authorizationUrl;
    QList<QSslError> m_sslErrors;

    Answer m_answer = Answer::None;
    std::shared_ptr<CredentialImpl> m_answeredCredential;
    QString m_answeredCode;
    // -1 means that no certificate was chosen, since 0 is a possible index.
    int m_answeredCertificateIndex = -1;
    // Trust has to be given by an answer; until then both flags read false.
    bool m_answeredTrust = false;
    bool m_answeredRemember = false;
};

} // namespace QGVImpl

// Lets the pointer travel in a QVariant and, once registered by name, in queued signals. The macro
// has to stand outside the namespace.
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::AuthenticationChallengeImpl>)
