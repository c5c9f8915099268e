/*
 * Declares the object tree that QML sees after a route solve. Each class wraps one shared core
 * object that its constructor receives and that no method replaces, which is why the properties
 * can be CONSTANT and have no change signals. Child collections are kept as lists of core pointers
 * beside that object and exposed as QML lists of the matching wrapper type. Because those lists
 * are filled when read, their getters aren't const, while the getters for single values are. A
 * child's core object is shared, so it can outlive the wrapper through which it was reached.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QDateTime>
#include <QList>
#include <QQmlListProperty>
#include <QStringList>

#include <memory>

namespace QGVImpl {
// Forward declarations keep the core headers out of every file that includes this one. Holding a
// shared_ptr to such a class is allowed, but calling into it or converting it to ObjectImpl isn't,
// so those bodies belong in the source file.
class DirectionEventImpl;
class PointBarrierImpl;
class PolygonBarrierImpl;
class PolylineBarrierImpl;
class DirectionManeuverImpl;
class DirectionMessageImpl;
class RouteImpl;
class RouteResultImpl;
class StopImpl;
} // namespace QGVImpl

class QmlDirectionManeuverListModel;
class QmlPointBarrier;
class QmlPolygonBarrier;
class QmlPolylineBarrier;
class QmlGeometry;
class QmlPoint;
class QmlPolyline;
class QmlRoute;
class QmlStop;

// A text of a direction step or event ("DirectionMessage").
class QmlDirectionMessage : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QmlEnums::DirectionMessageType directionMessageType READ directionMessageType CONSTANT)

public:
    // The core message must not be null, as the getters use it unchecked. The parent is the usual
    // Qt owner and has no part in the lifetime of the core message.
    QmlDirectionMessage(const std::shared_ptr<QGVImpl::DirectionMessageImpl> &impl, QObject *parent);
    ~QmlDirectionMessage() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QString text() const;
    QmlEnums::DirectionMessageType directionMessageType() const;

private:
    // Set in the constructor and not changed afterwards. A setter added here would break the
    // CONSTANT promise, since QML doesn't look again at a constant property.
    std::shared_ptr<QGVImpl::DirectionMessageImpl> m_impl;
};

// An event along a direction step ("DirectionEvent").
class QmlDirectionEvent : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QDateTime estimatedArrivalTime READ estimatedArrivalTime CONSTANT)
    Q_PROPERTY(double estimatedArrivalTimeShift READ estimatedArrivalTimeShift CONSTANT)
    Q_PROPERTY(QmlPoint *geometry READ geometry CONSTANT)
    Q_PROPERTY(QString eventText READ eventText CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlDirectionMessage> eventMessages READ eventMessages CONSTANT)

public:
    QmlDirectionEvent(const std::shared_ptr<QGVImpl::DirectionEventImpl> &impl, QObject *parent);
    ~QmlDirectionEvent() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QDateTime estimatedArrivalTime() const;
    double estimatedArrivalTimeShift() const;
    QmlPoint *geometry() const;
    QString eventText() const;
    // The returned list property points into this event, so it must not be used after the event is
    // gone.
    QQmlListProperty<QmlDirectionMessage> eventMessages();

private:
    std::shared_ptr<QGVImpl::DirectionEventImpl> m_impl;
    // Backing store for eventMessages. It has to be a member: the QML list keeps its address, and
    // a local list would be gone as soon as the getter returned.
    QList<std::shared_ptr<QGVImpl::DirectionMessageImpl>> m_messages;
};

// One step of the directions ("DirectionManeuver").
class QmlDirectionManeuver : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QDateTime estimatedArrivalTime READ estimatedArrivalTime CONSTANT)
    Q_PROPERTY(double estimatedArrivalTimeShift READ estimatedArrivalTimeShift CONSTANT)
    Q_PROPERTY(QmlGeometry *geometry READ geometry CONSTANT)
    Q_PROPERTY(QString directionText READ directionText CONSTANT)
    Q_PROPERTY(double duration READ duration CONSTANT)
    Q_PROPERTY(double length READ length CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlDirectionEvent> directionEvents READ directionEvents CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlDirectionMessage> maneuverMessages READ maneuverMessages CONSTANT)
    Q_PROPERTY(QmlEnums::DirectionManeuverType directionManeuverType READ directionManeuverType CONSTANT)
    Q_PROPERTY(int fromLevel READ fromLevel CONSTANT REVISION 2)
    Q_PROPERTY(int toLevel READ toLevel CONSTANT REVISION 2)

public:
    // Takes a share in the core maneuver and leaves both lists empty until their properties are
    // read.
    QmlDirectionManeuver(const std::shared_ptr<QGVImpl::DirectionManeuverImpl> &impl, QObject *parent);
    ~QmlDirectionManeuver() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Hands C++ code a share in the core maneuver, which stays valid after this wrapper is
    // deleted.
    std::shared_ptr<QGVImpl::DirectionManeuverImpl> rtDirectionManeuverImplSP() const { return m_impl; }
    QDateTime estimatedArrivalTime() const;
    double estimatedArrivalTimeShift() const;
    QmlGeometry *geometry() const;
    QString directionText() const;
    double duration() const;
    double length() const;
    QQmlListProperty<QmlDirectionEvent> directionEvents();
    QQmlListProperty<QmlDirectionMessage> maneuverMessages();
    QmlEnums::DirectionManeuverType directionManeuverType() const;
    // REVISION 2 on the two level properties shows them only to QML that imports the type at that
    // revision or later. C++ callers can use the getters regardless.
    int fromLevel() const;
    int toLevel() const;

private:
    std::shared_ptr<QGVImpl::DirectionManeuverImpl> m_impl;
    // Holds core events, not QmlDirectionEvent objects; the wrappers are a matter for the list
    // property built over it.
    QList<std::shared_ptr<QGVImpl::DirectionEventImpl>> m_events;
    QList<std::shared_ptr<QGVImpl::DirectionMessageImpl>> m_messages;
};

// One solved route ("Route"): stops in visiting order, times in minutes, length in metres.
class QmlRoute : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlDirectionManeuverListModel *directionManeuvers READ directionManeuvers CONSTANT)
    Q_PROPERTY(QDateTime startTime READ startTime CONSTANT)
    Q_PROPERTY(double startTimeShift READ startTimeShift CONSTANT)
    Q_PROPERTY(QDateTime endTime READ endTime CONSTANT)
    Q_PROPERTY(double endTimeShift READ endTimeShift CONSTANT)
    Q_PROPERTY(QmlPolyline *routeGeometry READ routeGeometry CONSTANT)
    Q_PROPERTY(QString routeName READ routeName CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlStop> stops READ stops CONSTANT)
    Q_PROPERTY(double totalLength READ totalLength CONSTANT)
    Q_PROPERTY(double totalTime READ totalTime CONSTANT)
    Q_PROPERTY(double travelTime READ travelTime CONSTANT)
    Q_PROPERTY(double violationTime READ violationTime CONSTANT)
    Q_PROPERTY(double waitTime READ waitTime CONSTANT)

public:
    // Neither the maneuver model nor the stop list is made here; both wait for the first read of
    // their property.
    QmlRoute(const std::shared_ptr<QGVImpl::RouteImpl> &impl, QObject *parent);
    ~QmlRoute() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Hands C++ code the core route itself, so it doesn't have to go through the wrapper's
    // properties.
    std::shared_ptr<QGVImpl::RouteImpl> rtRouteImplSP() const { return m_impl; }
    // The same model on every read, made on the first.
    QmlDirectionManeuverListModel *directionManeuvers();
    QDateTime startTime() const;
    double startTimeShift() const;
    QDateTime endTime() const;
    double endTimeShift() const;
    QmlPolyline *routeGeometry() const;
    QString routeName() const;
    QQmlListProperty<QmlStop> stops();
    double totalLength() const;
    double totalTime() const;
    double travelTime() const;
    double violationTime() const;
    double waitTime() const;

    // A method rather than a property because the answer depends on the attribute asked for.
    Q_INVOKABLE double cost(const QString &attributeName) const;

private:
    std::shared_ptr<QGVImpl::RouteImpl> m_impl;
    // Null until directionManeuvers is first called. The route is the model's QObject parent, so
    // it is deleted with the route and needs no delete in the destructor.
    QmlDirectionManeuverListModel *m_maneuvers = nullptr;
    // Filled by stops in the order in which the core returns them, with no sorting in this class.
    QList<std::shared_ptr<QGVImpl::StopImpl>> m_stops;
};

// The answer of a route solve ("RouteResult").
class QmlRouteResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QStringList messages READ messages CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlPointBarrier> pointBarriers READ pointBarriers CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlPolygonBarrier> polygonBarriers READ polygonBarriers CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlPolylineBarrier> polylineBarriers READ polylineBarriers CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlRoute> routes READ routes CONSTANT)
    Q_PROPERTY(QString directionsLanguage READ directionsLanguage CONSTANT REVISION 2)

public:
    // Takes the finished core result. Routes and barriers aren't copied out until their properties
    // are read.
    QmlRouteResult(const std::shared_ptr<QGVImpl::RouteResultImpl> &impl, QObject *parent);
    ~QmlRouteResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::RouteResultImpl> rtRouteResultImplSP() const { return m_impl; }
    QStringList messages() const;
    // The barriers come back as part of the result, whereas the parameters wrapper can only be
    // given them.
    QQmlListProperty<QmlPointBarrier> pointBarriers();
    QQmlListProperty<QmlPolygonBarrier> polygonBarriers();
    QQmlListProperty<QmlPolylineBarrier> polylineBarriers();
    QQmlListProperty<QmlRoute> routes();
    QString directionsLanguage() const;

private:
    std::shared_ptr<QGVImpl::RouteResultImpl> m_impl;
    // One list for each barrier type, since a list property has a single element type. Their
    // addresses are handed to QML, so they must stay members of the result.
    QList<std::shared_ptr<QGVImpl::PointBarrierImpl>> m_pointBarriers;
    QList<std::shared_ptr<QGVImpl::PolygonBarrierImpl>> m_polygonBarriers;
    QList<std::shared_ptr<QGVImpl::PolylineBarrierImpl>> m_polylineBarriers;
    // Shares the core routes with the result, so a route already handed out keeps its data even if
    // this wrapper is deleted.
    QList<std::shared_ptr<QGVImpl::RouteImpl>> m_routes;
};
