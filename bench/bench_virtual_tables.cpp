// Full scans of the SQL module's virtual tables against SpatiaLite's (mod_spatialite loaded into a plain
// SQLite connection), on the same files made here, in one run:
// - a 1,000,000-line CSV file: CSV against VirtualText, count(*) and sum(length(name));
// - a 100,000-record dBASE file: DBF against VirtualDbf, count(*) and sum(length(NAME));
// - a 100,000-polygon shapefile: SHAPEFILE against VirtualShape, count(*) and sum(length(Shape)), the
//   peer writing its geometries as GeoPackage blobs too (AsGPB).
// Prints rows per second (the median of a few runs) and the ratio ours / peer; the aim is at least 1.0.
#include "SqlDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Builds a CSV file, a dBASE file and a shapefile byte by byte, then runs the same kind of
// aggregate query over them through SqlDatabase and through a separate SQLite connection with
// mod_spatialite. Both connections define tables c, d and s on the same files, which must exist
// before the tables are created. timeOurs and timePeer each reduce their runs to a Result, and
// print turns a pair of these into rates and a ratio. The sizes here also appear as literal
// numbers in the printed titles, so the two must be changed together.
constexpr int kCsvLines = 1000000;
constexpr int kDbfRecords = 100000;
constexpr int kPolygons = 100000;
constexpr int kRuns = 5;

// Sorts its own copy, so the caller's order is kept. With the five runs it takes index 2, the true
// middle; an even count would give the upper of the two middle values, and no values give 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

QByteArray le32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

QByteArray be32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<qint32>(value, bytes.data());
    return bytes;
}

// Goes through the bit pattern, since the byte-order helper is used here on an integer; memcpy
// copies the bits without breaking aliasing rules.
QByteArray leDouble(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian<quint64>(bits, bytes.data());
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray makeCsv()
{
    QByteArray bytes = "id,name,value,note\n";
    bytes.reserve(kCsvLines * 48);
    for (int i = 1; i <= kCsvLines; ++i) {
        bytes += QByteArray::number(i) + ",\"Name " + QByteArray::number(i % 977) + ", Jr\","
            + QByteArray::number(i * 0.25) + ",plain text " + QByteArray::number(i % 13) + "\n";
    }
    return bytes;
}

// Fields NAME C20, VALUE N12.3, COUNT N8, DAY D8, language driver 0x57 (ANSI).
QByteArray makeDbf(int records, const std::function<QByteArray(int)> &name)
{
    struct Field
    {
        const char *name;
        char type;
        int length;
        int decimals;
    };
    const Field fields[]
        = { { "NAME", 'C', 20, 0 }, { "VALUE", 'N', 12, 3 }, { "COUNT", 'N', 8, 0 }, { "DAY", 'D', 8, 0 } };
    QByteArray bytes;
    bytes += char(0x03);
    bytes += QByteArray("\x7c\x0c\x0f", 3);
    bytes += le32(records);
    // 32 bytes of fixed header, four descriptors of 32 and one terminator: 161. It must follow the
    // number of entries in fields, and is stored low byte first.
    const int headerLength = 32 + 32 * 4 + 1;
    bytes += char(headerLength & 0xff);
    bytes += char(headerLength >> 8);
    // Record length: the deletion flag plus the field widths, 1 + 20 + 12 + 8 + 8 = 49. A changed
    // width must be carried over here and to the reserve below.
    bytes += char(49);
    bytes += char(0);
    bytes += QByteArray(17, '\0');
    bytes += char(0x57);
    bytes += QByteArray(2, '\0');
    for (const Field &field : fields) {
        // Each descriptor comes to 11 + 1 + 4 + 1 + 1 + 14 = 32 bytes, the name padded with zeros.
        bytes += QByteArray(field.name).leftJustified(11, '\0', true);
        bytes += field.type;
        bytes += QByteArray(4, '\0');
        bytes += char(field.length);
        bytes += char(field.decimals);
        bytes += QByteArray(14, '\0');
    }
    bytes += '\r';
    bytes.reserve(bytes.size() + records * 49 + 1);
    for (int i = 0; i < records; ++i) {
        // A space as the first byte marks the record as not deleted.
        bytes += ' ';
        // Padding and truncating to the exact width keeps every record at 49 bytes; one longer
        // value would shift all records after it.
        bytes += name(i).leftJustified(20, ' ', true);
        bytes += QByteArray::number(i * 0.125, 'f', 3).rightJustified(12, ' ', true);
        bytes += QByteArray::number(i % 100000).rightJustified(8, ' ', true);
        // The month cycles from 01 to 12: record 0 has 20240115, record 11 has 20241215.
        bytes += "2024" + QByteArray::number(1 + i % 12).rightJustified(2, '0') + "15";
    }
    bytes += char(0x1a);
    return bytes;
}

// Squares on a grid, each one clockwise ring of five points.
void makeShapefile(QByteArray &main, QByteArray &index)
{
    QByteArray records;
    QByteArray entries;
    records.reserve(kPolygons * 136);
    for (int i = 0; i < kPolygons; ++i) {
        const double x = i % 1000;
        // Integer division makes rows of 1000 squares: polygon 2500 sits at x = 500, y = 2.
        const double y = i / 1000;
        // Shape type 5 is a polygon; then come the bounding box, one part, five points and the
        // part's start index 0. With the ring the content is 48 + 80 = 128 bytes.
        QByteArray content = le32(5) + leDouble(x) + leDouble(y) + leDouble(x + 0.5) + leDouble(y + 0.5)
            + le32(1) + le32(5) + le32(0);
        const double ring[5][2]
            = { { x, y }, { x, y + 0.5 }, { x + 0.5, y + 0.5 }, { x + 0.5, y }, { x, y } };
        for (const auto &p : ring)
            content += leDouble(p[0]) + leDouble(p[1]);
        // Must run before the record is appended, as the offset is where that record will start.
        // Offsets and lengths count 16-bit words and include the 100-byte header: the first record
        // is at 50, the second at (100 + 136) / 2 = 118.
        entries += be32((100 + records.size()) / 2) + be32(content.size() / 2);
        // Record numbers start at 1 and are big-endian like the length, while the content is
        // little-endian.
        records += be32(i + 1) + be32(content.size() / 2) + content;
    }
    // Both files share this 100-byte header and differ only in the length, given in 16-bit words.
    // The bounds enclose the whole grid, up to x = 1000 and y = 101.
    const auto header = [](int lengthWords) {
        return be32(9994) + QByteArray(20, '\0') + be32(lengthWords) + le32(1000) + le32(5) + leDouble(0)
            + leDouble(0) + leDouble(1000) + leDouble(kPolygons / 1000 + 1) + QByteArray(32, '\0');
    };
    main = header((100 + records.size()) / 2) + records;
    index = header((100 + entries.size()) / 2) + entries;
}

// The value is the query's second column as text, printed for both sides so that differing results
// show up. A time of 0 means that a run failed.
struct Result
{
    double ms = 0;
    qint64 rows = 0;
    QString value;
};

// A fresh query each run puts preparing the statement inside the measured time, as in timePeer. An
// aggregate without GROUP BY gives one row, so fetching it takes the full scan.
Result timeOurs(SqlDatabase &db, const QString &sql)
{
    Result result;
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        QSqlQuery query(db.connection());
        if (!query.exec(sql) || !query.next()) {
            std::fprintf(stderr, "ours: %s\n", qPrintable(query.lastError().text()));
            return result;
        }
        result.rows = query.value(0).toLongLong();
        result.value = query.value(1).toString();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    result.ms = median(ms);
    return result;
}

Result timePeer(sqlite3 *db, const QByteArray &sql)
{
    Result result;
    std::vector<double> ms;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        sqlite3_stmt *statement = nullptr;
        // When preparing fails the statement stays null, which sqlite3_finalize accepts, so one
        // error path serves both failures.
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK
            || sqlite3_step(statement) != SQLITE_ROW) {
            std::fprintf(stderr, "peer: %s\n", sqlite3_errmsg(db));
            sqlite3_finalize(statement);
            return result;
        }
        result.rows = sqlite3_column_int64(statement, 0);
        // The text belongs to the statement, so it has to be copied before the finalize.
        result.value = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)));
        sqlite3_finalize(statement);
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    result.ms = median(ms);
    return result;
}

bool execPeer(sqlite3 *db, const QByteArray &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "peer: %s\n", error ? error : "?");
        // SQLite allocates the message, so it must be released with sqlite3_free.
        sqlite3_free(error);
        return false;
    }
    return true;
}

void print(const char *what, const Result &ours, const Result &peer)
{
    // The zero checks keep a failed side from dividing by zero; it shows as rate 0. For example,
    // 1,000,000 rows in 500 ms are 2,000,000 rows/s.
    const double ourRate = ours.ms > 0 ? ours.rows / (ours.ms / 1000) : 0;
    const double peerRate = peer.ms > 0 ? peer.rows / (peer.ms / 1000) : 0;
    std::printf("%s\n", what);
    std::printf("  %-10s %10lld rows %10.1f ms %12.0f rows/s  (value %s)\n", "ours", ours.rows, ours.ms,
        ourRate, qPrintable(ours.value));
    std::printf("  %-10s %10lld rows %10.1f ms %12.0f rows/s  (value %s)\n", "SpatiaLite", peer.rows, peer.ms,
        peerRate, qPrintable(peer.value));
    std::printf("  ratio (rows/s ours / peer) %6.2f\n", peerRate > 0 ? ourRate / peerRate : 0.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Keeps debug and info messages from costing time during the scans.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false"));
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("bench.csv"));
    const QString dbf = dir.filePath(QStringLiteral("bench.dbf"));
    const QString shp = dir.filePath(QStringLiteral("polygons.shp"));
    QByteArray main;
    QByteArray index;
    makeShapefile(main, index);
    if (!writeFile(csv, makeCsv())
        || !writeFile(dbf, makeDbf(kDbfRecords, [](int i) { return "Record " + QByteArray::number(i); }))
        || !writeFile(shp, main) || !writeFile(dir.filePath(QStringLiteral("polygons.shx")), index)
        || !writeFile(dir.filePath(QStringLiteral("polygons.dbf")),
            makeDbf(kPolygons, [](int i) { return "Polygon " + QByteArray::number(i); }))) {
        std::fprintf(stderr, "Cannot write the files\n");
        return 1;
    }

    auto db = std::make_unique<SqlDatabase>();
    // The name is set between classBegin and componentComplete, the order in which QML would build
    // the object, and open comes last.
    db->classBegin();
    db->setDatabaseName(QStringLiteral(":memory:"));
    db->componentComplete();
    if (!db->open())
        return 1;
    QSqlQuery create(db->connection());
    if (!create.exec(QStringLiteral("CREATE VIRTUAL TABLE c USING CSV('%1')").arg(csv))
        || !create.exec(QStringLiteral("CREATE VIRTUAL TABLE d USING DBF('%1')").arg(dbf))
        || !create.exec(QStringLiteral("CREATE VIRTUAL TABLE s USING SHAPEFILE('%1', srid=4326)").arg(shp))) {
        std::fprintf(stderr, "ours: %s\n", qPrintable(create.lastError().text()));
        return 1;
    }

    sqlite3 *peer = nullptr;
    char *error = nullptr;
    // The order matters: SQLite refuses to load extensions until that is enabled on the
    // connection. Only the load call fills in error, so the other failures print "?".
    if (sqlite3_open(":memory:", &peer) != SQLITE_OK || sqlite3_enable_load_extension(peer, 1) != SQLITE_OK
        || sqlite3_load_extension(peer, "mod_spatialite", nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "mod_spatialite: %s\n", error ? error : "?");
        return 1;
    }
    // VirtualShape takes the path without an extension and finds the .shp, .shx and .dbf files by
    // their common name.
    const QByteArray base = dir.filePath(QStringLiteral("polygons")).toUtf8();
    if (!execPeer(peer,
            "CREATE VIRTUAL TABLE c USING VirtualText('" + csv.toUtf8()
                + "', 'UTF-8', 1, POINT, DOUBLEQUOTE, ',')")
        || !execPeer(peer, "CREATE VIRTUAL TABLE d USING VirtualDbf('" + dbf.toUtf8() + "', 'CP1252')")
        || !execPeer(peer, "CREATE VIRTUAL TABLE s USING VirtualShape('" + base + "', 'CP1252', 4326)"))
        return 1;

    std::printf("Virtual-table full scans, median of %d runs\n", kRuns);
    // C++ leaves the order of evaluating these two arguments open, so either side may be timed
    // first.
    print("CSV, 1,000,000 lines: count(*), sum(length(name))",
        timeOurs(*db, QStringLiteral("SELECT count(*), sum(length(name)) FROM c")),
        timePeer(peer, "SELECT count(*), sum(length(name)) FROM c"));
    print("DBF, 100,000 records: count(*), sum(length(NAME))",
        timeOurs(*db, QStringLiteral("SELECT count(*), sum(length(NAME)) FROM d")),
        timePeer(peer, "SELECT count(*), sum(length(NAME)) FROM d"));
    print("SHAPEFILE, 100,000 polygons: count(*), sum(length(Shape))",
        timeOurs(*db, QStringLiteral("SELECT count(*), sum(length(Shape)) FROM s")),
        timePeer(peer, "SELECT count(*), sum(length(AsGPB(Geometry))) FROM s"));
    // Closing requires that no statement is left open, which timePeer ensures by finalizing on
    // both its paths.
    sqlite3_close(peer);
    return 0;
}
