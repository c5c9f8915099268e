#include "ServiceRequest.h"

#include "CredentialImpl.h"
#include "RemoteResourceImpl.h"
#include "RequestConfigurationImpl.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThreadStorage>

namespace QGVImpl {

namespace {

constexpr int serviceRequestMaxRedirects = 5;

QNetworkAccessManager *serviceRequestNetwork()
{
    // One manager per thread: a manager serves only the thread it lives in.
    static QThreadStorage<QNetworkAccessManager *> managers;
    if (!managers.hasLocalData())
        managers.setLocalData(new QNetworkAccessManager);
    return managers.localData();
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

// One request with its redirects and attempts; deletes itself once it has answered.
class ServiceRequestRun : public QObject
{
public:
    ServiceRequestRun(QObject *context, const QUrl &url, const RemoteResourceImpl *resource, qint64 maxBytes,
        ServiceRequest::Done done, const QByteArray &postBody = QByteArray(), bool post = false)
        : m_context(context)
        , m_url(url)
        , m_postBody(postBody)
        , m_post(post)
        , m_maxBytes(maxBytes)
        , m_done(std::move(done))
    {
        if (resource) {
            m_origin = resource->url();
            m_credential = resource->credential();
            m_configuration = resource->effectiveRequestConfiguration();
        } else {
            m_configuration = std::make_shared<RequestConfigurationImpl>();
        }
        m_attemptsLeft = qMax(1, m_configuration->maxNumberOfAttempts());
    }

    void start() { send(m_url); }

private:
    void send(const QUrl &url)
    {
        m_current = url;
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        const int timeout = m_configuration->timeoutInterval();
        if (timeout > 0)
            request.setTransferTimeout(timeout * 1000);
        const auto headers = m_configuration->userHeaders();
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
        // The credential is for the resource's own service only.
        if (m_credential && !m_origin.isEmpty() && sameOrigin(url, m_origin)) {
            if (!m_credential->token().isEmpty()) {
                request.setRawHeader("Authorization", "Bearer " + m_credential->token().toUtf8());
            } else if (!m_credential->username().isEmpty()) {
                const QByteArray pair
                    = (m_credential->username() + QLatin1Char(':') + m_credential->password())
                          .toUtf8()
                          .toBase64();
                request.setRawHeader("Authorization", "Basic " + pair);
            }
            if (!m_credential->referer().isEmpty())
                request.setRawHeader("Referer", m_credential->referer().toUtf8());
        }
        m_body.clear();
        m_tooLarge = false;
        QNetworkReply *reply;
        if (m_post) {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
            reply = serviceRequestNetwork()->post(request, m_postBody);
        } else {
            reply = serviceRequestNetwork()->get(request);
        }
        m_reply = reply;
        connect(reply, &QIODevice::readyRead, this, [this, reply] {
            if (m_tooLarge)
                return;
            const QByteArray block = reply->readAll();
            if (m_maxBytes >= 0 && m_body.size() + block.size() > m_maxBytes) {
                m_tooLarge = true;
                reply->abort();
                return;
            }
            m_body.append(block);
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
        if (m_context)
            connect(m_context, &QObject::destroyed, this, [this] {
                if (m_reply)
                    m_reply->abort();
            });
    }

    void finished(QNetworkReply *reply)
    {
        reply->deleteLater();
        m_reply = nullptr;
        if (!m_context) {
            deleteLater();
            return;
        }
        // Read what arrived after the last readyRead.
        if (!m_tooLarge) {
            const QByteArray rest = reply->readAll();
            if (m_maxBytes >= 0 && m_body.size() + rest.size() > m_maxBytes)
                m_tooLarge = true;
            else
                m_body.append(rest);
        }
        ServiceRequest::Answer answer;
        answer.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QString where = ServiceRequest::displayUrl(m_current);
        if (m_tooLarge) {
            answer.error
                = QStringLiteral("The answer of %1 is larger than %2 bytes").arg(where).arg(m_maxBytes);
            return answerWith(answer);
        }
        if (answer.httpStatus >= 300 && answer.httpStatus < 400) {
            const QUrl target
                = m_current.resolved(reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
            if (++m_redirects > serviceRequestMaxRedirects) {
                answer.error = QStringLiteral("Too many redirects from %1").arg(where);
                return answerWith(answer);
            }
            const QString from = m_current.scheme().toLower();
            const QString to = target.scheme().toLower();
            if (to != QLatin1String("http") && to != QLatin1String("https")) {
                answer.error = QStringLiteral("Redirect of %1 to an unsupported scheme").arg(where);
                return answerWith(answer);
            }
            // Only these keep a POST a POST with its body; the others would turn it into a GET.
            if (m_post && answer.httpStatus != 307 && answer.httpStatus != 308) {
                answer.error = QStringLiteral("Redirect of a POST to %1 not followed").arg(where);
                return answerWith(answer);
            }
            if (from == QLatin1String("https") && to == QLatin1String("http")) {
                answer.error = QStringLiteral("Redirect of %1 to an insecure address refused").arg(where);
                return answerWith(answer);
            }
            send(target);
            return;
        }
        if (answer.httpStatus >= 400) {
            answer.error = QStringLiteral("%1 answered HTTP %2 %3")
                               .arg(where)
                               .arg(answer.httpStatus)
                               .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                               .trimmed();
            answer.body = m_body;
            return answerWith(answer);
        }
        if (reply->error() != QNetworkReply::NoError) {
            const bool connectionFailure = answer.httpStatus == 0 && reply->error() < 100;
            if (connectionFailure && --m_attemptsLeft > 0) {
                send(m_current);
                return;
            }
            answer.error = QStringLiteral("Request to %1 failed: %2").arg(where, reply->errorString());
            return answerWith(answer);
        }
        answer.body = m_body;
        answerWith(answer);
    }

    void answerWith(const ServiceRequest::Answer &answer)
    {
        if (m_context && m_done)
            m_done(answer);
        deleteLater();
    }

    QPointer<QObject> m_context;
    QUrl m_url;
    QByteArray m_postBody;
    bool m_post = false;
    QUrl m_current;
    QUrl m_origin;
    std::shared_ptr<CredentialImpl> m_credential;
    std::shared_ptr<RequestConfigurationImpl> m_configuration;
    qint64 m_maxBytes;
    ServiceRequest::Done m_done;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    bool m_tooLarge = false;
    int m_redirects = 0;
    int m_attemptsLeft = 1;
};

} // namespace

void ServiceRequest::get(
    QObject *context, const QUrl &url, const RemoteResourceImpl *resource, qint64 maxBytes, Done done)
{
    auto *run = new ServiceRequestRun(context, url, resource, maxBytes, std::move(done));
    run->start();
}

void ServiceRequest::post(QObject *context, const QUrl &url, const RemoteResourceImpl *resource,
    const QByteArray &json, qint64 maxBytes, Done done)
{
    auto *run = new ServiceRequestRun(context, url, resource, maxBytes, std::move(done), json, true);
    run->start();
}

QString ServiceRequest::displayUrl(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

} // namespace QGVImpl
