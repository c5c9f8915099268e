#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

namespace QGVImpl {

class RemoteResourceImpl;

// The core's one way of asking a service: GET, a form POST, a multipart form POST with files, or a JSON
// POST over Qt Network with the resource's request configuration (its own, else the global one).
//
// Rules:
// - Redirects are followed by hand, at most 5, and only to an equally safe scheme (https never to http).
//   A redirected form POST (multipart too) is refused: its form may carry a secret meant for the first
//   address, and a file's bytes go to the address the caller named or nowhere. A JSON
//   POST follows only 307 and 308, the redirects that keep the method and the body.
// - The credential (user name and password as Basic, a token as Bearer) goes only to the scheme, host and
//   port of the resource's own URL, also after a redirect; it never appears in an error or a log line.
//   A caller that sends its token as a form field turns the header off.
// - A file part is read from disk as it is sent (never held whole), or sent from the bytes the caller
//   already holds; a file that cannot be opened fails the request before anything is sent. Part names and
//   file names are quoted with '"', CR and LF left out, so a name cannot add a header or a part.
// - Compressed answers (gzip, deflate) are asked for and inflated here, not by Qt, so that maxBytes
//   counts what they inflate to. An answer larger than maxBytes is cut off and fails, as does one whose
//   compressed data is damaged; the request times out after the configuration's
//   timeout. Only a GET is tried again on connection failures, up to the configuration's attempts: a
//   POST may have changed something already. forcePost sends a GET's query as a form POST.
// - Every request carries the configuration's user headers and the core's user agent, followed by the
//   process-wide additional user agent text.
// - TLS errors are never ignored wholesale. A handshake that fails on certificate errors raises an
//   SslHandshake challenge through AuthenticationManagerImpl when the configuration issues challenges;
//   trust sends the request again expecting exactly those errors, remember keeps that trust for the host
//   and certificate until the process ends. Trust without remember ends with the request: it is sent
//   over connections of its own, which go with it, so the next request asks again. Anything else fails,
//   naming the TLS failure.
// - Errors name the URL without its query and user information, and the reason.
class ServiceRequest
{
public:
    // Form fields in order; sent percent-encoded (a '+' stays a plus, not a blank).
    using Form = QList<QPair<QString, QString>>;

    struct Answer
    {
        QByteArray body;
        // 0 without an HTTP answer.
        int httpStatus = 0;
        // Empty on success (an HTTP status below 400).
        QString error;
        // The request failed without an HTTP status of 400 or more: no connection, TLS, size, redirect.
        bool networkFailure = false;
        // The answer's Content-Length header; -1 without one.
        qint64 contentLength = -1;
        bool ok() const { return error.isEmpty(); }
    };

    // A file sent as one part of a multipart form.
    struct FilePart
    {
        QString name;
        // Without a path, data is the part's body.
        QString path;
        QByteArray data;
        // The file name the service is told; the path's own name when empty.
        QString fileName;
        // application/octet-stream when empty.
        QString contentType;
    };
    // Takes a block of a successful answer instead of keeping it in Answer::body; false stops the
    // transfer, which then fails.
    using Receiver = std::function<bool(const QByteArray &block)>;

    struct Request
    {
        QUrl url;
        // A POST when set, else a GET: of json when it is not empty (application/json), else of the form
        // with the files (multipart/form-data), else of the form (application/x-www-form-urlencoded).
        bool post = false;
        Form form;
        QList<FilePart> files;
        QByteArray json;
        // When set, a successful answer's bytes go here (an error answer's still go to Answer::body).
        Receiver receive;
        // Whether the resource's credential goes as an Authorization header to its own origin.
        bool authorizationHeader = true;
        // A HEAD in place of a GET: the answer has no body, only its status and headers.
        bool head = false;
        // A DELETE in place of a GET, as services take to stop a job of theirs.
        bool deleteResource = false;
    };
    using Done = std::function<void(const Answer &answer)>;

    ServiceRequest() = delete;

    // Starts the request on the calling thread, which must run an event loop; done runs once there,
    // unless context is gone by then, in which case the request is aborted.
    static void get(
        QObject *context, const QUrl &url, const RemoteResourceImpl *resource, qint64 maxBytes, Done done);
    static void send(QObject *context, const Request &request, const RemoteResourceImpl *resource,
        qint64 maxBytes, Done done);

    // A JSON POST to url.
    static void post(QObject *context, const QUrl &url, const RemoteResourceImpl *resource,
        const QByteArray &json, qint64 maxBytes, Done done);

    // Forgets every remembered trust of a certificate, and the calling thread's connections made under
    // one; for tests.
    static void forgetTrustedCertificates();

    // The URL as errors show it.
    static QString displayUrl(const QUrl &url);
    static QByteArray encodeForm(const Form &form);
};

} // namespace QGVImpl
