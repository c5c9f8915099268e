/*
 * Checks the 3D scene symbols through their QML wrappers: simple shapes, models loaded from files
 * or a local HTTP server, and composites that choose a symbol by distance. Model files are written
 * once into a shared temporary directory, and the load tests then read them by URL. Loads and
 * swatches finish through the event loop, so the tests start them, spin the loop and look at the
 * result afterwards. Much of the checking concerns which changes send signals, which are refused,
 * and which core objects are shared between wrappers.
 */
#include "DistanceCompositeSceneSymbolImpl.h"
#include "HttpTestServer.h"
#include "MarkerSceneSymbolImpl.h"
#include "ModelSceneSymbolImpl.h"
#include "QmlCredential.h"
#include "QmlDistanceCompositeSceneSymbol.h"
#include "QmlDistanceSymbolRange.h"
#include "QmlDistanceSymbolRangeListModel.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlMarkerSceneSymbol.h"
#include "QmlModelSceneSymbol.h"
#include "QmlSymbolFactory.h"
#include "TestFactory.h"
#include "TestHooks.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <memory>

using namespace QGVImpl;

namespace {

// Returns null when the source does not compile or cannot be created, with the reason in errors.
// The caller owns the object and must destroy it before the engine, which the tests ensure by
// declaring the engine first.
std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &source, QString *errors = nullptr,
    const QByteArray &version = "100.0")
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport Qelvo.TerrikRuntime " + version + "\n" + source, QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (errors)
        *errors = component.errorString();
    return object;
}

// Gives a null image on timeout; its pixels read as an invalid colour, so the caller's comparison
// fails instead of crashing.
QImage swatchOf(SymbolImpl *symbol)
{
    // The spy must exist before the request, or an early completion would be missed.
    QSignalSpy completed(symbol, &SymbolImpl::createSwatchCompleted);
    symbol->createSwatch(24, 24, 1, QColor(Qt::white));
    // wait() runs the event loop and counts only signals that arrive after it starts, so this
    // relies on the swatch being delivered later and not inside createSwatch().
    if (!completed.wait(10000))
        return QImage();
    return completed.first().at(1).value<QImage>().convertToFormat(QImage::Format_ARGB32);
}

// A glTF document of one triangle whose accessor spans (0, 0, 0) to (2, 4, 1).
const QByteArray gltfJson
    = R"({"asset":{"version":"2.0"},"accessors":[{"count":3,"type":"VEC3","componentType":5126,)"
      R"("min":[0,0,0],"max":[2,4,1]}],"meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}]})";

// The same document in a binary container: the 12-byte header, then the JSON chunk padded to 4 bytes.
QByteArray glb(const QByteArray &json, quint32 declaredLength = 0)
{
    // Spaces are the padding because a JSON parser skips them at the end of the text.
    QByteArray chunk = json;
    while (chunk.size() % 4)
        chunk.append(' ');
    // GLB numbers are little-endian on any host, hence the explicit conversion.
    const auto word = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToLittleEndian(value, reinterpret_cast<uchar *>(bytes.data()));
        return bytes;
    };
    // The 8 bytes are the chunk's own length and type. Ten bytes of JSON are padded to 12, which
    // makes a total of 12 + 8 + 12 = 32.
    const quint32 total = 12 + 8 + chunk.size();
    // A non-zero declaredLength replaces the true total in the header while the data stays as it
    // is, which is how a file that looks cut short is made.
    return QByteArray("glTF") + word(2) + word(declaredLength ? declaredLength : total) + word(chunk.size())
        + QByteArray("JSON") + chunk;
}

} // namespace

// Scene symbols: simple 3D shapes, models read from glTF, GLB and OBJ files by URL, and distance ranges.
class tst_SceneSymbols : public QObject
{
    Q_OBJECT

private:
    // Filled by initTestCase() and only read afterwards, so the tests do not depend on their
    // order. The directory goes when the test object is destroyed.
    QTemporaryDir m_dir;

    // Returns the full path, or an empty string if the file could not be opened or was written
    // only in part. The file is closed when the QFile goes out of scope.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return file.fileName();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(!write("triangle.gltf", gltfJson).isEmpty());
        QVERIFY(!write("triangle.glb", glb(gltfJson)).isEmpty());
        // The faces use the three index forms a reader must accept: plain numbers,
        // vertex/texture/normal triples, and negative numbers counted back from the latest vertex,
        // so -1 is the eighth.
        QVERIFY(!write("cube.obj",
            "# unit cube\no cube\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n"
            "vn 0 0 1\nusemtl grey\nf 1 2 3 4\nf 5/1/1 6/1/1 7/1/1 8/1/1\nf -1 -2 -3\n")
                     .isEmpty());
        QVERIFY(!write("version1.gltf", R"({"asset":{"version":"1.0"}})").isEmpty());
        // The header claims 4096 bytes, far more than the file holds; modelFailures() looks for
        // that number in the message.
        QVERIFY(!write("cut.glb", glb(gltfJson, 4096)).isEmpty());
        // The face names vertex 9 where only two exist.
        QVERIFY(!write("bad_face.obj", "v 0 0 0\nv 1 0 0\nf 1 2 9\n").isEmpty());
        QVERIFY(!write("text.txt", "hello, not a model\n").isEmpty());
        // Longer than one read of the file: the last vertex sets the extent.
        QVERIFY(!write("long.obj", "v 0 0 0\n" + QByteArray("v 1 1 1\n").repeated(20000) + "v 3 5 1\n")
                     .isEmpty());
        // The primitive points at accessor 3 although the document has no accessors at all.
        QVERIFY(!write("accessor.gltf",
            R"({"asset":{"version":"2.0"},"meshes":[{"primitives":[{"attributes":{"POSITION":3}}]}]})")
                     .isEmpty());
    }

    void cleanup() { TestHooks::reset(); }

    void registration_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("source");
        // An empty error means the object must be created; otherwise the text has to occur in the
        // component's error string.
        QTest::addColumn<QString>("error");
        QTest::newRow("MarkerSceneSymbol") << QByteArray("100.0") << QByteArray("MarkerSceneSymbol {}")
                                           << "The Terrik type MarkerSceneSymbol is not creatable";
        QTest::newRow("SimpleMarkerSceneSymbol")
            << QByteArray("100.0") << QByteArray("SimpleMarkerSceneSymbol {}") << QString();
        QTest::newRow("requestConfiguration at 100.0")
            << QByteArray("100.0") << QByteArray("ModelSceneSymbol { requestConfiguration: null }")
            << "requestConfiguration";
        // The source is the same as in the row before. Only the imported version differs, which
        // shows that the property is tied to revision 100.1.
        QTest::newRow("requestConfiguration at 100.1")
            << QByteArray("100.1") << QByteArray("ModelSceneSymbol { requestConfiguration: null }")
            << QString();
        QTest::newRow("DistanceSymbolRange")
            << QByteArray("100.0") << QByteArray("DistanceSymbolRange { minDistance: 5 }") << QString();
    }

    void registration()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, source);
        QFETCH(QString, error);
        QQmlEngine engine;
        QString errors;
        const auto object = create(engine, source, &errors, version);
        if (error.isEmpty())
            QVERIFY2(object, qPrintable(errors));
        else
            QVERIFY2(!object && errors.contains(error), qPrintable(errors));
    }

    void simpleMarkerScene()
    {
        QQmlEngine engine;
        // Style and anchor are given by their QML enumeration names, so this also covers the Enums
        // type.
        const auto object = create(engine,
            "SimpleMarkerSceneSymbol { style: Enums.SimpleMarkerSceneSymbolStyleCube; color: \"blue\";"
            " width: 20; height: 10; depth: 5; heading: 30; anchorPosition: "
            "Enums.SceneSymbolAnchorPositionCenter }");
        auto *symbol = qobject_cast<QmlSimpleMarkerSceneSymbol *>(object.get());
        QVERIFY(symbol);
        QCOMPARE(int(symbol->symbolType()), 5);
        QCOMPARE(symbol->width(), 20.0);
        QCOMPARE(symbol->heading(), 30.0f);
        QCOMPARE(int(symbol->anchorPosition()), 2);

        QSignalSpy style(symbol, &QmlSimpleMarkerSceneSymbol::styleChanged);
        QSignalSpy heading(symbol, &QmlMarkerSceneSymbol::headingChanged);
        // Writing the value already held must send nothing, for the style as for the heading.
        symbol->setStyle(QmlEnums::SimpleMarkerSceneSymbolStyle::SimpleMarkerSceneSymbolStyleCube);
        symbol->setHeading(30);
        QCOMPARE(style.count(), 0);
        QCOMPARE(heading.count(), 0);
        // NaN is not equal to itself, so the check for an unchanged value lets both writes through
        // and the count is 2, not 1.
        symbol->setHeading(qQNaN());
        symbol->setHeading(qQNaN());
        QCOMPARE(heading.count(), 2);

        // The JSON carries every member; the swatch is the front view: a 20 x 10 block of blue.
        const QJsonObject json = symbol->json().toObject();
        QCOMPARE(json.value("type").toString(), QStringLiteral("simpleMarkerSceneSymbol"));
        QCOMPARE(json.value("style").toInt(), 1);
        QCOMPARE(json.value("depth").toDouble(), 5.0);
        const QImage swatch = swatchOf(symbol->rtSymbolImpl());
        QCOMPARE(swatch.pixelColor(12, 12), QColor(Qt::blue));
        // The block is twice as wide as it is high, so in the 24 x 24 swatch it reaches near the
        // left edge but leaves the top rows white.
        QCOMPARE(swatch.pixelColor(12, 2), QColor(Qt::white));
        QCOMPARE(swatch.pixelColor(3, 12), QColor(Qt::blue));

        // A sphere leaves the corners of its box empty, a cone its upper corners.
        symbol->setStyle(QmlEnums::SimpleMarkerSceneSymbolStyle::SimpleMarkerSceneSymbolStyleSphere);
        QCOMPARE(style.count(), 1);
        // Height now equals the width of 20, so the box is square and the white corner comes from
        // the round outline alone.
        symbol->setHeight(20);
        const QImage sphere = swatchOf(symbol->rtSymbolImpl());
        QCOMPARE(sphere.pixelColor(12, 12), QColor(Qt::blue));
        QCOMPARE(sphere.pixelColor(2, 2), QColor(Qt::white));
        symbol->setStyle(QmlEnums::SimpleMarkerSceneSymbolStyle::SimpleMarkerSceneSymbolStyleCone);
        const QImage cone = swatchOf(symbol->rtSymbolImpl());
        // Both pixels are in column 3: near the top the cone is too narrow to reach it, near the
        // base it is wide enough.
        QCOMPARE(cone.pixelColor(3, 4), QColor(Qt::white));
        QCOMPARE(cone.pixelColor(3, 21), QColor(Qt::blue));
    }

    void modelLoads_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("http");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        // Expected sizes are the model's extent times the scale of 2 set in modelLoads(): the
        // triangle's 2 x 4 gives 4 x 8, the unit cube 2 x 2, and the long file's 3 x 5 gives 6 x
        // 10.
        QTest::newRow("glTF") << "triangle.gltf" << false << 4.0 << 8.0;
        QTest::newRow("GLB") << "triangle.glb" << false << 4.0 << 8.0;
        QTest::newRow("OBJ") << "cube.obj" << false << 2.0 << 2.0;
        QTest::newRow("OBJ over several reads") << "long.obj" << false << 6.0 << 10.0;
        QTest::newRow("glTF from a local server") << "triangle.gltf" << true << 4.0 << 8.0;
    }

    void modelLoads()
    {
        QFETCH(QString, file);
        QFETCH(bool, http);
        QFETCH(double, width);
        QFETCH(double, height);
        // Started only for the HTTP row. It is declared before the symbol, so it is still there
        // while the symbol is being destroyed.
        HttpTestServer server(QString(), m_dir.path());
        QUrl url = QUrl::fromLocalFile(m_dir.filePath(file));
        if (http) {
            QVERIFY(server.start());
            url = server.url(QStringLiteral("/files/") + file);
        }
        QmlModelSceneSymbol symbol;
        QCOMPARE(int(symbol.symbolType()), 6);
        QCOMPARE(symbol.loadStatus(), QmlEnums::LoadStatus::LoadStatusNotLoaded);
        // URL and scale have to be set before loading, since a loaded symbol refuses both.
        symbol.setUrl(url);
        symbol.setScale(2);
        // The spies come after the setters, so each count of 1 below is sent by the load itself,
        // even for the URL and scale, whose values do not change.
        QSignalSpy urlChanged(&symbol, &QmlModelSceneSymbol::urlChanged);
        QSignalSpy scaleChanged(&symbol, &QmlModelSceneSymbol::scaleChanged);
        QSignalSpy credentialChanged(&symbol, &QmlModelSceneSymbol::credentialChanged);
        QSignalSpy widthChanged(&symbol, &QmlMarkerSceneSymbol::widthChanged);
        symbol.load();
        // load() only starts the work; the result cannot show before the event loop runs in the
        // next statement.
        QCOMPARE(symbol.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoading);
        QTRY_COMPARE_WITH_TIMEOUT(symbol.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 20000);
        QVERIFY(!symbol.loadError());
        QCOMPARE(urlChanged.count(), 1);
        QCOMPARE(scaleChanged.count(), 1);
        QCOMPARE(credentialChanged.count(), 1);
        QCOMPARE(widthChanged.count(), 1);
        // The sizes left at 0 take the model's extent times its scale.
        QCOMPARE(symbol.width(), width);
        QCOMPARE(symbol.height(), height);

        // Fixed now: scale, URL and JSON; the marker scene properties stay changeable.
        symbol.setScale(3);
        // A refused write keeps the old value and reports through the error text, so a caller has
        // to look there to notice it.
        QCOMPARE(symbol.scale(), 2.0f);
        QCOMPARE(
            errorText(&symbol), QStringLiteral("Cannot set scale on a model scene symbol after it's loaded"));
        symbol.setUrl(QUrl::fromLocalFile(m_dir.filePath("cube.obj")));
        QCOMPARE(symbol.url(), url);
        QCOMPARE(
            errorText(&symbol), QStringLiteral("Cannot set url on a model scene symbol after it's loaded"));
        // The JSON has no URL, so if it were applied the URL would be lost; the check further down
        // shows it is kept.
        symbol.setJson(QJsonObject { { "type", "modelSceneSymbol" } });
        QCOMPARE(
            errorText(&symbol), QStringLiteral("Cannot set JSON on a model scene symbol after it's loaded"));
        QCOMPARE(symbol.url(), url);
        QSignalSpy heading(&symbol, &QmlMarkerSceneSymbol::headingChanged);
        symbol.setHeading(90);
        QCOMPARE(heading.count(), 1);
        QCOMPARE(symbol.heading(), 90.0f);
    }

    void modelFailures_data()
    {
        QTest::addColumn<QString>("file");
        // The reason is a fragment that must occur in the error message. It depends on the
        // contents written in initTestCase(), so change both together.
        QTest::addColumn<QString>("reason");
        // No such file is written by initTestCase(), so opening it fails.
        QTest::newRow("missing file") << "missing.glb"
                                      << "missing.glb";
        QTest::newRow("glTF 1") << "version1.gltf"
                                << "glTF version 1.0 is not 2.0";
        QTest::newRow("GLB cut short") << "cut.glb"
                                       << "declares 4096 bytes";
        QTest::newRow("OBJ face past the vertices") << "bad_face.obj"
                                                    << "\"9\" names no vertex";
        QTest::newRow("glTF accessor out of range") << "accessor.gltf"
                                                    << "POSITION accessor";
        QTest::newRow("plain text") << "text.txt"
                                    << "not a glTF 2.0, GLB or OBJ model";
    }

    void modelFailures()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        QmlModelSceneSymbol symbol;
        symbol.setUrl(QUrl::fromLocalFile(m_dir.filePath(file)));
        QSignalSpy loadError(&symbol, &QmlModelSceneSymbol::loadErrorChanged);
        symbol.load();
        QTRY_COMPARE_WITH_TIMEOUT(symbol.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad, 10000);
        QCOMPARE(int(symbol.loadStatus()), 2);
        // One failed load sends one error signal, even though the status changes twice on the way.
        QCOMPARE(loadError.count(), 1);
        // The error object is handed over to the caller, so it is held in a unique_ptr.
        std::unique_ptr<QmlError> error(symbol.loadError());
        QVERIFY(error);
        QVERIFY2(
            error->message().startsWith("Failed to load the model ") && error->message().contains(reason),
            qPrintable(error->message()));

        // After a failure the fixed properties change again, and a retry loads.
        symbol.setScale(4);
        QCOMPARE(symbol.scale(), 4.0f);
        symbol.setUrl(QUrl::fromLocalFile(m_dir.filePath("cube.obj")));
        symbol.retryLoad();
        QTRY_COMPARE_WITH_TIMEOUT(symbol.loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
        // The unit cube's depth of 1 times the scale of 4 shows that both writes made after the
        // failure took effect.
        QCOMPARE(symbol.depth(), 4.0);
    }

    void modelCredentialAndCancel()
    {
        QmlModelSceneSymbol symbol;
        QSignalSpy changed(&symbol, &QmlModelSceneSymbol::credentialChanged);
        // Setting null signals each time, while repeating the same credential does not: two nulls
        // and one new credential make 3.
        symbol.setCredential(nullptr);
        symbol.setCredential(nullptr);
        QCOMPARE(changed.count(), 2);
        QmlCredential credential;
        symbol.setCredential(&credential);
        symbol.setCredential(&credential);
        QCOMPARE(changed.count(), 3);
        QVERIFY(symbol.credential());

        // A cancelled load fails and its late end changes nothing.
        symbol.setUrl(QUrl::fromLocalFile(m_dir.filePath("cube.obj")));
        symbol.load();
        // The event loop has not run since load(), so the symbol is still loading when it is
        // cancelled, and the failed status must be there as soon as cancelLoad() returns.
        symbol.cancelLoad();
        QCOMPARE(symbol.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad);
        // Delivers whatever the cancelled load has queued by now; none of it may turn the status
        // into loaded.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(symbol.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad);
    }

    void distanceRanges()
    {
        QQmlEngine engine;
        // Ranges nest in the composite and a symbol nests in each range without naming a property.
        // The third range holds a plain 2D marker, so ranges are not limited to scene symbols.
        const auto object = create(engine,
            "DistanceCompositeSceneSymbol {\n"
            "  DistanceSymbolRange { minDistance: 0; maxDistance: 100\n"
            "    ModelSceneSymbol { url: \"file:///model.glb\" } }\n"
            "  DistanceSymbolRange { minDistance: 100; maxDistance: 1000\n"
            "    SimpleMarkerSceneSymbol { color: \"red\"; style: Enums.SimpleMarkerSceneSymbolStyleCube } "
            "}\n"
            "  DistanceSymbolRange { minDistance: 1000; maxDistance: 0\n"
            "    SimpleMarkerSymbol { color: \"green\" } }\n"
            "}");
        auto *symbol = qobject_cast<QmlDistanceCompositeSceneSymbol *>(object.get());
        QVERIFY(symbol);
        QCOMPARE(int(symbol->symbolType()), 7);
        QmlDistanceSymbolRangeListModel *ranges = symbol->ranges();
        QVERIFY(ranges);
        // The list model is one lasting object that the symbol hands out again, so it must not be
        // put in a unique_ptr like the results of get() and symbol().
        QCOMPARE(symbol->ranges(), ranges);
        // Stays attached for the rest of the test and fails it if the append below breaks the
        // rules for item models.
        QAbstractItemModelTester tester(ranges);
        QCOMPARE(ranges->rowCount(), 3);
        const char *kinds[]
            = { "QmlModelSceneSymbol", "QmlSimpleMarkerSceneSymbol", "QmlSimpleMarkerSymbol" };
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<QmlDistanceSymbolRange> range(ranges->get(i));
            QVERIFY(range);
            QCOMPARE(range->minDistance(), i == 0 ? 0.0 : i == 1 ? 100.0 : 1000.0);
            std::unique_ptr<QmlSymbol> rangeSymbol(range->symbol());
            // QCOMPARE on two C strings compares their text, not their addresses.
            QCOMPARE(rangeSymbol->metaObject()->className(), kinds[i]);
        }
        // An index past the end gives null, so callers need to check what get() returns.
        QVERIFY(!ranges->get(3));

        // Wrappers share the core range: an edit through one shows in the symbol's list and JSON.
        std::unique_ptr<QmlDistanceSymbolRange> second(ranges->get(1));
        std::unique_ptr<QmlSymbol> first(second->symbol());
        std::unique_ptr<QmlSymbol> again(second->symbol());
        QVERIFY(first.get() != again.get());
        QCOMPARE(first->rtSymbolImplSP(), again->rtSymbolImplSP());
        QSignalSpy minChanged(second.get(), &QmlDistanceSymbolRange::minDistanceChanged);
        QSignalSpy symbolChanged(second.get(), &QmlDistanceSymbolRange::symbolChanged);
        // The range already starts at 100, so no signal is due.
        second->setMinDistance(100);
        QCOMPARE(minChanged.count(), 0);
        second->setMaxDistance(2000);
        // Read from the core list and not through the wrapper, to show that the edit reached the
        // shared range.
        QCOMPARE(symbol->rtDistanceCompositeSceneSymbolImpl()->ranges()->at(1)->maxDistance(), 2000.0);
        // The symbol is the one the range already has, yet each call signals; unlike the
        // distances, it is not compared first.
        second->setSymbol(first.get());
        second->setSymbol(first.get());
        QCOMPARE(symbolChanged.count(), 2);
        const QJsonArray json = symbol->json().toObject().value("ranges").toArray();
        QCOMPARE(json.size(), 3);
        QCOMPARE(json.at(1).toObject().value("maxDistance").toDouble(), 2000.0);
        QCOMPARE(json.at(0).toObject().value("symbol").toObject().value("url").toString(),
            QStringLiteral("file:///model.glb"));

        // The swatch is the nearest range's symbol; without a symbol there the next one's.
        QCOMPARE(swatchOf(symbol->rtSymbolImpl()).pixelColor(12, 12), QColor(Qt::gray));
        std::unique_ptr<QmlDistanceSymbolRange> nearest(ranges->get(0));
        nearest->setSymbol(nullptr);
        // symbol() may return an object the caller owns, so even this check for null takes it into
        // a unique_ptr.
        QVERIFY(!std::unique_ptr<QmlSymbol>(nearest->symbol()));
        // With the first range empty, the red cube of the range from 100 is drawn.
        QCOMPARE(swatchOf(symbol->rtSymbolImpl()).pixelColor(12, 12), QColor(Qt::red));

        // Appended through the model: the range's core object joins the list.
        QmlDistanceSymbolRange added;
        added.setMinDistance(5000);
        ranges->append(&added);
        // Appending null is ignored: three ranges and the one just added make 4.
        ranges->append(nullptr);
        QCOMPARE(ranges->rowCount(), 4);
        // Changed after the append, and the list sees it, so the core range was shared and not
        // copied.
        added.setMaxDistance(9000);
        QCOMPARE(symbol->rtDistanceCompositeSceneSymbolImpl()->ranges()->at(3)->maxDistance(), 9000.0);
    }

    void factoryKinds_data()
    {
        QTest::addColumn<int>("symbolType");
        QTest::addColumn<QString>("wrapper");
        // The numbers are the symbol kinds that the wrapper must also report through symbolType().
        QTest::newRow("simple marker scene") << 5 << "QmlSimpleMarkerSceneSymbol";
        QTest::newRow("model scene") << 6 << "QmlModelSceneSymbol";
        QTest::newRow("distance composite scene") << 7 << "QmlDistanceCompositeSceneSymbol";
    }

    void factoryKinds()
    {
        QFETCH(int, symbolType);
        QFETCH(QString, wrapper);
        const auto impl = TestFactory::makeSymbol(symbolType);
        std::unique_ptr<QmlSymbol> symbol(QmlSymbolFactory::create(impl));
        QVERIFY(symbol);
        QCOMPARE(QString::fromLatin1(symbol->metaObject()->className()), wrapper);
        QCOMPARE(int(symbol->symbolType()), symbolType);
        std::unique_ptr<QmlSymbol> copy(QmlSymbolFactory::create(impl->clone()));
        // The copy wraps a cloned core object, so equals() has to compare contents and not
        // pointers.
        QVERIFY(copy && copy->equals(symbol.get()));
    }
};

// Supplies main() with an application object, whose event loop the waits above rely on.
QTEST_MAIN(tst_SceneSymbols)
#include "tst_scenesymbols.moc"
