/*
 * Forwards the parameters of a geodesic ellipse to one shared core object and tells QML when they
 * change. Numbers and the geometry type are compared first and stored only on a difference. The
 * unit and centre setters skip that comparison and also subscribe to the object they receive, so
 * that its later changes are written to the core again. Children declared in QML arrive through
 * objectAppend and end up in those same setters.
 */
#include "QmlGeodesicEllipseParameters.h"

#include "AngularUnitImpl.h"
#include "GeodesicEllipseParametersImpl.h"
#include "LinearUnitImpl.h"
#include "PointImpl.h"
#include "QmlAngularUnit.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLinearUnit.h"
#include "QmlPoint.h"
#include "QmlPropertyConnection.h"

QmlGeodesicEllipseParameters::QmlGeodesicEllipseParameters(QObject *parent)
    : QmlGeodesicEllipseParameters(std::make_shared<QGVImpl::GeodesicEllipseParametersImpl>(), parent)
{ }

// A null argument is replaced by a fresh core object, so m_parameters is never null and the
// getters can dereference it unchecked.
QmlGeodesicEllipseParameters::QmlGeodesicEllipseParameters(
    const std::shared_ptr<QGVImpl::GeodesicEllipseParametersImpl> &parameters, QObject *parent)
    : QmlObject(parent)
    , m_parameters(parameters ? parameters : std::make_shared<QGVImpl::GeodesicEllipseParametersImpl>())
{ }

QmlGeodesicEllipseParameters::~QmlGeodesicEllipseParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeodesicEllipseParameters::rtObjectImplSP() const
{
    return m_parameters;
}

// Reading the property back does not return the object that was set but another wrapper, so the
// two must not be compared by identity.
QmlAngularUnit *QmlGeodesicEllipseParameters::angularUnit() const
{
    return javaScriptOwned<QmlAngularUnit>(m_parameters->angularUnit());
}

// Swaps the subscription first, then stores the unit and signals, even when the same unit is set
// again. Null is a valid argument: it ends the subscription and clears the value in the core.
void QmlGeodesicEllipseParameters::setAngularUnit(QmlAngularUnit *unit)
{
    QGVImpl::GeodesicEllipseParametersImpl *impl = m_parameters.get();
    // Has to come before the new connection. Otherwise a later change of the previous unit would
    // write that unit over the current one.
    QmlPropertyConnection::drop(impl, "angularUnit");
    if (unit) {
        // The lambda holds a bare pointer to the unit. That works because Qt ends the connection
        // when either the unit, as sender, or this object, as context, is destroyed, so it cannot
        // run with a dangling pointer. The core unit is fetched again on each change rather than
        // captured once.
        QmlPropertyConnection::keep(
            impl, "angularUnit", connect(unit, &QmlObject::objectChanged, this, [this, unit] {
                m_parameters->setAngularUnit(unit->rtAngularUnitImplSP());
                emit angularUnitChanged();
            }));
    }
    // Covers the initial value, since the connection above reacts only to later changes.
    impl->setAngularUnit(unit ? unit->rtAngularUnitImplSP() : nullptr);
    emit angularUnitChanged();
}

QmlLinearUnit *QmlGeodesicEllipseParameters::linearUnit() const
{
    return javaScriptOwned<QmlLinearUnit>(m_parameters->linearUnit());
}

// Works like setAngularUnit, under a name of its own. The names keep the subscriptions apart, so
// replacing the linear unit leaves the angular unit's connection in place.
void QmlGeodesicEllipseParameters::setLinearUnit(QmlLinearUnit *unit)
{
    QGVImpl::GeodesicEllipseParametersImpl *impl = m_parameters.get();
    QmlPropertyConnection::drop(impl, "linearUnit");
    if (unit) {
        QmlPropertyConnection::keep(
            impl, "linearUnit", connect(unit, &QmlObject::objectChanged, this, [this, unit] {
                m_parameters->setLinearUnit(unit->rtLinearUnitImplSP());
                emit linearUnitChanged();
            }));
    }
    impl->setLinearUnit(unit ? unit->rtLinearUnitImplSP() : nullptr);
    emit linearUnitChanged();
}

QmlPoint *QmlGeodesicEllipseParameters::center() const
{
    return javaScriptOwned<QmlPoint>(m_parameters->center());
}

// Follows the same steps as the unit setters. If point A is set and then point B, moving A
// afterwards has no effect here, while a change of B updates the core and emits centerChanged.
void QmlGeodesicEllipseParameters::setCenter(QmlPoint *center)
{
    QGVImpl::GeodesicEllipseParametersImpl *impl = m_parameters.get();
    QmlPropertyConnection::drop(impl, "center");
    if (center) {
        QmlPropertyConnection::keep(
            impl, "center", connect(center, &QmlObject::objectChanged, this, [this, center] {
                m_parameters->setCenter(center->rtPointImplSP());
                emit centerChanged();
            }));
    }
    impl->setCenter(center ? center->rtPointImplSP() : nullptr);
    emit centerChanged();
}

// The cast carries the number over unchanged, here and in the setter, so the QML enum and the core
// enum must give the same value to the same geometry type. Reordering one of them would silently
// change the meaning.
QmlEnums::GeometryType QmlGeodesicEllipseParameters::geometryType() const
{
    return static_cast<QmlEnums::GeometryType>(m_parameters->geometryType());
}

void QmlGeodesicEllipseParameters::setGeometryType(QmlEnums::GeometryType type)
{
    if (geometryType() == type)
        return;
    m_parameters->setGeometryType(static_cast<Qelvo::TerrikRuntime::GeometryType>(type));
    emit geometryTypeChanged();
}

uint QmlGeodesicEllipseParameters::maxPointCount() const
{
    return m_parameters->maxPointCount();
}

void QmlGeodesicEllipseParameters::setMaxPointCount(uint count)
{
    if (maxPointCount() == count)
        return;
    m_parameters->setMaxPointCount(count);
    emit maxPointCountChanged();
}

double QmlGeodesicEllipseParameters::axisDirection() const
{
    return m_parameters->axisDirection();
}

// Setting 45 over 45 returns early without a signal. The comparison is exact, with no tolerance,
// so 45.0000001 over 45 is stored and signalled.
void QmlGeodesicEllipseParameters::setAxisDirection(double direction)
{
    if (sameDouble(axisDirection(), direction))
        return;
    m_parameters->setAxisDirection(direction);
    emit axisDirectionChanged();
}

double QmlGeodesicEllipseParameters::maxSegmentLength() const
{
    return m_parameters->maxSegmentLength();
}

void QmlGeodesicEllipseParameters::setMaxSegmentLength(double length)
{
    if (sameDouble(maxSegmentLength(), length))
        return;
    m_parameters->setMaxSegmentLength(length);
    emit maxSegmentLengthChanged();
}

double QmlGeodesicEllipseParameters::semiAxis1Length() const
{
    return m_parameters->semiAxis1Length();
}

void QmlGeodesicEllipseParameters::setSemiAxis1Length(double length)
{
    if (sameDouble(semiAxis1Length(), length))
        return;
    m_parameters->setSemiAxis1Length(length);
    emit semiAxis1LengthChanged();
}

double QmlGeodesicEllipseParameters::semiAxis2Length() const
{
    return m_parameters->semiAxis2Length();
}

void QmlGeodesicEllipseParameters::setSemiAxis2Length(double length)
{
    if (sameDouble(semiAxis2Length(), length))
        return;
    m_parameters->setSemiAxis2Length(length);
    emit semiAxis2LengthChanged();
}

// Only appending is this class's own, because it must also route children to properties. Counting,
// reading and clearing use the base's callbacks.
QQmlListProperty<QObject> QmlGeodesicEllipseParameters::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlGeodesicEllipseParameters::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

// Runs once for each child that QML appends. A child of a matching type sets its property, so with
// two Point children the later one becomes the centre. A child of another type is merely listed.
void QmlGeodesicEllipseParameters::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    // The list carries the owner that objects() passed as this, which is how a static callback
    // finds its instance.
    auto *parameters = qobject_cast<QmlGeodesicEllipseParameters *>(list->object);
    if (!parameters || !child)
        return;
    if (auto *angular = qobject_cast<QmlAngularUnit *>(child))
        parameters->setAngularUnit(angular);
    else if (auto *linear = qobject_cast<QmlLinearUnit *>(child))
        parameters->setLinearUnit(linear);
    else if (auto *point = qobject_cast<QmlPoint *>(child))
        parameters->setCenter(point);
    // Reached for matched children as well, so they are handed to the base's list in addition to
    // setting a property.
    QmlObject::objectAppend(list, child);
}
