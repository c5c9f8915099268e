#pragma once

#include <memory>

namespace QGVImpl {

class TimeExtentImpl;
class TimeValueImpl;

// The time side of the layers that can be filtered by time. Not a QObject: the layer class that
// implements it is one, and signals fullTimeExtentChanged() itself when setTimeInfo() gives it a new
// full time extent. A new one has no time information and filters by time.
class TimeAwareImpl
{
public:
    TimeAwareImpl();
    virtual ~TimeAwareImpl();

    // Null when the layer has no time information.
    virtual std::shared_ptr<TimeExtentImpl> fullTimeExtent() const { return m_fullTimeExtent; }
    virtual bool timeFilteringEnabled() const { return m_timeFilteringEnabled; }
    virtual void setTimeFilteringEnabled(bool enabled) { m_timeFilteringEnabled = enabled; }
    virtual bool supportsTimeFiltering() const { return m_supportsTimeFiltering; }
    virtual std::shared_ptr<TimeValueImpl> timeInterval() const { return m_timeInterval; }
    // Null for no offset. The value is shared, not copied.
    virtual std::shared_ptr<TimeValueImpl> timeOffset() const { return m_timeOffset; }
    virtual void setTimeOffset(const std::shared_ptr<TimeValueImpl> &offset) { m_timeOffset = offset; }

protected:
    // What the layer learnt of its data's time (as when it loads). True when the full time extent is
    // another object than before; the layer then signals fullTimeExtentChanged().
    bool setTimeInfo(const std::shared_ptr<TimeExtentImpl> &fullTimeExtent, bool supportsTimeFiltering,
        const std::shared_ptr<TimeValueImpl> &timeInterval);

private:
    std::shared_ptr<TimeExtentImpl> m_fullTimeExtent;
    std::shared_ptr<TimeValueImpl> m_timeInterval;
    std::shared_ptr<TimeValueImpl> m_timeOffset;
    bool m_timeFilteringEnabled = true;
    bool m_supportsTimeFiltering = false;
};

} // namespace QGVImpl
