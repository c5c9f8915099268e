/*
 * Lets a test redirect requests to a server of its own by keeping a URL in a dynamic property of
 * the application object.
 */
#include "GeoServicesTestHooks.h"

#include <QCoreApplication>
#include <QVariant>

namespace {

const char *const testHooksSolveUrlProperty = "_pallora_geoservices_solveUrl";

} // namespace

void GeoServicesTestHooks::setSolveUrl(const QUrl &url)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->setProperty(testHooksSolveUrlProperty, url);
}

void GeoServicesTestHooks::reset()
{
    // An invalid QVariant removes the dynamic property.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->setProperty(testHooksSolveUrlProperty, QVariant());
}

QUrl GeoServicesTestHooks::solveUrl(const QUrl &solveUrl)
{
    QCoreApplication *application = QCoreApplication::instance();
    const QUrl target = application ? application->property(testHooksSolveUrlProperty).toUrl() : QUrl();
    if (!target.isValid() || target.isEmpty())
        return solveUrl;
    // Path and query stay. A target without a port gives -1, which also clears the port of the
    // original URL.
    QUrl result = solveUrl;
    result.setScheme(target.scheme());
    result.setHost(target.host());
    result.setPort(target.port());
    return result;
}
