// Outside bytes as a mobile map package archive: loaded (description, map documents, extraction of its
// GeoPackage files), its maps listed, checked for reading in place and unpacked into a folder of the work
// folder. Nothing may appear outside that folder, whatever names the archive holds.
//
// Seeds: packages made with Python's zipfile (a good one, one with an entry "../evil.txt", one with an
// absolute entry, a truncated one).
#include "FuzzSupport.h"
#include "MapImpl.h"
#include "MobileMapPackageImpl.h"
#include "TaskWatcherImpl.h"

#include <QDir>

#include <cstdint>

namespace {

QString workPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    workPath = FuzzSupport::scratchPath(QStringLiteral("fuzz_mobile_map_package"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using Qelvo::TerrikRuntime::LoadStatus;
    QDir(workPath).removeRecursively();
    const QString unpackRoot = workPath + QStringLiteral("/unpack");
    QDir().mkpath(unpackRoot);
    const QString archive = workPath + QStringLiteral("/package.mmpk");
    if (!FuzzSupport::writeFile(archive, data, size))
        return 0;

    {
        QGVImpl::MobileMapPackageImpl package(archive);
        package.load();
        FuzzSupport::runUntil([&package] {
            return package.loadStatus() == LoadStatus::LoadStatusLoaded
                || package.loadStatus() == LoadStatus::LoadStatusFailedToLoad;
        });
        if (package.loadStatus() == LoadStatus::LoadStatusLoaded) {
            if (!package.item())
                FuzzSupport::fail("a loaded package without item", archive);
            for (const auto &map : package.maps()) {
                if (!map || !map->url().isLocalFile())
                    FuzzSupport::fail("a package map without its document", archive);
            }
        } else if (package.loadStatus() != LoadStatus::LoadStatusFailedToLoad || !package.loadError()) {
            FuzzSupport::fail("the package's loading did not end with an error", archive);
        }
    }

    auto *core = QGVImpl::MobileMapPackageImpl::instance();
    int ended = 0;
    const auto checked
        = QObject::connect(core, &QGVImpl::MobileMapPackageImpl::isDirectReadSupportedCompleted,
            [&ended](const QUuid &, bool) { ++ended; });
    const auto unpacked = QObject::connect(
        core, &QGVImpl::MobileMapPackageImpl::unpackCompleted, [&ended](const QUuid &, bool) { ++ended; });
    const auto check = QGVImpl::MobileMapPackageImpl::isDirectReadSupported(archive);
    const auto unpack = QGVImpl::MobileMapPackageImpl::unpack(archive, unpackRoot + QStringLiteral("/out"));
    FuzzSupport::runUntil([&ended] { return ended == 2; });
    QObject::disconnect(checked);
    QObject::disconnect(unpacked);
    if (ended != 2)
        FuzzSupport::fail("a package check or unpack did not end", archive);

    // Only the archive and the unpack folder may be in the work folder, only "out" in the unpack folder.
    const QStringList work = QDir(workPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (work != QStringList({ QStringLiteral("package.mmpk"), QStringLiteral("unpack") }))
        FuzzSupport::fail("the unpack wrote outside its folder", work.join(QLatin1Char(',')));
    const QStringList inside
        = QDir(unpackRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (!inside.isEmpty() && inside != QStringList({ QStringLiteral("out") }))
        FuzzSupport::fail("the unpack wrote beside its folder", inside.join(QLatin1Char(',')));
    return 0;
}
