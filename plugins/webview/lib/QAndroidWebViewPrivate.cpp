/*
 * Drives an Android web view through a Java controller object and turns the controller's callbacks
 * into Qt signals. Calls from Qt go straight to the controller by method name and JNI signature.
 * Callbacks come back through the c_ functions, which unpack the arguments and call the static
 * on... methods; those look the view up by its id and emit on it. JNI_OnLoad has to register these
 * functions before a callback can arrive. The native window of the web view is wrapped in a
 * QWindow, which takes the parent, geometry and visibility.
 */
#include "QAndroidWebViewPrivate.h"

#include "JavaScriptResult.h"
#include "QQuickWebView.h"

#include "AndroidStandIn.h"
#include "JniEnvironment.h"

#include <QDebug>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>

using PalloraAndroid::JniObject;

namespace {

// The same name is used to find the class, to register the natives and to create the controller,
// so the three cannot drift apart. JNI wants slashes here, not dots.
const char kControllerClass[] = "com/terrik/corvala/CorvalaWebViewController";

// Every Android back-end of the process by its view id. The natives read it from the controller's
// threads while views come and go on the GUI thread: each lookup holds the lock until its signal is
// out, and a view leaves the table first when it goes. Recursive, because a handler reached directly
// (a native called on the GUI thread) may destroy its view.
struct WebViews
{
    QRecursiveMutex mutex;
    QHash<quintptr, QAndroidWebViewPrivate *> views;
};

// Created on first use. After its destruction at process exit the accessor returns null, which is
// why reportTo() and the destructor test the pointer.
Q_GLOBAL_STATIC(WebViews, webViews)

template<typename Report>
void reportTo(quintptr viewId, Report report)
{
    // The id comes from an object's address but is used only as a key and is never cast back to a
    // pointer. An id that is no longer in the table gives a null view, and the report is dropped.
    WebViews *table = webViews();
    if (!table)
        return;
    QMutexLocker locker(&table->mutex);
    if (QAndroidWebViewPrivate *view = table->views.value(viewId))
        report(view);
}

QString text(const QVariant &reference)
{
    return JniObject::toObject(reference).toString();
}

quintptr viewIdOf(const QVariantList &arguments)
{
    // Undoes the cast in the constructor, which passes the id as a signed 64-bit Java long. With
    // an empty list the result is 0, which matches no view.
    return static_cast<quintptr>(arguments.value(0).value<qint64>());
}

QVariant c_onPageFinished(const JniObject &, const QVariantList &arguments)
{
    QAndroidWebViewPrivate::onPageFinished(viewIdOf(arguments), text(arguments.value(1)));
    return QVariant();
}

QVariant c_onPageStarted(const JniObject &, const QVariantList &arguments)
{
    // The favicon bitmap, argument 2 in the signature, is not read.
    QAndroidWebViewPrivate::onPageStarted(viewIdOf(arguments), text(arguments.value(1)));
    return QVariant();
}

QVariant c_onProgressChanged(const JniObject &, const QVariantList &arguments)
{
    QAndroidWebViewPrivate::onProgressChanged(viewIdOf(arguments), arguments.value(1).toInt());
    return QVariant();
}

QVariant c_onReceivedIcon(const JniObject &, const QVariantList &arguments)
{
    QAndroidWebViewPrivate::onReceivedIcon(viewIdOf(arguments));
    return QVariant();
}

QVariant c_onReceivedTitle(const JniObject &, const QVariantList &arguments)
{
    QAndroidWebViewPrivate::onReceivedTitle(viewIdOf(arguments), text(arguments.value(1)));
    return QVariant();
}

QVariant c_onRunJavaScriptResult(const JniObject &, const QVariantList &arguments)
{
    // The callback id is a Java long, so it is read as 64 bits and narrowed to int only when the
    // signal is emitted.
    QAndroidWebViewPrivate::onRunJavaScriptResult(
        viewIdOf(arguments), arguments.value(1).value<qint64>(), text(arguments.value(2)));
    return QVariant();
}

// After the view id and the code come the description (2) and the URL (3).
QVariant c_onReceivedError(const JniObject &, const QVariantList &arguments)
{
    // The error code (argument 1) is not passed on: the description says what went wrong.
    QAndroidWebViewPrivate::onReceivedError(
        viewIdOf(arguments), text(arguments.value(2)), text(arguments.value(3)));
    return QVariant();
}

const PalloraAndroid::JniNativeMethod kNatives[] = {
    { "c_onPageFinished", "(JLjava/lang/String;)V", &c_onPageFinished },
    { "c_onPageStarted", "(JLjava/lang/String;Landroid/graphics/Bitmap;)V", &c_onPageStarted },
    { "c_onProgressChanged", "(JI)V", &c_onProgressChanged },
    { "c_onReceivedIcon", "(JLandroid/graphics/Bitmap;)V", &c_onReceivedIcon },
    { "c_onReceivedTitle", "(JLjava/lang/String;)V", &c_onReceivedTitle },
    { "c_onRunJavaScriptResult", "(JJLjava/lang/String;)V", &c_onRunJavaScriptResult },
    { "c_onReceivedError", "(JILjava/lang/String;Ljava/lang/String;)V", &c_onReceivedError },
};

} // namespace

// Run when the Java side loads the library: registers the natives on the controller class, once.
extern "C" Q_DECL_EXPORT int JNI_OnLoad(PalloraAndroid::JavaVM *vm, void *reserved)
{
    Q_UNUSED(reserved)
    static bool registered = false;
    if (registered)
        return PalloraAndroid::JniVersion1_6;

    PalloraAndroid::JniEnvironment *environment = nullptr;
    if (vm->getEnv(&environment, PalloraAndroid::JniVersion1_4) != PalloraAndroid::JniOk)
        return PalloraAndroid::JniError;
    // Looking the class up first makes a missing controller class fail the load here, before
    // anything is registered.
    if (!environment->findClass(kControllerClass))
        return PalloraAndroid::JniError;
    if (!environment->registerNatives(
            kControllerClass, kNatives, int(sizeof(kNatives) / sizeof(kNatives[0]))))
        return PalloraAndroid::JniError;

    // Set only after registration has succeeded, so a call that failed earlier can be tried again.
    registered = true;
    return PalloraAndroid::JniVersion1_4;
}

QAndroidWebViewPrivate::QAndroidWebViewPrivate(QObject *parent)
    : QWebViewPrivate(parent)
    , m_id(reinterpret_cast<quintptr>(this))
{
    // The controller gets the id at once and hands it back as the first argument of its callbacks.
    m_viewController = JniObject::newObject(kControllerClass, "(Landroid/app/Activity;J)V",
        PalloraAndroid::androidActivity(), static_cast<qint64>(m_id));
    if (!m_viewController.isValid())
        qWarning() << Q_FUNC_INFO << "Unable to create the web view controller" << kControllerClass;
    m_webView = m_viewController.callObjectMethod("getWebView", "()Landroid/webkit/WebView;");
    // The window can be null, so the methods that use it test it first.
    m_window = PalloraAndroid::windowForView(m_webView);

    {
        // Reports that arrive before this insertion find no view and are dropped.
        QMutexLocker locker(&webViews()->mutex);
        webViews()->views.insert(m_id, this);
    }

    // The cast gives null under a plain QCoreApplication, which has no application state to
    // follow.
    if (auto application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, this,
            &QAndroidWebViewPrivate::onApplicationStateChanged);
    }
}

QAndroidWebViewPrivate::~QAndroidWebViewPrivate()
{
    // First out of the table: a native on another thread either finishes its report before this
    // goes on, or finds no view.
    if (WebViews *table = webViews()) {
        QMutexLocker locker(&table->mutex);
        table->views.remove(m_id);
    }

    // The window is deleted here even if setParentView() gave it a parent, so it is hidden and
    // detached first. The controller's destroy() comes last, when the window around its web view
    // is gone.
    if (m_window) {
        m_window->setVisible(false);
        m_window->setParent(nullptr);
        delete m_window;
    }
    m_viewController.callMethod<void>("destroy", "()V");
}

QUrl QAndroidWebViewPrivate::url() const
{
    // fromUserInput() also accepts text without a scheme: "example.com" becomes an http URL.
    return QUrl::fromUserInput(
        m_viewController.callObjectMethod("getUrl", "()Ljava/lang/String;").toString());
}

void QAndroidWebViewPrivate::setUrl(const QUrl &url)
{
    // Java gets the fully encoded form, in which a space in the path is sent as %20.
    m_viewController.callMethod<void>(
        "loadUrl", "(Ljava/lang/String;)V", JniObject::fromString(url.toString(QUrl::FullyEncoded)));
}

bool QAndroidWebViewPrivate::canGoBack() const
{
    return m_viewController.callMethod<bool>("canGoBack", "()Z");
}

bool QAndroidWebViewPrivate::canGoForward() const
{
    return m_viewController.callMethod<bool>("canGoForward", "()Z");
}

QString QAndroidWebViewPrivate::title() const
{
    return m_viewController.callObjectMethod("getTitle", "()Ljava/lang/String;").toString();
}

int QAndroidWebViewPrivate::loadProgress() const
{
    return m_viewController.callMethod<int>("getProgress", "()I");
}

bool QAndroidWebViewPrivate::isLoading() const
{
    return m_viewController.callMethod<bool>("isLoading", "()Z");
}

QString QAndroidWebViewPrivate::userAgent() const
{
    return m_viewController.callObjectMethod("getUserAgent", "()Ljava/lang/String;").toString();
}

void QAndroidWebViewPrivate::setUserAgent(const QString &userAgent)
{
    // The current value is read back from the controller, so setting the same string again neither
    // calls Java nor emits the signal.
    if (userAgent == this->userAgent())
        return;
    m_viewController.callMethod<void>(
        "setUserAgent", "(Ljava/lang/String;)V", JniObject::fromString(userAgent));
    emit userAgentChanged();
}

void QAndroidWebViewPrivate::goBack()
{
    m_viewController.callMethod<void>("goBack", "()V");
}

void QAndroidWebViewPrivate::goForward()
{
    m_viewController.callMethod<void>("goForward", "()V");
}

void QAndroidWebViewPrivate::stop()
{
    m_viewController.callMethod<void>("stopLoading", "()V");
}

void QAndroidWebViewPrivate::reload()
{
    m_viewController.callMethod<void>("reload", "()V");
}

void QAndroidWebViewPrivate::loadHtml(const QString &html, const QUrl &baseUrl)
{
    // The charset is part of the MIME type; the string arguments after it are passed as
    // default-constructed JniObjects.
    const JniObject mimeType = JniObject::fromString(QStringLiteral("text/html;charset=UTF-8"));
    if (baseUrl.isEmpty()) {
        m_viewController.callMethod<void>("loadData",
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", JniObject::fromString(html),
            mimeType, JniObject());
        return;
    }
    // Here the base URL comes before the HTML, unlike in loadData, where the HTML is first.
    m_viewController.callMethod<void>("loadDataWithBaseURL",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
        JniObject::fromString(baseUrl.toString()), JniObject::fromString(html), mimeType, JniObject(),
        JniObject());
}

void QAndroidWebViewPrivate::runJavaScriptPrivate(const QString &script, int callbackId)
{
    if (PalloraAndroid::androidSdkVersion() < 19) {
        qWarning("runJavaScript() requires API level 19 or higher.");
        if (callbackId == -1)
            return;
        emit javaScriptResult(callbackId, QVariant());
    }
    // The id is widened to a Java long for the signature's J. It comes back with the result in
    // onRunJavaScriptResult(), so the int survives the round trip unchanged.
    m_viewController.callMethod<void>("runJavaScript", "(Ljava/lang/String;J)V",
        JniObject::fromString(script), static_cast<qint64>(callbackId));
}

void QAndroidWebViewPrivate::setParentView(QObject *view)
{
    // An object that is not a QWindow casts to null, which detaches the window just as passing
    // null does.
    if (m_window)
        m_window->setParent(qobject_cast<QWindow *>(view));
}

QObject *QAndroidWebViewPrivate::parentView() const
{
    return m_window ? m_window->parent() : nullptr;
}

void QAndroidWebViewPrivate::setGeometry(const QRect &geometry)
{
    if (m_window)
        m_window->setGeometry(geometry);
}

void QAndroidWebViewPrivate::setVisibility(QWindow::Visibility visibility)
{
    if (m_window)
        m_window->setVisibility(visibility);
}

void QAndroidWebViewPrivate::setVisible(bool visible)
{
    if (m_window)
        m_window->setVisible(visible);
}

void QAndroidWebViewPrivate::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (PalloraAndroid::androidSdkVersion() <= 10)
        return;
    // Inactive, hidden and suspended all count as paused; only the active state resumes the web
    // view.
    if (state == Qt::ApplicationActive)
        m_viewController.callMethod<void>("onResume", "()V");
    else
        m_viewController.callMethod<void>("onPause", "()V");
}

void QAndroidWebViewPrivate::onPageFinished(quintptr viewId, const QString &url)
{
    // The finished, started and failed callbacks share the loadingChanged signal and differ in the
    // status. Tolerant mode lets QUrl repair text that is not strictly encoded, such as a stray
    // space.
    reportTo(viewId, [&](QAndroidWebViewPrivate *view) {
        emit view->loadingChanged(QWebViewLoadRequestPrivate(
            QUrl(url, QUrl::TolerantMode), QQuickWebView::LoadSucceededStatus, QString()));
    });
}

void QAndroidWebViewPrivate::onPageStarted(quintptr viewId, const QString &url)
{
    reportTo(viewId, [&](QAndroidWebViewPrivate *view) {
        emit view->loadingChanged(QWebViewLoadRequestPrivate(
            QUrl(url, QUrl::TolerantMode), QQuickWebView::LoadStartedStatus, QString()));
    });
}

void QAndroidWebViewPrivate::onProgressChanged(quintptr viewId, int progress)
{
    reportTo(viewId, [&](QAndroidWebViewPrivate *view) { emit view->loadProgressChanged(progress); });
}

void QAndroidWebViewPrivate::onReceivedIcon(quintptr viewId)
{
    reportTo(viewId, [](QAndroidWebViewPrivate *) {});
}

void QAndroidWebViewPrivate::onReceivedTitle(quintptr viewId, const QString &title)
{
    reportTo(viewId, [&](QAndroidWebViewPrivate *view) { emit view->titleChanged(title); });
}

void QAndroidWebViewPrivate::onRunJavaScriptResult(quintptr viewId, qint64 callbackId, const QString &result)
{
    reportTo(viewId, [&](QAndroidWebViewPrivate *view) {
        // The result arrives as JSON text: "[1,2]" becomes a list, while "null" stays the string
        // "null".
        emit view->javaScriptResult(int(callbackId), QtWebViewPrivate::javaScriptResultFromJson(result));
    });
}

void QAndroidWebViewPrivate::onReceivedError(quintptr viewId, const QString &description, const QString &url)
{
    reportTo(viewId, [&](QAndroidWebViewPrivate *view) {
        // Only a failed load fills the error text; the other two statuses pass an empty string.
        emit view->loadingChanged(QWebViewLoadRequestPrivate(
            QUrl(url, QUrl::TolerantMode), QQuickWebView::LoadFailedStatus, description));
    });
}
