/*
 * Tests the ENC support of the runtime from reading a catalogue to painting a layer. Cases drive
 * the QML wrapper classes, from C++ or from short QML sources, and some also hold the shared
 * implementation object behind a wrapper to look at features, selection and pictures. Loading is
 * asynchronous: a case sets the paths, cell or dataset first, calls waitLoadEnd, and then checks
 * the results and that later changes are refused. Input comes from the cells under ENC_ROOT and
 * from damaged bytes written to temporary folders, with ogrinfo as an independent check of the
 * extent. The engine made in initTestCase serves the cases that create QML objects, so it has to
 * exist before they run.
 */
#include "AttributeListImpl.h"
#include "EncFeatureImpl.h"
#include "EncLayerImpl.h"
#include "LayerPicture.h"
#include "PointImpl.h"
#include "QmlAttributeListModel.h"
#include "QmlEncCell.h"
#include "QmlEncDataset.h"
#include "QmlEncDisplaySettings.h"
#include "QmlEncEnvironmentSettings.h"
#include "QmlEncExchangeSet.h"
#include "QmlEncFeature.h"
#include "QmlEncLayer.h"
#include "QmlEncMarinerSettings.h"
#include "QmlEncTextGroupVisibilitySettings.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlGeoElement.h"
#include "QmlPoint.h"
#include "SpatialReferenceImpl.h"
#include "TestHooks.h"
#include "TestPaths.h"
#include "TestProbe.h"
#include "TestQml.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using LoadStatus = QmlEnums::LoadStatus;

namespace {

// Initialised before main, from top to bottom, so encRoot must stay above cell1, which is built
// from it. The trailing slash matters because the cases append file names directly.
const QString encRoot = TestPaths::sourceDir() + QStringLiteral("/runtime/layers/tests/data/enc/ENC_ROOT/");
const QString cell1 = encRoot + QStringLiteral("NO5TEST1/NO5TEST1.000");

// Works for exchange sets, cells and layers alike, as it needs just load(), loadStatus() and the
// loadStatusChanged signal. The result may still be a status other than loaded or failed if time
// runs out, so callers compare it with the status they expect.
template<typename Loadable>
LoadStatus waitLoadEnd(Loadable *object)
{
    // Set up before load(), so a change emitted while load() runs is recorded too; the loop then
    // reads the status itself and does not depend on which signal came.
    QSignalSpy spy(object, &Loadable::loadStatusChanged);
    object->load();
    // Each wait ends at the next signal or after one second, so 30 rounds put the limit at about
    // 30 seconds. The step to loading may use up a round, which is why one wait would not be
    // enough.
    for (int i = 0; i < 30 && object->loadStatus() != LoadStatus::LoadStatusLoaded
         && object->loadStatus() != LoadStatus::LoadStatusFailedToLoad;
         ++i)
        spy.wait(1000);
    return object->loadStatus();
}

// The caller owns the QmlError that loadError() returns, hence the unique_ptr. Message and
// additional message are joined by a space, so a test can search both at once; without an error
// the result is an empty string.
template<typename Loadable>
QString loadErrorDetails(const Loadable *object)
{
    const std::unique_ptr<QmlError> error(object->loadError());
    return error ? error->message() + QLatin1Char(' ') + error->additionalMessage() : QString();
}

int datasetCount(QmlEncExchangeSet &set)
{
    // The list property needs a named variable, because its count function takes a pointer to the
    // property itself.
    auto list = set.datasets();
    return list.count(&list);
}

// A file that cannot be opened gives the same empty array as an empty file, so cases that depend
// on the content check for emptiness first.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Opening does not create parent folders, so they must exist. QVERIFY returns from this helper
    // alone: the test is then marked as failed, but the calling case carries on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The union of ogrinfo's layer extents ("Extent: (x1, y1) - (x2, y2)"); empty without the peer.
QList<double> ogrinfoExtent(const QString &path)
{
    const QString ogrinfo = QStandardPaths::findExecutable(QStringLiteral("ogrinfo"));
    if (ogrinfo.isEmpty())
        return {};
    QProcess process;
    process.start(ogrinfo, { QStringLiteral("-ro"), QStringLiteral("-so"), QStringLiteral("-al"), path });
    // Waits up to 60 seconds; a process that does not start or finish is treated like a missing
    // ogrinfo.
    if (!process.waitForFinished(60000))
        return {};
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    QList<double> extent;
    auto matches = QRegularExpression(
        QStringLiteral("Extent: \\(([-\\d.]+), ([-\\d.]+)\\) - \\(([-\\d.]+), ([-\\d.]+)\\)"))
                       .globalMatch(output);
    while (matches.hasNext()) {
        // Captures 1 to 4 are xMin, yMin, xMax and yMax of one layer, the same order as in the
        // returned list.
        const auto match = matches.next();
        const QList<double> layer { match.captured(1).toDouble(), match.captured(2).toDouble(),
            match.captured(3).toDouble(), match.captured(4).toDouble() };
        // The first layer seeds the union. Starting from zeros instead would pull the minimum to 0
        // for a cell that lies wholly at positive coordinates.
        if (extent.isEmpty()) {
            extent = layer;
            continue;
        }
        // Minima shrink and maxima grow: (1, 5) - (3, 7) joined with (2, 4) - (6, 6) gives (1, 4)
        // - (6, 7).
        extent[0] = qMin(extent[0], layer[0]);
        extent[1] = qMin(extent[1], layer[1]);
        extent[2] = qMax(extent[2], layer[2]);
        extent[3] = qMax(extent[3], layer[3]);
    }
    return extent;
}

} // namespace

// Qt Test runs the private slots as cases in the order they are declared, with initTestCase first;
// brokenCatalogue_data is no case of its own but supplies the rows for brokenCatalogue.
class tst_Enc : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exchangeSet();
    void brokenCatalogue_data();
    void brokenCatalogue();
    void cell();
    void layerInQml();
    void features();
    void featureGeometry();
    void drawing();
    void settings();
    void qmlTypes();

private:
    // Created once in initTestCase and used by layerInQml, settings and qmlTypes. The objects
    // those cases create are locals, so they are gone before the engine is.
    std::unique_ptr<QQmlEngine> m_engine;
};

void tst_Enc::initTestCase()
{
    // Loads the module (and registers its types) for the C++ cases too.
    m_engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QObject> object(
        TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.2\nEncExchangeSet {}", &errors));
    // A failure here makes Qt Test skip the remaining cases, so a module that cannot be loaded
    // shows up as one clear error.
    QVERIFY2(object, qPrintable(errors));
}

void tst_Enc::exchangeSet()
{
    QmlEncExchangeSet set;
    QSignalSpy pathsChanged(&set, &QmlEncExchangeSet::pathsChanged);
    // A new set already has no paths, so setting an empty list is no change and emits nothing.
    set.setPaths({});
    QCOMPARE(pathsChanged.count(), 0);
    QCOMPARE(datasetCount(set), 0);

    const QVariantList paths { QUrl::fromLocalFile(encRoot + QStringLiteral("CATALOG.031")) };
    set.setPaths(paths);
    QCOMPARE(pathsChanged.count(), 1);
    // Connected before the load, since datasets appear as a result of loading and the signal is
    // expected exactly once.
    QSignalSpy datasetsChanged(&set, &QmlEncExchangeSet::datasetsChanged);
    QCOMPARE(waitLoadEnd(&set), LoadStatus::LoadStatusLoaded);
    QCOMPARE(datasetsChanged.count(), 1);
    QCOMPARE(set.readme(), QUrl::fromLocalFile(encRoot + QStringLiteral("README.TXT")));

    auto datasets = set.datasets();
    QCOMPARE(datasets.count(&datasets), 2);
    // Two datasets make 0 and 1 the valid indexes; one step outside on either side must give null
    // rather than a read beyond the list.
    QCOMPARE(datasets.at(&datasets, -1), nullptr);
    QCOMPARE(datasets.at(&datasets, 2), nullptr);
    QmlEncDataset *first = datasets.at(&datasets, 0);
    // Asking twice must give the same object, so that QML can compare datasets and hold on to
    // them.
    QCOMPARE(datasets.at(&datasets, 0), first);
    QCOMPARE(first->name(), QStringLiteral("NO5TEST1"));
    QCOMPARE(first->volumeName(), QStringLiteral("V01X01"));
    QCOMPARE(first->description(), QStringLiteral("Two lights and a buoy"));
    QVERIFY(first->authorized());
    QmlEncDataset *second = datasets.at(&datasets, 1);
    QCOMPARE(second->name(), QStringLiteral("NO5TEST2"));
    // The catalogue's bounds for the first; the second has none and takes its cell's extent.
    std::unique_ptr<QmlEnvelope> bounds(first->extent());
    // Each extent() result is owned by the caller, which is why both envelopes sit in a
    // unique_ptr.
    QVERIFY(bounds);
    QCOMPARE(bounds->xMin(), 10.4);
    QCOMPARE(bounds->yMin(), 59.4);
    QCOMPARE(bounds->xMax(), 11.1);
    QCOMPARE(bounds->yMax(), 59.8);
    std::unique_ptr<QmlEnvelope> cellExtent(second->extent());
    QVERIFY(cellExtent);
    QCOMPARE(cellExtent->xMin(), 10.25);
    QCOMPARE(cellExtent->yMax(), 59.9);

    // Fixed once loaded; the same paths again are no change at all.
    set.setPaths(paths);
    QCOMPARE(errorText(&set), QString());
    set.setPaths({ QStringLiteral("/elsewhere/CATALOG.031") });
    // The refusal is reported through the object's error; the old paths stay and pathsChanged
    // remains at 1.
    QCOMPARE(errorText(&set), QStringLiteral("Cannot set the paths on EncExchangeSet after it's loaded"));
    QCOMPARE(set.paths(), paths);
    QCOMPARE(pathsChanged.count(), 1);

    // A cell of the set by its dataset.
    QmlEncCell cell;
    QSignalSpy datasetChanged(&cell, &QmlEncCell::datasetChanged);
    // Null on a cell without a dataset is no change, so the first signal comes from the real
    // dataset below.
    cell.setDataset(nullptr);
    QCOMPARE(datasetChanged.count(), 0);
    cell.setDataset(second);
    QCOMPARE(datasetChanged.count(), 1);
    QCOMPARE(cell.dataset(), second);
    QCOMPARE(waitLoadEnd(&cell), LoadStatus::LoadStatusLoaded);
}

void tst_Enc::brokenCatalogue_data()
{
    const QByteArray good = readFile(encRoot + QStringLiteral("CATALOG.031"));
    QVERIFY(!good.isEmpty());
    QTest::addColumn<QByteArray>("bytes");
    // Expected number of datasets after loading, where -1 stands for a load that must fail.
    QTest::addColumn<int>("datasets");
    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("text") << QByteArray("not a catalogue, only some words of text") << -1;
    QTest::newRow("truncated") << good.left(good.size() / 2) << -1;
    // CATX is as long as CATD, so the lengths and offsets in the file still fit and the missing
    // field is the one thing wrong.
    QTest::newRow("no CATD field") << QByteArray(good).replace("CATD", "CATX") << -1;
    QTest::newRow("unknown format") << QByteArray(good).replace("4R,2A", "4Q,2A") << -1;
    QTest::newRow("unbalanced format") << QByteArray(good).replace("(A(2),", "((A(2),") << -1;
    // The first five bytes of an ISO 8211 record hold its length as digits; 99999 claims more
    // bytes than the file has.
    QTest::newRow("record longer than the file") << QByteArray(good).replace(0, 5, "99999") << -1;
    QByteArray badField = good;
    // The first data record's first directory entry: the field's length made larger than the record.
    const int record = good.indexOf(" D ") - 5;
    // In a record leader the D follows the five length digits and one more byte, so the match for
    // " D " starts at offset 5. The leader is 24 bytes long and a directory entry opens with a
    // 4-character tag, which puts the field length at 24 + 4 = 28. A match at 305 means a record
    // at 300 and the three digits at 328 to 330.
    badField.replace(record + 28, 3, "999");
    QTest::newRow("field leaves its record") << badField << -1;
    // Same length as "NO5TEST2\NO5TEST2.000": an entry leaving the catalogue's folder is left out.
    QTest::newRow("entry outside the folder")
        << QByteArray(good).replace("NO5TEST2\\NO5TEST2.000", "..\\..\\..\\NO5TEST2.000") << 1;
}

void tst_Enc::brokenCatalogue()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, datasets);
    QTemporaryDir folder;
    // QFile::copy does not create folders, so the cell's folder has to be made first.
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("NO5TEST1")));
    QVERIFY(QFile::copy(cell1, folder.filePath(QStringLiteral("NO5TEST1/NO5TEST1.000"))));
    writeFile(folder.filePath(QStringLiteral("CATALOG.031")), bytes);
    QmlEncExchangeSet set;
    // A plain string path is given here, where exchangeSet passes a file URL; both forms must
    // work.
    set.setPaths({ folder.filePath(QStringLiteral("CATALOG.031")) });
    QSignalSpy errorChanged(&set, &QmlObject::errorChanged);
    // For these rows the whole load fails, and the text must name the catalogue as the cause, not
    // some later step.
    if (datasets < 0) {
        QCOMPARE(waitLoadEnd(&set), LoadStatus::LoadStatusFailedToLoad);
        QVERIFY2(loadErrorDetails(&set).startsWith(QStringLiteral("Cannot read the catalogue")),
            qPrintable(loadErrorDetails(&set)));
        return;
    }
    QCOMPARE(waitLoadEnd(&set), LoadStatus::LoadStatusLoaded);
    QCOMPARE(datasetCount(set), datasets);
    // A single bad entry does not fail the set: it loads with the one remaining dataset and
    // reports the skipped entry through its error.
    QVERIFY(errorChanged.count() >= 1);
    QVERIFY2(errorText(&set).contains(QStringLiteral("outside its folder")), qPrintable(errorText(&set)));
}

void tst_Enc::cell()
{
    QTemporaryDir folder;
    const QString broken = folder.filePath(QStringLiteral("BROKEN.000"));
    writeFile(broken, QByteArray(500, 'x'));
    // One file with unreadable content and one that does not exist: both must end as a failed load
    // with some text to show.
    for (const QString &path : { broken, folder.filePath(QStringLiteral("MISSING.000")) }) {
        QmlEncCell cell;
        cell.setPath(QUrl::fromLocalFile(path));
        QCOMPARE(waitLoadEnd(&cell), LoadStatus::LoadStatusFailedToLoad);
        QVERIFY(!loadErrorDetails(&cell).trimmed().isEmpty());
    }

    // A forged object class number (the driver would size a table by it: gigabytes) is refused before the
    // driver reads the cell, also from an update file of a good cell.
    const QByteArray forged = readFile(
        TestPaths::sourceDir() + QStringLiteral("/fuzz/corpus/enc_cell/object-class-beyond-two-bytes.000"));
    QVERIFY(!forged.isEmpty());
    writeFile(folder.filePath(QStringLiteral("FORGED.000")), forged);
    writeFile(folder.filePath(QStringLiteral("UPDATED.000")), readFile(cell1));
    // An S-57 update carries the base cell's name with a number as extension, so .001 beside
    // UPDATED.000 is its first update and is taken in when the base cell is loaded.
    writeFile(folder.filePath(QStringLiteral("UPDATED.001")), forged);
    for (const QString &name : { QStringLiteral("FORGED.000"), QStringLiteral("UPDATED.000") }) {
        QmlEncCell cell;
        cell.setPath(QUrl::fromLocalFile(folder.filePath(name)));
        QCOMPARE(waitLoadEnd(&cell), LoadStatus::LoadStatusFailedToLoad);
        // Checking for this text shows that the object class check refused the cell; a failed
        // status alone could have another cause.
        QVERIFY2(loadErrorDetails(&cell).contains(QStringLiteral("names object class")), qPrintable(name));
    }

    // Path and dataset are fixed while the cell loads.
    QmlEncCell cell;
    QSignalSpy pathChanged(&cell, &QmlEncCell::pathChanged);
    cell.setPath(QUrl::fromLocalFile(cell1));
    cell.setPath(QUrl::fromLocalFile(cell1));
    // Unlike the exchange set's paths, a cell's path signals on every accepted set, even when the
    // value is the same.
    QCOMPARE(pathChanged.count(), 2);
    // Holds back the end of the load, so the cell stays in the loading state for the checks below
    // however fast the file is read. The release further down must follow, or the cell would never
    // become loaded.
    QGVImpl::TestHooks::holdCompletions();
    cell.load();
    QCOMPARE(cell.loadStatus(), LoadStatus::LoadStatusLoading);
    cell.setPath(QUrl::fromLocalFile(broken));
    QCOMPARE(errorText(&cell), QStringLiteral("Cannot set path on a EncCell after it's loaded"));
    QCOMPARE(cell.path(), QUrl::fromLocalFile(cell1));
    QCOMPARE(pathChanged.count(), 2);
    QGVImpl::TestHooks::releaseCompletions();
    // The completion arrives through the event loop, so the status is polled while events run
    // instead of being compared at once.
    QTRY_COMPARE(cell.loadStatus(), LoadStatus::LoadStatusLoaded);
}

void tst_Enc::layerInQml()
{
    // The encoded URL is plain ASCII, so a source path with spaces or other special characters
    // still fits into the QML string.
    const QByteArray source = "import Qelvo.TerrikRuntime 100.2\nEncLayer { EncCell { path: \""
        + QUrl::fromLocalFile(cell1).toEncoded() + "\" } }";
    QString errors;
    std::unique_ptr<QObject> object(TestQml::create(*m_engine, source, &errors));
    auto *layer = qobject_cast<QmlEncLayer *>(object.get());
    QVERIFY2(layer, qPrintable(errors));
    QmlEncCell *cell = layer->cell();
    QVERIFY(cell);
    // The nested EncCell has become the layer's cell, and repeated calls return that same object.
    QCOMPARE(layer->cell(), cell);
    QCOMPARE(cell->path(), QUrl::fromLocalFile(cell1));
    QSignalSpy cellChanged(layer, &QmlEncLayer::cellChanged);
    // Null does not remove a cell that is set: no signal comes, and the load below still uses it.
    layer->setCell(nullptr);
    QCOMPARE(cellChanged.count(), 0);

    QCOMPARE(waitLoadEnd(layer), LoadStatus::LoadStatusLoaded);
    std::unique_ptr<QmlEnvelope> extent(layer->fullExtent());
    QVERIFY(extent);
    const QList<double> peer = ogrinfoExtent(cell1);
    // Skipping ends the case here, so the extent comparison and the checks after it run where
    // ogrinfo is installed.
    if (peer.isEmpty())
        QSKIP("ogrinfo is not installed");
    // QCOMPARE compares doubles with a small relative tolerance, so the last digits lost in
    // ogrinfo's text do not matter as long as the printed value is precise enough.
    QCOMPARE(extent->xMin(), peer.at(0));
    QCOMPARE(extent->yMin(), peer.at(1));
    QCOMPARE(extent->xMax(), peer.at(2));
    QCOMPARE(extent->yMax(), peer.at(3));

    QmlEncCell other;
    // After loading, the new cell is refused: the error is set, the old cell stays and no signal
    // is sent.
    layer->setCell(&other);
    QCOMPARE(errorText(layer), QStringLiteral("Cannot set the cell on EncLayer after it's loaded"));
    QCOMPARE(layer->cell(), cell);
    QCOMPARE(cellChanged.count(), 0);
}

void tst_Enc::features()
{
    // The case keeps its own reference to the implementation, so it can look at features and
    // selection that the wrapper does not hand out.
    auto impl = std::make_shared<QGVImpl::EncLayerImpl>();
    QmlEncLayer layer(impl, nullptr);
    QmlEncCell cell;
    cell.setPath(QUrl::fromLocalFile(cell1));
    layer.setCell(&cell);
    QCOMPARE(waitLoadEnd(&layer), LoadStatus::LoadStatusLoaded);
    const auto features = QGVImpl::TestProbe::encFeaturesOf(impl);
    // File order: the layers as the cell lists them (BOYCAR before LIGHTS), then each layer's records.
    QCOMPARE(features.size(), 3);
    QCOMPARE(features.at(0)->acronym(), QStringLiteral("BOYCAR"));

    // The factory picks the wrapper class from the implementation's type; the cast below shows
    // that an ENC feature comes back as QmlEncFeature. The caller owns the result.
    std::unique_ptr<QmlObject> element(QmlGeoElementFactory::create(features.at(1)));
    auto *light = qobject_cast<QmlEncFeature *>(element.get());
    QVERIFY(light);
    QCOMPARE(light->acronym(), QStringLiteral("LIGHTS"));
    QCOMPARE(light->description(), QStringLiteral("Light"));
    QCOMPARE(light->attributeDescription(QStringLiteral("OBJNAM")), QStringLiteral("Object name"));
    // An unknown acronym gives an empty description, not an error.
    QCOMPARE(light->attributeDescription(QStringLiteral("NOSUCH")), QString());
    std::unique_ptr<QmlAttributeListModel> attributes(light->attributes());
    QVERIFY(attributes);
    QCOMPARE(attributes->attributeValue(QStringLiteral("OBJNAM")).toString(), QStringLiteral("North light"));
    QCOMPARE(attributes->attributeValue(QStringLiteral("HEIGHT")).toDouble(), 12.5);
    // Only S-57 attributes that the light sets: no record fields, no unset attributes.
    QVERIFY(!attributes->containsAttribute(QStringLiteral("RCID")));
    QVERIFY(!attributes->containsAttribute(QStringLiteral("COLOUR")));
    std::unique_ptr<QmlAttributeListModel> again(light->attributes());
    // Each call makes a new model owned by the caller. Both are still alive here, so different
    // addresses really mean different objects.
    QVERIFY(again != attributes);
    std::unique_ptr<QmlGeometry> geometry(light->geometry());
    auto *point = qobject_cast<QmlPoint *>(geometry.get());
    QVERIFY(point);
    QCOMPARE(point->x(), 10.5);
    QCOMPARE(point->y(), 59.7);

    layer.selectFeature(light);
    // Selecting null is ignored and does not clear the selection; the light chosen just before
    // must still be there.
    layer.selectFeature(nullptr);
    QCOMPARE(impl->selectedFeatures(), QList<std::shared_ptr<QGVImpl::EncFeatureImpl>> { features.at(1) });
    layer.clearSelection();
    QVERIFY(impl->selectedFeatures().isEmpty());
}

// The layer's picture of a Web Mercator view, painted as a view paints it: the light a magenta circle where
// it lies, its selection a cyan ring around it.
void tst_Enc::drawing()
{
    auto impl = std::make_shared<QGVImpl::EncLayerImpl>();
    QmlEncLayer layer(impl, nullptr);
    QmlEncCell cell;
    cell.setPath(QUrl::fromLocalFile(cell1));
    layer.setCell(&cell);
    QCOMPARE(waitLoadEnd(&layer), LoadStatus::LoadStatusLoaded);
    // Points only, in file order.
    QCOMPARE(impl->drawnFeatures(), QGVImpl::TestProbe::encFeaturesOf(impl));

    // North light, (10.5, 59.7), in Web Mercator metres; 100 m to the DIP.
    QGVImpl::ViewState view;
    // Longitude scales linearly: 10.5 / 180 of half the world's width is about 1,168,855 m.
    // Latitude uses ln(tan((90 + 59.7) / 2 degrees)) times the earth radius, roughly 8,333,000 m;
    // dividing by 360 rather than 180 halves the angle and turns it into radians in one step.
    view.center = QPointF(
        10.5 * 20037508.342789244 / 180.0, std::log(std::tan((90.0 + 59.7) * M_PI / 360.0)) * 6378137.0);
    view.resolution = 100.0;
    view.pixelSize = QSize(400, 300);
    view.spatialReference = QGVImpl::SpatialReferenceImpl::webMercator();
    const auto paint = [&impl, &view] {
        QImage image(view.pixelSize, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined content, so it must be cleared before transparent pixels can
        // prove that nothing was drawn there.
        image.fill(Qt::transparent);
        const auto picture = impl->picture(view);
        // No picture leaves the image fully transparent. The painter lives in this block so that
        // it is finished before the image is returned.
        if (picture) {
            QPainter painter(&image);
            picture->paint(painter, view);
        }
        return image;
    };
    QImage image = paint();
    // The view is centred on the light, so it falls on the middle of 400 x 300, pixel (200, 150).
    // Ten pixels above, the circle must already have ended.
    QCOMPARE(image.pixel(200, 150), qRgb(200, 0, 200));
    QCOMPARE(qAlpha(image.pixel(200, 140)), 0);
    QCOMPARE(qAlpha(image.pixel(10, 10)), 0);

    QSignalSpy drawingChanged(impl.get(), &QGVImpl::LayerImpl::drawingChanged);
    impl->selectFeature(QGVImpl::TestProbe::encFeaturesOf(impl).at(1));
    QCOMPARE(drawingChanged.count(), 1);
    image = paint();
    // Eight pixels below the centre lies outside the circle but on the selection ring; the last
    // check of this case finds the same pixel transparent once the selection is gone.
    const QRgb ring = image.pixel(200, 158);
    QVERIFY2(
        qBlue(ring) > 200 && qGreen(ring) > 200 && qRed(ring) < 60, qPrintable(QString::number(ring, 16)));
    impl->clearSelection();
    // Clearing an empty selection must not ask for another redraw: one signal for selecting and
    // one for the first clearing make 2.
    impl->clearSelection();
    QCOMPARE(drawingChanged.count(), 2);
    QCOMPARE(qAlpha(paint().pixel(200, 158)), 0);
}

void tst_Enc::featureGeometry()
{
    auto impl = std::make_shared<QGVImpl::EncFeatureImpl>(
        QStringLiteral("LIGHTS"), std::make_shared<QGVImpl::AttributeListImpl>(), nullptr);
    // Two wrappers around one implementation, so a change made through one has to take effect for
    // the other.
    QmlEncFeature feature(impl, nullptr);
    QmlEncFeature other(impl, nullptr);
    QSignalSpy geometryChanged(&feature, &QmlEncFeature::geometryChanged);
    // A geometry takes new JSON only while QML builds it: the point is built again.
    const auto moveTo = [](QmlPoint &point, double x) {
        point.classBegin();
        point.setJson(QJsonObject { { "type", "point" }, { "x", x }, { "y", 2.0 } });
        point.componentComplete();
    };
    QmlPoint a(std::make_shared<QGVImpl::PointImpl>(1.0, 2.0), nullptr);
    feature.setGeometry(&a);
    moveTo(a, 5);
    // One signal for setting the geometry and one for the rebuilt point: the feature follows its
    // geometry object after the assignment.
    QCOMPARE(geometryChanged.count(), 2);
    QCOMPARE(std::dynamic_pointer_cast<QGVImpl::PointImpl>(impl->geometry())->x(), 5.0);

    // Null through another wrapper clears it and drops A's link: a cleared geometry never comes back.
    other.setGeometry(nullptr);
    // A is no longer linked, so rebuilding it neither restores the geometry nor raises the count
    // above 2.
    moveTo(a, 6);
    QCOMPARE(impl->geometry(), nullptr);
    QCOMPARE(geometryChanged.count(), 2);
    QCOMPARE(QmlGeoElement::fromQObject(&feature), static_cast<QmlGeoElement *>(&feature));
}

void tst_Enc::settings()
{
    QmlEncLayer layer1;
    QmlEncLayer layer2;
    QmlEncEnvironmentSettings *environment = layer1.encEnvironmentSettings();
    QCOMPARE(layer2.encEnvironmentSettings(), environment);
    std::unique_ptr<QObject> singleton(TestQml::create(*m_engine,
        "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.2\nQtObject { property var s: "
        "EncEnvironmentSettings }"));
    QVERIFY(singleton);
    auto *qmlSettings = qvariant_cast<QmlEncEnvironmentSettings *>(singleton->property("s"));
    QVERIFY(qmlSettings);
    // QML gets its own wrapper object, yet the same display settings come back from it, so the
    // state is shared between wrappers.
    QVERIFY(qmlSettings != environment);
    QmlEncDisplaySettings *display = environment->displaySettings();
    QCOMPARE(qmlSettings->displaySettings(), display);
    QmlEncMarinerSettings *mariner = display->marinerSettings();
    QCOMPARE(display->marinerSettings(), mariner);

    QSignalSpy resourcePathChanged(qmlSettings, &QmlEncEnvironmentSettings::resourcePathChanged);
    QTemporaryDir resources;
    qmlSettings->setResourcePath(QUrl::fromLocalFile(resources.path()));
    qmlSettings->setResourcePath(QUrl::fromLocalFile(resources.path()));
    // Setting the same folder again still signals. The path set through the QML wrapper is then
    // read through the layers' object.
    QCOMPARE(resourcePathChanged.count(), 2);
    QCOMPARE(environment->resourcePath(), QUrl::fromLocalFile(resources.path()));
    QCOMPARE(errorText(environment), QString());
    environment->setResourcePath(QUrl::fromLocalFile(resources.filePath(QStringLiteral("missing"))));
    QVERIFY2(
        errorText(environment).contains(QStringLiteral("no folder")), qPrintable(errorText(environment)));
    // The error is part of the shared state as well: set through one wrapper, it is seen on the
    // other.
    QCOMPARE(errorText(qmlSettings), errorText(environment));

    QSignalSpy colorSchemeChanged(mariner, &QmlEncMarinerSettings::colorSchemeChanged);
    QCOMPARE(mariner->colorScheme(), QmlEnums::EncColorScheme::EncColorSchemeDay);
    mariner->setColorScheme(QmlEnums::EncColorScheme::EncColorSchemeDay);
    QCOMPARE(colorSchemeChanged.count(), 0);
    mariner->setColorScheme(QmlEnums::EncColorScheme::EncColorSchemeNight);
    QCOMPARE(colorSchemeChanged.count(), 1);
    QSignalSpy safetyContourChanged(mariner, &QmlEncMarinerSettings::safetyContourChanged);
    mariner->setSafetyContour(qQNaN());
    // NaN is not equal to itself, so the second call also counts as a change, unlike setting the
    // day scheme again above.
    mariner->setSafetyContour(qQNaN());
    QCOMPARE(safetyContourChanged.count(), 2);
    QmlEncTextGroupVisibilitySettings *text = display->textGroupVisibilitySettings();
    text->setBerthNumber(false);
    QVERIFY(!text->berthNumber());

    // Defaults again, silently.
    QSignalSpy berthNumberChanged(text, &QmlEncTextGroupVisibilitySettings::berthNumberChanged);
    // Reset restores the values without change signals, so the counters stay at 1, 2 and 0 below;
    // code that follows these signals has to read the values again after a reset.
    mariner->resetToDefaults();
    text->resetToDefaults();
    QCOMPARE(mariner->colorScheme(), QmlEnums::EncColorScheme::EncColorSchemeDay);
    QCOMPARE(mariner->safetyContour(), 30.0);
    QVERIFY(text->berthNumber());
    QCOMPARE(colorSchemeChanged.count(), 1);
    QCOMPARE(safetyContourChanged.count(), 2);
    QCOMPARE(berthNumberChanged.count(), 0);
}

void tst_Enc::qmlTypes()
{
    QString errors;
    std::unique_ptr<QObject> old(
        TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.1\nEncLayer {}", &errors));
    // EncLayer is not offered under module version 100.1, so an import of that version must not
    // find it.
    QVERIFY(!old);
    QVERIFY2(errors.contains(QStringLiteral("EncLayer is not a type")), qPrintable(errors));
    // These types are known to QML but come from other objects, so creating one directly must fail
    // with the message that names the type, not with an unknown type error.
    for (const char *name : { "EncDataset", "EncFeature", "EncMarinerSettings" }) {
        std::unique_ptr<QObject> object(TestQml::create(
            *m_engine, QByteArray("import Qelvo.TerrikRuntime 100.2\n") + name + " {}", &errors));
        QVERIFY(!object);
        QVERIFY2(
            errors.contains(QStringLiteral("The Terrik type %1 is not creatable").arg(QLatin1String(name))),
            qPrintable(errors));
    }
}

// Supplies main with an application object, which the event loop and timers need. The moc include
// has to follow because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_Enc)
#include "tst_enc.moc"
