/*
 * Starts Qt WebEngine for the application and answers true for native web views.
 */
#include "QtWebView.h"

#include <QtWebEngine/qtwebengineglobal.h>

namespace QtWebView {

void initialize()
{
    QtWebEngine::initialize();
}

} // namespace QtWebView

namespace QtWebViewPrivate {

bool useNativeWebView()
{
    return true;
}

} // namespace QtWebViewPrivate
