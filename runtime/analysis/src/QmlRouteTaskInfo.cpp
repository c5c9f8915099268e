#include "QmlRouteTaskInfo.h"

#include "CostAttributeImpl.h"
#include "QmlGeocodingSupport.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSpatialReference.h"
#include "QmlTravelMode.h"
#include "RouteTaskInfoImpl.h"
#include "SpatialReferenceImpl.h"
#include "TravelModeImpl.h"

QmlRouteTaskInfo::QmlRouteTaskInfo(const std::shared_ptr<QGVImpl::RouteTaskInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::RouteTaskInfoImpl>())
{ }

QmlRouteTaskInfo::~QmlRouteTaskInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlRouteTaskInfo::rtObjectImplSP() const
{
    return m_impl;
}

QStringList QmlRouteTaskInfo::accumulateAttributeNames() const
{
    return m_impl->accumulateAttributeNames();
}

QVariantMap QmlRouteTaskInfo::costAttributes()
{
    if (m_costAttributes.isEmpty()) {
        const auto attributes = m_impl->costAttributes();
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
            // Parented to the description: the same objects for as long as it can hand them out.
            QObject *wrapper = it.value() ? new QmlCostAttribute(it.value(), this) : nullptr;
            m_costAttributes.insert(it.key(), QVariant::fromValue(wrapper));
        }
    }
    return m_costAttributes;
}

QVariantMap QmlRouteTaskInfo::restrictionAttributes()
{
    if (m_restrictionAttributes.isEmpty()) {
        const auto attributes = m_impl->restrictionAttributes();
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
            QObject *wrapper = it.value() ? new QmlRestrictionAttribute(it.value(), this) : nullptr;
            m_restrictionAttributes.insert(it.key(), QVariant::fromValue(wrapper));
        }
    }
    return m_restrictionAttributes;
}

QString QmlRouteTaskInfo::defaultTravelModeName() const
{
    return m_impl->defaultTravelModeName();
}

QmlEnums::UnitSystem QmlRouteTaskInfo::directionsDistanceUnits() const
{
    return static_cast<QmlEnums::UnitSystem>(m_impl->directionsDistanceUnits());
}

QString QmlRouteTaskInfo::directionsLanguage() const
{
    return m_impl->directionsLanguage();
}

QmlEnums::DirectionsStyle QmlRouteTaskInfo::directionsStyle() const
{
    return static_cast<QmlEnums::DirectionsStyle>(m_impl->directionsStyle());
}

bool QmlRouteTaskInfo::findBestSequence() const
{
    return m_impl->findBestSequence();
}

QDateTime QmlRouteTaskInfo::startTime() const
{
    return m_impl->startTime();
}

QString QmlRouteTaskInfo::networkName() const
{
    return m_impl->networkName();
}

QmlSpatialReference *QmlRouteTaskInfo::outputSpatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_impl->outputSpatialReference());
}

bool QmlRouteTaskInfo::preserveFirstStop() const
{
    return m_impl->preserveFirstStop();
}

bool QmlRouteTaskInfo::preserveLastStop() const
{
    return m_impl->preserveLastStop();
}

QmlEnums::RouteShapeType QmlRouteTaskInfo::routeShapeType() const
{
    return static_cast<QmlEnums::RouteShapeType>(m_impl->routeShapeType());
}

QStringList QmlRouteTaskInfo::supportedLanguages() const
{
    return m_impl->supportedLanguages();
}

QStringList QmlRouteTaskInfo::supportedRestrictionUsageParameterValues() const
{
    return m_impl->supportedRestrictionUsageParameterValues();
}

QQmlListProperty<QmlTravelMode> QmlRouteTaskInfo::travelModes()
{
    if (m_travelModes.isEmpty())
        m_travelModes = m_impl->travelModes();
    return QmlGeocodingSupport::ReadOnlyList<QmlTravelMode, QGVImpl::TravelModeImpl>::make(
        this, &m_travelModes);
}
