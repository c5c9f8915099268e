/*
 * Presents the outcome of a geodetic distance calculation as read-only values, each fetched from
 * the shared core result when asked for.
 */
#include "QmlGeodeticDistanceResult.h"

#include "AngularUnitImpl.h"
#include "GeodeticDistanceResultImpl.h"
#include "LinearUnitImpl.h"
#include "QmlAngularUnit.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLinearUnit.h"

// The result is kept as given, with no substitute for null. The getters dereference it unchecked,
// so callers must pass a real result.
QmlGeodeticDistanceResult::QmlGeodeticDistanceResult(
    const std::shared_ptr<QGVImpl::GeodeticDistanceResultImpl> &result, QObject *parent)
    : QmlObject(parent)
    , m_result(result)
{ }

QmlGeodeticDistanceResult::~QmlGeodeticDistanceResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeodeticDistanceResult::rtObjectImplSP() const
{
    return m_result;
}

// Tells in which unit azimuth1 and azimuth2 are expressed; those getters return bare numbers
// without converting them.
QmlAngularUnit *QmlGeodeticDistanceResult::azimuthUnit() const
{
    return javaScriptOwned<QmlAngularUnit>(m_result->azimuthUnit());
}

QmlLinearUnit *QmlGeodeticDistanceResult::distanceUnit() const
{
    return javaScriptOwned<QmlLinearUnit>(m_result->distanceUnit());
}

double QmlGeodeticDistanceResult::azimuth1() const
{
    return m_result->azimuth1();
}

double QmlGeodeticDistanceResult::azimuth2() const
{
    return m_result->azimuth2();
}

double QmlGeodeticDistanceResult::distance() const
{
    return m_result->distance();
}
