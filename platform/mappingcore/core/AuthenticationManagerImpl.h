#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class AuthenticationChallengeImpl;
class CredentialCacheImpl;

// The core's process-wide authentication: the credential cache, the client certificates imported from
// PKCS#12 files, and the challenges its requests raise.
class AuthenticationManagerImpl : public ObjectImpl
{
    Q_OBJECT

public:
    static AuthenticationManagerImpl *instance();

    bool credentialCacheEnabled() const { return m_credentialCacheEnabled; }
    void setCredentialCacheEnabled(bool enabled) { m_credentialCacheEnabled = enabled; }
    std::shared_ptr<CredentialCacheImpl> credentialCache() const { return m_credentialCache; }

    // One line per imported certificate: its subject's common name, then its SHA-256 fingerprint.
    QStringList clientCertificateInfos() const { return m_clientCertificateInfos; }
    // Imports the PKCS#12 file (a local path or file URL). Success lists the certificate and emits
    // clientCertificateInfosChanged; a file that does not open reports an error; a file that does not
    // import with this password (also a damaged one) emits clientCertificatePasswordRequired(url).
    bool addClientCertificate(const QUrl &clientCertificate, const QString &password);

    // The core cannot ask a portal here: the answer is always LoginTypeUnknown, delivered later.
    void fetchLoginTypeForUrl(const QUrl &url);

    // How many receivers the challenge signal has; for tests.
    int challengeReceiverCount() const;

signals:
    void authenticationChallenge(const std::shared_ptr<QGVImpl::AuthenticationChallengeImpl> &challenge);
    void clientCertificateInfosChanged();
    void clientCertificatePasswordRequired(const QUrl &clientCertificate);
    void fetchLoginTypeForUrlCompleted(Qelvo::TerrikRuntime::LoginType loginType);

private:
    AuthenticationManagerImpl();
    ~AuthenticationManagerImpl() override;

    struct ClientCertificate
    {
        QSslKey key;
        QSslCertificate certificate;
        QList<QSslCertificate> caCertificates;
    };

    bool m_credentialCacheEnabled = true;
    std::shared_ptr<CredentialCacheImpl> m_credentialCache;
    QList<ClientCertificate> m_clientCertificates;
    QStringList m_clientCertificateInfos;
};

} // namespace QGVImpl
