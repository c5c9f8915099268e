// The map view drawing feature layers against a plain QPainter loop, on a 1024 x 768 view over generated
// GeoPackages of 100,000 points (red circles, 8 DIPs) and of 100,000 small pentagons (blue fills), each
// with its R-tree as GeoPackage writers make it. For each file, at full extent and zoomed to 1 % of it:
//   - first frame: for the view, from the map's load (table and layer made, loaded, features read) to the
//     first frame with them painted; for the loop, reading the table with SQLite, decoding each blob and
//     drawing what lies in the view;
//   - pan: milliseconds per frame while the view pans right by PAN DIPs a frame (the median of FRAMES); the
//     view makes its snapshot and paints it as a frame (exportImage paints with the routine of frames), the
//     loop reads, decodes, checks bounds and draws everything again.
// The last frames of both sides are compared pixel by pixel: the same features must be drawn.
// Aims: zoomed-in pan at most 3 x the loop, full-extent pan at most 1.2 x, full-extent first frame at most
// 2 x.
//   bench_map_drawing [FRAMES] [PAN]      (defaults 60 and 8)
#include "FeatureLayerImpl.h"
#include "FeatureTableImpl.h"
#include "GeoPackageGeometry.h"
#include "MapViewImpl.h"
#include "SimpleFillSymbolImpl.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SimpleRendererImpl.h"
#include "TaskWatcherImpl.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace QGVImpl;

namespace {

constexpr int featureCount = 100000;
constexpr int width = 1024;
constexpr int height = 768;
// Feature centres lie between 0 and this value on both axes, in Web Mercator units, the same
// bounds that the gpkg_contents row states.
constexpr double extentSide = 1000000.0;
constexpr double markerSize = 8.0;
constexpr double pentagonRadius = 1500.0;
const QColor pointColour(220, 30, 30);
const QColor fillColour(30, 60, 200);

// A GeoPackage of one feature table "features" (Web Mercator), with its R-tree.
bool writeFile(const QString &path, bool points)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return false;
    // The script ends with BEGIN, so all the inserts below share one transaction. Without it
    // SQLite would commit every row by itself, which is far slower.
    const QByteArray schema
        = QByteArray("CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT, srs_id INTEGER PRIMARY KEY, "
                     "organization TEXT, "
                     "organization_coordsys_id INTEGER, definition TEXT, description TEXT);"
                     "INSERT INTO gpkg_spatial_ref_sys VALUES ('Web Mercator', 3857, 'EPSG', 3857, "
                     "'undefined', NULL);"
                     "CREATE TABLE gpkg_contents (table_name TEXT PRIMARY KEY, data_type TEXT, identifier "
                     "TEXT, min_x DOUBLE,"
                     " min_y DOUBLE, max_x DOUBLE, max_y DOUBLE, srs_id INTEGER);"
                     "INSERT INTO gpkg_contents VALUES ('features', 'features', 'features', 0, 0, 1000000, "
                     "1000000, 3857);"
                     "CREATE TABLE gpkg_geometry_columns (table_name TEXT, column_name TEXT, "
                     "geometry_type_name TEXT, "
                     "srs_id INTEGER, z TINYINT, m TINYINT);"
                     "INSERT INTO gpkg_geometry_columns VALUES ('features', 'geom', '")
        + (points ? "POINT" : "POLYGON")
        + "', 3857, 0, 0);"
          "CREATE TABLE features (fid INTEGER PRIMARY KEY, geom BLOB, name TEXT);"
          "CREATE VIRTUAL TABLE rtree_features_geom USING rtree(id, minx, maxx, miny, maxy);"
          "BEGIN;";
    bool ok = sqlite3_exec(db, schema.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt *insert = nullptr;
    sqlite3_stmt *index = nullptr;
    // Each step runs only if the ones before it succeeded; a statement that was never prepared
    // stays null, which sqlite3_finalize accepts.
    ok = ok
        && sqlite3_prepare_v2(
               db, "INSERT INTO features (fid, geom, name) VALUES (?1, ?2, ?3)", -1, &insert, nullptr)
            == SQLITE_OK
        && sqlite3_prepare_v2(
               db, "INSERT INTO rtree_features_geom VALUES (?1, ?2, ?3, ?4, ?5)", -1, &index, nullptr)
            == SQLITE_OK;
    // Fixed seeds give the same features in every run, so that figures of different runs can be
    // compared.
    QRandomGenerator random(points ? 11 : 13);
    for (int i = 1; ok && i <= featureCount; ++i) {
        const double x = random.bounded(extentSide);
        const double y = random.bounded(extentSide);
        GeometryModel model;
        // A point keeps this empty box, with minimum equal to maximum. For a pentagon the box
        // grows from the centre, which lies inside the ring and so never widens it wrongly.
        double xMin = x, xMax = x, yMin = y, yMax = y;
        if (points) {
            Vertex vertex;
            vertex.x = x;
            vertex.y = y;
            model = GeometryModel::point(vertex);
        } else {
            GeometryModel::Path ring;
            // The corners lie 72 degrees apart, the first straight to the right of the centre at x
            // + 1500. A centre near the edge puts corners outside the extent.
            for (int k = 0; k < 5; ++k) {
                Vertex vertex;
                vertex.x = x + pentagonRadius * std::cos(k * 2 * M_PI / 5);
                vertex.y = y + pentagonRadius * std::sin(k * 2 * M_PI / 5);
                xMin = std::min(xMin, vertex.x);
                xMax = std::max(xMax, vertex.x);
                yMin = std::min(yMin, vertex.y);
                yMax = std::max(yMax, vertex.y);
                ring.append(vertex);
            }
            model = GeometryModel::polygon({ ring }, false, false);
        }
        const QByteArray blob = GeoPackageGeometry::encode(model, 3857);
        const QByteArray name = "feature " + QByteArray::number(i);
        sqlite3_bind_int(insert, 1, i);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, as blob and name live only for this round
        // of the loop.
        sqlite3_bind_blob(insert, 2, blob.constData(), blob.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, name.constData(), name.size(), SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // A statement must be reset before it can be bound and stepped again. Its old bindings
        // stay, so each round binds every parameter anew.
        sqlite3_reset(insert);
        // The R-tree's id is the feature's fid; this is the only link between an index entry and
        // its row. The box goes in as minimum and maximum of x, then of y, the order of the
        // table's columns.
        sqlite3_bind_int(index, 1, i);
        sqlite3_bind_double(index, 2, xMin);
        sqlite3_bind_double(index, 3, xMax);
        sqlite3_bind_double(index, 4, yMin);
        sqlite3_bind_double(index, 5, yMax);
        ok = ok && sqlite3_step(index) == SQLITE_DONE;
        sqlite3_reset(index);
    }
    // Both statements go before the database, since sqlite3_close refuses to close while prepared
    // statements remain.
    sqlite3_finalize(insert);
    sqlite3_finalize(index);
    // After a failure there is no commit, and closing the database rolls the open transaction
    // back.
    ok = ok && sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// What a hand-written reader does with a blob: the GeoPackage header (its envelope skipped), then WKB of a
// point or a polygon in either byte order.
class BlobReader
{
public:
    // Keeps the pointer without copying, so the bytes must stay valid while reading. Those of
    // sqlite3_column_blob last until the next step or reset of the statement.
    BlobReader(const unsigned char *data, int size)
        : m_data(data)
        , m_size(size)
    { }

    // A point comes back as one ring with a single vertex, and the flag tells the two kinds apart.
    // After false the outputs may be half filled and must not be used.
    bool read(QVector<QPolygonF> *rings, bool *point)
    {
        // The fixed part of the header takes 8 bytes: the letters GP, a version, the flags and a
        // four-byte spatial reference id.
        if (m_size < 8 || m_data[0] != 'G' || m_data[1] != 'P')
            return false;
        // Bits 1 to 3 of the flags select the envelope: none, four doubles (32 bytes), six (48,
        // with z or with m) or eight (64). Flags of 3 give (3 >> 1) & 7 = 1, so the WKB starts at
        // 8 + 32 = 40. Values above 4 are not defined and would index past the table.
        static const int envelopeSizes[] = { 0, 32, 48, 48, 64 };
        const int envelope = (m_data[3] >> 1) & 7;
        if (envelope > 4)
            return false;
        m_at = 8 + envelopeSizes[envelope];
        // Five bytes are the WKB byte order mark and the geometry type.
        if (m_at + 5 > m_size)
            return false;
        // WKB carries its own byte order, which governs every number after it. The header's order
        // flag is not needed, as the id in the header is not read.
        m_little = m_data[m_at++] == 1;
        quint32 type = 0;
        if (!word(&type))
            return false;
        rings->clear();
        if (type == 1) {
            *point = true;
            QPointF p;
            if (!vertex(&p))
                return false;
            rings->append(QPolygonF({ p }));
            return true;
        }
        // Only the plain two-dimensional codes 1 and 3 are taken; others, such as 1003 for a
        // polygon with z, make the caller skip the row.
        if (type != 3)
            return false;
        *point = false;
        quint32 count = 0;
        if (!word(&count))
            return false;
        for (quint32 r = 0; r < count; ++r) {
            quint32 vertices = 0;
            // A vertex takes 16 bytes, so a true count is never above the blob's size. The test
            // stops a corrupt count from asking resize() for a huge array; the exact bounds check
            // is made for every number read.
            if (!word(&vertices) || vertices > quint32(m_size))
                return false;
            QPolygonF ring;
            ring.resize(int(vertices));
            for (quint32 v = 0; v < vertices; ++v) {
                if (!vertex(&ring[int(v)]))
                    return false;
            }
            rings->append(ring);
        }
        return true;
    }

private:
    // Moves the position on only when all four bytes were there.
    bool word(quint32 *value)
    {
        if (m_at + 4 > m_size)
            return false;
        *value
            = m_little ? qFromLittleEndian<quint32>(m_data + m_at) : qFromBigEndian<quint32>(m_data + m_at);
        m_at += 4;
        return true;
    }
    bool number(double *value)
    {
        if (m_at + 8 > m_size)
            return false;
        // The byte order is settled on a 64-bit integer and the bits are then copied into the
        // double, which asks nothing of the blob's alignment.
        const quint64 bits
            = m_little ? qFromLittleEndian<quint64>(m_data + m_at) : qFromBigEndian<quint64>(m_data + m_at);
        std::memcpy(value, &bits, 8);
        m_at += 8;
        return true;
    }
    bool vertex(QPointF *p)
    {
        double x = 0, y = 0;
        if (!number(&x) || !number(&y))
            return false;
        *p = QPointF(x, y);
        return true;
    }

    const unsigned char *m_data;
    int m_size;
    int m_at = 0;
    bool m_little = true;
};

// The part of the map in the image. Map y grows upwards and image y downwards, so the top edge is
// the centre plus half the height. At full extent, with the centre at 500,000 and about 1302 units
// per pixel, left() is about -166,667 and top() 1,000,000.
struct Viewing
{
    QPointF center;
    double resolution;
    double left() const { return center.x() - width / 2.0 * resolution; }
    double top() const { return center.y() + height / 2.0 * resolution; }
};

// The plain loop's frame: every row read and decoded, drawn when its bounds meet the view.
void plainFrame(sqlite3_stmt *select, const Viewing &viewing, QImage &image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    const double left = viewing.left();
    const double top = viewing.top();
    const double resolution = viewing.resolution;
    // The marker's radius plus one pixel for its soft edge, 5 in all: a centre at x = -4.9 is
    // still drawn, one at -5.1 is not.
    const double reach = markerSize / 2.0 + 1.0;
    QVector<QPolygonF> rings;
    bool point = false;
    while (sqlite3_step(select) == SQLITE_ROW) {
        BlobReader reader(static_cast<const unsigned char *>(sqlite3_column_blob(select, 0)),
            sqlite3_column_bytes(select, 0));
        if (!reader.read(&rings, &point))
            continue;
        if (point) {
            // Map to pixels, with y turned over; the view's centre comes out at (512, 384).
            const QPointF at((rings[0][0].x() - left) / resolution, (top - rings[0][0].y()) / resolution);
            if (at.x() < -reach || at.y() < -reach || at.x() > width + reach || at.y() > height + reach)
                continue;
            painter.setBrush(pointColour);
            painter.drawEllipse(at, markerSize / 2.0, markerSize / 2.0);
            continue;
        }
        // The outer ring is enough for the bounds, since holes lie inside it.
        const QRectF bounds = rings[0].boundingRect();
        // In map units QRectF's bottom() is the largest y, which is the upper edge in the image.
        const QRectF placed((bounds.left() - left) / resolution, (top - bounds.bottom()) / resolution,
            bounds.width() / resolution, bounds.height() / resolution);
        if (placed.right() < -1 || placed.bottom() < -1 || placed.left() > width + 1
            || placed.top() > height + 1)
            continue;
        // All rings go into one path, whose default odd-even rule leaves inner rings unfilled as
        // holes.
        QPainterPath area;
        for (QPolygonF &ring : rings) {
            // The rings are turned into pixels in place, which is fine because the next read()
            // fills them anew.
            for (QPointF &p : ring)
                p = QPointF((p.x() - left) / resolution, (top - p.y()) / resolution);
            area.addPolygon(ring);
            // Closes the outline whether or not the ring repeats its first vertex at the end.
            area.closeSubpath();
        }
        painter.fillPath(area, fillColour);
    }
    // Puts the statement back before the first row, so that the next frame can use it again
    // without preparing it.
    sqlite3_reset(select);
}

// Turns the view's asynchronous export into a plain call: the loop runs until the completion
// signal delivers the image.
QImage exportFrame(MapViewImpl &view)
{
    QImage image;
    QEventLoop loop;
    // The connection is made before the export is asked for, so that the answer cannot come
    // unheard.
    const auto connection = QObject::connect(
        &view, &GeoViewImpl::exportImageCompleted, &loop, [&](const QUuid &, const QImage &answer) {
            image = answer;
            loop.quit();
        });
    view.exportImage();
    loop.exec();
    // The lambda refers to this call's image and loop, so the connection must not outlive the
    // call, while the view does.
    QObject::disconnect(connection);
    return image;
}

// Sorts its own copy of the values. For an even number it takes the upper of the two middle ones:
// of 60 times, the 31st smallest. No values give 0.
double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

// The share of pixels (every second one each way) whose colours differ by more than antialiasing does.
double differingShare(const QImage &a, const QImage &b)
{
    int differing = 0;
    int seen = 0;
    // Every second pixel each way makes 512 x 384 = 196,608 samples. Reading the lines as QRgb
    // needs both images to have 32 bits per pixel and at least the view's size.
    for (int y = 0; y < height; y += 2) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < width; x += 2, ++seen) {
            // One channel that is more than 64 of 255 apart is enough to count the pixel.
            if (qAbs(qRed(p[x]) - qRed(q[x])) > 64 || qAbs(qGreen(p[x]) - qGreen(q[x])) > 64
                || qAbs(qBlue(p[x]) - qBlue(q[x])) > 64)
                ++differing;
        }
    }
    return differing / double(seen);
}

struct Figures
{
    // Times are in milliseconds. The share starts at 1, meaning that everything differs, so
    // figures that were never filled in cannot pass the check in main().
    double viewFirst = 0, plainFirst = 0, viewPan = 0, plainPan = 0, differing = 1;
};

Figures measure(const QString &path, bool points, double zoom, int frames, double pan)
{
    Figures figures;
    // The view is up before the map loads, as in an application.
    MapViewImpl view(width, height);
    view.resize(width, height);
    // The plain loop paints on bare white, so a grid in the view would count as differing pixels.
    view.setBackgroundGrid(nullptr);
    // The resolution is in map units per pixel. The extent fills the image's height: 1,000,000 /
    // 768 is about 1302 at zoom 1 and about 130 at zoom 0.1.
    Viewing viewing { QPointF(extentSide / 2.0, extentSide / 2.0), extentSide / height * zoom };
    view.setViewpointCenter(viewing.center, viewing.resolution);

    auto renderer = std::make_shared<SimpleRendererImpl>();
    if (points) {
        auto marker = std::make_shared<SimpleMarkerSymbolImpl>();
        marker->setStyle(Qelvo::TerrikRuntime::SimpleMarkerSymbolStyle::SimpleMarkerSymbolStyleCircle);
        marker->setColor(pointColour);
        marker->setSize(markerSize);
        // No outline, to match the plain loop, which draws without a pen.
        marker->setOutline(nullptr);
        renderer->setSymbol(marker);
    } else {
        auto fill = std::make_shared<SimpleFillSymbolImpl>();
        fill->setStyle(Qelvo::TerrikRuntime::SimpleFillSymbolStyle::SimpleFillSymbolStyleSolid);
        fill->setColor(fillColour);
        fill->setOutline(nullptr);
        renderer->setSymbol(fill);
    }

    // Started after the view and the renderer are made, so their cost is left out; opening the
    // table, loading the layer and reading the features are in.
    QElapsedTimer timer;
    timer.start();
    auto table = std::make_shared<FeatureTableImpl>(path, QStringLiteral("features"));
    auto layer = std::make_shared<FeatureLayerImpl>(table);
    layer->setRenderer(renderer);
    view.setLayers({ layer });
    // The box asked for below reaches from -2,000,000 to 2,000,000 on both axes, so it also holds
    // pentagons that stick out of the extent.
    const double all = extentSide * 2;
    // Prints the steps within the first frame, only when the environment variable is set; the
    // clock runs on meanwhile.
    const auto phase = [&](const char *name) {
        if (!qEnvironmentVariableIsEmpty("BENCH_MAP_DRAWING_PHASES"))
            std::printf("    %s at %.1f ms\n", name, timer.nsecsElapsed() / 1e6);
    };
    // Loading needs the event loop, so the wait handles events and sleeps between them. It also
    // ends on a failed load, which would otherwise hang the program.
    while (layer->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded
        && layer->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusFailedToLoad)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    phase("loaded");
    // A loaded layer need not have its features yet, so this waits until it returns some to draw
    // at this resolution.
    while (layer->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusFailedToLoad
        && layer->drawnFeaturesIn(-all, -all, all, all, viewing.resolution).isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // The frame with the features: the view asks for one once the layer has them.
    phase("features read and placed");
    QImage viewImage = exportFrame(view);
    figures.viewFirst = timer.nsecsElapsed() / 1e6;

    sqlite3 *db = nullptr;
    sqlite3_stmt *select = nullptr;
    // The plain side's first frame likewise includes opening the file and preparing the query; the
    // panned frames reuse both.
    timer.restart();
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_prepare_v2(db, "SELECT geom FROM features", -1, &select, nullptr);
    QImage plainImage(width, height, QImage::Format_ARGB32_Premultiplied);
    plainFrame(select, viewing, plainImage);
    figures.plainFirst = timer.nsecsElapsed() / 1e6;

    QVector<double> viewTimes;
    QVector<double> plainTimes;
    for (int frame = 1; frame <= frames; ++frame) {
        // Eight DIPs at zoom 0.1 move the centre by about 1042 map units. The default 60 frames
        // shift the picture by 480 pixels, a little under half its width.
        viewing.center.rx() += pan * viewing.resolution;
        timer.restart();
        // Both sides get the same centre in each round, so that their last images show the same
        // place and can be compared.
        view.setViewpointCenter(viewing.center, viewing.resolution);
        viewImage = exportFrame(view);
        viewTimes.append(timer.nsecsElapsed() / 1e6);
        timer.restart();
        plainFrame(select, viewing, plainImage);
        plainTimes.append(timer.nsecsElapsed() / 1e6);
    }
    figures.viewPan = median(viewTimes);
    figures.plainPan = median(plainTimes);
    figures.differing = differingShare(viewImage, plainImage);
    // The variable's value is the start of the file names: out- gives out-points0.1-view.png and
    // out-points0.1-plain.png. Saving comes after all the timing.
    if (!qEnvironmentVariableIsEmpty("BENCH_MAP_DRAWING_IMAGES")) {
        const QString stem = qEnvironmentVariable("BENCH_MAP_DRAWING_IMAGES")
            + (points ? "points" : "polygons") + QString::number(zoom);
        viewImage.save(stem + "-view.png");
        plainImage.save(stem + "-plain.png");
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must come before the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to one frame; the pan is likewise at
    // least 1.
    const int frames = argc > 1 ? qMax(1, atoi(argv[1])) : 60;
    const double pan = argc > 2 ? qMax(1.0, atof(argv[2])) : 8.0;
    // The directory and the generated files are deleted when main() returns.
    QTemporaryDir dir;
    bool allOk = true;
    std::printf("map drawing: %d features, %d x %d view, pan %.0f DIPs a frame, median of %d frames\n",
        featureCount, width, height, pan, frames);
    // Each file is written once and then measured at both zooms, each time with a new view, table
    // and layer.
    for (const bool points : { true, false }) {
        const QString path
            = dir.filePath(points ? QStringLiteral("points.gpkg") : QStringLiteral("polygons.gpkg"));
        if (!writeFile(path, points)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
        // Full extent, then a tenth of its width and height: 1 % of it.
        for (const double zoom : { 1.0, 0.1 }) {
            const Figures f = measure(path, points, zoom, frames, pan);
            const char *what = points ? "points" : "polygons";
            const char *where = zoom == 1.0 ? "full extent" : "zoomed to 1 %";
            std::printf("%s, %s:\n", what, where);
            std::printf("  first frame: view %.1f ms, plain loop %.1f ms, ratio %.2f", f.viewFirst,
                f.plainFirst, f.viewFirst / f.plainFirst);
            std::printf(zoom == 1.0 ? " (aim <= 2)\n" : "\n");
            std::printf("  pan frame:   view %.2f ms, plain loop %.2f ms, ratio %.2f (aim <= %s)\n",
                f.viewPan, f.plainPan, f.viewPan / f.plainPan, zoom == 1.0 ? "1.2" : "3");
            std::printf("  pixels that differ between the two: %.2f %%\n", f.differing * 100.0);
            // The exit code rests on the pictures alone: more than 2 % of differing samples fails
            // the program, while a missed time aim only shows in the printed ratios.
            if (f.differing > 0.02)
                allOk = false;
        }
    }
    return allOk ? 0 : 1;
}
