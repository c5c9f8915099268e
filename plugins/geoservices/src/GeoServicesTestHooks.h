#pragma once

#include <QUrl>

// Lets tests send the routing engine's solve requests to a local server: the fixed solve URL keeps its
// path and takes the scheme, host and port of the URL given here. Not part of the product's interface.
// The setting lives on the application object, so that the plugin's own copy of the engine, loaded by
// Qt Location, sees it as well as the copy a test links.
class GeoServicesTestHooks
{
public:
    GeoServicesTestHooks() = delete;

    static void setSolveUrl(const QUrl &url);
    static void reset();

    // `solveUrl` as the routing engine sends it: redirected while a test has set a URL.
    static QUrl solveUrl(const QUrl &solveUrl);
};
