/*
 * Offers the web view, its load request and the BrowserView page to QML as version 1.0, and
 * registers the compiled-in resources when an engine imports the module.
 */
#include "WebViewPlugin.h"

#include "QQuickWebView.h"
#include "QQuickWebViewLoadRequest.h"

#include <QDebug>
#include <QUrl>
#include <qqml.h>

WebViewPlugin::WebViewPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void WebViewPlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.WebView"));

    qmlRegisterType<QQuickWebView>(uri, 1, 0, "WebView");
    // QML can name this type and receive objects of it, but cannot make one.
    qmlRegisterUncreatableType<QQuickWebViewLoadRequest>(uri, 1, 0, "WebViewLoadRequest",
        QObject::tr("Cannot create separate instance of WebViewLoadRequest"));
    qmlRegisterType(QUrl(QStringLiteral("qrc:///BrowserView.qml")), uri, 1, 0, "BrowserView");
}

void WebViewPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    qDebug() << Q_FUNC_INFO;
    Q_INIT_RESOURCE(CorvalaWebViewPlugin_qmldir);
    Q_INIT_RESOURCE(webview);
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}
