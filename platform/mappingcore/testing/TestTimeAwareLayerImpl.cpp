/*
 * Passes time data to the inherited setTimeInfo and emits fullTimeExtentChanged only when that
 * returns true, so a call that returns false stays silent.
 */
#include "TestTimeAwareLayerImpl.h"

namespace QGVImpl {

TestTimeAwareLayerImpl::TestTimeAwareLayerImpl() = default;

TestTimeAwareLayerImpl::~TestTimeAwareLayerImpl() = default;

void TestTimeAwareLayerImpl::setTimeInformation(const std::shared_ptr<TimeExtentImpl> &fullTimeExtent,
    bool supportsTimeFiltering, const std::shared_ptr<TimeValueImpl> &timeInterval)
{
    if (setTimeInfo(fullTimeExtent, supportsTimeFiltering, timeInterval))
        emit fullTimeExtentChanged();
}

} // namespace QGVImpl
