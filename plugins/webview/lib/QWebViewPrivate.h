#pragma once

#include "QNativeViewController.h"
#include "QWebViewInterface.h"
#include "QWebViewLoadRequestPrivate.h"

#include <QObject>
#include <QVariant>

class QWebView;

// The base of the platform back-ends. A back-end may emit its signals from any thread: they reach the
// front object queued.
class QWebViewPrivate : public QObject, public QWebViewInterface, public QNativeViewController
{
    Q_OBJECT

public:
    // The platform's back-end, a child of the front object.
    static QWebViewPrivate *create(QWebView *view);

signals:
    void titleChanged(const QString &title);
    void urlChanged(const QUrl &url);
    void loadingChanged(const QWebViewLoadRequestPrivate &loadRequest);
    void loadProgressChanged(int progress);
    void javaScriptResult(int id, const QVariant &result);
    void requestFocus(bool focus);
    void userAgentChanged();

protected:
    explicit QWebViewPrivate(QObject *parent);
};
