#pragma once

#include "QWebViewPrivate.h"

#include "JniObject.h"

#include <QPointer>
#include <QWindow>

// The Android back-end: an Android web view made and driven by the Java controller
// com/terrik/corvala/CorvalaWebViewController, shown as a foreign window. The controller reports
// through the natives this library registers, possibly on another thread than the GUI thread.
class QAndroidWebViewPrivate : public QWebViewPrivate
{
    Q_OBJECT

public:
    explicit QAndroidWebViewPrivate(QObject *parent = nullptr);
    ~QAndroidWebViewPrivate() override;

    QUrl url() const override;
    void setUrl(const QUrl &url) override;
    bool canGoBack() const override;
    bool canGoForward() const override;
    QString title() const override;
    int loadProgress() const override;
    bool isLoading() const override;
    QString userAgent() const override;
    void setUserAgent(const QString &userAgent) override;
    void goBack() override;
    void goForward() override;
    void stop() override;
    void reload() override;
    void loadHtml(const QString &html, const QUrl &baseUrl = QUrl()) override;
    void runJavaScriptPrivate(const QString &script, int callbackId) override;

    void setParentView(QObject *view) override;
    QObject *parentView() const override;
    void setGeometry(const QRect &geometry) override;
    void setVisibility(QWindow::Visibility visibility) override;
    void setVisible(bool visible) override;

    // The natives' ways in: each finds its view by id and reports there; an unknown id is ignored.
    static void onPageFinished(quintptr viewId, const QString &url);
    static void onPageStarted(quintptr viewId, const QString &url);
    static void onProgressChanged(quintptr viewId, int progress);
    static void onReceivedIcon(quintptr viewId);
    static void onReceivedTitle(quintptr viewId, const QString &title);
    static void onRunJavaScriptResult(quintptr viewId, qint64 callbackId, const QString &result);
    static void onReceivedError(quintptr viewId, const QString &description, const QString &url);

private slots:
    void onApplicationStateChanged(Qt::ApplicationState state);

private:
    // The view id the controller knows this back-end by: its address.
    quintptr m_id = 0;
    PalloraAndroid::JniObject m_viewController;
    PalloraAndroid::JniObject m_webView;
    // Owned; a window it was put into may delete it first, as a child.
    QPointer<QWindow> m_window;
};
