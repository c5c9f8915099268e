#include "QWebViewPrivate.h"

#include "QAndroidWebViewPrivate.h"
#include "QWebEngineWebViewPrivate.h"
#include "QWebView.h"

#include "AndroidStandIn.h"

QWebViewPrivate::QWebViewPrivate(QObject *parent)
    : QObject(parent)
{ }

QWebViewPrivate *QWebViewPrivate::create(QWebView *view)
{
    if (PalloraAndroid::isEmulated())
        return new QAndroidWebViewPrivate(view);
    return new QWebEngineWebViewPrivate(view);
}
