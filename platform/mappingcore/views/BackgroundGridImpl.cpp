/*
 * Defines the grid's defaulted constructor and destructor; values come from the header's
 * initializers.
 */
#include "BackgroundGridImpl.h"

namespace QGVImpl {

BackgroundGridImpl::BackgroundGridImpl() = default;

BackgroundGridImpl::~BackgroundGridImpl() = default;

} // namespace QGVImpl
