/*
 * Declares a QML object that exposes an OAuth client both as single properties and as JSON. Each
 * of the four plain properties has a change signal; the JSON properties have none, so a binding to
 * json is not refreshed when a field changes. Reads and writes go to the core object held in
 * m_info, which wrappers may share.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlJsonSerializable.h"
#include "QmlObject.h"

#include <QJsonValue>

#include <memory>

namespace QGVImpl {
class OAuthClientInfoImpl;
} // namespace QGVImpl

// The OAuth client of an app ("OAuthClientInfo"). Wrappers of one core object are separate objects that
// share it. Writing json replaces the core object; JSON the core cannot read changes nothing.
class QmlOAuthClientInfo : public QmlObject, public QmlJsonSerializable
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    Q_PROPERTY(QmlEnums::OAuthMode oAuthMode READ oAuthMode WRITE setOAuthMode NOTIFY oAuthModeChanged)
    Q_PROPERTY(QString clientId READ clientId WRITE setClientId NOTIFY clientIdChanged)
    Q_PROPERTY(QString clientSecret READ clientSecret WRITE setClientSecret NOTIFY clientSecretChanged)
    Q_PROPERTY(QString redirectUri READ redirectUri WRITE setRedirectUri NOTIFY redirectUriChanged)

public:
    Q_INVOKABLE explicit QmlOAuthClientInfo(QObject *parent = nullptr);
    // A null info is replaced by a new core object, so the wrapper is usable either way.
    QmlOAuthClientInfo(const std::shared_ptr<QGVImpl::OAuthClientInfoImpl> &info, QObject *parent);
    QmlOAuthClientInfo(const QJsonValue &json, QObject *parent);
    ~QmlOAuthClientInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    // Only this wrapper moves to the new core object; others that shared the old one keep it and
    // stop seeing changes made here.
    void setJson(const QJsonValue &json) override;

    QmlEnums::OAuthMode oAuthMode() const;
    void setOAuthMode(QmlEnums::OAuthMode oAuthMode);
    QString clientId() const;
    void setClientId(const QString &clientId);
    QString clientSecret() const;
    void setClientSecret(const QString &clientSecret);
    QString redirectUri() const;
    void setRedirectUri(const QString &redirectUri);

    QGVImpl::OAuthClientInfoImpl *rtOAuthClientInfoImpl();
    const QGVImpl::OAuthClientInfoImpl *rtOAuthClientInfoImpl() const;
    std::shared_ptr<QGVImpl::OAuthClientInfoImpl> rtOAuthClientInfoImplSP();
    std::shared_ptr<QGVImpl::OAuthClientInfoImpl> rtOAuthClientInfoImplSP() const;

signals:
    // Setting one property emits its signal only on a real change, while setJson() emits all four.
    void oAuthModeChanged();
    void clientIdChanged();
    void clientSecretChanged();
    void redirectUriChanged();

private:
    std::shared_ptr<QGVImpl::OAuthClientInfoImpl> m_info;
};
