// Bytes as an exchange set's CATALOG.031 through the ISO 8211 catalogue reader and the exchange set's
// dataset making (entries resolved inside a folder that holds no cells).
#include "EncCatalogReader.h"
#include "EncDatasetImpl.h"
#include "EncExchangeSetImpl.h"
#include "FuzzSupport.h"

#include <QByteArray>
#include <QDir>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    QVector<QGVImpl::EncCatalogEntry> entries;
    QString error;
    const bool read = QGVImpl::EncCatalogReader::read(bytes, &entries, &error);
    FUZZ_CHECK(read || !error.isEmpty(), QStringLiteral("a refusal without a reason"));
    for (const auto &entry : qAsConst(entries)) {
        FUZZ_CHECK(!entry.file.isEmpty(), QStringLiteral("an entry without a file"));
        FUZZ_CHECK(!entry.file.contains(QLatin1Char('\\')), entry.file);
    }
    const QString folder = QDir::tempPath() + QStringLiteral("/pallora-fuzz-enc-catalog");
    QList<std::shared_ptr<QGVImpl::EncDatasetImpl>> datasets;
    QString readme;
    QStringList warnings;
    error.clear();
    const bool made
        = QGVImpl::EncExchangeSetImpl::readCatalogue(bytes, folder, &datasets, &readme, &warnings, &error);
    FUZZ_CHECK(made == read, error);
    for (const auto &dataset : qAsConst(datasets)) {
        // Nothing leaves the catalogue's folder, and no cell exists there to open.
        FUZZ_CHECK(dataset->path().startsWith(folder + QLatin1Char('/')), dataset->path());
        FUZZ_CHECK(!dataset->authorized(), dataset->path());
    }
    FUZZ_CHECK(readme.isEmpty() || readme.startsWith(folder + QLatin1Char('/')), readme);
    return 0;
}
