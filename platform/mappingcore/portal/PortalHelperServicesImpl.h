/*
 * Gives typed access to the addresses of a portal's helper services while storing only their JSON.
 * Each getter of a single URL passes its own name to the private url lookup, so nothing is cached
 * or kept twice. There are no setters: new values need a new object.
 */
#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QUrl>

#include <memory>

namespace QGVImpl {

// The helper services of a portal: the self answer's "helperServices" object, whose members are named
// after the getters (routeServiceUrl, geocodeServiceUrls as an array).
class PortalHelperServicesImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // Without an argument the object is empty, and toJson gives "{}".
    explicit PortalHelperServicesImpl(const QJsonObject &json = QJsonObject());
    ~PortalHelperServicesImpl() override;

    QUrl analysisServiceUrl() const { return url("analysisServiceUrl"); }
    QUrl asyncClosestFacilityServiceUrl() const { return url("asyncClosestFacilityServiceUrl"); }
    QUrl asyncLocationAllocationServiceUrl() const { return url("asyncLocationAllocationServiceUrl"); }
    QUrl asyncODCostMatrixServiceUrl() const { return url("asyncODCostMatrixServiceUrl"); }
    QUrl asyncServiceAreaServiceUrl() const { return url("asyncServiceAreaServiceUrl"); }
    QUrl asyncVRPServiceUrl() const { return url("asyncVRPServiceUrl"); }
    QUrl closestFacilityServiceUrl() const { return url("closestFacilityServiceUrl"); }
    QUrl elevationServiceUrl() const { return url("elevationServiceUrl"); }
    QUrl elevation3DServiceUrl() const { return url("elevation3DServiceUrl"); }
    QUrl elevationSyncServiceUrl() const { return url("elevationSyncServiceUrl"); }
    // The one getter for several addresses, so it does not go through url.
    QList<QUrl> geocodeServiceUrls() const;
    QUrl geoenrichmentServiceUrl() const { return url("geoenrichmentServiceUrl"); }
    QUrl geometryServiceUrl() const { return url("geometryServiceUrl"); }
    QUrl hydrologyServiceUrl() const { return url("hydrologyServiceUrl"); }
    QUrl printTaskUrl() const { return url("printTaskUrl"); }
    QUrl routeServiceUrl() const { return url("routeServiceUrl"); }
    QUrl serviceAreaServiceUrl() const { return url("serviceAreaServiceUrl"); }
    QUrl syncVRPServiceUrl() const { return url("syncVRPServiceUrl"); }
    QUrl trafficServiceUrl() const { return url("trafficServiceUrl"); }

    // Compact text of the whole object, including members that have no getter.
    QString toJson() const;

private:
    // The key must match the JSON spelling exactly, capitals included, as in
    // "asyncODCostMatrixServiceUrl".
    QUrl url(const char *key) const;

    QJsonObject m_json;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalHelperServicesImpl>)
