// Identify answers from outside: the first byte chooses the reader (a map service's identify JSON, or a
// WMS GetFeatureInfo answer as JSON, GML, plain text or HTML), the rest is the answer. Each reads or is
// refused with a reason; what reads keeps within the readers' limits, and every geometry it gives is in a
// spatial reference and of a known kind.
#include "FuzzSupport.h"
#include "GeometryImpl.h"
#include "MapServiceIdentifyAnswer.h"
#include "SpatialReferenceImpl.h"
#include "WmsFeatureInfo.h"

#include <QString>

#include <cstdint>

using namespace QGVImpl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::initialize();
    if (size == 0)
        return 0;
    const QByteArray answer(reinterpret_cast<const char *>(data) + 1, static_cast<int>(size - 1));
    const auto reference = SpatialReferenceImpl::webMercator();
    QString error;
    const int choice = data[0] % 5;
    if (choice == 0) {
        QVector<MapServiceIdentifyResult> results;
        if (!MapServiceIdentifyAnswer::read(answer, reference, &results, &error)) {
            FUZZ_CHECK(!error.isEmpty(), answer.left(200));
            return 0;
        }
        FUZZ_CHECK(results.size() <= MapServiceIdentifyAnswer::MaximumResults, answer.left(200));
        for (const auto &result : qAsConst(results)) {
            FUZZ_CHECK(result.layerId >= -9000000000000000LL, answer.left(200));
            if (result.geometry) {
                FUZZ_CHECK(result.geometry->spatialReference(), answer.left(200));
                result.geometry->extent();
            }
        }
        return 0;
    }
    static const char *formats[]
        = { "application/geo+json", "application/vnd.ogc.gml", "text/plain", "text/html" };
    QVector<WmsFeatureInfoEntry> entries;
    if (!WmsFeatureInfo::read(
            answer, QString::fromLatin1(formats[choice - 1]), reference, &entries, &error)) {
        FUZZ_CHECK(!error.isEmpty(), answer.left(200));
        return 0;
    }
    FUZZ_CHECK(entries.size() <= WmsFeatureInfo::MaximumEntries, answer.left(200));
    for (const auto &entry : qAsConst(entries)) {
        if (entry.geometry) {
            FUZZ_CHECK(entry.geometry->spatialReference(), answer.left(200));
            entry.geometry->extent();
        }
    }
    if (choice >= 3)
        FUZZ_CHECK(entries.size() <= 1, answer.left(200));
    return 0;
}
