/*
 * Checks symbols built of layers by their values, by their JSON and by the pixels they draw.
 * swatchOf renders a core symbol and the tests read single pixels near the centre, where a small
 * layer lies over a large one, so the colour found there tells which layer was drawn last.
 * create() builds the QML objects for a given import version, and TestFactory makes bare core
 * symbols for the wrapper factory. cleanup resets the test hooks after each test function.
 */
#include "CompositeSymbolImpl.h"
#include "QmlCompositeSymbol.h"
#include "QmlMultilayerSymbol.h"
#include "QmlSymbolFactory.h"
#include "QmlSymbolListModel.h"
#include "SimpleMarkerSymbolImpl.h"
#include "TestFactory.h"
#include "TestHooks.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using namespace QGVImpl;

namespace {

std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &source, QString *errors = nullptr,
    const QByteArray &version = "100.4")
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport Qelvo.TerrikRuntime " + version + "\n" + source, QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (errors)
        *errors = component.errorString();
    return object;
}

QImage swatchOf(SymbolImpl *symbol)
{
    // The spy must exist before the swatch is asked for. wait() counts only signals that arrive
    // after it is called, so completion has to come through the event loop.
    QSignalSpy completed(symbol, &SymbolImpl::createSwatchCompleted);
    symbol->createSwatch(QColor(Qt::white));
    if (!completed.wait(10000))
        return QImage();
    return completed.first().at(1).value<QImage>();
}

// Colours are written alpha first: the symbol itself is green, its large lower layer blue and its
// small upper layer red. The three differ, so a test can tell them apart.
const QByteArray multilayerPointJson
    = R"({"type":"multilayerPointSymbol","color":"#ff00ff00","size":14,"angle":30,
    "angleAlignment":1,"symbolLayers":[{"type":"simpleMarkerSymbol","color":"#ff0000ff","size":20,"style":2},
    {"type":"simpleMarkerSymbol","color":"#ffff0000","size":6,"style":0}]})";

} // namespace

// Composite and multilayer symbols: layers in order, drawn one over the other, the multilayer properties
// inert until JSON gives them a core symbol.
class tst_LayeredSymbols : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { TestHooks::reset(); }

    void registration_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QString>("error");
        QTest::newRow("CompositeSymbol")
            << QByteArray("100.0") << QByteArray("CompositeSymbol {}") << QString();
        // Known to the engine but not creatable, which gives another error than a type the import
        // version lacks.
        QTest::newRow("MultilayerSymbol") << QByteArray("100.4") << QByteArray("MultilayerSymbol {}")
                                          << "The Terrik type MultilayerSymbol is not creatable";
        QTest::newRow("MultilayerPointSymbol 100.1")
            << QByteArray("100.1") << QByteArray("MultilayerPointSymbol {}")
            << "MultilayerPointSymbol is not a type";
        QTest::newRow("MultilayerPolygonSymbol 100.2")
            << QByteArray("100.2") << QByteArray("MultilayerPolygonSymbol {}") << QString();
    }

    void registration()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, source);
        QFETCH(QString, error);
        QQmlEngine engine;
        QString errors;
        const auto object = create(engine, source, &errors, version);
        // A row without an error text must create its object; the others must fail and name the
        // expected reason.
        if (error.isEmpty())
            QVERIFY2(object, qPrintable(errors));
        else
            QVERIFY2(!object && errors.contains(error), qPrintable(errors));
    }

    void compositeLayersInOrder()
    {
        QQmlEngine engine;
        const auto object = create(engine,
            "CompositeSymbol {\n"
            "  SimpleMarkerSymbol { color: \"blue\"; size: 20; style: Enums.SimpleMarkerSymbolStyleSquare }\n"
            "  SimpleMarkerSymbol { color: \"red\"; size: 6 }\n"
            "}");
        auto *composite = qobject_cast<QmlCompositeSymbol *>(object.get());
        QVERIFY(composite);
        QCOMPARE(int(composite->symbolType()), 9);
        QmlSymbolListModel *symbols = composite->symbols();
        QVERIFY(symbols);
        QCOMPARE(composite->symbols(), symbols);
        QCOMPARE(symbols->rowCount(), 2);
        std::unique_ptr<QmlSymbol> first(symbols->get(0));
        QCOMPARE(first->property("color").value<QColor>(), QColor(Qt::blue));
        QVERIFY(!symbols->get(2));

        // Both layers show, the second over the first.
        const QImage swatch = swatchOf(composite->rtSymbolImpl());
        QVERIFY(!swatch.isNull());
        QCOMPARE(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(Qt::red));
        // Half of size 20 is 10 and half of size 6 is 3, so 7 left of the centre lies outside the
        // red marker and still inside the blue square.
        QCOMPARE(swatch.pixelColor(swatch.width() / 2 - 7, swatch.height() / 2), QColor(Qt::blue));

        // The JSON holds the layers, and a copy made of it draws the same.
        const QJsonObject json = composite->json().toObject();
        QCOMPARE(json.value(QStringLiteral("symbols")).toArray().size(), 2);
        const auto copy = SymbolImpl::fromJson(QString::fromUtf8(QJsonDocument(json).toJson()));
        // The operator is called by name because a plain comparison of the two shared pointers
        // would compare addresses and not symbols.
        QVERIFY(copy && copy->operator==(composite->rtSymbolImplSP()));

        // Edits through the model change what the composite draws.
        symbols->append(nullptr);
        QCOMPARE(symbols->rowCount(), 2);
        auto marker = std::make_shared<SimpleMarkerSymbolImpl>();
        marker->setColor(Qt::green);
        // Size 4 fits within the red marker of size 6, so the centre turns from red to green only
        // if the new layer is drawn last.
        marker->setSize(4);
        std::unique_ptr<QmlSymbol> wrapper(QmlSymbolFactory::create(marker));
        symbols->append(wrapper.get());
        // The model edits the core list itself: two declared layers and the appended one make 3.
        QCOMPARE(composite->rtCompositeSymbolImpl()->symbols()->size(), 3);
        const QImage after = swatchOf(composite->rtSymbolImpl());
        QCOMPARE(after.pixelColor(after.width() / 2, after.height() / 2), QColor(Qt::green));
    }

    void multilayerInertUntilJson()
    {
        QQmlEngine engine;
        const auto object = create(engine, "MultilayerPointSymbol {}");
        auto *symbol = qobject_cast<QmlMultilayerPointSymbol *>(object.get());
        QVERIFY(symbol);
        // Without a core symbol there is no number to give. NaN never equals itself, so isnan is
        // needed instead of a comparison.
        QVERIFY(std::isnan(symbol->size()) && std::isnan(symbol->angle()));
        QCOMPARE(int(symbol->angleAlignment()), 0);
        QCOMPARE(int(symbol->symbolType()), -1);
        QSignalSpy sizeSpy(symbol, &QmlMultilayerPointSymbol::sizeChanged);
        symbol->setSize(3);
        QCOMPARE(sizeSpy.count(), 0);

        symbol->setJson(QJsonDocument::fromJson(multilayerPointJson).object());
        // The size went from NaN to 14, but setJson doesn't announce it through sizeChanged.
        QCOMPARE(sizeSpy.count(), 0);
        QCOMPARE(int(symbol->symbolType()), 11);
        QCOMPARE(symbol->size(), 14.0f);
        QCOMPARE(symbol->angle(), 30.0f);
        QCOMPARE(int(symbol->angleAlignment()), 1);
        QCOMPARE(symbol->color(), QColor(Qt::green));
        symbol->setSize(16);
        symbol->setSize(16);
        // 14 to 16 is one change; the second write of 16 emits nothing.
        QCOMPARE(sizeSpy.count(), 1);
        QCOMPARE(symbol->json().toObject().value(QStringLiteral("size")).toDouble(), 16.0);

        // The layers draw in order.
        const QImage swatch = swatchOf(symbol->rtSymbolImpl());
        QCOMPARE(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(Qt::red));
    }

    void factoryKinds_data()
    {
        QTest::addColumn<int>("symbolType");
        QTest::addColumn<QString>("wrapper");
        QTest::newRow("composite") << 9 << "QmlCompositeSymbol";
        QTest::newRow("point") << 11 << "QmlMultilayerPointSymbol";
        QTest::newRow("polyline") << 12 << "QmlMultilayerPolylineSymbol";
        QTest::newRow("polygon") << 13 << "QmlMultilayerPolygonSymbol";
    }

    void factoryKinds()
    {
        QFETCH(int, symbolType);
        QFETCH(QString, wrapper);
        const auto impl = TestFactory::makeSymbol(symbolType);
        std::unique_ptr<QmlSymbol> symbol(QmlSymbolFactory::create(impl));
        QVERIFY(symbol);
        // The class name is compared exactly, since a cast would also accept a derived class.
        QCOMPARE(QString::fromLatin1(symbol->metaObject()->className()), wrapper);
        QCOMPARE(int(symbol->symbolType()), symbolType);
        // The clone has a wrapper of its own, so equals must compare content and not identity.
        std::unique_ptr<QmlSymbol> copy(QmlSymbolFactory::create(impl->clone()));
        QVERIFY(copy && copy->equals(symbol.get()));
    }
};

QTEST_MAIN(tst_LayeredSymbols)
#include "tst_layeredsymbols.moc"
