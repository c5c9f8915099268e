#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QDateTime>
#include <QMetaType>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class OAuthClientInfoImpl;

// How the core authenticates against a secured service.
//
// The authentication type follows what the credential carries, first match wins: a client certificate
// (an SSL configuration with a local certificate), a token or an OAuth code or refresh token, a user name;
// otherwise unknown. SSL is required for a client certificate and for a token service reached over https.
// The authenticating host is the token service's scheme, host and port; empty without token service.
// Two credentials are equal when every field is, OAuth client information compared by value and
// certificates by the local certificate.
class CredentialImpl : public ObjectImpl
{
    Q_OBJECT

public:
    CredentialImpl();
    ~CredentialImpl() override;

    QString username() const { return m_username; }
    void setUsername(const QString &username) { m_username = username; }
    QString password() const { return m_password; }
    void setPassword(const QString &password) { m_password = password; }
    QString referer() const { return m_referer; }
    void setReferer(const QString &referer) { m_referer = referer; }
    QString token() const { return m_token; }
    void setToken(const QString &token) { m_token = token; }
    QDateTime tokenExpiry() const { return m_tokenExpiry; }
    void setTokenExpiry(const QDateTime &tokenExpiry) { m_tokenExpiry = tokenExpiry; }
    QUrl tokenServiceUrl() const { return m_tokenServiceUrl; }
    void setTokenServiceUrl(const QUrl &tokenServiceUrl) { m_tokenServiceUrl = tokenServiceUrl; }
    std::shared_ptr<OAuthClientInfoImpl> oAuthClientInfo() const { return m_oAuthClientInfo; }
    void setOAuthClientInfo(const std::shared_ptr<OAuthClientInfoImpl> &info) { m_oAuthClientInfo = info; }
    QString oAuthAuthorizationCode() const { return m_oAuthAuthorizationCode; }
    void setOAuthAuthorizationCode(const QString &code) { m_oAuthAuthorizationCode = code; }
    QString oAuthRefreshToken() const { return m_oAuthRefreshToken; }
    void setOAuthRefreshToken(const QString &token) { m_oAuthRefreshToken = token; }
    QSslConfiguration sslConfiguration() const { return m_sslConfiguration; }
    void setSslConfiguration(const QSslConfiguration &configuration) { m_sslConfiguration = configuration; }

    Qelvo::TerrikRuntime::AuthenticationType authenticationType() const;
    bool sslRequired() const;
    QUrl authenticatingHost() const;

    bool operator==(const CredentialImpl &other) const;

private:
    QString m_username;
    QString m_password;
    QString m_referer;
    QString m_token;
    QDateTime m_tokenExpiry;
    QUrl m_tokenServiceUrl;
    std::shared_ptr<OAuthClientInfoImpl> m_oAuthClientInfo;
    QString m_oAuthAuthorizationCode;
    QString m_oAuthRefreshToken;
    QSslConfiguration m_sslConfiguration;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::CredentialImpl>)
