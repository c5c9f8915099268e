/*
 * Forwards the QML properties of a viewshed to the ViewshedImpl held by the analysis base. The
 * angle, distance and outline functions look that object up on each call through rtViewshedImplSP;
 * without one, getters give 0.0 or false and setters do nothing. Setters compare first, then
 * store, then emit. The colours go to static functions of ViewshedImpl, so they work without an
 * implementation and are shared by the viewsheds.
 */
#include "QmlViewshed.h"

#include "ViewshedImpl.h"

QmlViewshed::QmlViewshed(QObject *parent)
    : QmlAnalysis(parent)
{ }

QmlViewshed::QmlViewshed(const std::shared_ptr<QGVImpl::AnalysisImpl> &impl, QObject *parent)
    : QmlAnalysis(impl, parent)
{ }

QmlViewshed::~QmlViewshed() = default;

QGVImpl::ViewshedImpl *QmlViewshed::rtViewshedImpl() const
{
    // The temporary shared_ptr is gone after this line, so the raw pointer is valid only while
    // another holder keeps the implementation.
    return rtViewshedImplSP().get();
}

std::shared_ptr<QGVImpl::ViewshedImpl> QmlViewshed::rtViewshedImplSP() const
{
    // The cast gives null both when the base has no implementation and when it holds another kind
    // of analysis, so callers need a single null test for the two cases.
    return std::dynamic_pointer_cast<QGVImpl::ViewshedImpl>(rtAnalysisImplSP());
}

double QmlViewshed::horizontalAngle() const
{
    const auto impl = rtViewshedImplSP();
    return impl ? impl->horizontalAngle() : 0.0;
}

void QmlViewshed::setHorizontalAngle(double value)
{
    const auto impl = rtViewshedImplSP();
    // Leaving on an equal value keeps two properties bound to each other from signalling back and
    // forth.
    if (!impl || !differs(impl->horizontalAngle(), value))
        return;
    impl->setHorizontalAngle(value);
    // Emitted after the store, because a binding that reacts reads the property again at once.
    emit horizontalAngleChanged();
}

double QmlViewshed::verticalAngle() const
{
    const auto impl = rtViewshedImplSP();
    return impl ? impl->verticalAngle() : 0.0;
}

void QmlViewshed::setVerticalAngle(double value)
{
    const auto impl = rtViewshedImplSP();
    if (!impl || !differs(impl->verticalAngle(), value))
        return;
    impl->setVerticalAngle(value);
    emit verticalAngleChanged();
}

double QmlViewshed::minDistance() const
{
    const auto impl = rtViewshedImplSP();
    return impl ? impl->minDistance() : 0.0;
}

void QmlViewshed::setMinDistance(double value)
{
    const auto impl = rtViewshedImplSP();
    if (!impl || !differs(impl->minDistance(), value))
        return;
    impl->setMinDistance(value);
    emit minDistanceChanged();
}

double QmlViewshed::maxDistance() const
{
    const auto impl = rtViewshedImplSP();
    return impl ? impl->maxDistance() : 0.0;
}

void QmlViewshed::setMaxDistance(double value)
{
    const auto impl = rtViewshedImplSP();
    if (!impl || !differs(impl->maxDistance(), value))
        return;
    impl->setMaxDistance(value);
    emit maxDistanceChanged();
}

bool QmlViewshed::frustumOutlineVisible() const
{
    const auto impl = rtViewshedImplSP();
    return impl ? impl->frustumOutlineVisible() : false;
}

void QmlViewshed::setFrustumOutlineVisible(bool value)
{
    const auto impl = rtViewshedImplSP();
    // A bool can be compared exactly, so differs, used for the doubles, is not needed.
    if (!impl || impl->frustumOutlineVisible() == value)
        return;
    impl->setFrustumOutlineVisible(value);
    emit frustumOutlineVisibleChanged();
}

QColor QmlViewshed::visibleColor() const
{
    return QGVImpl::ViewshedImpl::visibleColor();
}

void QmlViewshed::setVisibleColor(const QColor &color)
{
    // Nothing is emitted here, so QML that shows the colour has to call visibleColor again after a
    // change.
    QGVImpl::ViewshedImpl::setVisibleColor(color);
}

QColor QmlViewshed::obstructedColor() const
{
    return QGVImpl::ViewshedImpl::obstructedColor();
}

void QmlViewshed::setObstructedColor(const QColor &color)
{
    QGVImpl::ViewshedImpl::setObstructedColor(color);
}

QColor QmlViewshed::frustumOutlineColor() const
{
    return QGVImpl::ViewshedImpl::frustumOutlineColor();
}

void QmlViewshed::setFrustumOutlineColor(const QColor &color)
{
    QGVImpl::ViewshedImpl::setFrustumOutlineColor(color);
}
