#pragma once

#include "ObjectImpl.h"

#include <QMap>
#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

// How the core sends the requests of a resource. A new one waits 60 seconds per request, tries up to
// 5 times, posts only when a request is too long for GET, raises challenges and adds no headers.
class RequestConfigurationImpl : public ObjectImpl
{
    Q_OBJECT

public:
    RequestConfigurationImpl();
    ~RequestConfigurationImpl() override;

    // Seconds.
    int timeoutInterval() const { return m_timeoutInterval; }
    void setTimeoutInterval(int timeoutInterval) { m_timeoutInterval = timeoutInterval; }
    int maxNumberOfAttempts() const { return m_maxNumberOfAttempts; }
    void setMaxNumberOfAttempts(int maxNumberOfAttempts) { m_maxNumberOfAttempts = maxNumberOfAttempts; }
    bool forcePost() const { return m_forcePost; }
    void setForcePost(bool forcePost) { m_forcePost = forcePost; }
    bool issueAuthenticationChallenge() const { return m_issueAuthenticationChallenge; }
    void setIssueAuthenticationChallenge(bool issue) { m_issueAuthenticationChallenge = issue; }
    QMap<QString, QString> userHeaders() const { return m_userHeaders; }
    void setUserHeaders(const QMap<QString, QString> &userHeaders) { m_userHeaders = userHeaders; }

    // The configuration of every resource that has none of its own; none at start. Null is ignored.
    static std::shared_ptr<RequestConfigurationImpl> globalRequestConfiguration();
    static void setGlobalRequestConfiguration(const std::shared_ptr<RequestConfigurationImpl> &configuration);

    // Process-wide text appended to the core's user agent.
    static QString additionalUserAgentInfo();
    static void setAdditionalUserAgentInfo(const QString &additionalUserAgentInfo);

private:
    int m_timeoutInterval = 60;
    int m_maxNumberOfAttempts = 5;
    bool m_forcePost = false;
    bool m_issueAuthenticationChallenge = true;
    QMap<QString, QString> m_userHeaders;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::RequestConfigurationImpl>)
