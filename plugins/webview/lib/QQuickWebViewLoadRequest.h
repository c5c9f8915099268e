/*
 * Wraps one load report as a read-only object for QML, its properties served from a private copy
 * that does not change.
 */
#pragma once

#include "QQuickWebView.h"
#include "QWebViewLoadRequestPrivate.h"

#include <QObject>

// What a loadingChanged handler reads. It lives only while the signal is being emitted.
class QQuickWebViewLoadRequest : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(QQuickWebView::LoadStatus status READ status CONSTANT)
    Q_PROPERTY(QString errorString READ errorString CONSTANT)

public:
    explicit QQuickWebViewLoadRequest(const QWebViewLoadRequestPrivate &loadRequest);

    QUrl url() const { return m_request.url; }
    QQuickWebView::LoadStatus status() const
    {
        // The cast checks nothing, so back-ends must use the numbers of LoadStatus: 3 reads as
        // LoadFailedStatus.
        return static_cast<QQuickWebView::LoadStatus>(m_request.status);
    }
    QString errorString() const { return m_request.errorString; }

private:
    QWebViewLoadRequestPrivate m_request;
};
