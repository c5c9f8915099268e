#pragma once

#include <QString>
#include <QUrl>

// The page side of a web view, implemented by the front object and by every back-end.
class QWebViewInterface
{
public:
    virtual ~QWebViewInterface() = default;

    virtual QUrl url() const = 0;
    virtual void setUrl(const QUrl &url) = 0;
    virtual bool canGoBack() const = 0;
    virtual bool canGoForward() const = 0;
    virtual QString title() const = 0;
    // Percent.
    virtual int loadProgress() const = 0;
    virtual bool isLoading() const = 0;
    virtual QString userAgent() const { return QString(); }
    virtual void setUserAgent(const QString &userAgent) { Q_UNUSED(userAgent) }

    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void stop() = 0;
    virtual void reload() = 0;
    virtual void loadHtml(const QString &html, const QUrl &baseUrl = QUrl()) = 0;
    // The result comes back as javaScriptResult with the id; -1 when nobody waits for it.
    virtual void runJavaScriptPrivate(const QString &script, int callbackId) = 0;
};
