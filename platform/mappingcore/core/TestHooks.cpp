/*
 * Lets tests steer the core's asynchronous operations and read back what was noted meanwhile. Most
 * of the steering goes straight to CoreScheduler, while the failure for the next item and the
 * unpack limit are kept here. The noted lists each sit behind a mutex of their own, and tests get
 * copies of them.
 */
#include "TestHooks.h"

#include "CoreScheduler.h"
#include "ErrorImpl.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <utility>

namespace QGVImpl {

void TestHooks::holdCompletions()
{
    CoreScheduler::hold();
}

void TestHooks::releaseCompletions()
{
    CoreScheduler::release();
}

int TestHooks::heldCompletionCount()
{
    return CoreScheduler::heldCount();
}

void TestHooks::failNextLoad(const std::shared_ptr<ErrorImpl> &error)
{
    CoreScheduler::setNextLoadFailure(error);
}

void TestHooks::returnInvalidWatcherNext()
{
    CoreScheduler::setInvalidWatcherNext(true);
}

namespace {

std::shared_ptr<ErrorImpl> &itemFailure()
{
    // No lock guards this slot, unlike the lists below, so setting and taking have to happen on
    // one thread.
    static std::shared_ptr<ErrorImpl> failure;
    return failure;
}

} // namespace

void TestHooks::failNextItemCompletion(const std::shared_ptr<ErrorImpl> &error)
{
    itemFailure() = error;
}

std::shared_ptr<ErrorImpl> TestHooks::takeItemFailure()
{
    // Taking empties the slot, so one failure reaches one completion; the next call gets null
    // until another is set.
    return std::exchange(itemFailure(), nullptr);
}

bool TestHooks::releaseCompletion(const QUuid &taskId)
{
    return CoreScheduler::releaseOne(taskId);
}

void TestHooks::deliverCancelledCompletions(bool deliver)
{
    CoreScheduler::setDeliverCancelled(deliver);
}

void TestHooks::refuseNextCancel()
{
    CoreScheduler::setRefuseNextCancel(true);
}

namespace {

QMutex swatchCallsMutex;

QStringList &swatchCallList()
{
    static QStringList calls;
    return calls;
}

} // namespace

QStringList TestHooks::swatchCalls()
{
    QMutexLocker lock(&swatchCallsMutex);
    // The copy is made before the lock goes, so later notes never change the list a caller holds.
    return swatchCallList();
}

void TestHooks::clearSwatchCalls()
{
    QMutexLocker lock(&swatchCallsMutex);
    swatchCallList().clear();
}

void TestHooks::noteSwatchCall(const QString &call)
{
    QMutexLocker lock(&swatchCallsMutex);
    swatchCallList().append(call);
}

void TestHooks::reset()
{
    // Cleared before the release, so that a completion let go by it can't take a leftover failure.
    // View calls, the draw count and the grid labels keep their values through a reset.
    itemFailure() = nullptr;
    CoreScheduler::release();
    CoreScheduler::setNextLoadFailure(nullptr);
    CoreScheduler::setInvalidWatcherNext(false);
    CoreScheduler::setDeliverCancelled(false);
    CoreScheduler::setRefuseNextCancel(false);
    clearSwatchCalls();
    clearTileAnswers();
    setPackageUnpackLimit(0);
}

namespace {
std::atomic<qint64> s_packageUnpackLimit { 0 };
} // namespace

void TestHooks::setPackageUnpackLimit(qint64 bytes)
{
    s_packageUnpackLimit.store(bytes);
}

qint64 TestHooks::packageUnpackLimit(qint64 bound)
{
    const qint64 lowered = s_packageUnpackLimit.load();
    // Zero or less means no override: with 0 stored, a bound of 1000 comes back as 1000; with 64
    // stored, the answer is 64.
    return lowered > 0 ? lowered : bound;
}

namespace {
QMutex s_tileAnswersMutex;
QStringList s_tileAnswers;
} // namespace

QStringList TestHooks::tileAnswers()
{
    QMutexLocker lock(&s_tileAnswersMutex);
    return s_tileAnswers;
}

void TestHooks::clearTileAnswers()
{
    QMutexLocker lock(&s_tileAnswersMutex);
    s_tileAnswers.clear();
}

void TestHooks::noteTileAnswer(const QString &answer)
{
    QMutexLocker lock(&s_tileAnswersMutex);
    s_tileAnswers.append(answer);
}

namespace {
QMutex s_viewHooksMutex;
QStringList s_viewCalls;
std::atomic<int> s_drawCount { 0 };
} // namespace

QStringList TestHooks::viewCalls()
{
    QMutexLocker locker(&s_viewHooksMutex);
    return s_viewCalls;
}

void TestHooks::clearViewCalls()
{
    QMutexLocker locker(&s_viewHooksMutex);
    s_viewCalls.clear();
}

int TestHooks::drawCount()
{
    return s_drawCount.load();
}

void TestHooks::noteViewCall(const QString &call)
{
    QMutexLocker locker(&s_viewHooksMutex);
    s_viewCalls.append(call);
}

void TestHooks::noteDraw()
{
    // Atomic, so it needs no lock. The count only grows: a test compares readings from before and
    // after.
    ++s_drawCount;
}

namespace {
QStringList s_gridLabels;
QMutex s_gridLabelsMutex;
} // namespace

QStringList TestHooks::gridLabels()
{
    QMutexLocker locker(&s_gridLabelsMutex);
    return s_gridLabels;
}

void TestHooks::setGridLabels(const QStringList &labels)
{
    QMutexLocker locker(&s_gridLabelsMutex);
    // Replaces the whole list, where the call logs append, so readers see just the latest labels.
    s_gridLabels = labels;
}

} // namespace QGVImpl
