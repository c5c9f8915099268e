/*
 * Reads a portal's helper service addresses from the shared core object. The URL getters ask it on
 * every call and cache nothing, while json takes the core's text and has helperServicesJson parse
 * it into a value for QML.
 */
#include "QmlPortalHelperServices.h"

#include "PortalHelperServicesImpl.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Turns JSON text into a value that QML can read by name or index. For example, {"a":1} gives an
// object and [1,2] an array, while empty or malformed text gives null.
QJsonValue helperServicesJson(const QString &text)
{
    // The parser takes UTF-8 bytes, hence the conversion. On a parse error it returns a null
    // document, which fails both tests below, so no separate error check is needed.
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (document.isObject())
        return document.object();
    if (document.isArray())
        return document.array();
    // A default QJsonValue is Null, not Undefined, so that is what QML sees.
    return QJsonValue();
}

} // namespace

QmlPortalHelperServices::QmlPortalHelperServices(
    const std::shared_ptr<QGVImpl::PortalHelperServicesImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlPortalHelperServices::~QmlPortalHelperServices() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPortalHelperServices::rtObjectImplSP() const
{
    return m_impl;
}

QUrl QmlPortalHelperServices::analysisServiceUrl() const
{
    return m_impl->analysisServiceUrl();
}

QUrl QmlPortalHelperServices::asyncClosestFacilityServiceUrl() const
{
    return m_impl->asyncClosestFacilityServiceUrl();
}

QUrl QmlPortalHelperServices::asyncLocationAllocationServiceUrl() const
{
    return m_impl->asyncLocationAllocationServiceUrl();
}

QUrl QmlPortalHelperServices::asyncODCostMatrixServiceUrl() const
{
    return m_impl->asyncODCostMatrixServiceUrl();
}

QUrl QmlPortalHelperServices::asyncServiceAreaServiceUrl() const
{
    return m_impl->asyncServiceAreaServiceUrl();
}

QUrl QmlPortalHelperServices::asyncVRPServiceUrl() const
{
    return m_impl->asyncVRPServiceUrl();
}

QUrl QmlPortalHelperServices::closestFacilityServiceUrl() const
{
    return m_impl->closestFacilityServiceUrl();
}

QUrl QmlPortalHelperServices::elevationServiceUrl() const
{
    return m_impl->elevationServiceUrl();
}

QUrl QmlPortalHelperServices::elevation3DServiceUrl() const
{
    return m_impl->elevation3DServiceUrl();
}

QUrl QmlPortalHelperServices::elevationSyncServiceUrl() const
{
    return m_impl->elevationSyncServiceUrl();
}

QList<QUrl> QmlPortalHelperServices::geocodeServiceUrls() const
{
    // The list is returned by value, so a caller that changes its copy does not alter this
    // wrapper's data.
    return m_impl->geocodeServiceUrls();
}

QUrl QmlPortalHelperServices::geoenrichmentServiceUrl() const
{
    return m_impl->geoenrichmentServiceUrl();
}

QUrl QmlPortalHelperServices::geometryServiceUrl() const
{
    return m_impl->geometryServiceUrl();
}

QUrl QmlPortalHelperServices::hydrologyServiceUrl() const
{
    return m_impl->hydrologyServiceUrl();
}

QUrl QmlPortalHelperServices::printTaskUrl() const
{
    return m_impl->printTaskUrl();
}

QUrl QmlPortalHelperServices::routeServiceUrl() const
{
    return m_impl->routeServiceUrl();
}

QUrl QmlPortalHelperServices::serviceAreaServiceUrl() const
{
    return m_impl->serviceAreaServiceUrl();
}

QUrl QmlPortalHelperServices::syncVRPServiceUrl() const
{
    return m_impl->syncVRPServiceUrl();
}

QUrl QmlPortalHelperServices::trafficServiceUrl() const
{
    return m_impl->trafficServiceUrl();
}

QJsonValue QmlPortalHelperServices::json() const
{
    // The text is produced and parsed again on every read; a caller that needs several members
    // should keep the returned value.
    return helperServicesJson(m_impl->toJson());
}
