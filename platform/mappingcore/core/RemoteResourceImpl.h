#pragma once

#include <QUrl>

#include <memory>

namespace QGVImpl {

class CredentialImpl;
class RequestConfigurationImpl;

// What every object the core reaches by URL shares: the URL, the credential it answers challenges with and
// the configuration of its requests. Not a QObject: the layers and symbols that are remote resources mix
// it in beside their own base.
class RemoteResourceImpl
{
public:
    virtual ~RemoteResourceImpl();

    QUrl url() const { return m_url; }
    virtual void setUrl(const QUrl &url) { m_url = url; }
    std::shared_ptr<CredentialImpl> credential() const { return m_credential; }
    void setCredential(const std::shared_ptr<CredentialImpl> &credential) { m_credential = credential; }
    std::shared_ptr<RequestConfigurationImpl> requestConfiguration() const { return m_requestConfiguration; }
    void setRequestConfiguration(const std::shared_ptr<RequestConfigurationImpl> &configuration)
    {
        m_requestConfiguration = configuration;
    }
    // The configuration a request of this resource uses: its own, else the global one, else the defaults.
    std::shared_ptr<RequestConfigurationImpl> effectiveRequestConfiguration() const;

private:
    QUrl m_url;
    std::shared_ptr<CredentialImpl> m_credential;
    std::shared_ptr<RequestConfigurationImpl> m_requestConfiguration;
};

} // namespace QGVImpl
