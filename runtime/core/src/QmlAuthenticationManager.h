#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QStringList>
#include <QUrl>

namespace QGVImpl {
class AuthenticationManagerImpl;
} // namespace QGVImpl

class QmlAuthenticationChallenge;
class QmlCredentialCache;

// The script side of the core's authentication ("AuthenticationManager" singleton). The core's challenges
// reach QML only while authenticationChallenge has a receiver: the core link exists exactly then.
class QmlAuthenticationManager : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool credentialCacheEnabled READ credentialCacheEnabled WRITE setCredentialCacheEnabled NOTIFY
            credentialCacheEnabledChanged)
    // A new wrapper over the core's cache on every read.
    Q_PROPERTY(QmlCredentialCache *credentialCache READ credentialCache CONSTANT)
    Q_PROPERTY(
        QStringList clientCertificateInfos READ clientCertificateInfos NOTIFY clientCertificateInfosChanged)

public:
    explicit QmlAuthenticationManager(QObject *parent = nullptr);
    ~QmlAuthenticationManager() override;

    bool credentialCacheEnabled() const;
    void setCredentialCacheEnabled(bool enabled);
    QmlCredentialCache *credentialCache() const;
    QStringList clientCertificateInfos() const;

    Q_INVOKABLE bool addClientCertificate(const QUrl &clientCertificate, const QString &password = QString());
    Q_REVISION(2) Q_INVOKABLE void fetchLoginTypeForUrl(const QUrl &url);

    QGVImpl::AuthenticationManagerImpl *rtAuthenticationManagerImpl();
    const QGVImpl::AuthenticationManagerImpl *rtAuthenticationManagerImpl() const;

signals:
    void credentialCacheEnabledChanged();
    void clientCertificateInfosChanged();
    void authenticationChallenge(QmlAuthenticationChallenge *challenge);
    void clientCertificatePasswordRequired(const QUrl &certificate);
    Q_REVISION(2) void fetchLoginTypeForUrlCompleted(QmlEnums::LoginType loginType);

protected:
    void connectNotify(const QMetaMethod &signal) override;
    void disconnectNotify(const QMetaMethod &signal) override;

private:
    void dropUnwatchedChallenges();

    QMetaObject::Connection m_challengeConnection;
};
