/*
 * Supplies the out-of-line constructor and destructor; both are defaulted and add no behaviour.
 */
#include "GenerateOfflineMapParameterOverridesImpl.h"

namespace QGVImpl {

GenerateOfflineMapParameterOverridesImpl::GenerateOfflineMapParameterOverridesImpl() = default;
GenerateOfflineMapParameterOverridesImpl::~GenerateOfflineMapParameterOverridesImpl() = default;

} // namespace QGVImpl
