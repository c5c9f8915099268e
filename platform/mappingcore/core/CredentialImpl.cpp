/*
 * The type, the SSL need and the host are worked out from the fields on each call, so no setter
 * has to refresh them. sslRequired() builds on authenticationType(), and changing the order of the
 * tests there changes its answer too.
 */
#include "CredentialImpl.h"

#include "OAuthClientInfoImpl.h"

namespace QGVImpl {

using Qelvo::TerrikRuntime::AuthenticationType;

CredentialImpl::CredentialImpl() = default;

CredentialImpl::~CredentialImpl() = default;

AuthenticationType CredentialImpl::authenticationType() const
{
    if (!m_sslConfiguration.localCertificate().isNull())
        return AuthenticationType::AuthenticationTypeCertificate;
    // Tested before the user name, so a credential with both a user name and a token reports the
    // token type. A password alone reaches the unknown case.
    if (!m_token.isEmpty() || !m_oAuthAuthorizationCode.isEmpty() || !m_oAuthRefreshToken.isEmpty())
        return AuthenticationType::AuthenticationTypeToken;
    if (!m_username.isEmpty())
        return AuthenticationType::AuthenticationTypeHTTP;
    return AuthenticationType::AuthenticationTypeUnknown;
}

bool CredentialImpl::sslRequired() const
{
    return authenticationType() == AuthenticationType::AuthenticationTypeCertificate
        || m_tokenServiceUrl.scheme() == QLatin1String("https");
}

QUrl CredentialImpl::authenticatingHost() const
{
    // A relative URL such as "/tokens" can be valid yet has no host, hence the second test.
    if (!m_tokenServiceUrl.isValid() || m_tokenServiceUrl.host().isEmpty())
        return QUrl();
    return m_tokenServiceUrl.adjusted(
        QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

bool CredentialImpl::operator==(const CredentialImpl &other) const
{
    // The pointer test covers a shared object and two nulls; the value test dereferences only when
    // both are set, so one null against one set is unequal.
    const bool sameClient = m_oAuthClientInfo == other.m_oAuthClientInfo
        || (m_oAuthClientInfo && other.m_oAuthClientInfo && *m_oAuthClientInfo == *other.m_oAuthClientInfo);
    return m_username == other.m_username && m_password == other.m_password && m_referer == other.m_referer
        && m_token == other.m_token && m_tokenExpiry == other.m_tokenExpiry
        && m_tokenServiceUrl == other.m_tokenServiceUrl && sameClient
        && m_oAuthAuthorizationCode == other.m_oAuthAuthorizationCode
        && m_oAuthRefreshToken == other.m_oAuthRefreshToken
        && m_sslConfiguration.localCertificate() == other.m_sslConfiguration.localCertificate();
}

} // namespace QGVImpl
