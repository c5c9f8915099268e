/*
 * Declares one base that reads a core network description and three thin QML types on top of it,
 * for routes, closest facilities and service areas. The base has no Q_OBJECT and no properties:
 * each derived type chooses which inherited getters QML can see. All the properties are CONSTANT,
 * so QML gets no change signal and a binding is not refreshed if a value changes later. This
 * relies on a description staying as it was when it was first read.
 */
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
// The two aliases below make all three kinds one core type. The compiler therefore accepts a
// description of one kind where another is expected, and the caller has to pair the core object
// with the right wrapper.
class RouteTaskInfoImpl;
class TravelModeImpl;
using ClosestFacilityTaskInfoImpl = RouteTaskInfoImpl;
using ServiceAreaTaskInfoImpl = RouteTaskInfoImpl;
} // namespace QGVImpl

// Pointers and list properties of these types need only the names here; the source file includes
// the full definitions to create the wrappers.
class QmlSpatialReference;
class QmlTravelMode;

// What the descriptions of the three network analysis tasks read: one core description, attribute maps made
// once per description that hand out the same objects on every read (the description is their parent), and
// travel modes as new objects on every element read. Each description declares the properties of its kind.
class QmlNetworkTaskInfo : public QmlObject
{
public:
    // Accepts null and then holds an empty core description, so a wrapper always has something to
    // read from.
    QmlNetworkTaskInfo(const std::shared_ptr<QGVImpl::RouteTaskInfoImpl> &impl, QObject *parent);
    ~QmlNetworkTaskInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    // A new getter belongs here in the base, but QML sees it only after a derived class declares a
    // property that reads it.
    QStringList accumulateAttributeNames() const;
    // Not const, because the first call fills the cached map and creates wrappers whose parent is
    // this object.
    QVariantMap costAttributes();
    QString defaultTravelModeName() const;
    QmlEnums::UnitSystem directionsDistanceUnits() const;
    QString directionsLanguage() const;
    QmlEnums::DirectionsStyle directionsStyle() const;
    bool findBestSequence() const;
    QDateTime startTime() const;
    QString networkName() const;
    // Const, unlike the attribute maps, because nothing is cached in the description for it.
    QmlSpatialReference *outputSpatialReference() const;
    bool preserveFirstStop() const;
    bool preserveLastStop() const;
    // Changes the object on first use, as the cost attributes do, so it cannot be called through a
    // const description.
    QVariantMap restrictionAttributes();
    QmlEnums::RouteShapeType routeShapeType() const;
    QStringList supportedLanguages() const;
    QStringList supportedRestrictionUsageParameterValues() const;
    // The returned list property refers to this object and to its m_travelModes member, so it must
    // not be used after the description is destroyed.
    QQmlListProperty<QmlTravelMode> travelModes();
    // Only the closest facility type declares a property for this; the route type publishes the
    // start time alone.
    QmlEnums::StartTimeUsage startTimeUsage() const;
    int defaultTargetFacilityCount() const;
    double defaultImpedanceCutoff() const;
    // Read by both the closest facility and the service area types, which is a reason for the
    // getter to stay in the shared base.
    QmlEnums::TravelDirection travelDirection() const;
    QList<double> defaultImpedanceCutoffs() const;
    // From here to the end of the public getters, the values are published by the service area
    // type alone.
    double polygonBufferDistance() const;
    QmlEnums::ServiceAreaPolygonDetail polygonDetail() const;
    QmlEnums::ServiceAreaOverlapGeometry geometryAtOverlap() const;
    QmlEnums::ServiceAreaPolygonCutoffGeometry geometryAtCutoff() const;
    bool returnPolylines() const;
    bool returnPolygons() const;

protected:
    // Set by the constructor and never null. Derived classes read it to return the core object
    // under their own name; one that reset it would break the getters, which do not check it, and
    // leave the cached maps describing the old object.
    std::shared_ptr<QGVImpl::RouteTaskInfoImpl> m_impl;

private:
    // Holds plain pointers to children of this object. The QObject base deletes them, so the map
    // must not, and a script that keeps such an attribute cannot use it once the description is
    // gone. Empty means not read yet.
    QVariantMap m_costAttributes;
    QVariantMap m_restrictionAttributes;
    // Keeps core objects, not QML wrappers. List properties point at this member itself, so it has
    // to remain a member and not become a temporary copy.
    QList<std::shared_ptr<QGVImpl::TravelModeImpl>> m_travelModes;
};

// The description of a loaded route network ("RouteTaskInfo").
class QmlRouteTaskInfo : public QmlNetworkTaskInfo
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
    // The parent governs the lifetime of the wrapper only; the core description is shared and may
    // live on with its other owners.
    QmlRouteTaskInfo(const std::shared_ptr<QGVImpl::RouteTaskInfoImpl> &impl, QObject *parent);
    ~QmlRouteTaskInfo() override;

    // Hands out shared ownership, so the core description stays alive for the caller even after
    // this wrapper is destroyed.
    std::shared_ptr<QGVImpl::RouteTaskInfoImpl> rtRouteTaskInfoImplSP() const { return m_impl; }
};

// The description of a loaded closest facility network ("ClosestFacilityTaskInfo").
class QmlClosestFacilityTaskInfo : public QmlNetworkTaskInfo
{
    Q_OBJECT

    Q_PROPERTY(QString networkName READ networkName CONSTANT)
    Q_PROPERTY(QVariantMap costAttributes READ costAttributes CONSTANT)
    Q_PROPERTY(QVariantMap restrictionAttributes READ restrictionAttributes CONSTANT)
    Q_PROPERTY(QStringList supportedRestrictionUsageParameterValues READ
            supportedRestrictionUsageParameterValues CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlTravelMode> travelModes READ travelModes CONSTANT)
    Q_PROPERTY(QString defaultTravelModeName READ defaultTravelModeName CONSTANT)
    Q_PROPERTY(QStringList accumulateAttributeNames READ accumulateAttributeNames CONSTANT)
    Q_PROPERTY(QDateTime startTime READ startTime CONSTANT)
    Q_PROPERTY(QmlEnums::StartTimeUsage startTimeUsage READ startTimeUsage CONSTANT)
    Q_PROPERTY(int defaultTargetFacilityCount READ defaultTargetFacilityCount CONSTANT)
    Q_PROPERTY(double defaultImpedanceCutoff READ defaultImpedanceCutoff CONSTANT)
    Q_PROPERTY(QmlEnums::TravelDirection travelDirection READ travelDirection CONSTANT)
    Q_PROPERTY(QmlEnums::RouteShapeType routeShapeType READ routeShapeType CONSTANT)
    Q_PROPERTY(QmlSpatialReference *outputSpatialReference READ outputSpatialReference CONSTANT)
    Q_PROPERTY(QStringList supportedLanguages READ supportedLanguages CONSTANT)
    Q_PROPERTY(QmlEnums::UnitSystem directionsDistanceUnits READ directionsDistanceUnits CONSTANT)
    Q_PROPERTY(QString directionsLanguage READ directionsLanguage CONSTANT)
    Q_PROPERTY(QmlEnums::DirectionsStyle directionsStyle READ directionsStyle CONSTANT)

public:
    QmlClosestFacilityTaskInfo(
        const std::shared_ptr<QGVImpl::ClosestFacilityTaskInfoImpl> &impl, QObject *parent);
    ~QmlClosestFacilityTaskInfo() override;

    std::shared_ptr<QGVImpl::ClosestFacilityTaskInfoImpl> rtClosestFacilityTaskInfoImplSP() const
    {
        // No cast is needed while the return type is an alias of the base's core type. If the
        // alias became a class of its own, this type would need its own typed pointer.
        return m_impl;
    }
};

// The description of a loaded service area network ("ServiceAreaTaskInfo").
class QmlServiceAreaTaskInfo : public QmlNetworkTaskInfo
{
    Q_OBJECT

    Q_PROPERTY(QString networkName READ networkName CONSTANT)
    Q_PROPERTY(QVariantMap costAttributes READ costAttributes CONSTANT)
    Q_PROPERTY(QVariantMap restrictionAttributes READ restrictionAttributes CONSTANT)
    Q_PROPERTY(QStringList supportedRestrictionUsageParameterValues READ
            supportedRestrictionUsageParameterValues CONSTANT)
    Q_PROPERTY(QStringList accumulateAttributeNames READ accumulateAttributeNames CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlTravelMode> travelModes READ travelModes CONSTANT)
    Q_PROPERTY(QString defaultTravelModeName READ defaultTravelModeName CONSTANT)
    Q_PROPERTY(QDateTime startTime READ startTime CONSTANT)
    Q_PROPERTY(QmlSpatialReference *outputSpatialReference READ outputSpatialReference CONSTANT)
    Q_PROPERTY(QList<double> defaultImpedanceCutoffs READ defaultImpedanceCutoffs CONSTANT)
    Q_PROPERTY(QmlEnums::TravelDirection travelDirection READ travelDirection CONSTANT)
    Q_PROPERTY(double polygonBufferDistance READ polygonBufferDistance CONSTANT)
    Q_PROPERTY(QmlEnums::ServiceAreaPolygonDetail polygonDetail READ polygonDetail CONSTANT)
    Q_PROPERTY(QmlEnums::ServiceAreaOverlapGeometry geometryAtOverlap READ geometryAtOverlap CONSTANT)
    Q_PROPERTY(QmlEnums::ServiceAreaPolygonCutoffGeometry geometryAtCutoff READ geometryAtCutoff CONSTANT)
    Q_PROPERTY(bool returnPolylines READ returnPolylines CONSTANT)
    Q_PROPERTY(bool returnPolygons READ returnPolygons CONSTANT)

public:
    // Shares the base's null handling, so an empty service area description can be built without a
    // core object.
    QmlServiceAreaTaskInfo(const std::shared_ptr<QGVImpl::ServiceAreaTaskInfoImpl> &impl, QObject *parent);
    ~QmlServiceAreaTaskInfo() override;

    // Works through the same alias as the closest facility accessor, and returns the very object
    // the getters read.
    std::shared_ptr<QGVImpl::ServiceAreaTaskInfoImpl> rtServiceAreaTaskInfoImplSP() const { return m_impl; }
};
