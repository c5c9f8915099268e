/*
 * Presents one core network description to QML, whichever of the three analysis tasks it belongs
 * to. Plain values are forwarded from the core object on each call, and enums are cast to their
 * QML counterparts. Attribute maps and the travel mode list are instead fetched on first use and
 * kept in members, because QML is handed pointers that must stay valid after the call. The three
 * derived classes add no reading logic; their constructors only pass the core object down.
 */
#include "QmlRouteTaskInfo.h"

#include "CostAttributeImpl.h"
#include "QmlGeocodingSupport.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSpatialReference.h"
#include "QmlTravelMode.h"
#include "RouteTaskInfoImpl.h"
#include "SpatialReferenceImpl.h"
#include "TravelModeImpl.h"

// A null description is replaced by a default-constructed one, so m_impl is never null and the
// getters can dereference it without a check.
QmlNetworkTaskInfo::QmlNetworkTaskInfo(
    const std::shared_ptr<QGVImpl::RouteTaskInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::RouteTaskInfoImpl>())
{ }

QmlNetworkTaskInfo::~QmlNetworkTaskInfo() = default;

// Null may be passed on as it is, since the base constructor replaces it.
QmlRouteTaskInfo::QmlRouteTaskInfo(const std::shared_ptr<QGVImpl::RouteTaskInfoImpl> &impl, QObject *parent)
    : QmlNetworkTaskInfo(impl, parent)
{ }

QmlRouteTaskInfo::~QmlRouteTaskInfo() = default;

// The parameter type is an alias of RouteTaskInfoImpl, which is why it reaches the base without a
// cast.
QmlClosestFacilityTaskInfo::QmlClosestFacilityTaskInfo(
    const std::shared_ptr<QGVImpl::ClosestFacilityTaskInfoImpl> &impl, QObject *parent)
    : QmlNetworkTaskInfo(impl, parent)
{ }

QmlClosestFacilityTaskInfo::~QmlClosestFacilityTaskInfo() = default;

QmlServiceAreaTaskInfo::QmlServiceAreaTaskInfo(
    const std::shared_ptr<QGVImpl::ServiceAreaTaskInfoImpl> &impl, QObject *parent)
    : QmlNetworkTaskInfo(impl, parent)
{ }

QmlServiceAreaTaskInfo::~QmlServiceAreaTaskInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlNetworkTaskInfo::rtObjectImplSP() const
{
    return m_impl;
}

QStringList QmlNetworkTaskInfo::accumulateAttributeNames() const
{
    return m_impl->accumulateAttributeNames();
}

QVariantMap QmlNetworkTaskInfo::costAttributes()
{
    // An empty map doubles as the mark for "not read yet". With three attributes in the core, the
    // first call creates three wrappers and later calls none; if the core has none, it is simply
    // asked again each time.
    if (m_costAttributes.isEmpty()) {
        const auto attributes = m_impl->costAttributes();
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
            // Parented to the description: the same objects for as long as it can hand them out.
            QObject *wrapper = it.value() ? new QmlCostAttribute(it.value(), this) : nullptr;
            // A null attribute keeps its key with a null object, so the map has the same keys as
            // the core's. The QObject pointer type of the variable decides what type the variant
            // carries.
            m_costAttributes.insert(it.key(), QVariant::fromValue(wrapper));
        }
    }
    return m_costAttributes;
}

QVariantMap QmlNetworkTaskInfo::restrictionAttributes()
{
    // Filled once in the same way as the cost attributes. Refilling a map that is not empty would
    // create a second set of children that live until the description is destroyed.
    if (m_restrictionAttributes.isEmpty()) {
        const auto attributes = m_impl->restrictionAttributes();
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
            QObject *wrapper = it.value() ? new QmlRestrictionAttribute(it.value(), this) : nullptr;
            m_restrictionAttributes.insert(it.key(), QVariant::fromValue(wrapper));
        }
    }
    return m_restrictionAttributes;
}

QString QmlNetworkTaskInfo::defaultTravelModeName() const
{
    return m_impl->defaultTravelModeName();
}

QmlEnums::UnitSystem QmlNetworkTaskInfo::directionsDistanceUnits() const
{
    // The number is carried over unchanged, so the core enum and the QML enum must keep equal
    // values. The same holds for the other enum getters here.
    return static_cast<QmlEnums::UnitSystem>(m_impl->directionsDistanceUnits());
}

QString QmlNetworkTaskInfo::directionsLanguage() const
{
    return m_impl->directionsLanguage();
}

QmlEnums::DirectionsStyle QmlNetworkTaskInfo::directionsStyle() const
{
    return static_cast<QmlEnums::DirectionsStyle>(m_impl->directionsStyle());
}

bool QmlNetworkTaskInfo::findBestSequence() const
{
    return m_impl->findBestSequence();
}

QDateTime QmlNetworkTaskInfo::startTime() const
{
    return m_impl->startTime();
}

QString QmlNetworkTaskInfo::networkName() const
{
    return m_impl->networkName();
}

QmlSpatialReference *QmlNetworkTaskInfo::outputSpatialReference() const
{
    // No copy of the wrapper is kept here and it gets no parent from this call, unlike the
    // attribute objects.
    return javaScriptOwned<QmlSpatialReference>(m_impl->outputSpatialReference());
}

bool QmlNetworkTaskInfo::preserveFirstStop() const
{
    return m_impl->preserveFirstStop();
}

bool QmlNetworkTaskInfo::preserveLastStop() const
{
    return m_impl->preserveLastStop();
}

QmlEnums::RouteShapeType QmlNetworkTaskInfo::routeShapeType() const
{
    return static_cast<QmlEnums::RouteShapeType>(m_impl->routeShapeType());
}

QStringList QmlNetworkTaskInfo::supportedLanguages() const
{
    return m_impl->supportedLanguages();
}

QStringList QmlNetworkTaskInfo::supportedRestrictionUsageParameterValues() const
{
    return m_impl->supportedRestrictionUsageParameterValues();
}

QQmlListProperty<QmlTravelMode> QmlNetworkTaskInfo::travelModes()
{
    // The core list is copied into a member because the list property below receives its address;
    // a local list would be gone by the time QML reads an element.
    if (m_travelModes.isEmpty())
        m_travelModes = m_impl->travelModes();
    return QmlGeocodingSupport::ReadOnlyList<QmlTravelMode, QGVImpl::TravelModeImpl>::make(
        this, &m_travelModes);
}

QmlEnums::StartTimeUsage QmlNetworkTaskInfo::startTimeUsage() const
{
    return static_cast<QmlEnums::StartTimeUsage>(m_impl->startTimeUsage());
}

// Published by the closest facility description only; the getter sits in the shared base, so C++
// callers can reach it on the other kinds too.
int QmlNetworkTaskInfo::defaultTargetFacilityCount() const
{
    return m_impl->defaultTargetFacilityCount();
}

double QmlNetworkTaskInfo::defaultImpedanceCutoff() const
{
    return m_impl->defaultImpedanceCutoff();
}

QmlEnums::TravelDirection QmlNetworkTaskInfo::travelDirection() const
{
    return static_cast<QmlEnums::TravelDirection>(m_impl->travelDirection());
}

// The service area description publishes this list, while the closest facility one publishes the
// single cutoff above.
QList<double> QmlNetworkTaskInfo::defaultImpedanceCutoffs() const
{
    return m_impl->defaultImpedanceCutoffs();
}

double QmlNetworkTaskInfo::polygonBufferDistance() const
{
    return m_impl->polygonBufferDistance();
}

QmlEnums::ServiceAreaPolygonDetail QmlNetworkTaskInfo::polygonDetail() const
{
    return static_cast<QmlEnums::ServiceAreaPolygonDetail>(m_impl->polygonDetail());
}

QmlEnums::ServiceAreaOverlapGeometry QmlNetworkTaskInfo::geometryAtOverlap() const
{
    return static_cast<QmlEnums::ServiceAreaOverlapGeometry>(m_impl->geometryAtOverlap());
}

QmlEnums::ServiceAreaPolygonCutoffGeometry QmlNetworkTaskInfo::geometryAtCutoff() const
{
    return static_cast<QmlEnums::ServiceAreaPolygonCutoffGeometry>(m_impl->geometryAtCutoff());
}

bool QmlNetworkTaskInfo::returnPolylines() const
{
    return m_impl->returnPolylines();
}

bool QmlNetworkTaskInfo::returnPolygons() const
{
    return m_impl->returnPolygons();
}
