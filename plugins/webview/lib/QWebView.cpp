/*
 * Stands between the web view item and the back-end made by QWebViewPrivate::create. Calls go down
 * to d, and reports come back as signals. Title, URL and progress are remembered here and
 * announced only when they differ from the last value, while load, script, focus and user agent
 * reports pass without such a check.
 */
#include "QWebView.h"

#include "QQuickWebView.h"
#include "QWebViewPrivate.h"

QWebView::QWebView(QObject *parent)
    : QObject(parent)
{
    // Back-ends may report from another thread; the request then travels queued.
    static const int loadRequestType
        = qRegisterMetaType<QWebViewLoadRequestPrivate>("QWebViewLoadRequestPrivate");
    Q_UNUSED(loadRequestType)

    d = QWebViewPrivate::create(this);
    // These are automatic connections: a report emitted on another thread runs its slot on this
    // object's thread, so the slots change the remembered values there.
    connect(d, &QWebViewPrivate::titleChanged, this, &QWebView::onTitleChanged);
    connect(d, &QWebViewPrivate::urlChanged, this, &QWebView::onUrlChanged);
    connect(d, &QWebViewPrivate::loadingChanged, this, &QWebView::onLoadingChanged);
    connect(d, &QWebViewPrivate::loadProgressChanged, this, &QWebView::onLoadProgressChanged);
    connect(d, &QWebViewPrivate::javaScriptResult, this, &QWebView::javaScriptResult);
    connect(d, &QWebViewPrivate::requestFocus, this, &QWebView::requestFocus);
    connect(d, &QWebViewPrivate::userAgentChanged, this, &QWebView::userAgentChanged);
}

QWebView::~QWebView() = default;

void QWebView::setUrl(const QUrl &url)
{
    d->setUrl(url);
}

bool QWebView::canGoBack() const
{
    // Nothing is remembered for this one: the back-end is asked on each call, as it is for
    // canGoForward, isLoading and userAgent.
    return d->canGoBack();
}

bool QWebView::canGoForward() const
{
    return d->canGoForward();
}

bool QWebView::isLoading() const
{
    return d->isLoading();
}

QString QWebView::userAgent() const
{
    return d->userAgent();
}

void QWebView::setUserAgent(const QString &userAgent)
{
    d->setUserAgent(userAgent);
}

void QWebView::runJavaScriptPrivate(const QString &script, int callbackId)
{
    // The id goes down unchanged and returns with javaScriptResult, which is how the item finds
    // the waiting function.
    d->runJavaScriptPrivate(script, callbackId);
}

void QWebView::setParentView(QObject *view)
{
    d->setParentView(view);
}

QObject *QWebView::parentView() const
{
    return d->parentView();
}

void QWebView::setGeometry(const QRect &geometry)
{
    d->setGeometry(geometry);
}

void QWebView::setVisibility(QWindow::Visibility visibility)
{
    d->setVisibility(visibility);
}

void QWebView::setVisible(bool visible)
{
    d->setVisible(visible);
}

void QWebView::init()
{
    d->init();
}

void QWebView::setFocus(bool focus)
{
    d->setFocus(focus);
}

void QWebView::goBack()
{
    d->goBack();
}

void QWebView::goForward()
{
    d->goForward();
}

void QWebView::reload()
{
    d->reload();
}

void QWebView::stop()
{
    d->stop();
}

void QWebView::loadHtml(const QString &html, const QUrl &baseUrl)
{
    d->loadHtml(html, baseUrl);
}

void QWebView::onTitleChanged(const QString &title)
{
    if (title == m_title)
        return;
    // Stored before the signal goes out, so the same title reported again from within a handler
    // stops at the check above.
    m_title = title;
    emit titleChanged();
}

void QWebView::onUrlChanged(const QUrl &url)
{
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
}

void QWebView::onLoadProgressChanged(int progress)
{
    // After 40, another 40 is silent and 41 is announced.
    if (progress == m_progress)
        return;
    m_progress = progress;
    emit loadProgressChanged();
}

// A failure at 80 leaves 0 behind, so a retry whose first report is 80 again is announced instead
// of being dropped as a repeat.
void QWebView::onLoadingChanged(const QWebViewLoadRequestPrivate &loadRequest)
{
    // A failed page shows no progress; the next report above 0 is news again.
    if (loadRequest.status == QQuickWebView::LoadFailedStatus)
        m_progress = 0;
    // The URL goes first, so urlChanged, if it is due, is emitted before the handlers of
    // loadingChanged run.
    onUrlChanged(loadRequest.url);
    emit loadingChanged(loadRequest);
}
