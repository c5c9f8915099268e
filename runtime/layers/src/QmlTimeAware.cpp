/*
 * Implements the time properties once for the layer classes that use the macros, which pass in
 * their core time-aware side. A null impl is accepted throughout: reads give null or false, and
 * writes do nothing.
 */
#include "QmlTimeAware.h"

#include "QmlJavaScriptOwned.h"
#include "QmlTimeExtent.h"
#include "QmlTimeValue.h"
#include "TimeAwareImpl.h"
#include "TimeExtentImpl.h"
#include "TimeValueImpl.h"

QmlTimeAware::QmlTimeAware() = default;

QmlTimeAware::~QmlTimeAware() = default;

QmlTimeExtent *QmlTimeAwareProperties::fullTimeExtent(const QGVImpl::TimeAwareImpl *impl)
{
    return impl ? javaScriptOwned<QmlTimeExtent>(impl->fullTimeExtent()) : nullptr;
}

bool QmlTimeAwareProperties::timeFilteringEnabled(const QGVImpl::TimeAwareImpl *impl)
{
    return impl && impl->timeFilteringEnabled();
}

bool QmlTimeAwareProperties::setTimeFilteringEnabled(QGVImpl::TimeAwareImpl *impl, bool enabled)
{
    // Returning false for an unchanged value keeps the calling accessor from emitting: setting
    // true when it is already true sends no signal.
    if (!impl || impl->timeFilteringEnabled() == enabled)
        return false;
    impl->setTimeFilteringEnabled(enabled);
    return true;
}

bool QmlTimeAwareProperties::supportsTimeFiltering(const QGVImpl::TimeAwareImpl *impl)
{
    return impl && impl->supportsTimeFiltering();
}

QmlTimeValue *QmlTimeAwareProperties::timeInterval(const QGVImpl::TimeAwareImpl *impl)
{
    return impl ? javaScriptOwned<QmlTimeValue>(impl->timeInterval()) : nullptr;
}

QmlTimeValue *QmlTimeAwareProperties::timeOffset(const QGVImpl::TimeAwareImpl *impl)
{
    return impl ? javaScriptOwned<QmlTimeValue>(impl->timeOffset()) : nullptr;
}

void QmlTimeAwareProperties::setTimeOffset(QGVImpl::TimeAwareImpl *impl, QmlTimeValue *offset)
{
    // A null offset is passed on as a null core value, so null reaches the layer instead of being
    // ignored.
    if (impl)
        impl->setTimeOffset(offset ? offset->rtTimeValueImplSP() : nullptr);
}
