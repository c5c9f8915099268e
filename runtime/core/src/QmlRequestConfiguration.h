/*
 * Declares the QML face of a core request configuration: properties for the per-configuration
 * settings, invokable methods for the process-wide user agent text, and accessors that hand the
 * core object to C++ code. The core object is held by shared pointer, so a change made through one
 * wrapper is what another wrapper of the same configuration reads next.
 */
#pragma once

#include "QmlObject.h"

#include <QVariantMap>

#include <memory>

namespace QGVImpl {
class RequestConfigurationImpl;
} // namespace QGVImpl

// How the core sends the requests of a resource, or of all of them as the global configuration
// ("RequestConfiguration"). Wrappers of one core configuration are separate objects that share it.
class QmlRequestConfiguration : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(
        int timeoutInterval READ timeoutInterval WRITE setTimeoutInterval NOTIFY timeoutIntervalChanged)
    Q_PROPERTY(int maxNumberOfAttempts READ maxNumberOfAttempts WRITE setMaxNumberOfAttempts NOTIFY
            maxNumberOfAttemptsChanged)
    Q_PROPERTY(bool forcePost READ forcePost WRITE setForcePost NOTIFY forcePostChanged)
    Q_PROPERTY(bool issueAuthenticationChallenge READ issueAuthenticationChallenge WRITE
            setIssueAuthenticationChallenge NOTIFY issueAuthenticationChallengeChanged)
    // Values are kept as text.
    Q_PROPERTY(QVariantMap userHeaders READ userHeaders WRITE setUserHeaders NOTIFY userHeadersChanged)

public:
    // Starts with a new core configuration of its own, shared with nobody yet.
    Q_INVOKABLE explicit QmlRequestConfiguration(QObject *parent = nullptr);
    // Wraps the given configuration without copying it; null gives a new one instead.
    QmlRequestConfiguration(
        const std::shared_ptr<QGVImpl::RequestConfigurationImpl> &configuration, QObject *parent);
    ~QmlRequestConfiguration() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    int timeoutInterval() const;
    void setTimeoutInterval(int timeoutInterval);
    int maxNumberOfAttempts() const;
    void setMaxNumberOfAttempts(int maxNumberOfAttempts);
    bool forcePost() const;
    void setForcePost(bool forcePost);
    bool issueAuthenticationChallenge() const;
    void setIssueAuthenticationChallenge(bool issueAuthenticationChallenge);
    QVariantMap userHeaders() const;
    void setUserHeaders(const QVariantMap &userHeaders);

    // Process-wide, whichever configuration they are called on.
    Q_INVOKABLE QString additionalUserAgentInfo() const;
    // A method and not a property, so a change is not signalled and a reader has to ask again.
    Q_INVOKABLE void setAdditionalUserAgentInfo(const QString &additionalUserAgentInfo);

    QGVImpl::RequestConfigurationImpl *rtRequestConfigurationImpl();
    // The raw pointers do not own the configuration; to keep it beyond the wrapper's life, take
    // one of the shared pointers.
    const QGVImpl::RequestConfigurationImpl *rtRequestConfigurationImpl() const;
    std::shared_ptr<QGVImpl::RequestConfigurationImpl> rtRequestConfigurationImplSP();
    std::shared_ptr<QGVImpl::RequestConfigurationImpl> rtRequestConfigurationImplSP() const;

signals:
    void timeoutIntervalChanged();
    void maxNumberOfAttemptsChanged();
    void forcePostChanged();
    void issueAuthenticationChallengeChanged();
    void userHeadersChanged();

private:
    // Not null after construction, which the getters and setters rely on.
    std::shared_ptr<QGVImpl::RequestConfigurationImpl> m_configuration;
};
