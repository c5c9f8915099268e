/*
 * Defines the constructor and destructor; the accessors are inline.
 */
#include "LayerScenePropertiesImpl.h"

namespace QGVImpl {

LayerScenePropertiesImpl::LayerScenePropertiesImpl() = default;

LayerScenePropertiesImpl::~LayerScenePropertiesImpl() = default;

} // namespace QGVImpl
