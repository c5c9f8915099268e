/*
 * Checks the list models that show analyses and analysis overlays to QML against the core lists
 * beneath them. A test fills a core list, builds a model over it, then acts on the model or emits
 * a core signal, and compares the rows, the wrappers and the logged model signals with what is
 * expected. Much of it concerns wrapper identity and lifetime: one wrapper for a core object, who
 * deletes it, and which thread it lives in. Qt's model tester is attached in several tests, and
 * its complaints are collected after each test.
 */
#include "ModelChecks.h"

#include "AnalysisImpl.h"
#include "AnalysisListImpl.h"
#include "AnalysisOverlayImpl.h"
#include "AnalysisOverlayListImpl.h"
#include "ErrorImpl.h"
#include "LocationLineOfSightImpl.h"
#include "LocationViewshedImpl.h"
#include "QmlAnalysis.h"
#include "QmlAnalysisFactory.h"
#include "QmlAnalysisListModel.h"
#include "QmlAnalysisOverlay.h"
#include "QmlAnalysisOverlayListModel.h"
#include "QmlError.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <QThread>

#include <memory>

using namespace QGVImpl;

namespace {

// The analyses of an overlay: a viewshed, a line of sight, and one of a kind no wrapper has.
struct AnalysesFixture
{
    // The tests address rows by position: 0 is the viewshed, 1 the line of sight, 2 the kind
    // without a wrapper. The list is filled before the model exists, so the log holds nothing from
    // the set-up.
    AnalysesFixture()
        : list(std::make_shared<AnalysisListImpl>())
    {
        list->append(std::make_shared<LocationViewshedImpl>());
        list->append(std::make_shared<LocationLineOfSightImpl>());
        list->append(std::make_shared<AnalysisImpl>(Qelvo::TerrikRuntime::AnalysisType::AnalysisTypeUnknown));
        model = new QmlAnalysisListModel(list, &owner);
        ModelTesterLog::attach(model);
        log = std::make_unique<ModelLog>(
            model, &QmlAnalysisListModel::analysisAdded, &QmlAnalysisListModel::analysisRemoved);
    }

    // The wrappers of the analyses are deleted here by hand, while the list can still name them. A
    // core object that never got a wrapper has a null outer(), and deleting null does nothing.
    ~AnalysesFixture()
    {
        for (const auto &analysis : list->elements())
            delete analysis->outer();
    }

    // Declared first and so destroyed last: it deletes the model, its child, after the log is
    // gone. The model pointer below owns nothing.
    QObject owner;
    std::shared_ptr<AnalysisListImpl> list;
    QmlAnalysisListModel *model = nullptr;
    std::unique_ptr<ModelLog> log;
};

std::shared_ptr<AnalysisOverlayListImpl> overlayList(int size)
{
    auto list = std::make_shared<AnalysisOverlayListImpl>();
    for (int i = 0; i < size; ++i)
        list->append(std::make_shared<AnalysisOverlayImpl>());
    return list;
}

} // namespace

class tst_AnalysisListModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ModelTesterLog::install(); }

    // QtTest runs this after each test function and each data row, so a complaint is reported with
    // the row that caused it.
    void cleanup()
    {
        const QStringList complaints = ModelTesterLog::take();
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
    }

    void registeredUncreatable_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("analyses") << QByteArray("AnalysisListModel");
        QTest::newRow("overlays") << QByteArray("AnalysisOverlayListModel");
    }

    void registeredUncreatable()
    {
        QFETCH(QByteArray, name);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import Qelvo.TerrikRuntime 100.2\n" + name + " {}", QUrl());
        // A type registered as uncreatable gives a null object, and the reason is found only in
        // the component's error string.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(!object);
        QVERIFY2(component.errorString().contains("The Terrik type " + name + " is not creatable"),
            qPrintable(component.errorString()));
    }

    // Rows read and write through the one wrapper get() gives, which stays alive.
    void analysisRowsUseTheOneWrapper()
    {
        AnalysesFixture f;
        QCOMPARE(f.model->roleNames(),
            (QHash<int, QByteArray>({ { 257, "analysisVisible" }, { 258, "analysisType" } })));
        QCOMPARE(f.model->data(f.model->index(1), 258), QVariant(2));
        QmlAnalysis *sight = f.model->get(1);
        QVERIFY(sight);
        QCOMPARE(f.model->get(1), sight);
        QPointer<QmlAnalysis> watched(sight);
        // Three writes follow but one signal is expected. The first turns visible from true to
        // false; the write of 4 to role 258 answers true yet leaves the type at 2; the last
        // repeats false, so nothing changes.
        QVERIFY(f.model->setData(f.model->index(1), false, 257));
        QVERIFY(watched);
        QVERIFY(!sight->visible());
        QVERIFY(f.model->setData(f.model->index(1), 4, 258));
        QVERIFY(f.model->setData(f.model->index(1), false, 257));
        QCOMPARE(f.log->take(), QStringList({ "data 1 [257]" }));
        QCOMPARE(f.model->data(f.model->index(1), 258), QVariant(2));

        // The viewshed's wrapper, made by reading its row, is the one get() gives afterwards.
        QCOMPARE(f.model->data(f.model->index(0), 257), QVariant(true));
        QmlAnalysis *viewshed = qobject_cast<QmlAnalysis *>(f.list->at(0)->outer());
        QVERIFY(viewshed);
        QCOMPARE(f.model->get(0), viewshed);
        // Writing by property name is told without roles, which in Qt means that any role of the
        // row may have changed, unlike the "[257]" of a write by role.
        f.model->setProperty(0, QStringLiteral("visible"), false);
        QCOMPARE(f.log->take(), QStringList({ "data 0 []" }));
        QVERIFY(!f.list->at(0)->visible());

        // A kind without a wrapper.
        QVERIFY(!f.model->get(2));
        QVERIFY(!f.model->data(f.model->index(2), 257).isValid());
        QVERIFY(!f.model->setData(f.model->index(2), false, 257));
    }

    void indexOf()
    {
        AnalysesFixture f;
        QCOMPARE(f.model->indexOf(f.model->get(1)), 1);
        // This wrapper's analysis is in no list, so the expected index is -1. It belongs to the
        // test, which deletes it.
        QmlAnalysis *outside = QmlAnalysisFactory::create(std::make_shared<LocationViewshedImpl>());
        QCOMPARE(f.model->indexOf(outside), -1);
        delete outside;
        QCOMPARE(f.model->indexOf(nullptr), -1);
        QObject owner;
        QmlAnalysisListModel empty(nullptr, &owner);
        QCOMPARE(empty.indexOf(f.model->get(0)), -1);
    }

    void errorOnlyForAnError_data()
    {
        QTest::addColumn<bool>("overlays");
        QTest::newRow("analyses") << false;
        QTest::newRow("overlays") << true;
    }

    void errorOnlyForAnError()
    {
        QFETCH(bool, overlays);
        QObject owner;
        std::shared_ptr<ObjectImpl> core;
        QmlListModel *model = nullptr;
        if (overlays) {
            auto list = overlayList(0);
            core = list;
            model = new QmlAnalysisOverlayListModel(list, &owner);
        } else {
            auto list = std::make_shared<AnalysisListImpl>();
            core = list;
            model = new QmlAnalysisListModel(list, &owner);
        }
        int changes = 0;
        connect(model, &QmlListModel::errorChanged, [&changes] { ++changes; });
        // With no error before, a null error changes nothing and is not told.
        emit core->errorOccurred(nullptr);
        QCOMPARE(changes, 0);
        emit core->errorOccurred(std::make_shared<ErrorImpl>(ErrorImpl::CodeNetwork));
        QCOMPARE(changes, 1);
        // Reading the property makes a new parentless QmlError each time, so the two pointers
        // differ and the test must free both.
        const QVariant first = model->property("error");
        const QVariant second = model->property("error");
        std::unique_ptr<QmlError> a(first.value<QmlError *>());
        std::unique_ptr<QmlError> b(second.value<QmlError *>());
        QVERIFY(a && b && a.get() != b.get());
        QVERIFY(!a->parent());
        emit core->errorOccurred(nullptr);
        // Clearing is silent: the count stays 1 although the next read of the property gives null.
        QCOMPARE(changes, 1);
        QVERIFY(!model->property("error").value<QmlError *>());
    }

    // A wrapper the overlay model makes is its child, not the script engine's; a declared one keeps its
    // owner.
    void overlayWrappersBelongToTheModel()
    {
        auto list = overlayList(2);
        // On the heap, because its deletion in mid-test is what ends the model and the wrapper the
        // model made.
        auto *owner = new QObject;
        auto *model = new QmlAnalysisOverlayListModel(list, owner);
        ModelTesterLog::attach(model);
        ModelLog log(model, &QmlAnalysisOverlayListModel::analysisOverlayAdded,
            &QmlAnalysisOverlayListModel::analysisOverlayRemoved);
        QmlAnalysisOverlay *made = model->get(0);
        QVERIFY(made);
        QCOMPARE(made->parent(), model);
        QCOMPARE(QQmlEngine::objectOwnership(made), QQmlEngine::CppOwnership);
        QCOMPARE(model->get(0), made);
        QVERIFY(model->setData(model->index(0), false, 257));
        QVERIFY(!list->at(0)->visible());
        QCOMPARE(model->data(model->index(0), 257), QVariant(false));

        // On the stack and without a parent: were the model to adopt it, deleting the owner would
        // delete an object that was never allocated on the heap.
        QmlAnalysisOverlay declared;
        model->append(&declared);
        QCOMPARE(model->get(2), &declared);
        QCOMPARE(model->indexOf(&declared), 2);
        QVERIFY(!declared.parent());
        QCOMPARE(log.take(), QStringList({ "data 0 [257]", "+rows 2..2", "added 2", "count" }));

        QPointer<QmlAnalysisOverlay> watched(made);
        // The chain is owner, model, made wrapper. The core overlay survives in the list, and its
        // outer() must be cleared rather than left dangling.
        delete owner;
        QVERIFY(!watched);
        QVERIFY(!list->at(0)->outer());
    }

    void overlayWrapperMadeInAnotherThread()
    {
        auto list = overlayList(1);
        QObject owner;
        auto *model = new QmlAnalysisOverlayListModel(list, &owner);
        QmlAnalysisOverlay *made = nullptr;
        QThread *worker = QThread::create([&] { made = model->get(0); });
        worker->start();
        // wait() blocks without running this thread's event loop, so anything the worker queued
        // for the model's thread is still undelivered at the checks below.
        QVERIFY(worker->wait(10000));
        delete worker;
        QVERIFY(made);
        // The wrapper must live in the model's thread although the worker created it, since Qt
        // refuses a parent from another thread.
        QCOMPARE(made->thread(), model->thread());
        QVERIFY(!made->parent());
        // Registered already: no second wrapper before the parent arrives.
        QCOMPARE(model->get(0), made);
        // QTRY_COMPARE runs the event loop, which lets the queued parenting happen.
        QTRY_COMPARE(made->parent(), model);
    }
};

QTEST_MAIN(tst_AnalysisListModels)
#include "tst_analysislistmodels.moc"
