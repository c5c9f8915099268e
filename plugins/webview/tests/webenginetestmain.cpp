// The Qt Quick Test runner of the web view's QML tests over Qt WebEngine: WebEngine starts before the
// application object, as an app's own runner does it, and every engine gets the address of a local
// HTTP server as the context property "httpServer" (empty when the server did not come up).
#include "HttpTestServer.h"
#include "QtWebView.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQuickTest>

#include <memory>

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        m_server = std::make_unique<HttpTestServer>();
        if (m_server->start())
            m_url = m_server->url(QString()).toString();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("httpServer"), m_url);
    }

    void cleanupTestCase() { m_server.reset(); }

private:
    std::unique_ptr<HttpTestServer> m_server;
    QString m_url;
};

int main(int argc, char **argv)
{
    QtWebView::initialize();
    Setup setup;
    return quick_test_main_with_setup(argc, argv, "webview_webengine", nullptr, &setup);
}

#include "webenginetestmain.moc"
