/*
 * Exercises a QML-facing list model over a core layer list: its roles, edits, error reporting,
 * load tracking and the lifetime of the wrapper objects it hands to scripts. A test builds a
 * fixture, changes the list through the model or behind its back through the core hooks, and
 * compares the text log of the model's signals with an exact expected sequence. Taking the log
 * also empties it, so each comparison covers what happened since the last take. Loads finish
 * through the event loop, so those tests start a load, edit the list, and only then wait for the
 * end. State held by the test hooks is shared by the tests and is reset after each one.
 */
#include "ModelChecks.h"

#include "ErrorImpl.h"
#include "LayerContentImpl.h"
#include "LayerListImpl.h"
#include "QmlError.h"
#include "QmlLayer.h"
#include "QmlLayerListModel.h"
#include "TestFactory.h"
#include "TestHooks.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

using namespace QGVImpl;

namespace {

// A model over n unknown layers l0 .. l<n-1> that the core added, none with a wrapper yet. Wrappers that the
// test's reads leave registered are deleted with the fixture.
struct Fixture
{
    // The layers go into the list before the model and the log exist, so a new fixture's log
    // starts empty and the first expected sequence of a test needs no entries for them.
    explicit Fixture(int size)
        : list(std::make_shared<LayerListImpl>())
    {
        for (int i = 0; i < size; ++i)
            list->append(layer(QStringLiteral("l%1").arg(i)));
        // The model is a child of owner, which is declared first and so destroyed last. The log
        // goes before the model it listens to.
        model = new QmlLayerListModel(list, &owner);
        ModelTesterLog::attach(model);
        log = std::make_unique<ModelLog>(
            model, &QmlLayerListModel::layerAdded, &QmlLayerListModel::layerRemoved);
    }

    ~Fixture()
    {
        // Walks made rather than the list, so that layers a test has removed or cleared are
        // reached too. outer() is null for a layer without a wrapper, and deleting null does
        // nothing.
        for (const auto &impl : made)
            delete impl->outer();
    }

    // Makes a named layer without adding it to the list, and records it for the destructor. The
    // default type -1 is the unknown kind, which is what the layerType role reads back.
    std::shared_ptr<LayerImpl> layer(const QString &name, int layerType = -1)
    {
        auto impl = TestFactory::makeLayer(layerType);
        impl->setName(name);
        made.push_back(impl);
        return impl;
    }

    QVariant read(int row, const QByteArray &role) const
    {
        // QHash::key() gives 0 for a name it doesn't find, so a misspelt role reads role 0, Qt's
        // display role. The "no such role" row of newUnknownLayer relies on that giving an invalid
        // QVariant.
        return model->data(model->index(row), model->roleNames().key(role));
    }

    QObject owner;
    std::vector<std::shared_ptr<LayerImpl>> made;
    std::shared_ptr<LayerListImpl> list;
    QmlLayerListModel *model = nullptr;
    std::unique_ptr<ModelLog> log;
};

// Each call makes a separate error object, so tests that check where an error came from compare
// its message or code.
std::shared_ptr<ErrorImpl> networkError()
{
    return std::make_shared<ErrorImpl>(ErrorImpl::CodeNetwork);
}

} // namespace

class tst_LayerListModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ModelTesterLog::install(); }

    void cleanup()
    {
        // Comes before the check because QVERIFY2 returns on failure: a held completion or a
        // pending load failure would otherwise reach the next test. take() likewise empties the
        // complaints, so they are charged to one test only.
        TestHooks::reset();
        const QStringList complaints = ModelTesterLog::take();
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
    }

    // Roles are numbered from Qt::UserRole + 1, which is 257, in the order of this list: "name" is
    // 257 and "layerOpacity", the thirteenth, is 257 + 12 = 269. Other tests use these numbers
    // directly, so a reordered role breaks them as well. Comparing whole hashes also catches an
    // extra role.
    void roleNames()
    {
        Fixture f(0);
        const QByteArrayList names = { "name", "description", "layerVisible", "canChangeVisibility",
            "loadError", "loadStatus", "layerType", "attribution", "showInLegend", "layerId", "minScale",
            "maxScale", "layerOpacity" };
        QHash<int, QByteArray> expected;
        for (int i = 0; i < names.size(); ++i)
            expected.insert(257 + i, names.at(i));
        QCOMPARE(f.model->roleNames(), expected);
    }

    void newUnknownLayer_data()
    {
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<QVariant>("value");

        QTest::newRow("name") << QByteArray("name") << QVariant(QStringLiteral("l0"));
        QTest::newRow("description") << QByteArray("description") << QVariant(QString());
        QTest::newRow("layerVisible") << QByteArray("layerVisible") << QVariant(true);
        QTest::newRow("canChangeVisibility") << QByteArray("canChangeVisibility") << QVariant(true);
        QTest::newRow("loadError") << QByteArray("loadError") << QVariant(-1);
        QTest::newRow("loadStatus") << QByteArray("loadStatus") << QVariant(3);
        QTest::newRow("layerType") << QByteArray("layerType") << QVariant(-1);
        QTest::newRow("attribution") << QByteArray("attribution") << QVariant(QString());
        QTest::newRow("showInLegend") << QByteArray("showInLegend") << QVariant(true);
        QTest::newRow("layerId") << QByteArray("layerId") << QVariant(QString());
        QTest::newRow("minScale") << QByteArray("minScale") << QVariant(0.0);
        QTest::newRow("maxScale") << QByteArray("maxScale") << QVariant(0.0);
        // The opacity is a float while the scales are doubles, and the f suffix matters because
        // the test compares types too.
        QTest::newRow("layerOpacity") << QByteArray("layerOpacity") << QVariant(1.0f);
        QTest::newRow("no such role") << QByteArray("opacity") << QVariant();
    }

    void newUnknownLayer()
    {
        QFETCH(QByteArray, role);
        QFETCH(QVariant, value);

        Fixture f(1);
        const QVariant read = f.read(0, role);
        QCOMPARE(read, value);
        // Two QVariants of different numeric types can compare equal, as 1.0 and 1.0f do, so the
        // type needs a check of its own.
        QCOMPARE(read.userType(), value.userType());
        // The wrapper made for the read is gone.
        QVERIFY(!f.list->at(0)->outer());
    }

    // Follows two wrappers: one handed to the model by append(), and one the model makes on
    // demand. The QPointers turn null if a wrapper is deleted, which is how the test notices that
    // a read or a write destroyed one that should stay.
    void wrappers()
    {
        Fixture f(1);
        QPointer<QmlLayer> appended = QmlLayerFactory::create(f.layer(QStringLiteral("a")));
        f.model->append(appended);
        QCOMPARE(f.model->get(1), appended.data());
        QCOMPARE(f.model->get(1), appended.data());
        QCOMPARE(f.read(1, "name").toString(), QStringLiteral("a"));
        QVERIFY(appended);
        QVERIFY(f.model->contains(appended));

        // A layer without wrapper: a read makes one for itself only; get() makes the one that stays.
        QCOMPARE(f.read(0, "name").toString(), QStringLiteral("l0"));
        // The write reaches the core layer although no wrapper is registered, and leaves none
        // behind, just as a read does.
        QVERIFY(f.model->setData(f.model->index(0), 5000.0, QmlLayerListModel::MinScaleRole));
        QCOMPARE(f.list->at(0)->minScale(), 5000.0);
        QVERIFY(!f.list->at(0)->outer());
        QPointer<QmlLayer> got = f.model->get(0);
        QVERIFY(got);
        QCOMPARE(f.list->at(0)->outer(), got.data());
        // Nothing in C++ deletes a wrapper made by get(): the script engine's collector may do so
        // once no script holds it. No engine runs here, so it stays registered until the fixture
        // deletes it.
        QCOMPARE(QQmlEngine::objectOwnership(got), QQmlEngine::JavaScriptOwnership);
        QCOMPARE(f.read(0, "minScale").toDouble(), 5000.0);
        // With a wrapper registered, the write must go through that same object: it stays alive,
        // shows the new name, and get() still returns it.
        f.model->setProperty(0, QStringLiteral("name"), QStringLiteral("renamed"));
        QVERIFY(got);
        QCOMPARE(got->name(), QStringLiteral("renamed"));
        QCOMPARE(f.model->get(0), got.data());
    }

    // For a layer of type 1 the model can make no wrapper. The row still counts, but get() gives
    // null, reads give an invalid QVariant, setData() returns false and setProperty() changes and
    // signals nothing.
    void layerKindWithoutWrapper()
    {
        Fixture f(0);
        // Added through the core because the model's own append() takes a wrapper, and this layer
        // has none.
        TestHooks::coreAppend(f.list, f.layer(QStringLiteral("tiled"), 1));
        f.log->take();
        QCOMPARE(f.model->count(), 1);
        QVERIFY(!f.model->get(0));
        QCOMPARE(f.read(0, "name"), QVariant());
        QVERIFY(!f.model->setData(f.model->index(0), QStringLiteral("x"), QmlLayerListModel::NameRole));
        f.model->setProperty(0, QStringLiteral("name"), QStringLiteral("x"));
        QCOMPARE(f.log->take(), QStringList());
        QCOMPARE(f.list->at(0)->name(), QStringLiteral("tiled"));
    }

    // An empty changeSignal means that the write must change nothing and signal nothing, either
    // because the value is already there or because the role is read-only (260 to 264) or unknown
    // (270). The read column holds the value and the type expected afterwards.
    void setData_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("changeSignal");
        QTest::addColumn<QVariant>("read");

        QTest::newRow("name") << 257 << QVariant("x") << QByteArray("nameChanged()") << QVariant("x");
        QTest::newRow("same name") << 257 << QVariant("l0") << QByteArray() << QVariant("l0");
        QTest::newRow("description") << 258 << QVariant("d") << QByteArray("descriptionChanged()")
                                     << QVariant("d");
        QTest::newRow("layerVisible")
            << 259 << QVariant(false) << QByteArray("visibleChanged()") << QVariant(false);
        QTest::newRow("same layerVisible") << 259 << QVariant(true) << QByteArray() << QVariant(true);
        // Some values arrive in another type and must be converted first: 0 becomes false here,
        // the string "250.5" becomes the double 250.5 for maxScale, and the double 0.5 becomes
        // 0.5f for the opacity.
        QTest::newRow("showInLegend")
            << 265 << QVariant(0) << QByteArray("showInLegendChanged()") << QVariant(false);
        QTest::newRow("layerId") << 266 << QVariant("id") << QByteArray("layerIdChanged()") << QVariant("id");
        QTest::newRow("minScale") << 267 << QVariant(5000) << QByteArray("minScaleChanged()")
                                  << QVariant(5000.0);
        QTest::newRow("same minScale") << 267 << QVariant(0.0) << QByteArray() << QVariant(0.0);
        QTest::newRow("maxScale") << 268 << QVariant("250.5") << QByteArray("maxScaleChanged()")
                                  << QVariant(250.5);
        QTest::newRow("layerOpacity")
            << 269 << QVariant(0.5) << QByteArray("opacityChanged()") << QVariant(0.5f);
        // The int 1 converts to 1.0f, which is the opacity already set, so the comparison for a
        // change has to come after the conversion.
        QTest::newRow("same layerOpacity") << 269 << QVariant(1) << QByteArray() << QVariant(1.0f);
        QTest::newRow("canChangeVisibility") << 260 << QVariant(false) << QByteArray() << QVariant(true);
        QTest::newRow("loadError") << 261 << QVariant(7) << QByteArray() << QVariant(-1);
        QTest::newRow("loadStatus") << 262 << QVariant(0) << QByteArray() << QVariant(3);
        QTest::newRow("layerType") << 263 << QVariant(5) << QByteArray() << QVariant(-1);
        QTest::newRow("attribution") << 264 << QVariant("a") << QByteArray() << QVariant(QString());
        QTest::newRow("no such role") << 270 << QVariant("a") << QByteArray() << QVariant();
    }

    void setData()
    {
        QFETCH(int, role);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, changeSignal);
        QFETCH(QVariant, read);

        Fixture f(2);
        // get() registers a wrapper that stays, giving the spy an object whose change signal it
        // can watch.
        QPointer<QmlLayer> layer = f.model->get(0);
        QVERIFY(layer);
        std::unique_ptr<QSignalSpy> spy;
        // The leading "2" is the code that Qt's SIGNAL() macro puts before a signature. It is
        // added by hand because the signature comes from the table.
        if (!changeSignal.isEmpty())
            spy = std::make_unique<QSignalSpy>(layer.data(), QByteArray("2" + changeSignal).constData());

        // True is expected in every row, also for read-only and unknown roles, so the result
        // doesn't tell whether anything changed. Only the invalid index at the end is refused.
        QVERIFY(f.model->setData(f.model->index(0), value, role));
        // One write gives one dataChanged naming just its role: for role 257 the log holds "data 0
        // [257]". A second entry would mean that both the wrapper's signal and the write itself
        // were forwarded.
        QCOMPARE(f.log->take(),
            changeSignal.isEmpty() ? QStringList()
                                   : QStringList({ QStringLiteral("data 0 [%1]").arg(role) }));
        if (spy)
            QCOMPARE(spy->count(), 1);
        const QVariant now = f.model->data(f.model->index(0), role);
        QCOMPARE(now, read);
        QCOMPARE(now.userType(), read.userType());
        QVERIFY(layer);
        QVERIFY(!f.model->setData(QModelIndex(), value, role));
    }

    // The same error reported twice signals twice, since each report is an event of its own. A
    // null error clears what error() returns but signals nothing, so a handler of the signal finds
    // an error to read.
    void errorSignalOnlyForAnError()
    {
        Fixture f(1);
        const auto error = networkError();
        emit f.list->errorOccurred(error);
        emit f.list->errorOccurred(error);
        QCOMPARE(f.log->take(), QStringList({ "error", "error" }));
        // error() returns a new object without a parent, so the caller has to delete it.
        std::unique_ptr<QmlError> read(f.model->error());
        QVERIFY(read && !read->parent());
        QCOMPARE(read->message(), error->message());

        emit f.list->errorOccurred(nullptr);
        QCOMPARE(f.log->take(), QStringList());
        QVERIFY(!f.model->error());
    }

    void loadWatch_data()
    {
        QTest::addColumn<bool>("throughModel");
        QTest::newRow("appended with its wrapper") << true;
        QTest::newRow("added by the core") << false;
    }

    // A layer that is already loading when it joins the list must have its end of loading reported
    // by the model, whichever way it was added. Three ends are followed: a failure, another
    // layer's success, and a retry of the first.
    void loadWatch()
    {
        QFETCH(bool, throughModel);

        Fixture f(1);
        const auto add = [&](const std::shared_ptr<LayerImpl> &impl) {
            if (throughModel)
                f.model->append(QmlLayerFactory::create(impl));
            else
                TestHooks::coreAppend(f.list, impl);
        };

        const auto error = networkError();
        const auto failing = f.layer(QStringLiteral("failing"));
        // The failure applies to the next load that starts, so it must be set before load(). The
        // second layer's load is then unaffected and succeeds.
        TestHooks::failNextLoad(error);
        failing->load();
        add(failing);
        QCOMPARE(f.log->take(), QStringList({ "+rows 1..1", "added 1", "count" }));
        // Created after the layer is added and still in time, because the load ends only once
        // wait() runs the event loop.
        QSignalSpy failed(failing.get(), &LoadableImpl::doneLoading);
        QVERIFY(failed.wait());
        // The error comes before the row's change. The empty role list means that every role of
        // the row may have changed.
        QCOMPARE(f.log->take(), QStringList({ "error", "data 1 []" }));
        std::unique_ptr<QmlError> modelError(f.model->error());
        QVERIFY(modelError);
        QCOMPARE(modelError->message(), error->message());
        QCOMPARE(f.read(1, "loadError").toInt(), int(ErrorImpl::CodeNetwork));
        // The status reads 3 for a layer not yet loaded, 2 after a failed load and 0 after a good
        // one.
        QCOMPARE(f.read(1, "loadStatus").toInt(), 2);

        const auto loading = f.layer(QStringLiteral("loading"));
        loading->load();
        add(loading);
        f.log->take();
        QSignalSpy loaded(loading.get(), &LoadableImpl::doneLoading);
        QVERIFY(loaded.wait());
        QCOMPARE(f.log->take(), QStringList({ "data 2 []" }));
        // The other layer's success has cleared the model's error without an "error" entry in the
        // log.
        QVERIFY(!f.model->error());
        QCOMPARE(f.read(2, "loadStatus").toInt(), 0);
        QCOMPARE(f.read(2, "loadError").toInt(), -1);

        // The watch stays for every later end of loading.
        failing->retryLoad();
        QVERIFY(failed.wait());
        QCOMPARE(f.log->take(), QStringList({ "data 1 []" }));
        QCOMPARE(f.read(1, "loadStatus").toInt(), 0);
        QCOMPARE(f.read(1, "loadError").toInt(), -1);
    }

    // The signalled column gives what must be logged when the load ends after the edit. A layer
    // still in the list reports the row it has then, which is 1 in these cases. One that has left
    // reports no row, but its failure still reaches the model as an error.
    void loadWatchFollowsTheRow_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QStringList>("signalled");

        QTest::newRow("pushed down by an insert") << "insert" << false << QStringList({ "data 1 []" });
        QTest::newRow("pushed down by a core insert")
            << "core insert" << true << QStringList({ "error", "data 1 []" });
        QTest::newRow("moved") << "move" << false << QStringList({ "data 1 []" });
        QTest::newRow("removed") << "remove" << true << QStringList({ "error" });
        QTest::newRow("removed by the core") << "core remove" << false << QStringList();
        QTest::newRow("cleared") << "clear" << true << QStringList({ "error" });
    }

    void loadWatchFollowsTheRow()
    {
        QFETCH(QString, edit);
        QFETCH(bool, fails);
        QFETCH(QStringList, signalled);

        Fixture f(0);
        // Holding the completion keeps the load unfinished until the edit is done. Without it the
        // load could end while the layer is still at its first row.
        TestHooks::holdCompletions();
        const auto watched = f.layer(QStringLiteral("watched"));
        if (fails)
            TestHooks::failNextLoad(networkError());
        watched->load();
        f.model->append(QmlLayerFactory::create(watched));
        // A second, idle layer gives move(0, 1) a place to go: the watched layer ends at row 1.
        // After an insert at 0 the rows are new, watched, other, so it is at row 1 again.
        f.model->append(QmlLayerFactory::create(f.layer(QStringLiteral("other"))));

        if (edit == QLatin1String("insert"))
            f.model->insert(0, QmlLayerFactory::create(f.layer(QStringLiteral("new"))));
        else if (edit == QLatin1String("core insert"))
            TestHooks::coreInsert(f.list, 0, f.layer(QStringLiteral("new")));
        else if (edit == QLatin1String("move"))
            f.model->move(0, 1);
        else if (edit == QLatin1String("remove"))
            f.model->remove(0);
        else if (edit == QLatin1String("core remove"))
            TestHooks::coreRemoveAt(f.list, 0);
        else if (edit == QLatin1String("clear"))
            f.model->clear();
        // Drops the entries of the edit itself, leaving only what the end of the load causes.
        f.log->take();

        QSignalSpy done(watched.get(), &LoadableImpl::doneLoading);
        TestHooks::releaseCompletions();
        QVERIFY(done.wait());
        QCOMPARE(f.log->take(), signalled);
    }

    // The layer is moved up and back while it loads. If a move counted as a removal and a new
    // insertion, a further watch could be added each time and the row's change would be logged
    // more than once.
    void moveAddsNoWatch()
    {
        Fixture f(1);
        TestHooks::holdCompletions();
        const auto watched = f.layer(QStringLiteral("watched"));
        watched->load();
        f.model->append(QmlLayerFactory::create(watched));
        f.model->move(1, 0);
        f.model->move(0, 1);
        // Qt counts a move's destination before the row is taken out. Moving row 0 to row 1 is
        // therefore logged as "before 2", while moving row 1 to row 0 is "before 0".
        QCOMPARE(f.log->take(),
            QStringList({ "+rows 1..1", "added 1", "count", "move 1..1 before 0", "move 0..0 before 2" }));
        QSignalSpy done(watched.get(), &LoadableImpl::doneLoading);
        TestHooks::releaseCompletions();
        QVERIFY(done.wait());
        QCOMPARE(f.log->take(), QStringList({ "data 1 []" }));
    }

    // Checks from a script that forEach() passes the same objects that get() returns, using ===,
    // and that contains() recognises them. The result travels as JSON so that one string covers
    // names, identity and order.
    void script()
    {
        Fixture f(2);
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("model"), f.model);
        QQmlComponent component(&engine);
        component.setData(
            "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0 as Terrik\nQtObject {\n"
            "function run() {\n"
            "    var seen = [];\n"
            "    model.forEach(function(layer, index) {\n"
            "        seen.push([layer.name, layer === model.get(index), model.contains(layer)]) });\n"
            "    return JSON.stringify(seen);\n"
            "}\n}",
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QVariant result;
        // A QML function without type annotations returns a QVariant to C++, so the return
        // argument must be declared as one, or the call isn't matched.
        QMetaObject::invokeMethod(object.get(), "run", Q_RETURN_ARG(QVariant, result));
        QCOMPARE(result.toString(), QStringLiteral("[[\"l0\",true,true],[\"l1\",true,true]]"));
    }

    // The collector lets go of a wrapper no script holds, and its deletion waits for the event loop: a read
    // before then gets a new wrapper, where the waiting one would reach scripts as null.
    void collectedWrapperIsReplaced()
    {
        Fixture f(1);
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("model"), f.model);
        QQmlComponent component(&engine);
        // touch() returns only the name, so no script reference to the wrapper outlives the call.
        // read() turns a null layer into the text 'null', which keeps that case apart from a
        // script error.
        component.setData("import QtQml 2.15\nQtObject {\n"
                          "function touch() { return model.get(0).name }\n"
                          "function read() { var layer = model.get(0); return layer ? layer.name : 'null' }\n"
                          "}",
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QVariant result;
        QMetaObject::invokeMethod(object.get(), "touch", Q_RETURN_ARG(QVariant, result));
        QCOMPARE(result.toString(), QStringLiteral("l0"));
        // The wrapper is still registered here, after the script has let go of it. The QPointer
        // later shows when it is really deleted.
        const QPointer<QObject> first = f.list->at(0)->outer();
        engine.collectGarbage();
        QMetaObject::invokeMethod(object.get(), "read", Q_RETURN_ARG(QVariant, result));
        QCOMPARE(result.toString(), QStringLiteral("l0"));
        QVERIFY(f.list->at(0)->outer() != first.data());
        // Deferred deletions have to be asked for by type here, since no event loop is running to
        // carry them out. Once the old wrapper is gone, the new one must still be registered: the
        // old one's destruction may not clear its successor's entry.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        QVERIFY(f.list->at(0)->outer());
    }
};

QTEST_MAIN(tst_LayerListModel)
#include "tst_layerlistmodel.moc"
