/*
 * Defines the popup types' constructor and destructors, defaulted, out of line.
 */
#include "PopupDefinitionImpl.h"

namespace QGVImpl {

PopupDefinitionImpl::PopupDefinitionImpl() = default;
PopupDefinitionImpl::~PopupDefinitionImpl() = default;
PopupSourceImpl::~PopupSourceImpl() = default;

} // namespace QGVImpl
