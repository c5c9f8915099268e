// Outside text as the core's vector tile style JSON: a style it reads has at most the allowed entries, each
// with a valid colour and finite sizes of 0 or more; one it does not read is empty with a reason.
#include "VectorTileDrawStyle.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using QGVImpl::VectorTileDrawStyle;
    const QByteArray json(reinterpret_cast<const char *>(data), int(size));
    VectorTileDrawStyle style;
    QString error;
    if (!VectorTileDrawStyle::read(json, &style, &error)) {
        check(style.entries.isEmpty() && !error.isEmpty());
        return 0;
    }
    check(style.entries.size() <= VectorTileDrawStyle::MaximumEntries);
    for (const auto &entry : style.entries) {
        check(entry.color.isValid());
        check(std::isfinite(entry.width) && entry.width >= 0);
        check(std::isfinite(entry.radius) && entry.radius >= 0);
        check(!entry.allLayers || entry.sourceLayer.isEmpty());
    }
    return 0;
}
