#include "ViewLabelPropertiesImpl.h"

namespace QGVImpl {

ViewLabelPropertiesImpl::ViewLabelPropertiesImpl() = default;

ViewLabelPropertiesImpl::~ViewLabelPropertiesImpl() = default;

} // namespace QGVImpl
