/*
 * Checks that descriptions of vector tile sources and rendering rules survive the trip from JSON
 * through the Impl classes to the Qml wrappers and back, and that the QML engine exposes the types
 * as expected. A test parses text into a shared Impl, builds a wrapper on it and reads values
 * through the wrapper. Getters for nested objects hand out new wrappers that the caller must
 * delete, hence the unique_ptr around them. The tests share no mutable state, so they can run in
 * any order.
 */
#include "EnvelopeImpl.h"
#include "QmlEnvelope.h"
#include "QmlLevelOfDetail.h"
#include "QmlPoint.h"
#include "QmlRenderingRuleInfo.h"
#include "QmlSpatialReference.h"
#include "QmlVectorTileSourceInfo.h"
#include "QmlVectorTileStyle.h"
#include "RenderingRuleInfoImpl.h"
#include "SpatialReferenceImpl.h"
#include "VectorTileSourceInfoImpl.h"

#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using namespace QGVImpl;

namespace {

// The full extent and the origin carry no spatial reference while the initial extent has 4326, so
// inheriting 3857 and keeping an own value can both be checked. The members sprite and
// tileInfoRevision are here to be found again in the written JSON.
const char *const sourceJson
    = "{ "
      "\"url\": \"http://127.0.0.1/tiles/VectorTileServer\", \"name\": \"Streets\", \"version\": \"3.0.0\", "
      "\"defaultStyle\": {\"url\": \"http://127.0.0.1/tiles/style.json\", \"version\": \"8\", \"sprite\": "
      "\"s\"}, "
      "\"defaultStyleUrl\": \"http://127.0.0.1/tiles/style.json\", \"exportTilesAllowed\": true, "
      "\"maxExportTilesCount\": 10000, \"minScale\": 295828763.8, \"maxScale\": 564.25, "
      "\"spatialReference\": {\"wkid\": 3857}, "
      "\"fullExtent\": {\"type\": \"envelope\", \"xMin\": -100, \"yMin\": -50, \"xMax\": 100, \"yMax\": 50}, "
      "\"initialExtent\": {\"type\": \"envelope\", \"xMin\": -10, \"yMin\": -5, \"xMax\": 10, \"yMax\": 5, "
      "\"spatialReference\": {\"wkid\": 4326}}, "
      "\"origin\": {\"type\": \"point\", \"x\": -20037508.342787, \"y\": 20037508.342787}, "
      "\"levelsOfDetail\": [{\"level\": 0, \"resolution\": 78271.52, \"scale\": 295828763.8}, "
      "{\"level\": 1, \"resolution\": 39135.76, \"scale\": 147914381.9}], "
      "\"tileInfoRevision\": 7 "
      "} ";

} // namespace

class TestVectorTileDescriptions : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this table with registration() by the _data suffix. An empty error column
    // means that creation must succeed. For VectorTileStyle the loop yields the source
    // "VectorTileStyle {}" and a message containing that name.
    void registration_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("error");
        for (const char *name : { "VectorTileSourceInfo", "VectorTileStyle" })
            QTest::newRow(name)
                << "100.0" << QStringLiteral("%1 {}").arg(QLatin1String(name))
                << QStringLiteral("The Terrik type %1 is not creatable").arg(QLatin1String(name));
        // The same type must be unknown when 100.0 is imported and creatable from 100.1 on, which
        // pins its minimum version.
        QTest::newRow("rendering rule under 100.0") << "100.0"
                                                    << "RenderingRuleInfo {}"
                                                    << "RenderingRuleInfo is not a type";
        QTest::newRow("rendering rule") << "100.1"
                                        << "RenderingRuleInfo { name: \"Hillshade\" }" << QString();
    }

    void registration()
    {
        QFETCH(QString, version);
        QFETCH(QString, source);
        QFETCH(QString, error);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The version goes into the import statement as text, so a row decides which registrations
        // the snippet can see.
        component.setData(
            ("import QtQml 2.15\nimport Qelvo.TerrikRuntime " + version + "\n" + source).toUtf8(), QUrl());
        // create() returns null if the component has errors, and otherwise the caller owns the
        // result. Being declared after the engine, the object is destroyed before it.
        std::unique_ptr<QObject> object(component.create());
        if (error.isEmpty()) {
            QVERIFY2(object, qPrintable(component.errorString()));
            QCOMPARE(object->property("name").toString(), QStringLiteral("Hillshade"));
            return;
        }
        QVERIFY(!object);
        // A substring is compared because errorString() also carries the location of the error.
        QVERIFY2(component.errorString().contains(error), qPrintable(component.errorString()));
    }

    void sourceInfoFromJson()
    {
        const auto impl = VectorTileSourceInfoImpl::fromJson(QString::fromUtf8(sourceJson));
        QVERIFY(impl);
        QmlVectorTileSourceInfo info(impl, nullptr);
        QCOMPARE(info.name(), QStringLiteral("Streets"));
        QCOMPARE(info.maxExportTilesCount(), 10000);
        QVERIFY(info.exportTilesAllowed());
        QCOMPARE(info.maxScale(), 564.25);
        std::unique_ptr<QmlVectorTileStyle> style(info.defaultStyle());
        std::unique_ptr<QmlVectorTileStyle> styleAgain(info.defaultStyle());
        // Two calls must give two distinct objects, since both unique_ptrs delete what they hold.
        QVERIFY(style && styleAgain && style.get() != styleAgain.get());
        QCOMPARE(styleAgain->url(), style->url());
        QCOMPARE(style->version(), QStringLiteral("8"));
        // An extent or origin without a spatial reference of its own takes the description's.
        std::unique_ptr<QmlEnvelope> full(info.fullExtent());
        QCOMPARE(full->rtEnvelopeImplSP()->spatialReference()->wkid(), 3857);
        QCOMPARE(full->xMax(), 100.0);
        std::unique_ptr<QmlEnvelope> initial(info.initialExtent());
        QCOMPARE(initial->rtEnvelopeImplSP()->spatialReference()->wkid(), 4326);
        std::unique_ptr<QmlPoint> origin(info.origin());
        QCOMPARE(origin->x(), -20037508.342787);
        // A QQmlListProperty is used through its function pointers, which take the property itself
        // as argument. The element from at() is owned here too.
        auto levels = info.levelsOfDetail();
        QCOMPARE(levels.count(&levels), 2);
        std::unique_ptr<QmlLevelOfDetail> second(levels.at(&levels, 1));
        QCOMPARE(second->resolution(), 39135.76);

        // Stable from the first round trip on, unknown members included.
        const QString once = impl->toJson();
        // The pattern has no space after the colon, unlike the input, so it relies on compact
        // output.
        QVERIFY(once.contains(QStringLiteral("\"tileInfoRevision\":7")));
        QVERIFY(once.contains(QStringLiteral("\"sprite\":\"s\"")));
        QCOMPARE(VectorTileSourceInfoImpl::fromJson(once)->toJson(), once);
        // Valid JSON whose root is an array, not an object, must give a null pointer.
        QVERIFY(!VectorTileSourceInfoImpl::fromJson(QStringLiteral("[1, 2]")));
    }

    void emptySource()
    {
        // With a default-constructed Impl, the nested getters must return null instead of empty
        // wrappers, and the list must be empty.
        QmlVectorTileSourceInfo info(std::make_shared<VectorTileSourceInfoImpl>(), nullptr);
        QVERIFY(!std::unique_ptr<QmlVectorTileStyle>(info.defaultStyle()));
        QVERIFY(!std::unique_ptr<QmlEnvelope>(info.fullExtent()));
        QVERIFY(!std::unique_ptr<QmlPoint>(info.origin()));
        QVERIFY(!std::unique_ptr<QmlSpatialReference>(info.spatialReference()));
        auto levels = info.levelsOfDetail();
        QCOMPARE(levels.count(&levels), 0);
    }

    void renderingRuleInfo()
    {
        const auto impl = RenderingRuleInfoImpl::fromJson(QStringLiteral(
            "{\"name\": \"Hillshade\", \"description\": \"Shaded relief\", \"help\": \"h\", \"x\": 1}"));
        QVERIFY(impl);
        QmlRenderingRuleInfo info(impl, nullptr);
        QCOMPARE(info.description(), QStringLiteral("Shaded relief"));
        QCOMPARE(info.help(), QStringLiteral("h"));
        // The spy has to be connected before the first setName(). Setting the current name again
        // must stay silent, and a real change must emit once.
        QSignalSpy names(&info, &QmlRenderingRuleInfo::nameChanged);
        info.setName(QStringLiteral("Hillshade"));
        QCOMPARE(names.count(), 0);
        info.setName(QStringLiteral("Slope"));
        QCOMPARE(names.count(), 1);
        // Reading from impl after the rename shows that the unknown member x is kept when a known
        // one changes.
        QCOMPARE(
            QJsonDocument::fromJson(impl->toJson().toUtf8()).object().value(QStringLiteral("x")).toInt(), 1);

        // The null entry is deliberate: it counts towards the size of 2, yet at() must return null
        // for it. The property works on the address of this list, so the list must outlive it.
        QmlRenderingRuleInfo::ImplList list { impl, nullptr };
        QQmlListProperty<QmlRenderingRuleInfo> property(&info, &list, &QmlRenderingRuleInfo::listAppend,
            &QmlRenderingRuleInfo::listCount, &QmlRenderingRuleInfo::listAt,
            &QmlRenderingRuleInfo::listClear);
        QCOMPARE(property.count(&property), 2);
        std::unique_ptr<QmlRenderingRuleInfo> first(property.at(&property, 0));
        // The list holds the same Impl as info, so the new wrapper sees the name set above.
        QCOMPARE(first->name(), QStringLiteral("Slope"));
        QVERIFY(!property.at(&property, 1));
        // Index 2 is one past the end and must also give null.
        QVERIFY(!property.at(&property, 2));
        property.clear(&property);
        QCOMPARE(property.count(&property), 0);
    }
};

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in a
// source file, not in a header.
QTEST_MAIN(TestVectorTileDescriptions)
#include "tst_vectortiledescriptions.moc"
