/*
 * Forwards the request settings of a QML object to a core configuration that it shares with
 * whoever else holds it. The wrapper caches nothing: getters ask the core each time, and setters
 * write to the core first and then emit, so a handler already reads the new value. The user agent
 * text is the exception to the per-object pattern, since it goes through static functions of the
 * core class.
 */
#include "QmlRequestConfiguration.h"

#include "QmlUtility.h"
#include "RequestConfigurationImpl.h"

QmlRequestConfiguration::QmlRequestConfiguration(QObject *parent)
    : QmlRequestConfiguration(std::make_shared<QGVImpl::RequestConfigurationImpl>(), parent)
{ }

// A null configuration is replaced by a new one, so m_configuration is set in either case and the
// other methods can use it without a check.
QmlRequestConfiguration::QmlRequestConfiguration(
    const std::shared_ptr<QGVImpl::RequestConfigurationImpl> &configuration, QObject *parent)
    : QmlObject(parent)
    , m_configuration(configuration ? configuration : std::make_shared<QGVImpl::RequestConfigurationImpl>())
{
    // By now m_configuration is set, so rtObjectImplSP() already answers with the core object.
    connectSignals();
}

QmlRequestConfiguration::~QmlRequestConfiguration() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlRequestConfiguration::rtObjectImplSP() const
{
    return m_configuration;
}

int QmlRequestConfiguration::timeoutInterval() const
{
    return m_configuration->timeoutInterval();
}

void QmlRequestConfiguration::setTimeoutInterval(int timeoutInterval)
{
    // Writing the value the core already holds, say 60 over 60, ends here without a signal, which
    // keeps two properties bound to each other from looping.
    if (m_configuration->timeoutInterval() == timeoutInterval)
        return;
    m_configuration->setTimeoutInterval(timeoutInterval);
    emit timeoutIntervalChanged();
}

int QmlRequestConfiguration::maxNumberOfAttempts() const
{
    return m_configuration->maxNumberOfAttempts();
}

void QmlRequestConfiguration::setMaxNumberOfAttempts(int maxNumberOfAttempts)
{
    if (m_configuration->maxNumberOfAttempts() == maxNumberOfAttempts)
        return;
    m_configuration->setMaxNumberOfAttempts(maxNumberOfAttempts);
    emit maxNumberOfAttemptsChanged();
}

bool QmlRequestConfiguration::forcePost() const
{
    return m_configuration->forcePost();
}

void QmlRequestConfiguration::setForcePost(bool forcePost)
{
    if (m_configuration->forcePost() == forcePost)
        return;
    m_configuration->setForcePost(forcePost);
    emit forcePostChanged();
}

bool QmlRequestConfiguration::issueAuthenticationChallenge() const
{
    return m_configuration->issueAuthenticationChallenge();
}

void QmlRequestConfiguration::setIssueAuthenticationChallenge(bool issueAuthenticationChallenge)
{
    if (m_configuration->issueAuthenticationChallenge() == issueAuthenticationChallenge)
        return;
    m_configuration->setIssueAuthenticationChallenge(issueAuthenticationChallenge);
    emit issueAuthenticationChallengeChanged();
}

QVariantMap QmlRequestConfiguration::userHeaders() const
{
    return QmlUtility::stringMapToVariantMap(m_configuration->userHeaders());
}

void QmlRequestConfiguration::setUserHeaders(const QVariantMap &userHeaders)
{
    // There is no comparison with the old headers, so each assignment emits, even of an equal map.
    // Because the values become text, a number written here is not read back as a number.
    m_configuration->setUserHeaders(QmlUtility::variantMapToStringMap(userHeaders));
    emit userHeadersChanged();
}

QString QmlRequestConfiguration::additionalUserAgentInfo() const
{
    return QGVImpl::RequestConfigurationImpl::additionalUserAgentInfo();
}

void QmlRequestConfiguration::setAdditionalUserAgentInfo(const QString &additionalUserAgentInfo)
{
    // Emits nothing, because this text is not a property that bindings could follow.
    QGVImpl::RequestConfigurationImpl::setAdditionalUserAgentInfo(additionalUserAgentInfo);
}

QGVImpl::RequestConfigurationImpl *QmlRequestConfiguration::rtRequestConfigurationImpl()
{
    return m_configuration.get();
}

const QGVImpl::RequestConfigurationImpl *QmlRequestConfiguration::rtRequestConfigurationImpl() const
{
    return m_configuration.get();
}

std::shared_ptr<QGVImpl::RequestConfigurationImpl> QmlRequestConfiguration::rtRequestConfigurationImplSP()
{
    return m_configuration;
}

std::shared_ptr<QGVImpl::RequestConfigurationImpl>
QmlRequestConfiguration::rtRequestConfigurationImplSP() const
{
    return m_configuration;
}
