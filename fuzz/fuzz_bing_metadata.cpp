// Bytes as a Bing Maps imagery metadata answer through the layer's reader, then quadkeys and tile URLs
// of a few tiles.
#include "BingMapsLayerImpl.h"
#include "FuzzSupport.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    QGVImpl::BingMapsLayerImpl::Metadata metadata;
    QString error;
    // A refusal is a valid outcome, but it must come with a reason; the checks below apply to
    // accepted answers only.
    if (!QGVImpl::BingMapsLayerImpl::readMetadata(bytes, &metadata, &error)) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("a refusal without a reason"));
        return 0;
    }
    FUZZ_CHECK(metadata.imageUrl.contains(QLatin1String("{quadkey}")), metadata.imageUrl);
    // The upper bound also keeps the shift below well within an int.
    FUZZ_CHECK(metadata.zoomMin >= 0 && metadata.zoomMin <= metadata.zoomMax && metadata.zoomMax <= 23,
        QStringLiteral("zoom levels %1 to %2").arg(metadata.zoomMin).arg(metadata.zoomMax));
    // Steps of five sample the range: levels 1 to 19 test 1, 6, 11 and 16.
    for (int level = metadata.zoomMin; level <= metadata.zoomMax; level += 5) {
        const int last = (1 << level) - 1;
        // At level 3 this is tile 7, 3 and needs three digits; level 0 needs an empty key.
        const QString key = QGVImpl::BingMapsLayerImpl::quadkey(level, last, last / 2);
        FUZZ_CHECK(key.size() == level, key);
    }
    return 0;
}
