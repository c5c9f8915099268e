#include "ApiInfo.h"

namespace QGVImpl {

ApiInfo::~ApiInfo() = default;

} // namespace QGVImpl
