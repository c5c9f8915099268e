/*
 * Defines the defaulted virtual destructor, which drops the shared popup definition.
 */
#include "PopupSourceImpl.h"

namespace QGVImpl {

PopupSourceImpl::~PopupSourceImpl() = default;

} // namespace QGVImpl
