// The mapping core's geometry JSON reader: whatever it reads, it writes back as JSON that reads as an equal
// geometry, and every read of the geometry, its parts, points and segments answers without failing.
#include "EnvelopeImpl.h"
#include "GeometryImpl.h"
#include "ImmutablePartCollectionImpl.h"
#include "ImmutablePartImpl.h"
#include "ImmutablePointCollectionImpl.h"
#include "MultipointImpl.h"
#include "PolygonImpl.h"
#include "SegmentImpl.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void readParts(const std::shared_ptr<QGVImpl::ImmutablePartCollectionImpl> &parts)
{
    for (int i = -1; i <= parts->size(); ++i) {
        const auto part = parts->part(i);
        if (!part)
            continue;
        for (int s = -1; s <= part->segmentCount(); ++s) {
            if (const auto segment = part->segment(s))
                (void)segment->isClosed();
            int starting = 0;
            int ending = 0;
            part->segmentIndexFromPointIndex(s, &starting, &ending);
            (void)part->endPointIndexFromSegmentIndex(s);
        }
        (void)part->points()->indexOf(part->endPoint());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString json = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const auto geometry = QGVImpl::GeometryImpl::fromJson(json);
    if (!geometry)
        return 0;
    const auto again = QGVImpl::GeometryImpl::fromJson(geometry->toJson());
    // The geometries are compared, not the texts: Qt orders keys with NUL characters differently from one
    // writing to the next, which moves unknown members around.
    if (!again || !(*geometry == again))
        std::abort();
    if (const auto extent = geometry->extent())
        (void)extent->center();
    (void)geometry->equalsWithTolerance(again, 0.5);
    if (const auto multipoint = std::dynamic_pointer_cast<QGVImpl::MultipointImpl>(geometry))
        (void)multipoint->points()->point(0);
    if (const auto multipart = std::dynamic_pointer_cast<QGVImpl::MultipartImpl>(geometry))
        readParts(multipart->parts());
    if (const auto polygon = std::dynamic_pointer_cast<QGVImpl::PolygonImpl>(geometry))
        readParts(polygon->toPolyline()->parts());
    return 0;
}
