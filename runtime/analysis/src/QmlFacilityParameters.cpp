/*
 * Turns QML input for the closest facility and service area solves into settings on core parameter
 * objects. Simple properties are read straight from the core; their setters compare, store and
 * then emit, in that order. Object properties are unwrapped on writing and wrapped again on
 * reading. Facilities, incidents and barriers take another path: a QML value is converted into a
 * list of core pointers and handed over, with no signal, as is the case for clearing them. The
 * last lines add the inputs that come from feature tables.
 */
#include "QmlFacilityParameters.h"

#include "BarrierImpl.h"
#include "FacilityParametersImpl.h"
#include "QmlBarriers.h"
#include "QmlFacilities.h"
#include "QmlGeocodingSupport.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNetworkSupport.h"
#include "QmlNetworkTaskSupport.h"
#include "QmlSpatialReference.h"
#include "QmlTravelMode.h"
#include "QmlUtility.h"
#include "SpatialReferenceImpl.h"
#include "StopImpl.h"
#include "TravelModeImpl.h"

// Tells the generic conversion how to get the core object out of this wrapper type. It stands
// above the setters because C++ wants an explicit specialization declared before the template is
// first instantiated for the same types. The wrapper must not be null.
template<>
std::shared_ptr<QGVImpl::FacilityImpl> toTypeImplSP<QGVImpl::FacilityImpl, QmlFacility>(QmlFacility *wrapper)
{
    return wrapper->rtFacilityImplSP();
}

// Incidents need a specialization of their own, as the accessor's name differs from type to type.
// A non-null wrapper is expected here too.
template<>
std::shared_ptr<QGVImpl::IncidentImpl> toTypeImplSP<QGVImpl::IncidentImpl, QmlIncident>(QmlIncident *wrapper)
{
    return wrapper->rtIncidentImplSP();
}

// Keyed on the service area types, so it can't be picked for a plain facility. The pointer
// returned is a share, not a copy of the core object.
template<>
std::shared_ptr<QGVImpl::ServiceAreaFacilityImpl>
toTypeImplSP<QGVImpl::ServiceAreaFacilityImpl, QmlServiceAreaFacility>(QmlServiceAreaFacility *wrapper)
{
    return wrapper->rtServiceAreaFacilityImplSP();
}

// Wraps the given parameters, or new ones when the pointer is null, so the methods below can use
// m_impl unchecked.
QmlClosestFacilityParameters::QmlClosestFacilityParameters(
    const std::shared_ptr<QGVImpl::ClosestFacilityParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::ClosestFacilityParametersImpl>())
{ }

QmlClosestFacilityParameters::~QmlClosestFacilityParameters() = default;

// Hands out a share as the base type, so general code can keep the parameters alive without
// knowing which solve they are for.
std::shared_ptr<QGVImpl::ObjectImpl> QmlClosestFacilityParameters::rtObjectImplSP() const
{
    return m_impl;
}

QStringList QmlClosestFacilityParameters::accumulateAttributeNames() const
{
    return m_impl->accumulateAttributeNames();
}

// List equality takes order into account: with A, B stored, writing B, A counts as a change and
// emits, while writing A, B again returns early.
void QmlClosestFacilityParameters::setAccumulateAttributeNames(const QStringList &value)
{
    if (m_impl->accumulateAttributeNames() == value)
        return;
    m_impl->setAccumulateAttributeNames(value);
    emit accumulateAttributeNamesChanged();
}

// No wrapper is stored in this class, just the core travel mode; the helper supplies the QML
// object for it at the time of reading.
QmlTravelMode *QmlClosestFacilityParameters::travelMode() const
{
    return javaScriptOwned<QmlTravelMode>(m_impl->travelMode());
}

// Null is accepted and passed on as an empty core pointer. Unlike the plain values, this isn't
// compared first: assigning the same travel mode again emits again, so a handler that writes the
// property back would trigger itself.
void QmlClosestFacilityParameters::setTravelMode(QmlTravelMode *value)
{
    m_impl->setTravelMode(value ? value->rtTravelModeImplSP() : nullptr);
    emit travelModeChanged();
}

int QmlClosestFacilityParameters::defaultTargetFacilityCount() const
{
    return m_impl->defaultTargetFacilityCount();
}

// A fallback count kept on the parameters; an incident's own targetFacilityCount isn't touched
// from here.
void QmlClosestFacilityParameters::setDefaultTargetFacilityCount(int value)
{
    if (m_impl->defaultTargetFacilityCount() == value)
        return;
    m_impl->setDefaultTargetFacilityCount(value);
    emit defaultTargetFacilityCountChanged();
}

double QmlClosestFacilityParameters::defaultImpedanceCutoff() const
{
    return m_impl->defaultImpedanceCutoff();
}

// Whether two doubles count as different is the helper's decision, so its rule also decides when
// the signal fires. A value it takes as equal is dropped and the stored one stays.
void QmlClosestFacilityParameters::setDefaultImpedanceCutoff(double value)
{
    if (!QmlGeocodingSupport::differs(m_impl->defaultImpedanceCutoff(), value))
        return;
    m_impl->setDefaultImpedanceCutoff(value);
    emit defaultImpedanceCutoffChanged();
}

QDateTime QmlClosestFacilityParameters::startTime() const
{
    return m_impl->startTime();
}

// QDateTime compares moments, not their notation: 12:00 UTC equals 14:00 at an offset of two
// hours. Writing the second over the first returns early and keeps the first, including its time
// zone.
void QmlClosestFacilityParameters::setStartTime(const QDateTime &value)
{
    if (m_impl->startTime() == value)
        return;
    m_impl->setStartTime(value);
    emit startTimeChanged();
}

// The core keeps a plain number and the cast doesn't check it, so the enumerators have to match
// the core's values.
QmlEnums::StartTimeUsage QmlClosestFacilityParameters::startTimeUsage() const
{
    return static_cast<QmlEnums::StartTimeUsage>(m_impl->startTimeUsage());
}

// Compared as int, since that is the form in which the core keeps it; the enum type exists on the
// QML side alone.
void QmlClosestFacilityParameters::setStartTimeUsage(QmlEnums::StartTimeUsage value)
{
    if (static_cast<int>(value) == m_impl->startTimeUsage())
        return;
    m_impl->setStartTimeUsage(static_cast<int>(value));
    emit startTimeUsageChanged();
}

QmlEnums::TravelDirection QmlClosestFacilityParameters::travelDirection() const
{
    return static_cast<QmlEnums::TravelDirection>(m_impl->travelDirection());
}

void QmlClosestFacilityParameters::setTravelDirection(QmlEnums::TravelDirection value)
{
    if (static_cast<int>(value) == m_impl->travelDirection())
        return;
    m_impl->setTravelDirection(static_cast<int>(value));
    emit travelDirectionChanged();
}

QmlEnums::RouteShapeType QmlClosestFacilityParameters::routeShapeType() const
{
    return static_cast<QmlEnums::RouteShapeType>(m_impl->routeShapeType());
}

// The number goes to the core as it is, without a range check, so a new enumerator needs a
// counterpart there.
void QmlClosestFacilityParameters::setRouteShapeType(QmlEnums::RouteShapeType value)
{
    if (static_cast<int>(value) == m_impl->routeShapeType())
        return;
    m_impl->setRouteShapeType(static_cast<int>(value));
    emit routeShapeTypeChanged();
}

// Like the travel mode, wrapped on reading from the core's own object.
QmlSpatialReference *QmlClosestFacilityParameters::outputSpatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_impl->outputSpatialReference());
}

// Null gives the core an empty pointer. There is no early return, so the signal follows each
// assignment, even one that changes nothing.
void QmlClosestFacilityParameters::setOutputSpatialReference(QmlSpatialReference *value)
{
    m_impl->setOutputSpatialReference(value ? value->rtSpatialReferenceImplSP() : nullptr);
    emit outputSpatialReferenceChanged();
}

bool QmlClosestFacilityParameters::returnPointBarriers() const
{
    return m_impl->returnPointBarriers();
}

// Each barrier type has its own flag and signal; switching one leaves the other two as they are.
void QmlClosestFacilityParameters::setReturnPointBarriers(bool value)
{
    if (m_impl->returnPointBarriers() == value)
        return;
    m_impl->setReturnPointBarriers(value);
    emit returnPointBarriersChanged();
}

bool QmlClosestFacilityParameters::returnPolylineBarriers() const
{
    return m_impl->returnPolylineBarriers();
}

void QmlClosestFacilityParameters::setReturnPolylineBarriers(bool value)
{
    if (m_impl->returnPolylineBarriers() == value)
        return;
    m_impl->setReturnPolylineBarriers(value);
    emit returnPolylineBarriersChanged();
}

bool QmlClosestFacilityParameters::returnPolygonBarriers() const
{
    return m_impl->returnPolygonBarriers();
}

void QmlClosestFacilityParameters::setReturnPolygonBarriers(bool value)
{
    if (m_impl->returnPolygonBarriers() == value)
        return;
    m_impl->setReturnPolygonBarriers(value);
    emit returnPolygonBarriersChanged();
}

bool QmlClosestFacilityParameters::returnDirections() const
{
    return m_impl->returnDirections();
}

// Independent of returnRoutes at this level: neither setter adjusts the other flag.
void QmlClosestFacilityParameters::setReturnDirections(bool value)
{
    if (m_impl->returnDirections() == value)
        return;
    m_impl->setReturnDirections(value);
    emit returnDirectionsChanged();
}

bool QmlClosestFacilityParameters::returnRoutes() const
{
    return m_impl->returnRoutes();
}

void QmlClosestFacilityParameters::setReturnRoutes(bool value)
{
    if (m_impl->returnRoutes() == value)
        return;
    m_impl->setReturnRoutes(value);
    emit returnRoutesChanged();
}

QString QmlClosestFacilityParameters::directionsLanguage() const
{
    return m_impl->directionsLanguage();
}

// The comparison is case-sensitive, so going from en to EN is stored and signalled as a change.
// The text isn't checked here.
void QmlClosestFacilityParameters::setDirectionsLanguage(const QString &value)
{
    if (m_impl->directionsLanguage() == value)
        return;
    m_impl->setDirectionsLanguage(value);
    emit directionsLanguageChanged();
}

QmlEnums::DirectionsStyle QmlClosestFacilityParameters::directionsStyle() const
{
    return static_cast<QmlEnums::DirectionsStyle>(m_impl->directionsStyle());
}

void QmlClosestFacilityParameters::setDirectionsStyle(QmlEnums::DirectionsStyle value)
{
    if (static_cast<int>(value) == m_impl->directionsStyle())
        return;
    m_impl->setDirectionsStyle(static_cast<int>(value));
    emit directionsStyleChanged();
}

QmlEnums::UnitSystem QmlClosestFacilityParameters::directionsDistanceUnits() const
{
    return static_cast<QmlEnums::UnitSystem>(m_impl->directionsDistanceUnits());
}

// Separate from the language and the style: changing one of the three emits that one's signal and
// no other.
void QmlClosestFacilityParameters::setDirectionsDistanceUnits(QmlEnums::UnitSystem value)
{
    if (static_cast<int>(value) == m_impl->directionsDistanceUnits())
        return;
    m_impl->setDirectionsDistanceUnits(static_cast<int>(value));
    emit directionsDistanceUnitsChanged();
}

// Facilities are input without a property behind them, so no signal goes out when they are
// cleared.
void QmlClosestFacilityParameters::clearFacilities()
{
    m_impl->clearFacilities();
}

// Takes a QVariant because QML passes its own kinds of list. The core receives shared pointers, so
// it doesn't depend on the QML elements staying alive.
void QmlClosestFacilityParameters::setFacilities(const QVariant &facilities)
{
    // Only facilities of this solve's kind are taken.
    m_impl->setFacilities(QmlUtility::toImplList<QGVImpl::FacilityImpl, QmlFacility>(facilities));
}

void QmlClosestFacilityParameters::clearPointBarriers()
{
    m_impl->clearPointBarriers();
}

// The two template arguments have to belong together: the core class to produce and the wrapper
// class to look for.
void QmlClosestFacilityParameters::setPointBarriers(const QVariant &pointBarriers)
{
    m_impl->setPointBarriers(
        QmlUtility::toImplList<QGVImpl::PointBarrierImpl, QmlPointBarrier>(pointBarriers));
}

void QmlClosestFacilityParameters::clearPolylineBarriers()
{
    m_impl->clearPolylineBarriers();
}

// Polyline barriers have their own list in the core; setting them leaves the point and polygon
// barriers to their own methods.
void QmlClosestFacilityParameters::setPolylineBarriers(const QVariant &polylineBarriers)
{
    m_impl->setPolylineBarriers(
        QmlUtility::toImplList<QGVImpl::PolylineBarrierImpl, QmlPolylineBarrier>(polylineBarriers));
}

void QmlClosestFacilityParameters::clearPolygonBarriers()
{
    m_impl->clearPolygonBarriers();
}

// The third barrier list, handed over in one call like the others and without a signal.
void QmlClosestFacilityParameters::setPolygonBarriers(const QVariant &polygonBarriers)
{
    m_impl->setPolygonBarriers(
        QmlUtility::toImplList<QGVImpl::PolygonBarrierImpl, QmlPolygonBarrier>(polygonBarriers));
}

// The same fallback as for the closest facility parameters: a null pointer leads to a new core
// object, never to an empty wrapper.
QmlServiceAreaParameters::QmlServiceAreaParameters(
    const std::shared_ptr<QGVImpl::ServiceAreaParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::ServiceAreaParametersImpl>())
{ }

QmlServiceAreaParameters::~QmlServiceAreaParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlServiceAreaParameters::rtObjectImplSP() const
{
    return m_impl;
}

QStringList QmlServiceAreaParameters::accumulateAttributeNames() const
{
    return m_impl->accumulateAttributeNames();
}

// The order of names matters here as well, since two string lists are equal only if they agree
// position by position.
void QmlServiceAreaParameters::setAccumulateAttributeNames(const QStringList &value)
{
    if (m_impl->accumulateAttributeNames() == value)
        return;
    m_impl->setAccumulateAttributeNames(value);
    emit accumulateAttributeNamesChanged();
}

QmlTravelMode *QmlServiceAreaParameters::travelMode() const
{
    return javaScriptOwned<QmlTravelMode>(m_impl->travelMode());
}

// Emits without comparing, and null passes on an empty travel mode.
void QmlServiceAreaParameters::setTravelMode(QmlTravelMode *value)
{
    m_impl->setTravelMode(value ? value->rtTravelModeImplSP() : nullptr);
    emit travelModeChanged();
}

QDateTime QmlServiceAreaParameters::startTime() const
{
    return m_impl->startTime();
}

// The same moment in another time zone counts as equal, so the stored notation stays.
void QmlServiceAreaParameters::setStartTime(const QDateTime &value)
{
    if (m_impl->startTime() == value)
        return;
    m_impl->setStartTime(value);
    emit startTimeChanged();
}

QmlSpatialReference *QmlServiceAreaParameters::outputSpatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_impl->outputSpatialReference());
}

// Assigning null is allowed and reaches the core as an empty pointer; the signal follows in that
// case too.
void QmlServiceAreaParameters::setOutputSpatialReference(QmlSpatialReference *value)
{
    m_impl->setOutputSpatialReference(value ? value->rtSpatialReferenceImplSP() : nullptr);
    emit outputSpatialReferenceChanged();
}

QList<double> QmlServiceAreaParameters::defaultImpedanceCutoffs() const
{
    return m_impl->defaultImpedanceCutoffs();
}

// Compared and replaced as a whole. This list sits on the parameters, while each service area
// facility has its own impedanceCutoffs, which this doesn't write.
void QmlServiceAreaParameters::setDefaultImpedanceCutoffs(const QList<double> &value)
{
    if (!QmlNetworkSupport::listDiffers(m_impl->defaultImpedanceCutoffs(), value))
        return;
    m_impl->setDefaultImpedanceCutoffs(value);
    emit defaultImpedanceCutoffsChanged();
}

QmlEnums::TravelDirection QmlServiceAreaParameters::travelDirection() const
{
    return static_cast<QmlEnums::TravelDirection>(m_impl->travelDirection());
}

// Both parameter classes have a travel direction, each stored in its own core object.
void QmlServiceAreaParameters::setTravelDirection(QmlEnums::TravelDirection value)
{
    if (static_cast<int>(value) == m_impl->travelDirection())
        return;
    m_impl->setTravelDirection(static_cast<int>(value));
    emit travelDirectionChanged();
}

double QmlServiceAreaParameters::polygonBufferDistance() const
{
    return m_impl->polygonBufferDistance();
}

// Uses the same helper for doubles as the default impedance cutoff of the closest facility
// parameters, so both judge a change alike.
void QmlServiceAreaParameters::setPolygonBufferDistance(double value)
{
    if (!QmlGeocodingSupport::differs(m_impl->polygonBufferDistance(), value))
        return;
    m_impl->setPolygonBufferDistance(value);
    emit polygonBufferDistanceChanged();
}

QmlEnums::ServiceAreaPolygonDetail QmlServiceAreaParameters::polygonDetail() const
{
    return static_cast<QmlEnums::ServiceAreaPolygonDetail>(m_impl->polygonDetail());
}

// Stored as a number; this setter doesn't alter the buffer distance or the other polygon settings.
void QmlServiceAreaParameters::setPolygonDetail(QmlEnums::ServiceAreaPolygonDetail value)
{
    if (static_cast<int>(value) == m_impl->polygonDetail())
        return;
    m_impl->setPolygonDetail(static_cast<int>(value));
    emit polygonDetailChanged();
}

QmlEnums::ServiceAreaOverlapGeometry QmlServiceAreaParameters::geometryAtOverlap() const
{
    return static_cast<QmlEnums::ServiceAreaOverlapGeometry>(m_impl->geometryAtOverlap());
}

// Kept apart from geometryAtCutoff although the names are close: the two have different enum
// types, so the compiler rejects a value meant for the other.
void QmlServiceAreaParameters::setGeometryAtOverlap(QmlEnums::ServiceAreaOverlapGeometry value)
{
    if (static_cast<int>(value) == m_impl->geometryAtOverlap())
        return;
    m_impl->setGeometryAtOverlap(static_cast<int>(value));
    emit geometryAtOverlapChanged();
}

QmlEnums::ServiceAreaPolygonCutoffGeometry QmlServiceAreaParameters::geometryAtCutoff() const
{
    return static_cast<QmlEnums::ServiceAreaPolygonCutoffGeometry>(m_impl->geometryAtCutoff());
}

// Follows the usual order: the core has the new number before the signal runs, so a binding reads
// the new value.
void QmlServiceAreaParameters::setGeometryAtCutoff(QmlEnums::ServiceAreaPolygonCutoffGeometry value)
{
    if (static_cast<int>(value) == m_impl->geometryAtCutoff())
        return;
    m_impl->setGeometryAtCutoff(static_cast<int>(value));
    emit geometryAtCutoffChanged();
}

bool QmlServiceAreaParameters::returnPointBarriers() const
{
    return m_impl->returnPointBarriers();
}

void QmlServiceAreaParameters::setReturnPointBarriers(bool value)
{
    if (m_impl->returnPointBarriers() == value)
        return;
    m_impl->setReturnPointBarriers(value);
    emit returnPointBarriersChanged();
}

bool QmlServiceAreaParameters::returnPolylineBarriers() const
{
    return m_impl->returnPolylineBarriers();
}

// Concerns barriers; the similarly named returnPolylines below is another flag with its own core
// value.
void QmlServiceAreaParameters::setReturnPolylineBarriers(bool value)
{
    if (m_impl->returnPolylineBarriers() == value)
        return;
    m_impl->setReturnPolylineBarriers(value);
    emit returnPolylineBarriersChanged();
}

bool QmlServiceAreaParameters::returnPolygonBarriers() const
{
    return m_impl->returnPolygonBarriers();
}

void QmlServiceAreaParameters::setReturnPolygonBarriers(bool value)
{
    if (m_impl->returnPolygonBarriers() == value)
        return;
    m_impl->setReturnPolygonBarriers(value);
    emit returnPolygonBarriersChanged();
}

bool QmlServiceAreaParameters::returnPolylines() const
{
    return m_impl->returnPolylines();
}

// Not tied to returnPolygons: either flag can be on, both or neither, as no setter here corrects
// the other.
void QmlServiceAreaParameters::setReturnPolylines(bool value)
{
    if (m_impl->returnPolylines() == value)
        return;
    m_impl->setReturnPolylines(value);
    emit returnPolylinesChanged();
}

bool QmlServiceAreaParameters::returnPolygons() const
{
    return m_impl->returnPolygons();
}

void QmlServiceAreaParameters::setReturnPolygons(bool value)
{
    if (m_impl->returnPolygons() == value)
        return;
    m_impl->setReturnPolygons(value);
    emit returnPolygonsChanged();
}

// Silent, as the facilities of these parameters aren't a property either.
void QmlServiceAreaParameters::clearFacilities()
{
    m_impl->clearFacilities();
}

void QmlServiceAreaParameters::setFacilities(const QVariant &facilities)
{
    // Only facilities of this solve's kind are taken.
    m_impl->setFacilities(
        QmlUtility::toImplList<QGVImpl::ServiceAreaFacilityImpl, QmlServiceAreaFacility>(facilities));
}

void QmlServiceAreaParameters::clearPointBarriers()
{
    m_impl->clearPointBarriers();
}

// Uses the same barrier types as the closest facility parameters, unlike the facilities, whose
// type differs between the solves.
void QmlServiceAreaParameters::setPointBarriers(const QVariant &pointBarriers)
{
    m_impl->setPointBarriers(
        QmlUtility::toImplList<QGVImpl::PointBarrierImpl, QmlPointBarrier>(pointBarriers));
}

void QmlServiceAreaParameters::clearPolylineBarriers()
{
    m_impl->clearPolylineBarriers();
}

void QmlServiceAreaParameters::setPolylineBarriers(const QVariant &polylineBarriers)
{
    m_impl->setPolylineBarriers(
        QmlUtility::toImplList<QGVImpl::PolylineBarrierImpl, QmlPolylineBarrier>(polylineBarriers));
}

void QmlServiceAreaParameters::clearPolygonBarriers()
{
    m_impl->clearPolygonBarriers();
}

void QmlServiceAreaParameters::setPolygonBarriers(const QVariant &polygonBarriers)
{
    m_impl->setPolygonBarriers(
        QmlUtility::toImplList<QGVImpl::PolygonBarrierImpl, QmlPolygonBarrier>(polygonBarriers));
}

// Clauses are kept per source name, so the name given here has to be the one used when the clause
// was set.
QString QmlClosestFacilityParameters::searchWhereClause(const QString &sourceName) const
{
    return m_impl->searchWhereClause(sourceName);
}

// Passes the clause on as it is, with no comparison, syntax check or signal. QML that shows the
// clause has to call searchWhereClause again afterwards.
void QmlClosestFacilityParameters::setSearchWhereClause(
    const QString &sourceName, const QString &searchWhereClause)
{
    m_impl->setSearchWhereClause(sourceName, searchWhereClause);
}

void QmlClosestFacilityParameters::clearIncidents()
{
    m_impl->clearIncidents();
}

// Exists for the closest facility solve alone. The conversion asks for QmlIncident, so facilities
// have to go through setFacilities.
void QmlClosestFacilityParameters::setIncidents(const QVariant &incidents)
{
    m_impl->setIncidents(QmlUtility::toImplList<QGVImpl::IncidentImpl, QmlIncident>(incidents));
}

// Each use names the wrapper class, the core class and the method, and the macro supplies the
// code, so there is no written-out body to look for here. The closest facility parameters take
// five inputs from tables, the service area parameters four, because they have no incidents. A new
// table input needs a line here for each class that offers it.
QML_NETWORK_TABLE_INPUT(
    QmlClosestFacilityParameters, ClosestFacilityParametersImpl, setFacilitiesWithFeatureTable)
QML_NETWORK_TABLE_INPUT(
    QmlClosestFacilityParameters, ClosestFacilityParametersImpl, setIncidentsWithFeatureTable)
QML_NETWORK_TABLE_INPUT(
    QmlClosestFacilityParameters, ClosestFacilityParametersImpl, setPointBarriersWithFeatureTable)
QML_NETWORK_TABLE_INPUT(
    QmlClosestFacilityParameters, ClosestFacilityParametersImpl, setPolylineBarriersWithFeatureTable)
QML_NETWORK_TABLE_INPUT(
    QmlClosestFacilityParameters, ClosestFacilityParametersImpl, setPolygonBarriersWithFeatureTable)
QML_NETWORK_TABLE_INPUT(QmlServiceAreaParameters, ServiceAreaParametersImpl, setFacilitiesWithFeatureTable)
QML_NETWORK_TABLE_INPUT(QmlServiceAreaParameters, ServiceAreaParametersImpl, setPointBarriersWithFeatureTable)
QML_NETWORK_TABLE_INPUT(
    QmlServiceAreaParameters, ServiceAreaParametersImpl, setPolylineBarriersWithFeatureTable)
QML_NETWORK_TABLE_INPUT(
    QmlServiceAreaParameters, ServiceAreaParametersImpl, setPolygonBarriersWithFeatureTable)
