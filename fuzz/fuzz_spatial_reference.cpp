// The mapping core's spatial reference readers: JSON, and well-known text handed to PROJ. Every read of
// what they make answers without failing, and JSON written back reads as the same spatial reference.
#include "PointImpl.h"
#include "SpatialReferenceImpl.h"
#include "UnitImpl.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void readAll(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &sr)
{
    (void)sr->unit();
    if (const auto base = sr->baseGeographic())
        (void)base->isGeographic();
    (void)sr->convergenceAngle(std::make_shared<QGVImpl::PointImpl>(1, 1));
    (void)sr->convergenceAngle(
        std::make_shared<QGVImpl::PointImpl>(12, 50, QGVImpl::SpatialReferenceImpl::wgs84()));
    const auto again = QGVImpl::SpatialReferenceImpl::fromJson(sr->toJson());
    if (!sr->isEmpty() && (!again || !(*again == sr)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    if (const auto fromJson = QGVImpl::SpatialReferenceImpl::fromJson(text))
        readAll(fromJson);
    readAll(std::make_shared<QGVImpl::SpatialReferenceImpl>(text));
    return 0;
}
