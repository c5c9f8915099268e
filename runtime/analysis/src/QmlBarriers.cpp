/*
 * Implements the point, line and area barriers that QML code can declare, each a thin wrapper
 * around a shared core barrier. The wrappers keep no values of their own: getters read the
 * implementation, and property setters write it and then signal. Geometry takes a longer path
 * through one shared template, which also follows the geometry object so that its later changes
 * reach the barrier. The functions at the end let generic code get from a wrapper to its
 * implementation.
 */
#include "QmlBarriers.h"

#include "BarrierImpl.h"
#include "PointImpl.h"
#include "PolygonImpl.h"
#include "PolylineImpl.h"
#include "QmlGeocodingSupport.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "QmlPolygon.h"
#include "QmlPolyline.h"
#include "QmlPropertyConnection.h"

namespace {

// The geometry follows its object: a later change of it hands its implementation to the barrier again. A null
// write drops that link, so a later change of the earlier geometry cannot bring it back.
template<typename Wrapper, typename Impl, typename Geometry, typename Read>
void barrierSetGeometry(Wrapper *wrapper, Impl *impl, Geometry *geometry, Read read)
{
    // The link goes first, then the value, and the signal comes last so that handlers already read
    // the empty geometry.
    if (!geometry) {
        QmlPropertyConnection::drop(impl, "geometry");
        impl->setGeometry(nullptr);
        emit wrapper->geometryChanged();
        return;
    }
    // The reader runs again at each change, because a geometry object may by then hold another
    // implementation than the one passed at the first write.
    QmlGeocodingSupport::follow(wrapper, impl, "geometry", geometry, [wrapper, impl, read](Geometry *value) {
        impl->setGeometry(read(value));
        emit wrapper->geometryChanged();
    });
    // The link only covers later changes, so the present geometry is handed over here. Nothing is
    // compared: writing the same object twice signals twice.
    impl->setGeometry(read(geometry));
    emit wrapper->geometryChanged();
}

} // namespace

// A barrier declared in QML starts with an implementation of its own.
QmlPointBarrier::QmlPointBarrier(QObject *parent)
    : QmlPointBarrier(std::make_shared<QGVImpl::PointBarrierImpl>(), parent)
{ }

// A null implementation is replaced by a new one, so m_impl is set from here on and the methods
// below use it without a test.
QmlPointBarrier::QmlPointBarrier(const std::shared_ptr<QGVImpl::PointBarrierImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::PointBarrierImpl>())
{ }

QmlPointBarrier::~QmlPointBarrier() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPointBarrier::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlPointBarrier::name() const
{
    return m_impl->name();
}

// An equal name is dropped before the write, which keeps two properties bound to each other from
// signalling back and forth.
void QmlPointBarrier::setName(const QString &value)
{
    if (m_impl->name() == value)
        return;
    m_impl->setName(value);
    emit nameChanged();
}

// Wraps the implementation the barrier holds now, so the object returned need not be the one that
// was passed to setGeometry().
QmlPoint *QmlPointBarrier::geometry() const
{
    return javaScriptOwned<QmlPoint>(m_impl->geometry());
}

void QmlPointBarrier::setGeometry(QmlPoint *geometry)
{
    // Null is handled by the template before it reads the geometry, so this reader may dereference
    // its argument.
    barrierSetGeometry(this, m_impl.get(), geometry, [](QmlPoint *value) { return value->rtPointImplSP(); });
}

QmlEnums::BarrierType QmlPointBarrier::barrierType() const
{
    return static_cast<QmlEnums::BarrierType>(m_impl->barrierType());
}

// The core side is compared and written as int, so the numbers of the QML enum must agree with
// those of the core; the getter casts back without a range check.
void QmlPointBarrier::setBarrierType(QmlEnums::BarrierType value)
{
    if (static_cast<int>(value) == m_impl->barrierType())
        return;
    m_impl->setBarrierType(static_cast<int>(value));
    emit barrierTypeChanged();
}

QmlEnums::CurbApproach QmlPointBarrier::curbApproach() const
{
    return static_cast<QmlEnums::CurbApproach>(m_impl->curbApproach());
}

// Follows the same compare, write, signal order as setBarrierType().
void QmlPointBarrier::setCurbApproach(QmlEnums::CurbApproach value)
{
    if (static_cast<int>(value) == m_impl->curbApproach())
        return;
    m_impl->setCurbApproach(static_cast<int>(value));
    emit curbApproachChanged();
}

QmlEnums::LocationStatus QmlPointBarrier::locationStatus() const
{
    return static_cast<QmlEnums::LocationStatus>(m_impl->locationStatus());
}

double QmlPointBarrier::addedCost(const QString &attributeName) const
{
    return m_impl->addedCost(attributeName);
}

// Stores a cost under an attribute name. There is no comparison and no signal, so a QML expression
// that called addedCost() is not evaluated again by this write.
void QmlPointBarrier::setAddedCost(const QString &attributeName, double addedCost)
{
    m_impl->setAddedCost(attributeName, addedCost);
}

QmlPolylineBarrier::QmlPolylineBarrier(QObject *parent)
    : QmlPolylineBarrier(std::make_shared<QGVImpl::PolylineBarrierImpl>(), parent)
{ }

// As with the point barrier, null gives a fresh implementation and m_impl is never left empty.
QmlPolylineBarrier::QmlPolylineBarrier(
    const std::shared_ptr<QGVImpl::PolylineBarrierImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::PolylineBarrierImpl>())
{ }

QmlPolylineBarrier::~QmlPolylineBarrier() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPolylineBarrier::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlPolylineBarrier::name() const
{
    return m_impl->name();
}

void QmlPolylineBarrier::setName(const QString &value)
{
    if (m_impl->name() == value)
        return;
    m_impl->setName(value);
    emit nameChanged();
}

QmlPolyline *QmlPolylineBarrier::geometry() const
{
    return javaScriptOwned<QmlPolyline>(m_impl->geometry());
}

// Shares the null, follow and signal rules of the point barrier; only the reader differs, since
// each geometry class has its own accessor.
void QmlPolylineBarrier::setGeometry(QmlPolyline *geometry)
{
    barrierSetGeometry(
        this, m_impl.get(), geometry, [](QmlPolyline *value) { return value->rtPolylineImplSP(); });
}

QmlEnums::BarrierType QmlPolylineBarrier::barrierType() const
{
    return static_cast<QmlEnums::BarrierType>(m_impl->barrierType());
}

// Signals only when the number really changes.
void QmlPolylineBarrier::setBarrierType(QmlEnums::BarrierType value)
{
    if (static_cast<int>(value) == m_impl->barrierType())
        return;
    m_impl->setBarrierType(static_cast<int>(value));
    emit barrierTypeChanged();
}

double QmlPolylineBarrier::scaleFactorForCost(const QString &attributeName) const
{
    return m_impl->scaleFactorForCost(attributeName);
}

// Line and area barriers take a factor per attribute name where the point barrier takes an added
// cost. Like that one, it is written without a signal.
void QmlPolylineBarrier::setScaleFactorForCost(const QString &attributeName, double scaleFactorForCost)
{
    m_impl->setScaleFactorForCost(attributeName, scaleFactorForCost);
}

QmlPolygonBarrier::QmlPolygonBarrier(QObject *parent)
    : QmlPolygonBarrier(std::make_shared<QGVImpl::PolygonBarrierImpl>(), parent)
{ }

// Keeps the same non-null rule for m_impl as the other two barriers.
QmlPolygonBarrier::QmlPolygonBarrier(
    const std::shared_ptr<QGVImpl::PolygonBarrierImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::PolygonBarrierImpl>())
{ }

QmlPolygonBarrier::~QmlPolygonBarrier() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlPolygonBarrier::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlPolygonBarrier::name() const
{
    return m_impl->name();
}

void QmlPolygonBarrier::setName(const QString &value)
{
    if (m_impl->name() == value)
        return;
    m_impl->setName(value);
    emit nameChanged();
}

QmlPolygon *QmlPolygonBarrier::geometry() const
{
    return javaScriptOwned<QmlPolygon>(m_impl->geometry());
}

// Passes the polygon accessor to the shared template, which does the linking, writing and
// signalling.
void QmlPolygonBarrier::setGeometry(QmlPolygon *geometry)
{
    barrierSetGeometry(
        this, m_impl.get(), geometry, [](QmlPolygon *value) { return value->rtPolygonImplSP(); });
}

QmlEnums::BarrierType QmlPolygonBarrier::barrierType() const
{
    return static_cast<QmlEnums::BarrierType>(m_impl->barrierType());
}

void QmlPolygonBarrier::setBarrierType(QmlEnums::BarrierType value)
{
    if (static_cast<int>(value) == m_impl->barrierType())
        return;
    m_impl->setBarrierType(static_cast<int>(value));
    emit barrierTypeChanged();
}

double QmlPolygonBarrier::scaleFactorForCost(const QString &attributeName) const
{
    return m_impl->scaleFactorForCost(attributeName);
}

// Passes each call on, even one that repeats the present factor, and signals nothing.
void QmlPolygonBarrier::setScaleFactorForCost(const QString &attributeName, double scaleFactorForCost)
{
    m_impl->setScaleFactorForCost(attributeName, scaleFactorForCost);
}

// The wrapper is dereferenced untested here and in the two functions below, so callers must pass a
// non-null one. The result shares ownership and can outlive the wrapper.
template<>
std::shared_ptr<QGVImpl::PointBarrierImpl> toTypeImplSP<QGVImpl::PointBarrierImpl, QmlPointBarrier>(
    QmlPointBarrier *wrapper)
{
    return wrapper->rtPointBarrierImplSP();
}

template<>
std::shared_ptr<QGVImpl::PolylineBarrierImpl> toTypeImplSP<QGVImpl::PolylineBarrierImpl, QmlPolylineBarrier>(
    QmlPolylineBarrier *wrapper)
{
    return wrapper->rtPolylineBarrierImplSP();
}

template<>
std::shared_ptr<QGVImpl::PolygonBarrierImpl> toTypeImplSP<QGVImpl::PolygonBarrierImpl, QmlPolygonBarrier>(
    QmlPolygonBarrier *wrapper)
{
    return wrapper->rtPolygonBarrierImplSP();
}
