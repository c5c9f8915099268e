/*
 * Runs one HTTP request at a time in the manner of XMLHttpRequest. The send() overloads reduce a
 * body to bytes or a form device, issue() picks the manager's method and attachReply() listens to
 * the reply. Body blocks go from handleReadyRead() through receive() and the decoder to
 * appendResponse(), which writes to memory or to the response file. onFinished() either follows a
 * redirect, which starts over with a new reply, or settles error, response and state. The ready
 * state gates it all: URL, method and send are refused while a request is under way.
 */
#include "NetworkRequest.h"

#include "ContentDecoder.h"
#include "FileUtility.h"
#include "FrameworkLogging.h"
#include "JsonUtility.h"
#include "NetworkFormData.h"
#include "NetworkRequestHeaders.h"
#include "SecretMask.h"

#include <QAuthenticator>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJSValueIterator>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QQmlEngine>
#include <QSslCertificate>

namespace {

const QString kContentType = QStringLiteral("Content-Type");
// What a reply may hold before the request reads it. Without it the network thread queues a fast body
// in memory while the request is busy, also on its way to a response file.
constexpr qint64 kReplyBufferSize = 1024 * 1024;

// Only the codes that name a new address for the request. 304, for example, is not among them and
// is treated as an ordinary response.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Names and file names of a form part are quoted: a quote, CR or LF in them would end the quoted text
// or the header line and could add a header or a part of its own. Browsers escape them the same way.
QByteArray quotedFormValue(const QString &text)
{
    // The text a"b becomes "a%22b" with the outer quotes added here, so callers must not quote it
    // themselves.
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22");
    bytes.replace('\r', "%0D");
    bytes.replace('\n', "%0A");
    return '"' + bytes + '"';
}

int defaultPort(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return url.port(443);
    if (scheme == QLatin1String("http"))
        return url.port(80);
    return url.port(-1);
}

// Reads either the subject or the issuer with the same table. An attribute can occur several times
// in a certificate, so each value is a list; one that does not occur gets no key.
QVariantMap nameMap(const QSslCertificate &certificate, bool subject)
{
    static const QList<QPair<const char *, QSslCertificate::SubjectInfo>> attributes {
        { "O", QSslCertificate::Organization },
        { "CN", QSslCertificate::CommonName },
        { "L", QSslCertificate::LocalityName },
        { "OU", QSslCertificate::OrganizationalUnitName },
        { "C", QSslCertificate::CountryName },
        { "ST", QSslCertificate::StateOrProvinceName },
        { "DQ", QSslCertificate::DistinguishedNameQualifier },
        { "SN", QSslCertificate::SerialNumber },
        { "EM", QSslCertificate::EmailAddress },
    };
    QVariantMap map;
    for (const auto &attribute : attributes) {
        const QStringList values
            = subject ? certificate.subjectInfo(attribute.second) : certificate.issuerInfo(attribute.second);
        if (!values.isEmpty())
            map.insert(QLatin1String(attribute.first), exportStringList(values));
    }
    return map;
}

} // namespace

// Some errors concern no certificate at all; the nested map then says so with isNull.
QVariantMap exportSslError(const QSslError &error)
{
    return {
        { QStringLiteral("certificate"), exportSslCertificate(error.certificate()) },
        { QStringLiteral("error"), static_cast<int>(error.error()) },
        { QStringLiteral("errorString"), error.errorString() },
    };
}

QVariantMap exportSslCertificate(const QSslCertificate &certificate)
{
    return {
        { QStringLiteral("effectiveDate"), certificate.effectiveDate() },
        { QStringLiteral("expiryDate"), certificate.expiryDate() },
        { QStringLiteral("isBlacklisted"), certificate.isBlacklisted() },
        { QStringLiteral("isNull"), certificate.isNull() },
        { QStringLiteral("isSelfSigned"), certificate.isSelfSigned() },
        { QStringLiteral("text"), certificate.toText() },
        { QStringLiteral("subject"), nameMap(certificate, true) },
        { QStringLiteral("issuer"), nameMap(certificate, false) },
    };
}

// QVariantList reaches QML as an ordinary array of values, also inside another map.
QVariantList exportStringList(const QStringList &list)
{
    QVariantList result;
    for (const QString &text : list)
        result.append(text);
    return result;
}

NetworkRequest::NetworkRequest(QObject *parent)
    : QObject(parent)
{ }

// Signals are cut before the abort, because abort() can emit finished at once and would run
// onFinished() on an object half destroyed.
NetworkRequest::~NetworkRequest()
{
    // The reply belongs to the manager and may still read the form: stop both before anything goes.
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        if (m_formData) {
            disconnect(m_formData, nullptr, this, nullptr);
            m_formData->stop();
            // As a child of this request the form would be deleted along with it, while the reply
            // may still hold it as its upload device. As a child of the reply it lives exactly as
            // long as it can be read.
            m_formData->setParent(m_reply);
            m_formData = nullptr;
        }
        m_reply->abort();
        m_reply->deleteLater();
        // A file still open here holds only part of a body, so it is removed rather than left
        // looking complete.
        if (m_responseFile) {
            m_responseFile->close();
            m_responseFile->remove();
        }
    }
}

// The manager is the engine's and is shared with everything else that loads through it. Its
// signals therefore arrive for foreign replies too, which is why the handlers compare the reply
// with m_reply first.
void NetworkRequest::classBegin()
{
    if (QQmlEngine *engine = qmlEngine(this))
        setNetworkAccessManager(engine->networkAccessManager());
    headers()->classBegin();
}

void NetworkRequest::componentComplete()
{
    headers()->componentComplete();
}

// Drops all connections to the previous manager, the lambdas included, as they were made with this
// object as context. A null manager is accepted; send() then reports an error.
void NetworkRequest::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    m_manager = manager;
    if (!m_manager)
        return;

    connect(m_manager, &QNetworkAccessManager::authenticationRequired, this,
        &NetworkRequest::onAuthenticationRequired);
    connect(m_manager, &QNetworkAccessManager::sslErrors, this, &NetworkRequest::onSslErrors);
    connect(m_manager, &QNetworkAccessManager::finished, this, &NetworkRequest::onFinished);
    // Proxy challenges are logged and left unanswered; user and password of the request are for
    // the server only.
    connect(m_manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
        [](const QNetworkProxy &proxy, QAuthenticator *) {
            qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "proxyAuthenticationRequired" << proxy.hostName();
        });
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    connect(m_manager, &QNetworkAccessManager::networkAccessibleChanged, this,
        [](QNetworkAccessManager::NetworkAccessibility accessible) {
            qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "networkAccessibleChanged" << accessible;
        });
    QT_WARNING_POP
}

// A new URL moves a finished request back to initialized. Setting the same one again changes
// nothing, and the request can still be sent, since send() accepts the complete state as well.
void NetworkRequest::setUrl(const QUrl &url)
{
    if (!checkReadyState() || url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    setReadyState(ReadyState::ReadyStateInitialized);
}

// Kept in upper case, so "post" is stored as "POST" and the later comparisons need no case
// handling.
void NetworkRequest::setMethod(const QString &method)
{
    if (!checkReadyState() || method == m_method)
        return;
    m_method = method.toUpper();
    emit methodChanged();
}

// Created on first use, so it is available to property bindings as well as to classBegin().
NetworkRequestHeaders *NetworkRequest::headers()
{
    if (!m_headers)
        m_headers = new NetworkRequestHeaders(this);
    return m_headers;
}

void NetworkRequest::setFollowRedirects(bool followRedirects)
{
    if (followRedirects == m_followRedirects)
        return;
    m_followRedirects = followRedirects;
    emit followRedirectsChanged();
}

void NetworkRequest::setIgnoreSslErrors(bool ignoreSslErrors)
{
    if (ignoreSslErrors == m_ignoreSslErrors)
        return;
    m_ignoreSslErrors = ignoreSslErrors;
    emit ignoreSslErrorsChanged();
}

// The prefix marks a map value as a file to upload. While it is empty no value is read as a path
// and a map is never sent as multipart.
void NetworkRequest::setUploadPrefix(const QString &uploadPrefix)
{
    if (uploadPrefix == m_uploadPrefix)
        return;
    m_uploadPrefix = uploadPrefix;
    emit uploadPrefixChanged();
}

// Emits only on a real change, so a step must pass through another state to be noticed again.
// Callers set it last, when the values a listener will read are in place.
void NetworkRequest::setReadyState(ReadyState readyState)
{
    if (readyState == m_readyState)
        return;
    m_readyState = readyState;
    emit readyStateChanged();
}

void NetworkRequest::setResponseType(const QString &responseType)
{
    if (responseType == m_responseType)
        return;
    m_responseType = responseType;
    emit responseTypeChanged();
}

// The path cannot change while a file is being written, or the name would no longer fit the data
// on disk.
void NetworkRequest::setResponsePath(const QString &responsePath)
{
    if (m_responseFile) {
        setErrorText(QStringLiteral("Error: responsePath cannot be set when file is open"));
        return;
    }
    if (responsePath == m_responsePath)
        return;
    m_responsePath = responsePath;
    emit responsePathChanged();
}

// Converts all bytes received so far on each call, so reading it repeatedly during a large
// download is costly. It stays empty when the body goes into a response file.
QString NetworkRequest::responseText() const
{
    return QString::fromUtf8(m_responseBytes);
}

void NetworkRequest::setUser(const QString &user)
{
    if (user == m_user)
        return;
    m_user = user;
    emit userChanged();
}

void NetworkRequest::setPassword(const QString &password)
{
    if (password == m_password)
        return;
    m_password = password;
    emit passwordChanged();
}

void NetworkRequest::setRealm(const QString &realm)
{
    if (realm == m_realm)
        return;
    m_realm = realm;
    emit realmChanged();
}

// Raises a flag only. The request acts on it at the next block received, at the next upload
// progress or when the reply finishes; the next send() lowers it.
void NetworkRequest::abort()
{
    m_abort = true;
}

// The state is checked once in front, because m_async has no check of its own and must not change
// under a running request.
void NetworkRequest::open(const QString &method, const QUrl &url, bool async)
{
    if (!checkReadyState())
        return;
    setMethod(method);
    m_async = async;
    setUrl(url);
}

// An invalid or null value takes the attribute out again. The set is copied when a request object
// is built, so a change applies to the next send or redirect hop and not to the one in flight.
void NetworkRequest::setAttribute(Attribute attribute, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        m_requestAttributes.remove(attribute);
    else
        m_requestAttributes.insert(attribute, value);
}

// With checkResponse the answer comes from the copy onFinished() made, which lasts until the next
// send. Without it the request itself is asked, and that exists only until the request finishes;
// afterwards the value is invalid.
QVariant NetworkRequest::attribute(Attribute attribute, bool checkResponse) const
{
    if (checkResponse)
        return m_responseAttributes.value(attribute);
    if (!m_request)
        return QVariant();
    return m_request->attribute(static_cast<QNetworkRequest::Attribute>(attribute));
}

// Refuses, with an error text, while a request is sending or processing. The three states listed
// are those in which nothing is on the wire.
bool NetworkRequest::checkReadyState()
{
    switch (m_readyState) {
    case ReadyState::ReadyStateUninitialized:
    case ReadyState::ReadyStateInitialized:
    case ReadyState::ReadyStateComplete:
        return true;
    default:
        setErrorText(QStringLiteral("UNEXPECTED"));
        return false;
    }
}

// 0 means no error, -1 a failure before anything reached the network, other values are
// QNetworkReply error codes. The error() signal is separate and is emitted by the code that ends
// the request.
void NetworkRequest::setErrorCode(int errorCode)
{
    if (errorCode == m_errorCode)
        return;
    m_errorCode = errorCode;
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << errorCode;
    emit errorCodeChanged();
}

void NetworkRequest::setErrorText(const QString &errorText)
{
    if (errorText == m_errorText)
        return;
    m_errorText = errorText;
    // Error texts can carry URLs, so only the masked form is logged.
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << SecretMask::text(errorText);
    emit errorTextChanged();
}

void NetworkRequest::clearErrorText()
{
    setErrorText(QString());
}

// Progress and counters go back to zero together with the data, so the next download is not
// measured against the old length.
void NetworkRequest::clearResponse()
{
    m_receivedCount = 0;
    m_expectedLength = 0;
    setProgress(0);
    m_responseBytes.clear();
    m_response = QVariant();
    emit responseChanged();
    emit responseTextChanged();
}

void NetworkRequest::setProgress(double progress)
{
    // qFuzzyCompare is relative and fails when one side is 0, which is the usual start value;
    // shifting both by 1 makes it usable over the range 0 to 1.
    if (qFuzzyCompare(1.0 + progress, 1.0 + m_progress))
        return;
    m_progress = progress;
    emit progressChanged();
}

// Picks the overload for the type the value arrived with. The headers are taken as a snapshot
// here, so changing them during the request has no effect on it.
void NetworkRequest::send(const QVariant &body)
{
    m_requestBody = body;
    emit requestBodyChanged();

    QVariantMap headerMap = headers()->json();
    // A cleared key stays in the map without a value: it is no header.
    for (auto it = headerMap.begin(); it != headerMap.end();)
        it = it->isValid() ? std::next(it) : headerMap.erase(it);
    const int type = body.userType();
    // A null QString is kept out of this test and goes to the text branch; both end up sending an
    // empty text.
    if (!body.isValid() || type == QMetaType::Nullptr || (type != QMetaType::QString && body.isNull())) {
        send(QString(), headerMap);
    } else if (type == QMetaType::QString) {
        send(body.toString(), headerMap);
    } else if (type == qMetaTypeId<QJSValue>()) {
        send(body.value<QJSValue>(), headerMap);
    } else if (type == QMetaType::QVariantMap || type == QMetaType::QVariantHash) {
        send(body.toMap(), headerMap);
    } else if (type == QMetaType::Bool || type == QMetaType::Int || type == QMetaType::Double
        || type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong) {
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "UNEXPECTED";
    } else {
        qCWarning(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "TODO";
        qCWarning(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "body:" << body;
    }
}

// The text goes out unchanged as UTF-8 with the current method. issue() passes a body on for POST
// and PUT only, so with GET, HEAD or DELETE the text is dropped.
void NetworkRequest::send(const QString &text, const QVariantMap &headers)
{
    send(m_method, m_url, text.toUtf8(), headers);
}

// Copies the properties of a script object into a map and goes on from there. The map sorts by
// key, so the order in which the script wrote them is lost.
void NetworkRequest::send(const QJSValue &body, const QVariantMap &headers)
{
    if (!body.isObject()) {
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "UNEXPECTED";
        return;
    }
    QVariantMap map;
    QJSValueIterator it(body);
    while (it.hasNext()) {
        it.next();
        map.insert(it.name(), it.value().toVariant());
    }
    send(map, headers);
}

// A single value that starts with the upload prefix turns the whole map into a multipart form.
// Otherwise the pairs are joined as a query: a: "1 2" and b: "x&y" become a=1%202&b=x%26y. POST
// and PUT carry that in the body, the other methods in the URL.
void NetworkRequest::send(const QVariantMap &map, const QVariantMap &headers)
{
    if (!m_uploadPrefix.isEmpty()) {
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            if (it.value().toString().startsWith(m_uploadPrefix, Qt::CaseSensitive)) {
                sendFormData(map, headers);
                return;
            }
        }
    }

    QStringList pairs;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        pairs.append(it.key() + QLatin1Char('=')
            + QString::fromLatin1(it.value().toString().toUtf8().toPercentEncoding()));
    const QString query = pairs.join(QLatin1Char('&'));

    const QString method = m_method.toUpper();
    if (method == QLatin1String("POST") || method == QLatin1String("PUT")) {
        send(method, m_url, query.toUtf8(), headers);
        return;
    }
    // The pairs always follow a "?", also after an existing query.
    const QUrl url(m_url.toString() + QLatin1Char('?') + query, QUrl::TolerantMode);
    // DELETE and HEAD keep their method; whatever else is set goes out as GET.
    if (method == QLatin1String("DELETE") || method == QLatin1String("HEAD"))
        send(method, url, QVariant(), headers);
    else
        send(QStringLiteral("GET"), url, QVariant(), headers);
}

// Builds the multipart body in two passes, text fields first and files after them, then hands the
// form to the common send() as a device. Files are opened here but read only while the upload
// runs.
void NetworkRequest::sendFormData(const QVariantMap &map, const QVariantMap &headers)
{
    // Checked before the old form is released, because a running request would still be reading
    // from it.
    if (m_readyState != ReadyState::ReadyStateInitialized && m_readyState != ReadyState::ReadyStateComplete) {
        qCWarning(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "readyState error";
        setErrorText(QStringLiteral("UNEXPECTED"));
        return;
    }

    releaseFormData();
    m_formData = new NetworkFormData(this);
    connect(m_formData, &NetworkFormData::readProgress, this, &NetworkRequest::onReadProgress);

    // The parts are separated by "--" plus this text, and the last line has "--" at the end as
    // well. The Content-Type header below names it without the leading "--"; the two must agree or
    // the server finds no parts.
    const QByteArray boundary
        = "---------------------------" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
    const QByteArray crlf = "\r\n";

    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QString value = it.value().toString();
        if (!m_uploadPrefix.isEmpty() && value.startsWith(m_uploadPrefix, Qt::CaseSensitive))
            continue;
        m_formData->append("--" + boundary + crlf + "Content-Disposition: form-data; name="
            + quotedFormValue(it.key()) + crlf + crlf + value.toUtf8() + crlf);
    }

    if (!m_uploadPrefix.isEmpty()) {
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            const QString value = it.value().toString();
            if (!value.startsWith(m_uploadPrefix, Qt::CaseSensitive))
                continue;

            // With the prefix "@", the value "@/tmp/a.png;type=image/png;offset=100;size=50" sends
            // bytes 100 to 149 of /tmp/a.png. The first piece is the path; file name and content
            // type are derived from it unless a parameter replaces them.
            const QStringList pieces = value.mid(m_uploadPrefix.size()).split(QLatin1Char(';'));
            const QString path = pieces.first();
            const QFileInfo info(path);
            QString fileName = info.fileName();
            QString contentType = defaultContentType(info.suffix());
            qint64 offset = 0;
            qint64 size = -1;
            // The loop also visits the path itself, which normally matches no parameter and is
            // just logged as skipped. When a parameter occurs twice the last one wins, and a
            // number that cannot be parsed counts as 0.
            for (const QString &piece : pieces) {
                qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "param" << piece;
                if (piece.startsWith(QLatin1String("type="))) {
                    const QString type = piece.mid(5);
                    // A line break would start a header of its own.
                    if (type.contains(QLatin1Char('\r')) || type.contains(QLatin1Char('\n')))
                        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Skipping Parameter" << piece;
                    else
                        contentType = type;
                } else if (piece.startsWith(QLatin1String("filename="))) {
                    fileName = piece.mid(9);
                } else if (piece.startsWith(QLatin1String("offset="))) {
                    offset = piece.mid(7).toLongLong();
                } else if (piece.startsWith(QLatin1String("size="))) {
                    size = piece.mid(5).toLongLong();
                } else {
                    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Skipping Parameter" << piece;
                }
            }

            m_formData->append("--" + boundary + crlf + "Content-Disposition: form-data; name="
                + quotedFormValue(it.key()) + "; filename=" + quotedFormValue(fileName) + crlf
                + "Content-Type: " + contentType.toUtf8() + crlf + crlf);
            if (!m_formData->appendPath(path, offset, size)) {
                // As a send would, so the failure reads like any other finished request.
                m_responseHeaders.clear();
                m_status = 0;
                m_statusText.clear();
                m_abort = false;
                m_responseAttributes.clear();
                emit responseHeadersChanged();
                emit progressChanged();
                clearResponse();
                setErrorCode(0);
                clearErrorText();
                // Passing through the sending state makes the complete state below a change, even
                // when the request was complete before; otherwise listeners would hear nothing.
                setReadyState(ReadyState::ReadyStateSending);
                releaseFormData();
                setErrorCode(-1);
                setErrorText(QStringLiteral("Cannot open %1").arg(path));
                emit error();
                setReadyState(ReadyState::ReadyStateComplete);
                return;
            }
            // The line break after the file's bytes belongs to the next boundary, not to the
            // content.
            m_formData->append(crlf);
        }
    }
    m_formData->append("--" + boundary + "--" + crlf);

    // A copy, in which the form's Content-Type replaces one set by the caller, since only this one
    // carries the boundary.
    QVariantMap formHeaders = headers;
    formHeaders.insert(kContentType, QString::fromLatin1("multipart/form-data; boundary=" + boundary));
    // Only POST and PUT carry a body in issue(), so any method other than PUT is sent as POST.
    const QString method = m_method.compare(QLatin1String("PUT"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("PUT")
        : QStringLiteral("POST");
    send(method, m_url, QVariant::fromValue<QIODevice *>(m_formData), formHeaders);
}

// All overloads end here. Results of the last request are reset and announced first, then the
// state turns to sending, and only after that is the network touched, so listeners do not see old
// data in a new request.
void NetworkRequest::send(
    const QString &method, const QUrl &url, const QVariant &body, const QVariantMap &headers)
{
    if (m_readyState != ReadyState::ReadyStateInitialized && m_readyState != ReadyState::ReadyStateComplete) {
        qCWarning(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "readyState error";
        setErrorText(QStringLiteral("UNEXPECTED"));
        return;
    }

    m_responseHeaders.clear();
    m_status = 0;
    m_statusText.clear();
    m_abort = false;
    m_responseTooLarge = false;
    m_responseDamaged = false;
    m_responseAttributes.clear();
    m_responseFileError.clear();
    emit responseHeadersChanged();
    emit progressChanged();
    clearResponse();
    setErrorCode(0);
    clearErrorText();
    setReadyState(ReadyState::ReadyStateSending);

    m_request = newRequest(url);

    QVariantMap requestHeaders = headers;
    // The form type is the default for every method, also for requests without a body.
    if (!requestHeaders.contains(kContentType))
        requestHeaders.insert(kContentType, QStringLiteral("application/x-www-form-urlencoded"));
    for (auto it = requestHeaders.cbegin(); it != requestHeaders.cend(); ++it)
        m_request->setRawHeader(it.key().toUtf8(), it.value().toString().toUtf8());

    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        delete m_reply;
    }

    // Reported like a finished request, with error() before the complete state, so callers need no
    // separate path for it.
    if (!m_manager) {
        qCWarning(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "No network access manager";
        m_request.reset();
        setErrorCode(-1);
        setErrorText(QStringLiteral("No network access manager"));
        emit error();
        setReadyState(ReadyState::ReadyStateComplete);
        return;
    }

    // Method, body and content type are remembered because a 307 or 308 redirect has to repeat the
    // request as it was sent.
    m_sentMethod = method.toUpper();
    m_sentBody = body;
    m_sentContentType = requestHeaders.value(kContentType).toString().toUtf8();
    m_redirectCount = 0;
    // The result tells whether compressed content is to be inflated by this class;
    // decodesContent() and receive() depend on it for this one request.
    m_decodeContent = ContentDecoder::prepare(*m_request);
    QNetworkReply *reply = issue(m_sentMethod, body);
    if (!reply) {
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "UNEXPECTED";
        return;
    }
    attachReply(reply);
}

// Starts m_request with the given method, so the caller must have built that first. Bytes and
// devices are the two body forms it accepts for POST and PUT, an invalid body counting as empty
// bytes; any other body yields null.
QNetworkReply *NetworkRequest::issue(const QString &method, const QVariant &body)
{
    if (method == QLatin1String("POST") || method == QLatin1String("PUT")) {
        const bool post = method == QLatin1String("POST");
        if (!body.isValid() || body.userType() == QMetaType::QByteArray) {
            const QByteArray bytes = body.toByteArray();
            return post ? m_manager->post(*m_request, bytes) : m_manager->put(*m_request, bytes);
        }
        if (auto device = qobject_cast<QIODevice *>(body.value<QObject *>())) {
            // On a repeated request the device has already been read to its end; the rewind makes
            // the body go out whole again.
            device->seek(0);
            return post ? m_manager->post(*m_request, device) : m_manager->put(*m_request, device);
        }
        return nullptr;
    }
    if (method == QLatin1String("HEAD"))
        return m_manager->head(*m_request);
    if (method == QLatin1String("DELETE"))
        return m_manager->deleteResource(*m_request);
    return m_manager->get(*m_request);
}

// Each reply gets a new decoder, made at its first block, as a redirect target may use another
// encoding. Finishing is not connected here: it arrives through the manager's signal.
void NetworkRequest::attachReply(QNetworkReply *reply)
{
    m_reply = reply;
    m_decoder.reset();
    reply->setReadBufferSize(kReplyBufferSize);
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { handleReadyRead(reply); });
}

void NetworkRequest::handleReadyRead(QNetworkReply *reply)
{
    // A signal from a reply that has been replaced must not touch the state of the current one.
    if (reply != m_reply)
        return;

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_status = status;
    if (m_abort) {
        // The abort makes the manager report the reply as finished, and onFinished() completes the
        // request.
        reply->abort();
        return;
    }
    // The body of a redirect is read and thrown away: kept, it would stand in front of the real
    // response. Status text, headers and state wait for the final reply as well.
    if (m_followRedirects && isRedirect(status)) {
        reply->readAll();
        return;
    }

    // True for the first block only, since the state changes inside. Headers are thus published
    // once, before any body data.
    if (m_readyState != ReadyState::ReadyStateProcessing) {
        m_statusText = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toString()
            + QLatin1Char(' ') + reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        m_responseHeaders.clear();
        // The compressed length says nothing of the response; Qt leaves it out when it inflates.
        const bool decoding = decodesContent(reply);
        const QList<QNetworkReply::RawHeaderPair> pairs = reply->rawHeaderPairs();
        for (const auto &pair : pairs) {
            if (!decoding || pair.first.compare("Content-Length", Qt::CaseInsensitive) != 0)
                m_responseHeaders.insert(QString::fromUtf8(pair.first), QString::fromUtf8(pair.second));
        }
        emit responseHeadersChanged();
        setReadyState(ReadyState::ReadyStateProcessing);
    }

    // 0 means the length is unknown. appendResponse() then reports no progress, and the bound is
    // checked only as data accumulates.
    m_expectedLength
        = decodesContent(reply) ? 0 : reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    // A declared length beyond the bound fails before any of it is read.
    if (m_responsePath.isEmpty() && m_expectedLength > kMaximumResponseSize) {
        refuseResponse();
        return;
    }
    receive(reply, reply->readAll());
}

// True when this class must inflate the reply itself: it was set up to do so and the server did
// use an encoding.
bool NetworkRequest::decodesContent(const QNetworkReply *reply) const
{
    return m_decodeContent && ContentDecoder(reply->rawHeader("Content-Encoding")).isEncoded();
}

// A block of the body as it came over the wire: inflated here when it is compressed, each piece
// counted against the bound as it comes out.
void NetworkRequest::receive(QNetworkReply *reply, const QByteArray &block)
{
    // Blocks that still arrive after a refusal or damage are ignored, so the cleared buffer stays
    // empty.
    if (m_responseTooLarge || m_responseDamaged)
        return;
    // Made on arrival of data, when the reply's headers are known. Without own decoding it gets an
    // empty encoding, so both cases take the same path.
    if (!m_decoder) {
        m_decoder = std::make_unique<ContentDecoder>(
            m_decodeContent ? reply->rawHeader("Content-Encoding") : QByteArray());
    }
    // One small block can inflate to many pieces, so the bound is looked at after each one instead
    // of after the whole block.
    m_decoder->decode(block, [this](const QByteArray &piece) {
        appendResponse(piece);
        return !m_responseTooLarge;
    });
    if (m_decoder->isDamaged() && !m_responseDamaged) {
        qCWarning(FRAMEWORK_NETWORK) << Q_FUNC_INFO
                                     << "Compressed response damaged:" << SecretMask::url(reply->url());
        // The flag has to be set before the abort, because abort() can run onFinished() from
        // within this call, and that reads the flag to choose the error.
        m_responseDamaged = true;
        m_responseBytes.clear();
        emit responseTextChanged();
        reply->abort();
    }
}

// Opens the response file with the first bytes that arrive, so a response without a body creates
// no file and leaves an existing one alone.
void NetworkRequest::appendResponse(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;

    if (!m_responsePath.isEmpty() && !m_responseFile) {
        const QString path = FileUtility::resolvedPath(m_responsePath, true);
        // ReadWrite does not truncate: a shorter response written over a longer old file would
        // leave the old tail behind it.
        if (QFile::exists(path))
            QFile::remove(path);
        auto file = new QFile(path, this);
        if (file->open(QIODevice::ReadWrite)) {
            m_responseFile = file;
        } else {
            delete file;
            // Kept aside for onFinished(), which sets the error text anew. The bytes go to memory
            // from here on, where the size bound applies.
            m_responseFileError = QStringLiteral("Cannot open ") + path;
            setErrorText(m_responseFileError);
        }
    }

    if (m_responseFile) {
        m_responseFile->write(bytes);
    } else if (m_responseBytes.size() + qint64(bytes.size()) > kMaximumResponseSize) {
        refuseResponse();
        return;
    } else {
        m_responseBytes.append(bytes);
    }
    m_receivedCount += bytes.size();
    emit responseTextChanged();
    // Downloading fills the second half of the progress: 250 of 1000 bytes give 0.5 + 0.5 * 0.25 =
    // 0.625.
    if (m_expectedLength > 0)
        setProgress(0.5 + 0.5 * static_cast<double>(m_receivedCount) / m_expectedLength);
}

// Reached from a declared length as well as from counted bytes; the first call wins. The flag
// comes before the abort so that onFinished(), which may run inside it, reports the size and not a
// cancelled operation.
void NetworkRequest::refuseResponse()
{
    if (m_responseTooLarge)
        return;
    qCWarning(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Response larger than" << kMaximumResponseSize
                                 << "bytes:" << SecretMask::url(m_reply ? m_reply->url() : m_url);
    m_responseTooLarge = true;
    m_responseBytes.clear();
    emit responseTextChanged();
    // Finishes the reply, which reports the refusal.
    if (m_reply)
        m_reply->abort();
}

// Uploading fills the first half of the progress, so a form sent completely stands at 0.5. For
// uploads this is also the place where a pending abort takes effect.
void NetworkRequest::onReadProgress(double progress)
{
    setProgress(progress * 0.5);
    if (m_abort && m_formData) {
        m_formData->stop();
        // The form is being read from inside the reply: abort once that call has returned.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Tested again because the reply may have finished before the queued call runs.
                if (m_reply)
                    m_reply->abort();
            },
            Qt::QueuedConnection);
    }
}

bool NetworkRequest::isOwnOrigin(const QUrl &url) const
{
    return url.scheme().compare(m_url.scheme(), Qt::CaseInsensitive) == 0
        && url.host().compare(m_url.host(), Qt::CaseInsensitive) == 0
        && defaultPort(url) == defaultPort(m_url);
}

// Leaving the authenticator untouched is the way to decline: Qt then finishes the reply with an
// authentication error. Credentials are written into it only when they are new for this host and
// the reply is from the request's own origin.
void NetworkRequest::onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator)
{
    if (reply != m_reply)
        return;
    // A filled authenticator is a refused attempt: ours, so the request fails rather than asking for
    // ever, or an earlier one the manager kept for the host, which gives way to the credentials now set.
    if (!authenticator->user().isEmpty() || !authenticator->password().isEmpty()) {
        // With credentials set that differ from the refused ones, the challenge is answered once
        // more; if those are refused too, the next call finds them equal and gives up.
        const bool ours = authenticator->user() == m_user && authenticator->password() == m_password;
        if (ours || (m_user.isEmpty() && m_password.isEmpty())) {
            qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Clearing invalid authenticator";
            return;
        }
    }
    // The credentials belong to the request's own address; a redirect elsewhere does not get them.
    if (!isOwnOrigin(reply->url())) {
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "Not answering a challenge of another origin:"
                                   << SecretMask::url(reply->url());
        return;
    }
    if (!m_user.isEmpty())
        authenticator->setUser(m_user);
    if (!m_password.isEmpty())
        authenticator->setPassword(m_password);
    if (!m_realm.isEmpty())
        authenticator->setRealm(m_realm);
}

// Carries over the attributes but no headers. send() adds the caller's headers itself, while
// followRedirect() adds at most the content type, so the caller's other headers are not sent to a
// redirect target.
std::unique_ptr<QNetworkRequest> NetworkRequest::newRequest(const QUrl &url) const
{
    auto request = std::make_unique<QNetworkRequest>(url);
    for (auto it = m_requestAttributes.cbegin(); it != m_requestAttributes.cend(); ++it)
        request->setAttribute(static_cast<QNetworkRequest::Attribute>(it.key()), it.value());
    // The manager keeps a connection open for the next request to the same host, and a connection
    // whose certificate was once ignored is not checked again. The verify name is part of the key the
    // manager pools connections by, so naming the host (which verifies exactly as the default does)
    // keeps the connections of requests that ignore errors apart from those of requests that do not.
    if (m_ignoreSslErrors && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        request->setPeerVerifyName(url.host());
    return request;
}

// Ignoring has to happen during this signal, as Qt fails the connection when the handler returns
// without it. The errors are passed on as plain maps in either case, under a different signal.
void NetworkRequest::onSslErrors(QNetworkReply *reply, const QList<QSslError> &errors)
{
    if (reply != m_reply)
        return;
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << errors;
    QVariantList list;
    for (const QSslError &sslError : errors)
        list.append(exportSslError(sslError));
    if (m_ignoreSslErrors) {
        reply->ignoreSslErrors();
        emit sslErrorsIgnored(list);
    } else {
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << list;
        emit sslErrors(list);
    }
}

// Replaces the finished reply with one for the new address. False means nothing was replaced and
// the caller goes on to complete the request with this reply.
bool NetworkRequest::followRedirect(QNetworkReply *reply, int status)
{
    QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "url: " << SecretMask::url(reply->url());
    qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "redirectUrl: " << SecretMask::url(target);
    if (target.isEmpty())
        return false;
    // "Location: /b" arrives as a relative URL.
    target = reply->url().resolved(target);
    // A server must not turn the request into a read of a local file or another protocol.
    const QString scheme = target.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        // Remembered so that onFinished() can report a refusal instead of presenting the redirect
        // page as a normal response.
        m_refusedRedirect = target;
        return false;
    }

    // Detached first so that no late signal arrives, and deleted later because this runs inside a
    // signal about that very reply.
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();
    m_reply = nullptr;
    ++m_redirectCount;

    // issue() and get() below work on this object, so it must point to the target before either is
    // called.
    m_request = newRequest(target);
    m_decodeContent = ContentDecoder::prepare(*m_request);

    QNetworkReply *next = nullptr;
    if (status == 307 || status == 308) {
        // These repeat the request as it was: same method, same body, same content type.
        if (!m_sentContentType.isEmpty())
            m_request->setRawHeader(kContentType.toUtf8(), m_sentContentType);
        next = issue(m_sentMethod, m_sentBody);
    }
    // 301, 302 and 303 go on as a GET without body, whatever was sent at first. A 307 or 308 gets
    // here only when its body could not be issued again.
    if (!next)
        next = m_manager->get(*m_request);
    attachReply(next);
    return true;
}

// The common end of every reply, whether it succeeded, failed or was aborted. Redirects leave
// early, with the request still running.
void NetworkRequest::onFinished(QNetworkReply *reply)
{
    if (!reply || reply != m_reply)
        return;

    bool tooManyRedirects = false;
    m_refusedRedirect.clear();
    const int statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An abort must win over a redirect, or the request would start again after it was called off.
    if (m_followRedirects && !m_abort && isRedirect(statusAttribute)
        && reply->error() == QNetworkReply::NoError) {
        if (m_redirectCount < kMaximumRedirects) {
            // Only a redirect that names a target counts as one too many; without a target the
            // reply is taken as the final response.
            if (followRedirect(reply, statusAttribute))
                return;
        } else if (!reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl().isEmpty()) {
            tooManyRedirects = true;
        }
    }
    const bool refusedRedirect = !m_refusedRedirect.isEmpty();

    m_expectedLength
        = decodesContent(reply) ? 0 : reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    setProgress(1);
    // Bytes may still be waiting since the last readyRead. Reading them can itself break the bound
    // or reveal damage, so the flags are tested again below and must not be evaluated before this
    // point.
    if (!m_abort && !m_responseTooLarge && !m_responseDamaged && !tooManyRedirects && !refusedRedirect)
        receive(reply, reply->readAll());

    // The request's own reasons come before the reply's error: after an abort made here the reply
    // only says that the operation was cancelled.
    if (m_responseTooLarge) {
        setErrorCode(QNetworkReply::UnknownContentError);
        setErrorText(
            QStringLiteral("Response larger than %1 bytes, the most kept in memory: set responsePath "
                           "to receive it into a file")
                .arg(kMaximumResponseSize));
    } else if (m_responseDamaged) {
        setErrorCode(QNetworkReply::ProtocolFailure);
        setErrorText(QStringLiteral("Response damaged: its %1 compressed data cannot be read")
                         .arg(QString::fromLatin1(reply->rawHeader("Content-Encoding"))));
    } else if (tooManyRedirects) {
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "url: " << SecretMask::url(reply->url());
        setErrorCode(QNetworkReply::TooManyRedirectsError);
        setErrorText(QStringLiteral("Too many redirects: stopped after %1").arg(kMaximumRedirects));
    } else if (refusedRedirect) {
        setErrorCode(QNetworkReply::InsecureRedirectError);
        setErrorText(QStringLiteral("Redirect refused: %1").arg(SecretMask::url(m_refusedRedirect)));
    } else if (reply->error() != QNetworkReply::NoError) {
        setErrorCode(reply->error());
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "url: " << SecretMask::url(reply->url());
        qCDebug(FRAMEWORK_NETWORK) << Q_FUNC_INFO << "systemProxy: "
                                   << QNetworkProxyFactory::systemProxyForQuery(
                                          QNetworkProxyQuery(reply->url()));
        // Qt names the URL in its error texts; the credentials in it stay out.
        setErrorText(SecretMask::text(reply->errorString()));
    } else {
        setErrorCode(0);
        // The data is all there, in memory instead of the file: say so rather than nothing.
        setErrorText(m_responseFileError);
    }

    // Copied while the reply still exists; attribute() serves them from here afterwards.
    // Attributes the reply does not have get no entry.
    m_responseAttributes.clear();
    for (int value = QNetworkRequest::HttpStatusCodeAttribute;
         value <= QNetworkRequest::OriginalContentLengthAttribute; ++value) {
        if (value == 14 || value == 15 || value == 16)
            continue;
        const QVariant attributeValue = reply->attribute(static_cast<QNetworkRequest::Attribute>(value));
        if (attributeValue.isValid())
            m_responseAttributes.insert(static_cast<Attribute>(value), attributeValue);
    }

    // The reply, request and form are let go before any of the signals below, so a listener that
    // sends again on completion does not meet leftovers of this request.
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();
    m_reply = nullptr;
    m_request.reset();
    releaseFormData();
    // For an upload this holds a pointer to the form that was just released.
    m_sentBody = QVariant();

    // The file is closed before listeners hear of completion, so they can open it at once. After
    // an abort the partial file is removed. The response property stays empty for a file.
    if (m_responseFile) {
        m_responseFile->flush();
        m_responseFile->close();
        const QString path = m_responseFile->fileName();
        delete m_responseFile;
        m_responseFile = nullptr;
        if (m_abort)
            QFile::remove(path);
    } else {
        m_response = m_abort || m_responseTooLarge || m_responseDamaged
            ? QVariant()
            : decodeResponse(m_responseBytes, m_responseType);
        emit responseChanged();
    }

    // error() comes before the complete state, so a handler of the latter can rely on the error
    // having been announced.
    if (m_errorCode != 0)
        emit error();
    setReadyState(ReadyState::ReadyStateComplete);
}

// clear() closes the files right away. The device itself is deleted later, as one of its own
// signals may still be on the call stack.
void NetworkRequest::releaseFormData()
{
    if (!m_formData)
        return;
    disconnect(m_formData, nullptr, this, nullptr);
    m_formData->clear();
    m_formData->deleteLater();
    m_formData = nullptr;
}

// Turns the raw bytes into the value of the response property; the type is compared without regard
// to case. No type means text, and an unknown one gives an invalid value while the bytes stay
// readable through responseText().
QVariant NetworkRequest::decodeResponse(const QByteArray &bytes, const QString &responseType)
{
    const QString type = responseType.toLower();
    if (type == QLatin1String("json")) {
        const bool convertNulls
            = QString::fromUtf8(bytes).contains(QLatin1String("null"), Qt::CaseInsensitive);
        return JsonUtility::toVariant(bytes, convertNulls);
    }
    if (type == QLatin1String("base64"))
        return QString::fromLatin1(bytes.toBase64());
    if (type.isEmpty() || type == QLatin1String("text"))
        return QString::fromUtf8(bytes);
    return QVariant();
}

// The suffix is matched without regard to case, so "PNG" gives image/png. An unknown or missing
// suffix falls back to application/octet-stream, meaning plain bytes.
QString NetworkRequest::defaultContentType(const QString &suffix)
{
    static const QHash<QString, QString> types {
        { QStringLiteral("png"), QStringLiteral("image/png") },
        { QStringLiteral("jpg"), QStringLiteral("image/jpeg") },
        { QStringLiteral("jpeg"), QStringLiteral("image/jpeg") },
        { QStringLiteral("jfif"), QStringLiteral("image/jpeg") },
        { QStringLiteral("gif"), QStringLiteral("image/gif") },
        { QStringLiteral("tif"), QStringLiteral("image/tiff") },
        { QStringLiteral("tiff"), QStringLiteral("image/tiff") },
        { QStringLiteral("txt"), QStringLiteral("text/plain") },
        { QStringLiteral("csv"), QStringLiteral("text/plain") },
        { QStringLiteral("zip"), QStringLiteral("application/zip") },
        { QStringLiteral("mp3"), QStringLiteral("audio/basic") },
        { QStringLiteral("mpeg"), QStringLiteral("audio/basic") },
        { QStringLiteral("xml"), QStringLiteral("text/xml") },
        { QStringLiteral("wav"), QStringLiteral("audio/wav") },
    };
    return types.value(suffix.toLower(), QStringLiteral("application/octet-stream"));
}
