#pragma once

#include "ObjectImpl.h"

#include <QHash>
#include <QMetaType>
#include <QUrl>

#include <memory>

namespace QGVImpl {

class CredentialImpl;

// The core's credentials by URL. A URL is looked up without its query, fragment and trailing slash.
class CredentialCacheImpl : public ObjectImpl
{
    Q_OBJECT

public:
    CredentialCacheImpl();
    ~CredentialCacheImpl() override;

    std::shared_ptr<CredentialImpl> credential(const QUrl &url) const;
    // False for a null credential or an invalid URL.
    bool setCredential(const std::shared_ptr<CredentialImpl> &credential, const QUrl &url);
    bool removeCredential(const QUrl &url);
    // Removes every URL that holds this credential; false when none did.
    bool removeCredential(const std::shared_ptr<CredentialImpl> &credential);
    void removeAllCredentials();

private:
    static QString key(const QUrl &url);

    QHash<QString, std::shared_ptr<CredentialImpl>> m_credentials;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::CredentialCacheImpl>)
