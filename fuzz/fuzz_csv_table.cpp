// A CSV file from outside through the CSV virtual table: the table is made on the file (its first byte
// picks the separator and quote), then scanned in full and joined with itself. Every line is also
// split by the one-character fast path and by the split expression, which must agree.
// virtual_table_seeds.py makes the seeds.
#include "CsvModule.h"
#include "FuzzSupport.h"
#include "FuzzVirtualTables.h"

#include <cstddef>
#include <cstdint>

namespace {

struct CsvOptions
{
    const char *arguments;
    const char *separator;
    const char *quote;
};

const CsvOptions kCsvOptions[] = {
    { "", ",", "\"" },
    { ", separator=';'", ";", "\"" },
    { ", quote=\"'\"", ",", "'" },
    { ", separator='\t', quote='|'", "\t", "|" },
    { ", separator='::'", "::", "\"" },
    { ", separator='.', quote='$'", ".", "$" },
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzVirtualTables::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const CsvOptions &options = kCsvOptions[data[0] % (sizeof kCsvOptions / sizeof kCsvOptions[0])];
    const QByteArray content(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    const QString path = FuzzVirtualTables::filePath(QStringLiteral("input.csv"));
    FuzzVirtualTables::writeFile(path, content);

    CsvTable table(nullptr);
    table.m_Separator = QString::fromLatin1(options.separator);
    table.m_Quote = QString::fromLatin1(options.quote);
    table.updateRegEx();
    for (const QByteArray &line : content.split('\n')) {
        const int nul = line.indexOf('\0');
        const QString text = QString::fromUtf8(line.constData(), nul < 0 ? line.size() : nul).trimmed();
        const QStringList fields = table.splitLine(line);
        FUZZ_CHECK(fields == table.splitLineRegEx(text), text);
    }

    auto db = FuzzVirtualTables::openDatabase();
    if (!db)
        return 0;
    const QString create = QStringLiteral("CREATE VIRTUAL TABLE c USING CSV('%1'%2)")
                               .arg(path, QString::fromLatin1(options.arguments));
    if (FuzzVirtualTables::scan(*db, create) < 0)
        return 0;
    const int rows = FuzzVirtualTables::scan(*db, QStringLiteral("SELECT rowid, * FROM c"));
    if (rows >= 0 && rows <= 64) {
        const int joined = FuzzVirtualTables::scan(*db, QStringLiteral("SELECT * FROM c a, c b"));
        FUZZ_CHECK(joined == rows * rows, QStringLiteral("%1 rows, %2 joined").arg(rows).arg(joined));
    }
    return 0;
}
