// The mapping core's viewpoint JSON reader: whatever it reads, it writes back as JSON that reads as a
// viewpoint of the same kind, scale and rotation, and every read of the viewpoint answers without failing.
#include "CameraImpl.h"
#include "GeometryImpl.h"
#include "ViewpointImpl.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const auto viewpoint = QGVImpl::ViewpointImpl::fromJson(text);
    if (!viewpoint)
        return 0;
    if (const auto camera = viewpoint->camera())
        (void)camera->location();
    (void)viewpoint->unknownJson();
    const auto again = QGVImpl::ViewpointImpl::fromJson(viewpoint->toJson());
    if (!again || again->viewpointType() != viewpoint->viewpointType()
        || !same(again->targetScale(), viewpoint->targetScale())
        || !same(again->rotation(), viewpoint->rotation())
        || !(*again->targetGeometry() == viewpoint->targetGeometry()))
        std::abort();
    return 0;
}
