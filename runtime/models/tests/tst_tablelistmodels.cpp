/*
 * Checks the two list models over feature tables and feature collection tables by comparing the
 * exact sequence of signals they send. TablesFixture puts every table into both core lists, so one
 * table can be watched through both models at once. A test adds tables, empties the logs with
 * take(), acts, and then compares the new log lines. The checks also follow the single wrapper a
 * table may have: a call that needs none afterwards must leave outer() null, and both models must
 * return the same one.
 */
#include "ModelChecks.h"

#include "ErrorImpl.h"
#include "FeatureCollectionTableImpl.h"
#include "FeatureCollectionTableListImpl.h"
#include "FeatureTableListImpl.h"
#include "QmlError.h"
#include "QmlFeatureCollectionTable.h"
#include "QmlFeatureCollectionTableListModel.h"
#include "QmlFeatureTableListModel.h"
#include "TestHooks.h"

#include <QPointer>
#include <QTest>

#include <memory>

using namespace QGVImpl;

namespace {

std::shared_ptr<FeatureCollectionTableImpl> collectionTable(const QString &title)
{
    auto table = std::make_shared<FeatureCollectionTableImpl>();
    table->setTitle(title);
    return table;
}

// Both table models over the same kind of tables (collection tables are feature tables too), with Qt's model
// tester and a log of their signals. Wrappers the test leaves registered go with the fixture.
struct TablesFixture
{
    // Builds both models before any table exists, so later additions reach them as signals. The
    // logs come last because they need the finished models.
    TablesFixture()
        : tables(std::make_shared<FeatureTableListImpl>())
        , collectionTables(std::make_shared<FeatureCollectionTableListImpl>())
    {
        tableModel = new QmlFeatureTableListModel(tables, &owner);
        collectionModel = new QmlFeatureCollectionTableListModel(collectionTables, &owner);
        ModelTesterLog::attach(tableModel);
        ModelTesterLog::attach(collectionModel);
        tableLog = std::make_unique<ModelLog>(tableModel, &QmlFeatureTableListModel::featureTableAdded,
            &QmlFeatureTableListModel::featureTableRemoved);
        collectionLog = std::make_unique<ModelLog>(collectionModel,
            &QmlFeatureCollectionTableListModel::featureCollectionTableAdded,
            &QmlFeatureCollectionTableListModel::featureCollectionTableRemoved);
    }

    ~TablesFixture()
    {
        // The wrappers have no engine here to collect them. A table that never got one, or whose
        // wrapper is gone, gives null, which delete accepts.
        for (const auto &table : made)
            delete table->outer();
    }

    // A table in both lists, added by the core.
    std::shared_ptr<FeatureCollectionTableImpl> add(const QString &title)
    {
        auto table = collectionTable(title);
        made.push_back(table);
        // The first list takes base class pointers, so the table is cast up; both lists then share
        // one table object.
        TestHooks::coreAppend(tables, std::static_pointer_cast<FeatureTableImpl>(table));
        TestHooks::coreAppend(collectionTables, table);
        return table;
    }

    // Declared first and so destroyed last: the logs go before the models they listen to, which
    // are children of this object.
    QObject owner;
    // Holds on to each table even after a test removes it from the lists, so the destructor can
    // still reach its wrapper.
    std::vector<std::shared_ptr<FeatureCollectionTableImpl>> made;
    std::shared_ptr<FeatureTableListImpl> tables;
    std::shared_ptr<FeatureCollectionTableListImpl> collectionTables;
    QmlFeatureTableListModel *tableModel = nullptr;
    QmlFeatureCollectionTableListModel *collectionModel = nullptr;
    std::unique_ptr<ModelLog> tableLog;
    std::unique_ptr<ModelLog> collectionLog;
};

} // namespace

class tst_TableListModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ModelTesterLog::install(); }

    void cleanup()
    {
        // Resets the hooks before the check, since a failed check returns and would carry them,
        // such as a pending load failure, into the next test.
        TestHooks::reset();
        const QStringList complaints = ModelTesterLog::take();
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
    }

    void roleNames()
    {
        TablesFixture f;
        // Compares the whole hash, so an added, missing or renumbered role fails. The numbers
        // start at Qt::UserRole + 1, which is 257, and the tests below use them directly.
        QCOMPARE(f.tableModel->roleNames(),
            (QHash<int, QByteArray>(
                { { 257, "name" }, { 258, "geometryType" }, { 259, "hasGeometry" }, { 260, "editable" },
                    { 261, "numberOfFeatures" }, { 262, "loadError" }, { 263, "loadStatus" } })));
        QCOMPARE(f.collectionModel->roleNames(), (QHash<int, QByteArray>({ { 257, "title" } })));
    }

    // Rows borrow the table's one wrapper: one that exists stays, one made for the call goes with it.
    void wrappers()
    {
        TablesFixture f;
        f.add(QStringLiteral("t0"));
        f.add(QStringLiteral("t1"));
        // Drops the lines that adding the tables caused, so later comparisons see only what the
        // tested call does.
        f.tableLog->take();
        f.collectionLog->take();

        // Role 262 is the load error, and -1 stands for none. The read must not leave a wrapper
        // behind, which the outer() checks show.
        QCOMPARE(f.tableModel->data(f.tableModel->index(0), 262), QVariant(-1));
        QCOMPARE(f.collectionModel->data(f.collectionModel->index(1), 257), QVariant(QStringLiteral("t1")));
        QVERIFY(!f.made[0]->outer());
        QVERIFY(!f.made[1]->outer());

        QmlFeatureTable *table = f.tableModel->get(0);
        QVERIFY(table);
        QCOMPARE(f.tableModel->get(0), table);
        // JavaScript ownership lets the engine collect the wrapper once no script refers to it, so
        // C++ code must not hold the plain pointer for long.
        QCOMPARE(QQmlEngine::objectOwnership(table), QQmlEngine::JavaScriptOwnership);
        // The same table through the other model: still its one wrapper.
        QCOMPARE(f.collectionModel->get(0), table);
        QVERIFY(!f.tableModel->get(-1));
        QVERIFY(!f.tableModel->get(2));
        QVERIFY(!f.collectionModel->get(2));

        // Watches the existing wrapper during a data() call, which must not delete a wrapper it
        // did not make.
        QPointer<QmlFeatureTable> watched(table);
        QCOMPARE(f.collectionModel->data(f.collectionModel->index(0), 257), QVariant(QStringLiteral("t0")));
        QVERIFY(watched);
    }

    void tableRowsAreNotWritable()
    {
        TablesFixture f;
        f.add(QStringLiteral("t0"));
        f.tableLog->take();
        // Goes one past the last role, 263, so that an unknown role is refused as well.
        for (int role = 257; role <= 264; ++role)
            QVERIFY(!f.tableModel->setData(f.tableModel->index(0), QStringLiteral("x"), role));
        QCOMPARE(f.tableLog->take(), QStringList());
        // setProperty() goes by property name and not by role, so it can change a table whose
        // roles refuse writes. The empty role list in the log means that any role of the row may
        // have changed.
        f.tableModel->setProperty(0, QStringLiteral("displayName"), QStringLiteral("Shown"));
        QCOMPARE(f.tableLog->take(), QStringList({ "data 0 []" }));
        QCOMPARE(f.made[0]->displayName(), QStringLiteral("Shown"));
        QVERIFY(!f.made[0]->outer());
    }

    void collectionTitle()
    {
        TablesFixture f;
        f.add(QStringLiteral("t0"));
        f.collectionLog->take();
        // Writing the title it already has returns true but logs nothing; only the real change
        // below is told, with its role 257.
        QVERIFY(f.collectionModel->setData(f.collectionModel->index(0), QStringLiteral("t0"), 257));
        QCOMPARE(f.collectionLog->take(), QStringList());
        QVERIFY(f.collectionModel->setData(f.collectionModel->index(0), QStringLiteral("renamed"), 257));
        QCOMPARE(f.collectionLog->take(), QStringList({ "data 0 [257]" }));
        QCOMPARE(f.made[0]->title(), QStringLiteral("renamed"));
        QVERIFY(!f.made[0]->outer());
    }

    void fullEdits()
    {
        TablesFixture f;
        for (int i = 0; i < 3; ++i)
            f.add(QStringLiteral("t%1").arg(i));
        f.tableLog->take();
        f.collectionLog->take();
        // Lives on the stack and is not in the fixture's list of made tables, so the fixture does
        // not delete it a second time.
        QmlFeatureCollectionTable extra(collectionTable(QStringLiteral("extra")), nullptr);
        f.collectionModel->insert(1, &extra);
        QVERIFY(f.collectionModel->contains(&extra));
        // The collection list now runs t0, extra, t1, t2, and the move turns it into extra, t0,
        // t1, t2. Removing two rows from 0 then leaves t1 and t2 for clear().
        f.collectionModel->move(1, 0);
        QCOMPARE(f.collectionTables->at(0), extra.rtFeatureCollectionTableImplSP());
        QVERIFY(f.tableModel->removeRows(1, 2));
        f.collectionModel->remove(0, 2);
        f.collectionModel->clear();
        QCOMPARE(f.collectionModel->count(), 0);
        QCOMPARE(f.tableModel->count(), 1);
        // A removal of several rows sends one row signal, but one "removed" per table. remove(0,
        // 2) repeats index 0, as the next table slides into the gap, while clear() counts down
        // from the end: 1, then 0. A move changes no count and tells none.
        QCOMPARE(f.collectionLog->take(),
            QStringList({ "+rows 1..1", "added 1", "count", "move 1..1 before 0", "-rows 0..1", "removed 0",
                "removed 0", "count", "-rows 0..1", "removed 1", "removed 0", "count" }));
        QCOMPARE(f.tableLog->take(), QStringList({ "-rows 1..2", "removed 1", "removed 1", "count" }));
    }

    // A table that joins while not loaded is watched: its end of loading refreshes its row and sets the
    // error; only the table model announces a cleared error.
    void loadWatch_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("loads") << false;
        QTest::newRow("fails") << true;
    }

    void loadWatch()
    {
        QFETCH(bool, fails);
        TablesFixture f;
        auto table = f.add(QStringLiteral("t0"));
        f.tableLog->take();
        f.collectionLog->take();
        auto failure = std::make_shared<ErrorImpl>(ErrorImpl::CodeFileNotFound);
        // Makes the coming load end with this error; without it the load succeeds.
        if (fails)
            TestHooks::failNextLoad(failure);
        table->load();
        // Loading ends asynchronously, so both the status before the start and the one during it
        // have to be waited out.
        QTRY_VERIFY(table->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoading
            && table->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusNotLoaded);
        // The error comes before the row refresh, so a handler of the row change already finds the
        // new error. The table is in both lists, so a single load drives both logs.
        QCOMPARE(f.tableLog->take(), QStringList({ "error", "data 0 []" }));
        QCOMPARE(f.collectionLog->take(),
            fails ? QStringList({ "error", "data 0 []" }) : QStringList({ "data 0 []" }));
        // error() hands out a wrapper that the caller has to delete, hence the unique pointers. It
        // is null when the load succeeded.
        std::unique_ptr<QmlError> tableError(f.tableModel->error());
        std::unique_ptr<QmlError> collectionError(f.collectionModel->error());
        QCOMPARE(bool(tableError), fails);
        QCOMPARE(bool(collectionError), fails);
        QCOMPARE(f.tableModel->data(f.tableModel->index(0), 262),
            QVariant(fails ? int(ErrorImpl::CodeFileNotFound) : -1));
        QCOMPARE(f.tableModel->data(f.tableModel->index(0), 263).toInt(),
            int(fails ? Qelvo::TerrikRuntime::LoadStatus::LoadStatusFailedToLoad
                      : Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded));
        // Without a parent the wrapper has no second owner that could delete it as well.
        if (fails)
            QVERIFY(!collectionError->parent());
    }
};

QTEST_MAIN(tst_TableListModels)
#include "tst_tablelistmodels.moc"
