#pragma once

#include "ObjectImpl.h"

#include <memory>

namespace QGVImpl {

class EncMarinerSettingsImpl;
class EncTextGroupVisibilitySettingsImpl;
class EncViewingGroupSettingsImpl;

// The chart display settings of the process: mariner, text group and viewing group settings. Any change
// of them, or of the mariner's display categories, emits changed().
class EncDisplaySettingsImpl : public ObjectImpl
{
    Q_OBJECT

public:
    EncDisplaySettingsImpl();
    ~EncDisplaySettingsImpl() override;

    std::shared_ptr<EncMarinerSettingsImpl> marinerSettings() const { return m_mariner; }
    std::shared_ptr<EncTextGroupVisibilitySettingsImpl> textGroupVisibilitySettings() const
    {
        return m_textGroups;
    }
    std::shared_ptr<EncViewingGroupSettingsImpl> viewingGroupSettings() const { return m_viewingGroups; }

signals:
    void changed();

private:
    std::shared_ptr<EncMarinerSettingsImpl> m_mariner;
    std::shared_ptr<EncTextGroupVisibilitySettingsImpl> m_textGroups;
    std::shared_ptr<EncViewingGroupSettingsImpl> m_viewingGroups;
};

} // namespace QGVImpl
