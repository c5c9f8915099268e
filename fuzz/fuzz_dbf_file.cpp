// A dBASE file from outside: its header, descriptors and records through DbfFile and DbfRecord (every
// accessor of every field), the DBF model and a full scan of the DBF virtual table.
// virtual_table_seeds.py makes the seeds.
#include "DbfFile.h"
#include "DbfModel.h"
#include "DbfRecord.h"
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
    const QString path = FuzzVirtualTables::filePath(QStringLiteral("input.dbf"));
    FuzzVirtualTables::writeFile(path, QByteArray(reinterpret_cast<const char *>(data), int(size)));

    {
        DbfFile file;
        if (file.open(path)) {
            DbfRecord record(file);
            const int records = qMin(file.m_RecordCount, 256);
            // One past the records the file holds, for the read that fails.
            for (int r = -1; r <= records; ++r) {
                record.read(r);
                record.isDeleted();
                for (int f = 0; f < file.m_Fields.size(); ++f) {
                    record.fieldString(f, true);
                    record.fieldLogical(f);
                    record.fieldDouble(f);
                    record.fieldInt(f);
                    record.fieldDate(f);
                    record.isFieldNull(f);
                    record.value(f);
                    file.field(f).toString();
                }
            }
        }
    }
    {
        DbfModel model;
        model.setPath(path);
        const int rows = qMin(model.rowCount(), 64);
        for (int r = 0; r < rows; ++r) {
            model.get(r);
            model.data(model.index(r, 0), Qt::DisplayRole);
        }
        for (int f = 0; f < model.fieldCount(); ++f)
            model.field(f);
    }
    if (auto db = FuzzVirtualTables::openDatabase()) {
        if (FuzzVirtualTables::scan(*db, QStringLiteral("CREATE VIRTUAL TABLE d USING DBF('%1')").arg(path))
            >= 0)
            FuzzVirtualTables::scan(*db, QStringLiteral("SELECT rowid, * FROM d LIMIT 4096"));
    }
    return 0;
}
