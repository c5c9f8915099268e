#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QDateTime>
#include <QList>
#include <QQmlListProperty>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {
class RouteTaskInfoImpl;
class TravelModeImpl;
} // namespace QGVImpl

class QmlSpatialReference;
class QmlTravelMode;

// The description of a loaded route network ("RouteTaskInfo"). The attribute maps are made once per
// description and hand out the same objects on every read (the description is their parent); travel modes
// are new objects on every element read.
class QmlRouteTaskInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList accumulateAttributeNames READ accumulateAttributeNames CONSTANT)
    Q_PROPERTY(QVariantMap costAttributes READ costAttributes CONSTANT)
    Q_PROPERTY(QString defaultTravelModeName READ defaultTravelModeName CONSTANT)
    Q_PROPERTY(QmlEnums::UnitSystem directionsDistanceUnits READ directionsDistanceUnits CONSTANT)
    Q_PROPERTY(QString directionsLanguage READ directionsLanguage CONSTANT)
    Q_PROPERTY(QmlEnums::DirectionsStyle directionsStyle READ directionsStyle CONSTANT)
    Q_PROPERTY(bool findBestSequence READ findBestSequence CONSTANT)
    Q_PROPERTY(QDateTime startTime READ startTime CONSTANT)
    Q_PROPERTY(QString networkName READ networkName CONSTANT)
    Q_PROPERTY(QmlSpatialReference *outputSpatialReference READ outputSpatialReference CONSTANT)
    Q_PROPERTY(bool preserveFirstStop READ preserveFirstStop CONSTANT)
    Q_PROPERTY(bool preserveLastStop READ preserveLastStop CONSTANT)
    Q_PROPERTY(QVariantMap restrictionAttributes READ restrictionAttributes CONSTANT)
    Q_PROPERTY(QmlEnums::RouteShapeType routeShapeType READ routeShapeType CONSTANT)
    Q_PROPERTY(QStringList supportedLanguages READ supportedLanguages CONSTANT)
    Q_PROPERTY(QStringList supportedRestrictionUsageParameterValues READ
            supportedRestrictionUsageParameterValues CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlTravelMode> travelModes READ travelModes CONSTANT)

public:
    QmlRouteTaskInfo(const std::shared_ptr<QGVImpl::RouteTaskInfoImpl> &impl, QObject *parent);
    ~QmlRouteTaskInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::RouteTaskInfoImpl> rtRouteTaskInfoImplSP() const { return m_impl; }

    QStringList accumulateAttributeNames() const;
    QVariantMap costAttributes();
    QString defaultTravelModeName() const;
    QmlEnums::UnitSystem directionsDistanceUnits() const;
    QString directionsLanguage() const;
    QmlEnums::DirectionsStyle directionsStyle() const;
    bool findBestSequence() const;
    QDateTime startTime() const;
    QString networkName() const;
    QmlSpatialReference *outputSpatialReference() const;
    bool preserveFirstStop() const;
    bool preserveLastStop() const;
    QVariantMap restrictionAttributes();
    QmlEnums::RouteShapeType routeShapeType() const;
    QStringList supportedLanguages() const;
    QStringList supportedRestrictionUsageParameterValues() const;
    QQmlListProperty<QmlTravelMode> travelModes();

private:
    std::shared_ptr<QGVImpl::RouteTaskInfoImpl> m_impl;
    QVariantMap m_costAttributes;
    QVariantMap m_restrictionAttributes;
    QList<std::shared_ptr<QGVImpl::TravelModeImpl>> m_travelModes;
};
