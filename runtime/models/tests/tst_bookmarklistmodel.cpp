/*
 * Checks the bookmark list model from three sides: called from C++ as a Qt item model, driven from
 * below by changes to the core list, and used from a QML script. Most tests build a Fixture of
 * bookmarks b0, b1 and so on, do one thing, then compare the names in the rows and the exact
 * sequence of logged signals. Data functions supply the edge cases, above all indexes and counts
 * outside the list, where the model must stay silent. The last tests cover forEach in scripts and
 * who owns the model.
 */
#include "ModelChecks.h"

#include "BookmarkImpl.h"
#include "BookmarkListImpl.h"
#include "ErrorImpl.h"
#include "QmlBookmark.h"
#include "QmlBookmarkListModel.h"
#include "QmlError.h"
#include "QmlViewpointCenter.h"
#include "TestHooks.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <limits>
#include <memory>

using namespace QGVImpl;

namespace {

std::shared_ptr<BookmarkImpl> bookmark(const QString &name)
{
    auto impl = std::make_shared<BookmarkImpl>();
    impl->setName(name);
    return impl;
}

// A model over b0 .. b<n-1>, parented as an owner would, with Qt's model tester and a log of its signals.
struct Fixture
{
    // The list is filled before the model and the log are made, so the log holds only what a test
    // does afterwards.
    explicit Fixture(int size)
        : list(std::make_shared<BookmarkListImpl>())
    {
        for (int i = 0; i < size; ++i)
            list->append(bookmark(QStringLiteral("b%1").arg(i)));
        model = new QmlBookmarkListModel(list, &owner);
        ModelTesterLog::attach(model);
        log = std::make_unique<ModelLog>(
            model, &QmlBookmarkListModel::bookmarkAdded, &QmlBookmarkListModel::bookmarkRemoved);
    }

    // The names the rows show; they must be those of the core list.
    QStringList names() const
    {
        // Reads the names through the model and again from the core list. A difference between the
        // two is only warned about; the test fails by the caller's comparison of the returned
        // names.
        QStringList result;
        for (int row = 0; row < model->rowCount(); ++row)
            result.append(model->data(model->index(row), QmlBookmarkListModel::NameRole).toString());
        QStringList core;
        for (const auto &element : list->elements())
            core.append(element->name());
        if (result != core)
            qWarning() << "model shows" << result << "but the list holds" << core;
        return result;
    }

    // As the first member it is destroyed last and deletes the model, after the log has gone.
    QObject owner;
    std::shared_ptr<BookmarkListImpl> list;
    QmlBookmarkListModel *model = nullptr;
    std::unique_ptr<ModelLog> log;
};

// A QML object over the model, held as the context property "model"; `run()` answers the script's result.
// The module is imported under a name of its own: its type Error would hide the script's Error.
std::unique_ptr<QObject> script(QQmlEngine &engine, QObject *model, const QByteArray &members)
{
    // Set before the object is created, because its bindings read "model" as they are first
    // evaluated. The engine is the caller's and has to outlive the returned object, so tests
    // declare it first.
    engine.rootContext()->setContextProperty(QStringLiteral("model"), model);
    QQmlComponent component(&engine);
    component.setData(
        "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0 as Terrik\nQtObject {\n" + members + "\n}",
        QUrl());
    // A script that does not compile gives null here, with the reason as a warning; callers check
    // the pointer.
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning() << component.errorString();
    return object;
}

// The function's result comes back as a variant and is read as text, so the scripts pack what they
// found into a string, mostly with JSON.stringify.
QString run(QObject *object)
{
    QVariant result;
    QMetaObject::invokeMethod(object, "run", Q_RETURN_ARG(QVariant, result));
    return result.toString();
}

} // namespace

class tst_BookmarkListModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ModelTesterLog::install(); }

    void cleanup()
    {
        // Done here because a failed check returns from its test at once, skipping whatever
        // follows it there.
        TestHooks::reset();
        const QStringList complaints = ModelTesterLog::take();
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
    }

    void notCreatable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("bookmarks") << QStringLiteral("BookmarkListModel");
        QTest::newRow("layers") << QStringLiteral("LayerListModel");
    }

    void notCreatable()
    {
        QFETCH(QString, name);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import Qelvo.TerrikRuntime 100.0\n" + name.toUtf8() + " {}", QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(!object);
        QVERIFY2(
            component.errorString().contains(QStringLiteral("The Terrik type %1 is not creatable").arg(name)),
            qPrintable(component.errorString()));
    }

    void withoutList()
    {
        QObject owner;
        // Without a core list the model must act as an empty one: reads give null or false, edits
        // do nothing, and no signal comes.
        auto *model = new QmlBookmarkListModel(nullptr, &owner);
        ModelTesterLog::attach(model);
        ModelLog log(model, &QmlBookmarkListModel::bookmarkAdded, &QmlBookmarkListModel::bookmarkRemoved);
        QmlBookmark other(bookmark(QStringLiteral("x")), nullptr);

        QCOMPARE(model->count(), 0);
        QVERIFY(!model->get(0));
        QVERIFY(!model->contains(&other));
        QVERIFY(!model->contains(nullptr));
        QVERIFY(!model->setData(model->index(0), QStringLiteral("y"), QmlBookmarkListModel::NameRole));
        QVERIFY(!model->removeRows(0, 1, QModelIndex()));
        // False even for zero rows, which would be no work in any list.
        QVERIFY(!model->removeRows(0, 0, QModelIndex()));
        // A valid element is passed, so it is the absent list and not a null argument that makes
        // these calls do nothing.
        model->append(&other);
        model->insert(0, &other);
        model->remove(0);
        model->remove(0, 1);
        model->move(0, 0);
        model->clear();
        model->setProperty(0, QStringLiteral("name"), QStringLiteral("y"));
        QCOMPARE(model->count(), 0);
        QCOMPARE(log.take(), QStringList());
        QVERIFY(!model->error());
    }

    void append()
    {
        Fixture f(0);
        for (int i = 0; i < 5; ++i) {
            // The wrapper dies at the end of each pass. The names are still right after the loop
            // because the list holds the core bookmark, not the wrapper.
            QmlBookmark element(bookmark(QStringLiteral("b%1").arg(i)), nullptr);
            f.model->append(&element);
            // For i = 2 this is "+rows 2..2", "added 2", "count": the view learns of the row
            // before the slots of the other two run.
            QCOMPARE(f.log->take(),
                QStringList({ QStringLiteral("+rows %1..%1").arg(i), QStringLiteral("added %1").arg(i),
                    QStringLiteral("count") }));
        }
        QCOMPARE(f.model->count(), 5);
        QCOMPARE(f.names(), QStringList({ "b0", "b1", "b2", "b3", "b4" }));

        f.model->append(nullptr);
        QCOMPARE(f.log->take(), QStringList());
        QCOMPARE(f.model->count(), 5);
    }

    void getAndContains()
    {
        Fixture f(5);
        // Two calls for one row give two wrappers over the same core bookmark. They have no parent
        // and are meant for the script engine, so the test holds them itself.
        std::unique_ptr<QmlBookmark> first(f.model->get(2));
        std::unique_ptr<QmlBookmark> second(f.model->get(2));
        QVERIFY(first && second);
        QVERIFY(first.get() != second.get());
        QCOMPARE(first->name(), QStringLiteral("b2"));
        QVERIFY(!first->parent());
        QCOMPARE(QQmlEngine::objectOwnership(first.get()), QQmlEngine::JavaScriptOwnership);
        QCOMPARE(first->rtBookmarkImplSP(), f.list->at(2));

        // contains() goes by the core object: a different wrapper of the same bookmark is found,
        // while another bookmark that is also named b2 is not.
        QmlBookmark sameCore(f.list->at(2), nullptr);
        QmlBookmark sameName(bookmark(QStringLiteral("b2")), nullptr);
        QVERIFY(f.model->contains(&sameCore));
        QVERIFY(!f.model->contains(&sameName));
        QVERIFY(!f.model->contains(nullptr));

        // The valid indexes are 0 to 4, so -1 and 5 lie just outside at either end.
        QVERIFY(!f.model->get(-1));
        QVERIFY(!f.model->get(f.model->count()));
    }

    void flagsAndRows()
    {
        Fixture f(2);
        QCOMPARE(f.model->flags(QModelIndex()), Qt::NoItemFlags);
        QVERIFY(f.model->flags(f.model->index(1)).testFlag(Qt::ItemIsEditable));
        QVERIFY(f.model->flags(f.model->index(1)).testFlag(Qt::ItemIsEnabled));
        // A row has no children, as a flat list requires; otherwise a tree view would descend into
        // it.
        QCOMPARE(f.model->rowCount(f.model->index(0)), 0);
        QCOMPARE(f.model->roleNames(), (QHash<int, QByteArray>({ { 257, "name" } })));
        // 257 is the only role, so the next number and Qt's own display role both give an invalid
        // variant.
        QCOMPARE(f.model->data(f.model->index(0), 258), QVariant());
        QCOMPARE(f.model->data(f.model->index(0), Qt::DisplayRole), QVariant());
    }

    void remove_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("names");
        // The expected log. An empty one marks a refused or empty request, and remove() also
        // derives the expected answer of removeRows from that.
        QTest::addColumn<QStringList>("signalled");

        const QStringList none;
        // The view gets one range, then there is one "removed" for each element. Both say 1: when
        // b1 is gone, b2 has moved to index 1.
        QTest::newRow("1, 2 of five") << 5 << "remove" << 1 << 2 << QStringList({ "b0", "b3", "b4" })
                                      << QStringList({ "-rows 1..2", "removed 1", "removed 1", "count" });
        QTest::newRow("one") << 3 << "remove(index)" << 1 << 1 << QStringList({ "b0", "b2" })
                             << QStringList({ "-rows 1..1", "removed 1", "count" });
        QTest::newRow("to the end") << 3 << "remove" << 1 << 2 << QStringList({ "b0" })
                                    << QStringList({ "-rows 1..2", "removed 1", "removed 1", "count" });
        // 2 + 2 reaches 4 in a list of 3. The request is not cut down to the row that fits;
        // nothing is removed.
        QTest::newRow("past the end") << 3 << "remove" << 2 << 2 << QStringList({ "b0", "b1", "b2" }) << none;
        QTest::newRow("3, 3 of five")
            << 5 << "remove" << 3 << 3 << QStringList({ "b0", "b1", "b2", "b3", "b4" }) << none;
        QTest::newRow("negative index")
            << 3 << "remove" << -1 << 1 << QStringList({ "b0", "b1", "b2" }) << none;
        QTest::newRow("none") << 3 << "remove" << 0 << 0 << QStringList({ "b0", "b1", "b2" }) << none;
        QTest::newRow("negative count")
            << 3 << "remove" << 1 << -1 << QStringList({ "b0", "b1", "b2" }) << none;
        // 1 plus the largest int does not fit in an int. A range check that adds the two could
        // wrap to a negative number and let the request through.
        QTest::newRow("count that overflows") << 3 << "remove" << 1 << std::numeric_limits<int>::max()
                                              << QStringList({ "b0", "b1", "b2" }) << none;
        QTest::newRow("index outside")
            << 3 << "remove(index)" << 3 << 1 << QStringList({ "b0", "b1", "b2" }) << none;
        // The entry Qt's views use; it has to follow the same rules and signals as remove().
        QTest::newRow("removeRows") << 3 << "removeRows" << 0 << 2 << QStringList({ "b2" })
                                    << QStringList({ "-rows 0..1", "removed 0", "removed 0", "count" });
        QTest::newRow("removeRows past the end")
            << 3 << "removeRows" << 2 << 2 << QStringList({ "b0", "b1", "b2" }) << none;
        QTest::newRow("removeRows overflowing") << 3 << "removeRows" << 1 << std::numeric_limits<int>::max()
                                                << QStringList({ "b0", "b1", "b2" }) << none;
    }

    void remove()
    {
        QFETCH(int, size);
        QFETCH(QString, how);
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(QStringList, names);
        QFETCH(QStringList, signalled);

        Fixture f(size);
        if (how == QLatin1String("remove(index)")) {
            f.model->remove(index);
        } else if (how == QLatin1String("removeRows")) {
            // removeRows must answer true exactly when rows go, which is when signals are
            // expected.
            QCOMPARE(f.model->removeRows(index, count, QModelIndex()), !signalled.isEmpty());
        } else {
            f.model->remove(index, count);
        }
        QCOMPARE(f.log->take(), signalled);
        QCOMPARE(f.names(), names);
        QCOMPARE(f.model->count(), names.size());
    }

    void clear()
    {
        Fixture f(3);
        f.model->clear();
        // Here the elements are reported from the last to the first, 2, 1, 0, whereas remove()
        // over a range repeats the first index. A slot that follows the indexes one by one ends
        // with an empty list either way.
        QCOMPARE(
            f.log->take(), QStringList({ "-rows 0..2", "removed 2", "removed 1", "removed 0", "count" }));
        QCOMPARE(f.model->count(), 0);
        QCOMPARE(f.list->size(), 0);

        // Clearing an empty list tells nothing, not even a count.
        f.model->clear();
        QCOMPARE(f.log->take(), QStringList());
    }

    void insert_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("null");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("signalled");

        const QStringList unchanged({ "b0", "b1", "b2" });
        QTest::newRow("first") << 0 << false << QStringList({ "x", "b0", "b1", "b2" })
                               << QStringList({ "+rows 0..0", "added 0", "count" });
        QTest::newRow("middle") << 1 << false << QStringList({ "b0", "x", "b1", "b2" })
                                << QStringList({ "+rows 1..1", "added 1", "count" });
        // An index equal to the count is valid and appends; 4, one further, is the first that is
        // refused.
        QTest::newRow("at count appends") << 3 << false << QStringList({ "b0", "b1", "b2", "x" })
                                          << QStringList({ "+rows 3..3", "added 3", "count" });
        QTest::newRow("past count") << 4 << false << unchanged << QStringList();
        QTest::newRow("negative") << -1 << false << unchanged << QStringList();
        QTest::newRow("null element") << 1 << true << unchanged << QStringList();
    }

    void insert()
    {
        QFETCH(int, index);
        QFETCH(bool, null);
        QFETCH(QStringList, names);
        QFETCH(QStringList, signalled);

        Fixture f(3);
        QmlBookmark element(bookmark(QStringLiteral("x")), nullptr);
        // A null element is refused even at a valid index, here 1.
        f.model->insert(index, null ? nullptr : &element);
        QCOMPARE(f.log->take(), signalled);
        QCOMPARE(f.names(), names);
    }

    void move_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("signalled");

        const QStringList unchanged({ "b0", "b1", "b2" });
        // Qt names the target of a move by the row it goes in front of, counted before the move.
        // Going down, that is one past the new index: 0 to 1 is "before 2". Going up it is the new
        // index itself: 2 to 0 is "before 0".
        QTest::newRow("0 to 1") << 0 << 1 << QStringList({ "b1", "b0", "b2" })
                                << QStringList({ "move 0..0 before 2" });
        QTest::newRow("2 to 0") << 2 << 0 << QStringList({ "b2", "b0", "b1" })
                                << QStringList({ "move 2..2 before 0" });
        QTest::newRow("0 to 2") << 0 << 2 << QStringList({ "b1", "b2", "b0" })
                                << QStringList({ "move 0..0 before 3" });
        // Qt does not accept a move of a row to its own place, since beginMoveRows() answers false
        // for it. The model is expected to tell a plain reset instead, with the names unchanged.
        QTest::newRow("1 to 1") << 1 << 1 << unchanged << QStringList({ "reset" });
        // For a move the target has to be an existing row, so 3 is outside although insert() would
        // take it.
        QTest::newRow("to outside") << 0 << 3 << unchanged << QStringList();
        QTest::newRow("from outside") << 3 << 0 << unchanged << QStringList();
        QTest::newRow("from negative") << -1 << 0 << unchanged << QStringList();
        QTest::newRow("to negative") << 1 << -1 << unchanged << QStringList();
    }

    void move()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, names);
        QFETCH(QStringList, signalled);

        Fixture f(3);
        f.model->move(from, to);
        QCOMPARE(f.log->take(), signalled);
        QCOMPARE(f.names(), names);
    }

    void coreChanges()
    {
        Fixture f(2);
        QQmlEngine engine;
        // The binding shows that a script sees a new count without asking, whether the change came
        // through the model or from the core.
        auto object = script(engine, f.model, "property int n: model.count");
        QVERIFY(object);
        QCOMPARE(object->property("n").toInt(), 2);

        // Changes the list beneath the model. The expected signals are the same as for an edit
        // through the model.
        TestHooks::coreInsert(f.list, 1, bookmark(QStringLiteral("x")));
        QCOMPARE(f.log->take(), QStringList({ "+rows 1..1", "added 1", "count" }));
        QCOMPARE(f.names(), QStringList({ "b0", "x", "b1" }));
        QCOMPARE(object->property("n").toInt(), 3);

        TestHooks::coreAppend(f.list, bookmark(QStringLiteral("y")));
        QCOMPARE(f.log->take(), QStringList({ "+rows 3..3", "added 3", "count" }));

        // From b0, x, b1, y this removes y, then b0, then b1 (index 1 of x, b1) and last x, so it
        // covers the end, the front and the only row.
        for (int index : { 3, 0, 1, 0 }) {
            TestHooks::coreRemoveAt(f.list, index);
            QCOMPARE(f.log->take(),
                QStringList({ QStringLiteral("-rows %1..%1").arg(index),
                    QStringLiteral("removed %1").arg(index), QStringLiteral("count") }));
        }
        QCOMPARE(f.model->count(), 0);
        QCOMPARE(object->property("n").toInt(), 0);

        // Outside the list the core changes nothing, and the model says nothing.
        TestHooks::coreRemoveAt(f.list, 0);
        // The list is empty by now, so 0 is the one index an insertion could use.
        TestHooks::coreInsert(f.list, 1, bookmark(QStringLiteral("z")));
        QCOMPARE(f.log->take(), QStringList());
    }

    void coreChangesFromAnotherThread()
    {
        Fixture f(1);
        QThread *removalThread = nullptr;
        // A direct connection runs in the thread that emits, so the recorded thread is the one in
        // which the list really made the change.
        connect(
            f.list.get(), &BookmarkListImpl::bookmarkRemoved, f.model,
            [&removalThread] { removalThread = QThread::currentThread(); }, Qt::DirectConnection);

        std::unique_ptr<QThread> worker(QThread::create([&f] {
            TestHooks::coreAppend(f.list, bookmark(QStringLiteral("x")));
            TestHooks::coreInsert(f.list, 0, bookmark(QStringLiteral("y")));
            // Index 2 exists only if the changes are applied in order: b0, then b0 x, then y b0 x,
            // from which x is removed. At the time of this call the list still has one element.
            TestHooks::coreRemoveAt(f.list, 2);
        }));
        worker->start();
        QVERIFY(worker->wait()); // until the thread has ended
        // The changes wait for the list's thread.
        QCOMPARE(f.list->size(), 1);
        QCOMPARE(f.log->take(), QStringList());

        // Delivers the queued changes. wait() did not run this thread's event loop, so none of
        // them had been applied before.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(f.log->take(),
            QStringList({ "+rows 1..1", "added 1", "count", "+rows 0..0", "added 0", "count", "-rows 2..2",
                "removed 2", "count" }));
        QCOMPARE(f.names(), QStringList({ "y", "b0" }));
        QCOMPARE(removalThread, QThread::currentThread());
    }

    void setData_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("signalled");
        // The name row 1 has afterwards, also for the case that writes to a row outside.
        QTest::addColumn<QString>("name");

        // True means accepted, not changed: an equal name and a role the model does not write both
        // answer true without a signal.
        QTest::newRow("same name") << 1 << 257 << QVariant("b1") << true << QStringList() << "b1";
        QTest::newRow("new name") << 1 << 257 << QVariant("x") << true << QStringList({ "data 1 [257]" })
                                  << "x";
        // The value is converted to text, so 7 is stored as "7".
        QTest::newRow("number as name")
            << 1 << 257 << QVariant(7) << true << QStringList({ "data 1 [257]" }) << "7";
        QTest::newRow("role 258") << 1 << 258 << QVariant("x") << true << QStringList() << "b1";
        QTest::newRow("display role")
            << 1 << int(Qt::DisplayRole) << QVariant("x") << true << QStringList() << "b1";
        // index(3) in a model of three rows is an invalid index, and that is the only kind of case
        // here that answers false.
        QTest::newRow("row outside") << 3 << 257 << QVariant("x") << false << QStringList() << "b1";
    }

    void setData()
    {
        QFETCH(int, row);
        QFETCH(int, role);
        QFETCH(QVariant, value);
        QFETCH(bool, result);
        QFETCH(QStringList, signalled);
        QFETCH(QString, name);

        Fixture f(3);
        QCOMPARE(f.model->setData(f.model->index(row), value, role), result);
        QCOMPARE(f.log->take(), signalled);
        QCOMPARE(f.list->at(1)->name(), name);
        QCOMPARE(f.model->data(f.model->index(1), 257).toString(), name);
        QVERIFY(!f.model->setData(QModelIndex(), value, role));
    }

    void setProperty_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        // By property name the change is told with an empty role list, which in Qt stands for
        // every role, where setData names role 257.
        QTest::addColumn<QStringList>("signalled");
        QTest::addColumn<QString>("name");

        QTest::newRow("current name") << 0 << "name" << QVariant("b0") << QStringList() << "b0";
        QTest::newRow("new name") << 0 << "name" << QVariant("x") << QStringList({ "data 0 []" }) << "x";
        // The property does not exist, yet the row is reported as changed; only a value equal to
        // the current one is silent.
        QTest::newRow("missing property")
            << 0 << "nothing" << QVariant(5) << QStringList({ "data 0 []" }) << "b0";
        QTest::newRow("row outside") << 3 << "name" << QVariant("x") << QStringList() << "b0";
        QTest::newRow("negative row") << -1 << "name" << QVariant("x") << QStringList() << "b0";
    }

    void setProperty()
    {
        QFETCH(int, row);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QStringList, signalled);
        QFETCH(QString, name);

        Fixture f(3);
        f.model->setProperty(row, property, value);
        QCOMPARE(f.log->take(), signalled);
        QCOMPARE(f.list->at(0)->name(), name);
    }

    void setPropertyWritesObjectValuesAlways()
    {
        Fixture f(1);
        QmlViewpointCenter viewpoint;
        // Passed as a plain QObject pointer, so the model has to find the viewpoint type by
        // itself.
        const QVariant value = QVariant::fromValue(static_cast<QObject *>(&viewpoint));
        f.model->setProperty(0, QStringLiteral("viewpoint"), value);
        QCOMPARE(f.list->at(0)->viewpoint(), viewpoint.rtViewpointImplSP());
        // The same object again is written and told again, unlike an equal name, which
        // setProperty() passes over. Hence two log entries for two calls.
        f.model->setProperty(0, QStringLiteral("viewpoint"), value);
        QCOMPARE(f.log->take(), QStringList({ "data 0 []", "data 0 []" }));
    }

    void errors()
    {
        Fixture f(1);
        QQmlEngine engine;
        // The binding needs the test for null because there is no error at first. Each read of
        // model.error makes a new wrapper, so the comparison of two reads in run() gives false.
        auto object = script(engine, f.model,
            "property string message: model.error ? model.error.message : \"\"\n"
            "function run() { return JSON.stringify([model.error === model.error, model.error.message]) }");
        QVERIFY(object);
        QVERIFY(!f.model->error());

        const auto error = std::make_shared<ErrorImpl>(ErrorImpl::CodeNetwork);
        // Errors are not compared: the same one emitted twice is told twice.
        emit f.list->errorOccurred(error);
        emit f.list->errorOccurred(error);
        QCOMPARE(f.log->take(), QStringList({ "error", "error" }));
        QCOMPARE(object->property("message").toString(), error->message());
        QCOMPARE(run(object.get()), QStringLiteral("[false,\"%1\"]").arg(error->message()));

        std::unique_ptr<QmlError> read(f.model->error());
        QVERIFY(read);
        QVERIFY(!read->parent());
        QCOMPARE(QQmlEngine::objectOwnership(read.get()), QQmlEngine::JavaScriptOwnership);
        QCOMPARE(read->code(), int(ErrorImpl::CodeNetwork));

        // A null error is told as well, so the binding runs again and falls back to the empty
        // text. The analysis models stay silent in that case.
        emit f.list->errorOccurred(nullptr);
        QCOMPARE(f.log->take(), QStringList({ "error" }));
        QVERIFY(!f.model->error());
        QCOMPARE(object->property("message").toString(), QString());
    }

    void forEach_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("result");

        // The exception ends the loop in its second pass and comes back as the result of forEach
        // instead of being thrown on, so calls is 2 of a possible 3.
        QTest::newRow("throw stops") << QByteArray(
            "var calls = 0;\n"
            "var result = model.forEach(function(element, index) {\n"
            "    ++calls; if (index === 1) throw new Error('stop at ' + element.name) });\n"
            "return JSON.stringify([calls, result instanceof Error, result.message]);")
                                     << "[2,true,\"stop at b1\"]";
        // Returning false is not a way to stop; the three elements are visited and the result is
        // undefined.
        QTest::newRow("false goes on") << QByteArray(
            "var names = [];\n"
            "var result = model.forEach(function(element) { names.push(element.name); return false });\n"
            "return JSON.stringify([names, result === undefined]);")
                                       << "[[\"b0\",\"b1\",\"b2\"],true]";
        // An argument that is not a function is ignored without an exception.
        QTest::newRow("not callable") << QByteArray(
            "return JSON.stringify([model.forEach(5) === undefined, model.forEach('f', {}) === undefined]);")
                                      << "[true,true]";
        // As with a script array, the optional second argument becomes "this", and the callback
        // gets element, index and the model itself.
        QTest::newRow("this and arguments")
            << QByteArray("var seen = []; var instance = { tag: 'me' };\n"
                          "model.forEach(function(element, index, list) {\n"
                          "    seen.push([this.tag, element.name, index, list === model]) }, instance);\n"
                          "return JSON.stringify(seen);")
            << "[[\"me\",\"b0\",0,true],[\"me\",\"b1\",1,true],[\"me\",\"b2\",2,true]]";
        // The first pass removes row 1, b1. The second pass then finds b2 at index 1, and the new
        // count of 2 ends the loop.
        QTest::newRow("count read on every pass") << QByteArray(
            "var names = [];\n"
            "model.forEach(function(element, index) { names.push(element.name); if (index === 0) "
            "model.remove(1) });\n"
            "return JSON.stringify(names);") << "[\"b0\",\"b2\"]";
    }

    void forEach()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, result);

        Fixture f(3);
        QQmlEngine engine;
        // The engine is declared before the object, so the object is destroyed while its engine
        // still exists.
        auto object = script(engine, f.model, "function run() {\n" + body + "\n}");
        QVERIFY(object);
        QCOMPARE(run(object.get()), result);
    }

    void forEachLeavesAParentlessModelToItsHolder()
    {
        auto list = std::make_shared<BookmarkListImpl>();
        list->append(bookmark(QStringLiteral("b0")));
        // Without a parent on purpose: a script engine may take ownership of a parentless object
        // handed to it by a call, and forEach passes the model to its callback.
        auto model = std::make_unique<QmlBookmarkListModel>(list, nullptr);
        ModelTesterLog::attach(model.get());
        // Turns null if anything deletes the model, so it can be checked without touching freed
        // memory.
        QPointer<QmlBookmarkListModel> watched(model.get());
        {
            QQmlEngine engine;
            auto object = script(engine, model.get(),
                "function run() { var n = 0; model.forEach(function() { ++n }); return String(n) }");
            QVERIFY(object);
            QCOMPARE(run(object.get()), QStringLiteral("1"));
            // Dropped before the collection so that the script object no longer keeps anything it
            // reached alive.
            object.reset();
            engine.collectGarbage();
            // Collected QObjects are deleted by deleteLater(), and no event loop runs here, so the
            // pending deletions are carried out by hand.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The engine collected and deleted what it owned; the model was never its own.
        QVERIFY(watched);
        // The holder is the unique_ptr above; an engine that owned the model too would lead to a
        // second deletion.
        QCOMPARE(QQmlEngine::objectOwnership(model.get()), QQmlEngine::CppOwnership);
    }
};

QTEST_MAIN(tst_BookmarkListModel)
#include "tst_bookmarklistmodel.moc"
