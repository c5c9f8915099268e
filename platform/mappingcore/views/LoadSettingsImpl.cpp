/*
 * Holds plain settings whose defaults come from the header's member initialisers.
 */
#include "LoadSettingsImpl.h"

namespace QGVImpl {

LoadSettingsImpl::LoadSettingsImpl() = default;

LoadSettingsImpl::~LoadSettingsImpl() = default;

} // namespace QGVImpl
