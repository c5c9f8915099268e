// A binned spatial index pair from outside: one input split at a line "=====" into the index data file
// and its position file, opened with double and with float extents and searched with rectangles inside,
// across, beside and around the extent.
// virtual_table_seeds.py makes the seeds.
#include "FuzzSupport.h"
#include "FuzzVirtualTables.h"
#include "SpatialIndex.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzVirtualTables::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = FuzzSupport::parts(data, size, 2);
    const QString path = FuzzVirtualTables::filePath(QStringLiteral("input.sbn"));
    FuzzVirtualTables::writeFile(path, parts.at(0));
    FuzzVirtualTables::writeFile(FuzzVirtualTables::filePath(QStringLiteral("input.sbx")), parts.at(1));
    for (const bool doubles : { true, false }) {
        SpatialIndex index;
        if (!index.open(path, doubles))
            continue;
        const double *e = index.m_Extent;
        const double w = e[2] - e[0];
        const double h = e[3] - e[1];
        const ShapeRect rects[] = { ShapeRect(e[0], e[1], e[2], e[3]),
            ShapeRect(e[0] + w / 4, e[1] + h / 4, e[0] + w / 2, e[1] + h / 2),
            ShapeRect(e[2] + 1, e[3] + 1, e[2] + 2, e[3] + 2), ShapeRect(e[0], e[1], e[0], e[1]),
            ShapeRect(e[0] - w, e[1] + h / 2, e[2] + w, e[1] + h / 2) };
        for (const ShapeRect &rect : rects) {
            RecordSet set(qBound(0, index.m_ShapeCount, 1 << 20));
            const int hits = index.search(rect, set);
            FUZZ_CHECK(hits >= 0, QString::number(hits));
            // The first members are enough to check the set; a full set may hold a million.
            int walked = 0;
            for (int i = set.getFirst(); i >= 0 && walked < 4096; i = set.getNext(), ++walked)
                FUZZ_CHECK(i < set.size(), QString::number(i));
        }
    }
    return 0;
}
