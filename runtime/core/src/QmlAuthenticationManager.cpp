/*
 * Passes calls and signals between scripts and the core's authentication manager instance, keeping
 * no authentication state of its own. Three core signals are linked at construction; the challenge
 * signal is linked when a first receiver connects, and a queued check after a disconnection
 * unlinks it if no receiver is left. Challenges and the cache are handed to scripts as QML
 * wrappers.
 */
#include "QmlAuthenticationManager.h"

#include "AuthenticationChallengeImpl.h"
#include "AuthenticationManagerImpl.h"
#include "CredentialCacheImpl.h"
#include "QmlAuthenticationChallenge.h"
#include "QmlCredentialCache.h"
#include "QmlJavaScriptOwned.h"

#include <QMetaMethod>

using QGVImpl::AuthenticationManagerImpl;

QmlAuthenticationManager::QmlAuthenticationManager(QObject *parent)
    : QmlObject(parent)
{
    auto *core = AuthenticationManagerImpl::instance();
    // As this is the receiver of these links, Qt removes them when the wrapper is destroyed.
    connect(core, &AuthenticationManagerImpl::clientCertificateInfosChanged, this,
        &QmlAuthenticationManager::clientCertificateInfosChanged);
    connect(core, &AuthenticationManagerImpl::clientCertificatePasswordRequired, this,
        &QmlAuthenticationManager::clientCertificatePasswordRequired);
    // The two login types are different enumerations, so a lambda converts the value by its number
    // instead of linking signal to signal.
    connect(core, &AuthenticationManagerImpl::fetchLoginTypeForUrlCompleted, this,
        [this](Qelvo::TerrikRuntime::LoginType loginType) {
            emit fetchLoginTypeForUrlCompleted(static_cast<QmlEnums::LoginType>(loginType));
        });
}

QmlAuthenticationManager::~QmlAuthenticationManager() = default;

void QmlAuthenticationManager::connectNotify(const QMetaMethod &signal)
{
    // Qt calls this hook for connections to other signals too. Only the first receiver of
    // authenticationChallenge makes the link; for a second one the connection is already set, and
    // another link would emit each challenge twice.
    if (m_challengeConnection
        || signal != QMetaMethod::fromSignal(&QmlAuthenticationManager::authenticationChallenge))
        return;
    m_challengeConnection
        = connect(AuthenticationManagerImpl::instance(), &AuthenticationManagerImpl::authenticationChallenge,
            this, [this](const std::shared_ptr<QGVImpl::AuthenticationChallengeImpl> &challenge) {
                emit authenticationChallenge(javaScriptOwned<QmlAuthenticationChallenge>(challenge));
            });
}

void QmlAuthenticationManager::disconnectNotify(const QMetaMethod &signal)
{
    if (!m_challengeConnection
        || signal != QMetaMethod::fromSignal(&QmlAuthenticationManager::authenticationChallenge))
        return;
    // Qt 5.15 calls this hook with the object's signal lock held when a connection object is
    // disconnected, and counting receivers takes that lock: count once the disconnection is over.
    QMetaObject::invokeMethod(this, &QmlAuthenticationManager::dropUnwatchedChallenges, Qt::QueuedConnection);
}

void QmlAuthenticationManager::dropUnwatchedChallenges()
{
    // The count is taken anew because a receiver may have connected since the call was queued. If
    // two disconnections queued two calls, the first can drop the link, and the second then finds
    // no connection and does nothing.
    if (m_challengeConnection
        && receivers(SIGNAL(authenticationChallenge(QmlAuthenticationChallenge *))) == 0) {
        disconnect(m_challengeConnection);
        m_challengeConnection = {};
    }
}

bool QmlAuthenticationManager::credentialCacheEnabled() const
{
    return AuthenticationManagerImpl::instance()->credentialCacheEnabled();
}

void QmlAuthenticationManager::setCredentialCacheEnabled(bool enabled)
{
    auto *core = AuthenticationManagerImpl::instance();
    // An equal value ends here, so a binding that writes back the value it read causes no further
    // signal.
    if (core->credentialCacheEnabled() == enabled)
        return;
    core->setCredentialCacheEnabled(enabled);
    emit credentialCacheEnabledChanged();
}

QmlCredentialCache *QmlAuthenticationManager::credentialCache() const
{
    return javaScriptOwned<QmlCredentialCache>(AuthenticationManagerImpl::instance()->credentialCache());
}

QStringList QmlAuthenticationManager::clientCertificateInfos() const
{
    return AuthenticationManagerImpl::instance()->clientCertificateInfos();
}

bool QmlAuthenticationManager::addClientCertificate(const QUrl &clientCertificate, const QString &password)
{
    return AuthenticationManagerImpl::instance()->addClientCertificate(clientCertificate, password);
}

void QmlAuthenticationManager::fetchLoginTypeForUrl(const QUrl &url)
{
    // The answer arrives through fetchLoginTypeForUrlCompleted, which carries the login type but
    // not the url.
    AuthenticationManagerImpl::instance()->fetchLoginTypeForUrl(url);
}

QGVImpl::AuthenticationManagerImpl *QmlAuthenticationManager::rtAuthenticationManagerImpl()
{
    return AuthenticationManagerImpl::instance();
}

const QGVImpl::AuthenticationManagerImpl *QmlAuthenticationManager::rtAuthenticationManagerImpl() const
{
    return AuthenticationManagerImpl::instance();
}
