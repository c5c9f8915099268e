/*
 * Checks how renderers are read from JSON, written back, copied and compared, and how a simple
 * renderer picks the symbol for a feature. RendererImpl::fromJson is the entry: it gives nothing
 * for text that is not an object, a simple renderer for the type "simple", and an unsupported
 * renderer that keeps the whole object for the other types tried here. Members that a known kind
 * does not read are held apart in its unknown JSON, so writing loses nothing. Comparisons go
 * through parsed JSON, because member order and spacing carry no meaning.
 */
#include "FeatureImpl.h"
#include "RendererImpl.h"
#include "RendererScenePropertiesImpl.h"
#include "SimpleRendererImpl.h"
#include "SymbolImpl.h"
#include "TestFactory.h"

#include <QJsonDocument>
#include <QTest>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::ExtrusionMode;
using Qelvo::TerrikRuntime::RendererType;
using Qelvo::TerrikRuntime::RotationType;

namespace {

// Text that does not parse, or whose top level is not an object, comes out as an empty object, so
// a comparison against {} can't tell those cases apart.
QJsonObject parsed(const QString &json)
{
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

// Every member a simple renderer reads, an unknown one at each level, and a symbol of a kind no core knows.
const char *const fullSimpleJson = R"({
    "type": "simple", "description": "Roads", "label": "All roads", "extra": [1, {"a": 2}],
    "rotationExpression": "[heading]", "rotationType": 1,
    "sceneProperties": {"extrusionMode": 4, "extrusionExpression": "[height]",
        "headingExpression": "[h]", "pitchExpression": "[p]", "rollExpression": "[r]", "later": true},
    "symbol": {"type": "unheardOf", "size": 3}
})";

// The cast gives null both when no renderer was made and when it was of another kind, so tests
// check the result before they use it.
std::shared_ptr<SimpleRendererImpl> simpleFrom(const QString &json)
{
    return std::dynamic_pointer_cast<SimpleRendererImpl>(RendererImpl::fromJson(json));
}

} // namespace

class tst_MappingCoreRenderers : public QObject
{
    Q_OBJECT

private slots:
    void onlyObjectsMakeRenderers_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("text") << "\"garbage\"";
        QTest::newRow("number") << "5";
        // The array holds a valid renderer, but it is not unwrapped: the top level itself has to
        // be an object.
        QTest::newRow("array") << "[{\"type\":\"simple\"}]";
        QTest::newRow("broken") << "{\"type\":";
        QTest::newRow("null") << "null";
        QTest::newRow("empty") << "";
    }

    void onlyObjectsMakeRenderers()
    {
        QFETCH(QString, json);
        QVERIFY(!RendererImpl::fromJson(json));
    }

    void unknownKindIsKeptWhole_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("other kind")
            << R"({"type":"unheardOf","rotationExpression":"[a]","nested":{"a":[1,2]}})";
        // A missing type, or one that is not text, counts as an unknown kind and not as an error,
        // so even {} gives a renderer, whereas the texts in onlyObjectsMakeRenderers give none.
        QTest::newRow("no type") << R"({"label":"x"})";
        QTest::newRow("type not a text") << R"({"type":2})";
        QTest::newRow("empty object") << "{}";
    }

    void unknownKindIsKeptWhole()
    {
        QFETCH(QString, json);
        const auto renderer = RendererImpl::fromJson(json);
        QVERIFY(renderer);
        QCOMPARE(renderer->rendererType(), RendererType::RendererTypeUnsupportedRenderer);
        QVERIFY(std::dynamic_pointer_cast<UnsupportedRendererImpl>(renderer));
        QCOMPARE(renderer->unsupportedJson(), parsed(json));
        QCOMPARE(parsed(renderer->toJson()), parsed(json));
        // The two stores do not overlap: a renderer of unknown kind keeps everything in
        // unsupportedJson, while unknownJson is for the extra members of a kind that is
        // understood.
        QVERIFY(renderer->unknownJson().isEmpty());

        const auto copy = renderer->clone();
        QVERIFY(copy && copy != renderer);
        // The operator takes a shared pointer on its right side and compares content, so a clone
        // is equal although it is a different object. A null pointer is simply unequal.
        QVERIFY(*renderer == copy);
        QVERIFY(!(*renderer == RendererImpl::fromJson(R"({"type":"heatmap","other":1})")));
        QVERIFY(!(*renderer == nullptr));
    }

    void simpleRendererReadsAndWritesItsMembers()
    {
        const auto renderer = simpleFrom(QString::fromUtf8(fullSimpleJson));
        QVERIFY(renderer);
        QCOMPARE(renderer->rendererType(), RendererType::RendererTypeSimpleRenderer);
        QCOMPARE(renderer->description(), QStringLiteral("Roads"));
        QCOMPARE(renderer->label(), QStringLiteral("All roads"));
        QCOMPARE(renderer->rotationExpression(), QStringLiteral("[heading]"));
        // The JSON carries enumerations as numbers: rotationType 1 reads as geographic here, and
        // extrusionMode 4 below reads as base height.
        QCOMPARE(renderer->rotationType(), RotationType::RotationTypeGeographic);
        const auto scene = renderer->sceneProperties();
        QVERIFY(scene);
        QCOMPARE(scene->extrusionMode(), ExtrusionMode::ExtrusionModeBaseHeight);
        QCOMPARE(scene->extrusionExpression(), QStringLiteral("[height]"));
        QCOMPARE(scene->headingExpression(), QStringLiteral("[h]"));
        QCOMPARE(scene->pitchExpression(), QStringLiteral("[p]"));
        QCOMPARE(scene->rollExpression(), QStringLiteral("[r]"));
        // Each level keeps its own leftovers: "later" stays with the scene properties and "extra"
        // with the renderer, so both return to the right place when written.
        QCOMPARE(scene->unknownJson(), parsed(R"({"later":true})"));
        QVERIFY(renderer->symbol());
        // The renderer is supported even though its symbol is not. The symbol keeps its own JSON
        // whole, including its type.
        QCOMPARE(renderer->symbol()->unsupportedJson(), parsed(R"({"type":"unheardOf","size":3})"));
        QCOMPARE(renderer->unknownJson(), parsed(R"({"extra":[1,{"a":2}]})"));
        QVERIFY(renderer->unsupportedJson().isEmpty());

        // Every member was given, so the text comes back as it was.
        QCOMPARE(parsed(renderer->toJson()), parsed(QString::fromUtf8(fullSimpleJson)));
    }

    void defaultsAndMembersOfTheWrongType_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("nothing") << R"({"type":"simple"})";
        // The compiler joins the two raw strings into one JSON text. Every member in it besides
        // the type has the wrong JSON type, and each must be dropped without spoiling the
        // renderer.
        QTest::newRow("wrong types")
            << R"({"type":"simple","description":5,"label":["x"],"rotationExpression":{},)"
               R"("rotationType":"geographic","symbol":"circle","sceneProperties":[1]})";
        // The number 2 names no rotation type, so the default applies, and a null symbol counts as
        // no symbol.
        QTest::newRow("out of range") << R"({"type":"simple","rotationType":2,"symbol":null})";
        QTest::newRow("not a whole number") << R"({"type":"simple","rotationType":0.5})";
    }

    void defaultsAndMembersOfTheWrongType()
    {
        QFETCH(QString, json);
        const auto renderer = simpleFrom(json);
        QVERIFY(renderer);
        QCOMPARE(renderer->description(), QString());
        QCOMPARE(renderer->label(), QString());
        QCOMPARE(renderer->rotationExpression(), QString());
        QCOMPARE(renderer->rotationType(), RotationType::RotationTypeArithmetic);
        QVERIFY(!renderer->sceneProperties());
        QVERIFY(!renderer->symbol());
        // A member the kind knows never lands in the unknown JSON, whatever it held.
        QVERIFY(renderer->unknownJson().isEmpty());
        // Dropped members leave no trace: the renderer equals both its own round trip and one that
        // was never given any members.
        QVERIFY(*renderer == RendererImpl::fromJson(renderer->toJson()));
        QVERIFY(*renderer == std::make_shared<SimpleRendererImpl>());

        // A bad value inside the object costs only that value: mode 5 falls back to none and the
        // scene properties survive. If the value is not an object at all, there are no scene
        // properties.
        const auto scene = RendererScenePropertiesImpl::fromJson(parsed(R"({"extrusionMode":5})"));
        QVERIFY(scene);
        QCOMPARE(scene->extrusionMode(), ExtrusionMode::ExtrusionModeNone);
        QVERIFY(!RendererScenePropertiesImpl::fromJson(QJsonValue(QStringLiteral("none"))));

        // Values outside the enumerations could not come back from JSON: they are not taken.
        renderer->setRotationType(static_cast<RotationType>(7));
        QCOMPARE(renderer->rotationType(), RotationType::RotationTypeArithmetic);
        scene->setExtrusionMode(static_cast<ExtrusionMode>(-2));
        QCOMPARE(scene->extrusionMode(), ExtrusionMode::ExtrusionModeNone);
    }

    void cloneIsDeepAndEqualUntilEitherChanges()
    {
        const auto renderer = simpleFrom(QString::fromUtf8(fullSimpleJson));
        QVERIFY(renderer);
        const auto copy = std::dynamic_pointer_cast<SimpleRendererImpl>(renderer->clone());
        QVERIFY(copy && copy != renderer);
        QVERIFY(*renderer == copy && *copy == renderer);
        // The nested objects must be copies of their own. With shared ones, a change through the
        // copy would show up in the original as well.
        QVERIFY(copy->symbol() && copy->symbol() != renderer->symbol());
        QVERIFY(copy->sceneProperties() && copy->sceneProperties() != renderer->sceneProperties());

        // Equality reaches into the nested objects: changing one expression there makes the
        // renderers unequal, and putting the old text back makes them equal again, so only current
        // values count.
        copy->sceneProperties()->setRollExpression(QStringLiteral("[roll]"));
        QVERIFY(!(*renderer == copy));
        QCOMPARE(renderer->sceneProperties()->rollExpression(), QStringLiteral("[r]"));
        copy->sceneProperties()->setRollExpression(QStringLiteral("[r]"));
        QVERIFY(*renderer == copy);

        renderer->setLabel(QStringLiteral("Other"));
        QVERIFY(!(*renderer == copy));
        QCOMPARE(copy->label(), QStringLiteral("All roads"));
    }

    void setObjectsAreSharedNotCopied()
    {
        SimpleRendererImpl renderer;
        const auto symbol = SymbolImpl::fromJson(QStringLiteral(R"({"type":"unheardOf","size":3})"));
        const auto scene = std::make_shared<RendererScenePropertiesImpl>();
        renderer.setSymbol(symbol);
        renderer.setSceneProperties(scene);
        QCOMPARE(renderer.symbol(), symbol);
        QCOMPARE(renderer.sceneProperties(), scene);
        // The change is made after the object was handed over and still shows in the JSON, where
        // maximum is written as 2. Callers who want independent values have to clone first.
        scene->setExtrusionMode(ExtrusionMode::ExtrusionModeMaximum);
        QCOMPARE(parsed(renderer.toJson()).value("sceneProperties").toObject().value("extrusionMode"),
            QJsonValue(2));
        renderer.setSymbol(nullptr);
        renderer.setSceneProperties(nullptr);
        // A member set to null is left out of the JSON altogether; it is not written as a null
        // value.
        QVERIFY(!parsed(renderer.toJson()).contains("symbol"));
        QVERIFY(!parsed(renderer.toJson()).contains("sceneProperties"));
    }

    void symbolForAFeature()
    {
        const auto renderer = std::make_shared<SimpleRendererImpl>();
        const auto feature = std::make_shared<FeatureImpl>(nullptr, nullptr, nullptr);
        // Without a symbol set there is nothing to return for the feature, which is a valid answer
        // and not an error.
        QVERIFY(!renderer->symbol(feature));
        const auto symbol = SymbolImpl::fromJson(QStringLiteral(R"({"type":"unheardOf"})"));
        renderer->setSymbol(symbol);
        QCOMPARE(renderer->symbol(feature), symbol);
        // The feature is required even though a simple renderer gives the same symbol for each
        // one, so a null feature gets none.
        QVERIFY(!renderer->symbol(nullptr));

        // Kinds without a symbol of their own answer none.
        QVERIFY(!TestFactory::makeRenderer(4)->symbol(feature));
    }

    // The numbers are the values of the public renderer type enumeration, passed as int so that
    // the table can also hold -1 for unknown.
    void testRenderersReportTheirType_data()
    {
        QTest::addColumn<int>("rendererType");
        QTest::newRow("class breaks") << 0;
        QTest::newRow("simple") << 2;
        QTest::newRow("unsupported") << 4;
        QTest::newRow("heatmap") << 5;
        QTest::newRow("unknown") << -1;
    }

    void testRenderersReportTheirType()
    {
        QFETCH(int, rendererType);
        const auto renderer = TestFactory::makeRenderer(rendererType);
        QVERIFY(renderer);
        QCOMPARE(int(renderer->rendererType()), rendererType);
        // The reported type and the C++ class have to agree, since code casts by type: 2 must be
        // the simple class and 4 the unsupported one, while 0, 5 and -1 must be neither.
        QCOMPARE(bool(std::dynamic_pointer_cast<SimpleRendererImpl>(renderer)), rendererType == 2);
        QCOMPARE(bool(std::dynamic_pointer_cast<UnsupportedRendererImpl>(renderer)), rendererType == 4);
    }
};

QTEST_MAIN(tst_MappingCoreRenderers)
#include "tst_mappingcore_renderers.moc"
