/*
 * Tests how loads and operations of the core run and end: queued on the owner's thread, cancelled,
 * held back, refused, or worked on a worker. Three small core objects feed the tests: one loads a
 * JSON file, one doubles a number on its own thread, one sums 1..n on a worker under a TaskGate.
 * Signals are counted with spies while the event loop runs, so what is asserted before a wait
 * shows what happens synchronously, and what is asserted after it shows what came queued.
 * TestHooks is state shared by the whole process, so it is reset before each test. Worker tests
 * steer their work through a shared Probe: wait for started, then release go or cancel.
 */
#include "ErrorImpl.h"
#include "LoadableImpl.h"
#include "TaskGate.h"
#include "TaskWatcherImpl.h"
#include "TestHooks.h"

#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QSemaphore>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::LoadStatus;

namespace {

// A loadable that reads a JSON description from disk.
class JsonFileImpl : public LoadableImpl
{
public:
    explicit JsonFileImpl(const QString &path)
        : m_path(path)
    { }

    QJsonDocument document() const { return m_document; }
    // Raised by cancelContent(), so a test can tell a cancel that reached the content from one
    // that was ignored.
    int cancelCount = 0;
    // Has to be set before load(), because loadContent() looks at it once, at its start.
    bool answerLater = false;
    // The callback kept when answerLater is set. A test calls it after the load was cancelled, to
    // play work that answers too late.
    LoadDone pendingDone;

protected:
    // Reports through done exactly once on each path, except when answerLater keeps the callback
    // for the test. It answers before returning, which lets the tests show that the end is still
    // delivered queued.
    void loadContent(const LoadDone &done) override
    {
        if (answerLater) {
            pendingDone = done;
            return;
        }
        // The file is opened afresh on each attempt, so a retry sees a file that was written after
        // the first attempt failed.
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            done(std::make_shared<ErrorImpl>(ErrorImpl::CodeFileNotFound));
            return;
        }
        // Stored before done is called, so the document is already in place when the load is
        // reported as ended. Text that does not parse gives a null document, which the next line
        // turns into CodeFileFormat.
        m_document = QJsonDocument::fromJson(file.readAll());
        done(m_document.isNull() ? std::make_shared<ErrorImpl>(ErrorImpl::CodeFileFormat) : nullptr);
    }

    // Only counts and does not call the pending callback, so a load that ends after a cancel was
    // ended by LoadableImpl itself.
    void cancelContent() override { ++cancelCount; }

private:
    QString m_path;
    QJsonDocument m_document;
};

// A core object with one asynchronous operation that doubles a number.
class DoublerImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // Hands TaskWatcherImpl::start() two callbacks: one emits the result under the task's id, the
    // other counts cancels. Both capture this, so they must not run once the object is gone.
    std::shared_ptr<TaskWatcherImpl> doubleValue(int value)
    {
        return TaskWatcherImpl::start(
            this, [this, value](const QUuid &taskId) { emit doubleValueCompleted(taskId, value * 2); },
            [this]() { ++cancelHandlerCalls; });
    }
    // Stays 0 for an operation that completes and becomes 1 when one is cancelled.
    int cancelHandlerCalls = 0;

signals:
    void doubleValueCompleted(const QUuid &taskId, int result);
};

// What a test sees of one operation's work on a worker. The work waits for go (or its cancel) before it
// sums, and leaves the sum's buffer here so that a test can tell it was let go.
struct Probe
{
    // One permit lets one sum go on. Releasing it before the work starts makes the work pass
    // without waiting.
    QSemaphore go;
    // The flags are atomic because the worker sets them while the test's thread polls them.
    std::atomic_bool started { false };
    // Set after the summing loop, also when the work was cancelled, so it means that the work
    // function is about to return.
    std::atomic_bool ended { false };
    // Set only when the cancel is noticed while waiting for go, not when it is noticed in the
    // summing loop.
    std::atomic_bool sawCancel { false };
    std::atomic<Qt::HANDLE> thread { nullptr };
    // Weak, so the probe does not keep the buffer alive itself. The worker assigns it before it
    // sets started, so a test should read it only after seeing started.
    std::weak_ptr<QByteArray> buffer;
};

// A core object whose operation runs on the core's workers: it sums 1..n. Its gate tells when a sum's
// work has handed back (no shared work left).
class SummerImpl : public ObjectImpl
{
    Q_OBJECT

public:
    using Sum = std::shared_ptr<QByteArray>;

    // Shared by sum() and mark(): sums hold it shared, marks run exclusively. It is public so that
    // tests can read its counts.
    const std::shared_ptr<TaskGate> gate = std::make_shared<TaskGate>();

    // An operation on this thread that the gate lets run only while no sum works.
    std::shared_ptr<TaskWatcherImpl> mark(QStringList *log)
    {
        // The empty third argument means there is no cancel handler. The log pointer must outlive
        // the operation, since it is written when the gate lets the callback run.
        return TaskWatcherImpl::start(
            this, [log](const QUuid &) { log->append(QStringLiteral("mark")); }, {}, gate);
    }

    // Without a probe the sum runs straight through; with one it stops until the test releases go
    // or cancels. The first lambda runs on a worker and touches only its own copies of n and
    // probe, the second runs on the owner's thread and may use this.
    std::shared_ptr<TaskWatcherImpl> sum(int n, const std::shared_ptr<Probe> &probe = nullptr)
    {
        return TaskWatcherImpl::startWork<Sum>(
            this,
            [n, probe](const TaskCancel &cancel) {
                // The local pointer and the returned one are the only owners of the buffer, so the
                // probe's weak pointer expires when the result is dropped.
                auto sum = std::make_shared<QByteArray>();
                if (probe) {
                    probe->thread = QThread::currentThreadId();
                    probe->buffer = sum;
                    // Comes after thread and buffer are filled, so a test that has seen started
                    // finds both set.
                    probe->started = true;
                    // Waits in slices of 5 ms so that a cancel is noticed soon even if go is never
                    // released.
                    while (!probe->go.tryAcquire(1, 5)) {
                        if (cancel.isCancelled()) {
                            probe->sawCancel = true;
                            break;
                        }
                    }
                }
                // A cancel also stops this loop, leaving a partial total. For n = 4 the full run
                // gives 1 + 2 + 3 + 4 = 10; for n = 0 it gives 0.
                qint64 total = 0;
                for (int i = 1; i <= n && !cancel.isCancelled(); ++i)
                    total += i;
                *sum = QByteArray::number(total);
                if (probe)
                    probe->ended = true;
                return sum;
            },
            [this](const QUuid &taskId, Sum &sum) { emit sumCompleted(taskId, sum->toLongLong()); }, gate);
    }

signals:
    void sumCompleted(const QUuid &taskId, qint64 total);
};

// The spy keeps one argument list per emission; index picks the emission and the inner at(0) the
// signal's only argument that is read here.
LoadStatus statusAt(const QSignalSpy &spy, int index)
{
    return spy.at(index).at(0).value<LoadStatus>();
}

} // namespace

class TestMappingCoreAsync : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row, so a hold or a planned
    // failure left by one test does not leak into the next.
    void init() { TestHooks::reset(); }

    void loadEndsQueuedWithOneDoneLoading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("writeFile");
        QTest::addColumn<LoadStatus>("finalStatus");
        QTest::addColumn<int>("errorCode");

        // Error code 0 stands for no error, matching how the test maps a null error pointer.
        QTest::newRow("readable file")
            << QByteArray("{\"name\": \"parcels\"}") << true << LoadStatus::LoadStatusLoaded << 0;
        QTest::newRow("missing file") << QByteArray() << false << LoadStatus::LoadStatusFailedToLoad
                                      << int(ErrorImpl::CodeFileNotFound);
        // The bare word is not valid JSON, so the file opens but parses to a null document. That
        // tells a format error from a missing file.
        QTest::newRow("not JSON") << QByteArray("parcels") << true << LoadStatus::LoadStatusFailedToLoad
                                  << int(ErrorImpl::CodeFileFormat);
    }

    // Runs one load per row and checks the sequence of states: NotLoaded, Loading at once after
    // load(), then the final state together with a single doneLoading.
    void loadEndsQueuedWithOneDoneLoading()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, writeFile);
        QFETCH(LoadStatus, finalStatus);
        QFETCH(int, errorCode);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("layer.json"));
        if (writeFile) {
            // Its scope ends before load(), and the destructor closes the file, so the content is
            // on disk when the loadable reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }

        JsonFileImpl impl(path);
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusNotLoaded);
        QSignalSpy statusSpy(&impl, &LoadableImpl::loadStatusChanged);
        QSignalSpy doneSpy(&impl, &LoadableImpl::doneLoading);

        impl.load();
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusLoading);
        QCOMPARE(doneSpy.count(), 0); // the work was done at once, the end still comes queued

        QVERIFY(doneSpy.wait());
        QCOMPARE(impl.loadStatus(), finalStatus);
        // Exactly two changes are expected, Loading and the final state; the starting NotLoaded is
        // not signalled.
        QCOMPARE(statusSpy.count(), 2);
        QCOMPARE(statusAt(statusSpy, 0), LoadStatus::LoadStatusLoading);
        QCOMPARE(statusAt(statusSpy, 1), finalStatus);
        const auto error = doneSpy.at(0).at(0).value<std::shared_ptr<ErrorImpl>>();
        QCOMPARE(error ? error->code() : 0, errorCode);
        QCOMPARE(impl.loadError(), error);

        impl.load(); // loaded or failed: load() starts nothing
        // Delivers what is queued right now, so a second end caused by the extra load() would show
        // in the counts below.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(doneSpy.count(), 1);
        QCOMPARE(statusSpy.count(), 2);
    }

    // The file is missing for the first attempt and written before the second, so the same object
    // goes from failed to loaded. A third call, after success, must add no doneLoading.
    void retryLoadsAgainOnlyAfterFailure()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("later.json"));
        JsonFileImpl impl(path);
        QSignalSpy doneSpy(&impl, &LoadableImpl::doneLoading);

        impl.load();
        QVERIFY(doneSpy.wait());
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusFailedToLoad);

        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[1, 2]");
        // The QFile object lives on to the end of the test, so it has to be closed here for its
        // buffered bytes to reach the disk before the retry.
        file.close();

        impl.retryLoad();
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusLoading);
        // The old error is cleared as soon as the retry begins, not when it ends.
        QCOMPARE(impl.loadError(), nullptr);
        QVERIFY(doneSpy.wait());
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusLoaded);
        QVERIFY(impl.document().isArray());

        impl.retryLoad();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(doneSpy.count(), 2);
    }

    void cancelLoadEndsWithCancellation()
    {
        // The path is never opened, because answerLater makes loadContent() return before it gets
        // to the file.
        JsonFileImpl impl(QStringLiteral("/nonexistent"));
        impl.answerLater = true;
        QSignalSpy doneSpy(&impl, &LoadableImpl::doneLoading);

        impl.cancelLoad(); // not loading: nothing
        QCOMPARE(impl.cancelCount, 0);

        impl.load();
        impl.cancelLoad();
        QCOMPARE(impl.cancelCount, 1);
        // The cancellation also ends queued: cancelLoad() has returned, and doneLoading is still
        // to come.
        QVERIFY(doneSpy.wait());
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusFailedToLoad);
        QCOMPARE(impl.loadError()->code(), int(ErrorImpl::CodeCanceled));

        impl.pendingDone(nullptr); // the abandoned work answering late changes nothing
        QCoreApplication::sendPostedEvents();
        QCOMPARE(doneSpy.count(), 1);
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusFailedToLoad);
    }

    // Holding keeps the end of a load back even though its content was read at once, so the status
    // stays Loading until release.
    void heldCompletionsArriveOnRelease()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.close();

        JsonFileImpl impl(path);
        QSignalSpy doneSpy(&impl, &LoadableImpl::doneLoading);
        TestHooks::holdCompletions();
        impl.load();
        // Would deliver a completion that was merely queued; the count of 0 after it shows that
        // this one is held.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(doneSpy.count(), 0);
        QCOMPARE(TestHooks::heldCompletionCount(), 1);
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusLoading);

        TestHooks::releaseCompletions();
        QCOMPARE(doneSpy.count(), 0); // still queued after release
        QVERIFY(doneSpy.wait());
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusLoaded);
    }

    void failNextLoadFailsOneAttempt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("b.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.close();

        auto failure = std::make_shared<ErrorImpl>(ErrorImpl::CodeNetwork);
        // Set before the loadable exists, so the failure belongs to the next load that starts and
        // not to one object.
        TestHooks::failNextLoad(failure);
        JsonFileImpl impl(path);
        QSignalSpy doneSpy(&impl, &LoadableImpl::doneLoading);
        impl.load();
        QVERIFY(doneSpy.wait());
        // Compares shared pointers, so the very error object given to the hook must arrive, not
        // just one with the same code.
        QCOMPARE(impl.loadError(), failure);

        // The file is readable throughout, so success here shows that the planned failure was used
        // up by the first attempt.
        impl.retryLoad();
        QVERIFY(doneSpy.wait());
        QCOMPARE(impl.loadStatus(), LoadStatus::LoadStatusLoaded);
    }

    // A default-made watcher stands for no operation: its id is null, cancel() answers false and
    // finish() emits nothing.
    void invalidWatcher()
    {
        TaskWatcherImpl watcher;
        QVERIFY(!watcher.isValid());
        QVERIFY(watcher.taskId().isNull());
        QSignalSpy spy(&watcher, &TaskWatcherImpl::taskCompleted);
        QVERIFY(!watcher.cancel());
        watcher.finish();
        QCOMPARE(spy.count(), 0);
    }

    // Two operations overlap on one object, so results can be told apart only by task id. They
    // arrive in the order of the calls, 4 giving 8 and then 5 giving 10.
    void operationCompletesOnceUnderItsTaskId()
    {
        DoublerImpl impl;
        QSignalSpy resultSpy(&impl, &DoublerImpl::doubleValueCompleted);
        auto first = impl.doubleValue(4);
        auto second = impl.doubleValue(5);
        QVERIFY(first->isValid());
        QVERIFY(first->taskId() != second->taskId());
        // Connecting after the start is early enough, since the completion comes through the event
        // loop, which has not run yet.
        QSignalSpy completedSpy(first.get(), &TaskWatcherImpl::taskCompleted);
        QCOMPARE(resultSpy.count(), 0);

        QTRY_COMPARE(resultSpy.count(), 2);
        QCOMPARE(resultSpy.at(0).at(0).toUuid(), first->taskId());
        QCOMPARE(resultSpy.at(0).at(1).toInt(), 8);
        QCOMPARE(resultSpy.at(1).at(1).toInt(), 10);
        QCOMPARE(completedSpy.count(), 1);
        QVERIFY(!first->cancel()); // done: nothing to cancel
        QCOMPARE(completedSpy.count(), 1);
        QCOMPARE(impl.cancelHandlerCalls, 0);
    }

    // Task ids are random (version 4) UUIDs, on both kinds of operation, and no two alike.
    void taskIdsAreDistinctRandomUuids()
    {
        DoublerImpl doubler;
        SummerImpl summer;
        QSet<QUuid> ids;
        std::vector<std::shared_ptr<TaskWatcherImpl>> watchers;
        // Each round starts one operation of either kind, 1000 in all, and keeps the watchers so
        // that the ids can be read afterwards.
        for (int i = 0; i < 500; ++i) {
            watchers.push_back(doubler.doubleValue(i));
            watchers.push_back(summer.sum(i));
        }
        for (const auto &watcher : watchers) {
            const QUuid id = watcher->taskId();
            QCOMPARE(id.version(), QUuid::Random);
            QCOMPARE(id.variant(), QUuid::DCE);
            ids.insert(id);
        }
        // A set drops duplicates, so equal sizes mean that no id occurred twice.
        QCOMPARE(ids.size(), int(watchers.size()));
        // Lets the operations finish before the two owners go out of scope.
        QTRY_VERIFY(std::all_of(watchers.begin(), watchers.end(), [](const auto &w) { return w->isDone(); }));
    }

    void cancelledOperationDeliversNothing()
    {
        DoublerImpl impl;
        QSignalSpy resultSpy(&impl, &DoublerImpl::doubleValueCompleted);
        auto watcher = impl.doubleValue(1);
        QSignalSpy completedSpy(watcher.get(), &TaskWatcherImpl::taskCompleted);
        // cancel() ends the task before it returns: the completion and the handler call are
        // counted without the event loop running.
        QVERIFY(watcher->cancel());
        QCOMPARE(completedSpy.count(), 1);
        QCOMPARE(impl.cancelHandlerCalls, 1);
        QVERIFY(!watcher->cancel());
        // The start had already queued the operation; running the queue shows that the cancelled
        // one emits no result.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(resultSpy.count(), 0);
        QCOMPARE(completedSpy.count(), 1);
    }

    void outcomeArrivesWithoutAnyoneHoldingTheWatcher()
    {
        DoublerImpl impl;
        QSignalSpy resultSpy(&impl, &DoublerImpl::doubleValueCompleted);
        // Drops the only reference the caller has. The result must still come, so the pending
        // operation cannot depend on the caller's pointer.
        impl.doubleValue(3).reset();
        QVERIFY(resultSpy.wait());
        QCOMPARE(resultSpy.at(0).at(1).toInt(), 6);
    }

    void returnInvalidWatcherNextRefusesOneOperation()
    {
        DoublerImpl impl;
        QSignalSpy resultSpy(&impl, &DoublerImpl::doubleValueCompleted);
        // Affects one start only: the first call gets a watcher that is not null but invalid, and
        // the second runs as usual.
        TestHooks::returnInvalidWatcherNext();
        auto refused = impl.doubleValue(1);
        QVERIFY(refused);
        QVERIFY(!refused->isValid());
        auto started = impl.doubleValue(2);
        QVERIFY(started->isValid());
        QVERIFY(resultSpy.wait());
        QCOMPARE(resultSpy.count(), 1);
        QCOMPARE(resultSpy.at(0).at(0).toUuid(), started->taskId());
    }

    void operationEndsWithItsOwner()
    {
        auto *impl = new DoublerImpl;
        auto watcher = impl->doubleValue(1);
        QSignalSpy completedSpy(watcher.get(), &TaskWatcherImpl::taskCompleted);
        // Deleting the owner ends the task within the delete, so the spy has its one completion at
        // once. The watcher itself is still held here and must stay usable.
        delete impl;
        QCOMPARE(completedSpy.count(), 1);
        QVERIFY(!watcher->cancel());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(completedSpy.count(), 1);
    }

    void workRunsOnAWorkerAndDeliversOnTheOwnersThread()
    {
        SummerImpl impl;
        QStringList order;
        connect(&impl, &SummerImpl::sumCompleted, this, [&]() { order.append(QStringLiteral("sum")); });
        auto probe = std::make_shared<Probe>();
        // The permit is there before the work starts, so the sum does not stop at go.
        probe->go.release();
        auto watcher = impl.sum(10, probe);
        QVERIFY(watcher->isValid());
        connect(watcher.get(), &TaskWatcherImpl::taskCompleted, this,
            [&]() { order.append(QStringLiteral("task")); });
        QSignalSpy sums(&impl, &SummerImpl::sumCompleted);
        QVERIFY(sums.wait());
        QCOMPARE(sums.at(0).at(0).toUuid(), watcher->taskId());
        QCOMPARE(sums.at(0).at(1).toLongLong(), 55);
        QVERIFY(probe->thread.load() != QThread::currentThreadId());
        // The operation's own signal comes before the watcher's taskCompleted, so a listener of
        // the latter may count on the result having been delivered.
        QCOMPARE(order, QStringList({ "sum", "task" }));
        QVERIFY(!watcher->cancel());
    }

    // The sum asked first is held at go while the second runs through, so results follow the end
    // of the work and not the order of the calls: 10 for n = 4, then 6 for n = 3.
    void resultsArriveInTheOrderTheWorkEnds()
    {
        SummerImpl impl;
        QSignalSpy sums(&impl, &SummerImpl::sumCompleted);
        auto slowProbe = std::make_shared<Probe>();
        const auto slow = impl.sum(3, slowProbe);
        // Needs a second worker, because the slow sum occupies one until go is released.
        const auto quick = impl.sum(4);
        QVERIFY(sums.wait());
        QCOMPARE(sums.count(), 1);
        QCOMPARE(sums.at(0).at(0).toUuid(), quick->taskId());
        QCOMPARE(sums.at(0).at(1).toLongLong(), 10);
        QTRY_VERIFY(slowProbe->started);
        slowProbe->go.release();
        QVERIFY(sums.wait());
        QCOMPARE(sums.at(1).at(0).toUuid(), slow->taskId());
        QCOMPARE(sums.at(1).at(1).toLongLong(), 6);
    }

    void cancelStopsTheWorkAndDropsItsResult_data()
    {
        QTest::addColumn<bool>("byOwnersEnd");
        QTest::newRow("cancel") << false;
        QTest::newRow("owner's end") << true;
    }

    // Both rows must stop the worker alike: one through cancel(), the other by destroying the
    // owner while the sum waits.
    void cancelStopsTheWorkAndDropsItsResult()
    {
        QFETCH(bool, byOwnersEnd);
        auto impl = std::make_unique<SummerImpl>();
        QSignalSpy sums(impl.get(), &SummerImpl::sumCompleted);
        auto probe = std::make_shared<Probe>();
        auto watcher = impl->sum(100, probe);
        QSignalSpy completed(watcher.get(), &TaskWatcherImpl::taskCompleted);
        // The work must be inside its wait for go, otherwise neither sawCancel nor the buffer
        // would tell anything.
        QTRY_VERIFY(probe->started);
        if (byOwnersEnd)
            impl.reset();
        else
            QVERIFY(watcher->cancel());
        QCOMPARE(completed.count(), 1);
        QTRY_VERIFY(probe->ended);
        QVERIFY(probe->sawCancel);

        // The watcher goes once the work has handed back, and the work's result with it, undelivered.
        const std::weak_ptr<TaskWatcherImpl> gone = watcher;
        watcher.reset();
        QTRY_VERIFY(gone.expired());
        // Checked after the watcher is gone, because until then the undelivered result may still
        // be held.
        QVERIFY(probe->buffer.expired());
        QCOMPARE(sums.count(), 0);
        QCOMPARE(completed.count(), 1);
    }

    // Here the work truly finishes on its worker, and only its delivery is held. The completion
    // counts as held from the start call on, before the sum has ended.
    void heldWorkCompletionArrivesOnRelease()
    {
        SummerImpl impl;
        QSignalSpy sums(&impl, &SummerImpl::sumCompleted);
        TestHooks::holdCompletions();
        auto probe = std::make_shared<Probe>();
        probe->go.release();
        const auto watcher = impl.sum(5, probe);
        QCOMPARE(TestHooks::heldCompletionCount(), 1);
        // The work has handed back; the held completion keeps the delivery back.
        QTRY_COMPARE(impl.gate->sharedCount(), 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(sums.count(), 0);
        // Releases this one completion by its task id; 1 + 2 + 3 + 4 + 5 = 15 then arrives through
        // the event loop.
        QVERIFY(TestHooks::releaseCompletion(watcher->taskId()));
        QVERIFY(sums.wait());
        QCOMPARE(sums.at(0).at(1).toLongLong(), 15);
    }

    // The mark is asked while a sum holds the gate, so it waits although its thread is free. The
    // final order is mark, then sum: the gate opens when the work hands back, before that work's
    // result is signalled.
    void operationOnTheOwnersThreadWaitsForRunningWork()
    {
        SummerImpl impl;
        QStringList log;
        connect(&impl, &SummerImpl::sumCompleted, this, [&log]() { log.append(QStringLiteral("sum")); });
        auto probe = std::make_shared<Probe>();
        // The returned watcher is dropped at once; the sum keeps running without it.
        impl.sum(2, probe);
        QTRY_VERIFY(probe->started);
        const auto marked = impl.mark(&log);
        QSignalSpy completed(marked.get(), &TaskWatcherImpl::taskCompleted);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(log, QStringList());
        QCOMPARE(impl.gate->waitingCount(), 1);
        probe->go.release();
        QVERIFY(completed.wait());
        QCOMPARE(log, QStringList({ "mark", "sum" }));
    }

    // Many works ending together reach the owner's thread in a few events; each still ends once, and a
    // delivery that waits in an event loop of its own still sees the others arrive.
    void manyWorksEndOnceEachEvenWhileADeliveryWaits_data()
    {
        QTest::addColumn<bool>("waitInFirstDelivery");
        QTest::newRow("plain") << false;
        QTest::newRow("nested event loop") << true;
    }

    // Starts 300 sums and counts deliveries per id. In the nested row the first delivery does not
    // return until the other 299 have arrived inside its own event loop.
    void manyWorksEndOnceEachEvenWhileADeliveryWaits()
    {
        QFETCH(bool, waitInFirstDelivery);
        constexpr int Works = 300;
        SummerImpl impl;
        QHash<QUuid, int> deliveries;
        bool nestedLoopSawAll = false;
        connect(&impl, &SummerImpl::sumCompleted, this, [&](const QUuid &taskId) {
            ++deliveries[taskId];
            // The delivery was counted just above, so size 1 means that this is the first one.
            // Later deliveries, including those inside the nested loop, return here.
            if (!waitInFirstDelivery || deliveries.size() != 1)
                return;
            QEventLoop nested;
            // Leaves the nested loop after 20 s if deliveries stall, before the outer wait of 30 s
            // is over, so the test fails instead of hanging.
            QTimer::singleShot(20000, &nested, &QEventLoop::quit);
            // The nested loop is the context object, so the connection goes away with it. This
            // slot was connected after the counting one and therefore sees the raised count.
            connect(&impl, &SummerImpl::sumCompleted, &nested, [&]() {
                if (deliveries.size() == Works)
                    nested.quit();
            });
            nested.exec();
            nestedLoopSawAll = deliveries.size() == Works;
        });
        std::vector<std::shared_ptr<TaskWatcherImpl>> watchers;
        int completions = 0;
        for (int i = 0; i < Works; ++i) {
            watchers.push_back(impl.sum(i));
            connect(watchers.back().get(), &TaskWatcherImpl::taskCompleted, this, [&]() { ++completions; });
        }
        QTRY_COMPARE_WITH_TIMEOUT(completions, Works, 30000);
        // In the plain row no nested loop runs and the flag keeps its false, so comparing with the
        // row's flag covers both cases.
        QCOMPARE(nestedLoopSawAll, waitInFirstDelivery);
        QCOMPARE(deliveries.size(), Works);
        for (const auto &watcher : watchers)
            QCOMPARE(deliveries.value(watcher->taskId()), 1);
    }

    // As many works as the core has workers, started at once, all run at the same time: each waits until
    // every one has begun.
    void worksStartedTogetherGetAWorkerEach()
    {
        ObjectImpl owner;
        const int count = TaskWatcherImpl::workerCount();
        struct Barrier
        {
            std::mutex mutex;
            std::condition_variable allBegun;
            int begun = 0;
        };
        // Held jointly by the works and the test, so a work still waiting after a failed check
        // keeps a valid barrier.
        auto barrier = std::make_shared<Barrier>();
        int together = 0;
        int ended = 0;
        for (int i = 0; i < count; ++i) {
            TaskWatcherImpl::startWork<bool>(
                &owner,
                [barrier, count](const TaskCancel &) {
                    std::unique_lock<std::mutex> lock(barrier->mutex);
                    // The last work to begin wakes the others. With 4 workers the first three wait
                    // and the fourth raises begun to 4.
                    if (++barrier->begun == count)
                        barrier->allBegun.notify_all();
                    // Gives the lock up while waiting, which lets the others count themselves. If
                    // some work never begins, it returns false after 20 s and together falls short
                    // of count.
                    return barrier->allBegun.wait_for(
                        lock, std::chrono::seconds(20), [&] { return barrier->begun >= count; });
                },
                [&](const QUuid &, bool &sawAll) {
                    // Runs on this thread for each result, so the counters need no lock.
                    together += sawAll ? 1 : 0;
                    ++ended;
                });
        }
        QTRY_COMPARE_WITH_TIMEOUT(ended, count, 30000);
        QCOMPARE(together, count);
    }

    // What a work holds is freed on the owner's thread, when the work has handed back.
    void workIsFreedOnTheOwnersThread()
    {
        struct ThreadOfEnd
        {
            std::shared_ptr<std::atomic<QThread *>> where;
            // Records the thread that drops the last reference. The pointer to the record is
            // shared, so it can still be read after this object is gone.
            ~ThreadOfEnd() { where->store(QThread::currentThread()); }
        };
        SummerImpl impl;
        auto where = std::make_shared<std::atomic<QThread *>>(nullptr);
        auto held = std::shared_ptr<ThreadOfEnd>(new ThreadOfEnd { where });
        QThread *workThread = nullptr;
        bool delivered = false;
        // The held object is moved into the work, leaving the test no reference of its own. Its
        // destructor therefore runs when the work itself is freed.
        TaskWatcherImpl::startWork<int>(
            &impl,
            [held = std::move(held), &workThread](const TaskCancel &) {
                workThread = QThread::currentThread();
                return 1;
            },
            [&](const QUuid &, int &) { delivered = true; });
        QTRY_VERIFY(delivered);
        QVERIFY(workThread && workThread != QThread::currentThread());
        // Waits on its own, since the freeing may come after the delivery.
        QTRY_VERIFY(where->load());
        QCOMPARE(where->load(), QThread::currentThread());
    }

    // An owner's end ends each of its operations still running once, on the owner's thread and on workers,
    // copes with watchers freed before it, and the owners after it (often at the same address) start afresh.
    void ownersEndEndsEachOfItsOperations()
    {
        // Repeated so that a new owner may get the address of the deleted one and would trip over
        // anything left registered under it.
        for (int round = 0; round < 3; ++round) {
            auto *impl = new SummerImpl;
            QStringList log;
            auto probe = std::make_shared<Probe>();
            auto working = impl->sum(4, probe);
            auto freed = impl->sum(5);
            // The running sum holds the gate, so this mark is still waiting when the owner is
            // deleted and must never write to the log.
            auto marking = impl->mark(&log);
            QSignalSpy workingEnded(working.get(), &TaskWatcherImpl::taskCompleted);
            QSignalSpy markingEnded(marking.get(), &TaskWatcherImpl::taskCompleted);
            QTRY_VERIFY(probe->started);
            // Leaves the owner with an operation whose watcher the caller no longer holds, next to
            // two that it does hold.
            freed.reset();
            delete impl;
            QCOMPARE(workingEnded.count(), 1);
            QCOMPARE(markingEnded.count(), 1);
            QTRY_VERIFY(probe->ended);
            QVERIFY(probe->sawCancel);
            QCoreApplication::sendPostedEvents();
            QCOMPARE(workingEnded.count(), 1);
            QCOMPARE(markingEnded.count(), 1);
            QCOMPARE(log, QStringList());
        }
    }

    // Reads run together; a write waits for the reads before it, and reads asked after a waiting write
    // wait for it.
    void gateOrdersReadsAndWrites()
    {
        auto gate = std::make_shared<TaskGate>();
        QStringList log;
        // Makes a callback that logs its text when the gate lets it in, so the log shows the order
        // of admission.
        const auto note
            = [&log](const char *what) { return [&log, what]() { log.append(QLatin1String(what)); }; };
        gate->enterShared(note("read 1"));
        gate->enterShared(note("read 2"));
        gate->runExclusive(note("write 1"));
        gate->enterShared(note("read 3"));
        gate->runExclusive(note("write 2"));
        // Read 3 stays out although only reads are active, because write 1 is waiting ahead of it.
        QCOMPARE(log, QStringList({ "read 1", "read 2" }));
        gate->leaveShared();
        QCOMPARE(log.size(), 2);
        // The last read leaves, so write 1 runs and read 3 enters, both within this call. Write 2
        // then waits for read 3.
        gate->leaveShared();
        QCOMPARE(log, QStringList({ "read 1", "read 2", "write 1", "read 3" }));
        QCOMPARE(gate->sharedCount(), 1);
        gate->leaveShared();
        QCOMPARE(log.last(), QStringLiteral("write 2"));
        QCOMPARE(gate->waitingCount(), 0);
        // Nothing is active or waiting, so the write runs at once.
        gate->runExclusive(note("write 3"));
        QCOMPARE(log.last(), QStringLiteral("write 3"));
    }
};

// Makes a QCoreApplication, enough for the event loop these tests need, so no display is required.
QTEST_GUILESS_MAIN(TestMappingCoreAsync)
#include "tst_mappingcore_async.moc"
