/*
 * Exposes the settings of a route calculation to QML as a layer over a shared core object that
 * holds all the values. Simple values are compared first and signalled on change, while object
 * values are stored and signalled on every write. Stops and barriers go one way: lists are
 * converted to core objects and handed over, with no getter or signal here. They can also come
 * from a feature table with a query, through the macro lines at the end.
 */
#include "QmlRouteParameters.h"

#include "BarrierImpl.h"
#include "QmlBarriers.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNetworkTaskSupport.h"
#include "QmlSpatialReference.h"
#include "QmlStop.h"
#include "QmlTravelMode.h"
#include "QmlUtility.h"
#include "RouteParametersImpl.h"
#include "SpatialReferenceImpl.h"
#include "StopImpl.h"
#include "TravelModeImpl.h"

// An explicit specialization must be declared before the first use that would instantiate the
// general template, so it stands ahead of setStops. The wrapper must not be null.
template<>
std::shared_ptr<QGVImpl::StopImpl> toTypeImplSP<QGVImpl::StopImpl, QmlStop>(QmlStop *wrapper)
{
    return wrapper->rtStopImplSP();
}

// A null impl is replaced by new parameters, so m_impl is never null and the methods below use it
// unchecked. A given impl is shared, not copied: writes through this wrapper show up for its other
// holders.
QmlRouteParameters::QmlRouteParameters(
    const std::shared_ptr<QGVImpl::RouteParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::RouteParametersImpl>())
{ }

QmlRouteParameters::~QmlRouteParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlRouteParameters::rtObjectImplSP() const
{
    return m_impl;
}

QmlSpatialReference *QmlRouteParameters::outputSpatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_impl->outputSpatialReference());
}

// Takes the implementation the wrapper has at this moment and sets up no link, so if that wrapper
// later switches to another implementation, it has to be assigned again. Null unsets the
// reference.
void QmlRouteParameters::setOutputSpatialReference(QmlSpatialReference *value)
{
    m_impl->setOutputSpatialReference(value ? value->rtSpatialReferenceImplSP() : nullptr);
    emit outputSpatialReferenceChanged();
}

QmlTravelMode *QmlRouteParameters::travelMode() const
{
    return javaScriptOwned<QmlTravelMode>(m_impl->travelMode());
}

// Stored and signalled on each assignment, even of the same mode; null unsets it.
void QmlRouteParameters::setTravelMode(QmlTravelMode *value)
{
    m_impl->setTravelMode(value ? value->rtTravelModeImplSP() : nullptr);
    emit travelModeChanged();
}

QString QmlRouteParameters::searchWhereClause(const QString &sourceName) const
{
    return m_impl->searchWhereClause(sourceName);
}

// Clauses are kept per source name in the core object. This is a method and not a property write,
// so nothing is signalled.
void QmlRouteParameters::setSearchWhereClause(const QString &sourceName, const QString &searchWhereClause)
{
    m_impl->setSearchWhereClause(sourceName, searchWhereClause);
}

// No signal tells of this, so a caller showing the stops has to update itself.
void QmlRouteParameters::clearStops()
{
    m_impl->clearStops();
}

void QmlRouteParameters::setStops(const QVariant &stops)
{
    // Stops only: facilities and other objects in the list are left out.
    m_impl->setStops(QmlUtility::toImplList<QGVImpl::StopImpl, QmlStop>(stops));
}

QStringList QmlRouteParameters::accumulateAttributeNames() const
{
    return m_impl->accumulateAttributeNames();
}

void QmlRouteParameters::setAccumulateAttributeNames(const QStringList &value)
{
    // Order counts: the same names in another order are stored and signalled as a change.
    if (m_impl->accumulateAttributeNames() == value)
        return;
    m_impl->setAccumulateAttributeNames(value);
    emit accumulateAttributeNamesChanged();
}

QmlEnums::UnitSystem QmlRouteParameters::directionsDistanceUnits() const
{
    // The core keeps a plain int, so the numbers of QmlEnums::UnitSystem must agree with the
    // core's. Renumbering the enum would change the meaning of stored values without a compile
    // error.
    return static_cast<QmlEnums::UnitSystem>(m_impl->directionsDistanceUnits());
}

void QmlRouteParameters::setDirectionsDistanceUnits(QmlEnums::UnitSystem value)
{
    // Compared as ints, the form the core stores, so no conversion back to the enum is needed.
    if (static_cast<int>(value) == m_impl->directionsDistanceUnits())
        return;
    m_impl->setDirectionsDistanceUnits(static_cast<int>(value));
    emit directionsDistanceUnitsChanged();
}

QString QmlRouteParameters::directionsLanguage() const
{
    return m_impl->directionsLanguage();
}

void QmlRouteParameters::setDirectionsLanguage(const QString &value)
{
    if (m_impl->directionsLanguage() == value)
        return;
    m_impl->setDirectionsLanguage(value);
    emit directionsLanguageChanged();
}

QmlEnums::DirectionsStyle QmlRouteParameters::directionsStyle() const
{
    // The same numeric agreement is needed here as for the distance units.
    return static_cast<QmlEnums::DirectionsStyle>(m_impl->directionsStyle());
}

void QmlRouteParameters::setDirectionsStyle(QmlEnums::DirectionsStyle value)
{
    if (static_cast<int>(value) == m_impl->directionsStyle())
        return;
    m_impl->setDirectionsStyle(static_cast<int>(value));
    emit directionsStyleChanged();
}

QDateTime QmlRouteParameters::startTime() const
{
    return m_impl->startTime();
}

void QmlRouteParameters::setStartTime(const QDateTime &value)
{
    // QDateTime compares moments, not their notation: 10:00 UTC equals 12:00 at UTC+2, so writing
    // one over the other stores nothing and the earlier notation stays.
    if (m_impl->startTime() == value)
        return;
    m_impl->setStartTime(value);
    emit startTimeChanged();
}

QmlEnums::RouteShapeType QmlRouteParameters::routeShapeType() const
{
    // A cast without a range test: a number the enum does not name would pass through unchanged.
    return static_cast<QmlEnums::RouteShapeType>(m_impl->routeShapeType());
}

void QmlRouteParameters::setRouteShapeType(QmlEnums::RouteShapeType value)
{
    if (static_cast<int>(value) == m_impl->routeShapeType())
        return;
    m_impl->setRouteShapeType(static_cast<int>(value));
    emit routeShapeTypeChanged();
}

bool QmlRouteParameters::findBestSequence() const
{
    return m_impl->findBestSequence();
}

// Stored by itself: it neither reads nor alters the two preserve flags, which can be set before or
// after it in any order.
void QmlRouteParameters::setFindBestSequence(bool value)
{
    if (m_impl->findBestSequence() == value)
        return;
    m_impl->setFindBestSequence(value);
    emit findBestSequenceChanged();
}

bool QmlRouteParameters::preserveFirstStop() const
{
    return m_impl->preserveFirstStop();
}

void QmlRouteParameters::setPreserveFirstStop(bool value)
{
    if (m_impl->preserveFirstStop() == value)
        return;
    m_impl->setPreserveFirstStop(value);
    // Emitted after the store, so a handler reading the property gets the new value.
    emit preserveFirstStopChanged();
}

bool QmlRouteParameters::preserveLastStop() const
{
    return m_impl->preserveLastStop();
}

void QmlRouteParameters::setPreserveLastStop(bool value)
{
    if (m_impl->preserveLastStop() == value)
        return;
    m_impl->setPreserveLastStop(value);
    emit preserveLastStopChanged();
}

bool QmlRouteParameters::returnDirections() const
{
    return m_impl->returnDirections();
}

// Touches this one flag; the directions' language, style and units keep their values when it is
// turned off.
void QmlRouteParameters::setReturnDirections(bool value)
{
    if (m_impl->returnDirections() == value)
        return;
    m_impl->setReturnDirections(value);
    emit returnDirectionsChanged();
}

bool QmlRouteParameters::returnPointBarriers() const
{
    return m_impl->returnPointBarriers();
}

// Concerns what is returned, separate from the barriers themselves: setting or clearing those
// leaves this flag alone.
void QmlRouteParameters::setReturnPointBarriers(bool value)
{
    if (m_impl->returnPointBarriers() == value)
        return;
    m_impl->setReturnPointBarriers(value);
    emit returnPointBarriersChanged();
}

bool QmlRouteParameters::returnPolygonBarriers() const
{
    return m_impl->returnPolygonBarriers();
}

void QmlRouteParameters::setReturnPolygonBarriers(bool value)
{
    if (m_impl->returnPolygonBarriers() == value)
        return;
    m_impl->setReturnPolygonBarriers(value);
    emit returnPolygonBarriersChanged();
}

bool QmlRouteParameters::returnPolylineBarriers() const
{
    return m_impl->returnPolylineBarriers();
}

void QmlRouteParameters::setReturnPolylineBarriers(bool value)
{
    if (m_impl->returnPolylineBarriers() == value)
        return;
    m_impl->setReturnPolylineBarriers(value);
    emit returnPolylineBarriersChanged();
}

bool QmlRouteParameters::returnRoutes() const
{
    return m_impl->returnRoutes();
}

// Independent of the other return flags, so turning routes off does not turn off directions or
// stops.
void QmlRouteParameters::setReturnRoutes(bool value)
{
    if (m_impl->returnRoutes() == value)
        return;
    m_impl->setReturnRoutes(value);
    emit returnRoutesChanged();
}

bool QmlRouteParameters::returnStops() const
{
    return m_impl->returnStops();
}

void QmlRouteParameters::setReturnStops(bool value)
{
    if (m_impl->returnStops() == value)
        return;
    m_impl->setReturnStops(value);
    emit returnStopsChanged();
}

void QmlRouteParameters::clearPointBarriers()
{
    m_impl->clearPointBarriers();
}

// The QVariant lets QML pass a script list; toImplList turns it into core barriers before the core
// sees it. Like the other barrier setters, it emits no signal.
void QmlRouteParameters::setPointBarriers(const QVariant &pointBarriers)
{
    m_impl->setPointBarriers(
        QmlUtility::toImplList<QGVImpl::PointBarrierImpl, QmlPointBarrier>(pointBarriers));
}

// Each barrier kind has its own list in the core, so clearing polygons leaves points and polylines
// in place.
void QmlRouteParameters::clearPolygonBarriers()
{
    m_impl->clearPolygonBarriers();
}

void QmlRouteParameters::setPolygonBarriers(const QVariant &polygonBarriers)
{
    m_impl->setPolygonBarriers(
        QmlUtility::toImplList<QGVImpl::PolygonBarrierImpl, QmlPolygonBarrier>(polygonBarriers));
}

void QmlRouteParameters::clearPolylineBarriers()
{
    m_impl->clearPolylineBarriers();
}

// Names the polyline types explicitly because the QVariant carries no element type the compiler
// could deduce.
void QmlRouteParameters::setPolylineBarriers(const QVariant &polylineBarriers)
{
    m_impl->setPolylineBarriers(
        QmlUtility::toImplList<QGVImpl::PolylineBarrierImpl, QmlPolylineBarrier>(polylineBarriers));
}

// Each line defines a whole method, so no semicolon follows. The name serves twice: this one
// defines QmlRouteParameters::setStopsWithFeatureTable and calls
// RouteParametersImpl::setStopsWithFeatureTable, so both classes must declare it alike. If the
// table or the query is null, the call does nothing and the earlier stops remain.
QML_NETWORK_TABLE_INPUT(QmlRouteParameters, RouteParametersImpl, setStopsWithFeatureTable)
QML_NETWORK_TABLE_INPUT(QmlRouteParameters, RouteParametersImpl, setPointBarriersWithFeatureTable)
QML_NETWORK_TABLE_INPUT(QmlRouteParameters, RouteParametersImpl, setPolygonBarriersWithFeatureTable)
QML_NETWORK_TABLE_INPUT(QmlRouteParameters, RouteParametersImpl, setPolylineBarriersWithFeatureTable)
