/*
 * Offers a portal's helper service addresses to QML as read-only properties, with a list for
 * geocoding and json for the whole set. The properties are CONSTANT, so bindings need no change
 * signal. The wrapper shares ownership of its core object, which therefore stays alive as long as
 * the wrapper does.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlObject.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class PortalHelperServicesImpl;
} // namespace QGVImpl

// The helper service URLs of a portal ("PortalHelperServices"), one wrapper per portal information.
class QmlPortalHelperServices : public QmlObject, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QUrl analysisServiceUrl READ analysisServiceUrl CONSTANT)
    Q_PROPERTY(QUrl asyncClosestFacilityServiceUrl READ asyncClosestFacilityServiceUrl CONSTANT)
    Q_PROPERTY(QUrl asyncLocationAllocationServiceUrl READ asyncLocationAllocationServiceUrl CONSTANT)
    Q_PROPERTY(QUrl asyncODCostMatrixServiceUrl READ asyncODCostMatrixServiceUrl CONSTANT)
    Q_PROPERTY(QUrl asyncServiceAreaServiceUrl READ asyncServiceAreaServiceUrl CONSTANT)
    Q_PROPERTY(QUrl asyncVRPServiceUrl READ asyncVRPServiceUrl CONSTANT)
    Q_PROPERTY(QUrl closestFacilityServiceUrl READ closestFacilityServiceUrl CONSTANT)
    Q_PROPERTY(QUrl elevationServiceUrl READ elevationServiceUrl CONSTANT)
    Q_PROPERTY(QUrl elevation3DServiceUrl READ elevation3DServiceUrl CONSTANT REVISION 1)
    Q_PROPERTY(QUrl elevationSyncServiceUrl READ elevationSyncServiceUrl CONSTANT)
    Q_PROPERTY(QList<QUrl> geocodeServiceUrls READ geocodeServiceUrls CONSTANT)
    Q_PROPERTY(QUrl geoenrichmentServiceUrl READ geoenrichmentServiceUrl CONSTANT)
    Q_PROPERTY(QUrl geometryServiceUrl READ geometryServiceUrl CONSTANT)
    Q_PROPERTY(QUrl hydrologyServiceUrl READ hydrologyServiceUrl CONSTANT)
    Q_PROPERTY(QUrl printTaskUrl READ printTaskUrl CONSTANT)
    Q_PROPERTY(QUrl routeServiceUrl READ routeServiceUrl CONSTANT)
    Q_PROPERTY(QUrl serviceAreaServiceUrl READ serviceAreaServiceUrl CONSTANT)
    Q_PROPERTY(QUrl syncVRPServiceUrl READ syncVRPServiceUrl CONSTANT)
    Q_PROPERTY(QUrl trafficServiceUrl READ trafficServiceUrl CONSTANT)
    Q_PROPERTY(QJsonValue json READ json CONSTANT)

public:
    // There is no default constructor, so this cannot be created as a QML element.
    // QmlPortalInfo::helperServices makes it with itself as parent and keeps it for later reads.
    // The impl must not be null, since the getters dereference it.
    QmlPortalHelperServices(const std::shared_ptr<QGVImpl::PortalHelperServicesImpl> &impl, QObject *parent);
    ~QmlPortalHelperServices() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // A borrowed pointer, valid while a shared_ptr holds the object; use the SP form to keep it
    // longer.
    QGVImpl::PortalHelperServicesImpl *rtPortalHelperServicesImpl() { return m_impl.get(); }
    const QGVImpl::PortalHelperServicesImpl *rtPortalHelperServicesImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::PortalHelperServicesImpl> rtPortalHelperServicesImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::PortalHelperServicesImpl> rtPortalHelperServicesImplSP() const { return m_impl; }

    QUrl analysisServiceUrl() const;
    QUrl asyncClosestFacilityServiceUrl() const;
    QUrl asyncLocationAllocationServiceUrl() const;
    QUrl asyncODCostMatrixServiceUrl() const;
    QUrl asyncServiceAreaServiceUrl() const;
    QUrl asyncVRPServiceUrl() const;
    QUrl closestFacilityServiceUrl() const;
    QUrl elevationServiceUrl() const;
    // Its property carries REVISION 1, so QML sees it only under a registration that includes that
    // revision; C++ callers are not affected.
    QUrl elevation3DServiceUrl() const;
    QUrl elevationSyncServiceUrl() const;
    // Unlike the other address getters, this one can yield several entries or none, so check the
    // length before taking the first.
    QList<QUrl> geocodeServiceUrls() const;
    QUrl geoenrichmentServiceUrl() const;
    QUrl geometryServiceUrl() const;
    QUrl hydrologyServiceUrl() const;
    QUrl printTaskUrl() const;
    QUrl routeServiceUrl() const;
    QUrl serviceAreaServiceUrl() const;
    QUrl syncVRPServiceUrl() const;
    QUrl trafficServiceUrl() const;
    // This class does not inherit QmlJsonSerializable as QmlPortalGroup does, so the getter is
    // declared here and has no setter. It gives null when the core's text is neither an object nor
    // an array.
    QJsonValue json() const;

private:
    std::shared_ptr<QGVImpl::PortalHelperServicesImpl> m_impl;
};
