// A network database from outside, loaded by the mapping core's route task: it loads or fails to load, and a
// loaded one solves a route between two of its nodes (with directions) without failing; the closest facility
// and service area tasks then solve from the same two places.
// network_file_seeds.sh makes the seeds with the sqlite3 program.
#include "ClosestFacilityTaskImpl.h"
#include "FacilityParametersImpl.h"
#include "FuzzSupport.h"
#include "PointImpl.h"
#include "RouteParametersImpl.h"
#include "RouteTaskImpl.h"
#include "ServiceAreaTaskImpl.h"
#include "StopImpl.h"
#include "TaskWatcherImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

namespace {

// Created once in LLVMFuzzerInitialize and kept for the whole run, since loading and solving both
// wait on events.
QCoreApplication *application = nullptr;
// One path for the whole process: each input overwrites the file here, and the tasks of that input
// read it before it is removed.
QString filePath;

// Input is the kind of place a task takes: a stop by default, or a facility or an incident. It
// needs only setName and setGeometry. The point gets bare x and y, so at must be in the same
// coordinates as the network's nodes.
template<typename Input = QGVImpl::StopImpl>
std::shared_ptr<Input> fuzzStop(const QString &name, const QPointF &at)
{
    auto stop = std::make_shared<Input>();
    stop->setName(name);
    stop->setGeometry(std::make_shared<QGVImpl::PointImpl>(at.x(), at.y()));
    return stop;
}

// Loads a task of the kind over the file and, when it loads, solves once with what prepare sets.
template<typename Task, typename Prepare, typename Solve, typename Completed>
void fuzzSolve(Prepare prepare, Solve solve, Completed completed)
{
    auto task = std::make_shared<Task>();
    task->setDatabasePath(filePath);
    task->load();
    using Qelvo::TerrikRuntime::LoadStatus;
    // The wait ends on any status other than loading, so a failed load also gets past it and is
    // sorted out by the next check.
    FuzzSupport::runUntil([&]() { return task->loadStatus() != LoadStatus::LoadStatusLoading; });
    if (task->loadStatus() != LoadStatus::LoadStatusLoaded)
        return;
    auto parameters = task->defaultParameters();
    // prepare changes the task's own default parameters in place, so what it leaves alone keeps
    // the default.
    prepare(*task->network(), *parameters);
    bool done = false;
    // Connected before the solve starts, so that a completion signalled from within the solve call
    // itself is not missed; the wait below would then never see done set.
    QObject::connect(task.get(), completed, [&done]() { done = true; });
    ((*task).*solve)(parameters);
    FuzzSupport::runUntil([&]() { return done; });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    application = new QCoreApplication(*argc, *argv);
    // The process id keeps fuzzers that run side by side from overwriting each other's file.
    filePath = QDir::temp().filePath(
        QStringLiteral("fuzz_network_file_%1.sqlite").arg(QCoreApplication::applicationPid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A file that could not be written says nothing about the input, so the run ends without a
    // finding.
    if (!FuzzSupport::writeFile(filePath, data, size))
        return 0;

    // Written out instead of going through fuzzSolve, which hands the file over with
    // setDatabasePath and not setPathToDatabase.
    auto task = std::make_shared<QGVImpl::RouteTaskImpl>();
    task->setPathToDatabase(filePath);
    task->load();
    using Qelvo::TerrikRuntime::LoadStatus;
    FuzzSupport::runUntil([&]() { return task->loadStatus() != LoadStatus::LoadStatusLoading; });
    if (task->loadStatus() == LoadStatus::LoadStatusLoaded) {
        const auto &nodes = task->network()->nodes();
        auto parameters = task->defaultParameters();
        // first() and last() need a non-empty list, so this relies on a loaded network having at
        // least one node. The second stop lies off its node, so it has to be located on the
        // network: a last node at (10, 20) gives a stop at (10.5, 19.5). With a single node the
        // two stops are still apart.
        parameters->setStops({ fuzzStop(QStringLiteral("A"), nodes.first()),
            fuzzStop(QStringLiteral("B"), nodes.last() + QPointF(0.5, -0.5)) });
        bool done = false;
        QObject::connect(
            task.get(), &QGVImpl::RouteTaskImpl::solveRouteCompleted, [&done]() { done = true; });
        task->solveRoute(parameters);
        FuzzSupport::runUntil([&]() { return done; });
    }
    // Lets go of the route task before other tasks open the same file.
    task.reset();
    fuzzSolve<QGVImpl::ClosestFacilityTaskImpl>(
        [](const QGVImpl::NetworkDatabase &network, QGVImpl::ClosestFacilityParametersImpl &parameters) {
            parameters.setFacilities(
                { fuzzStop<QGVImpl::FacilityImpl>(QStringLiteral("F"), network.nodes().first()) });
            parameters.setIncidents({ fuzzStop<QGVImpl::IncidentImpl>(
                QStringLiteral("I"), network.nodes().last() + QPointF(0.5, -0.5)) });
            // Asks for two facilities where only one is set, so the solve has to cope with fewer
            // than the target.
            parameters.setDefaultTargetFacilityCount(2);
        },
        &QGVImpl::ClosestFacilityTaskImpl::solveClosestFacility,
        &QGVImpl::ClosestFacilityTaskImpl::solveClosestFacilityCompleted);
    fuzzSolve<QGVImpl::ServiceAreaTaskImpl>(
        [](const QGVImpl::NetworkDatabase &network, QGVImpl::ServiceAreaParametersImpl &parameters) {
            parameters.setFacilities(
                { fuzzStop<QGVImpl::ServiceAreaFacilityImpl>(QStringLiteral("F"), network.nodes().first()) });
            parameters.setReturnPolylines(true);
            parameters.setGeometryAtOverlap(2);
        },
        &QGVImpl::ServiceAreaTaskImpl::solveServiceArea,
        &QGVImpl::ServiceAreaTaskImpl::solveServiceAreaCompleted);
    // Both fuzzSolve calls have dropped their tasks by now, as each holds its task in a local
    // pointer.
    QFile::remove(filePath);
    return 0;
}
