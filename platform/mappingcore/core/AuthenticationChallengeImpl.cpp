/*
 * Records the answer to a challenge. Each answering method stores its data first and calls
 * record() last, because a directly connected slot runs inside the emit and reads that data.
 */
#include "AuthenticationChallengeImpl.h"

#include "CredentialImpl.h"
#include "ErrorImpl.h"

namespace QGVImpl {

AuthenticationChallengeImpl::AuthenticationChallengeImpl() = default;

AuthenticationChallengeImpl::~AuthenticationChallengeImpl() = default;

void AuthenticationChallengeImpl::record(Answer answer)
{
    // A later answer replaces the kind and emits again, but data of another kind stays, so readers
    // must go by answer().
    m_answer = answer;
    emit answered();
}

void AuthenticationChallengeImpl::continueWithCredential(const std::shared_ptr<CredentialImpl> &credential)
{
    // The caller's object is shared, not copied; null becomes an empty credential, so
    // answeredCredential() is not null after this answer.
    m_answeredCredential = credential ? credential : std::make_shared<CredentialImpl>();
    record(Answer::Credential);
}

void AuthenticationChallengeImpl::continueWithUsernamePassword(
    const QString &username, const QString &password)
{
    // A new object each time, which leaves an earlier answered credential unchanged.
    m_answeredCredential = std::make_shared<CredentialImpl>();
    m_answeredCredential->setUsername(username);
    m_answeredCredential->setPassword(password);
    record(Answer::UsernamePassword);
}

void AuthenticationChallengeImpl::continueWithOAuthAuthorizationCode(const QString &code)
{
    m_answeredCode = code;
    record(Answer::OAuthAuthorizationCode);
}

void AuthenticationChallengeImpl::continueWithClientCertificate(int clientCertificateIndex)
{
    m_answeredCertificateIndex = clientCertificateIndex;
    record(Answer::ClientCertificate);
}

void AuthenticationChallengeImpl::continueWithSslHandshake(bool trust, bool remember)
{
    m_answeredTrust = trust;
    m_answeredRemember = remember;
    record(Answer::SslHandshake);
}

void AuthenticationChallengeImpl::cancel()
{
    record(Answer::Cancel);
}

} // namespace QGVImpl
