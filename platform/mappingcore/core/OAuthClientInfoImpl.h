#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

// The OAuth client of an app. JSON: {"oAuthMode": "user"|"app"|"unknown", "clientId": "...",
// "clientSecret": "...", "redirectUri": "..."}; each member may be missing, other members are kept as
// unknown and written back.
class OAuthClientInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    OAuthClientInfoImpl();
    ~OAuthClientInfoImpl() override;

    // Null for text that is no JSON object, or whose known members have the wrong type or mode name.
    static std::shared_ptr<OAuthClientInfoImpl> fromJson(const QString &json);

    Qelvo::TerrikRuntime::OAuthMode oAuthMode() const { return m_oAuthMode; }
    void setOAuthMode(Qelvo::TerrikRuntime::OAuthMode oAuthMode) { m_oAuthMode = oAuthMode; }
    QString clientId() const { return m_clientId; }
    void setClientId(const QString &clientId) { m_clientId = clientId; }
    QString clientSecret() const { return m_clientSecret; }
    void setClientSecret(const QString &clientSecret) { m_clientSecret = clientSecret; }
    QString redirectUri() const { return m_redirectUri; }
    void setRedirectUri(const QString &redirectUri) { m_redirectUri = redirectUri; }

    bool operator==(const OAuthClientInfoImpl &other) const;

    QString toJson() const;
    QJsonObject unknownJson() const { return m_unknownJson; }
    QJsonObject unsupportedJson() const { return {}; }

private:
    Qelvo::TerrikRuntime::OAuthMode m_oAuthMode = Qelvo::TerrikRuntime::OAuthMode::OAuthModeUnknown;
    QString m_clientId;
    QString m_clientSecret;
    QString m_redirectUri;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::OAuthClientInfoImpl>)
