/*
 * Reduces a layer's combined view flags to a single status by precedence.
 */
#include "LayerViewStateImpl.h"

#include "ErrorImpl.h"

namespace QGVImpl {

LayerViewStateImpl::LayerViewStateImpl(int flags, const std::shared_ptr<ErrorImpl> &error)
    : m_flags(flags)
    , m_error(error)
{ }

LayerViewStateImpl::~LayerViewStateImpl() = default;

int LayerViewStateImpl::status() const
{
    // List order decides, not numeric value: flags 10 give Loading (8), flags 6 give NotVisible
    // (2).
    for (int flag : { Error, Loading, NotVisible, OutOfScale }) {
        if (m_flags & flag)
            return flag;
    }
    return Active;
}

} // namespace QGVImpl
