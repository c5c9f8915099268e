#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlObject.h"

#include <QDateTime>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class CredentialImpl;
} // namespace QGVImpl

class QmlOAuthClientInfo;
class QmlPkcs12Info;

// How the core authenticates against a secured service ("Credential"): user name and password, token,
// OAuth, or a client certificate from a PKCS#12 file, which the credential imports itself. One wrapper per
// core credential. An OAuthClientInfo or Pkcs12Info declared inside is applied as if assigned.
class QmlCredential : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY usernameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QmlEnums::AuthenticationType authenticationType READ authenticationType CONSTANT)
    Q_PROPERTY(QString referer READ referer WRITE setReferer NOTIFY refererChanged)
    Q_PROPERTY(QString token READ token WRITE setToken NOTIFY tokenChanged)
    Q_PROPERTY(QDateTime tokenExpiry READ tokenExpiry WRITE setTokenExpiry NOTIFY tokenExpiryChanged)
    Q_PROPERTY(
        QUrl tokenServiceUrl READ tokenServiceUrl WRITE setTokenServiceUrl NOTIFY tokenServiceUrlChanged)
    // A new wrapper over the core's client information on every read; null when there is none.
    Q_PROPERTY(QmlOAuthClientInfo *oAuthClientInfo READ oAuthClientInfo WRITE setOAuthClientInfo NOTIFY
            oAuthClientInfoChanged)
    Q_PROPERTY(QString oAuthAuthorizationCode READ oAuthAuthorizationCode WRITE setOAuthAuthorizationCode
            NOTIFY oAuthAuthorizationCodeChanged)
    Q_PROPERTY(QString oAuthRefreshToken READ oAuthRefreshToken WRITE setOAuthRefreshToken NOTIFY
            oAuthRefreshTokenChanged REVISION 1)
    // Not owned; reads null once that object is destroyed.
    Q_PROPERTY(QmlPkcs12Info *pkcs12Info READ pkcs12Info WRITE setPkcs12Info NOTIFY pkcs12InfoChanged)
    Q_PROPERTY(bool sslRequired READ sslRequired CONSTANT)
    Q_PROPERTY(QUrl authenticatingHost READ authenticatingHost CONSTANT)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlCredential(QObject *parent = nullptr);
    QmlCredential(const std::shared_ptr<QGVImpl::CredentialImpl> &credential, QObject *parent);
    ~QmlCredential() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QString username() const;
    void setUsername(const QString &username);
    QString password() const;
    void setPassword(const QString &password);
    QmlEnums::AuthenticationType authenticationType() const;
    QString referer() const;
    void setReferer(const QString &referer);
    QString token() const;
    void setToken(const QString &token);
    QDateTime tokenExpiry() const;
    void setTokenExpiry(const QDateTime &tokenExpiry);
    QUrl tokenServiceUrl() const;
    void setTokenServiceUrl(const QUrl &tokenServiceUrl);
    QmlOAuthClientInfo *oAuthClientInfo() const;
    void setOAuthClientInfo(QmlOAuthClientInfo *oAuthClientInfo);
    QString oAuthAuthorizationCode() const;
    void setOAuthAuthorizationCode(const QString &oAuthAuthorizationCode);
    QString oAuthRefreshToken() const;
    void setOAuthRefreshToken(const QString &oAuthRefreshToken);
    QmlPkcs12Info *pkcs12Info() const;
    // Null is ignored. Imports the file now and again on every change of the information.
    void setPkcs12Info(QmlPkcs12Info *pkcs12Info);
    bool sslRequired() const;
    QUrl authenticatingHost() const;

    Q_INVOKABLE bool equals(QmlCredential *credential) const;

    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);

    QGVImpl::CredentialImpl *rtCredentialImpl();
    const QGVImpl::CredentialImpl *rtCredentialImpl() const;
    std::shared_ptr<QGVImpl::CredentialImpl> rtCredentialImplSP();
    std::shared_ptr<QGVImpl::CredentialImpl> rtCredentialImplSP() const;

signals:
    void usernameChanged();
    void passwordChanged();
    void refererChanged();
    void tokenChanged();
    void tokenExpiryChanged();
    void tokenServiceUrlChanged();
    void oAuthClientInfoChanged();
    void oAuthAuthorizationCodeChanged();
    Q_REVISION(1) void oAuthRefreshTokenChanged();
    void pkcs12InfoChanged();

private:
    template<typename Value, typename Getter, typename Setter, typename Signal>
    void setField(const Value &value, Getter get, Setter set, Signal changed);
    void importPkcs12();

    std::shared_ptr<QGVImpl::CredentialImpl> m_credential;
    QPointer<QmlPkcs12Info> m_pkcs12Info;
    QMetaObject::Connection m_pkcs12Connection;
};
