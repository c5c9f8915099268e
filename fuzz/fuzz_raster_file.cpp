// Bytes as a raster file through the mapping core's one door to GDAL (its driver list included), then the
// statistics, a small stretched drawing and the hillshade of whatever it reads.
#include "FuzzSupport.h"
#include "GdalAccess.h"
#include "RasterRendererImpl.h"
#include "RasterStretch.h"
#include "StretchParametersImpl.h"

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
    QGVImpl::RasterContent content;
    QString error;
    if (!QGVImpl::GdalAccess::readBytes(bytes, &content, &error)) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("a refusal without a reason"));
        return 0;
    }
    FUZZ_CHECK(content.width > 0 && content.height > 0 && !content.bands.isEmpty(), error);
    FUZZ_CHECK(qint64(content.width) * content.height <= QGVImpl::GdalAccess::MaximumCells, error);
    for (const auto &band : content.bands) {
        FUZZ_CHECK(band.cells.size() == content.width * content.height, error);
        const auto statistics = QGVImpl::RasterBandStatistics::compute(band, true);
        FUZZ_CHECK(statistics.count == 0 || statistics.min <= statistics.max, error);
    }
    // Draws only small rasters: the stretch is linear in the cells and the point is the reading.
    if (qint64(content.width) * content.height <= 256 * 256) {
        QGVImpl::StretchRendererImpl renderer;
        auto parameters = std::make_shared<QGVImpl::PercentClipStretchParametersImpl>();
        parameters->setMin(2);
        parameters->setMax(2);
        renderer.setStretchParameters(parameters);
        const QImage image = QGVImpl::RasterStretch::render(content, &renderer);
        FUZZ_CHECK(image.width() == content.width && image.height() == content.height, error);
        (void)QGVImpl::RasterStretch::render(content, nullptr);
        QGVImpl::HillshadeRendererImpl hillshade;
        hillshade.setSlopeType(Qelvo::TerrikRuntime::SlopeType::SlopeTypeScaled);
        const QByteArray shades = hillshade.shades(content);
        FUZZ_CHECK(shades.size() == content.width * content.height, error);
    }
    return 0;
}
