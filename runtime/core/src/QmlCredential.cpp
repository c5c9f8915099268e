/*
 * Gives scripts read and write access to a shared core credential. Plain values are read from the
 * core and written through setField, which signals real changes only. The OAuth information is
 * handed over as its implementation, whereas the PKCS#12 object is held on the QML side and
 * watched: each setting or change reads the certificate file again and, if that succeeds, gives
 * the core a new SSL configuration. Child objects declared in QML reach the same setters through
 * objectAppend.
 */
#include "QmlCredential.h"

#include "CredentialImpl.h"
#include "FileUtility.h"
#include "OAuthClientInfoImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlOAuthClientInfo.h"
#include "QmlPkcs12Info.h"
#include "TerrikRuntimeLogging.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

QmlCredential::QmlCredential(QObject *parent)
    : QmlCredential(std::make_shared<QGVImpl::CredentialImpl>(), parent)
{ }

QmlCredential::QmlCredential(const std::shared_ptr<QGVImpl::CredentialImpl> &credential, QObject *parent)
    : QmlObject(parent)
    , m_credential(credential ? credential : std::make_shared<QGVImpl::CredentialImpl>())
{
    // Registered here too, and not only in CreateModeOneToOne::wrapperFor, so that a credential
    // made by a script is also found again when its implementation comes back from the core.
    m_credential->setOuter(this);
    connectSignals();
}

QmlCredential::~QmlCredential() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlCredential::rtObjectImplSP() const
{
    return m_credential;
}

// The plain setters pass their core getter, core setter and change signal as member pointers. An
// equal value returns without a write or a signal; otherwise the write comes before the signal, so
// that a handler reads the core after it.
template<typename Value, typename Getter, typename Setter, typename Signal>
void QmlCredential::setField(const Value &value, Getter get, Setter set, Signal changed)
{
    if ((m_credential.get()->*get)() == value)
        return;
    (m_credential.get()->*set)(value);
    emit(this->*changed)();
}

QString QmlCredential::username() const
{
    return m_credential->username();
}

void QmlCredential::setUsername(const QString &username)
{
    setField(username, &QGVImpl::CredentialImpl::username, &QGVImpl::CredentialImpl::setUsername,
        &QmlCredential::usernameChanged);
}

QString QmlCredential::password() const
{
    return m_credential->password();
}

void QmlCredential::setPassword(const QString &password)
{
    setField(password, &QGVImpl::CredentialImpl::password, &QGVImpl::CredentialImpl::setPassword,
        &QmlCredential::passwordChanged);
}

QmlEnums::AuthenticationType QmlCredential::authenticationType() const
{
    return static_cast<QmlEnums::AuthenticationType>(m_credential->authenticationType());
}

QString QmlCredential::referer() const
{
    return m_credential->referer();
}

void QmlCredential::setReferer(const QString &referer)
{
    setField(referer, &QGVImpl::CredentialImpl::referer, &QGVImpl::CredentialImpl::setReferer,
        &QmlCredential::refererChanged);
}

QString QmlCredential::token() const
{
    return m_credential->token();
}

void QmlCredential::setToken(const QString &token)
{
    setField(token, &QGVImpl::CredentialImpl::token, &QGVImpl::CredentialImpl::setToken,
        &QmlCredential::tokenChanged);
}

QDateTime QmlCredential::tokenExpiry() const
{
    return m_credential->tokenExpiry();
}

void QmlCredential::setTokenExpiry(const QDateTime &tokenExpiry)
{
    // QDateTime compares moments, not their notation: with 12:00 UTC stored, 13:00 at UTC+1 counts
    // as equal and is not written.
    setField(tokenExpiry, &QGVImpl::CredentialImpl::tokenExpiry, &QGVImpl::CredentialImpl::setTokenExpiry,
        &QmlCredential::tokenExpiryChanged);
}

QUrl QmlCredential::tokenServiceUrl() const
{
    return m_credential->tokenServiceUrl();
}

void QmlCredential::setTokenServiceUrl(const QUrl &tokenServiceUrl)
{
    setField(tokenServiceUrl, &QGVImpl::CredentialImpl::tokenServiceUrl,
        &QGVImpl::CredentialImpl::setTokenServiceUrl, &QmlCredential::tokenServiceUrlChanged);
}

QmlOAuthClientInfo *QmlCredential::oAuthClientInfo() const
{
    return javaScriptOwned<QmlOAuthClientInfo>(m_credential->oAuthClientInfo());
}

void QmlCredential::setOAuthClientInfo(QmlOAuthClientInfo *oAuthClientInfo)
{
    // No comparison is made, so setting the same object again also emits the signal; null hands
    // the core an empty pointer.
    m_credential->setOAuthClientInfo(oAuthClientInfo ? oAuthClientInfo->rtOAuthClientInfoImplSP() : nullptr);
    emit oAuthClientInfoChanged();
}

QString QmlCredential::oAuthAuthorizationCode() const
{
    return m_credential->oAuthAuthorizationCode();
}

void QmlCredential::setOAuthAuthorizationCode(const QString &oAuthAuthorizationCode)
{
    setField(oAuthAuthorizationCode, &QGVImpl::CredentialImpl::oAuthAuthorizationCode,
        &QGVImpl::CredentialImpl::setOAuthAuthorizationCode, &QmlCredential::oAuthAuthorizationCodeChanged);
}

QString QmlCredential::oAuthRefreshToken() const
{
    return m_credential->oAuthRefreshToken();
}

void QmlCredential::setOAuthRefreshToken(const QString &oAuthRefreshToken)
{
    setField(oAuthRefreshToken, &QGVImpl::CredentialImpl::oAuthRefreshToken,
        &QGVImpl::CredentialImpl::setOAuthRefreshToken, &QmlCredential::oAuthRefreshTokenChanged);
}

QmlPkcs12Info *QmlCredential::pkcs12Info() const
{
    return m_pkcs12Info.data();
}

void QmlCredential::setPkcs12Info(QmlPkcs12Info *pkcs12Info)
{
    // Null leaves the present link and SSL configuration as they are.
    if (!pkcs12Info)
        return;
    m_pkcs12Info = pkcs12Info;
    // Dropping the old link keeps one per credential: setting the same object twice would
    // otherwise leave two, and a single change would import the file twice. This also works from
    // within the link's own lambda, because Qt does not call a link made during an emission in
    // that same emission, so the renewal does not loop.
    disconnect(m_pkcs12Connection);
    // The information is not ours: the credential is the link's context, and a destroyed information
    // object reads as null, which the setter ignores.
    m_pkcs12Connection
        = connect(pkcs12Info, &QmlObject::objectChanged, this, [this] { setPkcs12Info(m_pkcs12Info); });
    importPkcs12();
    emit pkcs12InfoChanged();
}

// Needs m_pkcs12Info to be set, which the caller has just done. A file that cannot be opened and
// one that cannot be imported with the password each give a message; the configuration is built
// only when there is none.
void QmlCredential::importPkcs12()
{
    const QUrl certificate = m_pkcs12Info->certificate();
    QFile file(QGVImpl::FileUtility::resolvedPath(certificate, true));
    QString message;
    QSslKey key;
    QSslCertificate localCertificate;
    QList<QSslCertificate> caCertificates;
    if (!file.open(QIODevice::ReadOnly)) {
        message = QStringLiteral("Failed to load certificate file: ") + certificate.toString();
    } else if (!QSslCertificate::importPkcs12(
                   &file, &key, &localCertificate, &caCertificates, m_pkcs12Info->password().toUtf8())) {
        message = QStringLiteral("Failed to import PKCS#12 (pfx file) certificate: ") + certificate.toString()
            + QStringLiteral(
                ". Check your OpenSSL version, you need at least OpenSSL > 1.0 (your actual version "
                "is: ")
            + QSslSocket::sslLibraryVersionString() + QStringLiteral(").");
    }
    if (!message.isEmpty()) {
        // The return after this leaves the credential's earlier SSL configuration in place.
        setRefusal(QML_CORE(), Q_FUNC_INFO, message);
        return;
    }
    // Starting from the default configuration keeps the settings that the file does not supply,
    // such as protocol and ciphers.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPrivateKey(key);
    configuration.setLocalCertificate(localCertificate);
    configuration.setCaCertificates(caCertificates);
    m_credential->setSslConfiguration(configuration);
}

bool QmlCredential::sslRequired() const
{
    return m_credential->sslRequired();
}

QUrl QmlCredential::authenticatingHost() const
{
    return m_credential->authenticatingHost();
}

bool QmlCredential::equals(QmlCredential *credential) const
{
    // Null is never equal; otherwise the implementations' own operator decides, not the identity
    // of the wrappers.
    return credential && *m_credential == *credential->m_credential;
}

QQmlListProperty<QObject> QmlCredential::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlCredential::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlCredential::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *credential = qobject_cast<QmlCredential *>(list->object);
    if (!credential || !child)
        return;
    // The child's type picks the property it fills: a QmlOAuthClientInfo or a QmlPkcs12Info goes
    // through its setter, anything else is only passed to the base list. With two children of one
    // type, the later one sets the property last.
    if (auto *info = qobject_cast<QmlOAuthClientInfo *>(child))
        credential->setOAuthClientInfo(info);
    else if (auto *pkcs12Info = qobject_cast<QmlPkcs12Info *>(child))
        credential->setPkcs12Info(pkcs12Info);
    QmlObject::objectAppend(list, child);
}

QGVImpl::CredentialImpl *QmlCredential::rtCredentialImpl()
{
    return m_credential.get();
}

const QGVImpl::CredentialImpl *QmlCredential::rtCredentialImpl() const
{
    return m_credential.get();
}

std::shared_ptr<QGVImpl::CredentialImpl> QmlCredential::rtCredentialImplSP()
{
    return m_credential;
}

std::shared_ptr<QGVImpl::CredentialImpl> QmlCredential::rtCredentialImplSP() const
{
    return m_credential;
}
