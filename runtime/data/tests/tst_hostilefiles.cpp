#include "SqliteWork.h"
#include "TestQml.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace QGVImpl;

namespace {

// Runs the sqlite3 program's statements on the file; its error text, empty when it succeeded.
QString sqlite(const QString &path, const QString &sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), path, sql });
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("sqlite3 failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString();
}

// 300 rows in "numbers": a join of it with itself five times over asks for 2.4 * 10^12 rows.
const QString numbers
    = QStringLiteral("CREATE TABLE numbers (n INTEGER);"
                     "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 300) "
                     "INSERT INTO numbers SELECT i FROM c;");
const QString fiveWayJoin = QStringLiteral("FROM numbers a, numbers b, numbers c, numbers d, numbers e "
                                           "WHERE a.n + b.n + c.n + d.n + e.n < 0");

// A GeoPackage with the feature table "cities"; its gpkg_contents is a view that runs the join before it
// answers, or the table has an AFTER INSERT trigger that runs it.
QString geoPackage(const QString &path, bool contentsView, bool insertTrigger)
{
    const QString contents
        = QStringLiteral("(table_name TEXT PRIMARY KEY, data_type TEXT NOT NULL, identifier TEXT, "
                         "description TEXT DEFAULT '', last_change DATETIME, min_x DOUBLE, min_y DOUBLE, "
                         "max_x DOUBLE, max_y DOUBLE, srs_id INTEGER)");
    return sqlite(path,
        numbers
            + QStringLiteral(
                "CREATE TABLE gpkg_spatial_ref_sys (srs_name TEXT NOT NULL, srs_id INTEGER PRIMARY KEY, "
                "organization TEXT NOT NULL, organization_coordsys_id INTEGER NOT NULL, definition TEXT "
                "NOT NULL, description TEXT);"
                "INSERT INTO gpkg_spatial_ref_sys VALUES ('WGS 84', 4326, 'EPSG', 4326, 'GEOGCS[\"WGS "
                "84\"]', NULL);"
                "CREATE TABLE contents_rows %1;"
                "INSERT INTO contents_rows (table_name, data_type, srs_id) VALUES ('cities', 'features', "
                "4326);"
                "CREATE TABLE gpkg_geometry_columns (table_name TEXT NOT NULL, column_name TEXT NOT NULL, "
                "geometry_type_name TEXT NOT NULL, srs_id INTEGER NOT NULL, z TINYINT NOT NULL, m TINYINT "
                "NOT NULL);"
                "INSERT INTO gpkg_geometry_columns VALUES ('cities', 'geom', 'POINT', 4326, 0, 0);"
                "CREATE TABLE cities (fid INTEGER PRIMARY KEY AUTOINCREMENT, geom POINT, name TEXT);")
                  .arg(contents)
            + (contentsView ? QStringLiteral("CREATE VIEW gpkg_contents AS SELECT * FROM contents_rows "
                                             "UNION ALL SELECT a.n, 'features', NULL, '', NULL, NULL, NULL, "
                                             "NULL, NULL, NULL ")
                        + fiveWayJoin + QLatin1Char(';')
                            : QStringLiteral("CREATE TABLE gpkg_contents %1;"
                                             "INSERT INTO gpkg_contents SELECT * FROM contents_rows;")
                                  .arg(contents))
            + (insertTrigger ? QStringLiteral("CREATE TRIGGER cities_added AFTER INSERT ON cities BEGIN "
                                              "INSERT INTO numbers SELECT a.n %1; END;")
                                   .arg(fiveWayJoin)
                             : QString()));
}

// An MBTiles file whose metadata is a view over the join.
QString mbTiles(const QString &path)
{
    return sqlite(path,
        numbers
            + QStringLiteral("CREATE VIEW metadata AS SELECT 'name' AS name, 'x' AS value UNION ALL "
                             "SELECT 'n', a.n ")
            + fiveWayJoin
            + QStringLiteral(
                ";CREATE TABLE tiles (zoom_level INTEGER, tile_column INTEGER, tile_row INTEGER, "
                "tile_data BLOB);"
                "INSERT INTO tiles VALUES (0, 0, 0, X'00');"));
}

} // namespace

// Files from outside that ask SQLite for endless work: each operation ends with the work bound's error, and
// the GUI thread goes on meanwhile (a 20 ms timer keeps ticking).
class TestHostileFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("the sqlite3 program is not installed");
        m_engine = TestQml::newEngine();
    }

    void cleanupTestCase() { m_engine.reset(); }

    void endWithTheWorkBound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("body");
        // Loads run on a worker; an edit runs on the GUI thread within that thread's smaller budget.
        QTest::addColumn<bool>("onWorker");
        // Each body sets "ended" and "message" when its operation is over.
        QTest::newRow("GeoPackage whose gpkg_contents is a view over a join")
            << "contents view"
            << R"(property var gpkg: GeoPackage { path: file }
                  Component.onCompleted: gpkg.load()
                  property var watch: Connections {
                      target: gpkg
                      function onLoadStatusChanged() {
                          if (gpkg.loadStatus === Enums.LoadStatusFailedToLoad) {
                              message = gpkg.loadError.message; ended = true
                          }
                      }
                  })"
            << true;
        QTest::newRow("MBTiles whose metadata is a view over a join")
            << "metadata view"
            << R"(property var cache: TileCache { path: file }
                  Component.onCompleted: cache.load()
                  property var watch: Connections {
                      target: cache
                      function onLoadStatusChanged() {
                          if (cache.loadStatus === Enums.LoadStatusFailedToLoad) {
                              message = cache.loadError.message; ended = true
                          }
                      }
                  })"
            << true;
        QTest::newRow("GeoPackage table whose AFTER INSERT trigger runs a join")
            << "insert trigger"
            << R"(property var gpkg: GeoPackage { path: file }
                  property var table: null
                  Component.onCompleted: gpkg.load()
                  property var watchPackage: Connections {
                      target: gpkg
                      function onLoadStatusChanged() {
                          if (gpkg.loadStatus !== Enums.LoadStatusLoaded)
                              return
                          table = gpkg.geoPackageFeatureTables[0]
                          table.load()
                      }
                  }
                  property var watchTable: Connections {
                      target: table
                      function onLoadStatusChanged() {
                          if (table.loadStatus === Enums.LoadStatusLoaded)
                              table.addFeature(table.createFeature())
                      }
                      function onAddFeatureStatusChanged() {
                          if (table.addFeatureStatus === Enums.TaskStatusErrored) {
                              message = table.error.message; ended = true
                          }
                      }
                  })"
            << false;
    }

    void endWithTheWorkBound()
    {
        QFETCH(QString, file);
        QFETCH(QString, body);
        QFETCH(bool, onWorker);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("hostile"));
        const QString made = file == QLatin1String("metadata view")
            ? mbTiles(path)
            : geoPackage(
                path, file == QLatin1String("contents view"), file == QLatin1String("insert trigger"));
        QVERIFY2(made.isEmpty(), qPrintable(made));

        const QByteArray source = QStringLiteral(R"(import QtQml 2.15
            import Qelvo.TerrikRuntime 100.4
            QtObject {
                property url file: "%1"
                property bool ended: false
                property string message
                property int ticks: 0
                property double last: 0
                property double longestGap: 0
                property var timer: Timer {
                    interval: 20; repeat: true; running: true
                    onTriggered: {
                        const now = Date.now()
                        if (last > 0)
                            longestGap = Math.max(longestGap, now - last)
                        last = now
                        ++ticks
                    }
                }
                %2
            })")
                                      .arg(QUrl::fromLocalFile(path).toString(), body)
                                      .toUtf8();
        QString errors;
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QObject> object(TestQml::create(*m_engine, source, &errors));
        QVERIFY2(object, qPrintable(errors));
        // About seven seconds of work on an idle machine; the wait allows for a busy one.
        QTRY_VERIFY_WITH_TIMEOUT(object->property("ended").toBool(), 90000);
        const qint64 took = clock.elapsed();
        // The bound's error, after what failed in the object's own words (the tile cache names its file).
        const QString message = object->property("message").toString();
        QVERIFY2(message.endsWith(SqliteWork::workExceeded()), qPrintable(message));
        // Where a worker did the work the timer ticked all along: no gap took half the work's time, as one
        // on this thread would. An edit here is cut short by its smaller bound: about 0.3 s on an idle
        // machine, where the join ran on for minutes.
        const int ticks = object->property("ticks").toInt();
        const double longestGap = object->property("longestGap").toDouble();
        const QString seen
            = QStringLiteral("%1 ticks in %2 ms, at most %3 ms apart").arg(ticks).arg(took).arg(longestGap);
        if (onWorker)
            QVERIFY2(ticks >= took / 20 / 10 && longestGap < took / 2, qPrintable(seen));
        else
            QVERIFY2(longestGap < 5000, qPrintable(seen));
    }

private:
    std::unique_ptr<QQmlEngine> m_engine;
};

QTEST_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
