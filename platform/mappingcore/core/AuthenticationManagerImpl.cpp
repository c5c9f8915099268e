/*
 * Holds the process-wide credential cache and the imported client certificates. An import goes
 * from opening the file through PKCS#12 decoding to two lists that grow together, and a failure on
 * the way ends in a signal and false with both lists unchanged.
 */
#include "AuthenticationManagerImpl.h"

#include "AuthenticationChallengeImpl.h"
#include "CoreScheduler.h"
#include "CredentialCacheImpl.h"
#include "ErrorImpl.h"
#include "FileUtility.h"

#include <QFile>

namespace QGVImpl {

AuthenticationManagerImpl::AuthenticationManagerImpl()
    : m_credentialCache(std::make_shared<CredentialCacheImpl>())
{
    // Queued connections look argument types up by name, so the text has to match the type as the
    // signals spell it.
    qRegisterMetaType<std::shared_ptr<QGVImpl::AuthenticationChallengeImpl>>(
        "std::shared_ptr<QGVImpl::AuthenticationChallengeImpl>");
    qRegisterMetaType<Qelvo::TerrikRuntime::LoginType>("Qelvo::TerrikRuntime::LoginType");
}

AuthenticationManagerImpl::~AuthenticationManagerImpl() = default;

AuthenticationManagerImpl *AuthenticationManagerImpl::instance()
{
    // Created on the first call and owned by the process, so callers must not delete it.
    static AuthenticationManagerImpl manager;
    return &manager;
}

bool AuthenticationManagerImpl::addClientCertificate(const QUrl &clientCertificate, const QString &password)
{
    QFile file(FileUtility::resolvedPath(clientCertificate, true));
    if (!file.open(QIODevice::ReadOnly)) {
        auto error = std::make_shared<ErrorImpl>(ErrorImpl::CodeFileNotFound);
        error->setAdditionalMessage(clientCertificate.toString());
        emit errorOccurred(error);
        return false;
    }
    ClientCertificate imported;
    if (!QSslCertificate::importPkcs12(
            &file, &imported.key, &imported.certificate, &imported.caCertificates, password.toUtf8())) {
        emit clientCertificatePasswordRequired(clientCertificate);
        return false;
    }
    // A subject may have no common name; the line then starts with the space before the
    // fingerprint.
    const QStringList names = imported.certificate.subjectInfo(QSslCertificate::CommonName);
    // The arg() call with two values fills both places at once, so a "%2" inside a common name is
    // not replaced.
    m_clientCertificateInfos.append(QStringLiteral("%1 %2").arg(names.isEmpty() ? QString() : names.first(),
        QString::fromLatin1(imported.certificate.digest(QCryptographicHash::Sha256).toHex(':'))));
    // Appended along with its info line, so both lists keep the same order; importing a file twice
    // lists it twice.
    m_clientCertificates.append(imported);
    emit clientCertificateInfosChanged();
    return true;
}

void AuthenticationManagerImpl::fetchLoginTypeForUrl(const QUrl &)
{
    // Posted, so that the caller gets control back before the signal arrives.
    CoreScheduler::post(this,
        [this] { emit fetchLoginTypeForUrlCompleted(Qelvo::TerrikRuntime::LoginType::LoginTypeUnknown); });
}

int AuthenticationManagerImpl::challengeReceiverCount() const
{
    // The signature is text that the compiler does not check, so it must follow any change to the
    // signal.
    return receivers(SIGNAL(authenticationChallenge(std::shared_ptr<QGVImpl::AuthenticationChallengeImpl>)));
}

} // namespace QGVImpl
