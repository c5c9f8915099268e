/*
 * Turns a finished network request into exactly one of two signals: completed() on success or
 * error() on failure. The base class reports each state change, the slot ignores those before
 * completion, and then the HTTP status, the network error code and the reply's type choose the
 * outcome. Reply and error texts pass through SecretMask before they are logged.
 */
#include "PortalRequest.h"

#include "CorvalaError.h"
#include "FrameworkLogging.h"
#include "PortalError.h"
#include "SecretMask.h"

PortalRequest::PortalRequest(QObject *parent)
    : NetworkRequest(parent)
{
    // Parameters are never files to upload, whatever their text begins with.
    setUploadPrefix(QString());
    connect(this, &NetworkRequest::readyStateChanged, this, &PortalRequest::onReadyStateChanged);
}

void PortalRequest::onReadyStateChanged()
{
    qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << readyState();
    if (readyState() != ReadyState::ReadyStateComplete)
        return;

    // A reply cut short after its status line reports 200 too: the error code tells.
    if (status() == 200 && errorCode() == 0) {
        // Replies of other types are not parsed; the form of completed() without arguments tells
        // the owner that the transfer has ended.
        if (responseType().compare(QLatin1String("json"), Qt::CaseInsensitive) != 0) {
            emit completed();
            return;
        }
        qCDebug(FRAMEWORK_MANAGER) << Q_FUNC_INFO << SecretMask::value(response())
                                   << SecretMask::text(responseText());
        const QVariantMap map = response().toMap();
        // A portal can report a failure inside a reply with status 200, so the body decides here.
        // The code passed on is 0 because neither HTTP nor the network failed.
        if (map.contains(QStringLiteral("error"))) {
            qCCritical(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "error" << SecretMask::value(map);
            const QString message
                = map.value(QStringLiteral("error")).toMap().value(QStringLiteral("message")).toString();
            emit error(PortalError::create(this, 0, message, QString()));
            return;
        }
        emit completed(map);
        return;
    }

    qCCritical(FRAMEWORK_MANAGER) << Q_FUNC_INFO << "statusCode" << status() << statusText()
                                  << SecretMask::text(errorText());
    // A status such as 404 becomes the error's code, with the status text as message. With status
    // 0 (no HTTP answer) or 200 (cut short) the status explains nothing, so the network error code
    // and its text take that place.
    if (status() != 0 && status() != 200)
        emit error(PortalError::create(this, status(), statusText(), SecretMask::text(errorText())));
    else
        emit error(PortalError::create(this, errorCode(), SecretMask::text(errorText()), statusText()));
}
