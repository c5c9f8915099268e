#pragma once

#include "QmlObject.h"

#include <QUrl>

#include <memory>

namespace QGVImpl {
class CredentialCacheImpl;
} // namespace QGVImpl

class QmlCredential;

// The core's credentials by URL ("CredentialCache"); the authentication manager hands it out.
class QmlCredentialCache : public QmlObject
{
    Q_OBJECT

public:
    QmlCredentialCache(const std::shared_ptr<QGVImpl::CredentialCacheImpl> &cache, QObject *parent);
    ~QmlCredentialCache() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    // The credential's one wrapper; null for a URL without credential.
    Q_INVOKABLE QmlCredential *credential(const QUrl &url) const;
    Q_INVOKABLE void removeAllCredentials();
    Q_INVOKABLE bool removeCredential(const QUrl &url);
    Q_INVOKABLE bool removeCredential(QmlCredential *credential);
    Q_INVOKABLE bool setCredential(QmlCredential *credential, const QUrl &url);

private:
    std::shared_ptr<QGVImpl::CredentialCacheImpl> m_cache;
};
