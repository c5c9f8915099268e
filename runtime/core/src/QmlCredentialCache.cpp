/*
 * Gives QML the core's credential cache: a core credential leaves as its wrapper, and a wrapper
 * passed in is reduced to its core credential.
 */
#include "QmlCredentialCache.h"

#include "CredentialCacheImpl.h"
#include "CredentialImpl.h"
#include "QmlCredential.h"

// A null cache is replaced by a new one here, so the methods below use m_cache without a check.
QmlCredentialCache::QmlCredentialCache(
    const std::shared_ptr<QGVImpl::CredentialCacheImpl> &cache, QObject *parent)
    : QmlObject(parent)
    , m_cache(cache ? cache : std::make_shared<QGVImpl::CredentialCacheImpl>())
{
    connectSignals();
}

QmlCredentialCache::~QmlCredentialCache() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlCredentialCache::rtObjectImplSP() const
{
    return m_cache;
}

QmlCredential *QmlCredentialCache::credential(const QUrl &url) const
{
    return CreateModeOneToOne::wrapperFor<QmlCredential>(m_cache->credential(url));
}

void QmlCredentialCache::removeAllCredentials()
{
    m_cache->removeAllCredentials();
}

bool QmlCredentialCache::removeCredential(const QUrl &url)
{
    return m_cache->removeCredential(url);
}

// A null credential gives false without reaching the core.
bool QmlCredentialCache::removeCredential(QmlCredential *credential)
{
    return credential && m_cache->removeCredential(credential->rtCredentialImplSP());
}

// Likewise false for a null credential.
bool QmlCredentialCache::setCredential(QmlCredential *credential, const QUrl &url)
{
    return credential && m_cache->setCredential(credential->rtCredentialImplSP(), url);
}
