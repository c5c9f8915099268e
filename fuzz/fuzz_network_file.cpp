// A network database from outside, loaded by the mapping core's route task: it loads or fails to load, and a
// loaded one solves a route between two of its nodes (with directions) without failing.
// network_file_seeds.sh makes the seeds with the sqlite3 program.
#include "FuzzSupport.h"
#include "PointImpl.h"
#include "RouteParametersImpl.h"
#include "RouteTaskImpl.h"
#include "StopImpl.h"
#include "TaskWatcherImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

QCoreApplication *application = nullptr;
QString filePath;

std::shared_ptr<QGVImpl::StopImpl> fuzzStop(const QString &name, const QPointF &at)
{
    auto stop = std::make_shared<QGVImpl::StopImpl>();
    stop->setName(name);
    stop->setGeometry(std::make_shared<QGVImpl::PointImpl>(at.x(), at.y()));
    return stop;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    application = new QCoreApplication(*argc, *argv);
    filePath = QDir::temp().filePath(
        QStringLiteral("fuzz_network_file_%1.sqlite").arg(QCoreApplication::applicationPid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!FuzzSupport::writeFile(filePath, data, size))
        return 0;

    auto task = std::make_shared<QGVImpl::RouteTaskImpl>();
    task->setPathToDatabase(filePath);
    task->load();
    using Qelvo::TerrikRuntime::LoadStatus;
    FuzzSupport::runUntil([&]() { return task->loadStatus() != LoadStatus::LoadStatusLoading; });
    if (task->loadStatus() == LoadStatus::LoadStatusLoaded) {
        const auto &nodes = task->network()->nodes();
        auto parameters = task->defaultParameters();
        parameters->setStops({ fuzzStop(QStringLiteral("A"), nodes.first()),
            fuzzStop(QStringLiteral("B"), nodes.last() + QPointF(0.5, -0.5)) });
        bool done = false;
        QObject::connect(
            task.get(), &QGVImpl::RouteTaskImpl::solveRouteCompleted, [&done]() { done = true; });
        task->solveRoute(parameters);
        FuzzSupport::runUntil([&]() { return done; });
    }
    task.reset();
    QFile::remove(filePath);
    return 0;
}
