/*
 * Restores the mariner defaults by replacing all values at once.
 */
#include "EncMarinerSettingsImpl.h"

#include "EncDisplayCategoriesImpl.h"

namespace QGVImpl {

EncMarinerSettingsImpl::EncMarinerSettingsImpl()
    : m_displayCategories(std::make_shared<EncDisplayCategoriesImpl>())
{ }

EncMarinerSettingsImpl::~EncMarinerSettingsImpl() = default;

void EncMarinerSettingsImpl::resetToDefaults()
{
    m_values = Values();
    // The categories emit their own signal here, before this object's.
    m_displayCategories->resetToDefaults();
    emit settingChanged();
}

} // namespace QGVImpl
