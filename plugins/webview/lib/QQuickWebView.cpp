/*
 * Gives QML a web view by forwarding calls to a QWebView, which the base class also places as the
 * item's native view. Script functions do not travel with their script: runJavaScript puts the
 * function in a shared table, sends only its id down, and the result signal brings that id back to
 * fetch the function. Reports from QWebView are passed on as this item's signals or handled first
 * in the slots at the end.
 */
#include "QQuickWebView.h"

#include "QQuickWebViewLoadRequest.h"
#include "QWebView.h"
#include "QWebViewCallbackTable.h"

#include <QDebug>
#include <QQmlEngine>

QQuickWebView::QQuickWebView(QQuickItem *parent)
    : QQuickViewController(parent)
    , m_webView(new QWebView(this))
{
    // The QWebView must exist by now: if the item is in a window already, setView hands that
    // window to it at once.
    setView(m_webView);
    connect(m_webView, &QWebView::titleChanged, this, &QQuickWebView::titleChanged);
    connect(m_webView, &QWebView::urlChanged, this, &QQuickWebView::urlChanged);
    connect(m_webView, &QWebView::loadProgressChanged, this, &QQuickWebView::loadProgressChanged);
    connect(m_webView, &QWebView::loadingChanged, this, &QQuickWebView::onLoadingChanged);
    connect(m_webView, &QWebView::requestFocus, this, &QQuickWebView::onFocusRequest);
    connect(m_webView, &QWebView::javaScriptResult, this, &QQuickWebView::onRunJavaScriptResult);
    connect(m_webView, &QWebView::userAgentChanged, this, &QQuickWebView::userAgentChanged);
}

QQuickWebView::~QQuickWebView()
{
    // No result can come for them any more; a script function must not outlive its engine in the table.
    for (const int id : qAsConst(m_pendingCallbacks))
        takeCallback(id);
}

QUrl QQuickWebView::url() const
{
    return m_webView->url();
}

void QQuickWebView::setUrl(const QUrl &url)
{
    m_webView->setUrl(url);
}

bool QQuickWebView::canGoBack() const
{
    return m_webView->canGoBack();
}

bool QQuickWebView::canGoForward() const
{
    return m_webView->canGoForward();
}

QString QQuickWebView::title() const
{
    return m_webView->title();
}

int QQuickWebView::loadProgress() const
{
    return m_webView->loadProgress();
}

bool QQuickWebView::isLoading() const
{
    return m_webView->isLoading();
}

QString QQuickWebView::userAgent() const
{
    return m_webView->userAgent();
}

void QQuickWebView::setUserAgent(const QString &userAgent)
{
    m_webView->setUserAgent(userAgent);
}

QJSValue QQuickWebView::takeCallback(int id)
{
    return QWebViewCallbackTable::instance().take(id);
}

void QQuickWebView::goBack()
{
    m_webView->goBack();
}

void QQuickWebView::goForward()
{
    m_webView->goForward();
}

void QQuickWebView::reload()
{
    m_webView->reload();
}

void QQuickWebView::stop()
{
    m_webView->stop();
}

void QQuickWebView::loadHtml(const QString &html, const QUrl &baseUrl)
{
    m_webView->loadHtml(html, baseUrl);
}

void QQuickWebView::runJavaScript(const QString &script, const QJSValue &callback)
{
    // The id -1 means that nobody waits for the result, as with the default undefined callback. A
    // real id is recorded before the script is sent, so a result that arrives during the call is
    // still matched.
    int id = -1;
    if (callback.isCallable()) {
        id = QWebViewCallbackTable::instance().insert(callback);
        m_pendingCallbacks.insert(id);
    }
    runJavaScriptPrivate(script, id);
}

void QQuickWebView::runJavaScriptPrivate(const QString &script, int callbackId)
{
    m_webView->runJavaScriptPrivate(script, callbackId);
}

void QQuickWebView::itemChange(ItemChange change, const ItemChangeData &value)
{
    // Active focus gained or lost by the item is handed on to the web view.
    if (change == ItemActiveFocusHasChanged)
        m_webView->setFocus(value.boolValue);
    QQuickViewController::itemChange(change, value);
}

void QQuickWebView::onRunJavaScriptResult(int id, const QVariant &result)
{
    if (id == -1)
        return;
    // The id leaves both the set and the table before the function is called, so a function can
    // run only once, even if it starts another script itself. An id unknown to the table yields
    // undefined and ends here.
    m_pendingCallbacks.remove(id);
    QJSValue callback = takeCallback(id);
    if (callback.isUndefined())
        return;

    QQmlEngine *engine = qmlEngine(this);
    if (!engine) {
        qWarning("No JavaScript engine, unable to handle JavaScript callback!");
        return;
    }
    // An error thrown by the function comes back as a value; it is logged and goes no further.
    const QJSValue returned = callback.call(QJSValueList { engine->toScriptValue(result) });
    if (returned.isError())
        qWarning() << Q_FUNC_INFO << returned.toString();
}

void QQuickWebView::onFocusRequest(bool focus)
{
    setFocus(focus);
}

void QQuickWebView::onLoadingChanged(const QWebViewLoadRequestPrivate &loadRequest)
{
    // The object is on the stack, so it suits handlers called directly by the emit but not a
    // queued connection.
    QQuickWebViewLoadRequest request(loadRequest);
    emit loadingChanged(&request);
}
