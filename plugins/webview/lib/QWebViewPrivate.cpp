/*
 * Chooses the platform's back-end at run time and makes the view its QObject parent, which deletes
 * it later.
 */
#include "QWebViewPrivate.h"

#include "QAndroidWebViewPrivate.h"
#include "QWebEngineWebViewPrivate.h"
#include "QWebView.h"

#include "RunningPlatform.h"

QWebViewPrivate::QWebViewPrivate(QObject *parent)
    : QObject(parent)
{ }

QWebViewPrivate *QWebViewPrivate::create(QWebView *view)
{
    if (RunningPlatform::isAndroid())
        return new QAndroidWebViewPrivate(view);
    return new QWebEngineWebViewPrivate(view);
}
