/*
 * Takes ownership of running processes through the QObject tree: the children of the single keeper
 * are the only record of what it holds. keep() adds a process by reparenting it, the end of the
 * program removes it, and the destructor releases those that remain.
 */
#include "DetachedProcessKeeper.h"

#include "PallforgeLogging.h"
#include "QDetachableProcess.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Becomes null by itself when the application deletes the keeper, so instance() does not return a
// dangling pointer.
QPointer<DetachedProcessKeeper> s_keeper;

void letGo(QDetachableProcess *process)
{
    // Marked as not running, the process is neither killed nor waited for when it is deleted.
    process->setProcessState(QProcess::NotRunning);
    delete process;
}

} // namespace

DetachedProcessKeeper::DetachedProcessKeeper(QObject *parent)
    : QObject(parent)
{ }

DetachedProcessKeeper::~DetachedProcessKeeper()
{
    const auto processes = findChildren<QDetachableProcess *>(QString(), Qt::FindDirectChildrenOnly);
    // Has to happen before QObject deletes the children, because destroying a QProcess that counts
    // as running kills its program.
    for (QDetachableProcess *process : processes) {
        process->disconnect(this);
        letGo(process);
    }
}

DetachedProcessKeeper *DetachedProcessKeeper::instance()
{
    // A child of the application, so it goes with it, before static destruction.
    if (!s_keeper && QCoreApplication::instance())
        s_keeper = new DetachedProcessKeeper(QCoreApplication::instance());
    return s_keeper;
}

void DetachedProcessKeeper::keep(QDetachableProcess *process)
{
    DetachedProcessKeeper *keeper = instance();
    // A process that has already ended will not emit finished() again, so nothing would delete it
    // later.
    if (!keeper || process->state() == QProcess::NotRunning) {
        letGo(process);
        return;
    }

    qCDebug(PALLFORGE_CORE) << Q_FUNC_INFO << process->processId();
    process->setParent(keeper);
    const auto drop = [process] {
        process->readAllStandardOutput();
        process->readAllStandardError();
    };
    connect(process, &QProcess::readyReadStandardOutput, keeper, drop);
    connect(process, &QProcess::readyReadStandardError, keeper, drop);
    // Deferred, because the process is still emitting this signal.
    connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), keeper,
        [process] { process->deleteLater(); });
    // Discards output that was buffered before the handlers were connected.
    drop();
}
