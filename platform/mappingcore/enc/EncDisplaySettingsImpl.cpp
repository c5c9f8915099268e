#include "EncDisplaySettingsImpl.h"

#include "EncMarinerSettingsImpl.h"
#include "EncTextGroupVisibilitySettingsImpl.h"
#include "EncViewingGroupSettingsImpl.h"

namespace QGVImpl {

EncDisplaySettingsImpl::EncDisplaySettingsImpl()
    : m_mariner(std::make_shared<EncMarinerSettingsImpl>())
    , m_textGroups(std::make_shared<EncTextGroupVisibilitySettingsImpl>())
    , m_viewingGroups(std::make_shared<EncViewingGroupSettingsImpl>())
{ }

EncDisplaySettingsImpl::~EncDisplaySettingsImpl() = default;

} // namespace QGVImpl
