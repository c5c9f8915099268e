/*
 * Checks how the unique value and class breaks renderers choose a symbol for a feature, and how a
 * text symbol draws its swatch. The renderer tests are tables: each row gives a feature's
 * attributes and the name of the symbol it should get, with the default symbol when nothing fits.
 * They compare symbol pointers, so a row passes only for the very object that was set on the
 * matching entry. Another test goes through the factories and JSON, and the last one looks at the
 * pixels of a drawn image, which arrives by signal.
 */
#include "AttributeListImpl.h"
#include "ClassBreaksRendererImpl.h"
#include "FeatureImpl.h"
#include "QmlClassBreaksRenderer.h"
#include "QmlRendererFactory.h"
#include "QmlSymbolFactory.h"
#include "QmlTextSymbol.h"
#include "QmlUniqueValueRenderer.h"
#include "SimpleFillSymbolImpl.h"
#include "SymbolImpl.h"
#include "TestFactory.h"
#include "TextSymbolImpl.h"
#include "UniqueValueRendererImpl.h"

#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using namespace QGVImpl;

namespace {

// Builds a feature from attributes alone; the two null arguments stay unused by the symbol choice
// tested here.
std::shared_ptr<FeatureImpl> feature(const QVariantMap &attributes)
{
    auto list = std::make_shared<AttributeListImpl>();
    list->setAttributesMap(attributes);
    return std::make_shared<FeatureImpl>(nullptr, list, nullptr);
}

std::shared_ptr<SimpleFillSymbolImpl> fill(const QColor &color)
{
    auto symbol = std::make_shared<SimpleFillSymbolImpl>();
    symbol->setColor(color);
    return symbol;
}

} // namespace

// Calls the core classes directly for choosing and drawing, and uses the QML wrappers only to
// check which type the factories create.
class tst_ValueRenderers : public QObject
{
    Q_OBJECT

private slots:
    void uniqueValueSymbol_data()
    {
        QTest::addColumn<QVariantMap>("attributes");
        QTest::addColumn<QString>("expected");
        // The zone is the number 2 while the park entry holds the text "2", so the match has to
        // work across types.
        QTest::newRow("text match") << QVariantMap { { "kind", "park" }, { "zone", 2 } } << "park";
        // The double 7.0 meets the integer 7 of the lake entry.
        QTest::newRow("number field matches text value")
            << QVariantMap { { "kind", "lake" }, { "zone", 7.0 } } << "lake";
        QTest::newRow("second field differs")
            << QVariantMap { { "kind", "park" }, { "zone", 3 } } << "default";
        // A null doesn't match even though the zone fits, because each field of an entry has to
        // match.
        QTest::newRow("null matches nothing")
            << QVariantMap { { "kind", QVariant() }, { "zone", 2 } } << "default";
        QTest::newRow("field missing") << QVariantMap { { "kind", "park" } } << "default";
        // Attribute names are found whatever their case: "KIND" serves the renderer's field
        // "kind".
        QTest::newRow("field names in other case")
            << QVariantMap { { "KIND", "park" }, { "Zone", "2" } } << "park";
    }

    void uniqueValueSymbol()
    {
        QFETCH(QVariantMap, attributes);
        QFETCH(QString, expected);
        UniqueValueRendererImpl renderer;
        // The order matters: the values of each entry below are paired with these names by
        // position.
        renderer.setFieldNames({ "kind", "zone" });
        const QHash<QString, std::shared_ptr<SimpleFillSymbolImpl>> symbols { { "park", fill(Qt::green) },
            { "lake", fill(Qt::blue) }, { "default", fill(Qt::gray) } };
        auto park = std::make_shared<UniqueValueImpl>();
        park->setValues({ "park", "2" });
        park->setSymbol(symbols["park"]);
        auto lake = std::make_shared<UniqueValueImpl>();
        lake->setValues({ "lake", 7 });
        lake->setSymbol(symbols["lake"]);
        // An entry later in the list with the same values never wins.
        auto shadowed = std::make_shared<UniqueValueImpl>();
        // Same values as park, but with 2 as a number. If the text "2" failed to match, this red
        // symbol would win and the comparison would show it.
        shadowed->setValues({ "park", 2 });
        shadowed->setSymbol(fill(Qt::red));
        renderer.uniqueValues()->append(park);
        renderer.uniqueValues()->append(lake);
        renderer.uniqueValues()->append(shadowed);
        renderer.setDefaultSymbol(symbols["default"]);
        QCOMPARE(renderer.symbol(feature(attributes)), std::shared_ptr<SymbolImpl>(symbols[expected]));
        // No feature gives no symbol, not the default one, although a default is set.
        QVERIFY(!renderer.symbol(nullptr));
    }

    void classBreakSymbol_data()
    {
        QTest::addColumn<int>("normalization");
        QTest::addColumn<QVariantMap>("attributes");
        QTest::addColumn<QString>("expected");
        using N = Qelvo::TerrikRuntime::RendererNormalizationType;
        const int none = int(N::RendererNormalizationTypeNone);
        QTest::newRow("low") << none << QVariantMap { { "pop", 5 } } << "low";
        // 10 is both the upper bound of low and the lower bound of mid. Both ends belong to a
        // break, so the first in the list wins.
        QTest::newRow("shared bound goes to the first break")
            << none << QVariantMap { { "pop", 10 } } << "low";
        QTest::newRow("high") << none << QVariantMap { { "pop", 500.5 } } << "high";
        QTest::newRow("above every break") << none << QVariantMap { { "pop", 5000 } } << "default";
        QTest::newRow("text that is no number") << none << QVariantMap { { "pop", "many" } } << "default";
        QTest::newRow("null") << none << QVariantMap { { "pop", QVariant() } } << "default";
        // 1000 / 50 = 20, which lies in mid; the bare 1000 would fall in high.
        QTest::newRow("by field") << int(N::RendererNormalizationTypeByField)
                                  << QVariantMap { { "pop", 1000 }, { "area", 50 } } << "mid";
        // A division by zero gives no usable value, so the feature gets the default symbol and not
        // the highest break.
        QTest::newRow("by field, divisor zero")
            << int(N::RendererNormalizationTypeByField) << QVariantMap { { "pop", 1000 }, { "area", 0 } }
            << "default";
        // The logarithm of 1000 is 3 to base 10 and about 6.9 to base e. Either lies in low, so
        // this row doesn't settle the base.
        QTest::newRow("by log") << int(N::RendererNormalizationTypeByLog) << QVariantMap { { "pop", 1000 } }
                                << "low";
        // Zero has no finite logarithm, so no break can hold it.
        QTest::newRow("by log of zero")
            << int(N::RendererNormalizationTypeByLog) << QVariantMap { { "pop", 0 } } << "default";
        // 40 of the total 200 is 20 percent, which lies in mid; taken as the fraction 0.2 it would
        // land in low.
        QTest::newRow("by percent of total")
            << int(N::RendererNormalizationTypeByPercentOfTotal) << QVariantMap { { "pop", 40 } } << "mid";
    }

    void classBreakSymbol()
    {
        QFETCH(int, normalization);
        QFETCH(QVariantMap, attributes);
        QFETCH(QString, expected);
        ClassBreaksRendererImpl renderer;
        renderer.setFieldName("pop");
        // Field and total are set for all rows, so only the normalization type decides which of
        // them is used.
        renderer.setNormalizationField("area");
        renderer.setNormalizationTotal(200);
        renderer.setNormalizationType(Qelvo::TerrikRuntime::RendererNormalizationType(normalization));
        QHash<QString, std::shared_ptr<SymbolImpl>> symbols;
        const QList<std::tuple<QString, double, double>> breaks { { "low", 0, 10 }, { "mid", 10, 100 },
            { "high", 100, 1000 } };
        for (const auto &range : breaks) {
            const QString name = std::get<0>(range);
            auto entry = std::make_shared<ClassBreakImpl>();
            entry->setMinValue(std::get<1>(range));
            entry->setMaxValue(std::get<2>(range));
            // The breaks share one colour but each has its own symbol object, and the comparison
            // at the end tells them apart by pointer.
            symbols[name] = fill(Qt::red);
            entry->setSymbol(symbols[name]);
            renderer.classBreaks()->append(entry);
        }
        symbols["default"] = fill(Qt::gray);
        renderer.setDefaultSymbol(symbols["default"]);
        QCOMPARE(renderer.symbol(feature(attributes)), symbols[expected]);
    }

    // Through the wrappers: the factory answers the new kinds, and a renderer from JSON draws by it.
    void wrappersAndFactories()
    {
        std::unique_ptr<QmlRenderer> unique(QmlRendererFactory::create(TestFactory::makeRenderer(
            int(Qelvo::TerrikRuntime::RendererType::RendererTypeUniqueValueRenderer))));
        QVERIFY(qobject_cast<QmlUniqueValueRenderer *>(unique.get()));
        std::unique_ptr<QmlRenderer> breaks(QmlRendererFactory::create(TestFactory::makeRenderer(
            int(Qelvo::TerrikRuntime::RendererType::RendererTypeClassBreaksRenderer))));
        QVERIFY(qobject_cast<QmlClassBreaksRenderer *>(breaks.get()));
        std::unique_ptr<QmlSymbol> text(QmlSymbolFactory::create(
            TestFactory::makeSymbol(int(Qelvo::TerrikRuntime::SymbolType::SymbolTypeTextSymbol))));
        QVERIFY(qobject_cast<QmlTextSymbol *>(text.get()));

        auto fromJson = RendererImpl::fromJson(
            "{\"type\": \"classBreaks\", \"field\": \"pop\", \"classBreakInfos\": [{\"classMinValue\": 0, "
            "\"classMaxValue\": 10, \"symbol\": {\"type\": \"simpleFillSymbol\", \"color\": \"#ff0000\"}}]}");
        QVERIFY(std::dynamic_pointer_cast<ClassBreaksRendererImpl>(fromJson));
        // 3 lies between the bounds 0 and 10 from the JSON, so this also proves that the bounds
        // and the symbol were read.
        const auto symbol
            = std::dynamic_pointer_cast<SimpleFillSymbolImpl>(fromJson->symbol(feature({ { "pop", 3 } })));
        QVERIFY(symbol);
        QCOMPARE(symbol->color(), QColor(Qt::red));
        // Its JSON reads back the same.
        QVERIFY(*RendererImpl::fromJson(fromJson->toJson()) == fromJson);
    }

    void textSwatchShowsText()
    {
        auto symbol = std::make_shared<TextSymbolImpl>();
        symbol->setText("WW");
        symbol->setColor(Qt::red);
        symbol->setSize(24);
        QSignalSpy completed(symbol.get(), &SymbolImpl::createSwatchCompleted);
        symbol->createSwatch(40, 40, 1, Qt::white);
        // The swatch is delivered by signal after createSwatch() has returned, so the test has to
        // wait for it in the event loop.
        QVERIFY(completed.wait());
        const QImage image = completed.at(0).at(1).value<QImage>().convertToFormat(QImage::Format_ARGB32);
        int red = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Adds 1 for a pixel that is mostly red. The limits let slightly blended edge
                // pixels count but keep out the white background, whose green and blue are 255.
                red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
            }
        }
        // Asks for just a few red pixels, since the exact number depends on the font; a failure
        // prints the count.
        QVERIFY2(red > 10, qPrintable(QString::number(red)));

        // A halo draws around the glyphs in its own colour.
        symbol->setHaloColor(Qt::blue);
        symbol->setHaloWidth(3);
        symbol->createSwatch(40, 40, 1, Qt::white);
        QVERIFY(completed.wait());
        // The spy keeps the first swatch at index 0, so the one with the halo is at index 1.
        const QImage halo = completed.at(1).at(1).value<QImage>().convertToFormat(QImage::Format_ARGB32);
        bool blue = false;
        for (int y = 0; y < halo.height() && !blue; ++y) {
            // Looks for pure blue only: the text is red and the background white, so it can come
            // from nothing but the halo. The loops stop at the first hit.
            for (int x = 0; x < halo.width() && !blue; ++x)
                blue = halo.pixelColor(x, y) == QColor(Qt::blue);
        }
        QVERIFY(blue);
    }
};

QTEST_MAIN(tst_ValueRenderers)
#include "tst_valuerenderers.moc"
