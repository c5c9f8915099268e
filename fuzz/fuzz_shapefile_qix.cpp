// A shapefile's .qix from outside: the quadtree index that spatial queries of a shapefile table read to
// pick their records. Searched over everything, over a small box, and over nothing; every record it
// answers lies below the record count it was given. shapefile_qix_seeds.sh makes the seeds.
#include "FuzzSupport.h"
#include "ShapefileFeatureTableImpl.h"

#include <QTemporaryDir>

#include <cstdint>
#include <limits>

namespace {

QTemporaryDir *qixFolder = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    qixFolder = new QTemporaryDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = qixFolder->filePath(QStringLiteral("fuzzed.qix"));
    if (!FuzzSupport::writeFile(path, data, size))
        return 0;
    constexpr double most = std::numeric_limits<double>::max();
    const double boxes[][4] = { { -most, -most, most, most }, { 0, 0, 5, 5 }, { 1, 1, 0, 0 } };
    for (const int records : { 0, 3, 64 }) {
        for (const auto &box : boxes) {
            QSet<int> found;
            const double lower[2] = { box[0], box[1] };
            const double upper[2] = { box[2], box[3] };
            if (QGVImpl::ShapefileFeatureTableImpl::searchSpatialIndex(path, records, lower, upper, &found)) {
                for (const int record : qAsConst(found))
                    FUZZ_CHECK(record >= 0 && record < records, QString::number(record));
            }
        }
    }
    return 0;
}
