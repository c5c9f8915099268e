/*
 * Gives QML read access to one core proximity result, whose values are read from the core on each
 * call.
 */
#include "QmlProximityResult.h"

#include "PointImpl.h"
#include "ProximityResultImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"

QmlProximityResult::QmlProximityResult(
    const std::shared_ptr<QGVImpl::ProximityResultImpl> &result, QObject *parent)
    : QmlObject(parent)
    , m_result(result)
{ }

QmlProximityResult::~QmlProximityResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlProximityResult::rtObjectImplSP() const
{
    return m_result;
}

QmlPoint *QmlProximityResult::coordinate() const
{
    const auto point = m_result->coordinate();
    // A missing point and an empty one both read as null in QML, so a script needs only one test
    // for a result without a coordinate.
    return point && !point->isEmpty() ? javaScriptOwned<QmlPoint>(point) : nullptr;
}

double QmlProximityResult::distance() const
{
    return m_result->distance();
}

int QmlProximityResult::partIndex() const
{
    return m_result->partIndex();
}

int QmlProximityResult::pointIndex() const
{
    return m_result->pointIndex();
}

int QmlProximityResult::npos() const
{
    return QGVImpl::ProximityResultImpl::npos();
}
