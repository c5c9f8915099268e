#include "RasterRendererImpl.h"

#include "ColorRampImpl.h"
#include "StretchParametersImpl.h"

namespace QGVImpl {

RasterRendererImpl::RasterRendererImpl() = default;
RasterRendererImpl::~RasterRendererImpl() = default;
BaseStretchRendererImpl::BaseStretchRendererImpl() = default;
BaseStretchRendererImpl::~BaseStretchRendererImpl() = default;
StretchRendererImpl::StretchRendererImpl() = default;
StretchRendererImpl::~StretchRendererImpl() = default;

} // namespace QGVImpl
