/*
 * Checks the list template through a small concrete list whose added and removed hooks write a log
 * line and then emit a signal. Tests edit the list through its public calls, through the core
 * calls or through TestHooks, then compare element names, signal counts and the log. Each log line
 * holds the index, the size and the modifiedByApi flag as they stood inside the hook, so it shows
 * the state during a change and not just the result. The cross-thread tests queue changes from a
 * worker and deliver them by hand with sendPostedEvents.
 */
#include "List.h"
#include "ObjectImpl.h"
#include "TestHooks.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace QGVImpl;

namespace {

// A concrete list the way the core's lists are made: signals named after the element.
class MarkListImpl : public ObjectImpl, public List<ObjectImpl>
{
    Q_OBJECT

public:
    // Both wrappers take the core path, so their changes log "api 0" where append and removeAt log
    // "api 1".
    void coreAdd(const Element &element) { coreAppend(element); }
    void coreDrop(int index) { coreRemoveAt(index); }

    // What the list looked like, and what it said, when each signal went out, and in which thread.
    QStringList log;
    // Grows by one with each log line, but clearing the log leaves it alone, so a test that
    // compares threads clears both.
    QVector<QThread *> threads;

signals:
    void markAdded(int index);
    void markRemoved(int index);

protected:
    // Records before emitting, so the log line is already there when a slot runs.
    void elementAdded(int index) override
    {
        record(QStringLiteral("added"), index);
        emit markAdded(index);
    }
    void elementRemoved(int index) override
    {
        record(QStringLiteral("removed"), index);
        emit markRemoved(index);
    }

private:
    // Must be called from within a hook: size() and modifiedByApi() are read at that moment, and
    // the flag is down again once the edit returns.
    void record(const QString &what, int index)
    {
        threads.append(QThread::currentThread());
        log.append(
            QStringLiteral("%1 %2 size %3 api %4").arg(what).arg(index).arg(size()).arg(modifiedByApi()));
    }
};

// Makes a new object on each call, so two elements with the same name are still different
// elements.
std::shared_ptr<ObjectImpl> named(const QString &name)
{
    auto object = std::make_shared<ObjectImpl>();
    object->setObjectName(name);
    return object;
}

QStringList names(const MarkListImpl &list)
{
    QStringList result;
    for (const auto &element : list.elements())
        result.append(element->objectName());
    return result;
}

} // namespace

class TestMappingCoreList : public QObject
{
    Q_OBJECT

private slots:
    void editsSignalWhileTheChangeIsMade()
    {
        MarkListImpl list;
        QSignalSpy addedSpy(&list, &MarkListImpl::markAdded);
        QSignalSpy removedSpy(&list, &MarkListImpl::markRemoved);

        list.append(named(QStringLiteral("a")));
        list.append(named(QStringLiteral("c")));
        list.insert(1, named(QStringLiteral("b")));
        QCOMPARE(names(list), QStringList({ "a", "b", "c" }));
        QCOMPARE(addedSpy.count(), 3);
        // The third signal belongs to "b", inserted at 1 between "a" and "c".
        QCOMPARE(addedSpy.at(2).at(0).toInt(), 1);

        list.removeAt(0);
        QCOMPARE(names(list), QStringList({ "b", "c" }));
        QCOMPARE(removedSpy.count(), 1);
        QCOMPARE(list.log,
            QStringList({ "added 0 size 1 api 1", "added 1 size 2 api 1", "added 1 size 3 api 1",
                "removed 0 size 2 api 1" }));
        // The flag was 1 in each hook above and must not outlast the edit.
        QVERIFY(!list.modifiedByApi());
    }

    void move_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("expected");

        // The target index counts in the list after the removal: taking "a" from 0 leaves b, c,
        // and putting it in at 2 gives b, c, a.
        QTest::newRow("forward") << 0 << 2 << QStringList({ "b", "c", "a" });
        QTest::newRow("backward") << 2 << 0 << QStringList({ "c", "a", "b" });
        QTest::newRow("same place") << 1 << 1 << QStringList({ "a", "b", "c" });
        QTest::newRow("from outside") << 3 << 0 << QStringList({ "a", "b", "c" });
        QTest::newRow("to outside") << 0 << 3 << QStringList({ "a", "b", "c" });
        QTest::newRow("negative") << -1 << 0 << QStringList({ "a", "b", "c" });
    }

    void move()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, expected);

        MarkListImpl list;
        for (const char *name : { "a", "b", "c" })
            list.append(named(QLatin1String(name)));
        list.log.clear();

        list.move(from, to);
        QCOMPARE(names(list), expected);
        // Rows that must do nothing are known by their unchanged order, and they must not signal
        // either. A real move logs a removal at size 2, then an addition at size 3.
        const bool moved = expected != QStringList({ "a", "b", "c" });
        QCOMPARE(list.log.size(), moved ? 2 : 0);
        if (moved) {
            QCOMPARE(list.log.at(0), QStringLiteral("removed %1 size 2 api 1").arg(from));
            QCOMPARE(list.log.at(1), QStringLiteral("added %1 size 3 api 1").arg(to));
        }
    }

    void outsideIndicesAndNullElementsAreIgnored()
    {
        MarkListImpl list;
        QSignalSpy addedSpy(&list, &MarkListImpl::markAdded);
        QSignalSpy removedSpy(&list, &MarkListImpl::markRemoved);
        list.append(named(QStringLiteral("a")));

        // With one element, 0 and 1 are the valid insert positions, so 5 and -1 are both refused.
        list.insert(5, named(QStringLiteral("x")));
        list.insert(-1, named(QStringLiteral("x")));
        list.append(nullptr);
        list.removeAt(1);
        list.removeAt(-1);
        QCOMPARE(addedSpy.count(), 1);
        QCOMPARE(removedSpy.count(), 0);
        QCOMPARE(list.at(1), nullptr);
        QCOMPARE(list.at(-1), nullptr);
        QCOMPARE(list.size(), 1);

        list.insert(1, named(QStringLiteral("b"))); // one past the end appends
        QCOMPARE(names(list), QStringList({ "a", "b" }));
    }

    void containsByIdentity()
    {
        MarkListImpl list;
        auto a = named(QStringLiteral("a"));
        list.append(a);
        QVERIFY(list.contains(a));
        QVERIFY(!list.contains(named(QStringLiteral("a"))));
        QVERIFY(!list.contains(nullptr));
        QCOMPARE(list.indexOf(a), 0);
    }

    // Going from the last index down, each removal leaves the indices of the remaining elements as
    // they were; the logged sizes 2, 1, 0 are those after each removal.
    void clearRemovesFromTheEnd()
    {
        MarkListImpl list;
        for (const char *name : { "a", "b", "c" })
            list.append(named(QLatin1String(name)));
        list.log.clear();
        list.clear();
        QCOMPARE(list.size(), 0);
        QCOMPARE(list.log,
            QStringList({ "removed 2 size 2 api 1", "removed 1 size 1 api 1", "removed 0 size 0 api 1" }));
    }

    void coreChangesAreNotApiChanges()
    {
        MarkListImpl list;
        list.coreAdd(named(QStringLiteral("a")));
        list.coreAdd(named(QStringLiteral("b")));
        list.coreDrop(0);
        QCOMPARE(list.log,
            QStringList({ "added 0 size 1 api 0", "added 1 size 2 api 0", "removed 0 size 1 api 0" }));
    }

    void coreChangesAskedFromAnotherThreadRunInTheListsThread()
    {
        auto list = std::make_shared<MarkListImpl>();
        list->append(named(QStringLiteral("a")));
        list->log.clear();
        list->threads.clear();

        std::unique_ptr<QThread> worker(QThread::create([list] {
            TestHooks::coreAppend(list, named(QStringLiteral("c")));
            TestHooks::coreInsert(list, 1, named(QStringLiteral("b")));
            TestHooks::coreRemoveAt(list, 0);
        }));
        worker->start();
        QVERIFY(worker->wait()); // until the thread has ended
        // Nothing has changed yet: the worker's calls only queued the changes, and wait() does not
        // deliver events to this thread.
        QCOMPARE(names(*list), QStringList({ "a" }));

        // Delivers the queue in the order asked: a, c, then a, b, c, then b, c.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(names(*list), QStringList({ "b", "c" }));
        QCOMPARE(list->log,
            QStringList({ "added 1 size 2 api 0", "added 1 size 3 api 0", "removed 0 size 2 api 0" }));
        QCOMPARE(list->threads, QVector<QThread *>(3, QThread::currentThread()));

        // In the list's own thread the change is made at once.
        TestHooks::coreRemoveAt(list, 0);
        QCOMPARE(names(*list), QStringList({ "c" }));
    }

    void aQueuedCoreChangeDiesWithItsList()
    {
        auto list = std::make_shared<MarkListImpl>();
        std::unique_ptr<QThread> worker(
            QThread::create([list] { TestHooks::coreAppend(list, named(QStringLiteral("a"))); }));
        worker->start();
        QVERIFY(worker->wait()); // until the thread has ended
        // The worker's lambda holds a shared_ptr to the list, so the worker goes first; otherwise
        // the reset below would not drop the last owner.
        worker.reset();
        QPointer<MarkListImpl> watched(list.get());
        list.reset();
        // Also shows that the queued change does not itself keep the list alive.
        QVERIFY(!watched);
        // No comparison follows: delivery only has to get through with the list already gone.
        QCoreApplication::sendPostedEvents();
    }
};

// Supplies a QCoreApplication without a GUI, which the sendPostedEvents calls rely on.
QTEST_GUILESS_MAIN(TestMappingCoreList)
#include "tst_mappingcore_list.moc"
