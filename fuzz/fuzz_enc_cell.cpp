// Bytes as an S-57 chart cell through the mapping core's one door to GDAL (an in-memory file read by the
// S57 driver only), then into chart features as the ENC layer makes them.
#include "EncFeatureImpl.h"
#include "FuzzSupport.h"
#include "GdalAccess.h"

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
    QGVImpl::ChartContent content;
    QString error;
    if (!QGVImpl::GdalAccess::readChartCellBytes(bytes, &content, &error)) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("a refusal without a reason"));
        return 0;
    }
    FUZZ_CHECK(content.features.size() <= QGVImpl::GdalAccess::MaximumChartFeatures, error);
    const auto attributes = QGVImpl::GdalAccess::chartAttributes();
    for (const auto &feature : qAsConst(content.features)) {
        FUZZ_CHECK(!feature.objectClass.isEmpty(), QStringLiteral("an object without a class"));
        for (const auto &attribute : feature.attributes)
            FUZZ_CHECK(attributes.contains(attribute.first), attribute.first);
        FUZZ_CHECK(feature.shape != QGVImpl::ChartFeature::NoShape || feature.parts.isEmpty(),
            QStringLiteral("parts without a shape"));
    }
    return 0;
}
