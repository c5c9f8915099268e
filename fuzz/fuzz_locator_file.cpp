// A locator file from outside, loaded by the mapping core's locator task: it loads or fails to load, and a
// loaded one answers a geocode, a geocode by values, a reverse geocode and a suggestion without failing.
// locator_file_seeds.sh makes the seeds with the sqlite3 program.
#include "FuzzSupport.h"
#include "LocatorTaskImpl.h"
#include "PointImpl.h"
#include "TaskWatcherImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QUrl>

#include <cstddef>
#include <cstdint>

namespace {

QCoreApplication *application = nullptr;
QString filePath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    application = new QCoreApplication(*argc, *argv);
    filePath = QDir::temp().filePath(
        QStringLiteral("fuzz_locator_file_%1.sqlite").arg(QCoreApplication::applicationPid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!FuzzSupport::writeFile(filePath, data, size))
        return 0;

    auto task = std::make_shared<QGVImpl::LocatorTaskImpl>(QUrl::fromLocalFile(filePath));
    task->load();
    using Qelvo::TerrikRuntime::LoadStatus;
    FuzzSupport::runUntil([&]() { return task->loadStatus() != LoadStatus::LoadStatusLoading; });
    if (task->loadStatus() == LoadStatus::LoadStatusLoaded) {
        int done = 0;
        QObject::connect(task.get(), &QGVImpl::LocatorTaskImpl::geocodeCompleted, [&done]() { ++done; });
        QObject::connect(
            task.get(), &QGVImpl::LocatorTaskImpl::reverseGeocodeCompleted, [&done]() { ++done; });
        QObject::connect(task.get(), &QGVImpl::LocatorTaskImpl::suggestCompleted, [&done]() { ++done; });
        task->geocode(QStringLiteral("12 Harbour Road"));
        task->geocodeWithSearchValues({ { QStringLiteral("street"), QStringLiteral("mill street") } });
        task->reverseGeocode(std::make_shared<QGVImpl::PointImpl>(-9.5, 53.8));
        task->suggest(QStringLiteral("mus"), nullptr);
        FuzzSupport::runUntil([&]() { return done == 4; });
    }
    task.reset();
    QFile::remove(filePath);
    return 0;
}
