/*
 * Shows web content in a Qt WebEngine item built from a QML component, which needs the QML engine
 * of one of this object's parents. Until the page exists, placement is stored in members and page
 * calls wait in m_pending; ensurePage then builds the page, places it and runs the waiting calls
 * in order. Afterwards calls reach the page directly by name, and its signals return through the
 * onPage slots to be emitted as the back-end's own.
 */
#include "QWebEngineWebViewPrivate.h"

#include "JavaScriptResult.h"
#include "QQuickWebView.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtWebEngine/QQuickWebEngineProfile>

namespace {

// Above everything the scene holds, as a native view would be.
constexpr qreal kAboveScene = 1e9;

// WebEngine's error domain of HTTP status codes.
constexpr int kHttpErrorDomain = 4;

} // namespace

// The profile is made at once, so the user agent can be read and set before there is a page.
QWebEngineWebViewPrivate::QWebEngineWebViewPrivate(QObject *parent)
    : QWebViewPrivate(parent)
    , m_profile(new QQuickWebEngineProfile(this))
{ }

QWebEngineWebViewPrivate::~QWebEngineWebViewPrivate()
{
    // The page goes before its profile.
    delete m_page;
}

QQmlEngine *QWebEngineWebViewPrivate::owningEngine() const
{
    // The search starts at the parent and climbs; the nearest object that has an engine decides.
    for (QObject *object = parent(); object; object = object->parent()) {
        if (QQmlEngine *engine = qmlEngine(object))
            return engine;
    }
    return nullptr;
}

bool QWebEngineWebViewPrivate::ensurePage()
{
    if (m_page)
        return true;
    // A component that could not be made is not tried again. A missing engine does not set this
    // flag, so the next call looks for one anew.
    if (m_pageFailed)
        return false;
    QQmlEngine *engine = owningEngine();
    if (!engine)
        return false;

    // Resources inside a static library are not registered by themselves; without this the qrc
    // address below could not be found.
    Q_INIT_RESOURCE(webviewlib);
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/CorvalaWebViewLib/WebEnginePage.qml")));
    if (!component.isReady()) {
        qWarning() << Q_FUNC_INFO << "Unable to make the web engine view:" << component.errorString();
        m_pageFailed = true;
        return false;
    }
    // Creation is split in two so that the profile is set before the page completes.
    QObject *object = component.beginCreate(engine->rootContext());
    auto page = qobject_cast<QQuickItem *>(object);
    if (!page) {
        delete object;
        m_pageFailed = true;
        return false;
    }
    page->setProperty("profile", QVariant::fromValue(m_profile));
    component.completeCreate();
    // The QML engine must not collect the page: it belongs to this object, through C++ ownership
    // and the parent set next.
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    page->setParent(this);
    m_page = page;

    // The page's signals are looked up by name at run time, so these use text signatures. A
    // mismatch with the QML side is not caught by the compiler; it gives a warning and no
    // connection.
    connect(page, SIGNAL(titleChanged()), this, SLOT(onPageTitleChanged()));
    connect(page, SIGNAL(urlChanged()), this, SLOT(onPageUrlChanged()));
    connect(page, SIGNAL(loadProgressChanged()), this, SLOT(onPageLoadProgressChanged()));
    connect(page, SIGNAL(loadEvent(QUrl, int, QString, int, int)), this,
        SLOT(onPageLoadEvent(QUrl, int, QString, int, int)));
    connect(page, SIGNAL(scriptResult(int, QString)), this, SLOT(onPageScriptResult(int, QString)));

    // The page gets its window, place and visibility before the waiting calls run.
    placePage();
    // The queue is moved to a local list first, so a step that leads back into this class cannot
    // change the list being walked. Since m_page is set, such a call goes straight to the page.
    const QList<std::function<void()>> pending = std::move(m_pending);
    m_pending.clear();
    for (const std::function<void()> &step : pending)
        step();
    return true;
}

void QWebEngineWebViewPrivate::call(const char *method, const QVariantList &arguments)
{
    // The arguments are copied into the step, but of the method name only the pointer is kept, so
    // callers must pass string literals. Arguments go as QVariant, the type that functions written
    // in QML take, and at most two are passed.
    const auto invoke = [this, method, arguments] {
        switch (arguments.size()) {
        case 0:
            QMetaObject::invokeMethod(m_page, method);
            break;
        case 1:
            QMetaObject::invokeMethod(m_page, method, Q_ARG(QVariant, arguments.at(0)));
            break;
        default:
            QMetaObject::invokeMethod(
                m_page, method, Q_ARG(QVariant, arguments.at(0)), Q_ARG(QVariant, arguments.at(1)));
            break;
        }
    };
    if (ensurePage())
        invoke();
    else
        m_pending.append(invoke);
}

void QWebEngineWebViewPrivate::init()
{
    ensurePage();
}

// Without a page the getters return empty values: an empty URL here, 0 for progress, false for
// loading. A URL still waiting in the queue does not show.
QUrl QWebEngineWebViewPrivate::url() const
{
    return m_page ? m_page->property("url").toUrl() : QUrl();
}

void QWebEngineWebViewPrivate::setUrl(const QUrl &url)
{
    // The step reads m_page when it runs, not when it is made, so it can be queued while there is
    // no page.
    const auto load = [this, url] { m_page->setProperty("url", url); };
    if (ensurePage())
        load();
    else
        m_pending.append(load);
}

bool QWebEngineWebViewPrivate::canGoBack() const
{
    return m_page && m_page->property("canGoBack").toBool();
}

bool QWebEngineWebViewPrivate::canGoForward() const
{
    return m_page && m_page->property("canGoForward").toBool();
}

QString QWebEngineWebViewPrivate::title() const
{
    return m_page ? m_page->property("title").toString() : QString();
}

int QWebEngineWebViewPrivate::loadProgress() const
{
    return m_page ? m_page->property("loadProgress").toInt() : 0;
}

bool QWebEngineWebViewPrivate::isLoading() const
{
    return m_page && m_page->property("loading").toBool();
}

QString QWebEngineWebViewPrivate::userAgent() const
{
    return m_profile->httpUserAgent();
}

void QWebEngineWebViewPrivate::setUserAgent(const QString &userAgent)
{
    if (userAgent == m_profile->httpUserAgent())
        return;
    m_profile->setHttpUserAgent(userAgent);
    emit userAgentChanged();
}

void QWebEngineWebViewPrivate::goBack()
{
    call("goBack");
}

void QWebEngineWebViewPrivate::goForward()
{
    call("goForward");
}

void QWebEngineWebViewPrivate::stop()
{
    call("stop");
}

void QWebEngineWebViewPrivate::reload()
{
    call("reload");
}

void QWebEngineWebViewPrivate::loadHtml(const QString &html, const QUrl &baseUrl)
{
    const auto load = [this, html, baseUrl] {
        // The arguments keep their exact types here, unlike in call(), because invokeMethod
        // matches them against the method's signature.
        QMetaObject::invokeMethod(m_page, "loadHtml", Q_ARG(QString, html), Q_ARG(QUrl, baseUrl));
    };
    if (ensurePage())
        load();
    else
        m_pending.append(load);
}

void QWebEngineWebViewPrivate::runJavaScriptPrivate(const QString &script, int callbackId)
{
    call("runScript", { script, callbackId });
}

void QWebEngineWebViewPrivate::setParentView(QObject *view)
{
    m_parentView = view;
    placePage();
}

QObject *QWebEngineWebViewPrivate::parentView() const
{
    return m_parentView;
}

void QWebEngineWebViewPrivate::setGeometry(const QRect &geometry)
{
    m_geometry = geometry;
    placePage();
}

void QWebEngineWebViewPrivate::setVisibility(QWindow::Visibility visibility)
{
    // Windowed, maximized and full screen all count as visible; only hidden and minimized do not.
    setVisible(visibility != QWindow::Hidden && visibility != QWindow::Minimized);
}

void QWebEngineWebViewPrivate::setVisible(bool visible)
{
    m_visible = visible;
    placePage();
}

void QWebEngineWebViewPrivate::setFocus(bool focus)
{
    // A focus change before the page exists is dropped, not queued.
    if (!m_page)
        return;
    if (focus)
        m_page->forceActiveFocus();
    else
        m_page->setFocus(false);
}

// Applies the stored window, geometry and visibility together. Each setter stores its value and
// comes here, so they may be called in any order, before or after the page is made.
void QWebEngineWebViewPrivate::placePage()
{
    if (!m_page)
        return;
    // Only a Qt Quick window can hold the page item.
    auto window = qobject_cast<QQuickWindow *>(m_parentView.data());
    // With no window, or one that is not a Qt Quick window, content is null: the page is taken out
    // of its scene and hidden, whatever m_visible says.
    QQuickItem *content = window ? window->contentItem() : nullptr;
    if (m_page->parentItem() != content)
        m_page->setParentItem(content);
    m_page->setZ(kAboveScene);
    m_page->setPosition(m_geometry.topLeft());
    m_page->setSize(m_geometry.size());
    m_page->setVisible(m_visible && content);
}

void QWebEngineWebViewPrivate::onPageTitleChanged()
{
    emit titleChanged(title());
}

void QWebEngineWebViewPrivate::onPageUrlChanged()
{
    emit urlChanged(url());
}

void QWebEngineWebViewPrivate::onPageLoadProgressChanged()
{
    emit loadProgressChanged(loadProgress());
}

void QWebEngineWebViewPrivate::onPageLoadEvent(
    const QUrl &url, int status, const QString &errorString, int errorCode, int errorDomain)
{
    QString error = errorString;
    // WebEngine gives no text for an HTTP error status; a failed load always says why.
    if (status == QQuickWebView::LoadFailedStatus && error.isEmpty()) {
        // Code 404 in the HTTP domain becomes "HTTP status 404"; code -2 in another domain becomes
        // "Loading failed (error -2)". A text that came with the failure is kept.
        error = errorDomain == kHttpErrorDomain ? QStringLiteral("HTTP status %1").arg(errorCode)
                                                : QStringLiteral("Loading failed (error %1)").arg(errorCode);
    }
    emit loadingChanged(QWebViewLoadRequestPrivate(url, status, error));
}

void QWebEngineWebViewPrivate::onPageScriptResult(int callbackId, const QString &json)
{
    // The page hands the result over as JSON text, which is converted before it is sent up with
    // its id.
    emit javaScriptResult(callbackId, QtWebViewPrivate::javaScriptResultFromJson(json));
}
