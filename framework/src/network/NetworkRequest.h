/*
 * Declares an HTTP request object that QML sets up, sends and watches through properties and
 * change signals, with extra send forms for C++ callers. Settings are kept in members until a send
 * turns them into a QNetworkRequest and a reply on a manager held only by a guarded pointer. The
 * reply's data, TLS errors, login challenges and end come back through the private handlers, and
 * the getters read the status, error, response and progress members. What was last sent is kept as
 * well, because a redirect may have to repeat it.
 */
#pragma once

#include <QByteArray>
#include <QJSValue>
#include <QMap>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSslCertificate>
#include <QSslError>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <memory>

// A forward declaration is enough for the pointers below, but std::unique_ptr needs the complete
// type where it deletes its object, so the source file that defines the destructor must include
// the decoder's header.
class ContentDecoder;
class QAuthenticator;
class QFile;
class QNetworkAccessManager;
class NetworkFormData;
class NetworkRequestHeaders;

// Map forms of TLS errors and certificates, as handed to QML.
QVariantMap exportSslError(const QSslError &error);
QVariantMap exportSslCertificate(const QSslCertificate &certificate);
QVariantList exportStringList(const QStringList &list);

// An HTTP request for QML, shaped after XMLHttpRequest. It runs on its QML engine's shared network
// access manager, follows redirects itself, and decodes the finished response.
class NetworkRequest : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString method READ method WRITE setMethod NOTIFY methodChanged)
    Q_PROPERTY(NetworkRequestHeaders *headers READ headers CONSTANT)
    Q_PROPERTY(
        bool followRedirects READ followRedirects WRITE setFollowRedirects NOTIFY followRedirectsChanged)
    Q_PROPERTY(
        bool ignoreSslErrors READ ignoreSslErrors WRITE setIgnoreSslErrors NOTIFY ignoreSslErrorsChanged)
    // A map value that starts with this marks a file to upload; empty turns uploads off.
    Q_PROPERTY(QString uploadPrefix READ uploadPrefix WRITE setUploadPrefix NOTIFY uploadPrefixChanged)
    Q_PROPERTY(ReadyState readyState READ readyState WRITE setReadyState NOTIFY readyStateChanged)
    Q_PROPERTY(int status READ status NOTIFY readyStateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY readyStateChanged)
    Q_PROPERTY(int errorCode READ errorCode NOTIFY errorCodeChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(QVariant requestBody READ requestBody NOTIFY requestBodyChanged)
    // "json", "base64", "text" or empty (text); anything else keeps only responseText.
    Q_PROPERTY(QString responseType READ responseType WRITE setResponseType NOTIFY responseTypeChanged)
    Q_PROPERTY(QVariantMap responseHeaders READ responseHeaders NOTIFY responseHeadersChanged)
    // A file that receives the response instead of memory.
    Q_PROPERTY(QString responsePath READ responsePath WRITE setResponsePath NOTIFY responsePathChanged)
    Q_PROPERTY(QString responseText READ responseText NOTIFY responseTextChanged)
    Q_PROPERTY(QVariant response READ response NOTIFY responseChanged)
    // 0 to 0.5 while uploading a form, 0.5 to 1 while downloading a response of known length.
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(QString user READ user WRITE setUser NOTIFY userChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString realm READ realm WRITE setRealm NOTIFY realmChanged)

public:
    // Two sets of names share the values 0 to 4, so ReadyStateSending and HEADERS_RECEIVED are
    // both 2 and compare equal. A switch may name only one of each pair, since duplicate case
    // values do not compile.
    enum class ReadyState {
        ReadyStateUninitialized = 0,
        ReadyStateInitialized = 1,
        ReadyStateSending = 2,
        ReadyStateProcessing = 3,
        ReadyStateComplete = 4,
        UNSENT = 0,
        OPENED = 1,
        HEADERS_RECEIVED = 2,
        LOADING = 3,
        DONE = 4,
    };
    Q_ENUM(ReadyState)

    enum StatusCode {
        // The enum is unscoped, so its names compare directly with the int that status() returns.
        // That int can also hold a code that has no name here.
        StatusCodeContinue = 100,
        StatusCodeSwitchingProtocols = 101,
        StatusCodeOK = 200,
        StatusCodeCreated = 201,
        StatusCodeAccepted = 202,
        StatusCodeNonAuthoritativeInformation = 203,
        StatusCodeNoContent = 204,
        StatusCodeResetContent = 205,
        StatusCodePartialContent = 206,
        StatusCodeMultipleChoices = 300,
        StatusCodeMovedPermanently = 301,
        StatusCodeFound = 302,
        StatusCodeSeeOther = 303,
        StatusCodeNotModified = 304,
        StatusCodeUseProxy = 305,
        // 308 has no enumerator, although it repeats a request just as 307 does, so code that
        // tests for it has to use the number.
        StatusCodeTemporaryRedirect = 307,
        StatusCodeBadRequest = 400,
        StatusCodeUnauthorized = 401,
        StatusCodePaymentRequired = 402,
        StatusCodeForbidden = 403,
        StatusCodeNotFound = 404,
        StatusCodeMethodNotAllowed = 405,
        StatusCodeNotAcceptable = 406,
        StatusCodeProxyAuthenticationRequired = 407,
        StatusCodeRequestTimeout = 408,
        StatusCodeConflict = 409,
        StatusCodeGone = 410,
        StatusCodeLengthRequired = 411,
        StatusCodePreconditionFailed = 412,
        StatusCodeRequestEntityTooLarge = 413,
        StatusCodeRequestURITooLong = 414,
        StatusCodeUnsupportedMediaType = 415,
        StatusCodeRequestedRangeNotSuitable = 416,
        StatusCodeExpectationFailed = 417,
        StatusCodeInternalServerError = 500,
        StatusCodeNotImplemented = 501,
        StatusCodeBadGateway = 502,
        StatusCodeServiceUnavailable = 503,
        StatusCodeGatewayTimeout = 504,
        StatusCodeHTTPVersionNotSupported = 505,
    };
    Q_ENUM(StatusCode)

    enum class Attribute {
        // Qt's own attributes count up from 0, so -1 cannot collide with one of them.
        Unknown = -1,
        // The values are taken from Qt's enum, so a cast between the two types keeps the meaning.
        // A new entry must take its value from there too.
        HttpStatusCodeAttribute = QNetworkRequest::HttpStatusCodeAttribute,
        HttpReasonPhraseAttribute = QNetworkRequest::HttpReasonPhraseAttribute,
        RedirectionTargetAttribute = QNetworkRequest::RedirectionTargetAttribute,
        ConnectionEncryptedAttribute = QNetworkRequest::ConnectionEncryptedAttribute,
        CacheLoadControlAttribute = QNetworkRequest::CacheLoadControlAttribute,
        CacheSaveControlAttribute = QNetworkRequest::CacheSaveControlAttribute,
        SourceIsFromCacheAttribute = QNetworkRequest::SourceIsFromCacheAttribute,
        DoNotBufferUploadDataAttribute = QNetworkRequest::DoNotBufferUploadDataAttribute,
        HttpPipeliningAllowedAttribute = QNetworkRequest::HttpPipeliningAllowedAttribute,
        HttpPipeliningWasUsedAttribute = QNetworkRequest::HttpPipeliningWasUsedAttribute,
        CustomVerbAttribute = QNetworkRequest::CustomVerbAttribute,
        CookieLoadControlAttribute = QNetworkRequest::CookieLoadControlAttribute,
        AuthenticationReuseAttribute = QNetworkRequest::AuthenticationReuseAttribute,
        CookieSaveControlAttribute = QNetworkRequest::CookieSaveControlAttribute,
        BackgroundRequestAttribute = QNetworkRequest::BackgroundRequestAttribute,
        SpdyAllowedAttribute = QNetworkRequest::SpdyAllowedAttribute,
        SpdyWasUsedAttribute = QNetworkRequest::SpdyWasUsedAttribute,
        EmitAllUploadProgressSignalsAttribute = QNetworkRequest::EmitAllUploadProgressSignalsAttribute,
        // Qt 5.15 names these three differently now; the values are the same.
        FollowRedirectsAttribute = 21,
        HTTP2AllowedAttribute = QNetworkRequest::Http2AllowedAttribute,
        HTTP2WasUsedAttribute = QNetworkRequest::Http2WasUsedAttribute,
        OriginalContentLengthAttribute = QNetworkRequest::OriginalContentLengthAttribute,
        RedirectPolicyAttribute = QNetworkRequest::RedirectPolicyAttribute,
        Http2DirectAttribute = QNetworkRequest::Http2DirectAttribute,
        // Qt leaves the codes from User to UserMax to applications, so a value in this range need
        // not have a name in this enum.
        User = QNetworkRequest::User,
        UserMax = QNetworkRequest::UserMax,
    };
    Q_ENUM(Attribute)

    // Redirects followed for one send before it fails with TooManyRedirectsError.
    static constexpr int kMaximumRedirects = 50;
    // The most a response kept in memory may hold, counted as it inflates when it comes compressed; a
    // larger one fails with UnknownContentError. A response received into responsePath has no bound.
    static constexpr qint64 kMaximumResponseSize = 64 * 1024 * 1024;

    explicit NetworkRequest(QObject *parent = nullptr);
    // Defined out of line because m_decoder's type is incomplete here; a destructor defaulted in
    // this header would not compile wherever it was instantiated.
    ~NetworkRequest() override;

    // The QML engine calls this before it assigns the declared properties and componentComplete
    // after them, so only the latter can rely on the initial values. An object made directly in
    // C++ gets neither call from an engine.
    void classBegin() override;
    void componentComplete() override;

    void setNetworkAccessManager(QNetworkAccessManager *manager);
    // May return null: before a manager is set, and again once the manager has been destroyed.
    QNetworkAccessManager *networkAccessManager() const { return m_manager; }

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    QString method() const { return m_method; }
    void setMethod(const QString &method);
    // The property is CONSTANT, so QML does not watch it for changes. The same object must
    // therefore be returned for the whole life of the request, even though m_headers starts out
    // null.
    NetworkRequestHeaders *headers();
    bool followRedirects() const { return m_followRedirects; }
    void setFollowRedirects(bool followRedirects);
    bool ignoreSslErrors() const { return m_ignoreSslErrors; }
    void setIgnoreSslErrors(bool ignoreSslErrors);
    QString uploadPrefix() const { return m_uploadPrefix; }
    void setUploadPrefix(const QString &uploadPrefix);
    ReadyState readyState() const { return m_readyState; }
    void setReadyState(ReadyState readyState);
    // There is no signal of its own: bindings read it again on readyStateChanged, so a new status
    // has to be stored before that signal goes out. The same holds for statusText.
    int status() const { return m_status; }
    QString statusText() const { return m_statusText; }
    int errorCode() const { return m_errorCode; }
    QString errorText() const { return m_errorText; }
    QVariant requestBody() const { return m_requestBody; }
    QString responseType() const { return m_responseType; }
    void setResponseType(const QString &responseType);
    QVariantMap responseHeaders() const { return m_responseHeaders; }
    QString responsePath() const { return m_responsePath; }
    void setResponsePath(const QString &responsePath);
    QString responseText() const;
    QVariant response() const { return m_response; }
    double progress() const { return m_progress; }
    QString user() const { return m_user; }
    void setUser(const QString &user);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    QString realm() const { return m_realm; }
    void setRealm(const QString &realm);

    Q_INVOKABLE void abort();
    Q_INVOKABLE void open(const QString &method, const QUrl &url, bool async = true);
    // The other send forms are not invokable, so this is the one QML reaches. C++ calls with one
    // argument land here too, because the others require headers: a lone QVariantMap is wrapped in
    // a QVariant.
    Q_INVOKABLE void send(const QVariant &body = QVariant());
    Q_INVOKABLE void setAttribute(Attribute attribute, const QVariant &value);
    Q_INVOKABLE QVariant attribute(Attribute attribute, bool checkResponse = false) const;

    // The body forms, for framework code. `body` of the core send: none, bytes or a QIODevice pointer.
    void send(const QString &method, const QUrl &url, const QVariant &body, const QVariantMap &headers);
    // Pass a real QString: a bare string literal converts equally well to QString and QJSValue,
    // which leaves the overload ambiguous.
    void send(const QString &text, const QVariantMap &headers);
    void send(const QJSValue &body, const QVariantMap &headers);
    void send(const QVariantMap &map, const QVariantMap &headers);
    void sendFormData(const QVariantMap &map, const QVariantMap &headers);

    bool checkReadyState();
    // The code and the text have separate setters and signals, so a handler of one change may
    // still see the other's old value.
    void setErrorCode(int errorCode);
    void setErrorText(const QString &errorText);
    void clearErrorText();
    void clearResponse();
    void appendResponse(const QByteArray &bytes);
    void handleReadyRead(QNetworkReply *reply);

    static QString defaultContentType(const QString &suffix);
    // The finished response by its type: "json", "base64", "text" or empty; any other type gives none.
    static QVariant decodeResponse(const QByteArray &bytes, const QString &responseType);

signals:
    void urlChanged();
    void methodChanged();
    void followRedirectsChanged();
    void ignoreSslErrorsChanged();
    void uploadPrefixChanged();
    void readyStateChanged();
    void errorCodeChanged();
    void errorTextChanged();
    void requestBodyChanged();
    void responseTypeChanged();
    void responseHeadersChanged();
    void responsePathChanged();
    void responseTextChanged();
    void responseChanged();
    void progressChanged();
    void userChanged();
    void passwordChanged();
    void realmChanged();
    // Carries no arguments, so a handler has to read errorCode and errorText, which must be set
    // before this is emitted.
    void error();
    // The errors travel as a QVariant because QML cannot read a QList of QSslError; exportSslError
    // gives the map form of one error.
    void sslErrors(const QVariant &errors);
    void sslErrorsIgnored(const QVariant &errors);

private:
    // The parameters match the manager's authenticationRequired signal, which fires for each
    // request on a shared manager, so the reply has to be compared with this object's own. The
    // authenticator must be filled in before the handler returns, which rules out a queued
    // connection. Qt asks again when the server rejects the credentials, and leaving the
    // authenticator untouched then lets the request fail.
    void onAuthenticationRequired(QNetworkReply *reply, QAuthenticator *authenticator);
    // As with authentication, the reply tells whose errors these are. Qt goes on with the
    // handshake only if ignoreSslErrors is called on the reply during the signal, so the decision
    // cannot be put off.
    void onSslErrors(QNetworkReply *reply, const QList<QSslError> &errors);
    // A reply must not be deleted directly while its finished signal is being delivered;
    // deleteLater is the way to dispose of it here.
    void onFinished(QNetworkReply *reply);
    void onReadProgress(double progress);
    void setProgress(double progress);
    bool followRedirect(QNetworkReply *reply, int status);
    void refuseResponse();
    void receive(QNetworkReply *reply, const QByteArray &block);
    // Qt inflates a body itself only when the application did not set Accept-Encoding, so this
    // choice must agree with the request's headers: inflating twice fails, and not at all leaves
    // compressed bytes.
    bool decodesContent(const QNetworkReply *reply) const;
    // QNetworkAccessManager leaves deleting a finished reply to its user, so whoever takes this
    // result must see that it is disposed of.
    QNetworkReply *issue(const QString &method, const QVariant &body);
    std::unique_ptr<QNetworkRequest> newRequest(const QUrl &url) const;
    void attachReply(QNetworkReply *reply);
    // Data being uploaded must outlive the reply that reads it, so the form may go only when no
    // running reply, nor a redirect that repeats the body, still needs it.
    void releaseFormData();
    bool isOwnOrigin(const QUrl &url) const;

    QPointer<QNetworkAccessManager> m_manager;
    std::unique_ptr<QNetworkRequest> m_request;
    // Becomes null by itself when the reply is deleted, so it needs a check after anything that
    // may have run the event loop.
    QPointer<QNetworkReply> m_reply;
    QString m_method = QStringLiteral("GET");
    NetworkRequestHeaders *m_headers = nullptr;
    QUrl m_url;
    // Starts false although open defaults its async argument to true, so the value differs before
    // and after a plain open call.
    bool m_async = false;
    ReadyState m_readyState = ReadyState::ReadyStateUninitialized;
    int m_errorCode = 0;
    QString m_errorText;
    bool m_followRedirects = true;
    bool m_ignoreSslErrors = false;
    // 64 bits wide because a response received into a file is unbounded and may pass the 2 GiB an
    // int can count.
    qint64 m_receivedCount = 0;
    // Starts at 0, so it has to be tested before the received count is divided by it.
    qint64 m_expectedLength = 0;
    int m_status = 0;
    QString m_statusText;
    QVariant m_requestBody;
    double m_progress = 0;
    QString m_responseType;
    QVariantMap m_responseHeaders;
    // With the bound of 64 * 1024 * 1024, or 67,108,864 bytes, the size stays well within the int
    // that a Qt 5 QByteArray uses.
    QByteArray m_responseBytes;
    QString m_responsePath;
    // QFile buffers its writes, so the file holds the complete response only after a flush or
    // close.
    QFile *m_responseFile = nullptr;
    QString m_responseFileError;
    // Holds the decoded value, so reading the response property does not decode the bytes again.
    QVariant m_response;
    // With this default, the value "@a.png" marks a file while "a.png" is an ordinary value.
    QString m_uploadPrefix = QStringLiteral("@");
    // Aborting a QNetworkReply also makes it emit finished, so that signal alone does not tell a
    // cancelled request from one that ran to its end.
    bool m_abort = false;
    // The response outgrew memory's bound: its reply was aborted and what it sent dropped.
    bool m_responseTooLarge = false;
    // The request asked for compressed answers itself, so the reply's body is inflated here, by
    // m_decoder (made at the reply's first data); damaged compressed data fails the request.
    bool m_decodeContent = false;
    std::unique_ptr<ContentDecoder> m_decoder;
    bool m_responseDamaged = false;
    NetworkFormData *m_formData = nullptr;
    QString m_user;
    QString m_password;
    QString m_realm;
    // QMap orders its keys with operator<, which a scoped enum has built in, so Attribute needs no
    // hash function to serve as a key.
    QMap<Attribute, QVariant> m_requestAttributes;
    QMap<Attribute, QVariant> m_responseAttributes;

    // What a 307 or 308 repeats: the method, the body and its content type.
    QString m_sentMethod;
    // When this holds a QIODevice pointer, only the pointer is copied: the device must still exist
    // when the redirect arrives, and must be read from its start again.
    QVariant m_sentBody;
    // Kept with the body because a multipart content type names the boundary that separates the
    // parts; a repeat with a different one could not be parsed.
    QByteArray m_sentContentType;
    // The limit applies to one send, so the count must start at 0 for each: 50 redirects are
    // followed and the 51st fails. A count carried over would shorten the next send's allowance.
    int m_redirectCount = 0;
    QUrl m_refusedRedirect;
};
