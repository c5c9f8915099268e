/*
 * Checks the graphics and graphics overlay list models, comparing the signals they send and the
 * values they give back with the state of the core lists beneath them. A test builds a fixture
 * that fills a core list, puts a model over it and attaches a log, then edits through the model.
 * The log turns signals into short strings, and taking them empties it, so each comparison covers
 * what happened since the last one. Role numbers are often written out, which pins their values as
 * well as their behaviour. Complaints from the model tester are gathered separately and fail the
 * test once it has ended.
 */
#include "ModelChecks.h"

#include "AttributeListImpl.h"
#include "ErrorImpl.h"
#include "GraphicImpl.h"
#include "GraphicsOverlayImpl.h"
#include "QmlAttributeListModel.h"
#include "QmlGraphic.h"
#include "QmlGraphicListModel.h"
#include "QmlGraphicsOverlay.h"
#include "QmlGraphicsOverlayListModel.h"

#include <QColor>
#include <QJsonObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>

#include <memory>

using namespace QGVImpl;

namespace {

// The z-index tells rows apart, and the "kind" attribute gives the attributes role something to
// read; graphicAttributesRole relies on its value being "tree".
std::shared_ptr<GraphicImpl> graphicWithZ(int zIndex)
{
    auto graphic = std::make_shared<GraphicImpl>();
    graphic->setZIndex(zIndex);
    graphic->attributes()->insertAttribute(QStringLiteral("kind"), QStringLiteral("tree"));
    return graphic;
}

// The graphics of one overlay, g0 .. g<n-1> with z-index 0 .. n-1, with Qt's model tester and a signal log.
struct GraphicsFixture
{
    explicit GraphicsFixture(int size)
        : overlay(GraphicsOverlayImpl::create())
    {
        for (int i = 0; i < size; ++i)
            overlay->graphics()->append(graphicWithZ(i));
        // The model comes after the graphics, so it starts over a filled list, and filling that
        // list leaves nothing in the log.
        model = new QmlGraphicListModel(overlay->graphics(), &owner);
        ModelTesterLog::attach(model);
        log = std::make_unique<ModelLog>(
            model, &QmlGraphicListModel::graphicAdded, &QmlGraphicListModel::graphicRemoved);
    }

    // Declared first and so destroyed last: the log goes before the model it listens to, which is
    // deleted as a child of this object.
    QObject owner;
    std::shared_ptr<GraphicsOverlayImpl> overlay;
    QmlGraphicListModel *model = nullptr;
    std::unique_ptr<ModelLog> log;
};

// The overlays of one view, o0 .. o<n-1>, none with a wrapper yet.
struct OverlaysFixture
{
    explicit OverlaysFixture(int size)
        : list(std::make_shared<GraphicsOverlayListImpl>())
    {
        for (int i = 0; i < size; ++i) {
            auto overlay = GraphicsOverlayImpl::create();
            overlay->setOverlayId(QStringLiteral("o%1").arg(i));
            list->append(overlay);
        }
        model = new QmlGraphicsOverlayListModel(list, &owner);
        ModelTesterLog::attach(model);
        log = std::make_unique<ModelLog>(model, &QmlGraphicsOverlayListModel::graphicsOverlayAdded,
            &QmlGraphicsOverlayListModel::graphicsOverlayRemoved);
    }

    // Wrappers that get() made for an overlay have no script engine to collect them here, so they
    // are deleted by hand. This body runs while the list still exists, and an overlay without a
    // wrapper gives null, which delete ignores.
    ~OverlaysFixture()
    {
        for (const auto &overlay : list->elements())
            delete overlay->outer();
    }

    QObject owner;
    std::shared_ptr<GraphicsOverlayListImpl> list;
    QmlGraphicsOverlayListModel *model = nullptr;
    std::unique_ptr<ModelLog> log;
};

// A QML object over a model held as the context property "model", with the graphics it declares.
std::unique_ptr<QObject> graphicsScript(QQmlEngine &engine, QObject *model, const QByteArray &members)
{
    // Functions in the script find the model by this name through the root context, so the model
    // has to outlive the calls made on the returned object.
    engine.rootContext()->setContextProperty(QStringLiteral("model"), model);
    QQmlComponent component(&engine);
    component.setData(
        "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0 as Terrik\nQtObject {\n" + members + "\n}",
        QUrl());
    // A script that does not compile gives null here. The warning carries the reason, and callers
    // must test the pointer before they use it.
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning() << component.errorString();
    return object;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without the ending, which then runs once per row.
class tst_GraphicListModels : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the tester's messages are caught from the first fixture
    // on.
    void initTestCase() { ModelTesterLog::install(); }

    // Runs after each test or table row, when the fixtures local to it are already gone, so
    // complaints raised while they were torn down count too.
    void cleanup()
    {
        const QStringList complaints = ModelTesterLog::take();
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
    }

    void roleNames()
    {
        GraphicsFixture graphics(0);
        // Custom roles start at Qt::UserRole + 1, which is 256 + 1 = 257. Both models count from
        // there, so one number means different things in each: 259 is zIndex here and
        // graphicsOverlayOpacity below.
        QCOMPARE(graphics.model->roleNames(),
            (QHash<int, QByteArray>({ { 257, "selected" }, { 258, "graphicVisible" }, { 259, "zIndex" },
                { 260, "attributes" } })));
        OverlaysFixture overlays(0);
        QCOMPARE(overlays.model->roleNames(),
            (QHash<int, QByteArray>(
                { { 257, "minScale" }, { 258, "maxScale" }, { 259, "graphicsOverlayOpacity" },
                    { 260, "graphicsOverlayVisible" }, { 261, "selectionColor" }, { 262, "overlayId" } })));
        // Neither model keeps an error, nor tells of one, nor follows its list's.
        QCOMPARE(graphics.model->metaObject()->indexOfProperty("error"), -1);
        QCOMPARE(overlays.model->metaObject()->indexOfProperty("error"), -1);
        QCOMPARE(graphics.model->metaObject()->indexOfSignal("errorChanged()"), -1);
        QCOMPARE(overlays.model->metaObject()->indexOfSignal("errorChanged()"), -1);
        // The errors are raised on the core lists themselves; the empty logs below show that they
        // set off no row, data or count signal.
        emit graphics.overlay->graphics()->errorOccurred(std::make_shared<ErrorImpl>(ErrorImpl::CodeNetwork));
        emit overlays.list->errorOccurred(std::make_shared<ErrorImpl>(ErrorImpl::CodeNetwork));
        QCOMPARE(graphics.log->take(), QStringList());
        QCOMPARE(overlays.log->take(), QStringList());
    }

    // One core call and one row range for the whole batch, from a script array as QML passes it.
    void appendAllFromScript()
    {
        GraphicsFixture f(2);
        QQmlEngine engine;
        auto object = graphicsScript(engine, f.model,
            "property list<QtObject> made: [ Terrik.Graphic { zIndex: 7 }, Terrik.Graphic { zIndex: 8 },"
            " Terrik.Graphic { zIndex: 9 } ]\n"
            "function run() { model.appendAll([made[0], made[1], made[2]]) }\n"
            "function runEmpty() { model.appendAll([]) }\n"
            "function runNotGraphics() { model.appendAll([1, 'x', null]) }");
        QVERIFY(object);
        QMetaObject::invokeMethod(object.get(), "run");
        // The two rows already there put the batch at 2..4. The range is announced first, then
        // each graphic by its index, and the count once at the end rather than three times.
        QCOMPARE(f.log->take(), QStringList({ "+rows 2..4", "added 2", "added 3", "added 4", "count" }));
        QCOMPARE(f.model->count(), 5);
        QCOMPARE(f.model->data(f.model->index(4), QmlGraphicListModel::ZIndexRole), QVariant(9));

        // An array with nothing usable in it, whether empty or holding a number, a text and a
        // null, must not announce an empty row range or a count.
        QMetaObject::invokeMethod(object.get(), "runEmpty");
        QMetaObject::invokeMethod(object.get(), "runNotGraphics");
        QCOMPARE(f.log->take(), QStringList());
        QCOMPARE(f.model->count(), 5);
    }

    void appendAllWithoutList()
    {
        // A model over a null list has to take both ways of appending quietly and stay at zero
        // rows.
        QObject owner;
        auto *model = new QmlGraphicListModel(nullptr, &owner);
        ModelLog log(model, &QmlGraphicListModel::graphicAdded, &QmlGraphicListModel::graphicRemoved);
        QmlGraphic graphic(graphicWithZ(1), nullptr);
        model->appendAll(QVariant::fromValue(QVariantList({ QVariant::fromValue(&graphic) })));
        model->append(&graphic);
        QCOMPARE(model->count(), 0);
        QCOMPARE(log.take(), QStringList());
    }

    void graphicSetData_data()
    {
        // The "same" column is what row 1 already holds: z-index 1 from the fixture, not selected
        // and visible. The text row shows that values are compared after conversion, so "1" counts
        // as equal to 1.
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("same");
        QTest::addColumn<QVariant>("other");
        QTest::newRow("selected") << 257 << QVariant(false) << QVariant(true);
        QTest::newRow("graphicVisible") << 258 << QVariant(true) << QVariant(false);
        QTest::newRow("zIndex") << 259 << QVariant(1) << QVariant(12);
        QTest::newRow("zIndex from text")
            << 259 << QVariant(QStringLiteral("1")) << QVariant(QStringLiteral("12"));
    }

    void graphicSetData()
    {
        QFETCH(int, role);
        QFETCH(QVariant, same);
        QFETCH(QVariant, other);
        GraphicsFixture f(2);
        // Both writes answer true, so the return value does not tell whether anything changed; the
        // log does.
        QVERIFY(f.model->setData(f.model->index(1), same, role));
        QCOMPARE(f.log->take(), QStringList());
        QVERIFY(f.model->setData(f.model->index(1), other, role));
        QCOMPARE(f.log->take(), QStringList({ QStringLiteral("data 1 [%1]").arg(role) }));
        const QVariant now = f.model->data(f.model->index(1), role);
        // What is read back has the role's own type, not the type written: text "12" comes back as
        // the integer 12, so the expected value is converted to match.
        QCOMPARE(
            now, QVariant(now.type() == QVariant::Int ? QVariant(other.toInt()) : QVariant(other.toBool())));
    }

    void writesThatDoNotConvert_data()
    {
        QTest::addColumn<bool>("overlays");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("zIndex from a text that is no number")
            << false << 259 << QVariant(QStringLiteral("not a number"));
        QTest::newRow("zIndex from nothing") << false << 259 << QVariant();
        QTest::newRow("selected from a map") << false << 257 << QVariant(QVariantMap({ { "a", 1 } }));
        QTest::newRow("minScale from a text") << true << 257 << QVariant(QStringLiteral("far"));
        QTest::newRow("opacity from a text") << true << 259 << QVariant(QStringLiteral("half"));
        QTest::newRow("selectionColor from a number") << true << 261 << QVariant(42);
        QTest::newRow("selectionColor from a text that is no colour")
            << true << 261 << QVariant(QStringLiteral("no colour"));
        // The test object is the parent and deletes this one, as the variant holds just a pointer.
        QTest::newRow("overlayId from an object") << true << 262 << QVariant::fromValue(new QObject(this));
    }

    // A value that does not convert to the role's type changes nothing, and the row still answers true.
    void writesThatDoNotConvert()
    {
        QFETCH(bool, overlays);
        QFETCH(int, role);
        QFETCH(QVariant, value);
        // Both pointers sit outside the branches so that the fixture chosen lives until the last
        // check; the checks then go through the common base class and serve either model.
        std::unique_ptr<GraphicsFixture> graphics;
        std::unique_ptr<OverlaysFixture> overlayList;
        QAbstractItemModel *model = nullptr;
        ModelLog *log = nullptr;
        if (overlays) {
            overlayList = std::make_unique<OverlaysFixture>(1);
            overlayList->list->at(0)->setSelectionColor(QColor(Qt::cyan));
            overlayList->list->at(0)->setMinScale(5000);
            model = overlayList->model;
            log = overlayList->log.get();
        } else {
            graphics = std::make_unique<GraphicsFixture>(1);
            // The starting values differ from what a failed conversion would yield. If a bad text
            // were written as 0, the z-index would drop from 7 to 0 and show up, whereas a row
            // already at 0 would hide it.
            graphics->overlay->graphics()->at(0)->setZIndex(7);
            graphics->overlay->graphics()->at(0)->setSelected(true);
            model = graphics->model;
            log = graphics->log.get();
        }
        const QVariant before = model->data(model->index(0, 0), role);
        // Without this check, a role that cannot be read would pass, since two invalid variants
        // compare equal.
        QVERIFY(before.isValid());
        QVERIFY(model->setData(model->index(0, 0), value, role));
        QCOMPARE(log->take(), QStringList());
        QCOMPARE(model->data(model->index(0, 0), role), before);
    }

    void graphicGetMakesNewWrappers()
    {
        GraphicsFixture f(1);
        // No engine ever sees these wrappers, so the test has to delete them itself despite their
        // JavaScript ownership.
        std::unique_ptr<QmlGraphic> first(f.model->get(0));
        std::unique_ptr<QmlGraphic> second(f.model->get(0));
        QVERIFY(first && second && first.get() != second.get());
        QCOMPARE(QQmlEngine::objectOwnership(first.get()), QQmlEngine::JavaScriptOwnership);
        // The wrapper is new, but the core graphic behind it is the list's own, so edits through
        // it reach the row.
        QCOMPARE(first->rtGraphicImplSP(), f.overlay->graphics()->at(0));
        QVERIFY(!f.model->get(1));
    }

    void graphicAttributesRole()
    {
        GraphicsFixture f(1);
        const QVariant value = f.model->data(f.model->index(0), QmlGraphicListModel::AttributesRole);
        // Reading this role makes an object the caller must take over, hence the smart pointer
        // around the raw one in the variant.
        std::unique_ptr<QmlAttributeListModel> attributes(value.value<QmlAttributeListModel *>());
        QVERIFY(attributes);
        // It outlived the wrapper the read made, and belongs to whoever the script engine hands it to.
        QVERIFY(!attributes->parent());
        QCOMPARE(QQmlEngine::objectOwnership(attributes.get()), QQmlEngine::JavaScriptOwnership);
        QCOMPARE(attributes->attributeValue(QStringLiteral("kind")), QVariant(QStringLiteral("tree")));

        // A map equal to the present attributes is accepted without a signal. The next one changes
        // "kind" and adds "height", yet reports a single data change for the row.
        QVERIFY(f.model->setData(
            f.model->index(0), QVariantMap({ { "kind", "tree" } }), QmlGraphicListModel::AttributesRole));
        QCOMPARE(f.log->take(), QStringList());
        QVERIFY(f.model->setData(f.model->index(0), QVariantMap({ { "kind", "bush" }, { "height", 2 } }),
            QmlGraphicListModel::AttributesRole));
        QCOMPARE(f.log->take(), QStringList({ "data 0 [260]" }));
        const auto core = f.overlay->graphics()->at(0)->attributes();
        QCOMPARE(core->attributeValue(QStringLiteral("kind")), QVariant(QStringLiteral("bush")));
        QCOMPARE(core->attributeValue(QStringLiteral("height")).toInt(), 2);
    }

    void overlayRoleTypes()
    {
        OverlaysFixture f(1);
        const QModelIndex row = f.model->index(0);
        // The two scales are doubles but the opacity is a float, which is why expected opacities
        // elsewhere are written with an f suffix.
        QCOMPARE(f.model->data(row, 257).userType(), int(QMetaType::Double));
        QCOMPARE(f.model->data(row, 258).userType(), int(QMetaType::Double));
        QCOMPARE(f.model->data(row, 259).userType(), int(QMetaType::Float));
        QCOMPARE(f.model->data(row, 260).userType(), int(QMetaType::Bool));
        QCOMPARE(f.model->data(row, 261).userType(), int(QMetaType::QColor));
        QCOMPARE(f.model->data(row, 262), QVariant(QStringLiteral("o0")));
        // One past the last role, 262, gives an invalid variant.
        QVERIFY(!f.model->data(row, 263).isValid());
    }

    void overlaySetData_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("same");
        QTest::addColumn<QVariant>("other");
        // What the role gives back after "other" is written, in the role's own type: the integer
        // 100 becomes 100.0, and the text "red" becomes a colour.
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("minScale") << 257 << QVariant(0.0) << QVariant(5000.0) << QVariant(5000.0);
        QTest::newRow("maxScale") << 258 << QVariant(0) << QVariant(100) << QVariant(100.0);
        QTest::newRow("opacity") << 259 << QVariant(1.0) << QVariant(0.25) << QVariant(0.25f);
        QTest::newRow("visible") << 260 << QVariant(true) << QVariant(false) << QVariant(false);
        // An overlay starts with cyan, so QColor(0, 255, 255) here and "#00ffff" in the next row
        // both name the present colour and must not signal.
        QTest::newRow("colour by name") << 261 << QVariant(QColor(0, 255, 255))
                                        << QVariant(QStringLiteral("red")) << QVariant(QColor(Qt::red));
        // "#102030" and 0x102030 both mean red 16, green 32, blue 48.
        QTest::newRow("colour by code") << 261 << QVariant(QStringLiteral("#00ffff"))
                                        << QVariant(QStringLiteral("#102030")) << QVariant(QColor(0x102030));
        QTest::newRow("overlayId") << 262 << QVariant(QStringLiteral("o0")) << QVariant(QStringLiteral("top"))
                                   << QVariant(QStringLiteral("top"));
    }

    void overlaySetData()
    {
        QFETCH(int, role);
        QFETCH(QVariant, same);
        QFETCH(QVariant, other);
        QFETCH(QVariant, stored);
        OverlaysFixture f(2);
        QVERIFY(f.model->setData(f.model->index(0), same, role));
        QCOMPARE(f.log->take(), QStringList());
        QVERIFY(f.model->setData(f.model->index(0), other, role));
        QCOMPARE(f.log->take(), QStringList({ QStringLiteral("data 0 [%1]").arg(role) }));
        QCOMPARE(f.model->data(f.model->index(0), role), stored);
        // A role outside the table, or a row without an element.
        QVERIFY(f.model->setData(f.model->index(0), other, 263));
        // With two overlays, row 2 is the first without an element. It is refused, while the
        // unknown role above is answered with true; neither leaves a signal.
        QVERIFY(!f.model->setData(f.model->index(2), other, role));
        QCOMPARE(f.log->take(), QStringList());
    }

    // Rows read through the overlay's one wrapper: one QML holds stays, one made for the call goes with it.
    void overlayWrappers()
    {
        OverlaysFixture f(2);
        QmlGraphicsOverlay *held = f.model->get(0);
        QVERIFY(held);
        // Unlike the graphics model, which makes a wrapper per call, this one gives back the
        // wrapper the overlay already has.
        QCOMPARE(f.model->get(0), held);
        QCOMPARE(QQmlEngine::objectOwnership(held), QQmlEngine::JavaScriptOwnership);
        // Turns null if the write or read below deletes the wrapper, which a plain pointer could
        // not show.
        QPointer<QmlGraphicsOverlay> watched(held);
        QVERIFY(f.model->setData(f.model->index(0), 0.5, 259));
        QCOMPARE(f.model->data(f.model->index(0), 259), QVariant(0.5f));
        QVERIFY(watched);
        QCOMPARE(f.list->at(0)->outer(), held);

        QCOMPARE(f.model->data(f.model->index(1), 262), QVariant(QStringLiteral("o1")));
        f.model->setProperty(1, QStringLiteral("overlayId"), QStringLiteral("renamed"));
        // Overlay 1 had no wrapper before the read and the write, and has none after them, though
        // the new id reached the core overlay.
        QVERIFY(!f.list->at(1)->outer());
        QCOMPARE(f.list->at(1)->overlayId(), QStringLiteral("renamed"));
        // setData names the role it changed, while setProperty sends an empty role list, which in
        // Qt means that any role may have changed.
        QCOMPARE(f.log->take(), QStringList({ "data 0 [259]", "data 1 []" }));
        QmlGraphicsOverlay *made = f.model->get(1);
        QVERIFY(made && made != held);
        QCOMPARE(f.list->at(1)->outer(), made);
    }

    void fullEdits()
    {
        // The rows go from o0 o1 o2 to o0 extra o1 o2, then o0 o1 o2 extra, then o2 extra, then
        // none.
        OverlaysFixture f(3);
        QmlGraphicsOverlay extra(nullptr);
        f.model->insert(1, &extra);
        QVERIFY(f.model->contains(&extra));
        // The target is the row's index after the move. Qt announces moves by the row they go in
        // front of, counted before the move, so going down from 1 to 3 is logged as "before 4".
        f.model->move(1, 3);
        QCOMPARE(f.list->at(3), extra.rtGraphicsOverlayImplSP());
        f.model->remove(0, 2);
        QCOMPARE(f.model->count(), 2);
        f.model->clear();
        // Each removal announces its rows as one range, but the single signals differ: remove(0,
        // 2) takes index 0 twice, as the rest moves up, while clear() goes from the end, 1 and
        // then 0. A move leaves the count alone and sends no count signal.
        QCOMPARE(f.log->take(),
            QStringList({ "+rows 1..1", "added 1", "count", "move 1..1 before 4", "-rows 0..1", "removed 0",
                "removed 0", "count", "-rows 0..1", "removed 1", "removed 0", "count" }));
    }

    // A graphic the list holds twice stays in the overlay until its last row goes.
    void graphicInTwoRows()
    {
        GraphicsFixture f(1);
        QmlGraphic twice(graphicWithZ(5), nullptr);
        f.model->append(&twice);
        f.model->append(&twice);
        // Holding the core graphic keeps it alive after its last row is gone, so its overlay can
        // still be asked for.
        const auto graphic = twice.rtGraphicImplSP();
        QCOMPARE(graphic->graphicsOverlay(), f.overlay);
        // The rows are g0, twice, twice. Removing row 1 leaves the second entry at row 1, so the
        // same call again takes the last one.
        f.model->remove(1);
        QCOMPARE(graphic->graphicsOverlay(), f.overlay);
        f.model->remove(1);
        QVERIFY(!graphic->graphicsOverlay());
        // The graphic in the other row must keep its overlay.
        QVERIFY(f.overlay->graphics()->at(0)->graphicsOverlay());
        f.model->clear();
        QVERIFY(!f.overlay->graphics()->size());
    }
};

// The class with Q_OBJECT is declared in a source file, not a header, so its generated moc code
// has to be included after it.
QTEST_MAIN(tst_GraphicListModels)
#include "tst_graphiclistmodels.moc"
