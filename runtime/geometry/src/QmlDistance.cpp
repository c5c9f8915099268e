/*
 * Passes reads of value and unit straight to the shared core distance, which the wrapper keeps
 * alive and never replaces; nothing is cached, so m_distance must be set before either is read.
 */
#include "QmlDistance.h"

#include "DistanceImpl.h"
#include "LinearUnitImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLinearUnit.h"

QmlDistance::QmlDistance(const std::shared_ptr<QGVImpl::DistanceImpl> &distance, QObject *parent)
    : QmlObject(parent)
    , m_distance(distance)
{ }

QmlDistance::~QmlDistance() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlDistance::rtObjectImplSP() const
{
    return m_distance;
}

QmlLinearUnit *QmlDistance::unit() const
{
    return javaScriptOwned<QmlLinearUnit>(m_distance->unit());
}

double QmlDistance::value() const
{
    return m_distance->value();
}
