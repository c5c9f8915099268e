/*
 * Gives the progress object its constructor and destructor, both defaulted.
 */
#include "NetworkRequestProgressImpl.h"

namespace QGVImpl {

NetworkRequestProgressImpl::NetworkRequestProgressImpl() = default;

NetworkRequestProgressImpl::~NetworkRequestProgressImpl() = default;

} // namespace QGVImpl
