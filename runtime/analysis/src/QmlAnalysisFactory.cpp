/*
 * Turns a core analysis into its QML wrapper: create() picks the wrapper class from the analysis
 * type, and the template reuses the live wrapper or makes and registers a new one. A new analysis
 * type needs its own case here, or it yields null.
 */
#include "QmlAnalysisFactory.h"

#include "AnalysisImpl.h"
#include "QmlGeoElementLineOfSight.h"
#include "QmlGeoElementViewshed.h"
#include "QmlLocationDistanceMeasurement.h"
#include "QmlLocationLineOfSight.h"
#include "QmlLocationViewshed.h"

namespace {

template<typename Wrapper>
QmlAnalysis *wrapAnalysis(const std::shared_ptr<QGVImpl::AnalysisImpl> &impl)
{
    // A live wrapper of another class fails the cast and is not reused.
    if (auto *existing = qobject_cast<Wrapper *>(QmlObject::liveOuter(impl)))
        return existing;
    // No parent is given, since the JavaScript collector leaves parented objects alone.
    auto *wrapper = new Wrapper(impl, nullptr);
    impl->setOuter(wrapper);
    QQmlEngine::setObjectOwnership(wrapper, QQmlEngine::JavaScriptOwnership);
    return wrapper;
}

} // namespace

QmlAnalysis *QmlAnalysisFactory::create(const std::shared_ptr<QGVImpl::AnalysisImpl> &impl)
{
    if (!impl)
        return nullptr;
    using Type = Qelvo::TerrikRuntime::AnalysisType;
    switch (impl->analysisType()) {
    case Type::AnalysisTypeLocationViewshed:
        return wrapAnalysis<QmlLocationViewshed>(impl);
    case Type::AnalysisTypeLocationLineOfSight:
        return wrapAnalysis<QmlLocationLineOfSight>(impl);
    case Type::AnalysisTypeGeoElementViewshed:
        return wrapAnalysis<QmlGeoElementViewshed>(impl);
    case Type::AnalysisTypeGeoElementLineOfSight:
        return wrapAnalysis<QmlGeoElementLineOfSight>(impl);
    case Type::AnalysisTypeLocationDistanceMeasurement:
        return wrapAnalysis<QmlLocationDistanceMeasurement>(impl);
    default:
        return nullptr;
    }
}
