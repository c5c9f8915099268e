/*
 * Checks the QML renderer wrappers against the core renderers they sit on. The tests make a core
 * renderer by kind number or from JSON, wrap it, then compare class, ownership, pixels, property
 * values and change signals. A wrapper holds its core object through a shared pointer that
 * setJson() may replace, so several tests keep the old pointer to tell a swap from an edit. Test
 * hooks are global state, and cleanup() resets them between runs.
 */
#include "FeatureImpl.h"
#include "HeatmapRendererImpl.h"
#include "QmlFeature.h"
#include "QmlRenderer.h"
#include "QmlRendererFactory.h"
#include "QmlRendererSceneProperties.h"
#include "QmlSimpleRenderer.h"
#include "QmlSymbol.h"
#include "RendererImpl.h"
#include "SimpleRendererImpl.h"
#include "SymbolImpl.h"
#include "TestFactory.h"
#include "TestHooks.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace QGVImpl;

namespace {

// Malformed text parses to a null document, for which isObject() is false, so it gives Undefined
// just as an array or a bare value does.
QJsonValue json(const char *text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(QJsonValue::Undefined);
}

// A core renderer that reports the simple kind without being of its class.
class NotASimpleRendererImpl : public RendererImpl
{
public:
    Qelvo::TerrikRuntime::RendererType rendererType() const override
    {
        // Kind and C++ class disagree here, so a wrapper chosen by kind alone would end up over an
        // object it cannot use.
        return Qelvo::TerrikRuntime::RendererType::RendererTypeSimpleRenderer;
    }

protected:
    QString typeName() const override { return QStringLiteral("notSimple"); }
};

// Counts every change signal of a simple renderer.
class ChangeSpies
{
public:
    // Create this after the test's own setup, because signals sent earlier are not counted. The
    // signatures must match the renderer's signals exactly: a spy on an unknown one merely warns
    // and stays at zero.
    explicit ChangeSpies(QmlSimpleRenderer *renderer)
    {
        for (const char *signal : { SIGNAL(rotationExpressionChanged()), SIGNAL(rotationTypeChanged()),
                 SIGNAL(scenePropertiesChanged()), SIGNAL(descriptionChanged()), SIGNAL(labelChanged()),
                 SIGNAL(symbolChanged()) })
            m_spies.emplace_back(std::make_unique<QSignalSpy>(renderer, signal));
    }

    int total() const
    {
        int count = 0;
        for (const auto &spy : m_spies)
            count += spy->count();
        return count;
    }

private:
    // QSignalSpy is a QObject and can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the rows for the test of
// the same name.
class tst_Renderer : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and after each data row, also when that run failed.
    void cleanup() { TestHooks::reset(); }

    void factoryByKind_data()
    {
        QTest::addColumn<int>("rendererType");
        QTest::addColumn<QString>("wrapper");
        QTest::newRow("class breaks") << 0 << QStringLiteral("QmlClassBreaksRenderer");
        QTest::newRow("dictionary") << 1 << QStringLiteral("QmlDictionaryRenderer");
        QTest::newRow("simple") << 2 << QStringLiteral("QmlSimpleRenderer");
        QTest::newRow("unique value") << 3 << QStringLiteral("QmlUniqueValueRenderer");
        QTest::newRow("unsupported") << 4 << QString();
        QTest::newRow("heatmap") << 5 << QStringLiteral("QmlHeatmapRenderer");
        // An empty wrapper name means that create() has to return null; -1 stands for a number
        // outside the listed kinds.
        QTest::newRow("unknown") << -1 << QString();
    }

    void factoryByKind()
    {
        QFETCH(int, rendererType);
        QFETCH(QString, wrapper);
        const auto impl = TestFactory::makeRenderer(rendererType);
        // The wrapper has no parent and no engine has taken it over, so the unique_ptr is what
        // deletes it.
        std::unique_ptr<QmlRenderer> first(QmlRendererFactory::create(impl));
        if (wrapper.isEmpty()) {
            QVERIFY(!first);
            return;
        }
        QVERIFY(first);
        QCOMPARE(QString::fromLatin1(first->metaObject()->className()), wrapper);
        QCOMPARE(int(first->rendererType()), rendererType);
        QVERIFY(!first->parent());
        // Without a parent and with JavaScript ownership, a wrapper handed to QML can be garbage
        // collected.
        QCOMPARE(QQmlEngine::objectOwnership(first.get()), QQmlEngine::JavaScriptOwnership);
        QCOMPARE(first->rtRendererImplSP(), impl);

        // Not one-to-one: a new wrapper every time, over the one core renderer.
        std::unique_ptr<QmlRenderer> second(QmlRendererFactory::create(impl));
        QVERIFY(second && second.get() != first.get());
        QCOMPARE(second->rtRendererImplSP(), impl);
        // The core renderer keeps no link back to a wrapper, so either one can be deleted without
        // leaving a stale pointer in it.
        QVERIFY(!impl->outer());
    }

    void heatmapDensity()
    {
        // Two points close together and one apart: the pair is the peak, coloured with the last stop.
        const auto renderer = RendererImpl::fromJson(QStringLiteral(
            R"({"type":"heatmap","blurRadius":8,"colorStops":[{"ratio":1,"color":"#ffff0000"},)"
            R"({"ratio":0,"color":"#000000ff"}]})"));
        QCOMPARE(int(renderer->rendererType()), 5);
        std::unique_ptr<QmlRenderer> wrapper(QmlRendererFactory::create(renderer));
        std::unique_ptr<QmlRenderer> copy(wrapper->clone());
        QCOMPARE(QString::fromLatin1(copy->metaObject()->className()), QStringLiteral("QmlHeatmapRenderer"));
        QVERIFY(copy->equals(wrapper.get()));

        const auto *heatmap = dynamic_cast<const HeatmapRendererImpl *>(renderer.get());
        QVERIFY(heatmap);
        // Scale 2.0 doubles the point coordinates: the pair lands at x = 40 and 42, y = 40, with
        // its peak between them at (41, 40), and the lone point lands at (120, 40).
        const QImage image = heatmap->densityImage(
            { QPointF(20, 20), QPointF(21, 20), QPointF(60, 20) }, QSize(160, 80), 2.0);
        QCOMPARE(image.size(), QSize(160, 80));
        // The stops are listed from ratio 1 down to 0, and the peak must still take the red of
        // ratio 1.
        QCOMPARE(image.pixelColor(41, 40), QColor(255, 0, 0));
        // An even mix of opaque red and transparent blue has red and blue near 128, so the limits
        // of 200 and 60 leave room for the exact shape of the blur.
        const QColor lone = image.pixelColor(120, 40);
        // About half the peak: between the stops.
        QVERIFY2(
            lone.alpha() > 0 && lone.red() < 200 && lone.blue() > 60, qPrintable(lone.name(QColor::HexArgb)));
        // This pixel is about 46 pixels from the nearest point, beyond the reach of the blur, so
        // it stays fully transparent.
        QCOMPARE(image.pixelColor(150, 75).alpha(), 0);
        // No points give a null image, not a transparent one of the requested size.
        QVERIFY(heatmap->densityImage({}, QSize(10, 10), 1.0).isNull());
    }

    void factoryRefusesWhatItCannotWrap()
    {
        QVERIFY(!QmlRendererFactory::create(nullptr));
        QVERIFY(!QmlRendererFactory::create(std::make_shared<NotASimpleRendererImpl>()));
    }

    void symbolForFeature()
    {
        QmlSimpleRenderer renderer;
        QmlFeature feature(std::make_shared<FeatureImpl>(nullptr, nullptr, nullptr), nullptr);
        // A new renderer has no symbol yet, so there is nothing to wrap.
        QVERIFY(!renderer.symbolForFeature(&feature));

        const auto symbolImpl = SymbolImpl::fromJson(QStringLiteral(R"({"type":"unheardOf","size":3})"));
        // The symbol is set on the core object, past the wrapper, so symbolForFeature() has to
        // read it from there at the time of the call.
        renderer.rtSimpleRendererImpl()->setSymbol(symbolImpl);
        QVERIFY(!renderer.symbolForFeature(nullptr));
        std::unique_ptr<QmlSymbol> symbol(renderer.symbolForFeature(&feature));
        QVERIFY(symbol);
        // The wrapper is made for the caller, but the symbol under it is the shared one and not a
        // copy.
        QCOMPARE(symbol->rtSymbolImplSP(), symbolImpl);
        QCOMPARE(QQmlEngine::objectOwnership(symbol.get()), QQmlEngine::JavaScriptOwnership);

        // Kinds without a symbol of their own, here one read from JSON of an unknown kind, give none.
        renderer.setJson(json(R"({"type":"unheardOf"})"));
        QVERIFY(!renderer.symbolForFeature(&feature));
    }

    void unreadableJsonKeepsTheRenderer_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("text") << QJsonValue(QStringLiteral("garbage"));
        QTest::newRow("number") << QJsonValue(5);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("undefined") << QJsonValue(QJsonValue::Undefined);
        // The array holds a valid renderer object and is still refused, because only an object at
        // the top level is read.
        QTest::newRow("array") << QJsonValue(QJsonArray { QJsonObject { { "type", "simple" } } });
    }

    void unreadableJsonKeepsTheRenderer()
    {
        QFETCH(QJsonValue, value);
        QmlSimpleRenderer renderer;
        renderer.setLabel(QStringLiteral("kept"));
        const auto impl = renderer.rtRendererImplSP();
        // Created after setLabel(), so the total covers setJson() alone.
        ChangeSpies spies(&renderer);
        renderer.setJson(value);
        // The same pointer shows that the core renderer was not even rebuilt with equal values.
        QCOMPARE(renderer.rtRendererImplSP(), impl);
        QCOMPARE(renderer.label(), QStringLiteral("kept"));
        QCOMPARE(spies.total(), 0);
    }

    void jsonOfAnotherKind()
    {
        QmlSimpleRenderer renderer;
        renderer.setLabel(QStringLiteral("before"));
        // This shared pointer keeps the first core renderer alive when setJson() puts another in
        // its place.
        const auto previous = renderer.rtRendererImplSP();
        renderer.setJson(json(R"({"type":"unheardOf","blurRadius":10,"rotationExpression":"[a]"})"));

        // The wrapper keeps its class; its own properties read empty and ignore writes.
        QCOMPARE(renderer.rendererType(), QmlEnums::RendererType::RendererTypeUnsupportedRenderer);
        // The typed accessors give null once the core object is not a simple renderer, so callers
        // must test them after setJson().
        QVERIFY(!renderer.rtSimpleRendererImpl());
        QVERIFY(!renderer.rtSimpleRendererImplSP());
        QCOMPARE(renderer.label(), QString());
        QCOMPARE(renderer.description(), QString());
        QVERIFY(!renderer.symbol());
        ChangeSpies spies(&renderer);
        renderer.setLabel(QStringLiteral("x"));
        renderer.setDescription(QStringLiteral("x"));
        QmlSymbol symbol(SymbolImpl::fromJson(QStringLiteral(R"({"type":"unheardOf"})")), nullptr);
        renderer.setSymbol(&symbol);
        QCOMPARE(spies.total(), 0);
        QCOMPARE(renderer.label(), QString());
        // The whole input is kept, including rotationExpression.
        QCOMPARE(renderer.unsupportedJson(),
            json(R"({"type":"unheardOf","blurRadius":10,"rotationExpression":"[a]"})"));
        QCOMPARE(renderer.json(), renderer.unsupportedJson());
        // Such a renderer never reaches QML, so its copy is none.
        QVERIFY(!renderer.clone());
        // Whoever was given the previous core renderer keeps it.
        QCOMPARE(std::dynamic_pointer_cast<SimpleRendererImpl>(previous)->label(), QStringLiteral("before"));

        // The wrapper is not stuck with the unsupported kind: JSON of a simple renderer brings its
        // properties back.
        renderer.setJson(json(R"({"type":"simple","label":"again"})"));
        QCOMPARE(renderer.rendererType(), QmlEnums::RendererType::RendererTypeSimpleRenderer);
        QCOMPARE(renderer.label(), QStringLiteral("again"));
    }

    void valuesOutsideTheEnumerations()
    {
        QmlSimpleRenderer renderer;
        QSignalSpy rotationType(&renderer, &QmlRenderer::rotationTypeChanged);
        // A number outside the enumeration is dropped: the value stays at its default and no
        // signal is sent.
        renderer.setRotationType(static_cast<QmlEnums::RotationType>(9));
        QCOMPARE(renderer.rotationType(), QmlEnums::RotationType::RotationTypeArithmetic);
        QCOMPARE(rotationType.count(), 0);

        QmlRendererSceneProperties scene;
        QSignalSpy extrusionMode(&scene, &QmlRendererSceneProperties::extrusionModeChanged);
        scene.setExtrusionMode(static_cast<QmlEnums::ExtrusionMode>(-3));
        QCOMPARE(scene.extrusionMode(), QmlEnums::ExtrusionMode::ExtrusionModeNone);
        QCOMPARE(extrusionMode.count(), 0);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output must be included after it.
QTEST_MAIN(tst_Renderer)
#include "tst_renderer.moc"
