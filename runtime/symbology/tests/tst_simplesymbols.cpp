/*
 * Tests the simple fill, line and marker symbol types by building them from QML snippets in a real
 * engine and checking their properties, notify signals, JSON and swatches. A function ending in
 * _data fills a table, and QtTest runs the function of the matching name once per row. Generic
 * checks walk the meta-object from the first property beyond the symbol base, so a property added
 * to a kind is picked up by them without being named. Each test declares its engine before its
 * symbols, so the symbols are destroyed first. Objects returned by create, the factory and the
 * outline property are held in unique_ptr, because no QML scene takes them over here.
 */
#include "QmlFillSymbol.h"
#include "QmlSimpleFillSymbol.h"
#include "QmlSimpleLineSymbol.h"
#include "QmlSimpleMarkerSymbol.h"
#include "QmlSymbolFactory.h"
#include "SimpleFillSymbolImpl.h"
#include "SimpleLineSymbolImpl.h"
#include "SimpleMarkerSymbolImpl.h"
#include "TestFactory.h"
#include "TestHooks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using namespace QGVImpl;

namespace {

// Puts the two import lines before the source, compiles it and makes the root object, which the
// caller owns. The result is null when compiling or creating fails. A caller that passes errors
// gets the message and no warning is printed; without it a failure is logged, so a later failed
// QVERIFY has its cause in the output.
std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &source, QString *errors = nullptr,
    const QByteArray &version = "100.2")
{
    QQmlComponent component(&engine);
    // The two imports come first, so positions in error messages are two lines further down than
    // in the snippet itself. The version decides which revisioned properties the snippet may name.
    component.setData("import QtQuick 2.15\nimport Qelvo.TerrikRuntime " + version + "\n" + source, QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (errors)
        *errors = component.errorString();
    else if (!object)
        qWarning() << component.errorString();
    return object;
}

// Like create, but null as well when the root object is of another type than T.
template<typename T>
std::unique_ptr<T> createAs(QQmlEngine &engine, const QByteArray &source)
{
    std::unique_ptr<QObject> object = create(engine, source);
    // The type is checked before release(): on a mismatch the first unique_ptr still owns the
    // object and deletes it. After the check the static_cast is known to match.
    if (!qobject_cast<T *>(object.get()))
        return nullptr;
    return std::unique_ptr<T>(static_cast<T *>(object.release()));
}

// Text that is not a JSON object, or does not parse, yields an empty object rather than a null
// value, so a typing error in a test's JSON shows up as missing keys.
QJsonValue parsed(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// The notify signals a kind adds to the symbol base, recorded by property name in the order emitted.
class ChangeRecorder : public QObject
{
    Q_OBJECT

public:
    explicit ChangeRecorder(QObject *object)
    {
        const QMetaObject *meta = object->metaObject();
        // indexOfSlot gives the index counted over the whole class hierarchy, which is the one
        // QMetaObject::connect expects.
        const int slot = staticMetaObject.indexOfSlot("changed()");
        // Properties are numbered from the base class up, so the count of QmlSymbol, inherited
        // ones included, is the index of the first property that the derived class adds.
        for (int i = QmlSymbol::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.hasNotifySignal()) {
                // The name is stored under the signal's index, so each property needs a notify
                // signal of its own: two properties sharing one would be recorded twice, both
                // times under the later name.
                m_names.insert(property.notifySignalIndex(), QString::fromLatin1(property.name()));
                QMetaObject::connect(object, property.notifySignalIndex(), this, slot);
            }
        }
    }

    QStringList order;

public slots:
    // senderSignalIndex is meaningful only while a signal is calling the slot. It counts in the
    // same way as notifySignalIndex, so it finds the name stored by the constructor. Object and
    // recorder live in one thread, so the calls come directly and the list keeps the order of
    // emission.
    void changed() { order.append(m_names.value(senderSignalIndex())); }

private:
    QHash<int, QString> m_names;
};

// The value each kind's own properties read once the core symbol is of another kind.
bool readsEmpty(const QVariant &value)
{
    // Enum properties have type numbers of their own, match no case here and end at the integer
    // test at the bottom.
    switch (int(value.userType())) {
    case QMetaType::QColor:
        // Empty means an invalid colour. Black or a transparent colour is valid and would not
        // pass.
        return !value.value<QColor>().isValid();
    case QMetaType::Float:
    case QMetaType::Double:
        return value.toDouble() == 0;
    case QMetaType::Bool:
        return !value.toBool();
    default:
        break;
    }
    // Pointers have to be tested before the integer fallback: a QObject pointer does not convert
    // to a number, toInt would give 0, and an outline that is still set would pass for empty.
    if (value.canConvert<QObject *>())
        return !value.value<QObject *>();
    return value.toInt() == 0;
}

} // namespace

// QtTest finds the private slots by name. If a _data function is renamed without its partner, the
// test loses its rows and QFETCH has nothing to fetch.
class tst_SimpleSymbols : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every data row, failed ones included, so hook state set
    // in one does not reach the next.
    void cleanup() { TestHooks::reset(); }

    void notCreatable_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : { "FillSymbol", "LineSymbol", "MarkerSymbol" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void notCreatable()
    {
        QFETCH(QString, name);
        QQmlEngine engine;
        QString errors;
        // The failure is expected, and passing errors also keeps create from logging it as a
        // warning.
        QVERIFY(!create(engine, (name + QStringLiteral(" {}")).toUtf8(), &errors));
        QVERIFY2(errors.contains(QStringLiteral("The Terrik type %1 is not creatable").arg(name)),
            qPrintable(errors));
    }

    void revisions_data()
    {
        // Declarations tell the import's version; an empty error means the object is made.
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("error");
        const QByteArray markerStyle
            = "SimpleLineSymbol { markerStyle: Enums.SimpleLineSymbolMarkerStyleArrow }";
        const QByteArray placement
            = "SimpleLineSymbol { markerPlacement: Enums.SimpleLineSymbolMarkerPlacementBegin }";
        // The rows bracket the version at which each property appears: markerStyle is refused at
        // 100.1 and accepted at 100.2, while markerPlacement is refused at 100.0 and accepted at
        // 100.4.
        QTest::newRow("markerStyle under 100.1")
            << QByteArray("100.1") << markerStyle
            << "\"SimpleLineSymbol.markerStyle\" is not available in Qelvo.TerrikRuntime 100.1.";
        QTest::newRow("markerPlacement under 100.0")
            << QByteArray("100.0") << placement
            << "\"SimpleLineSymbol.markerPlacement\" is not available in Qelvo.TerrikRuntime 100.0.";
        QTest::newRow("markerStyle under 100.2") << QByteArray("100.2") << markerStyle << QString();
        QTest::newRow("markerPlacement under 100.4") << QByteArray("100.4") << placement << QString();
        // The counterpart to the refusals: at 100.0 the type itself and an older property work, so
        // the errors above come from the property and not from the import.
        QTest::newRow("style under 100.0")
            << QByteArray("100.0") << QByteArray("SimpleLineSymbol { style: Enums.SimpleLineSymbolStyleDot }")
            << QString();
    }

    void revisions()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, source);
        QFETCH(QString, error);
        QQmlEngine engine;
        QString errors;
        auto object = create(engine, source, &errors, version);
        if (error.isEmpty()) {
            QVERIFY2(object, qPrintable(errors));
        } else {
            QVERIFY(!object);
            // The component puts the location in front of its message, so the expected text is
            // searched for rather than compared whole.
            QVERIFY2(errors.contains(error), qPrintable(errors));
        }
    }

    void kinds_data()
    {
        // The numbers 0, 1 and 2 serve twice: as the expected symbolType of the declared object
        // and as the argument that makes a bare core symbol of the same kind for the factory.
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<int>("symbolType");
        QTest::addColumn<QByteArray>("wrapperClass");
        QTest::newRow("fill") << QByteArray("SimpleFillSymbol {}") << 0 << QByteArray("QmlSimpleFillSymbol");
        QTest::newRow("line") << QByteArray("SimpleLineSymbol {}") << 1 << QByteArray("QmlSimpleLineSymbol");
        QTest::newRow("marker") << QByteArray("SimpleMarkerSymbol {}") << 2
                                << QByteArray("QmlSimpleMarkerSymbol");
    }

    void kinds()
    {
        QFETCH(QByteArray, source);
        QFETCH(int, symbolType);
        QFETCH(QByteArray, wrapperClass);
        QQmlEngine engine;
        auto symbol = createAs<QmlSymbol>(engine, source);
        QVERIFY(symbol);
        QCOMPARE(int(symbol->symbolType()), symbolType);
        QCOMPARE(QByteArray(symbol->metaObject()->className()), wrapperClass);

        // The factory gives the same kind over a core symbol of it, new each time, owned by JavaScript.
        const auto impl = TestFactory::makeSymbol(symbolType);
        std::unique_ptr<QmlSymbol> made(QmlSymbolFactory::create(impl));
        QVERIFY(made);
        QCOMPARE(QByteArray(made->metaObject()->className()), wrapperClass);
        QCOMPARE(made->rtSymbolImplSP(), impl);
        // JavaScript ownership lets the QML engine collect a wrapper once it has been handed to
        // script. These wrappers are not, so the unique_ptr has to delete them.
        QCOMPARE(QQmlEngine::objectOwnership(made.get()), QQmlEngine::JavaScriptOwnership);
        std::unique_ptr<QmlSymbol> again(QmlSymbolFactory::create(impl));
        // This compares addresses: two calls over one core symbol must give two wrappers. The line
        // below then asks for equality by content.
        QVERIFY(again && again != made);
        QVERIFY(made->equals(again.get()));
    }

    void settersCompare_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("property");
        // Each value must differ from what a freshly made symbol holds, and enum values are
        // written as plain integers. A row whose value becomes the default has to be changed along
        // with it.
        QTest::addColumn<QVariant>("value");
        const QVariant colour = QColor(10, 20, 30);
        QTest::newRow("fill color") << QByteArray("SimpleFillSymbol") << QByteArray("color") << colour;
        QTest::newRow("fill style") << QByteArray("SimpleFillSymbol") << QByteArray("style") << QVariant(2);
        QTest::newRow("line color") << QByteArray("SimpleLineSymbol") << QByteArray("color") << colour;
        QTest::newRow("line width") << QByteArray("SimpleLineSymbol") << QByteArray("width")
                                    << QVariant(4.5f);
        QTest::newRow("line antiAlias")
            << QByteArray("SimpleLineSymbol") << QByteArray("antiAlias") << QVariant(false);
        QTest::newRow("line style") << QByteArray("SimpleLineSymbol") << QByteArray("style") << QVariant(1);
        QTest::newRow("line markerStyle")
            << QByteArray("SimpleLineSymbol") << QByteArray("markerStyle") << QVariant(1);
        // The test goes through the meta-object, which the import version does not restrict. This
        // property can therefore be tested although the QML import used here is the default 100.2.
        QTest::newRow("line markerPlacement")
            << QByteArray("SimpleLineSymbol") << QByteArray("markerPlacement") << QVariant(2);
        QTest::newRow("marker color") << QByteArray("SimpleMarkerSymbol") << QByteArray("color") << colour;
        QTest::newRow("marker size") << QByteArray("SimpleMarkerSymbol") << QByteArray("size")
                                     << QVariant(15.0f);
        QTest::newRow("marker style")
            << QByteArray("SimpleMarkerSymbol") << QByteArray("style") << QVariant(4);
        QTest::newRow("marker angle")
            << QByteArray("SimpleMarkerSymbol") << QByteArray("angle") << QVariant(33.0f);
        QTest::newRow("marker angleAlignment")
            << QByteArray("SimpleMarkerSymbol") << QByteArray("angleAlignment") << QVariant(0);
        QTest::newRow("marker leaderOffsetX")
            << QByteArray("SimpleMarkerSymbol") << QByteArray("leaderOffsetX") << QVariant(-2.0f);
        QTest::newRow("marker leaderOffsetY")
            << QByteArray("SimpleMarkerSymbol") << QByteArray("leaderOffsetY") << QVariant(2.0f);
        QTest::newRow("marker offsetX")
            << QByteArray("SimpleMarkerSymbol") << QByteArray("offsetX") << QVariant(3.0f);
        QTest::newRow("marker offsetY")
            << QByteArray("SimpleMarkerSymbol") << QByteArray("offsetY") << QVariant(-3.0f);
        QTest::newRow("marker rotationType")
            << QByteArray("SimpleMarkerSymbol") << QByteArray("rotationType") << QVariant(1);
    }

    void settersCompare()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QQmlEngine engine;
        auto symbol = create(engine, type + " {}");
        QVERIFY(symbol);
        // A misspelt property name gives index -1 and an invalid QMetaProperty, which the check
        // below catches before the spy is set up.
        const QMetaProperty meta
            = symbol->metaObject()->property(symbol->metaObject()->indexOfProperty(property.constData()));
        QVERIFY(meta.isValid() && meta.hasNotifySignal());
        QSignalSpy spy(symbol.get(), meta.notifySignal());

        // The expected signal count runs 0, 1, 1: writing back the current value is silent, a new
        // value emits once, and the same new value again is silent.
        const QVariant current = meta.read(symbol.get());
        QVERIFY(meta.write(symbol.get(), current));
        QCOMPARE(spy.count(), 0);
        QVERIFY(current != value);
        QVERIFY(meta.write(symbol.get(), value));
        QCOMPARE(spy.count(), 1);
        QVariant read = meta.read(symbol.get());
        // An enum property reads as a variant of its enum type. It is turned into an int so that
        // it can be compared with the integer in the table.
        if (meta.isEnumType())
            read = read.toInt();
        QCOMPARE(read, value);
        QVERIFY(meta.write(symbol.get(), value));
        QCOMPARE(spy.count(), 1);
    }

    // NaN is unequal to itself, so a setter that compares old and new sees a change even when NaN
    // replaces NaN. Three writes must therefore give three signals, unlike the repeated write in
    // settersCompare.
    void nanIsAlwaysAChange_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("property");
        QTest::newRow("width") << QByteArray("SimpleLineSymbol") << QByteArray("width");
        QTest::newRow("size") << QByteArray("SimpleMarkerSymbol") << QByteArray("size");
        QTest::newRow("angle") << QByteArray("SimpleMarkerSymbol") << QByteArray("angle");
        QTest::newRow("offsetY") << QByteArray("SimpleMarkerSymbol") << QByteArray("offsetY");
    }

    void nanIsAlwaysAChange()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, property);
        QQmlEngine engine;
        auto symbol = create(engine, type + " {}");
        QVERIFY(symbol);
        const QMetaProperty meta
            = symbol->metaObject()->property(symbol->metaObject()->indexOfProperty(property.constData()));
        QSignalSpy spy(symbol.get(), meta.notifySignal());
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(meta.write(symbol.get(), QVariant(std::nanf(""))));
            QCOMPARE(spy.count(), i);
            // Checked with isnan, because an ordinary comparison with NaN is false even when the
            // value was stored properly.
            QVERIFY(std::isnan(meta.read(symbol.get()).toFloat()));
        }
    }

    void declaredLineIsTheOutline_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("fill") << QByteArray("SimpleFillSymbol");
        QTest::newRow("marker") << QByteArray("SimpleMarkerSymbol");
    }

    void declaredLineIsTheOutline()
    {
        QFETCH(QByteArray, type);
        QQmlEngine engine;
        // The line is nested without a property name, so it goes to the type's default property.
        // The test shows that it arrives as the outline.
        auto symbol = create(engine, type + " { SimpleLineSymbol { width: 3; color: \"blue\" } }");
        QVERIFY(symbol);
        // Each call that finds an outline hands out a wrapper which the caller must delete. Calls
        // are therefore wrapped in a unique_ptr, except where null is expected.
        const auto outline
            = [&symbol]() { return symbol->property("outline").value<QmlSimpleLineSymbol *>(); };

        // Every read is a new wrapper over the one shared core line.
        std::unique_ptr<QmlSimpleLineSymbol> first(outline());
        std::unique_ptr<QmlSimpleLineSymbol> second(outline());
        QVERIFY(first && second && first != second);
        QCOMPARE(first->width(), 3.0f);
        QCOMPARE(first->color(), QColor(Qt::blue));
        QCOMPARE(first->rtSymbolImplSP(), second->rtSymbolImplSP());
        QCOMPARE(QQmlEngine::objectOwnership(first.get()), QQmlEngine::JavaScriptOwnership);
        // The width goes from 3 to 6 through the first wrapper and must show in the second and in
        // the JSON of the owning symbol. That holds only if all of them look at one core line and
        // none has a copy.
        first->setWidth(6);
        QCOMPARE(second->width(), 6.0f);
        QVERIFY(parsed(qobject_cast<QmlSymbol *>(symbol.get())->toJsonString().toUtf8())
                    .toObject()
                    .value("outline")
                    .toObject()
                    .value("width")
            == 6);

        // Object-valued: set to itself or to null, it emits.
        QSignalSpy spy(symbol.get(), SIGNAL(outlineChanged()));
        QVERIFY(symbol->setProperty("outline", QVariant::fromValue(first.get())));
        QCOMPARE(spy.count(), 1);
        // The temporary unique_ptr deletes the extra wrapper as soon as the comparison is done.
        QCOMPARE(std::unique_ptr<QmlSimpleLineSymbol>(outline())->rtSymbolImplSP(), first->rtSymbolImplSP());
        // The template argument gives the null the pointer type of the property. The spy is not
        // cleared in between, so the counts run on: 1 for the same line, 2 for null, 3 for null
        // over null.
        QVERIFY(symbol->setProperty("outline", QVariant::fromValue<QmlSimpleLineSymbol *>(nullptr)));
        QCOMPARE(spy.count(), 2);
        QVERIFY(!outline());
        QVERIFY(symbol->setProperty("outline", QVariant::fromValue<QmlSimpleLineSymbol *>(nullptr)));
        QCOMPARE(spy.count(), 3);
    }

    void fillOutlineOfAnotherKindReadsNull()
    {
        QQmlEngine engine;
        auto fill = createAs<QmlSimpleFillSymbol>(engine, "SimpleFillSymbol {}");
        QVERIFY(fill);
        // The outline's type is not one the wrapper can present as a simple line. The core symbol
        // must still hold it, the wrapper's outline must read null, and the JSON must still name
        // dashedRibbon, so the data survives being loaded and written again.
        fill->setJson(parsed(R"({"type":"simpleFillSymbol","outline":{"type":"dashedRibbon","w":1}})"));
        QVERIFY(fill->rtFillSymbolImpl()->outline());
        QVERIFY(!fill->outline());
        QVERIFY(fill->json().toObject().value("outline").toObject().value("type") == "dashedRibbon");
    }

    void jsonOfAnotherSymbol_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("target");
        // The exact order in which the notify signals must arrive, which is the order of emission
        // and not that of the assignments in the snippet. Handlers may see the symbol between two
        // signals, so a reordering is a visible change.
        QTest::addColumn<QStringList>("order");
        QTest::newRow("marker") << QByteArray(
            "SimpleMarkerSymbol { color: \"red\"; size: 20; style: Enums.SimpleMarkerSymbolStyleDiamond;"
            " angle: 30; angleAlignment: Enums.SymbolAngleAlignmentMap; leaderOffsetX: 1;"
            " leaderOffsetY: 2; offsetX: 3; offsetY: 4; rotationType: Enums.RotationTypeGeographic;"
            " SimpleLineSymbol { width: 2 } }")
                                << QByteArray("SimpleMarkerSymbol {}")
                                << QStringList { "angle", "angleAlignment", "leaderOffsetX", "leaderOffsetY",
                                       "offsetX", "offsetY", "rotationType", "color", "outline", "size",
                                       "style" };
        // The source does not set markerPlacement, so both symbols have the same default for it,
        // and yet its signal is expected. Loading JSON announces all of the kind's own properties,
        // not just those whose value differs.
        QTest::newRow("line") << QByteArray("SimpleLineSymbol { color: \"red\"; width: 3; antiAlias: false;"
                                            " style: Enums.SimpleLineSymbolStyleDash;"
                                            " markerStyle: Enums.SimpleLineSymbolMarkerStyleArrow }")
                              << QByteArray("SimpleLineSymbol {}")
                              << QStringList { "color", "width", "antiAlias", "style", "markerStyle",
                                     "markerPlacement" };
        QTest::newRow("fill") << QByteArray(
            "SimpleFillSymbol { color: \"red\"; style: Enums.SimpleFillSymbolStyleCross;"
            " SimpleLineSymbol {} }")
                              << QByteArray("SimpleFillSymbol {}")
                              << QStringList { "color", "outline", "style" };
    }

    void jsonOfAnotherSymbol()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, target);
        QFETCH(QStringList, order);
        QQmlEngine engine;
        auto from = createAs<QmlSymbol>(engine, source);
        auto to = createAs<QmlSymbol>(engine, target);
        QVERIFY(from && to);
        // Without a difference at the start, the equality checked after the load would prove
        // nothing.
        QVERIFY(!to->equals(from.get()));
        const QVariantMap values = propertiesOf(from.get());

        // Attached after both symbols are complete, so signals emitted while they were being
        // created are not in the list.
        ChangeRecorder recorder(to.get());
        // Set by property name, which takes the same way through the meta-object as an assignment
        // in QML. The variant has to carry a QJsonValue.
        to->setProperty("json", QVariant::fromValue(from->json()));
        QCOMPARE(recorder.order, order);
        QVERIFY(to->equals(from.get()));
        QVERIFY(from->equals(to.get()));
        QCOMPARE(propertiesOf(to.get()), values);
        // The two share nothing: a change of one leaves the other.
        QVERIFY(to->setProperty("color", QColor(Qt::green)));
        QCOMPARE(from->property("color").value<QColor>(), QColor(Qt::red));
    }

    void unreadableJsonChangesNothing_data()
    {
        // None of the rows is a JSON object. The first is a JSON string value, not text to be
        // parsed, and the last is JSON null.
        QTest::addColumn<QJsonValue>("json");
        QTest::newRow("text") << QJsonValue("garbage");
        QTest::newRow("number") << QJsonValue(5);
        QTest::newRow("array") << QJsonValue(QJsonArray { 1, 2 });
        QTest::newRow("null") << QJsonValue();
    }

    void unreadableJsonChangesNothing()
    {
        QFETCH(QJsonValue, json);
        QQmlEngine engine;
        auto marker
            = createAs<QmlSimpleMarkerSymbol>(engine, "SimpleMarkerSymbol { color: \"red\"; size: 11 }");
        QVERIFY(marker);
        // Comparing the core pointer before and after shows that the core symbol was not replaced,
        // which equal JSON alone would not tell.
        const auto impl = marker->rtSymbolImplSP();
        const QJsonValue before = marker->json();
        ChangeRecorder recorder(marker.get());
        marker->setJson(json);
        QCOMPARE(recorder.order, QStringList());
        QCOMPARE(marker->rtSymbolImplSP(), impl);
        QCOMPARE(marker->json(), before);
        QCOMPARE(marker->size(), 11.0f);
    }

    void equality()
    {
        QQmlEngine engine;
        auto a = createAs<QmlSimpleMarkerSymbol>(engine, "SimpleMarkerSymbol { color: \"red\" }");
        auto b = createAs<QmlSimpleMarkerSymbol>(engine, "SimpleMarkerSymbol { color: \"red\" }");
        auto line = createAs<QmlSimpleLineSymbol>(engine, "SimpleLineSymbol { color: \"red\" }");
        QVERIFY(a && b && line);
        QVERIFY(!a->equals(nullptr));
        QVERIFY(a->equals(b.get()));
        // Both are red, so it is the difference of kind that makes them unequal.
        QVERIFY(!a->equals(line.get()));
        // One more than the present size differs whatever the default is, so the test does not
        // depend on that number.
        b->setSize(b->size() + 1);
        QVERIFY(!a->equals(b.get()));
    }

    void jsonOfAnotherKind_data()
    {
        // The wrapper keeps its class; its own properties read empty and their setters do nothing.
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("symbolType");
        // The marker starts with an outline, so an outline that reads null afterwards is due to
        // the change of kind and not to one that was missing from the start. The fill row does the
        // same.
        QTest::newRow("marker given a line") << QByteArray("SimpleMarkerSymbol { SimpleLineSymbol {} }")
                                             << QByteArray(R"({"type":"simpleLineSymbol","width":4})") << 1;
        QTest::newRow("fill given a marker") << QByteArray("SimpleFillSymbol { SimpleLineSymbol {} }")
                                             << QByteArray(R"({"type":"simpleMarkerSymbol"})") << 2;
        QTest::newRow("line given a fill")
            << QByteArray("SimpleLineSymbol {}") << QByteArray(R"({"type":"simpleFillSymbol"})") << 0;
        // A type that is not recognised is accepted too: symbolType reads 8, and the JSON must
        // still give sparkle as its type.
        QTest::newRow("marker given an unknown kind")
            << QByteArray("SimpleMarkerSymbol {}") << QByteArray(R"({"type":"sparkle"})") << 8;
    }

    void jsonOfAnotherKind()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, json);
        QFETCH(int, symbolType);
        QQmlEngine engine;
        auto symbol = createAs<QmlSymbol>(engine, source);
        QVERIFY(symbol);
        const QByteArray wrapperClass = symbol->metaObject()->className();
        symbol->setJson(parsed(json));
        QCOMPARE(int(symbol->symbolType()), symbolType);
        QCOMPARE(QByteArray(symbol->metaObject()->className()), wrapperClass);
        QCOMPARE(symbol->json().toObject().value("type"), parsed(json).toObject().value("type"));

        const QMetaObject *meta = symbol->metaObject();
        // The recorder and the JSON copy are taken after the switch of kind, so they see only what
        // the writes below bring about.
        ChangeRecorder recorder(symbol.get());
        const QJsonValue before = symbol->json();
        for (int i = QmlSymbol::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            QVERIFY2(readsEmpty(property.read(symbol.get())), property.name());
            QVariant value;
            // Each property gets a value that is not its empty one, such as red, 9, true or 1. A
            // setter that still had an effect would then show as a recorded signal or as changed
            // JSON.
            switch (int(property.userType())) {
            case QMetaType::QColor:
                value = QColor(Qt::red);
                break;
            case QMetaType::Float:
                value = 9.0f;
                break;
            case QMetaType::Bool:
                value = true;
                break;
            default:
                // A property of another type, here the outline, gives an invalid variant and is
                // skipped in the loop. It is written separately below, since it needs a line
                // object.
                value = property.isEnumType() ? QVariant(1) : QVariant();
            }
            if (value.isValid())
                property.write(symbol.get(), value);
        }
        // Outlines: setting one does nothing either.
        QmlSimpleLineSymbol line;
        // A line symbol has no outline property. Without this test setProperty would add a dynamic
        // property of that name instead of calling a setter.
        if (meta->indexOfProperty("outline") >= 0)
            symbol->setProperty("outline", QVariant::fromValue(&line));
        QCOMPARE(recorder.order, QStringList());
        QCOMPARE(symbol->json(), before);
    }

    void swatchesThroughTheImageProvider_data()
    {
        // Pixels of the natural swatch: in the middle and in a corner.
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QColor>("middle");
        QTest::addColumn<QColor>("corner");
        // The corner of the image lies outside the circle and shows the background, which is
        // transparent unless the snippet sets one. The solid fill reaches the corner, and the null
        // style paints neither pixel.
        QTest::newRow("red circle") << QByteArray("SimpleMarkerSymbol { color: \"red\"; size: 24 }")
                                    << QColor(Qt::red) << QColor(Qt::transparent);
        QTest::newRow("red circle on white") << QByteArray(
            "SimpleMarkerSymbol { color: \"red\"; size: 24; swatchOptions.backgroundColor: \"white\" }")
                                             << QColor(Qt::red) << QColor(Qt::white);
        QTest::newRow("solid fill") << QByteArray("SimpleFillSymbol { color: \"#3366cc\" }")
                                    << QColor("#3366cc") << QColor("#3366cc");
        QTest::newRow("null fill") << QByteArray(
            "SimpleFillSymbol { color: \"#3366cc\"; style: Enums.SimpleFillSymbolStyleNull }")
                                   << QColor(Qt::transparent) << QColor(Qt::transparent);
        QTest::newRow("line on white") << QByteArray(
            "SimpleLineSymbol { color: \"blue\"; width: 4; swatchOptions.backgroundColor: \"white\" }")
                                       << QColor(Qt::blue) << QColor(Qt::white);
    }

    void swatchesThroughTheImageProvider()
    {
        QFETCH(QByteArray, source);
        QFETCH(QColor, middle);
        QFETCH(QColor, corner);
        QQmlEngine engine;
        auto symbol = createAs<QmlSymbol>(engine, source);
        QVERIFY(symbol);
        // The spy has to exist before the first read. That read returns an empty URL, and the real
        // one is announced later by the signal, so a spy made afterwards could miss it.
        QSignalSpy spy(symbol.get(), &QmlSymbol::swatchImageChanged);
        QCOMPARE(symbol->swatchImage(), QUrl());
        QVERIFY(spy.wait());
        const QUrl url = symbol->swatchImage();
        QCOMPARE(url.scheme(), QStringLiteral("image"));
        QCOMPARE(url.host(), QStringLiteral("terrikruntimeimageprovider"));
        QVERIFY2(url.path().endsWith(QLatin1String("/image")), qPrintable(url.toString()));

        // The URL's host is the name under which the provider is registered with the engine. The
        // engine returns the base type, and the cast is needed to reach requestImage. The engine
        // keeps ownership.
        auto *provider = dynamic_cast<QQuickImageProvider *>(engine.imageProvider(url.host()));
        QVERIFY(provider);
        QSize size;
        // The path begins with a slash that is not part of the image id, hence mid(1). The invalid
        // QSize asks for no particular size, so the image comes in its natural one.
        const QImage image = provider->requestImage(url.path().mid(1), &size, QSize());
        QVERIFY(!image.isNull());
        QCOMPARE(size, image.size());
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), middle);
        QCOMPARE(image.pixelColor(0, 0), corner);
    }

    void createSwatchServesTheNewColourUnderTheSameUrl()
    {
        QQmlEngine engine;
        auto symbol = createAs<QmlSymbol>(engine, "SimpleMarkerSymbol { color: \"red\"; size: 24 }");
        QVERIFY(symbol);
        QSignalSpy urlSpy(symbol.get(), &QmlSymbol::swatchImageChanged);
        QCOMPARE(symbol->swatchImage(), QUrl());
        QVERIFY(urlSpy.wait());
        const QUrl url = symbol->swatchImage();
        auto *provider = dynamic_cast<QQuickImageProvider *>(engine.imageProvider(url.host()));
        QVERIFY(provider);
        // Asks the provider again on each call, so it tells what the URL serves at that moment. A
        // missing image gives an invalid colour, which equals neither red nor blue.
        const auto middleOf = [&]() {
            QSize size;
            const QImage image = provider->requestImage(url.path().mid(1), &size, QSize());
            return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
        };
        QCOMPARE(middleOf(), QColor(Qt::red));

        QVERIFY(symbol->setProperty("color", QColor(Qt::blue)));
        // A change of the symbol's own properties asks for no swatch by itself.
        QCOMPARE(middleOf(), QColor(Qt::red));
        // The wait is on the core symbol's signal because the URL stays the same and
        // swatchImageChanged is not emitted again, as the count of 1 at the end confirms. The spy
        // comes before createSwatch so that the completion cannot be missed.
        QSignalSpy completed(symbol->rtSymbolImpl(), &SymbolImpl::createSwatchCompleted);
        symbol->createSwatch();
        QVERIFY(completed.wait());
        QCOMPARE(middleOf(), QColor(Qt::blue));
        QCOMPARE(symbol->swatchImage(), url);
        QCOMPARE(urlSpy.count(), 1);
    }

private:
    // Takes a copy of the kind's own property values that can be compared with another symbol's. A
    // null outline stays in the map as a null pointer.
    static QVariantMap propertiesOf(QObject *symbol)
    {
        QVariantMap values;
        const QMetaObject *meta = symbol->metaObject();
        for (int i = QmlSymbol::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            QVariant value = property.read(symbol);
            // Two reads of an outline give different wrappers, so comparing pointers would fail
            // for equal lines. The wrapper's JSON takes its place, and the wrapper is deleted
            // because the read made it for the caller. The variant is overwritten first, so no
            // dead pointer stays in the map.
            if (auto *object = value.value<QmlSymbol *>()) {
                value = object->json();
                delete object;
            }
            values.insert(QString::fromLatin1(property.name()), value);
        }
        return values;
    }
};

// Supplies the application object and event loop that the spies' wait calls need. The moc file is
// included after it because the Q_OBJECT classes are declared in this source file and not in a
// header.
QTEST_MAIN(tst_SimpleSymbols)
#include "tst_simplesymbols.moc"
