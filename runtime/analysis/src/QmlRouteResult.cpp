/*
 * Implements the read-only wrappers through which QML walks a solved route, from the result to its
 * routes, their maneuvers, and the events and messages on them. Scalars are passed straight from
 * the core object on each read. Child lists are first copied into a member of the wrapper and then
 * exposed as a QML list that refers to that member. Geometries are wrapped on demand and not
 * stored here, while a route's maneuver model is built once and kept. The accessors use the core
 * pointer without a check, so a wrapper must be constructed around a real object.
 */
#include "QmlRouteResult.h"

#include "BarrierImpl.h"
#include "GeometryImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "PolylineImpl.h"
#include "QmlBarriers.h"
#include "QmlDirectionManeuverListModel.h"
#include "QmlGeocodingSupport.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "QmlPolyline.h"
#include "QmlStop.h"
#include "RouteResultImpl.h"
#include "StopImpl.h"

using QmlGeocodingSupport::fillWhileEmpty;
using QmlGeocodingSupport::ReadOnlyList;

QmlDirectionMessage::QmlDirectionMessage(
    const std::shared_ptr<QGVImpl::DirectionMessageImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlDirectionMessage::~QmlDirectionMessage() = default;

// The conversion to the base pointer compiles only where the core class is fully defined, so this
// body depends on the core headers included above. The same goes for the other wrappers.
std::shared_ptr<QGVImpl::ObjectImpl> QmlDirectionMessage::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlDirectionMessage::text() const
{
    return m_impl->text();
}

// The cast carries the number over unchanged, so the core's enum and the QML enum must give the
// same value to the same meaning. A value added to one has to be added to the other.
QmlEnums::DirectionMessageType QmlDirectionMessage::directionMessageType() const
{
    return static_cast<QmlEnums::DirectionMessageType>(m_impl->directionMessageType());
}

QmlDirectionEvent::QmlDirectionEvent(
    const std::shared_ptr<QGVImpl::DirectionEventImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlDirectionEvent::~QmlDirectionEvent() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlDirectionEvent::rtObjectImplSP() const
{
    return m_impl;
}

QDateTime QmlDirectionEvent::estimatedArrivalTime() const
{
    return m_impl->estimatedArrivalTime();
}

double QmlDirectionEvent::estimatedArrivalTimeShift() const
{
    return m_impl->estimatedArrivalTimeShift();
}

// No wrapper is stored in this object: every read goes through javaScriptOwned again, so C++
// callers shouldn't take the pointer as a member of the event.
QmlPoint *QmlDirectionEvent::geometry() const
{
    return javaScriptOwned<QmlPoint>(m_impl->geometry());
}

QString QmlDirectionEvent::eventText() const
{
    return m_impl->eventText();
}

// The member is filled first because the returned list refers to it by address. The core's list is
// an argument of the fill call, so it is fetched on every read, even when the member already has
// its entries.
QQmlListProperty<QmlDirectionMessage> QmlDirectionEvent::eventMessages()
{
    fillWhileEmpty(&m_messages, m_impl->eventMessages());
    return ReadOnlyList<QmlDirectionMessage, QGVImpl::DirectionMessageImpl>::make(this, &m_messages);
}

QmlDirectionManeuver::QmlDirectionManeuver(
    const std::shared_ptr<QGVImpl::DirectionManeuverImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlDirectionManeuver::~QmlDirectionManeuver() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlDirectionManeuver::rtObjectImplSP() const
{
    return m_impl;
}

QDateTime QmlDirectionManeuver::estimatedArrivalTime() const
{
    return m_impl->estimatedArrivalTime();
}

double QmlDirectionManeuver::estimatedArrivalTimeShift() const
{
    return m_impl->estimatedArrivalTimeShift();
}

// A maneuver's geometry has no fixed kind, so the factory picks the wrapper class. An event's
// geometry is declared as a point and can be wrapped directly.
QmlGeometry *QmlDirectionManeuver::geometry() const
{
    return javaScriptOwned(QmlGeometryFactory::create(m_impl->geometry()));
}

QString QmlDirectionManeuver::directionText() const
{
    return m_impl->directionText();
}

double QmlDirectionManeuver::duration() const
{
    return m_impl->duration();
}

double QmlDirectionManeuver::length() const
{
    return m_impl->length();
}

// Events and maneuver messages have separate backing lists, so reading one property leaves the
// other unfilled.
QQmlListProperty<QmlDirectionEvent> QmlDirectionManeuver::directionEvents()
{
    fillWhileEmpty(&m_events, m_impl->directionEvents());
    return ReadOnlyList<QmlDirectionEvent, QGVImpl::DirectionEventImpl>::make(this, &m_events);
}

QQmlListProperty<QmlDirectionMessage> QmlDirectionManeuver::maneuverMessages()
{
    fillWhileEmpty(&m_messages, m_impl->maneuverMessages());
    return ReadOnlyList<QmlDirectionMessage, QGVImpl::DirectionMessageImpl>::make(this, &m_messages);
}

QmlEnums::DirectionManeuverType QmlDirectionManeuver::directionManeuverType() const
{
    return static_cast<QmlEnums::DirectionManeuverType>(m_impl->directionManeuverType());
}

int QmlDirectionManeuver::fromLevel() const
{
    return m_impl->fromLevel();
}

int QmlDirectionManeuver::toLevel() const
{
    return m_impl->toLevel();
}

QmlRoute::QmlRoute(const std::shared_ptr<QGVImpl::RouteImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlRoute::~QmlRoute() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlRoute::rtObjectImplSP() const
{
    return m_impl;
}

// Built on the first read, so a route whose directions are never shown doesn't pay for a model.
// Later reads don't ask the core again. The route is the model's parent and deletes it, so callers
// must not keep the pointer longer than the route.
QmlDirectionManeuverListModel *QmlRoute::directionManeuvers()
{
    if (!m_maneuvers)
        m_maneuvers = new QmlDirectionManeuverListModel(m_impl->directionManeuvers(), this);
    return m_maneuvers;
}

QDateTime QmlRoute::startTime() const
{
    return m_impl->startTime();
}

double QmlRoute::startTimeShift() const
{
    return m_impl->startTimeShift();
}

QDateTime QmlRoute::endTime() const
{
    return m_impl->endTime();
}

double QmlRoute::endTimeShift() const
{
    return m_impl->endTimeShift();
}

QmlPolyline *QmlRoute::routeGeometry() const
{
    return javaScriptOwned<QmlPolyline>(m_impl->routeGeometry());
}

QString QmlRoute::routeName() const
{
    return m_impl->routeName();
}

// Not const, unlike the scalar getters, because reading the property may fill m_stops.
QQmlListProperty<QmlStop> QmlRoute::stops()
{
    fillWhileEmpty(&m_stops, m_impl->stops());
    return ReadOnlyList<QmlStop, QGVImpl::StopImpl>::make(this, &m_stops);
}

double QmlRoute::totalLength() const
{
    return m_impl->totalLength();
}

double QmlRoute::totalTime() const
{
    return m_impl->totalTime();
}

double QmlRoute::travelTime() const
{
    return m_impl->travelTime();
}

double QmlRoute::violationTime() const
{
    return m_impl->violationTime();
}

double QmlRoute::waitTime() const
{
    return m_impl->waitTime();
}

// The name goes to the core as it stands; this layer neither checks it nor supplies a default for
// a name that has no cost.
double QmlRoute::cost(const QString &attributeName) const
{
    return m_impl->cost(attributeName);
}

QmlRouteResult::QmlRouteResult(const std::shared_ptr<QGVImpl::RouteResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlRouteResult::~QmlRouteResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlRouteResult::rtObjectImplSP() const
{
    return m_impl;
}

QStringList QmlRouteResult::messages() const
{
    return m_impl->messages();
}

// The three barrier getters differ only in their types. Each needs a backing list of its own,
// since the wrapper class and the core class are fixed as template arguments.
QQmlListProperty<QmlPointBarrier> QmlRouteResult::pointBarriers()
{
    fillWhileEmpty(&m_pointBarriers, m_impl->pointBarriers());
    return ReadOnlyList<QmlPointBarrier, QGVImpl::PointBarrierImpl>::make(this, &m_pointBarriers);
}

QQmlListProperty<QmlPolygonBarrier> QmlRouteResult::polygonBarriers()
{
    fillWhileEmpty(&m_polygonBarriers, m_impl->polygonBarriers());
    return ReadOnlyList<QmlPolygonBarrier, QGVImpl::PolygonBarrierImpl>::make(this, &m_polygonBarriers);
}

QQmlListProperty<QmlPolylineBarrier> QmlRouteResult::polylineBarriers()
{
    fillWhileEmpty(&m_polylineBarriers, m_impl->polylineBarriers());
    return ReadOnlyList<QmlPolylineBarrier, QGVImpl::PolylineBarrierImpl>::make(this, &m_polylineBarriers);
}

// The backing list holds core routes, not QmlRoute objects. The maneuver model belongs to a
// QmlRoute, so two wrappers around one core route would each build their own.
QQmlListProperty<QmlRoute> QmlRouteResult::routes()
{
    fillWhileEmpty(&m_routes, m_impl->routes());
    return ReadOnlyList<QmlRoute, QGVImpl::RouteImpl>::make(this, &m_routes);
}

QString QmlRouteResult::directionsLanguage() const
{
    return m_impl->directionsLanguage();
}
