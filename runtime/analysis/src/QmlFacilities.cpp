/*
 * Forwards the QML properties of three kinds of network places to core objects held by shared
 * pointer. Getters ask the core object at each call, so a change made through another holder shows
 * at the next read. Most setters pass the wrapper and the core object to a shared helper; the two
 * written out here compare first, store, and then emit. The three classes repeat the same pattern
 * without a common place base, so a change to shared behaviour belongs in the helpers or has to be
 * made three times.
 */
#include "QmlFacilities.h"

#include "QmlNetworkSupport.h"
#include "StopImpl.h"

// Delegates with a new core object, which leaves the setting up of m_impl to one constructor.
QmlFacility::QmlFacility(QObject *parent)
    : QmlFacility(std::make_shared<QGVImpl::FacilityImpl>(), parent)
{ }

// A null argument is replaced by a new core object. The other methods rely on this and use m_impl
// without a check.
QmlFacility::QmlFacility(const std::shared_ptr<QGVImpl::FacilityImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::FacilityImpl>())
{ }

// Gives up this wrapper's share only; the core object lives on while something else holds it.
QmlFacility::~QmlFacility() = default;

// Shares ownership under the base type. Converting the pointer needs the complete core class,
// which the header merely declares.
std::shared_ptr<QGVImpl::ObjectImpl> QmlFacility::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlFacility::name() const
{
    return m_impl->name();
}

// Nothing is emitted at this level. The helper receives the wrapper along with the core object and
// can reach the signal through it.
void QmlFacility::setName(const QString &value)
{
    QmlNetworkSupport::setName(this, m_impl.get(), value);
}

// The cast checks no range, so the core's numbers and the QML enumerators have to stay in step.
QmlEnums::CurbApproach QmlFacility::curbApproach() const
{
    return static_cast<QmlEnums::CurbApproach>(m_impl->curbApproach());
}

void QmlFacility::setCurbApproach(QmlEnums::CurbApproach value)
{
    QmlNetworkSupport::setCurbApproach(this, m_impl.get(), value);
}

QmlNetworkLocation *QmlFacility::networkLocation() const
{
    return QmlNetworkSupport::networkLocation(m_impl.get());
}

void QmlFacility::setNetworkLocation(QmlNetworkLocation *location)
{
    QmlNetworkSupport::setNetworkLocation(this, m_impl.get(), location);
}

double QmlFacility::distanceToNetworkLocation() const
{
    return m_impl->distanceToNetworkLocation();
}

QmlEnums::LocationStatus QmlFacility::locationStatus() const
{
    return static_cast<QmlEnums::LocationStatus>(m_impl->locationStatus());
}

QmlPoint *QmlFacility::geometry() const
{
    return QmlNetworkSupport::geometry(m_impl.get());
}

void QmlFacility::setGeometry(QmlPoint *point)
{
    QmlNetworkSupport::setGeometry(this, m_impl.get(), point);
}

// Append is instantiated for this class, which lets it reach the typed properties of a facility;
// counting, reading and clearing use the general functions of QmlObject. The null is the list's
// unused data pointer.
QQmlListProperty<QObject> QmlFacility::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlNetworkSupport::appendObject<QmlFacility>,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

double QmlFacility::addedCost(const QString &attributeName) const
{
    return m_impl->addedCost(attributeName);
}

// Stores without comparing and emits nothing. A cost is looked up by attribute name through a
// method, so a QML binding that calls addedCost gets no notice from this and has to be refreshed
// by other means.
void QmlFacility::setAddedCost(const QString &attributeName, double costValue)
{
    m_impl->setAddedCost(attributeName, costValue);
}

double QmlFacility::impedanceCutoff() const
{
    return m_impl->impedanceCutoff();
}

void QmlFacility::setImpedanceCutoff(double value)
{
    QmlNetworkSupport::setImpedanceCutoff(this, m_impl.get(), value);
}

QmlIncident::QmlIncident(QObject *parent)
    : QmlIncident(std::make_shared<QGVImpl::IncidentImpl>(), parent)
{ }

// Keeps the same promise as the facility: m_impl is filled even when the argument is null.
QmlIncident::QmlIncident(const std::shared_ptr<QGVImpl::IncidentImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::IncidentImpl>())
{ }

QmlIncident::~QmlIncident() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlIncident::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlIncident::name() const
{
    return m_impl->name();
}

void QmlIncident::setName(const QString &value)
{
    QmlNetworkSupport::setName(this, m_impl.get(), value);
}

QmlEnums::CurbApproach QmlIncident::curbApproach() const
{
    return static_cast<QmlEnums::CurbApproach>(m_impl->curbApproach());
}

// As with the name, the comparison and the signal are the helper's business, not this method's.
void QmlIncident::setCurbApproach(QmlEnums::CurbApproach value)
{
    QmlNetworkSupport::setCurbApproach(this, m_impl.get(), value);
}

QmlNetworkLocation *QmlIncident::networkLocation() const
{
    return QmlNetworkSupport::networkLocation(m_impl.get());
}

void QmlIncident::setNetworkLocation(QmlNetworkLocation *location)
{
    QmlNetworkSupport::setNetworkLocation(this, m_impl.get(), location);
}

double QmlIncident::distanceToNetworkLocation() const
{
    return m_impl->distanceToNetworkLocation();
}

QmlEnums::LocationStatus QmlIncident::locationStatus() const
{
    return static_cast<QmlEnums::LocationStatus>(m_impl->locationStatus());
}

QmlPoint *QmlIncident::geometry() const
{
    return QmlNetworkSupport::geometry(m_impl.get());
}

void QmlIncident::setGeometry(QmlPoint *point)
{
    QmlNetworkSupport::setGeometry(this, m_impl.get(), point);
}

// The template argument has to name this class, since the list hands the append function a plain
// QObject as its owner.
QQmlListProperty<QObject> QmlIncident::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlNetworkSupport::appendObject<QmlIncident>,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

double QmlIncident::addedCost(const QString &attributeName) const
{
    return m_impl->addedCost(attributeName);
}

// Silent like the facility's version: no signal tells QML that a cost has changed.
void QmlIncident::setAddedCost(const QString &attributeName, double costValue)
{
    m_impl->setAddedCost(attributeName, costValue);
}

double QmlIncident::impedanceCutoff() const
{
    return m_impl->impedanceCutoff();
}

void QmlIncident::setImpedanceCutoff(double value)
{
    QmlNetworkSupport::setImpedanceCutoff(this, m_impl.get(), value);
}

QmlServiceAreaFacility::QmlServiceAreaFacility(QObject *parent)
    : QmlServiceAreaFacility(std::make_shared<QGVImpl::ServiceAreaFacilityImpl>(), parent)
{ }

// Null is replaced here too, so a wrapper made from an empty pointer starts with a new core
// facility.
QmlServiceAreaFacility::QmlServiceAreaFacility(
    const std::shared_ptr<QGVImpl::ServiceAreaFacilityImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::ServiceAreaFacilityImpl>())
{ }

QmlServiceAreaFacility::~QmlServiceAreaFacility() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlServiceAreaFacility::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlServiceAreaFacility::name() const
{
    return m_impl->name();
}

void QmlServiceAreaFacility::setName(const QString &value)
{
    QmlNetworkSupport::setName(this, m_impl.get(), value);
}

QmlEnums::CurbApproach QmlServiceAreaFacility::curbApproach() const
{
    return static_cast<QmlEnums::CurbApproach>(m_impl->curbApproach());
}

void QmlServiceAreaFacility::setCurbApproach(QmlEnums::CurbApproach value)
{
    QmlNetworkSupport::setCurbApproach(this, m_impl.get(), value);
}

QmlNetworkLocation *QmlServiceAreaFacility::networkLocation() const
{
    return QmlNetworkSupport::networkLocation(m_impl.get());
}

void QmlServiceAreaFacility::setNetworkLocation(QmlNetworkLocation *location)
{
    QmlNetworkSupport::setNetworkLocation(this, m_impl.get(), location);
}

double QmlServiceAreaFacility::distanceToNetworkLocation() const
{
    return m_impl->distanceToNetworkLocation();
}

QmlEnums::LocationStatus QmlServiceAreaFacility::locationStatus() const
{
    return static_cast<QmlEnums::LocationStatus>(m_impl->locationStatus());
}

QmlPoint *QmlServiceAreaFacility::geometry() const
{
    return QmlNetworkSupport::geometry(m_impl.get());
}

void QmlServiceAreaFacility::setGeometry(QmlPoint *point)
{
    QmlNetworkSupport::setGeometry(this, m_impl.get(), point);
}

// Child elements follow the route used for the other two places, with the append function
// instantiated for this type.
QQmlListProperty<QObject> QmlServiceAreaFacility::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlNetworkSupport::appendObject<QmlServiceAreaFacility>,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

double QmlServiceAreaFacility::addedCost(const QString &attributeName) const
{
    return m_impl->addedCost(attributeName);
}

void QmlServiceAreaFacility::setAddedCost(const QString &attributeName, double costValue)
{
    m_impl->setAddedCost(attributeName, costValue);
}

int QmlIncident::targetFacilityCount() const
{
    return m_impl->targetFacilityCount();
}

// Writing the present value is a no-op, which keeps two properties bound to each other from
// signalling forever. With a count of 3, writing 3 returns early, while writing 4 stores it and
// then emits, so a handler already reads 4.
void QmlIncident::setTargetFacilityCount(int value)
{
    if (m_impl->targetFacilityCount() == value)
        return;
    m_impl->setTargetFacilityCount(value);
    emit targetFacilityCountChanged();
}

// Returned by value: C++ code that edits the list changes its own copy and has to pass the whole
// list to the setter.
QList<double> QmlServiceAreaFacility::impedanceCutoffs() const
{
    return m_impl->impedanceCutoffs();
}

// The helper judges the whole list, not single entries, and one signal covers the replacement
// however many cutoffs changed.
void QmlServiceAreaFacility::setImpedanceCutoffs(const QList<double> &value)
{
    if (!QmlNetworkSupport::listDiffers(m_impl->impedanceCutoffs(), value))
        return;
    m_impl->setImpedanceCutoffs(value);
    emit impedanceCutoffsChanged();
}
