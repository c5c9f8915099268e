/*
 * Credentials sit in a hash under a normalised URL text. Storing, finding and removing by URL all
 * go through key(), so spellings that differ only in the parts it folds share one entry. Removal
 * by credential walks the values instead.
 */
#include "CredentialCacheImpl.h"

#include "CredentialImpl.h"

namespace QGVImpl {

CredentialCacheImpl::CredentialCacheImpl() = default;

CredentialCacheImpl::~CredentialCacheImpl() = default;

QString CredentialCacheImpl::key(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return QString();
    // The path and query "/a/../b/?x=1" are reduced to "/b"; scheme, user info, host and port stay
    // part of the key.
    return url
        .adjusted(
            QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::StripTrailingSlash | QUrl::NormalizePathSegments)
        .toString();
}

std::shared_ptr<CredentialImpl> CredentialCacheImpl::credential(const QUrl &url) const
{
    return m_credentials.value(key(url));
}

bool CredentialCacheImpl::setCredential(const std::shared_ptr<CredentialImpl> &credential, const QUrl &url)
{
    const QString urlKey = key(url);
    // Every invalid URL has the same empty key, so storing under it would make them all share one
    // credential.
    if (!credential || urlKey.isEmpty())
        return false;
    m_credentials.insert(urlKey, credential);
    return true;
}

bool CredentialCacheImpl::removeCredential(const QUrl &url)
{
    return m_credentials.remove(key(url)) > 0;
}

bool CredentialCacheImpl::removeCredential(const std::shared_ptr<CredentialImpl> &credential)
{
    bool removed = false;
    for (auto it = m_credentials.begin(); it != m_credentials.end();) {
        // This compares pointers, so an equal credential held in another object stays.
        if (credential && it.value() == credential) {
            it = m_credentials.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

void CredentialCacheImpl::removeAllCredentials()
{
    m_credentials.clear();
}

} // namespace QGVImpl
