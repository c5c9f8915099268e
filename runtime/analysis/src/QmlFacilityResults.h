/*
 * Wraps the answers of two network solves, closest facility and service area, as read-only objects
 * for QML. A wrapper holds a shared pointer to its implementation object and offers it to C++ code
 * through the rt accessors, while QML reads values through properties and invokable methods. The
 * two result classes are the entry points, and a lookup by index leads from them to routes,
 * polygons and lines. The properties are CONSTANT and the classes declare no change signals, so a
 * binding is not told of any later change.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QDateTime>
#include <QList>
#include <QQmlListProperty>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace QGVImpl {
// Declarations are enough here because a shared_ptr can be stored, copied and asked for its raw
// pointer while the type is incomplete. Code that calls into one of these classes must include
// that class's own header.
class ClosestFacilityResultImpl;
class ClosestFacilityRouteImpl;
class FacilityImpl;
class IncidentImpl;
class PointBarrierImpl;
class PolygonBarrierImpl;
class PolylineBarrierImpl;
class ServiceAreaFacilityImpl;
class ServiceAreaPolygonImpl;
class ServiceAreaPolylineImpl;
class ServiceAreaResultImpl;
} // namespace QGVImpl

class QmlDirectionManeuverListModel;
class QmlFacility;
class QmlIncident;
class QmlNetworkLocation;
class QmlPointBarrier;
class QmlPolygon;
class QmlPolygonBarrier;
class QmlPolyline;
class QmlPolylineBarrier;
class QmlServiceAreaFacility;

// A route between a facility and an incident ("ClosestFacilityRoute"); times in minutes, length in metres.
class QmlClosestFacilityRoute : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlPolyline *routeGeometry READ routeGeometry CONSTANT)
    Q_PROPERTY(double travelTime READ travelTime CONSTANT)
    Q_PROPERTY(double totalTime READ totalTime CONSTANT)
    Q_PROPERTY(QDateTime startTime READ startTime CONSTANT)
    Q_PROPERTY(double startTimeShift READ startTimeShift CONSTANT)
    Q_PROPERTY(QDateTime endTime READ endTime CONSTANT)
    Q_PROPERTY(double endTimeShift READ endTimeShift CONSTANT)
    Q_PROPERTY(double totalLength READ totalLength CONSTANT)
    Q_PROPERTY(QmlEnums::CurbApproach departureCurbApproach READ departureCurbApproach CONSTANT)
    Q_PROPERTY(QmlEnums::CurbApproach arrivalCurbApproach READ arrivalCurbApproach CONSTANT)
    Q_PROPERTY(QmlDirectionManeuverListModel *directionManeuvers READ directionManeuvers CONSTANT)

public:
    // Not Q_INVOKABLE, unlike the default constructors of the service area shapes below, so the
    // meta-object system cannot build a route. C++ code has to supply the implementation and
    // choose the parent.
    QmlClosestFacilityRoute(const std::shared_ptr<QGVImpl::ClosestFacilityRouteImpl> &impl, QObject *parent);
    ~QmlClosestFacilityRoute() override;

    // Defined out of line because turning the pointer into one to ObjectImpl needs the complete
    // class, which this header just declares.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // A borrowed pointer that does not extend the object's life. Take the shared pointer from the
    // next accessor when the object has to outlive this wrapper.
    QGVImpl::ClosestFacilityRouteImpl *rtClosestFacilityRouteImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::ClosestFacilityRouteImpl> rtClosestFacilityRouteImplSP() const { return m_impl; }

    QmlPolyline *routeGeometry() const;
    double travelTime() const;
    double totalTime() const;
    QDateTime startTime() const;
    double startTimeShift() const;
    QDateTime endTime() const;
    double endTimeShift() const;
    double totalLength() const;
    QmlEnums::CurbApproach departureCurbApproach() const;
    QmlEnums::CurbApproach arrivalCurbApproach() const;
    // The same model on every read, made on the first.
    QmlDirectionManeuverListModel *directionManeuvers();

    // Needs an argument, so it cannot be a property; QML has to call it with the name of the cost
    // attribute.
    Q_INVOKABLE double cost(const QString &attributeName) const;

private:
    // Shared ownership: the implementation object lives on as long as this wrapper or another
    // holder keeps a pointer to it.
    std::shared_ptr<QGVImpl::ClosestFacilityRouteImpl> m_impl;
    // Null until directionManeuvers() first runs. That getter fills it in, which is why it is not
    // const.
    QmlDirectionManeuverListModel *m_maneuvers = nullptr;
};

// The answer of a closest facility solve ("ClosestFacilityResult"): routes by facility and incident index.
class QmlClosestFacilityResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QQmlListProperty<QmlFacility> facilities READ facilities CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlIncident> incidents READ incidents CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlPointBarrier> pointBarriers READ pointBarriers CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlPolygonBarrier> polygonBarriers READ polygonBarriers CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlPolylineBarrier> polylineBarriers READ polylineBarriers CONSTANT)
    Q_PROPERTY(QStringList messages READ messages CONSTANT)
    Q_PROPERTY(QString directionsLanguage READ directionsLanguage CONSTANT)

public:
    // Has no default for the parent, so the caller must decide who owns the result.
    QmlClosestFacilityResult(
        const std::shared_ptr<QGVImpl::ClosestFacilityResultImpl> &impl, QObject *parent);
    ~QmlClosestFacilityResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::ClosestFacilityResultImpl *rtClosestFacilityResultImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::ClosestFacilityResultImpl> rtClosestFacilityResultImplSP() const
    {
        return m_impl;
    }

    // Not const, like the other list getters, because a QQmlListProperty carries a non-const
    // pointer to its owner, through which QML reaches the elements later.
    QQmlListProperty<QmlFacility> facilities();
    QQmlListProperty<QmlIncident> incidents();
    QQmlListProperty<QmlPointBarrier> pointBarriers();
    QQmlListProperty<QmlPolygonBarrier> polygonBarriers();
    QQmlListProperty<QmlPolylineBarrier> polylineBarriers();
    QStringList messages() const;
    QString directionsLanguage() const;

    // Both arguments are plain ints, so the compiler will not notice a swap: the facility comes
    // first and the incident second.
    Q_INVOKABLE QmlClosestFacilityRoute *route(int facilityIndex, int incidentIndex) const;
    // The attribute name comes first here and the facility index second, while route() starts with
    // the facility index.
    Q_INVOKABLE QList<double> facilityCosts(const QString &attributeName, int facilityIndex) const;
    // The values are facility indexes, not costs. An entry of 2 in the list for incident 0 belongs
    // to route(2, 0).
    Q_INVOKABLE QList<int> rankedFacilityIndexes(int incidentIndex) const;

private:
    std::shared_ptr<QGVImpl::ClosestFacilityResultImpl> m_impl;
    // These lists hold implementation objects, while the list properties hand out wrapper types,
    // so a wrapper has to be supplied on the way from one to the other. The shared pointers keep
    // the elements alive for as long as this result exists.
    QList<std::shared_ptr<QGVImpl::PointBarrierImpl>> m_pointBarriers;
    QList<std::shared_ptr<QGVImpl::PolygonBarrierImpl>> m_polygonBarriers;
    QList<std::shared_ptr<QGVImpl::PolylineBarrierImpl>> m_polylineBarriers;
    QList<std::shared_ptr<QGVImpl::FacilityImpl>> m_facilities;
    QList<std::shared_ptr<QGVImpl::IncidentImpl>> m_incidents;
};

// An area reached between two cutoffs ("ServiceAreaPolygon"). One made by type name has no core object and
// reads 0 and null.
class QmlServiceAreaPolygon : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(double fromImpedanceCutoff READ fromImpedanceCutoff CONSTANT)
    Q_PROPERTY(double toImpedanceCutoff READ toImpedanceCutoff CONSTANT)
    Q_PROPERTY(QmlPolygon *geometry READ geometry CONSTANT)

public:
    // Q_INVOKABLE lets the meta-object system build the object by type name. No implementation is
    // passed in, so m_impl stays null.
    Q_INVOKABLE explicit QmlServiceAreaPolygon(QObject *parent = nullptr);
    QmlServiceAreaPolygon(const std::shared_ptr<QGVImpl::ServiceAreaPolygonImpl> &impl, QObject *parent);
    ~QmlServiceAreaPolygon() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Null for an object made by the default constructor, so check it before use.
    QGVImpl::ServiceAreaPolygonImpl *rtServiceAreaPolygonImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::ServiceAreaPolygonImpl> rtServiceAreaPolygonImplSP() const { return m_impl; }

    double fromImpedanceCutoff() const;
    double toImpedanceCutoff() const;
    QmlPolygon *geometry() const;

private:
    std::shared_ptr<QGVImpl::ServiceAreaPolygonImpl> m_impl;
};

// A reached network line with its cumulative costs ("ServiceAreaPolyline"). One made by type name has no
// core object and reads NaN and null.
class QmlServiceAreaPolyline : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlNetworkLocation *fromNetworkLocation READ fromNetworkLocation CONSTANT)
    Q_PROPERTY(QmlNetworkLocation *toNetworkLocation READ toNetworkLocation CONSTANT)
    Q_PROPERTY(QmlPolyline *geometry READ geometry CONSTANT)

public:
    // Leaves m_impl null, as with the polygon, so the getters have to cope without an
    // implementation.
    Q_INVOKABLE explicit QmlServiceAreaPolyline(QObject *parent = nullptr);
    QmlServiceAreaPolyline(const std::shared_ptr<QGVImpl::ServiceAreaPolylineImpl> &impl, QObject *parent);
    ~QmlServiceAreaPolyline() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::ServiceAreaPolylineImpl *rtServiceAreaPolylineImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::ServiceAreaPolylineImpl> rtServiceAreaPolylineImplSP() const { return m_impl; }

    QmlNetworkLocation *fromNetworkLocation() const;
    QmlNetworkLocation *toNetworkLocation() const;
    QmlPolyline *geometry() const;

    // Without a core object the answer is NaN, not 0. Test for it with isNaN, since NaN compares
    // unequal to everything, itself included.
    Q_INVOKABLE double fromCumulativeCost(const QString &attributeName) const;
    Q_INVOKABLE double toCumulativeCost(const QString &attributeName) const;

private:
    std::shared_ptr<QGVImpl::ServiceAreaPolylineImpl> m_impl;
};

// The answer of a service area solve ("ServiceAreaResult"): polygons and lines by facility index.
class QmlServiceAreaResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QQmlListProperty<QmlServiceAreaFacility> facilities READ facilities CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlPointBarrier> pointBarriers READ pointBarriers CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlPolygonBarrier> polygonBarriers READ polygonBarriers CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlPolylineBarrier> polylineBarriers READ polylineBarriers CONSTANT)
    Q_PROPERTY(QStringList messages READ messages CONSTANT)

public:
    // Takes the implementation from C++ code; there is no invokable constructor, so a result
    // cannot be made by type name.
    QmlServiceAreaResult(const std::shared_ptr<QGVImpl::ServiceAreaResultImpl> &impl, QObject *parent);
    ~QmlServiceAreaResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::ServiceAreaResultImpl *rtServiceAreaResultImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::ServiceAreaResultImpl> rtServiceAreaResultImplSP() const { return m_impl; }

    QQmlListProperty<QmlServiceAreaFacility> facilities();
    QQmlListProperty<QmlPointBarrier> pointBarriers();
    QQmlListProperty<QmlPolygonBarrier> polygonBarriers();
    QQmlListProperty<QmlPolylineBarrier> polylineBarriers();
    QStringList messages() const;

    // New wrappers on every call; an empty element is null in its place.
    Q_INVOKABLE QVariantList resultPolygons(int facilityIndex) const;
    // A method and not a list property because the facility index must be passed in. Keep the
    // returned list when several elements are needed, as a second call does not give the same
    // objects.
    Q_INVOKABLE QVariantList resultPolylines(int facilityIndex) const;

private:
    std::shared_ptr<QGVImpl::ServiceAreaResultImpl> m_impl;
    // Element pointers are held here as well as in the result, so a list property can be read by
    // index without a fresh list being fetched.
    QList<std::shared_ptr<QGVImpl::PointBarrierImpl>> m_pointBarriers;
    QList<std::shared_ptr<QGVImpl::PolygonBarrierImpl>> m_polygonBarriers;
    QList<std::shared_ptr<QGVImpl::PolylineBarrierImpl>> m_polylineBarriers;
    QList<std::shared_ptr<QGVImpl::ServiceAreaFacilityImpl>> m_facilities;
};
