/*
 * Copies the load request, so the object does not depend on its source.
 */
#include "QQuickWebViewLoadRequest.h"

QQuickWebViewLoadRequest::QQuickWebViewLoadRequest(const QWebViewLoadRequestPrivate &loadRequest)
    : m_request(loadRequest)
{ }
