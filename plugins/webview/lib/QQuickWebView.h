#pragma once

#include "QQuickViewController.h"
#include "QWebViewInterface.h"
#include "QWebViewLoadRequestPrivate.h"

#include <QJSValue>
#include <QSet>

class QQuickWebViewLoadRequest;
class QWebView;

// The QML item WebView: a platform web page shown over the item's area.
class QQuickWebView : public QQuickViewController, public QWebViewInterface
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool loading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(int loadProgress READ loadProgress NOTIFY loadProgressChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY loadingChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY loadingChanged)
    // The platform's own agent until one is set.
    Q_PROPERTY(QString userAgent READ userAgent WRITE setUserAgent NOTIFY userAgentChanged)

public:
    enum LoadStatus {
        LoadStartedStatus = 0,
        LoadStoppedStatus = 1,
        LoadSucceededStatus = 2,
        LoadFailedStatus = 3,
    };
    Q_ENUM(LoadStatus)

    explicit QQuickWebView(QQuickItem *parent = nullptr);
    ~QQuickWebView() override;

    QUrl url() const override;
    void setUrl(const QUrl &url) override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    QString title() const override;
    int loadProgress() const override;
    bool isLoading() const override;
    QString userAgent() const override;
    void setUserAgent(const QString &userAgent) override;

    // The script function waiting under the id, removed from the process's table; undefined if none.
    static QJSValue takeCallback(int id);

public slots:
    void goBack() override;
    void goForward() override;
    void reload() override;
    void stop() override;
    void loadHtml(const QString &html, const QUrl &baseUrl = QUrl()) override;
    // The callback, when it is a function, receives the script's result.
    void runJavaScript(const QString &script, const QJSValue &callback = QJSValue());

signals:
    void titleChanged();
    void urlChanged();
    void loadingChanged(QQuickWebViewLoadRequest *loadRequest);
    void loadProgressChanged();
    void userAgentChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void runJavaScriptPrivate(const QString &script, int callbackId) override;

private slots:
    void onRunJavaScriptResult(int id, const QVariant &result);
    void onFocusRequest(bool focus);
    void onLoadingChanged(const QWebViewLoadRequestPrivate &loadRequest);

private:
    QWebView *m_webView = nullptr;
    // Ids of this view's scripts whose results have not come yet.
    QSet<int> m_pendingCallbacks;
};
