/*
 * Checks how symbols are read from JSON, written back, cloned and compared. Most tests pass a JSON
 * text to SymbolImpl::fromJson, look at the resulting kind and members, and then send it through
 * toJson or clone and expect an equal symbol. Two rules run through them: JSON the core does not
 * know is kept and written again, and known members with unreadable values fall back to defaults.
 * Equality is called on the object with a shared pointer on the right, hence forms such as *copy
 * == symbol.
 */
#include "SimpleFillSymbolImpl.h"
#include "SimpleLineSymbolImpl.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SymbolImpl.h"
#include "TestFactory.h"

#include <QJsonDocument>
#include <QTest>

using namespace QGVImpl;
using namespace Qelvo::TerrikRuntime;

namespace {

// Comparing parsed objects ignores key order and spacing. Text that is no JSON object gives an
// empty object, so a broken toJson result cannot equal the non-empty objects expected here.
QJsonObject parsed(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

} // namespace

class tst_MappingCoreSymbols : public QObject
{
    Q_OBJECT

private slots:
    // None of these texts has an object at its root. The array row wraps an object that would be
    // accepted by itself, which shows that fromJson does not look inside an array for one.
    void onlyObjectsMakeSymbols_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("text") << "\"garbage\"";
        QTest::newRow("number") << "5";
        QTest::newRow("array") << "[{\"type\":\"unheardOf\"}]";
        QTest::newRow("broken") << "{\"type\":";
        QTest::newRow("empty") << "";
    }

    void onlyObjectsMakeSymbols()
    {
        QFETCH(QString, json);
        QVERIFY(!SymbolImpl::fromJson(json));
    }

    // A type name the core does not know gives an unsupported symbol and not null. It carries the
    // complete object, nested values included, so that writing it loses nothing.
    void unknownKindIsKeptWhole()
    {
        const QString json = QStringLiteral("{\"type\":\"unheardOf\",\"size\":3,\"nested\":{\"a\":[1,2]}}");
        const auto symbol = SymbolImpl::fromJson(json);
        QVERIFY(symbol);
        QCOMPARE(symbol->symbolType(), SymbolType::SymbolTypeUnsupportedSymbol);
        QCOMPARE(symbol->unsupportedJson(), parsed(json));
        QCOMPARE(parsed(symbol->toJson()), parsed(json));

        const auto copy = symbol->clone();
        QVERIFY(copy && copy != symbol);
        QVERIFY(*symbol == copy);
        // Same type but another size: equality of unsupported symbols has to look at the kept JSON
        // and not just at the kind. Comparing with null is allowed and gives false.
        QVERIFY(!(*symbol == SymbolImpl::fromJson(QStringLiteral("{\"type\":\"unheardOf\",\"size\":4}"))));
        QVERIFY(!(*symbol == nullptr));
    }

    // The numbers are SymbolType values. 8, 10 and -1 have no simple class behind them: 8 is the
    // unsupported class, while the other two still have to give a symbol that reports the number
    // asked for.
    void testSymbolsReportTheirType_data()
    {
        QTest::addColumn<int>("symbolType");
        QTest::newRow("simple fill") << 0;
        QTest::newRow("simple line") << 1;
        QTest::newRow("simple marker") << 2;
        QTest::newRow("unsupported") << 8;
        QTest::newRow("picture fill") << 10;
        QTest::newRow("unknown") << -1;
    }

    void testSymbolsReportTheirType()
    {
        QFETCH(int, symbolType);
        const auto symbol = TestFactory::makeSymbol(symbolType);
        QVERIFY(symbol);
        QCOMPARE(int(symbol->symbolType()), symbolType);
        // Each cast has to succeed for its own number and fail for the rest, so a picture fill
        // (10), for example, passes none of the four.
        QCOMPARE(bool(std::dynamic_pointer_cast<UnsupportedSymbolImpl>(symbol)), symbolType == 8);
        QCOMPARE(bool(std::dynamic_pointer_cast<SimpleFillSymbolImpl>(symbol)), symbolType == 0);
        QCOMPARE(bool(std::dynamic_pointer_cast<SimpleLineSymbolImpl>(symbol)), symbolType == 1);
        QCOMPARE(bool(std::dynamic_pointer_cast<SimpleMarkerSymbolImpl>(symbol)), symbolType == 2);
        // What a kind writes, it reads back as the same kind.
        if (symbolType >= 0 && symbolType <= 2) {
            // Only the three simple kinds are written and read again here.
            const auto copy = SymbolImpl::fromJson(symbol->toJson());
            QVERIFY(copy && *copy == symbol);
            QCOMPARE(int(copy->symbolType()), symbolType);
        }
    }

    // Each text has to come back as an equal object, so a member added to one of these kinds' JSON
    // has to be added to its row too.
    void simpleKindsRoundTrip_data()
    {
        // Every member set away from its default, plus one the core does not know.
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("symbolType");
        QTest::newRow("fill")
            << "{\"type\":\"simpleFillSymbol\",\"color\":\"#80ff0000\",\"style\":3,"
               "\"outline\":{\"type\":\"simpleLineSymbol\",\"color\":\"#ff00ff00\",\"width\":2.5,"
               "\"antiAlias\":false,\"style\":0,\"markerStyle\":1,\"markerPlacement\":2},"
               "\"extra\":[1,{\"a\":null}]}"
            << 0;
        QTest::newRow("line") << "{\"type\":\"simpleLineSymbol\",\"color\":\"#ff0000ff\",\"width\":7,"
                                 "\"antiAlias\":false,\"style\":4,\"markerStyle\":1,\"markerPlacement\":0,"
                                 "\"extra\":\"kept\"}"
                              << 1;
        // The outline's width is null, which reads as NaN and has to be written as null again.
        QTest::newRow("marker")
            << "{\"type\":\"simpleMarkerSymbol\",\"angle\":30,\"angleAlignment\":0,"
               "\"leaderOffsetX\":1,\"leaderOffsetY\":2,\"offsetX\":3,\"offsetY\":-4,"
               "\"rotationType\":1,\"color\":\"#ff112233\",\"size\":12.5,\"style\":5,"
               "\"outline\":{\"type\":\"simpleLineSymbol\",\"color\":\"#ff000000\",\"width\":null,"
               "\"antiAlias\":true,\"style\":5,\"markerStyle\":0,\"markerPlacement\":1},"
               "\"extra\":true}"
            << 2;
    }

    void simpleKindsRoundTrip()
    {
        QFETCH(QString, json);
        QFETCH(int, symbolType);
        const auto symbol = SymbolImpl::fromJson(json);
        QVERIFY(symbol);
        QCOMPARE(int(symbol->symbolType()), symbolType);
        QJsonObject expected = parsed(json);
        QCOMPARE(parsed(symbol->toJson()), expected);
        // Known members must not show up among the unknown ones, or they would be held in two
        // places; just "extra" belongs there.
        QCOMPARE(symbol->unknownJson(), QJsonObject({ { "extra", expected.value("extra") } }));

        // A deep copy: equal, sharing no outline.
        const auto copy = symbol->clone();
        // In the marker row both outlines have a NaN width. NaN differs from itself under ==, so
        // symbol equality has to count two NaN widths as equal for this line to pass.
        QVERIFY(copy && *copy == symbol && *symbol == copy);
        if (const auto fill = std::dynamic_pointer_cast<SimpleFillSymbolImpl>(copy)) {
            QVERIFY(fill->outline()
                && fill->outline() != std::static_pointer_cast<FillSymbolImpl>(symbol)->outline());
            // A change to the source after cloning must not reach the copy. The source turns from
            // #80ff0000 to white, and the two then have to differ.
            std::static_pointer_cast<SimpleFillSymbolImpl>(symbol)->setColor(Qt::white);
            QVERIFY(!(*copy == symbol));
        }
        if (const auto marker = std::dynamic_pointer_cast<SimpleMarkerSymbolImpl>(copy)) {
            QVERIFY(qIsNaN(marker->outline()->width()));
            // Here the copy changes instead, with offsetY going from -4 to 5, and the source has
            // to keep its value.
            marker->setOffsetY(5);
            QVERIFY(!(*copy == symbol));
        }
    }

    void keysWithNulCharactersCompareEqual()
    {
        // Qt orders keys read with raw NUL characters differently once they are written and read again;
        // equality must not depend on that order.
        static const char text[]
            = "{\"type\":\"simpleLineSymbol\",\"\0ype\":1,\"\0\0markerSty\0markerStyle\":2}";
        // The length is passed because the text contains NUL characters, at which a plain C string
        // would end. The - 1 drops only the terminating NUL that the compiler adds.
        const auto line = SymbolImpl::fromJson(QString::fromUtf8(text, int(sizeof(text)) - 1));
        QVERIFY(line);
        // Both odd keys count as unknown, although one ends in "markerStyle": keys have to be
        // compared over their full length, NULs included.
        QCOMPARE(line->unknownJson().size(), 2);
        const auto again = SymbolImpl::fromJson(line->toJson());
        QVERIFY(again && *again == line && *line == again);
        QVERIFY(*line->clone() == line);
    }

    // 9007199254740993 is 2^53 + 1, which a double cannot hold; written and read again it becomes
    // 9007199254740992. The rows place such numbers in an unknown member, in an array of an
    // unsupported symbol, and in the JSON kept by a nested outline, since equality has to allow
    // for the rounding in each place.
    void largeIntegersKeepEquality_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("unknown member") << "{\"type\":\"simpleMarkerSymbol\",\"tY\":-2222222222222222224}";
        QTest::newRow("unsupported kind") << "{\"type\":\"sparkle\",\"n\":[9007199254740993]}";
        QTest::newRow("nested outline")
            << "{\"type\":\"simpleFillSymbol\",\"outline\":{\"type\":\"sparkle\",\"n\":9007199254740993}}";
    }

    void largeIntegersKeepEquality()
    {
        // Qt writes such integers as the nearest double: a symbol still equals its copy and its JSON.
        QFETCH(QString, json);
        const auto symbol = SymbolImpl::fromJson(json);
        QVERIFY(symbol);
        QVERIFY(*symbol->clone() == symbol);
        const auto again = SymbolImpl::fromJson(symbol->toJson());
        QVERIFY(again && *again == symbol && *symbol == again);
    }

    // A round trip alone would not notice two members swapped in both reading and writing. The
    // offsets 1, 2, 3 and -4 all differ, so each getter is tied to its own key, and the enum
    // numbers are tied to their names.
    void markerMembersRead()
    {
        const auto marker
            = std::dynamic_pointer_cast<SimpleMarkerSymbolImpl>(SymbolImpl::fromJson(QStringLiteral(
                "{\"type\":\"simpleMarkerSymbol\",\"angle\":30,\"angleAlignment\":0,\"leaderOffsetX\":1,"
                "\"leaderOffsetY\":2,\"offsetX\":3,\"offsetY\":-4,\"rotationType\":1,"
                "\"color\":\"#ff112233\",\"size\":12.5,\"style\":5,"
                "\"outline\":{\"type\":\"simpleLineSymbol\",\"width\":3}}")));
        QVERIFY(marker);
        QCOMPARE(marker->angle(), 30.0f);
        QCOMPARE(marker->angleAlignment(), SymbolAngleAlignment::SymbolAngleAlignmentMap);
        QCOMPARE(marker->leaderOffsetX(), 1.0f);
        QCOMPARE(marker->leaderOffsetY(), 2.0f);
        QCOMPARE(marker->offsetX(), 3.0f);
        QCOMPARE(marker->offsetY(), -4.0f);
        QCOMPARE(marker->rotationType(), RotationType::RotationTypeGeographic);
        // The text is in #AARRGGBB form: ff is the alpha, and red, green and blue follow. The
        // three-argument QColor is opaque and therefore equal.
        QCOMPARE(marker->color(), QColor(0x11, 0x22, 0x33));
        QCOMPARE(marker->size(), 12.5f);
        QCOMPARE(marker->style(), SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleX);
        QVERIFY(marker->outline());
        QCOMPARE(marker->outline()->width(), 3.0f);
    }

    void unreadableMembersFallBack()
    {
        // Known members with values the core cannot read give the defaults; an outline that is no simple
        // line is no outline of a marker and is kept as unknown.
        const QString json = QStringLiteral(
            "{\"type\":\"simpleMarkerSymbol\",\"size\":\"big\",\"style\":9,\"angle\":[1],\"color\":\"nope\","
            "\"rotationType\":0.5,\"outline\":{\"type\":\"simpleFillSymbol\"}}");
        const auto marker = std::dynamic_pointer_cast<SimpleMarkerSymbolImpl>(SymbolImpl::fromJson(json));
        QVERIFY(marker);
        // The defaults are taken from a new marker and not written out, so the test still holds if
        // a default changes.
        const auto fresh = std::make_shared<SimpleMarkerSymbolImpl>();
        QCOMPARE(marker->size(), fresh->size());
        QCOMPARE(marker->style(), fresh->style());
        QCOMPARE(marker->angle(), fresh->angle());
        QCOMPARE(marker->color(), fresh->color());
        QCOMPARE(marker->rotationType(), fresh->rotationType());
        QVERIFY(!marker->outline());
        // The unreadable size, style, angle, colour and rotation type are dropped, not kept as
        // unknown. The outline is different: it is a complete symbol of another kind, so its JSON
        // is preserved and written back.
        QCOMPARE(marker->unknownJson().keys(), QStringList { "outline" });
        QCOMPARE(parsed(marker->toJson()).value("outline"), parsed(json).value("outline"));

        // A fill keeps an outline of any kind; only a line draws.
        const auto fill = std::dynamic_pointer_cast<SimpleFillSymbolImpl>(SymbolImpl::fromJson(
            QStringLiteral("{\"type\":\"simpleFillSymbol\",\"outline\":{\"type\":\"unheardOf\",\"a\":1}}")));
        QVERIFY(fill && fill->outline());
        QCOMPARE(fill->outline()->symbolType(), SymbolType::SymbolTypeUnsupportedSymbol);
        // For a fill, the outline member accepts a symbol the core does not support, so it is held
        // as the outline itself and must not be listed as unknown as well.
        QVERIFY(fill->unknownJson().isEmpty());
    }

    // The numbers lie outside the enums, such as 6 for a marker style, whose values run from 0 to
    // 5. The objects are new, so the values read back are the defaults.
    void settersRefuseUnknownValues()
    {
        SimpleMarkerSymbolImpl marker;
        marker.setStyle(SimpleMarkerSymbolStyle(6));
        marker.setRotationType(RotationType(-1));
        marker.setAngleAlignment(SymbolAngleAlignment(2));
        QCOMPARE(marker.style(), SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleCircle);
        QCOMPARE(marker.rotationType(), RotationType::RotationTypeArithmetic);
        QCOMPARE(marker.angleAlignment(), SymbolAngleAlignment::SymbolAngleAlignmentScreen);
        SimpleLineSymbolImpl line;
        line.setStyle(SimpleLineSymbolStyle(6));
        line.setMarkerPlacement(SimpleLineSymbolMarkerPlacement(3));
        QCOMPARE(line.style(), SimpleLineSymbolStyle::SimpleLineSymbolStyleSolid);
        QCOMPARE(line.markerPlacement(), SimpleLineSymbolMarkerPlacement::SimpleLineSymbolMarkerPlacementEnd);
        SimpleFillSymbolImpl fill;
        fill.setStyle(SimpleFillSymbolStyle(8));
        QCOMPARE(fill.style(), SimpleFillSymbolStyle::SimpleFillSymbolStyleSolid);
    }
};

QTEST_MAIN(tst_MappingCoreSymbols)
#include "tst_mappingcore_symbols.moc"
