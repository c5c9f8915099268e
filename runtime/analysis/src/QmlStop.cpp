/*
 * Forwards the QML stop to its StopImpl and turns writes into change signals. Getters read the
 * implementation afresh, casting its enum values to the QML types. The setters written out here,
 * apart from the one for the added cost, follow one path: compare with the stored value, return if
 * nothing changes, store, then emit. Geometry, network location, name and curb approach go through
 * QmlNetworkSupport instead, which gets both the wrapper and the implementation.
 */
#include "QmlStop.h"

#include "QmlNetworkSupport.h"
#include "StopImpl.h"

using QmlGeocodingSupport::differs;

QmlStop::QmlStop(QObject *parent)
    : QmlStop(std::make_shared<QGVImpl::StopImpl>(), parent)
{ }

// A null implementation is replaced by a new one, so m_impl is never null and the methods below
// use it without a check.
QmlStop::QmlStop(const std::shared_ptr<QGVImpl::StopImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::StopImpl>())
{ }

QmlStop::~QmlStop() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlStop::rtObjectImplSP() const
{
    return m_impl;
}

QmlPoint *QmlStop::geometry() const
{
    return QmlNetworkSupport::geometry(m_impl.get());
}

void QmlStop::setGeometry(QmlPoint *point)
{
    QmlNetworkSupport::setGeometry(this, m_impl.get(), point);
}

QmlNetworkLocation *QmlStop::networkLocation() const
{
    return QmlNetworkSupport::networkLocation(m_impl.get());
}

void QmlStop::setNetworkLocation(QmlNetworkLocation *location)
{
    QmlNetworkSupport::setNetworkLocation(this, m_impl.get(), location);
}

QQmlListProperty<QObject> QmlStop::objects()
{
    // Only the append function comes from the network helpers, made for this class by the template
    // argument; count, access and clear are those of QmlObject.
    return QQmlListProperty<QObject>(this, nullptr, &QmlNetworkSupport::appendObject<QmlStop>,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

double QmlStop::cumulativeCost(const QString &attributeName) const
{
    return m_impl->cumulativeCost(attributeName);
}

double QmlStop::addedCost(const QString &attributeName) const
{
    return m_impl->addedCost(attributeName);
}

void QmlStop::setAddedCost(const QString &attributeName, double addedCost)
{
    // Stored without a comparison and without a signal, since a cost is kept per attribute name
    // and no property stands for it.
    m_impl->setAddedCost(attributeName, addedCost);
}

QmlEnums::CurbApproach QmlStop::arrivalCurbApproach() const
{
    // The cast checks nothing: the QML enumerators must keep the same numbers as the
    // implementation, or another approach is shown.
    return static_cast<QmlEnums::CurbApproach>(m_impl->arrivalCurbApproach());
}

QmlEnums::CurbApproach QmlStop::departureCurbApproach() const
{
    return static_cast<QmlEnums::CurbApproach>(m_impl->departureCurbApproach());
}

double QmlStop::distanceToNetworkLocation() const
{
    return m_impl->distanceToNetworkLocation();
}

QDateTime QmlStop::arrivalTime() const
{
    return m_impl->arrivalTime();
}

double QmlStop::arrivalTimeShift() const
{
    return m_impl->arrivalTimeShift();
}

QDateTime QmlStop::departureTime() const
{
    return m_impl->departureTime();
}

double QmlStop::departureTimeShift() const
{
    return m_impl->departureTimeShift();
}

QmlEnums::LocationStatus QmlStop::locationStatus() const
{
    return static_cast<QmlEnums::LocationStatus>(m_impl->locationStatus());
}

int QmlStop::sequence() const
{
    return m_impl->sequence();
}

double QmlStop::violationTime() const
{
    return m_impl->violationTime();
}

double QmlStop::waitTime() const
{
    return m_impl->waitTime();
}

QmlEnums::CurbApproach QmlStop::curbApproach() const
{
    return static_cast<QmlEnums::CurbApproach>(m_impl->curbApproach());
}

double QmlStop::currentBearing() const
{
    return m_impl->currentBearing();
}

double QmlStop::currentBearingTolerance() const
{
    return m_impl->currentBearingTolerance();
}

QDateTime QmlStop::timeWindowStart() const
{
    return m_impl->timeWindowStart();
}

QDateTime QmlStop::timeWindowEnd() const
{
    return m_impl->timeWindowEnd();
}

QString QmlStop::name() const
{
    return m_impl->name();
}

double QmlStop::navigationLatency() const
{
    return m_impl->navigationLatency();
}

double QmlStop::navigationSpeed() const
{
    return m_impl->navigationSpeed();
}

QString QmlStop::routeName() const
{
    return m_impl->routeName();
}

QmlEnums::StopType QmlStop::stopType() const
{
    return static_cast<QmlEnums::StopType>(m_impl->stopType());
}

void QmlStop::setCurbApproach(QmlEnums::CurbApproach value)
{
    QmlNetworkSupport::setCurbApproach(this, m_impl.get(), value);
}

void QmlStop::setCurrentBearing(double value)
{
    // What counts as a change between two doubles is left to differs(). Returning early keeps two
    // properties bound to each other from signalling without end.
    if (!differs(m_impl->currentBearing(), value))
        return;
    // Stored before the signal, because bindings read the getter again as soon as it is emitted.
    m_impl->setCurrentBearing(value);
    emit currentBearingChanged();
}

void QmlStop::setCurrentBearingTolerance(double value)
{
    if (!differs(m_impl->currentBearingTolerance(), value))
        return;
    m_impl->setCurrentBearingTolerance(value);
    emit currentBearingToleranceChanged();
}

void QmlStop::setTimeWindowStart(const QDateTime &value)
{
    // QDateTime compares moments, not their notation: replacing 12:00 UTC by 14:00 at UTC+2 counts
    // as no change, so the stored value keeps its UTC form.
    if (m_impl->timeWindowStart() == value)
        return;
    m_impl->setTimeWindowStart(value);
    emit timeWindowStartChanged();
}

void QmlStop::setTimeWindowEnd(const QDateTime &value)
{
    if (m_impl->timeWindowEnd() == value)
        return;
    m_impl->setTimeWindowEnd(value);
    emit timeWindowEndChanged();
}

void QmlStop::setName(const QString &value)
{
    QmlNetworkSupport::setName(this, m_impl.get(), value);
}

void QmlStop::setNavigationLatency(double value)
{
    if (!differs(m_impl->navigationLatency(), value))
        return;
    m_impl->setNavigationLatency(value);
    emit navigationLatencyChanged();
}

void QmlStop::setNavigationSpeed(double value)
{
    if (!differs(m_impl->navigationSpeed(), value))
        return;
    m_impl->setNavigationSpeed(value);
    emit navigationSpeedChanged();
}

void QmlStop::setRouteName(const QString &value)
{
    if (m_impl->routeName() == value)
        return;
    m_impl->setRouteName(value);
    emit routeNameChanged();
}

void QmlStop::setStopType(QmlEnums::StopType value)
{
    // Compared as ints, the form in which the implementation takes and returns the type.
    if (static_cast<int>(value) == m_impl->stopType())
        return;
    m_impl->setStopType(static_cast<int>(value));
    emit stopTypeChanged();
}
