/*
 * Keeps copies of the page's title, URL and progress and answers their getters from them, so
 * reading these does not ask the back-end. The private slots match the back-end's signals of the
 * same values, and those signals arrive queued, so a getter can trail the page for a moment. The
 * public title, URL and progress signals carry no value: a listener reads the getter after them.
 * Script results, focus requests and user agent changes have the same signature on both sides.
 */
#pragma once

#include "QNativeViewController.h"
#include "QWebViewInterface.h"
#include "QWebViewLoadRequestPrivate.h"

#include <QObject>
#include <QVariant>

class QWebViewPrivate;

// The front object of a web view: keeps the title, URL and progress its back-end last reported and
// forwards everything else.
class QWebView : public QObject, public QWebViewInterface, public QNativeViewController
{
    Q_OBJECT

public:
    explicit QWebView(QObject *parent = nullptr);
    ~QWebView() override;

    QUrl url() const override { return m_url; }
    void setUrl(const QUrl &url) override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    QString title() const override { return m_title; }
    int loadProgress() const override { return m_progress; }
    bool isLoading() const override;
    QString userAgent() const override;
    void setUserAgent(const QString &userAgent) override;
    void runJavaScriptPrivate(const QString &script, int callbackId) override;

    void setParentView(QObject *view) override;
    QObject *parentView() const override;
    void setGeometry(const QRect &geometry) override;
    void setVisibility(QWindow::Visibility visibility) override;
    void setVisible(bool visible) override;
    void init() override;
    void setFocus(bool focus) override;

public slots:
    void goBack() override;
    void goForward() override;
    void reload() override;
    void stop() override;
    void loadHtml(const QString &html, const QUrl &baseUrl = QUrl()) override;

signals:
    void titleChanged();
    void urlChanged();
    void loadingChanged(const QWebViewLoadRequestPrivate &loadRequest);
    void loadProgressChanged();
    void javaScriptResult(int id, const QVariant &result);
    void requestFocus(bool focus);
    void userAgentChanged();

private slots:
    void onTitleChanged(const QString &title);
    void onUrlChanged(const QUrl &url);
    void onLoadProgressChanged(int progress);
    void onLoadingChanged(const QWebViewLoadRequestPrivate &loadRequest);

private:
    // A back-end from QWebViewPrivate::create() is a child of the view, so the QObject tree
    // deletes it.
    QWebViewPrivate *d = nullptr;
    QString m_title;
    QUrl m_url;
    // Percent. A failed load is expected to leave 0 here without loadProgressChanged.
    int m_progress = 0;
};
