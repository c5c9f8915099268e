/*
 * Checks the list models that show symbology and route data to QML, from class breaks to direction
 * maneuvers. A typical test fills a core list, puts a model over it and attaches the model tester
 * log, whose complaints cleanup() turns into failures. Writes are judged by the return value, by
 * the dataChanged signals and by what the core entry then holds, because a write that changes
 * nothing still returns true where the role is editable. Reads are judged by what they hand out:
 * some models make a new wrapper for each read, while label definitions keep one wrapper per
 * entry.
 */
#include "ModelChecks.h"

#include "ClassBreaksRendererImpl.h"
#include "CompositeSymbolImpl.h"
#include "DistanceCompositeSceneSymbolImpl.h"
#include "ErrorImpl.h"
#include "LabelDefinitionImpl.h"
#include "PointImpl.h"
#include "QmlClassBreak.h"
#include "QmlClassBreakListModel.h"
#include "QmlDirectionManeuverListModel.h"
#include "QmlDistanceSymbolRangeListModel.h"
#include "QmlGeometry.h"
#include "QmlLabelDefinition.h"
#include "QmlLabelDefinitionListModel.h"
#include "QmlRouteResult.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "QmlSymbolListModel.h"
#include "QmlUniqueValueListModel.h"
#include "RouteResultImpl.h"
#include "TestFactory.h"
#include "TestHooks.h"
#include "UniqueValueRendererImpl.h"

#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The label is fixed at "b", and the "same label" row of classBreakWrites_data() relies on that to
// be a write without a change.
std::shared_ptr<QGVImpl::ClassBreakImpl> symbologyClassBreak(double minValue, double maxValue)
{
    auto entry = std::make_shared<QGVImpl::ClassBreakImpl>();
    entry->setMinValue(minValue);
    entry->setMaxValue(maxValue);
    entry->setLabel(QStringLiteral("b"));
    return entry;
}

// The roles a dataChanged named, -1 for none.
QVector<int> symbologyChangedRoles(const QSignalSpy &spy)
{
    // Argument 2 of dataChanged is the role list, taken from the latest emission. The -1 keeps "no
    // signal at all" apart from a signal with an empty role list, which in Qt means that any role
    // may have changed.
    return spy.isEmpty() ? QVector<int>({ -1 }) : spy.last().at(2).value<QVector<int>>();
}

} // namespace

class tst_SymbolListModels : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test function, so the log is in place before a model
    // is attached to it.
    void initTestCase() { ModelTesterLog::install(); }

    // Runs after every test function and every data row. The hooks are reset and the log is
    // emptied before the check, because a failing QVERIFY2 returns at once and would otherwise
    // leave both to the next test.
    void cleanup()
    {
        QGVImpl::TestHooks::reset();
        const QStringList complaints = ModelTesterLog::take();
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
    }

    void classBreakWrites_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("value");
        // Tells whether the write should alter the entry, not whether setData() should return
        // true, which it does for all of these rows. The entry starts as min 0, max 10 and label
        // "b", so a max of 10.0 is no change and 11.0 is one.
        QTest::addColumn<bool>("written");
        QTest::newRow("same max") << int(QmlClassBreakListModel::MaxValueRole) << QVariant(10.0) << false;
        QTest::newRow("other max") << int(QmlClassBreakListModel::MaxValueRole) << QVariant(11.0) << true;
        QTest::newRow("NaN max") << int(QmlClassBreakListModel::MaxValueRole) << QVariant(nan) << true;
        QTest::newRow("same label") << int(QmlClassBreakListModel::LabelRole) << QVariant("b") << false;
        QTest::newRow("other label") << int(QmlClassBreakListModel::LabelRole) << QVariant("c") << true;
        // Text is converted to the number of the role: "2.5" replaces the minimum of 0 and reads
        // back as 2.5.
        QTest::newRow("min as text") << int(QmlClassBreakListModel::MinValueRole) << QVariant("2.5") << true;
    }

    void classBreakWrites()
    {
        QFETCH(int, role);
        QFETCH(QVariant, value);
        QFETCH(bool, written);
        // The model is a child of this object, so it is deleted at the end of the scope even when
        // a failed check returns early.
        QObject owner;
        auto list = std::make_shared<QGVImpl::ClassBreakListImpl>();
        list->append(symbologyClassBreak(0, 10));
        auto *model = new QmlClassBreakListModel(list, &owner);
        ModelTesterLog::attach(model);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

        QCOMPARE(
            model->roleNames().value(QmlClassBreakListModel::DescriptionRole), QByteArray("description"));
        QCOMPARE(model->roleNames().value(QmlClassBreakListModel::MinValueRole), QByteArray("minValue"));
        QVERIFY(model->setData(model->index(0), value, role));
        // A write of an equal value is accepted but must stay silent, so that bindings are not
        // evaluated again for nothing.
        QCOMPARE(changed.count(), written ? 1 : 0);
        if (written) {
            // The signal has to name just the written role; an empty list would make views read
            // the whole row again.
            QCOMPARE(symbologyChangedRoles(changed), QVector<int>({ role }));
            const QVariant now = model->data(model->index(0), role);
            // Only NaN differs from itself, so this picks out the "NaN max" row. A label such as
            // "c" converts to 0, equals itself and goes on to the text comparison.
            if (value.toDouble() != value.toDouble())
                QVERIFY(std::isnan(now.toDouble()));
            else
                QCOMPARE(now.toString(), value.toString());
        }
        // Two reads of a row, two wrappers over one core entry.
        std::unique_ptr<QmlClassBreak> first(model->get(0));
        std::unique_ptr<QmlClassBreak> second(model->get(0));
        QVERIFY(first && second && first != second);
        // The wrappers differ but share one core entry, so the two unique pointers can each delete
        // their own wrapper while the list keeps the entry.
        QCOMPARE(first->rtClassBreakImplSP(), second->rtClassBreakImplSP());
    }

    // The renderer class, range and label definition models keep no error and tell of none; the symbol list
    // does.
    void errorSurface()
    {
        // The lookup goes through the static meta objects, so no model has to be built. It covers
        // base classes too, so -1 also rules out an inherited signal or property.
        for (const QMetaObject *meta :
            { &QmlClassBreakListModel::staticMetaObject, &QmlUniqueValueListModel::staticMetaObject,
                &QmlDistanceSymbolRangeListModel::staticMetaObject,
                &QmlLabelDefinitionListModel::staticMetaObject }) {
            QCOMPARE(meta->indexOfSignal("errorChanged()"), -1);
            QCOMPARE(meta->indexOfProperty("error"), -1);
        }
        QVERIFY(QmlSymbolListModel::staticMetaObject.indexOfSignal("errorChanged()") >= 0);
        QVERIFY(QmlSymbolListModel::staticMetaObject.indexOfProperty("error") >= 0);
    }

    void uniqueValues()
    {
        QObject owner;
        auto list = std::make_shared<QGVImpl::UniqueValueListImpl>();
        auto entry = std::make_shared<QGVImpl::UniqueValueImpl>();
        // The values are of mixed types, a number and a text, so the comparison has to work on
        // whole variants.
        entry->setValues({ 1, QStringLiteral("a") });
        list->append(entry);
        auto *model = new QmlUniqueValueListModel(list, &owner);
        ModelTesterLog::attach(model);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        const auto values = QmlUniqueValueListModel::ValuesRole;

        QCOMPARE(model->data(model->index(0), values).toList(), QVariantList({ 1, QStringLiteral("a") }));
        // An equal list counts as no change even though it is a different QVariantList object. The
        // shorter list { 1 } below does differ, so it is stored and told once.
        QVERIFY(model->setData(model->index(0), QVariantList({ 1, QStringLiteral("a") }), values));
        QCOMPARE(changed.count(), 0);
        QVERIFY(model->setData(model->index(0), QVariantList({ 1 }), values));
        QCOMPARE(changed.count(), 1);
        // Reads the core entry instead of the model, which shows that the write went through and
        // did not stop in the model.
        QCOMPARE(entry->values(), QVariantList({ 1 }));

        // Without a list every index is only enabled.
        QmlUniqueValueListModel empty(nullptr, nullptr);
        QCOMPARE(empty.flags(empty.index(0)), Qt::ItemFlags(Qt::ItemIsEnabled));
        QCOMPARE(empty.count(), 0);
    }

    void distanceRangeSymbol()
    {
        QObject owner;
        auto list = std::make_shared<QGVImpl::DistanceSymbolRangeListImpl>();
        auto bare = std::make_shared<QGVImpl::DistanceSymbolRangeImpl>();
        auto withSymbol = std::make_shared<QGVImpl::DistanceSymbolRangeImpl>();
        // Only row 1 gets a symbol. Row 0 stays bare, to show what a read and a null write do on a
        // range without one.
        withSymbol->setSymbol(QGVImpl::TestFactory::makeSymbol(2));
        list->append(bare);
        list->append(withSymbol);
        auto *model = new QmlDistanceSymbolRangeListModel(list, &owner);
        ModelTesterLog::attach(model);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        const auto role = QmlDistanceSymbolRangeListModel::SymbolRole;

        // Each read of the symbol is a new wrapper of the symbol's own kind.
        std::unique_ptr<QmlSymbol> read(model->data(model->index(1), role).value<QmlSymbol *>());
        QVERIFY(read);
        // The wrapper is new, but the core symbol under it is the very one the range holds.
        QCOMPARE(read->rtSymbolImplSP(), withSymbol->symbol());
        // A range without a symbol yields a null pointer, not a wrapper over nothing.
        QVERIFY(!model->data(model->index(0), role).value<QmlSymbol *>());

        // The null comes typed as a plain QObject pointer, which is accepted as well. Row 0 has no
        // symbol yet, so clearing it changes nothing and no signal is sent.
        QVERIFY(model->setData(model->index(0), QVariant::fromValue<QObject *>(nullptr), role));
        QCOMPARE(changed.count(), 0);
        std::unique_ptr<QmlSymbol> symbol(QmlSymbolFactory::create(QGVImpl::TestFactory::makeSymbol(1)));
        QVERIFY(model->setData(model->index(0), QVariant::fromValue(symbol.get()), role));
        QCOMPARE(changed.count(), 1);
        // The range takes the core symbol out of the wrapper, so both now refer to the same
        // object.
        QCOMPARE(bare->symbol(), symbol->rtSymbolImplSP());
        // Null clears the range's symbol.
        QVERIFY(model->setData(model->index(0), QVariant::fromValue<QmlSymbol *>(nullptr), role));
        // The same null write that was silent on the bare range counts here, because this time
        // there was a symbol to drop: the count goes from 1 to 2.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(symbologyChangedRoles(changed), QVector<int>({ role }));
        QVERIFY(!bare->symbol());
    }

    void distanceRangeSymbolThatIsNone_data()
    {
        QTest::addColumn<QVariant>("value");
        // The test object is the parent, so the plain object stays alive while the row's variant
        // is in use and is deleted with the test object.
        QTest::newRow("an object that is no symbol") << QVariant::fromValue(new QObject(this));
        QTest::newRow("a number") << QVariant(5);
        QTest::newRow("a text") << QVariant(QStringLiteral("symbol"));
        // An invalid variant is not a null pointer. A typed null clears the symbol in
        // distanceRangeSymbol(), while this one has to leave it alone.
        QTest::newRow("nothing") << QVariant();
    }

    // A value that gives no symbol and is not null keeps the range's symbol: true, and nothing changes.
    void distanceRangeSymbolThatIsNone()
    {
        QFETCH(QVariant, value);
        QObject owner;
        auto list = std::make_shared<QGVImpl::DistanceSymbolRangeListImpl>();
        auto range = std::make_shared<QGVImpl::DistanceSymbolRangeImpl>();
        const auto symbol = QGVImpl::TestFactory::makeSymbol(2);
        range->setSymbol(symbol);
        list->append(range);
        auto *model = new QmlDistanceSymbolRangeListModel(list, &owner);
        ModelTesterLog::attach(model);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
        QVERIFY(model->setData(model->index(0), value, QmlDistanceSymbolRangeListModel::SymbolRole));
        QCOMPARE(changed.count(), 0);
        // Compares the pointers, so a replacement by an equal but different symbol would fail too.
        QCOMPARE(range->symbol(), symbol);
    }

    void labelDefinitions()
    {
        QObject owner;
        auto list = std::make_shared<QGVImpl::LabelDefinitionListImpl>();
        list->append(QGVImpl::LabelDefinitionImpl::fromJson(QStringLiteral("{\"labelExpressionInfo\":{}}")));
        list->append(QGVImpl::LabelDefinitionImpl::fromJson(QStringLiteral("{\"minScale\":5}")));
        auto *model = new QmlLabelDefinitionListModel(list, &owner);
        ModelTesterLog::attach(model);
        QCOMPARE(model->roleNames().value(QmlLabelDefinitionListModel::JsonRole), QByteArray("json"));

        // A read without a wrapper leaves none behind; a held wrapper survives reads.
        QVERIFY(model->data(model->index(1), QmlLabelDefinitionListModel::JsonRole)
                    .toString()
                    .contains("minScale"));
        // outer() is the wrapper registered on the core entry. Null here proves that reading the
        // JSON did not leave one registered.
        QVERIFY(!list->at(1)->outer());
        // A QPointer turns null when its object is deleted, so the later check of it can tell
        // whether a data() call destroyed a wrapper that somebody still holds.
        QPointer<QmlLabelDefinition> held = model->get(0);
        // Unlike the class break model, a second get() returns the same object: a label definition
        // has one wrapper at a time.
        QCOMPARE(model->get(0), held.data());
        QVERIFY(!model->data(model->index(0), QmlLabelDefinitionListModel::JsonRole).toString().isEmpty());
        QVERIFY(held);
        QCOMPARE(list->at(0)->outer(), held.data());
        QVERIFY(
            !model->setData(model->index(0), QStringLiteral("{}"), QmlLabelDefinitionListModel::JsonRole));

        // The wrapper belongs to the definition and not to the row, so after the move from 0 to 1
        // it is found at row 1.
        model->move(0, 1);
        QCOMPARE(model->get(1), held.data());
        model->remove(0, 2);
        QCOMPARE(model->count(), 0);
        // The wrapper outlives the removal of its row, so the test deletes it. Had it gone
        // already, the QPointer would give null, and deleting null does nothing.
        delete held.data();
    }

    void symbolList()
    {
        QObject owner;
        auto list = std::make_shared<QGVImpl::SymbolListImpl>();
        list->append(QGVImpl::TestFactory::makeSymbol(2));
        list->append(QGVImpl::TestFactory::makeSymbol(1));
        auto *model = new QmlSymbolListModel(list, &owner);
        ModelTesterLog::attach(model);
        QSignalSpy errors(model, &QmlListModel::errorChanged);
        // The picture is derived from the symbol, so its role refuses writes with false.
        QVERIFY(!model->setData(model->index(0), QVariant(), QmlSymbolListModel::SymbolUrlRole));
        QCOMPARE(model->roleNames().value(QmlSymbolListModel::SymbolUrlRole), QByteArray("symbolUrl"));

        // A row's picture is made on its first read, without a symbol wrapper, and told for that row.
        QSignalSpy pictures(model, &QAbstractItemModel::dataChanged);
        // The first read returns an empty URL and sets off the making of the picture, which
        // arrives later with a dataChanged. A delegate therefore shows nothing at first and reads
        // again on the signal.
        QVERIFY(model->data(model->index(1), QmlSymbolListModel::SymbolUrlRole).toUrl().isEmpty());
        QVERIFY(!list->at(1)->outer());
        // Runs the event loop until the picture is there, for up to ten seconds. Row 0 was never
        // read, so exactly one signal is expected, for row 1.
        QTRY_COMPARE_WITH_TIMEOUT(pictures.count(), 1, 10000);
        QCOMPARE(pictures.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(symbologyChangedRoles(pictures), QVector<int>({ QmlSymbolListModel::SymbolUrlRole }));
        const QString picture
            = model->data(model->index(1), QmlSymbolListModel::SymbolUrlRole).toUrl().toString();
        QVERIFY(picture.startsWith(QStringLiteral("data:image/png;base64,")));
        QVERIFY(!model->data(model->index(1), QmlSymbolListModel::SymbolUrlRole + 1).isValid());

        std::unique_ptr<QmlSymbol> second(model->get(1));
        QVERIFY(model->contains(second.get()));
        model->move(1, 0);
        QCOMPARE(list->at(0), second->rtSymbolImplSP());
        // The index equals the count, so this appends. The same symbol now stands at rows 0 and 2,
        // which the list allows.
        model->insert(2, second.get());
        QCOMPARE(model->count(), 3);
        model->remove(2);
        QCOMPARE(model->count(), 2);

        // Emits the core list's own signal by hand, so the path from the core error to
        // errorChanged is tested without a symbol that really fails.
        emit list->errorOccurred(std::make_shared<QGVImpl::ErrorImpl>(QStringLiteral("bad symbol"),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        QCOMPARE(errors.count(), 1);
        // An empty error clears the error without telling.
        emit list->errorOccurred(nullptr);
        QCOMPARE(errors.count(), 1);
        QVERIFY(!model->error());
        model->clear();
        QCOMPARE(model->count(), 0);
    }

    void maneuvers()
    {
        // One maneuver has every field set and the other has none, so each optional value can be
        // read both present and absent.
        auto timed = std::make_shared<QGVImpl::DirectionManeuverImpl>();
        timed->setDirectionText(QStringLiteral("Turn left"));
        timed->setDirectionManeuverType(3);
        timed->setDuration(1.5);
        timed->setLength(120);
        timed->setEstimatedArrivalTimeShift(60);
        timed->setEstimatedArrivalTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
        timed->setGeometry(std::make_shared<QGVImpl::PointImpl>(1.0, 2.0));
        auto untimed = std::make_shared<QGVImpl::DirectionManeuverImpl>();
        QObject owner;
        QmlDirectionManeuverListModel empty({}, &owner);
        QSignalSpy inserted(&empty, &QAbstractItemModel::rowsInserted);
        QCOMPARE(empty.count(), 0);
        auto *model = new QmlDirectionManeuverListModel({ timed, untimed }, &owner);
        ModelTesterLog::attach(model);
        using M = QmlDirectionManeuverListModel;
        const auto at = [model](int row, int role) { return model->data(model->index(row), role); };

        const QStringList names { "directionManeuverType", "directionText", "duration",
            "estimatedArrivalTime", "estimatedArrivalTimeShift", "geometry", "length" };
        // Role numbers follow the names in order from 257, one above Qt::UserRole:
        // "directionManeuverType" is 257 and "length", the seventh, is 263. Reordering the roles
        // would break this.
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(model->roleNames().value(257 + i), names.at(i).toUtf8());
        QCOMPARE(at(0, M::DirectionManeuverTypeRole).toInt(), 3);
        QCOMPARE(at(0, M::DirectionTextRole).toString(), QStringLiteral("Turn left"));
        QCOMPARE(at(0, M::EstimatedArrivalTimeShiftRole).toDouble(), 60.0);
        QCOMPARE(at(0, M::EstimatedArrivalTimeRole).toDateTime(), timed->estimatedArrivalTime());
        // An unset time is no value, not an invalid date.
        QVERIFY(!at(1, M::EstimatedArrivalTimeRole).isValid());
        std::unique_ptr<QmlGeometry> one(at(0, M::GeometryRole).value<QmlGeometry *>());
        std::unique_ptr<QmlGeometry> two(at(0, M::GeometryRole).value<QmlGeometry *>());
        // Each read of the geometry makes a wrapper of its own, hence the two unique pointers that
        // delete them.
        QVERIFY(one && two && one != two);
        QVERIFY(!at(1, M::GeometryRole).value<QmlGeometry *>());

        std::unique_ptr<QmlDirectionManeuver> first(model->get(0));
        std::unique_ptr<QmlDirectionManeuver> second(model->get(0));
        QVERIFY(first && second && first != second);
        // The model has two rows, so 2 is the first index past the end; it and -1 give null.
        QVERIFY(!model->get(2));
        QVERIFY(!model->get(-1));
        QVERIFY(!model->setData(model->index(0), QStringLiteral("x"), M::DirectionTextRole));
        QVERIFY(!(model->flags(model->index(0)) & Qt::ItemIsEditable));
        const QMetaProperty count
            = model->metaObject()->property(model->metaObject()->indexOfProperty("count"));
        // A constant property promises QML that the value never changes, so bindings to it are
        // evaluated once and need no change signal.
        QVERIFY(count.isConstant());
    }
};

// Supplies a main() with an application object, whose event loop the wait for the symbol picture
// needs. The moc include below is required because the Q_OBJECT class is declared in a source
// file.
QTEST_MAIN(tst_SymbolListModels)
#include "tst_symbollistmodels.moc"
