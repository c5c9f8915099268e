/*
 * Gives QML read access to what a closest facility or service area solve produced. Numbers and
 * text are passed on from a core object, while routes, geometries and network locations are
 * wrapped on each read in objects that the script engine owns. Facilities, incidents and barriers
 * take another path: they go into member lists, which read-only list properties then point to.
 * Results and closest facility routes replace a missing core object with a default one and so skip
 * null checks, whereas service area polygons and polylines may have none and test for it.
 */
#include "QmlFacilityResults.h"

#include "BarrierImpl.h"
#include "FacilityResultImpl.h"
#include "NetworkLocationImpl.h"
#include "PolygonImpl.h"
#include "PolylineImpl.h"
#include "QmlBarriers.h"
#include "QmlDirectionManeuverListModel.h"
#include "QmlFacilities.h"
#include "QmlGeocodingSupport.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNetworkLocation.h"
#include "QmlPolygon.h"
#include "QmlPolyline.h"
#include "StopImpl.h"

#include <limits>

using QmlGeocodingSupport::fillWhileEmpty;
using QmlGeocodingSupport::ReadOnlyList;

// A null impl is replaced by a default core route. The getters below rely on this, as they call
// through m_impl without a check.
QmlClosestFacilityRoute::QmlClosestFacilityRoute(
    const std::shared_ptr<QGVImpl::ClosestFacilityRouteImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::ClosestFacilityRouteImpl>())
{ }

QmlClosestFacilityRoute::~QmlClosestFacilityRoute() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlClosestFacilityRoute::rtObjectImplSP() const
{
    return m_impl;
}

// Each read makes another wrapper, so two reads give two different QML objects. Scripts should not
// compare them by identity.
QmlPolyline *QmlClosestFacilityRoute::routeGeometry() const
{
    return javaScriptOwned<QmlPolyline>(m_impl->routeGeometry());
}

double QmlClosestFacilityRoute::travelTime() const
{
    return m_impl->travelTime();
}

double QmlClosestFacilityRoute::totalTime() const
{
    return m_impl->totalTime();
}

QDateTime QmlClosestFacilityRoute::startTime() const
{
    return m_impl->startTime();
}

double QmlClosestFacilityRoute::startTimeShift() const
{
    return m_impl->startTimeShift();
}

QDateTime QmlClosestFacilityRoute::endTime() const
{
    return m_impl->endTime();
}

double QmlClosestFacilityRoute::endTimeShift() const
{
    return m_impl->endTimeShift();
}

double QmlClosestFacilityRoute::totalLength() const
{
    return m_impl->totalLength();
}

// The cast carries the number over with no lookup, so both enums must use the same values. If the
// core gives 2, the result is whichever QML enumerator equals 2, and renumbering one side alone
// changes the meaning without a compile error.
QmlEnums::CurbApproach QmlClosestFacilityRoute::departureCurbApproach() const
{
    return static_cast<QmlEnums::CurbApproach>(m_impl->departureCurbApproach());
}

QmlEnums::CurbApproach QmlClosestFacilityRoute::arrivalCurbApproach() const
{
    return static_cast<QmlEnums::CurbApproach>(m_impl->arrivalCurbApproach());
}

// Built on the first call and kept, so later calls return the same model and do not ask the core
// again. The route is passed as its parent, which ties the model's life to the route, so no delete
// is needed here. Storing the model is also why this getter is not const.
QmlDirectionManeuverListModel *QmlClosestFacilityRoute::directionManeuvers()
{
    if (!m_maneuvers)
        m_maneuvers = new QmlDirectionManeuverListModel(m_impl->directionManeuvers(), this);
    return m_maneuvers;
}

double QmlClosestFacilityRoute::cost(const QString &attributeName) const
{
    return m_impl->cost(attributeName);
}

QmlClosestFacilityResult::QmlClosestFacilityResult(
    const std::shared_ptr<QGVImpl::ClosestFacilityResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::ClosestFacilityResultImpl>())
{ }

QmlClosestFacilityResult::~QmlClosestFacilityResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlClosestFacilityResult::rtObjectImplSP() const
{
    return m_impl;
}

// The returned property points at the member list and not at a copy, so the list has to live as
// long as this object; a local one would dangle. The core is asked for its facilities on every
// read, since the argument is evaluated before fillWhileEmpty runs.
QQmlListProperty<QmlFacility> QmlClosestFacilityResult::facilities()
{
    fillWhileEmpty(&m_facilities, m_impl->facilities());
    return ReadOnlyList<QmlFacility, QGVImpl::FacilityImpl>::make(this, &m_facilities);
}

QQmlListProperty<QmlIncident> QmlClosestFacilityResult::incidents()
{
    fillWhileEmpty(&m_incidents, m_impl->incidents());
    return ReadOnlyList<QmlIncident, QGVImpl::IncidentImpl>::make(this, &m_incidents);
}

QQmlListProperty<QmlPointBarrier> QmlClosestFacilityResult::pointBarriers()
{
    fillWhileEmpty(&m_pointBarriers, m_impl->pointBarriers());
    return ReadOnlyList<QmlPointBarrier, QGVImpl::PointBarrierImpl>::make(this, &m_pointBarriers);
}

QQmlListProperty<QmlPolygonBarrier> QmlClosestFacilityResult::polygonBarriers()
{
    fillWhileEmpty(&m_polygonBarriers, m_impl->polygonBarriers());
    return ReadOnlyList<QmlPolygonBarrier, QGVImpl::PolygonBarrierImpl>::make(this, &m_polygonBarriers);
}

QQmlListProperty<QmlPolylineBarrier> QmlClosestFacilityResult::polylineBarriers()
{
    fillWhileEmpty(&m_polylineBarriers, m_impl->polylineBarriers());
    return ReadOnlyList<QmlPolylineBarrier, QGVImpl::PolylineBarrierImpl>::make(this, &m_polylineBarriers);
}

QStringList QmlClosestFacilityResult::messages() const
{
    return m_impl->messages();
}

QString QmlClosestFacilityResult::directionsLanguage() const
{
    return m_impl->directionsLanguage();
}

// Both indexes are ints, so swapping them still compiles but asks for another pair: route(2, 0)
// means facility index 2 and incident index 0. If the core has no route to give, the script gets
// null.
QmlClosestFacilityRoute *QmlClosestFacilityResult::route(int facilityIndex, int incidentIndex) const
{
    return javaScriptOwned<QmlClosestFacilityRoute>(m_impl->route(facilityIndex, incidentIndex));
}

QList<double> QmlClosestFacilityResult::facilityCosts(const QString &attributeName, int facilityIndex) const
{
    return m_impl->facilityCosts(attributeName, facilityIndex);
}

// The entries are facility indexes in the order the core gives them, ready for use with route. If
// the list for incident 0 starts with 3, its first route is route(3, 0).
QList<int> QmlClosestFacilityResult::rankedFacilityIndexes(int incidentIndex) const
{
    return m_impl->rankedFacilityIndexes(incidentIndex);
}

QmlServiceAreaPolygon::QmlServiceAreaPolygon(QObject *parent)
    : QmlObject(parent)
{ }

// A null impl is stored as it is, with no default object in its place. Every getter that reads
// from the core therefore has to test m_impl first.
QmlServiceAreaPolygon::QmlServiceAreaPolygon(
    const std::shared_ptr<QGVImpl::ServiceAreaPolygonImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlServiceAreaPolygon::~QmlServiceAreaPolygon() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlServiceAreaPolygon::rtObjectImplSP() const
{
    return m_impl;
}

// Without a core object this gives 0, the same value as a true cutoff of 0.
double QmlServiceAreaPolygon::fromImpedanceCutoff() const
{
    return m_impl ? m_impl->fromImpedanceCutoff() : 0;
}

double QmlServiceAreaPolygon::toImpedanceCutoff() const
{
    return m_impl ? m_impl->toImpedanceCutoff() : 0;
}

QmlPolygon *QmlServiceAreaPolygon::geometry() const
{
    return m_impl ? javaScriptOwned<QmlPolygon>(m_impl->geometry()) : nullptr;
}

QmlServiceAreaPolyline::QmlServiceAreaPolyline(QObject *parent)
    : QmlObject(parent)
{ }

QmlServiceAreaPolyline::QmlServiceAreaPolyline(
    const std::shared_ptr<QGVImpl::ServiceAreaPolylineImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlServiceAreaPolyline::~QmlServiceAreaPolyline() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlServiceAreaPolyline::rtObjectImplSP() const
{
    return m_impl;
}

QmlNetworkLocation *QmlServiceAreaPolyline::fromNetworkLocation() const
{
    return m_impl ? javaScriptOwned<QmlNetworkLocation>(m_impl->fromNetworkLocation()) : nullptr;
}

QmlNetworkLocation *QmlServiceAreaPolyline::toNetworkLocation() const
{
    return m_impl ? javaScriptOwned<QmlNetworkLocation>(m_impl->toNetworkLocation()) : nullptr;
}

QmlPolyline *QmlServiceAreaPolyline::geometry() const
{
    return m_impl ? javaScriptOwned<QmlPolyline>(m_impl->geometry()) : nullptr;
}

// NaN stands for a missing core object, so it cannot be mistaken for a cost of 0. It is unequal
// even to itself, so scripts must test with isNaN and not with a comparison.
double QmlServiceAreaPolyline::fromCumulativeCost(const QString &attributeName) const
{
    return m_impl ? m_impl->fromCumulativeCost(attributeName) : std::numeric_limits<double>::quiet_NaN();
}

double QmlServiceAreaPolyline::toCumulativeCost(const QString &attributeName) const
{
    return m_impl ? m_impl->toCumulativeCost(attributeName) : std::numeric_limits<double>::quiet_NaN();
}

// The same fallback as in the closest facility result, which lets the getters and index lookups
// below use m_impl unchecked.
QmlServiceAreaResult::QmlServiceAreaResult(
    const std::shared_ptr<QGVImpl::ServiceAreaResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::ServiceAreaResultImpl>())
{ }

QmlServiceAreaResult::~QmlServiceAreaResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlServiceAreaResult::rtObjectImplSP() const
{
    return m_impl;
}

// Facilities here have their own wrapper and core types, separate from those in the closest
// facility result, so the two lists are not interchangeable.
QQmlListProperty<QmlServiceAreaFacility> QmlServiceAreaResult::facilities()
{
    fillWhileEmpty(&m_facilities, m_impl->facilities());
    return ReadOnlyList<QmlServiceAreaFacility, QGVImpl::ServiceAreaFacilityImpl>::make(this, &m_facilities);
}

QQmlListProperty<QmlPointBarrier> QmlServiceAreaResult::pointBarriers()
{
    fillWhileEmpty(&m_pointBarriers, m_impl->pointBarriers());
    return ReadOnlyList<QmlPointBarrier, QGVImpl::PointBarrierImpl>::make(this, &m_pointBarriers);
}

QQmlListProperty<QmlPolygonBarrier> QmlServiceAreaResult::polygonBarriers()
{
    fillWhileEmpty(&m_polygonBarriers, m_impl->polygonBarriers());
    return ReadOnlyList<QmlPolygonBarrier, QGVImpl::PolygonBarrierImpl>::make(this, &m_polygonBarriers);
}

QQmlListProperty<QmlPolylineBarrier> QmlServiceAreaResult::polylineBarriers()
{
    fillWhileEmpty(&m_polylineBarriers, m_impl->polylineBarriers());
    return ReadOnlyList<QmlPolylineBarrier, QGVImpl::PolylineBarrierImpl>::make(this, &m_polylineBarriers);
}

QStringList QmlServiceAreaResult::messages() const
{
    return m_impl->messages();
}

namespace {

// Each element a new wrapper owned by the script engine; an empty one a null object in its place.
template<typename Wrapper, typename Impl>
QVariantList facilityWrappers(const QList<std::shared_ptr<Impl>> &impls)
{
    QVariantList list;
    // The cast makes every entry a QObject pointer, whatever the wrapper type, and QML can use
    // that as an object. Empty entries are kept so that positions still match the core's list: {a,
    // empty, b} gives three entries with null in the middle.
    for (const auto &impl : impls)
        list.append(QVariant::fromValue(static_cast<QObject *>(javaScriptOwned<Wrapper>(impl))));
    return list;
}

} // namespace

// Every call builds a fresh list of wrappers, so a script that loops over the polygons should
// fetch the list once and keep it.
QVariantList QmlServiceAreaResult::resultPolygons(int facilityIndex) const
{
    return facilityWrappers<QmlServiceAreaPolygon>(m_impl->resultPolygons(facilityIndex));
}

QVariantList QmlServiceAreaResult::resultPolylines(int facilityIndex) const
{
    return facilityWrappers<QmlServiceAreaPolyline>(m_impl->resultPolylines(facilityIndex));
}
