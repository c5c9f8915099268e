#pragma once

#include "QWebViewPrivate.h"

#include <QPointer>
#include <QQuickItem>

#include <functional>

class QQmlEngine;
class QQuickWebEngineProfile;

// The desktop back-end: a Qt WebEngine view made in the web view item's QML engine. It is the native
// view of the item: its page item goes into the window's content item, above the scene, at the
// item's place. Each view has a profile of its own, so its user agent is its own; the profile is off
// the record: cookies, storage and cache stay in memory for the life of the view.
class QWebEngineWebViewPrivate : public QWebViewPrivate
{
    Q_OBJECT

public:
    explicit QWebEngineWebViewPrivate(QObject *parent = nullptr);
    ~QWebEngineWebViewPrivate() override;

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
    void init() override;
    void setFocus(bool focus) override;

    // The page item, once the view's QML engine made it; for tests and the placing code.
    QQuickItem *pageItem() const { return m_page; }

private slots:
    void onPageTitleChanged();
    void onPageUrlChanged();
    void onPageLoadProgressChanged();
    void onPageLoadEvent(
        const QUrl &url, int status, const QString &errorString, int errorCode, int errorDomain);
    void onPageScriptResult(int callbackId, const QString &json);

private:
    // Makes the page item once the owning item has an engine; false while it has none.
    bool ensurePage();
    QQmlEngine *owningEngine() const;
    void placePage();
    void call(const char *method, const QVariantList &arguments = {});

    QQuickWebEngineProfile *m_profile = nullptr;
    QPointer<QQuickItem> m_page;
    bool m_pageFailed = false;

    // What was asked for before the page existed, applied when it is made.
    QPointer<QObject> m_parentView;
    QRect m_geometry;
    bool m_visible = false;
    QList<std::function<void()>> m_pending;
};
