/*
 * Defines only the constructor and destructor; the rest is inline.
 */
#include "EncViewingGroupSettingsImpl.h"

namespace QGVImpl {

EncViewingGroupSettingsImpl::EncViewingGroupSettingsImpl() = default;

EncViewingGroupSettingsImpl::~EncViewingGroupSettingsImpl() = default;

} // namespace QGVImpl
