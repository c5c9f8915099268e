/*
 * Funnels the signals of four settings objects into the single changed() that chart layers redraw
 * on.
 */
#include "EncDisplaySettingsImpl.h"

#include "EncDisplayCategoriesImpl.h"
#include "EncMarinerSettingsImpl.h"
#include "EncTextGroupVisibilitySettingsImpl.h"
#include "EncViewingGroupSettingsImpl.h"

namespace QGVImpl {

EncDisplaySettingsImpl::EncDisplaySettingsImpl()
    : m_mariner(std::make_shared<EncMarinerSettingsImpl>())
    , m_textGroups(std::make_shared<EncTextGroupVisibilitySettingsImpl>())
    , m_viewingGroups(std::make_shared<EncViewingGroupSettingsImpl>())
{
    connect(m_mariner.get(), &EncMarinerSettingsImpl::settingChanged, this, &EncDisplaySettingsImpl::changed);
    // The mariner settings do not pass on their categories' signal, so it is connected separately.
    // Resetting the mariner settings therefore emits changed() twice, first for the categories and
    // then for the mariner settings.
    connect(m_mariner->displayCategories().get(), &EncDisplayCategoriesImpl::settingChanged, this,
        &EncDisplaySettingsImpl::changed);
    connect(m_textGroups.get(), &EncTextGroupVisibilitySettingsImpl::settingChanged, this,
        &EncDisplaySettingsImpl::changed);
    connect(m_viewingGroups.get(), &EncViewingGroupSettingsImpl::settingChanged, this,
        &EncDisplaySettingsImpl::changed);
}

EncDisplaySettingsImpl::~EncDisplaySettingsImpl() = default;

} // namespace QGVImpl
