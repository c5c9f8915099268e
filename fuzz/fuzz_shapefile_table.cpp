// A shapefile set from outside through the SHAPEFILE virtual table: one input split at lines
// "=====" into the main, index, attribute and projection files, then a full scan with every geometry
// read back by the spatial SQL. (The mapping core's shapefile reader has its own target, fuzz_shapefile.)
// virtual_table_seeds.py makes the seeds.
#include "FuzzSupport.h"
#include "FuzzVirtualTables.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzVirtualTables::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = FuzzSupport::parts(data, size, 4);
    const QString path = FuzzVirtualTables::filePath(QStringLiteral("input.shp"));
    FuzzVirtualTables::writeFile(path, parts.at(0));
    FuzzVirtualTables::writeFile(FuzzVirtualTables::filePath(QStringLiteral("input.shx")), parts.at(1));
    FuzzVirtualTables::writeFile(FuzzVirtualTables::filePath(QStringLiteral("input.dbf")), parts.at(2));
    const QString prj = FuzzVirtualTables::filePath(QStringLiteral("input.prj"));
    if (parts.at(3).isEmpty())
        QFile::remove(prj);
    else
        FuzzVirtualTables::writeFile(prj, parts.at(3));

    auto db = FuzzVirtualTables::openDatabase();
    if (!db)
        return 0;
    if (FuzzVirtualTables::scan(*db, QStringLiteral("CREATE VIRTUAL TABLE s USING SHAPEFILE('%1')").arg(path))
        < 0)
        return 0;
    FuzzVirtualTables::scan(*db,
        QStringLiteral(
            "SELECT rowid, *, length(Shape), ST_GeometryType(Shape), ST_AsText(Shape) FROM s LIMIT 4096"));
    return 0;
}
