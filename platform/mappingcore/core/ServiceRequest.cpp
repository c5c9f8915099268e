/*
 * Sends HTTP requests and hands each result to a callback. The static functions fill a Request and
 * pass it to a ServiceRequestRun, a heap object that deletes itself at its end. Its send starts a
 * reply, whose bytes go through take, which inflates them, and keep, which checks the size limit
 * and stores or forwards them. finished then either calls send again, for a redirect or another
 * attempt, or ends the run through answerWith. Network managers belong to one thread each, while
 * the set of remembered certificates is shared by all threads under a mutex.
 */
#include "ServiceRequest.h"

#include "AuthenticationChallengeImpl.h"
#include "AuthenticationManagerImpl.h"
#include "ContentDecoder.h"
#include "CredentialImpl.h"
#include "ErrorImpl.h"
#include "RemoteResourceImpl.h"
#include "RequestConfigurationImpl.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QThreadStorage>
#include <QUrlQuery>

namespace QGVImpl {

namespace {

// Five redirects are followed; the sixth ends the request with an error.
constexpr int serviceRequestMaxRedirects = 5;
// A handshake failed for another request of the same connection is tried again this often.
constexpr int serviceRequestMaxHandshakeRetries = 2;
// Longer GET URLs go as a form POST: servers commonly refuse request lines beyond a few kilobytes.
constexpr int serviceRequestMaxGetUrlLength = 2000;

// Certificates the user trusted with "remember": host and port, then the certificate's digest.
struct ServiceRequestTrust
{
    // Guards the set, as runs on different threads read and extend it.
    QMutex mutex;
    QSet<QString> trusted;
};

ServiceRequestTrust &serviceRequestTrust()
{
    static ServiceRequestTrust trust;
    return trust;
}

QString serviceRequestTrustKey(const QUrl &url, const QSslError &error)
{
    return QStringLiteral("%1:%2 %3")
        .arg(url.host().toLower())
        .arg(url.port(443))
        .arg(QString::fromLatin1(error.certificate().digest(QCryptographicHash::Sha256).toHex()));
}

QString serviceRequestUserAgent()
{
    const QString extra = RequestConfigurationImpl::additionalUserAgentInfo();
    return extra.isEmpty() ? QStringLiteral("QelvoTerrikRuntime/100.4")
                           : QStringLiteral("QelvoTerrikRuntime/100.4 %1").arg(extra);
}

QNetworkAccessManager *serviceRequestNetwork()
{
    // One manager per thread: a manager serves only the thread it lives in.
    static QThreadStorage<QNetworkAccessManager *> managers;
    // QThreadStorage owns the manager and deletes it when its thread ends, so callers must not
    // delete it.
    if (!managers.hasLocalData())
        managers.setLocalData(new QNetworkAccessManager);
    return managers.localData();
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(-1) == b.port(-1);
}

// A name inside a quoted header parameter: no quote, CR or LF can end it or start a header of its own.
QString serviceRequestHeaderName(const QString &name)
{
    QString clean = name;
    clean.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return clean.replace(QLatin1Char('"'), QStringLiteral("%22"));
}

// The form's fields, then the files (read from disk as they are sent, or the bytes given); null with *error
// when a file cannot be opened.
QHttpMultiPart *serviceRequestMultipart(const ServiceRequest::Request &request, QString *error)
{
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &field : request.form) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
            QStringLiteral("form-data; name=\"%1\"").arg(serviceRequestHeaderName(field.first)));
        part.setBody(field.second.toUtf8());
        multipart->append(part);
    }
    for (const auto &file : request.files) {
        QHttpPart part;
        if (file.path.isEmpty()) {
            part.setBody(file.data);
        } else {
            // The multipart is the file's parent, so deleting it, here on failure or later with
            // the reply, closes and frees the files opened so far.
            auto *device = new QFile(file.path, multipart);
            if (!QFileInfo(file.path).isFile() || !device->open(QIODevice::ReadOnly)) {
                *error = QStringLiteral("Cannot read the file to send: %1").arg(file.path);
                delete multipart;
                return nullptr;
            }
            part.setBodyDevice(device);
        }
        // The given name goes first, then the last part of the path. Bytes given without a name
        // are sent with an empty file name.
        const QString fileName = file.fileName.isEmpty() ? QFileInfo(file.path).fileName() : file.fileName;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
            QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                .arg(serviceRequestHeaderName(file.name), serviceRequestHeaderName(fileName)));
        part.setHeader(QNetworkRequest::ContentTypeHeader,
            file.contentType.isEmpty() ? QStringLiteral("application/octet-stream") : file.contentType);
        multipart->append(part);
    }
    return multipart;
}

// One request with its redirects and attempts; deletes itself once it has answered.
class ServiceRequestRun : public QObject
{
public:
    // The resource is read only here and no pointer to it is kept, so it may be destroyed while
    // the run goes on. The credential and configuration are shared, not copied: a change made to
    // them meanwhile shows in the next send.
    ServiceRequestRun(QObject *context, const ServiceRequest::Request &request,
        const RemoteResourceImpl *resource, qint64 maxBytes, ServiceRequest::Done done)
        : m_context(context)
        , m_request(request)
        , m_maxBytes(maxBytes)
        , m_done(std::move(done))
    {
        if (resource) {
            m_origin = resource->url();
            m_credential = resource->credential();
            m_configuration = resource->effectiveRequestConfiguration();
        } else {
            // Without a resource the built-in defaults apply; the global configuration is not
            // consulted.
            m_configuration = std::make_shared<RequestConfigurationImpl>();
        }
        if (!m_request.post
            && (m_configuration->forcePost()
                || m_request.url.toEncoded().size() > serviceRequestMaxGetUrlLength)
            && m_request.url.hasQuery()) {
            m_request.post = true;
            m_request.form = QUrlQuery(m_request.url).queryItems(QUrl::FullyDecoded);
            m_request.url.setQuery(QString());
        }
        // A POST gets one attempt, since repeating it could make the server act twice; this
        // includes a request turned into a form above. Otherwise a setting of 5 means five sends
        // in all, and 0 or less still means one.
        m_attemptsLeft = m_request.post ? 1 : qMax(1, m_configuration->maxNumberOfAttempts());
    }

    void start() { send(m_request.url); }

private:
    // Runs for the first request and again for each redirect, retry and trusted certificate. State
    // that belongs to one reply is reset here; the counters for redirects, attempts and handshakes
    // must survive, or their limits would not hold.
    void send(const QUrl &url)
    {
        m_current = url;
        QNetworkRequest request(url);
        // Redirects are left to finished, which checks each target and comes back here, so that
        // the credential is weighed anew for each address.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        const int timeout = m_configuration->timeoutInterval();
        // Seconds become milliseconds, 60 giving 60000; for 0 or less no timeout is set.
        if (timeout > 0)
            request.setTransferTimeout(timeout * 1000);
        request.setHeader(QNetworkRequest::UserAgentHeader, serviceRequestUserAgent());
        const auto headers = m_configuration->userHeaders();
        // Set before the credential, whose Authorization and Referer headers replace any of the
        // same name given here.
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
        // The credential is for the resource's own service only.
        if (m_credential && m_request.authorizationHeader && !m_origin.isEmpty()
            && sameOrigin(url, m_origin)) {
            // A token takes precedence; user name and password are used only when there is none.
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
        m_decode = ContentDecoder::prepare(request);
        // The decoder holds the state of one body, so each reply needs a new one.
        m_decoder.reset();
        m_body.clear();
        m_received = 0;
        m_receiveFailed = false;
        m_tooLarge = false;
        m_damaged = false;
        m_sslErrors.clear();
        // A certificate trusted for this request only: a manager of its own, gone with the request, so
        // that no later request finds its connection (or its TLS session) trusted already.
        QNetworkAccessManager *network = serviceRequestNetwork();
        if (m_trustedOnce) {
            if (!m_ownNetwork)
                m_ownNetwork = std::make_unique<QNetworkAccessManager>();
            network = m_ownNetwork.get();
        }
        QNetworkReply *reply;
        // JSON takes precedence over files, and files over a plain form. The form's fields go
        // along with files but are not sent beside JSON.
        if (m_request.post && m_request.json.isEmpty() && !m_request.files.isEmpty()) {
            QString error;
            QHttpMultiPart *multipart = serviceRequestMultipart(m_request, &error);
            if (!multipart) {
                // Answered later, as every request is.
                QMetaObject::invokeMethod(
                    this,
                    [this, error] {
                        ServiceRequest::Answer answer;
                        answer.networkFailure = true;
                        answer.error = error;
                        answerWith(answer);
                    },
                    Qt::QueuedConnection);
                // No reply exists on this path, so the queued call above is what ends the run.
                return;
            }
            reply = network->post(request, multipart);
            // Qt reads the multipart while it sends, so it must live as long as the reply, which
            // now deletes it.
            multipart->setParent(reply);
        } else if (m_request.post && !m_request.json.isEmpty()) {
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            reply = network->post(request, m_request.json);
        } else if (m_request.post) {
            request.setHeader(
                QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
            reply = network->post(request, ServiceRequest::encodeForm(m_request.form));
        } else if (m_request.head) {
            reply = network->head(request);
        } else if (m_request.deleteResource) {
            reply = network->deleteResource(request);
        } else {
            reply = network->get(request);
        }
        m_reply = reply;
        // Exactly the errors the user trusted for this request, never more.
        if (!m_expectedSslErrors.isEmpty())
            reply->ignoreSslErrors(m_expectedSslErrors);
        // ignoreSslErrors takes effect only while this signal is being handled. Errors not ignored
        // here make the reply fail, and finished uses the list kept in m_sslErrors to ask the
        // user.
        connect(reply, &QNetworkReply::sslErrors, this, [this, reply](const QList<QSslError> &errors) {
            m_sslErrors = errors;
            if (isRemembered(reply->url(), errors))
                reply->ignoreSslErrors(errors);
        });
        connect(reply, &QIODevice::readyRead, this, [this, reply] {
            // Once one of these flags is set the answer is lost, and bytes that still arrive are
            // dropped.
            if (m_tooLarge || m_receiveFailed || m_damaged)
                return;
            // abort makes the reply finish, and finished picks the error message from the flag
            // that was set.
            if (!take(reply, reply->readAll()))
                reply->abort();
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
        if (m_context)
            connect(m_context, &QObject::destroyed, this, [this] {
                // By now m_context reads null, so the finished call caused by abort ends the run
                // without an answer. Each send adds this connection again; the further calls find
                // m_reply cleared and do nothing.
                if (m_reply)
                    m_reply->abort();
            });
    }

    void finished(QNetworkReply *reply)
    {
        // Deleted later because this runs inside a signal of the reply itself.
        reply->deleteLater();
        m_reply = nullptr;
        if (!m_context) {
            deleteLater();
            return;
        }
        // Read what arrived after the last readyRead.
        if (!m_tooLarge && !m_receiveFailed && !m_damaged && reply->isOpen())
            take(reply, reply->readAll());
        ServiceRequest::Answer answer;
        answer.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Set at first so that each early error below counts as a network failure; only a success
        // or an HTTP status of 400 and above clears it.
        answer.networkFailure = true;
        bool hasLength = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&hasLength);
        // The length of a compressed answer says nothing of the answer (Qt left it out when it inflated).
        const bool decoded = m_decoder && m_decoder->isEncoded();
        // -1 stands for a length that is not known.
        answer.contentLength = hasLength && length >= 0 && !decoded ? length : -1;
        const QString where = ServiceRequest::displayUrl(m_current);
        // Comes before the retry below: this request has heard its own certificate errors, so the
        // user can be asked about them.
        if (reply->error() == QNetworkReply::SslHandshakeFailedError && !m_sslErrors.isEmpty()) {
            handshakeFailed(answer, where);
            return;
        }
        // Requests that share a connection fail together on the certificate errors only one of them is
        // told about. Nothing went out before the handshake, so this one may try again and hear its own.
        if (reply->error() == QNetworkReply::SslHandshakeFailedError && answer.httpStatus == 0
            && m_handshakeRetries < serviceRequestMaxHandshakeRetries) {
            // Counted apart from m_attemptsLeft, so a POST may do this too.
            ++m_handshakeRetries;
            send(m_current);
            return;
        }
        // These three flags are checked before the status and the reply's error: they led to an
        // abort, which Qt reports as a cancelled operation and which would hide the real cause.
        if (m_tooLarge) {
            answer.error
                = QStringLiteral("The answer of %1 is larger than %2 bytes").arg(where).arg(m_maxBytes);
            return answerWith(answer);
        }
        if (m_receiveFailed) {
            answer.error = QStringLiteral("The answer of %1 could not be kept").arg(where);
            return answerWith(answer);
        }
        if (m_damaged) {
            answer.error = QStringLiteral("The answer of %1 is damaged: its compressed data cannot be read")
                               .arg(where);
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
            if (from == QLatin1String("https") && to == QLatin1String("http")) {
                answer.error = QStringLiteral("Redirect of %1 to an insecure address refused").arg(where);
                return answerWith(answer);
            }
            // Covers files as well as fields, and also a request the constructor turned into a
            // form. Only a POST with JSON gets past this point.
            if (m_request.post && m_request.json.isEmpty()) {
                answer.error = QStringLiteral("Redirect of a form sent to %1 refused").arg(where);
                return answerWith(answer);
            }
            // Only these keep a POST a POST with its body; the others would turn it into a GET.
            if (m_request.post && answer.httpStatus != 307 && answer.httpStatus != 308) {
                answer.error = QStringLiteral("Redirect of a POST to %1 not followed").arg(where);
                return answerWith(answer);
            }
            // A JSON body goes out again from m_request, and the timeout starts anew for the new
            // address.
            send(target);
            return;
        }
        // Must come before the check of reply->error(), because Qt reports these statuses as
        // errors too, and the caller would lose the status text and body.
        if (answer.httpStatus >= 400) {
            answer.networkFailure = false;
            answer.error = QStringLiteral("%1 answered HTTP %2 %3")
                               .arg(where)
                               .arg(answer.httpStatus)
                               .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                               .trimmed();
            answer.body = m_body;
            return answerWith(answer);
        }
        // Status 0 means no HTTP answer came, and Qt's codes below 100 are those of the connection
        // itself, such as a refused connection or an unknown host.
        if (reply->error() != QNetworkReply::NoError) {
            // Bytes already handed to a receiver cannot be taken back: no second attempt then.
            const bool connectionFailure = answer.httpStatus == 0 && reply->error() < 100 && m_received == 0;
            // Counts down before comparing: from 5, four failures lead to another send and the
            // fifth falls through to the error. The next attempt starts at once, without a pause.
            if (connectionFailure && --m_attemptsLeft > 0) {
                send(m_current);
                return;
            }
            answer.error = QStringLiteral("Request to %1 failed: %2").arg(where, reply->errorString());
            return answerWith(answer);
        }
        // Empty when the bytes went to the request's receiver.
        answer.body = m_body;
        answer.networkFailure = false;
        answerWith(answer);
    }

    // A block of the answer as it came over the wire, inflated here when it is compressed. False when
    // the answer is too large, the receiver refused it or its compressed data is damaged.
    bool take(QNetworkReply *reply, const QByteArray &block)
    {
        // Made with the first block, when the reply's headers have arrived.
        if (!m_decoder) {
            m_decoder = std::make_unique<ContentDecoder>(
                m_decode ? reply->rawHeader("Content-Encoding") : QByteArray());
        }
        if (m_decoder->decode(block, [this, reply](const QByteArray &piece) { return keep(reply, piece); }))
            return true;
        // decode also fails when keep refused a piece, which has then set its own flag; only the
        // decoder can tell whether the data was damaged.
        m_damaged = m_decoder->isDamaged();
        return false;
    }

    // A piece of the answer: to the receiver when the answer is a success, else kept. False when the
    // answer is too large or the receiver refused it.
    bool keep(QNetworkReply *reply, const QByteArray &block)
    {
        if (block.isEmpty())
            return true;
        // Counts inflated bytes, so a small compressed answer cannot grow past the limit. With a
        // limit of 10 and 8 bytes held, a piece of 2 passes and one of 3 is refused. A negative
        // limit means none.
        if (m_maxBytes >= 0 && m_received + m_body.size() + block.size() > m_maxBytes) {
            m_tooLarge = true;
            return false;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Error pages and redirect bodies do not reach the receiver; they collect in m_body.
        if (m_request.receive && status >= 200 && status < 300) {
            // Counted before the receiver runs, so that even a refused piece rules out another
            // attempt.
            m_received += block.size();
            if (!m_request.receive(block)) {
                m_receiveFailed = true;
                return false;
            }
            return true;
        }
        m_body.append(block);
        return true;
    }

    // Each error must belong to a remembered certificate; one that does not, or that carries no
    // certificate, rejects the list. An empty list is not a match.
    static bool isRemembered(const QUrl &url, const QList<QSslError> &errors)
    {
        auto &trust = serviceRequestTrust();
        QMutexLocker lock(&trust.mutex);
        for (const QSslError &error : errors) {
            if (error.certificate().isNull() || !trust.trusted.contains(serviceRequestTrustKey(url, error)))
                return false;
        }
        return !errors.isEmpty();
    }

    static QString describe(const QList<QSslError> &errors)
    {
        QStringList texts;
        for (const QSslError &error : errors)
            texts.append(error.errorString());
        return texts.join(QStringLiteral("; "));
    }

    // Certificate errors: the user decides through a challenge, once per request.
    void handshakeFailed(ServiceRequest::Answer &answer, const QString &where)
    {
        // A copy for the handler below, because send clears m_sslErrors.
        const QList<QSslError> errors = m_sslErrors;
        answer.error = QStringLiteral("TLS handshake with %1 failed: %2").arg(where, describe(errors));
        auto *manager = AuthenticationManagerImpl::instance();
        // A list already filled means the user agreed once and the handshake failed again, so
        // there is no second question. Without a receiver nobody would answer the challenge and
        // the run would wait on.
        if (!m_expectedSslErrors.isEmpty() || !m_configuration->issueAuthenticationChallenge()
            || manager->challengeReceiverCount() == 0) {
            return answerWith(answer);
        }
        auto challenge = std::make_shared<AuthenticationChallengeImpl>();
        challenge->setAuthenticationChallengeType(
            Qelvo::TerrikRuntime::AuthenticationChallengeType::AuthenticationChallengeTypeSslHandshake);
        // The receivers get the address without query and user info, which may hold tokens or
        // passwords.
        challenge->setRequestUrl(m_current.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
        challenge->setAuthenticatingHost(m_current.adjusted(
            QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo));
        challenge->setSslErrors(errors);
        challenge->setError(std::make_shared<ErrorImpl>(
            answer.error, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNetworkError, QString()));
        const QUrl current = m_current;
        // The handler captures the plain pointer: a shared one, stored in the challenge's own
        // connection, would keep the challenge alive for good.
        AuthenticationChallengeImpl *raw = challenge.get();
        connect(raw, &AuthenticationChallengeImpl::answered, this, [this, raw, errors, current, answer] {
            // Only the first answer counts; another would send the request again or call back
            // twice.
            disconnect(raw, nullptr, this, nullptr);
            if (raw->answer() != AuthenticationChallengeImpl::Answer::SslHandshake || !raw->answeredTrust()) {
                answerWith(answer);
                return;
            }
            if (raw->answeredRemember()) {
                auto &trust = serviceRequestTrust();
                QMutexLocker lock(&trust.mutex);
                for (const QSslError &error : errors) {
                    // An error without a certificate cannot be remembered; it is ignored for this
                    // run only, through m_expectedSslErrors.
                    if (!error.certificate().isNull())
                        trust.trusted.insert(serviceRequestTrustKey(current, error));
                }
            } else {
                m_trustedOnce = true;
            }
            // Does two things: the next send ignores exactly these errors, and a further failure
            // no longer asks the user.
            m_expectedSslErrors = errors;
            // The context may be gone by the time the user decides. No reply is running then whose
            // end would delete the run, so it is done here.
            if (m_context)
                send(current);
            else
                deleteLater();
        });
        // Held before the signal goes out, so that the challenge outlives this method and its
        // receivers may answer at any later time.
        m_challenge = challenge;
        emit manager->authenticationChallenge(challenge);
    }

    // Ends the run, so callers must return right after it. Deletion is deferred because methods of
    // this object are still on the stack, and the callback is skipped when the context is gone.
    void answerWith(const ServiceRequest::Answer &answer)
    {
        if (m_context && m_done)
            m_done(answer);
        deleteLater();
    }

    QPointer<QObject> m_context;
    // The run's own copy, as the constructor may turn a GET into a form in it.
    ServiceRequest::Request m_request;
    QList<QSslError> m_sslErrors;
    QList<QSslError> m_expectedSslErrors;
    std::shared_ptr<AuthenticationChallengeImpl> m_challenge;
    // The user trusted the certificate for this request without remembering it; its requests then go
    // through m_ownNetwork.
    bool m_trustedOnce = false;
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
    // The address of the latest send, against which relative redirects are resolved and which
    // error texts name.
    QUrl m_current;
    // Stays the resource's URL through all redirects, so a return to that service gets the
    // credential again. Empty without a resource, and then no credential is sent.
    QUrl m_origin;
    std::shared_ptr<CredentialImpl> m_credential;
    std::shared_ptr<RequestConfigurationImpl> m_configuration;
    qint64 m_maxBytes;
    ServiceRequest::Done m_done;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    // The request asked for compressed answers itself; m_decoder inflates the reply's body.
    bool m_decode = false;
    std::unique_ptr<ContentDecoder> m_decoder;
    // Bytes passed to the receiver for the current reply; those kept in m_body are counted
    // separately.
    qint64 m_received = 0;
    bool m_receiveFailed = false;
    bool m_tooLarge = false;
    bool m_damaged = false;
    int m_redirects = 0;
    int m_attemptsLeft = 1;
    int m_handshakeRetries = 0;
};

} // namespace

void ServiceRequest::get(
    QObject *context, const QUrl &url, const RemoteResourceImpl *resource, qint64 maxBytes, Done done)
{
    Request request;
    request.url = url;
    send(context, request, resource, maxBytes, std::move(done));
}

// The callback comes later from the event loop of the calling thread, which must therefore be
// running one. The run deletes itself, so there is nothing to free.
void ServiceRequest::send(
    QObject *context, const Request &request, const RemoteResourceImpl *resource, qint64 maxBytes, Done done)
{
    auto *run = new ServiceRequestRun(context, request, resource, maxBytes, std::move(done));
    run->start();
}

// Empty JSON does not count as a body: the request then goes out as a form without fields, with
// the form's content type.
void ServiceRequest::post(QObject *context, const QUrl &url, const RemoteResourceImpl *resource,
    const QByteArray &json, qint64 maxBytes, Done done)
{
    Request request;
    request.url = url;
    request.post = true;
    request.json = json;
    send(context, request, resource, maxBytes, std::move(done));
}

// Empties only the shared set; a run already told to ignore certain errors keeps them in
// m_expectedSslErrors.
void ServiceRequest::forgetTrustedCertificates()
{
    {
        auto &trust = serviceRequestTrust();
        QMutexLocker lock(&trust.mutex);
        trust.trusted.clear();
    }
    // Connections made under a remembered trust would keep it.
    serviceRequestNetwork()->clearConnectionCache();
}

QString ServiceRequest::displayUrl(const QUrl &url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

} // namespace QGVImpl

namespace QGVImpl {

// Writes the fields in their given order, duplicates included. Percent encoding keeps '&' and '='
// inside a value from splitting it, and a space becomes %20: the field where with the value "a=1 &
// b" gives where=a%3D1%20%26%20b.
QByteArray ServiceRequest::encodeForm(const Form &form)
{
    QByteArray body;
    for (const auto &field : form) {
        // Works as a test for the first field because each field adds at least its '=', even when
        // name and value are empty.
        if (!body.isEmpty())
            body.append('&');
        body.append(QUrl::toPercentEncoding(field.first));
        body.append('=');
        body.append(QUrl::toPercentEncoding(field.second));
    }
    return body;
}

} // namespace QGVImpl
