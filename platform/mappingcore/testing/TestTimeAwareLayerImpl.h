#pragma once

#include "LayerContentImpl.h"
#include "TimeAwareImpl.h"

#include <memory>

namespace QGVImpl {

// A layer that is nothing but time-aware, for tests of the time-aware wrappers
// (TestFactory::makeTimeAwareLayer). The core's own layer kinds that filter by time implement TimeAwareImpl
// the same way.
class TestTimeAwareLayerImpl : public LayerImpl, public TimeAwareImpl
{
    Q_OBJECT

public:
    TestTimeAwareLayerImpl();
    ~TestTimeAwareLayerImpl() override;

    // Gives the layer time information as loading its data would.
    void setTimeInformation(const std::shared_ptr<TimeExtentImpl> &fullTimeExtent, bool supportsTimeFiltering,
        const std::shared_ptr<TimeValueImpl> &timeInterval);

signals:
    void fullTimeExtentChanged();
};

} // namespace QGVImpl
