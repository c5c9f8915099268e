/*
 * Defines only the constructor and destructor; the settings themselves are inline in the header.
 */
#include "EncTextGroupVisibilitySettingsImpl.h"

namespace QGVImpl {

EncTextGroupVisibilitySettingsImpl::EncTextGroupVisibilitySettingsImpl() = default;

EncTextGroupVisibilitySettingsImpl::~EncTextGroupVisibilitySettingsImpl() = default;

} // namespace QGVImpl
