#pragma once

namespace QtWebView {

// The library's start-up hook: call it before the application object exists. On the desktop it
// starts Qt WebEngine, which must share OpenGL contexts with Qt Quick; on Android it does nothing.
void initialize();

} // namespace QtWebView

namespace QtWebViewPrivate {

bool useNativeWebView();

} // namespace QtWebViewPrivate
