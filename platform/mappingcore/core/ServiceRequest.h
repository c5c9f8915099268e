#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QObject;

namespace QGVImpl {

class RemoteResourceImpl;

// The core's one way of asking a service: GET (or POST of JSON) over Qt Network with the resource's request
// configuration.
//
// Rules:
// - Redirects are followed by hand, at most 5, and only to an equally safe scheme (https never to http).
// - The credential (user name and password as Basic, a token as Bearer) goes only to the scheme, host and
//   port of the resource's own URL, also after a redirect; it never appears in an error or a log line.
// - An answer larger than maxBytes is cut off and fails; the request times out after the configuration's
//   timeout and is tried again on connection failures up to its number of attempts.
// - Errors name the URL without its query and user information, and the reason.
class ServiceRequest
{
public:
    struct Answer
    {
        QByteArray body;
        // 0 without an HTTP answer.
        int httpStatus = 0;
        // Empty on success (an HTTP status below 400).
        QString error;
        bool ok() const { return error.isEmpty(); }
    };
    using Done = std::function<void(const Answer &answer)>;

    ServiceRequest() = delete;

    // Starts the request on the calling thread, which must run an event loop; done runs once there,
    // unless context is gone by then, in which case the request is aborted.
    static void get(
        QObject *context, const QUrl &url, const RemoteResourceImpl *resource, qint64 maxBytes, Done done);

    // The same with a JSON body, POSTed; a redirect is followed only when it keeps the method (307, 308).
    static void post(QObject *context, const QUrl &url, const RemoteResourceImpl *resource,
        const QByteArray &json, qint64 maxBytes, Done done);

    // The URL as errors show it.
    static QString displayUrl(const QUrl &url);
};

} // namespace QGVImpl
