/*
 * Draws raster and feature layers in a real 400 x 300 window and compares grabbed pixels with
 * expected colours. Small hand-written grids and tables are turned into fixtures by command-line
 * tools. initTestCase() makes the GeoTIFF the stretch rows share, init() makes a QML engine,
 * show() opens a window from that engine, and cleanup() takes both down after each test. The
 * layers are shown around map point (0, 0) at resolution 2, so map point (x, y) falls on DIP (200
 * + x / 2, 150 - y / 2); the sampled positions in the tests follow from that.
 */
#include "GeoViewImpl.h"
#include "QmlFeatureLayer.h"
#include "QmlFeatureTable.h"
#include "QmlMapView.h"
#include "QmlRaster.h"
#include "QmlRasterLayer.h"
#include "QmlRenderer.h"
#include "TestFactory.h"
#include "TestHooks.h"
#include "TestPaths.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <memory>

using namespace QGVImpl;

namespace {

// 4 x 3 cells of 200 map units from (-400, -300): at the view's resolution of 2, 100 DIPs each.
const char *const RasterGrid = "ncols 4\nnrows 3\nxllcorner -400\nyllcorner -300\ncellsize 200\n"
                               "NODATA_value -9999\n"
                               "0 10 20 30\n"
                               "40.5 50 -9999 70\n"
                               "80 90 100 1000\n";

// Gives the program's standard output, or a text starting with "failed: " and its standard error.
// Callers look for that prefix, so it must stay the first thing in the text. A program that cannot
// be started takes the same path, because waitForFinished() then returns false.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns the full path of the written file, or a null string if it could not be opened or took
// fewer bytes than given. The file is closed when the function ends, so its bytes are on disk
// before an external tool reads it.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return file.fileName();
}

// Reads the cell values of an ASCII grid row by row, top row first, so cell number n is column n %
// 4 of row n / 4 in a grid four wide. An unreadable file gives an empty list.
QVector<int> asciiCells(const QString &path)
{
    QFile file(path);
    QVector<int> cells;
    if (!file.open(QIODevice::ReadOnly))
        return cells;
    for (const QString &line :
        QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Rows may start with a blank; without simplified() their first word would be empty and
        // they would pass for header lines.
        const QStringList words = line.simplified().split(QLatin1Char(' '));
        bool ok = false;
        // A header line such as "ncols 4" starts with a word, a row of cells with a number: that
        // alone tells them apart.
        words.first().toDouble(&ok);
        // toInt() gives 0 for a text such as "40.5", so this suits whole-number grids like the
        // Byte ones made by stretchedRaster(), not RasterGrid itself.
        for (const QString &word : words) {
            if (ok)
                cells.append(word.toInt());
        }
    }
    return cells;
}

// Picks the number after "KEY=" up to the end of its line in gdalinfo's text, or NaN if the key is
// not there. For RasterGrid the mean is 1490.5 / 11 = 135.5, as the no-data cell does not count.
double gdalStatistic(const QString &info, const QString &key)
{
    const int at = info.indexOf(key + QLatin1Char('='));
    return at < 0 ? std::nan("") : info.mid(at + key.size() + 1).section(QLatin1Char('\n'), 0, 0).toDouble();
}

// Builds the SQL literal of a GeoPackage point: an 8-byte header with the spatial reference id,
// then the point as well-known binary, 29 bytes in all and so 58 hex digits between the quotes.
QString webMercatorPointHex(double x, double y)
{
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // A zero flags byte means a big-endian header without an envelope, which is why the id below
    // is written big-endian.
    QByteArray blob("GP\0\0", 4);
    uchar word[8];
    qToBigEndian<qint32>(3857, word);
    blob.append(reinterpret_cast<const char *>(word), 4);
    // Well-known binary starts here with its own byte order mark, 0 for big-endian, followed by
    // geometry type 1, a point.
    blob.append(char(0));
    qToBigEndian<quint32>(1, word);
    blob.append(reinterpret_cast<const char *>(word), 4);
    for (double value : { x, y }) {
        // The bit pattern of the double is copied to an integer so that its bytes can be swapped
        // as a whole.
        quint64 bits;
        std::memcpy(&bits, &value, 8);
        qToBigEndian(bits, word);
        blob.append(reinterpret_cast<const char *>(word), 8);
    }
    return QStringLiteral("X'%1'").arg(QString::fromLatin1(blob.toHex()));
}

// Two point features of kinds "park" (left) and "lake" (right), and one "road" in the middle.
QString writeKinds(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("kinds.gpkg"));
    // Holds just the GeoPackage tables needed to find one point layer. The points at x = -200, 200
    // and 0 fall on DIPs 100, 300 and 200 of the middle line at resolution 2.
    const QString sql = QStringLiteral(
        "CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL, srs_id INTEGER PRIMARY KEY, organization "
        "TEXT "
        "NOT NULL, organization_coordsys_id INTEGER NOT NULL, definition TEXT NOT NULL, description TEXT);"
        "INSERT INTO gpkg_spatial_ref_sys VALUES ('Web Mercator', 3857, 'EPSG', 3857, 'undefined', NULL);"
        "CREATE TABLE gpkg_contents (table_name TEXT PRIMARY KEY, data_type TEXT NOT NULL, identifier TEXT, "
        "description TEXT DEFAULT '', last_change DATETIME, min_x DOUBLE, min_y DOUBLE, max_x DOUBLE, max_y "
        "DOUBLE, "
        "srs_id INTEGER);"
        "INSERT INTO gpkg_contents (table_name, data_type, srs_id) VALUES ('places', 'features', 3857);"
        "CREATE TABLE gpkg_geometry_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL, "
        "geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL, m TINYINT NOT NULL);"
        "INSERT INTO gpkg_geometry_columns VALUES ('places', 'geom', 'POINT', 3857, 0, 0);"
        "CREATE TABLE places (fid INTEGER PRIMARY KEY AUTOINCREMENT, geom POINT, kind TEXT);"
        "INSERT INTO places (geom, kind) VALUES (%1, 'park'), (%2, 'lake'), (%3, 'road');")
                            .arg(webMercatorPointHex(-200, 0), webMercatorPointHex(200, 0),
                                webMercatorPointHex(0, 0));
    // These statements print nothing when they succeed, so any output is an error. It is returned
    // in place of the path, and the caller shows it when no such file exists.
    const QString answer = run(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path, sql });
    return answer.trimmed().isEmpty() ? path : answer;
}

// Compares channel by channel and leaves alpha out, so 0xffe0e0e0 and a transparent 0x00e0e0e0
// count as equal.
bool closeTo(QRgb colour, QRgb wanted, int tolerance)
{
    return qAbs(qRed(colour) - qRed(wanted)) <= tolerance
        && qAbs(qGreen(colour) - qGreen(wanted)) <= tolerance
        && qAbs(qBlue(colour) - qBlue(wanted)) <= tolerance;
}

} // namespace

// Raster layers and value renderers drawn by a map view in a real window, checked by grabbed pixels against
// what gdal_translate gives for the same stretch.
class tst_RasterDrawing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip here skips the whole class, as no test function runs after it.
        if (QStandardPaths::findExecutable(QStringLiteral("gdal_translate")).isEmpty())
            QSKIP("gdal_translate (gdal-bin) makes the fixtures");
        QVERIFY(m_dir.isValid());
        const QString ascii = writeFile(m_dir, QStringLiteral("grid.asc"), RasterGrid);
        m_tiff = m_dir.filePath(QStringLiteral("grid.tif"));
        // The ASCII grid names no spatial reference, so one is assigned here. Float32 keeps the
        // fraction of 40.5.
        const QString made = run(QStringLiteral("gdal_translate"),
            { QStringLiteral("-q"), QStringLiteral("-a_srs"), QStringLiteral("EPSG:3857"),
                QStringLiteral("-ot"), QStringLiteral("Float32"), ascii, m_tiff });
        QVERIFY2(!made.startsWith(QLatin1String("failed")), qPrintable(made));
    }

    // Runs before each test function and each data row, so no QML object or cached component
    // passes from one to the next.
    void init()
    {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(TestPaths::qmlDir());
    }

    // The window was created by the engine's component and has to go first; its QML objects must
    // not outlive their engine.
    void cleanup()
    {
        m_window.reset();
        m_engine.reset();
        TestHooks::reset();
    }

    // Each row is the QML of a stretch, or nothing for the layer's own default, which is expected
    // to run from the smallest to the largest cell value.
    void stretchedRaster_data()
    {
        QTest::addColumn<QString>("parameters");
        QTest::newRow("min-max given") << "MinMaxStretchParameters { minValues: [10]; maxValues: [90] }";
        QTest::newRow("standard deviation") << "StandardDeviationStretchParameters { factor: 1 }";
        QTest::newRow("no renderer") << QString();
    }

    void stretchedRaster()
    {
        QFETCH(QString, parameters);
        const QString info = run(QStringLiteral("gdalinfo"), { QStringLiteral("-stats"), m_tiff });
        QVERIFY2(!info.startsWith(QLatin1String("failed")), qPrintable(info));
        double low = gdalStatistic(info, QStringLiteral("STATISTICS_MINIMUM"));
        double high = gdalStatistic(info, QStringLiteral("STATISTICS_MAXIMUM"));
        // The same ends as in the QML are worked out here for GDAL. For one standard deviation
        // that is 135.5 minus and plus about 275, so a cell of 0 becomes a grey near 65 and the
        // cell of 1000 is cut off at 255.
        if (parameters.startsWith(QLatin1String("MinMax"))) {
            low = 10;
            high = 90;
        } else if (parameters.startsWith(QLatin1String("Standard"))) {
            const double mean = gdalStatistic(info, QStringLiteral("STATISTICS_MEAN"));
            const double deviation = gdalStatistic(info, QStringLiteral("STATISTICS_STDDEV"));
            low = mean - deviation;
            high = mean + deviation;
        }
        // Through a Byte GeoTIFF: written straight to an ASCII grid, scaled values would stay unclamped.
        const QString bytes = m_dir.filePath(QStringLiteral("expected.tif"));
        const QString expectedPath = m_dir.filePath(QStringLiteral("expected.asc"));
        // With ends 10 and 90, value 20 gives (20 - 10) / 80 * 255 = 31.9, so grey 32, while 0 and
        // 1000 are clamped to 0 and 255. The ends are printed with 17 digits so that no precision
        // is lost on the way.
        const QString translated = run(QStringLiteral("gdal_translate"),
            { QStringLiteral("-q"), QStringLiteral("-scale"), QString::number(low, 'g', 17),
                QString::number(high, 'g', 17), QStringLiteral("0"), QStringLiteral("255"),
                QStringLiteral("-ot"), QStringLiteral("Byte"), QStringLiteral("-a_nodata"),
                QStringLiteral("none"), m_tiff, bytes });
        QVERIFY2(!translated.startsWith(QLatin1String("failed")), qPrintable(translated));
        const QString ascii = run(QStringLiteral("gdal_translate"),
            { QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("AAIGrid"), bytes, expectedPath });
        QVERIFY2(!ascii.startsWith(QLatin1String("failed")), qPrintable(ascii));
        const QVector<int> expected = asciiCells(expectedPath);
        // Twelve numbers prove that the header was left out and no cell was lost; the loop below
        // indexes them by cell.
        QCOMPARE(expected.size(), 12);

        QmlMapView *view = show();
        QVERIFY(view);
        const QString renderer
            = parameters.isEmpty() ? QString() : QStringLiteral("StretchRenderer { %1 }").arg(parameters);
        QQmlComponent component(m_engine.get());
        component.setData(QStringLiteral("import Qelvo.TerrikRuntime 100.4\n"
                                         "RasterLayer { Raster { path: '%1' } %2 }")
                              .arg(QUrl::fromLocalFile(m_tiff).toString(), renderer)
                              .toUtf8(),
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *layer = qobject_cast<QmlRasterLayer *>(object.get());
        QVERIFY(layer && layer->raster());
        // The grid spans 800 x 600 map units, so this view shows it edge to edge.
        view->rtGeoViewImpl()->setViewpointCenter(QPointF(0, 0), 2);
        view->rtGeoViewImpl()->setLayers({ layer->rtLayerImplSP() });
        QTRY_COMPARE_WITH_TIMEOUT(layer->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 30000);

        // Samples the middle of each cell, (50, 50) for the first and (350, 250) for the last.
        // Cell 6 holds no data and is checked apart, after the others have shown that the raster
        // is drawn.
        for (int cell = 0; cell < 12; ++cell) {
            if (cell == 6)
                continue;
            const int grey = expected.at(cell);
            QVERIFY2(waitForColour(
                         QPointF(50 + 100 * (cell % 4), 50 + 100 * (cell / 4)), qRgb(grey, grey, grey), 3),
                qPrintable(QStringLiteral("cell %1").arg(cell)));
        }
        // The no-data cell shows the background grid, not a grey of the stretch.
        const QImage image = m_window->grabWindow();
        // A grabbed image is measured in device pixels, the positions in DIPs; on a screen with
        // ratio 2, (250, 150) is read at (500, 300).
        const qreal ratio = m_window->effectiveDevicePixelRatio();
        // A -9999 drawn as a value would be clamped to black, and black matches neither background
        // grey: the darker one reaches down to 144 - 40 = 104.
        const QRgb noData = image.pixel(int(250 * ratio), int(150 * ratio));
        QVERIFY2(closeTo(noData, 0xffe0e0e0, 40) || closeTo(noData, 0xff909090, 40),
            qPrintable(QString::number(noData, 16)));
    }

    void rotatedRaster()
    {
        // 3 x 2 cells of 100 map units turned a quarter counter-clockwise: columns run north, rows east.
        const QString ascii = writeFile(m_dir, QStringLiteral("turned.asc"),
            "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\nNODATA_value -9999\n"
            "0 100 200\n"
            "50 150 -9999\n");
        QVERIFY(!ascii.isEmpty());
        const QString vrt = m_dir.filePath(QStringLiteral("turned.vrt"));
        // An ASCII grid cannot describe a rotation. The VRT is a text file whose transform can be
        // edited, and translating it again puts the turned transform into a GeoTIFF.
        QString made = run(QStringLiteral("gdal_translate"),
            { QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("VRT"), QStringLiteral("-a_srs"),
                QStringLiteral("EPSG:3857"), ascii, vrt });
        QVERIFY2(!made.startsWith(QLatin1String("failed")), qPrintable(made));
        QFile vrtFile(vrt);
        QVERIFY(vrtFile.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(vrtFile.readAll());
        vrtFile.close();
        const int from = text.indexOf(QLatin1String("<GeoTransform>"));
        const int to = text.indexOf(QLatin1String("</GeoTransform>"));
        QVERIFY(from >= 0 && to > from);
        // The cut starts at the opening tag and stops before the closing one, so the new text has
        // to repeat the opening tag. With these numbers x = -100 + 100 * row and y = -150 + 100 *
        // column.
        text.replace(from, to - from, QStringLiteral("<GeoTransform>-100, 0, 100, -150, 100, 0"));
        QVERIFY(vrtFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        vrtFile.write(text.toUtf8());
        vrtFile.close();
        const QString tiff = m_dir.filePath(QStringLiteral("turned.tif"));
        made = run(QStringLiteral("gdal_translate"), { QStringLiteral("-q"), vrt, tiff });
        QVERIFY2(!made.startsWith(QLatin1String("failed")), qPrintable(made));
        // Makes sure the TIFF alone carries the rotation, with no side file next to it to supply
        // it.
        QVERIFY(!QFileInfo::exists(tiff + QStringLiteral(".aux.xml")));

        QmlMapView *view = show();
        QVERIFY(view);
        QQmlComponent component(m_engine.get());
        // A stretch from 0 to 255 maps each value to the grey of the same number, so the expected
        // greys are the cell values and GDAL need not compute them.
        component.setData(QStringLiteral("import Qelvo.TerrikRuntime 100.4\n"
                                         "RasterLayer { Raster { path: '%1' }\n"
                                         "StretchRenderer { MinMaxStretchParameters { minValues: [0]; "
                                         "maxValues: [255] } } }")
                              .arg(QUrl::fromLocalFile(tiff).toString())
                              .toUtf8(),
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *layer = qobject_cast<QmlRasterLayer *>(object.get());
        QVERIFY(layer);
        view->rtGeoViewImpl()->setViewpointCenter(QPointF(0, 0), 2);
        view->rtGeoViewImpl()->setLayers({ layer->rtLayerImplSP() });
        QTRY_COMPARE_WITH_TIMEOUT(layer->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 30000);

        // Cell (column c, row r) has its centre at map (-50 + 100 r, -100 + 100 c), view pixel
        // (175 + 50 r, 200 - 50 c).
        const struct
        {
            int column;
            int row;
            int grey;
        } cells[] = { { 0, 0, 0 }, { 1, 0, 100 }, { 2, 0, 200 }, { 0, 1, 50 }, { 1, 1, 150 } };
        for (const auto &cell : cells) {
            QVERIFY2(waitForColour(QPointF(175 + 50 * cell.row, 200 - 50 * cell.column),
                         qRgb(cell.grey, cell.grey, cell.grey), 3),
                qPrintable(QStringLiteral("cell %1, %2").arg(cell.column).arg(cell.row)));
        }
        // The no-data cell (2, 1) and what lies outside the turned raster show the background grid.
        const QImage image = m_window->grabWindow();
        const qreal ratio = m_window->effectiveDevicePixelRatio();
        // The turned raster covers DIPs 150 to 250 across and 75 to 225 down. The first point is
        // the centre of cell (2, 1), the second lies left of the raster and the third above it.
        for (const QPointF &at : { QPointF(225, 100), QPointF(125, 200), QPointF(175, 40) }) {
            const QRgb seen = image.pixel(int(at.x() * ratio), int(at.y() * ratio));
            QVERIFY2(closeTo(seen, 0xffe0e0e0, 40) || closeTo(seen, 0xff909090, 40),
                qPrintable(QString::number(seen, 16)));
        }
    }

    void uniqueValueFeatureLayer()
    {
        const QString path = writeKinds(m_dir);
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QmlMapView *view = show();
        QVERIFY(view);
        QmlFeatureLayer features;
        features.setFeatureTable(
            QmlFeatureTableFactory::create(TestFactory::openFeatureTable(path, QStringLiteral("places"))));
        QQmlComponent component(m_engine.get());
        // Only 'park' and 'lake' have a value of their own; the 'road' feature falls to the symbol
        // that stands outside any UniqueValue, the red one.
        component.setData(
            "import Qelvo.TerrikRuntime 100.4\n"
            "UniqueValueRenderer { fieldNames: ['kind']\n"
            "  UniqueValue { values: ['park']; SimpleMarkerSymbol { color: '#00c000'; size: 20 } }\n"
            "  UniqueValue { values: ['lake']; SimpleMarkerSymbol { color: '#0000ff'; size: 20 } }\n"
            "  SimpleMarkerSymbol { color: '#ff0000'; size: 20 } }",
            QUrl());
        std::unique_ptr<QObject> renderer(component.create());
        QVERIFY2(renderer, qPrintable(component.errorString()));
        features.setRenderer(qobject_cast<QmlRenderer *>(renderer.get()));
        view->rtGeoViewImpl()->setViewpointCenter(QPointF(0, 0), 2);
        view->rtGeoViewImpl()->setLayers({ features.rtLayerImplSP() });
        QVERIFY(waitForColour(QPointF(100, 150), qRgb(0, 0xc0, 0), 40));
        QVERIFY(waitForColour(QPointF(300, 150), qRgb(0, 0, 255), 40));
        QVERIFY(waitForColour(QPointF(200, 150), qRgb(255, 0, 0), 40));
    }

private:
    // Opens the window and returns its view, which belongs to the window and goes with it in
    // cleanup(). Null means that the QML did not compile or the window was not exposed in time.
    QmlMapView *show()
    {
        QQmlComponent component(m_engine.get());
        component.setData(
            "import QtQuick 2.15\nimport QtQuick.Window 2.15\nimport Qelvo.TerrikRuntime 100.4\n"
            "Window { width: 400; height: 300; visible: true\n"
            "property alias view: view\n"
            "MapView { id: view; width: 400; height: 300 } }",
            QUrl());
        // create() leaves the new object to the caller, so m_window owns it from here.
        m_window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!m_window || !QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return qobject_cast<QmlMapView *>(m_window->property("view").value<QObject *>());
    }

    // Layers are drawn some time after they are set, so this grabs the window again and again
    // until the pixel fits. After 200 tries, at least 10 seconds, it reports the last colour seen
    // and gives up.
    bool waitForColour(const QPointF &at, QRgb colour, int tolerance)
    {
        const qreal ratio = m_window->effectiveDevicePixelRatio();
        QRgb seen = 0;
        for (int i = 0; i < 200; ++i) {
            const QImage image = m_window->grabWindow();
            seen = image.pixel(int(at.x() * ratio), int(at.y() * ratio));
            if (closeTo(seen, colour, tolerance))
                return true;
            // qWait() runs the event loop; a plain sleep would keep the view from drawing anything
            // new.
            QTest::qWait(50);
        }
        qWarning() << "at" << at << "saw" << QString::number(seen, 16) << "wanted"
                   << QString::number(colour, 16);
        return false;
    }

    // Holds the fixtures of the whole run and is removed with the test object, so file names must
    // differ between tests.
    QTemporaryDir m_dir;
    QString m_tiff;
    // Declared before the window because members are destroyed in reverse order: the window goes
    // first here too.
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
};

QTEST_MAIN(tst_RasterDrawing)
#include "tst_gui_rasterdrawing.moc"
