/*
 * Tests of the ST_ SQL functions, run as statements on real connections. A large table fixes the
 * exact text for results, NULLs and errors. Other tests compare coordinates, distances and blobs
 * with what cs2cs, GeodSolve, SpatiaLite and ogr2ogr produce, and skip those comparisons when the
 * program is not installed. Small helpers turn a query into one string or number, so that a
 * failure shows up as an ordinary mismatch. Tests that need a second reader work on a file in a
 * temporary folder and look at it with the sqlite3 program.
 */
#include "LogCapture.h"
#include "ST_Projection.h"
#include "SqlDatabase.h"
#include "SqlTestSupport.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

// A SqlDatabase made as QML makes one, open on `path`.
std::unique_ptr<SqlDatabase> openDatabase(const QString &path = QStringLiteral(":memory:"))
{
    // The calls follow the order of QML's parser status protocol: classBegin, then the properties,
    // then componentComplete. Only after that is the database opened. With the default path each
    // call gets its own empty in-memory database.
    auto db = std::make_unique<SqlDatabase>();
    db->classBegin();
    db->setDatabaseName(path);
    db->componentComplete();
    // The half-made object is destroyed here and the caller gets null, which most tests check with
    // QVERIFY(db).
    if (!db->open())
        return nullptr;
    return db;
}

// The first value of a statement: its text, "NULL", or "error:" and SQLite's message.
QString value(SqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db.connection());
    // Errors raised while the first row is computed are expected from exec already, before next is
    // called. databaseText leaves out the text that Qt adds of its own.
    if (!query.exec(sql))
        return QStringLiteral("error:") + query.lastError().databaseText();
    if (!query.next())
        return QStringLiteral("no row");
    // A real arrives as a double and QVariant prints it without a trailing zero, so 3.0 becomes
    // "3". Text that SQLite itself builds from a real, as with ||, keeps the "3.0".
    const QVariant result = query.value(0);
    return result.isNull() ? QStringLiteral("NULL") : result.toString();
}

// Failure, no row and NULL all give NaN. A comparison with NaN is false, so a check like abs(x -
// y) < 1e-3 fails instead of passing on a made-up zero.
double number(SqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db.connection());
    if (!query.exec(sql) || !query.next() || query.value(0).isNull())
        return std::nan("");
    return query.value(0).toDouble();
}

// The numbers of a WKT text, for comparing texts of different writers by value.
QList<double> numbersOf(const QString &wkt)
{
    // The section after the last semicolon drops a prefix such as "SRID=4326;", whose number would
    // otherwise be counted. "LINESTRING(0.000000 0.000000,1.000000 1.000000)" and "LINESTRING(0
    // 0,1 1)" both give 0, 0, 1, 1. Brackets and commas are passed over; only the values and their
    // order count.
    QList<double> numbers;
    const QRegularExpression pattern(QStringLiteral("-?[0-9]+(\\.[0-9]+)?(e[-+]?[0-9]+)?"));
    auto matches = pattern.globalMatch(wkt.section(QLatin1Char(';'), -1));
    while (matches.hasNext())
        numbers.append(matches.next().captured().toDouble());
    return numbers;
}

// Gives the word before the first bracket in upper case: "SRID=4326;Point (1 2)" becomes "POINT".
// Together with numbersOf it compares two texts while ignoring how each writer formats them.
QString kindOf(const QString &wkt)
{
    return wkt.section(QLatin1Char(';'), -1).section(QLatin1Char('('), 0, 0).trimmed().toUpper();
}

// The hexadecimal text SpatiaLite makes of an expression; empty when it is not installed.
QString spatialite(const QString &expression)
{
    // An empty path means that the program is not there, and callers turn that into a skip.
    const QString program = SqlTest::peer(QStringLiteral("spatialite"));
    if (program.isEmpty())
        return QString();
    const QString output = SqlTest::runPeer(program,
        { QStringLiteral("-batch"), QStringLiteral(":memory:"), QStringLiteral("SELECT ") + expression });
    // The value is taken from the last line, so anything printed before it is ignored. The
    // expression should give a single line; it need not be hexadecimal, as transformAsPeers passes
    // one that gives two numbers. Empty output still splits into one empty part, so last() is
    // valid.
    return output.trimmed().split(QLatin1Char('\n')).last().trimmed();
}

// When a geometry argument cannot be read, the SQL error text is the C++ signature of the function
// that refused it. Filled with ST_X it reads "static void ST_Functions::ST_X(sqlite3_context*,
// int, sqlite3_value**)".
const QString kSignature
    = QStringLiteral("static void ST_Functions::%1(sqlite3_context*, int, sqlite3_value**)");

// The QML function gives the same three kinds of answer as value(): an error with its prefix, the
// first value, or "no row". The line "    id: db" is also the anchor where
// geoPackageLayerWithSpatialIndex inserts the database name, so its spelling and indentation must
// match the text searched for there.
const QByteArray kQmlDatabase = R"qml(
SqlDatabase {
    id: db
    function run(sql) {
        const q = db.query(sql)
        if (q.error)
            return "error:" + q.error.databaseText
        return q.first() ? q.value(0) : "no row"
    }
}
)qml";

} // namespace

// Each test opens its own database, so no state passes from one to the next. Slots ending in _data
// fill the table for the slot of the same name, which then runs once per row.
class TestSTFunctions : public QObject
{
    Q_OBJECT

private slots:
    // Each row holds an SQL expression and the exact string that value() must give for it. The
    // rules for NULL, for an error and for a plain result differ between functions, and these rows
    // are where they are pinned down.
    void values_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        // The blob is a header of 8 bytes followed by the same 21 bytes that the "WKB" row expects
        // from ST_AsBinary.
        QTest::newRow("point blob") << "hex(ST_Point(1,2))"
                                    << "47500001FFFFFFFF0101000000000000000000F03F0000000000000040";
        QTest::newRow("point text") << "ST_AsText(ST_Point(1,2))"
                                    << "POINT(1.000000 2.000000)";
        QTest::newRow("point EWKT") << "ST_AsEWKT(ST_Point(1,2,4326))"
                                    << "SRID=4326;POINT(1.000000 2.000000)";
        // A point made without an SRID reports -1, not 0 and not NULL.
        QTest::newRow("no SRID") << "ST_SRID(ST_Point(1,2))"
                                 << "-1";
        // The number of arguments decides what each one means. With three the last is the SRID;
        // with four the third is z and the fourth the SRID; with five they are x, y, z, m and the
        // SRID.
        QTest::newRow("SRID third") << "ST_SRID(ST_Point(1,2,4326))"
                                    << "4326";
        // The sixth argument, 99, is ignored and the fifth stays the SRID.
        QTest::newRow("SRID never beyond the fifth") << "ST_SRID(ST_Point(1,2,3,4,4326,99))"
                                                     << "4326";
        QTest::newRow("z kept") << "ST_Z(ST_Point(1,2,3,4326))"
                                << "3";
        QTest::newRow("z and m kept") << "ST_AsEWKT(ST_Point(1,2,3,4,4326))"
                                      << "SRID=4326;POINT(1.000000 2.000000 3.000000 4.000000)";
        QTest::newRow("z of a 2D point") << "ST_Z(ST_Point(1,2))"
                                         << "NULL";
        // One missing coordinate makes the whole point empty, even though y is given.
        QTest::newRow("NULL x") << "ST_IsEmpty(ST_Point(NULL,2,4326))"
                                << "1";
        QTest::newRow("text numbers") << "ST_X(ST_Point('1.5','2.5'))"
                                      << "1.5";
        QTest::newRow("x") << "ST_X(ST_Point(1.5,2.5))"
                           << "1.5";
        QTest::newRow("y") << "ST_Y(ST_Point(1.5,2.5))"
                           << "2.5";
        // Here SQLite joins the two reals itself, 1.0 and 2.0, so the text is "1.02.0" and not
        // "12".
        QTest::newRow("min and max") << "ST_MinX(ST_Point(1,2)) || ST_MaxY(ST_Point(1,2))"
                                     << "1.02.0";
        QTest::newRow("type") << "ST_GeometryType(ST_Point(1,2))"
                              << "ST_Point";
        QTest::newRow("dimension") << "ST_Dimension(ST_Point(1,2))"
                                   << "0";
        QTest::newRow("members of a point") << "ST_NumGeometries(ST_Point(1,2))"
                                            << "1";
        // ST_IsEmpty treats NULL as an empty geometry and answers 1, while the accessors in the
        // next rows pass the NULL on.
        QTest::newRow("empty NULL") << "ST_IsEmpty(NULL)"
                                    << "1";
        QTest::newRow("SRID NULL") << "ST_SRID(NULL)"
                                   << "NULL";
        QTest::newRow("x NULL") << "ST_X(NULL)"
                                << "NULL";
        QTest::newRow("text NULL") << "ST_AsText(NULL)"
                                   << "NULL";
        QTest::newRow("SRID set") << "ST_SRID(ST_SetSRID(ST_Point(1,2), 3857))"
                                  << "3857";
        // NULL does not leave the old SRID in place: 4326 is replaced by 0, the integer SQLite
        // gives for a NULL.
        QTest::newRow("SRID set to NULL") << "ST_SRID(ST_SetSRID(ST_Point(1,2,4326), NULL))"
                                          << "0";
        // Plain WKB has no room for an SRID, so 4326 is gone from the result.
        QTest::newRow("WKB") << "hex(ST_AsBinary(ST_Point(1,2,4326)))"
                             << "0101000000000000000000F03F0000000000000040";
        // EWKB, which carries its SRID inside the geometry, is accepted as an argument beside the
        // form that ST_Point writes.
        QTest::newRow("EWKB argument") << "ST_SRID(X'0101000020E6100000000000000000F03F0000000000000040')"
                                       << "4326";
        QTest::newRow("EWKB argument x") << "ST_X(X'0101000020E6100000000000000000F03F0000000000000040')"
                                         << "1";
        // This row and the next use the same blob. It counts as 3D, yet ST_AsText prints x and y
        // alone.
        QTest::newRow("line, Z from a peer")
            << "ST_AsText(X'"
               "01EA03000002000000000000000000000000000000000000000000000000001440000000000000F03F00000000"
               "0000F03F0000000000001840')"
            << "LINESTRING(0.000000 0.000000,1.000000 1.000000)";
        QTest::newRow("line Z is 3d")
            << "ST_Is3d(X'"
               "01EA03000002000000000000000000000000000000000000000000000000001440000000000000F03F00000000"
               "0000F03F0000000000001840')"
            << "1";
        QTest::newRow("line M is measured")
            << "ST_IsMeasured(X'"
               "01D207000002000000000000000000000000000000000000000000000000001440000000000000F03F0000"
               "00000000F03F0000000000001840')"
            << "1";
        // A readable geometry of the wrong kind gives NULL. An error is kept for arguments that
        // cannot be read at all.
        QTest::newRow("x of a line") << "ST_X(X'0102000000010000000000000000000000000000000000F03F')"
                                     << "NULL";
        // A header with no geometry after it is a valid empty value, whose type is ST_Null.
        QTest::newRow("empty GeoPackage") << "ST_IsEmpty(X'4750001100000000')"
                                          << "1";
        QTest::newRow("empty GeoPackage type") << "ST_GeometryType(X'4750001100000000')"
                                               << "ST_Null";
        // Angles are in radians, clockwise from north: north is 0 and east is a quarter turn, pi /
        // 2. Rounding to 9 places keeps the last digits of the double out of the comparison.
        QTest::newRow("azimuth east") << "round(ST_Azimuth(ST_Point(0,0,4326),ST_Point(1,0,4326)), 9)"
                                      << "1.570796327";
        QTest::newRow("azimuth north") << "ST_Azimuth(ST_Point(0,0,4326),ST_Point(0,1,4326))"
                                       << "0";
        QTest::newRow("distance zero") << "ST_Distance(ST_Point(10,50,4326),ST_Point(10,50,4326))"
                                       << "0";
        // Distance is measured between points; a line or an empty point gives NULL, not an error.
        QTest::newRow("distance to a line")
            << "ST_Distance(ST_Point(0,0,4326),X'0102000000010000000000000000000000000000000000F03F')"
            << "NULL";
        QTest::newRow("distance from an empty point")
            << "ST_Distance(ST_Point(NULL,NULL,4326),ST_Point(1,0,4326))"
            << "NULL";
        // Without a source SRID there is nothing to transform from. An unknown target and a
        // latitude of 95 degrees end in NULL in the same way.
        QTest::newRow("transform without SRID") << "ST_Transform(ST_Point(10,50),3857)"
                                                << "NULL";
        QTest::newRow("transform to unknown") << "ST_Transform(ST_Point(10,50,4326),999999)"
                                              << "NULL";
        QTest::newRow("transform beyond the pole") << "ST_Transform(ST_Point(10,95,4326),3857)"
                                                   << "NULL";
        // A projection given as text has no SRID number, so the result carries -1.
        QTest::newRow("transform to a text")
            << "ST_SRID(ST_Transform(ST_Point(10,50,4326),'+proj=merc +datum=WGS84'))"
            << "-1";
        QTest::newRow("transform to a rejected text") << "ST_Transform(ST_Point(10,50,4326),'+proj=nonsense')"
                                                      << "NULL";
        // The fraction is cut off, not rounded: 3857.9 selects 3857 and not 3858.
        QTest::newRow("transform SRID as a real") << "ST_SRID(ST_Transform(ST_Point(10,50,4326),3857.9))"
                                                  << "3857";
        // Longitude 15 is the central meridian of this UTM zone, where the easting is 500000 by
        // definition.
        QTest::newRow("transform to UTM") << "round(ST_X(ST_Transform(ST_Point(15,50,4326),32633)), 3)"
                                          << "500000";
        // Errors.
        QTest::newRow("one argument") << "ST_Point(1)"
                                      << "error:Minimum of 2 parameters required for ST_Point.";
        QTest::newRow("text geometry") << "ST_X('POINT(1 2)')"
                                       << "error:" + kSignature.arg("ST_X");
        // Three bytes are too few for any geometry, so the blob is refused like text is.
        QTest::newRow("short blob") << "ST_X(zeroblob(3))"
                                    << "error:" + kSignature.arg("ST_X");
        QTest::newRow("unreadable blob") << "ST_IsEmpty(X'0102')"
                                         << "error:" + kSignature.arg("ST_IsEmpty");
        // The big-endian byte order of WKB is refused, even for a well-formed point.
        QTest::newRow("XDR point") << "ST_SRID(X'00000000013FF00000000000004000000000000000')"
                                   << "error:" + kSignature.arg("ST_SRID");
        // A bad second argument is reported in the same way as a bad first one, under the name of
        // the function called.
        QTest::newRow("second argument") << "ST_Distance(ST_Point(1,2), X'00')"
                                         << "error:" + kSignature.arg("ST_Distance");
        QTest::newRow("first of two") << "ST_Azimuth(1, ST_Point(1,2))"
                                      << "error:" + kSignature.arg("ST_Azimuth");
        // The blob ends right after its member count, so a count without members behind it must
        // end in an error.
        QTest::newRow("huge count") << "ST_NumGeometries(X'010700000000000040')"
                                    << "error:" + kSignature.arg("ST_NumGeometries");
        QTest::newRow("envelope 5") << "ST_X(X'4750000BE6100000')"
                                    << "error:" + kSignature.arg("ST_X");
        // The type of the target is checked apart from its value: NULL or a blob is an error,
        // while an unknown number or a rejected text in the rows above gives NULL.
        QTest::newRow("NULL target") << "ST_Transform(ST_Point(10,50,4326),NULL)"
                                     << "error:Invalid spatial reference argument type";
        QTest::newRow("blob target") << "ST_Transform(ST_Point(10,50,4326),X'00')"
                                     << "error:Invalid spatial reference argument type";
        // Writing is done for points alone. Another kind raises an error instead of giving NULL,
        // which is what lets an UPDATE fail before it overwrites a geometry;
        // noDataLostToUnwritableKinds relies on that.
        QTest::newRow("binary of a line")
            << "ST_AsBinary(X'0102000000010000000000000000000000000000000000F03F')"
            << "error:ST_AsBinary not implemented for ST_LineString";
        QTest::newRow("SRID of a line")
            << "ST_SetSRID(X'0102000000010000000000000000000000000000000000F03F', 4326)"
            << "error:ST_SetSRID not implemented for ST_LineString";
        // The message is SQLite's own for an unregistered name. Adding such a function means
        // changing this row.
        QTest::newRow("no such function") << "ST_GeometryN(ST_Point(1,2), 1)"
                                          << "error:no such function: ST_GeometryN";
    }

    // Runs once per row on a new in-memory database. The comparison is of strings, so a row must
    // spell its expectation the way value() does, for example "NULL" or "error:" and the message.
    void values()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        const auto db = openDatabase();
        QVERIFY(db);
        // An error names the function in the compiler's spelling of its signature.
        QCOMPARE(LogCapture::gccSpelling(value(*db, QStringLiteral("SELECT ") + expression)), expected);
    }

    void unreadableValueIsLogged()
    {
        const auto db = openDatabase();
        LogCapture log;
        value(*db, QStringLiteral("SELECT ST_X('POINT(1 2)')"));
        // 3 is SQLite's type code for text, the type of the argument passed here.
        QVERIFY(log.contains(QStringLiteral("Unhandled value type: 3")));
        // Clearing matters for the next check, which requires that this same message is absent.
        log.clear();
        // A blob is the right type with unreadable content, so the call fails without a complaint
        // about the type.
        value(*db, QStringLiteral("SELECT ST_X(zeroblob(3))"));
        QVERIFY(!log.contains(QStringLiteral("Unhandled value type:")));
        log.clear();
        // SQL sees a plain NULL for this call; the reason is found in the log.
        value(*db, QStringLiteral("SELECT ST_Transform(ST_Point(10,50,4326),'+proj=nonsense')"));
        QVERIFY(log.contains(QStringLiteral("Failed to initialize projection: \"+proj=nonsense\"")));
    }

    // Checks one point against fixed numbers first and then against whichever peers are installed.
    // The fixed part always runs, so a machine without peers still tests the transform before the
    // skip is reported.
    void transformAsPeers()
    {
        const auto db = openDatabase();
        const QString point = QStringLiteral("ST_Transform(ST_Point(10,50,4326),3857)");
        const double x = number(*db, QStringLiteral("SELECT ST_X(%1)").arg(point));
        const double y = number(*db, QStringLiteral("SELECT ST_Y(%1)").arg(point));
        // x is the radius 6378137 times 10 degrees in radians, or 1113194.908. The tolerance is a
        // millimetre, as the projected unit is the metre.
        QVERIFY(std::abs(x - 1113194.907933) < 1e-3);
        QVERIFY(std::abs(y - 6446275.841017) < 1e-3);
        QCOMPARE(value(*db, QStringLiteral("SELECT ST_SRID(%1)").arg(point)), QStringLiteral("3857"));

        int peers = 0;
        const QString cs2cs = SqlTest::peer(QStringLiteral("cs2cs"));
        if (!cs2cs.isEmpty()) {
            QStringList arguments { QStringLiteral("-f"), QStringLiteral("%.6f") };
            // cs2cs gets the very definitions our table holds, so this compares the calculation
            // and not the definitions. They are split at spaces because QProcess passes each list
            // entry as one argument, with no shell to divide it.
            arguments += ST_Projection::sridData().value(4326).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            arguments += QStringLiteral("+to");
            arguments += ST_Projection::sridData().value(3857).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // The output holds x, y and further fields divided by tabs or spaces, hence the split
            // at any white space and a minimum size instead of an exact one.
            const QStringList output = SqlTest::runPeer(cs2cs, arguments, "10 50\n")
                                           .split(QRegularExpression(QStringLiteral("\\s+")));
            QVERIFY(output.size() >= 2);
            QVERIFY(std::abs(output.at(0).toDouble() - x) < 1e-3);
            QVERIFY(std::abs(output.at(1).toDouble() - y) < 1e-3);
            ++peers;
        }
        // SpatiaLite is given just the SRID numbers and looks up the definitions itself, so this
        // comparison covers them too. The space between the two numbers is what the split below
        // relies on.
        const QString spatial
            = spatialite(QStringLiteral("ST_X(Transform(MakePoint(10,50,4326),3857)) || ' ' || "
                                        "ST_Y(Transform(MakePoint(10,50,4326),3857))"));
        if (!spatial.isEmpty()) {
            const QStringList parts = spatial.split(QLatin1Char(' '));
            QCOMPARE(parts.size(), 2);
            QVERIFY(std::abs(parts.at(0).toDouble() - x) < 1e-3);
            QVERIFY(std::abs(parts.at(1).toDouble() - y) < 1e-3);
            ++peers;
        }
        if (peers == 0)
            QSKIP("neither cs2cs nor spatialite is installed");
    }

    void distanceAsGeodSolve()
    {
        const auto db = openDatabase();
        // One degree of longitude along the equator, with longitude as the first coordinate of
        // each point.
        const double distance
            = number(*db, QStringLiteral("SELECT ST_Distance(ST_Point(0,0,4326),ST_Point(1,0,4326))"));
        // From a projected SRID the points go to WGS 84 first.
        const double projected = number(*db,
            QStringLiteral("SELECT ST_Distance(ST_Transform(ST_Point(0,0,4326),3857),"
                           "ST_Transform(ST_Point(1,0,4326),3857))"));
        QVERIFY(std::abs(projected - distance) < 1e-3);
        const QString program = SqlTest::peer(QStringLiteral("GeodSolve"));
        if (program.isEmpty())
            QSKIP("GeodSolve is not installed");
        // GeodSolve reads latitude before longitude, so "0 0 0 1" is the same pair of points as
        // above. With -i it solves the inverse problem and prints two azimuths and then the
        // distance, which is why the third field is used.
        const QStringList output = SqlTest::runPeer(program, { QStringLiteral("-i") }, "0 0 0 1\n")
                                       .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        QCOMPARE(output.size(), 3);
        const double geodesic = output.at(2).toDouble();
        // Guards the reading of the peer's output: one degree on the equator is 6378137 * pi /
        // 180, or about 111319.49 metres.
        QVERIFY(std::abs(geodesic - 111319.49) < 0.01);
        // Half a percent is about 557 metres here, which leaves room for a result computed on a
        // sphere instead of the ellipsoid.
        QVERIFY2(std::abs(distance - geodesic) / geodesic < 0.005, qPrintable(QString::number(distance)));
    }

    // The expressions are in SpatiaLite's SQL, not ours. The other columns say what our functions
    // must read back from its blobs.
    void blobsFromSpatiaLite_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("geometryType");
        QTest::addColumn<int>("numGeometries");
        QTest::addColumn<QString>("wkt");
        QTest::newRow("point") << "MakePoint(1,2,4326)"
                               << "ST_Point" << 1 << "POINT(1 2)";
        QTest::newRow("line") << "GeomFromText('LINESTRING(0 0,1 1,2 0)',4326)"
                              << "ST_LineString" << 1 << "LINESTRING(0 0,1 1,2 0)";
        // The member count is 1 although there are two rings: rings belong to the polygon and are
        // not geometries of their own.
        QTest::newRow("polygon with a hole")
            << "GeomFromText('POLYGON((0 0,10 0,10 10,0 10,0 0),(2 2,3 2,3 3,2 2))',4326)"
            << "ST_Polygon" << 1 << "POLYGON((0 0,10 0,10 10,0 10,0 0),(2 2,3 2,3 3,2 2))";
        // For the multi kinds and for collections the count is the number of members.
        QTest::newRow("multipoint") << "GeomFromText('MULTIPOINT(1 2,3 4)',4326)"
                                    << "ST_MultiPoint" << 2 << "MULTIPOINT(1 2,3 4)";
        QTest::newRow("multiline") << "GeomFromText('MULTILINESTRING((0 0,1 1),(2 2,3 3,4 4))',4326)"
                                   << "ST_MultiLineString" << 2 << "MULTILINESTRING((0 0,1 1),(2 2,3 3,4 4))";
        QTest::newRow("multipolygon")
            << "GeomFromText('MULTIPOLYGON(((0 0,1 0,1 1,0 0)),((5 5,6 5,6 6,5 5)),((7 7,8 7,8 8,7 "
               "7)))',4326)"
            << "ST_MultiPolygon" << 3
            << "MULTIPOLYGON(((0 0,1 0,1 1,0 0)),((5 5,6 5,6 6,5 5)),((7 7,8 7,8 8,7 7)))";
        QTest::newRow("collection")
            << "GeomFromText('GEOMETRYCOLLECTION(POINT(1 2),LINESTRING(0 0,1 1))',4326)"
            << "ST_GeometryCollection" << 2 << "GEOMETRYCOLLECTION(POINT(1 2),LINESTRING(0 0,1 1))";
        // The expected text has no z, nor m in the next row, because ST_AsText is expected to
        // print x and y alone for these lines and polygons.
        QTest::newRow("line Z") << "GeomFromText('LINESTRING Z(0 0 5,1 1 6)',4326)"
                                << "ST_LineString" << 1 << "LINESTRING(0 0,1 1)";
        QTest::newRow("polygon ZM") << "GeomFromText('POLYGON ZM((0 0 1 2,1 0 1 2,1 1 1 2,0 0 1 2))',4326)"
                                    << "ST_Polygon" << 1 << "POLYGON((0 0,1 0,1 1,0 0))";
    }

    void blobsFromSpatiaLite()
    {
        QFETCH(QString, expression);
        QFETCH(QString, geometryType);
        QFETCH(int, numGeometries);
        QFETCH(QString, wkt);
        if (SqlTest::peer(QStringLiteral("spatialite")).isEmpty())
            QSKIP("spatialite is not installed");
        const auto db = openDatabase();
        // GeoPackage blobs with an envelope, and SpatiaLite's EWKB-free WKB.
        for (const QString &form : { QStringLiteral("AsGPB(%1)"), QStringLiteral("AsBinary(%1)") }) {
            // Builds an expression such as hex(AsGPB(MakePoint(1,2,4326))) and takes the
            // hexadecimal text from the program.
            const QString hex = spatialite(QStringLiteral("hex(") + form.arg(expression) + QLatin1Char(')'));
            // An error message or an empty answer must stop the test here, before it is pasted
            // into a blob literal and fails for a reason that is hard to read.
            QVERIFY2(
                QRegularExpression(QStringLiteral("^[0-9A-F]+$")).match(hex).hasMatch(), qPrintable(hex));
            const QString blob = QStringLiteral("X'%1'").arg(hex);
            QCOMPARE(value(*db, QStringLiteral("SELECT ST_GeometryType(%1)").arg(blob)), geometryType);
            QCOMPARE(
                value(*db, QStringLiteral("SELECT ST_NumGeometries(%1)").arg(blob)).toInt(), numGeometries);
            const QString ours = value(*db, QStringLiteral("SELECT ST_AsText(%1)").arg(blob));
            // The texts are compared in two parts because ours has six decimals and the expected
            // one has none: "1.000000" against "1".
            QCOMPARE(kindOf(ours), kindOf(wkt));
            QCOMPARE(numbersOf(ours), numbersOf(wkt));
            // The plain WKB form carries no SRID, so there is nothing to compare for it.
            if (form.startsWith(QLatin1String("AsGPB")))
                QCOMPARE(value(*db, QStringLiteral("SELECT ST_SRID(%1)").arg(blob)), QStringLiteral("4326"));
        }
    }

    // What we write, SpatiaLite reads.
    void pointsForSpatiaLite()
    {
        if (SqlTest::peer(QStringLiteral("spatialite")).isEmpty())
            QSKIP("spatialite is not installed");
        const auto db = openDatabase();
        // 1.5 and -2.25 have exact binary values, so the peer prints them back without rounding
        // digits.
        const QString gpb = value(*db, QStringLiteral("SELECT hex(ST_Point(1.5,-2.25,4326))"));
        // arg() replaces both places of %1, so the text and the SRID are read from the same blob.
        QCOMPARE(
            spatialite(
                QStringLiteral("AsText(GeomFromGPB(X'%1')) || ' ' || SRID(GeomFromGPB(X'%1'))").arg(gpb)),
            QStringLiteral("POINT(1.5 -2.25) 4326"));
        const QString gpbZ = value(*db, QStringLiteral("SELECT hex(ST_Point(1,2,3,4326))"));
        QCOMPARE(spatialite(QStringLiteral("AsText(GeomFromGPB(X'%1'))").arg(gpbZ)),
            QStringLiteral("POINT Z(1 2 3)"));
        // Checks the output of ST_AsBinary by itself, without the header that the blobs above
        // begin with.
        const QString wkb = value(*db, QStringLiteral("SELECT hex(ST_AsBinary(ST_Point(1,2)))"));
        QCOMPARE(
            spatialite(QStringLiteral("AsText(GeomFromWKB(X'%1'))").arg(wkb)), QStringLiteral("POINT(1 2)"));
    }

    // A failing result changes nothing: no empty blob overwrites a geometry.
    void noDataLostToUnwritableKinds()
    {
        // The folder is declared first and so destroyed last, after the query and the connection
        // that use the file in it.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("lines.db"));
        const auto db = openDatabase(path);
        QVERIFY(db);
        QSqlQuery query(db->connection());
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, g BLOB)")));
        // The rows get the ids 1, 2 and 3: first a point, then two blobs of other kinds.
        QVERIFY(query.exec(
            QStringLiteral("INSERT INTO t(g) VALUES (ST_Point(1,2,3857)), "
                           "(X'0102000000020000000000000000000000000000000000F03F000000000000F03F00000000"
                           "0000F03F'), (X'010300000000000000')")));
        // Read by the separate sqlite3 program, so the comparison shows what is in the file and
        // not what this connection believes.
        const QString before = SqlTest::sqlite3(path, QStringLiteral("SELECT id, hex(g) FROM t ORDER BY id"));
        // Row 1 is a point and could be changed, but the error at the line in row 2 aborts the
        // statement, and SQLite then undoes the whole of it. The comparison below would show a
        // half-done update.
        QVERIFY(!query.exec(QStringLiteral("UPDATE t SET g = ST_SetSRID(g, 4326)")));
        QCOMPARE(
            query.lastError().databaseText(), QStringLiteral("ST_SetSRID not implemented for ST_LineString"));
        QCOMPARE(SqlTest::sqlite3(path, QStringLiteral("SELECT id, hex(g) FROM t ORDER BY id")), before);
        // Either exec or next may report the failure; what counts is that no row comes back.
        QVERIFY(!query.exec(QStringLiteral("SELECT ST_AsBinary(g) FROM t WHERE id = 2")) || !query.next());

        // Points alone are written.
        QVERIFY(query.exec(QStringLiteral("UPDATE t SET g = ST_SetSRID(g, 4326) WHERE id = 1")));
        QCOMPARE(value(*db, QStringLiteral("SELECT ST_SRID(g) FROM t WHERE id = 1")), QStringLiteral("4326"));
    }

    // Schema code may call the functions that read only their arguments, also when an app turns trusted
    // schemas off; transforms and measures then stay out of it.
    void functionsInSchemaCode()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("schema.db"));
        {
            // The first connection closes at the end of this block. The views are then read from
            // the file by a connection that did not create them.
            const auto db = openDatabase(path);
            // The default depends on how SQLite was built, and the first half of the test needs it
            // to be on.
            QCOMPARE(value(*db, QStringLiteral("PRAGMA trusted_schema")), QStringLiteral("1"));
            QSqlQuery query(db->connection());
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE t(g BLOB)")));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO t VALUES (ST_Point(10,50,4326))")));
            // One view for each group: ST_X only reads its argument, while ST_Transform belongs to
            // the functions that are kept out of an untrusted schema.
            QVERIFY(query.exec(QStringLiteral("CREATE VIEW plain AS SELECT ST_X(g) AS x FROM t")));
            QVERIFY(query.exec(
                QStringLiteral("CREATE VIEW projected AS SELECT ST_Transform(g, 3857) AS p FROM t")));
        }
        const auto db = openDatabase(path);
        QCOMPARE(value(*db, QStringLiteral("SELECT x FROM plain")), QStringLiteral("10"));
        QCOMPARE(value(*db, QStringLiteral("SELECT ST_SRID(p) FROM projected")), QStringLiteral("3857"));
        // The setting belongs to this connection and is not stored in the file. With it off,
        // SQLite lets views and triggers call just the functions that were registered as
        // innocuous.
        QSqlQuery(db->connection()).exec(QStringLiteral("PRAGMA trusted_schema = OFF"));
        QCOMPARE(value(*db, QStringLiteral("SELECT x FROM plain")), QStringLiteral("10"));
        // The refusal comes from SQLite and concerns the use inside a view.
        QCOMPARE(value(*db, QStringLiteral("SELECT p FROM projected")),
            QStringLiteral("error:unsafe use of ST_Transform()"));
    }

    // A GeoPackage layer with its spatial index: the index triggers call ST_ functions and write to an
    // R*Tree, which works only while trusted schemas stay on.
    void geoPackageLayerWithSpatialIndex_data()
    {
        QTest::addColumn<QString>("maker");
        QTest::newRow("SpatiaLite") << "spatialite";
        QTest::newRow("ogr2ogr") << "ogr2ogr";
    }

    // Both makers produce a table pts with a geometry column geom, so the steps after the branch
    // are the same. The layer is changed through the QML type and the index is then read by the
    // sqlite3 program.
    void geoPackageLayerWithSpatialIndex()
    {
        QFETCH(QString, maker);
        const QString program = SqlTest::peer(maker);
        if (program.isEmpty())
            QSKIP("the peer is not installed");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("layer.gpkg"));
        if (maker == QLatin1String("spatialite")) {
            // Success is told by a result that is not null; an empty output is fine, since these
            // statements need not print anything.
            QVERIFY(!SqlTest::runPeer(program,
                { QStringLiteral("-batch"), path,
                    QStringLiteral(
                        "SELECT gpkgCreateBaseTables(); CREATE TABLE pts(fid INTEGER PRIMARY KEY "
                        "AUTOINCREMENT, name TEXT); SELECT gpkgAddGeometryColumn('pts', 'geom', 'POINT', "
                        "0, 0, 4326); SELECT gpkgAddSpatialIndex('pts', 'geom');") })
                         .isNull());
        } else {
            const QString source = folder.filePath(QStringLiteral("in.geojson"));
            QFile json(source);
            QVERIFY(json.open(QIODevice::WriteOnly));
            json.write(
                R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":"a"},)"
                R"("geometry":{"type":"Point","coordinates":[1,2]}}]})");
            // Closing flushes the text to disk before the other process reads it.
            json.close();
            // -nln names the table and the layer option names the geometry column, to match the
            // other branch.
            QVERIFY(!SqlTest::runPeer(program,
                { QStringLiteral("-f"), QStringLiteral("GPKG"), path, source, QStringLiteral("-nln"),
                    QStringLiteral("pts"), QStringLiteral("-lco"), QStringLiteral("GEOMETRY_NAME=geom") })
                         .isNull());
        }
        // Without triggers that call ST_MinX the inserts below would succeed and prove nothing
        // about our functions.
        QVERIFY(SqlTest::sqlite3(path,
                    QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' "
                                   "AND sql LIKE '%ST_MinX%'"))
                    .toInt()
            > 0);

        auto engine = SqlTest::newEngine();
        QByteArray source = kQmlDatabase;
        // Puts the path into the QML source as a property, right after the id line. The engine is
        // declared before the object, so it is destroyed after it.
        source.replace("    id: db\n", "    id: db\n    databaseName: \"" + path.toUtf8() + "\"\n");
        auto db = SqlTest::create(*engine, source);
        QVERIFY(db);
        QVERIFY(SqlTest::call(db.get(), "open").toBool());
        // "no row" is the success answer of an INSERT or UPDATE; a trigger that failed would give
        // a text starting with "error:".
        QCOMPARE(SqlTest::call(db.get(), "run",
                     { "INSERT INTO pts(name, geom) VALUES ('new', ST_Point(7.5, -3.25, 4326))" })
                     .toString(),
            QStringLiteral("no row"));
        // The id is looked up, not assumed, because the layer made by ogr2ogr already holds one
        // feature.
        const QString fid = SqlTest::sqlite3(path, QStringLiteral("SELECT fid FROM pts WHERE name = 'new'"));
        // The box of a point has equal minimum and maximum. An R*Tree stores 32-bit floats and
        // rounds outwards, so the test uses 7.5 and -3.25, which fit exactly; 0.1 would come back
        // slightly widened.
        QCOMPARE(
            SqlTest::sqlite3(path,
                QStringLiteral("SELECT minx, maxx, miny, maxy FROM rtree_pts_geom WHERE id = %1").arg(fid)),
            QStringLiteral("7.5|7.5|-3.25|-3.25"));
        // Moving the point moves its index entry.
        QCOMPARE(SqlTest::call(
                     db.get(), "run", { "UPDATE pts SET geom = ST_Point(1, 1, 4326) WHERE name = 'new'" })
                     .toString(),
            QStringLiteral("no row"));
        QCOMPARE(
            SqlTest::sqlite3(path, QStringLiteral("SELECT minx FROM rtree_pts_geom WHERE id = %1").arg(fid)),
            QStringLiteral("1.0"));
    }

    // Reads blobs of three kinds from one layer written by ogr2ogr, so the reader is tested
    // against a second writer beside SpatiaLite.
    void blobsFromOgr2ogr()
    {
        const QString program = SqlTest::peer(QStringLiteral("ogr2ogr"));
        if (program.isEmpty())
            QSKIP("ogr2ogr is not installed");
        QTemporaryDir folder;
        const QString source = folder.filePath(QStringLiteral("in.geojson"));
        QFile json(source);
        QVERIFY(json.open(QIODevice::WriteOnly));
        // The property n numbers the features, so the queries can pick and order them without
        // relying on row ids.
        json.write(
            R"({"type":"FeatureCollection","features":[)"
            R"({"type":"Feature","properties":{"n":1},"geometry":{"type":"LineString","coordinates":[[0,0],[1,1],[2,0]]}},)"
            R"({"type":"Feature","properties":{"n":2},"geometry":{"type":"MultiPolygon","coordinates":)"
            R"([[[[0,0],[1,0],[1,1],[0,0]]],[[[5,5],[6,5],[6,6],[5,5]]]]}},)"
            R"({"type":"Feature","properties":{"n":3},"geometry":{"type":"Point","coordinates":[1,2,3]}}]})");
        json.close();
        const QString path = folder.filePath(QStringLiteral("out.gpkg"));
        // The type GEOMETRY lets one layer hold different kinds. -dim XYZ gives a z to all
        // features, also to those whose source has two coordinates.
        QVERIFY(!SqlTest::runPeer(program,
            { QStringLiteral("-f"), QStringLiteral("GPKG"), path, source, QStringLiteral("-nln"),
                QStringLiteral("t"), QStringLiteral("-nlt"), QStringLiteral("GEOMETRY"),
                QStringLiteral("-lco"), QStringLiteral("GEOMETRY_NAME=geom"), QStringLiteral("-dim"),
                QStringLiteral("XYZ") })
                     .isNull());
        const auto db = openDatabase(path);
        QVERIFY(db);
        // Each part reads kind, member count, 3D flag and SRID: "ST_MultiPolygon:2:1:4326" is two
        // polygons with z in 4326. The inner query sorts by n so that the joined text has a fixed
        // order.
        QCOMPARE(
            value(*db,
                QStringLiteral("SELECT group_concat(v, ' ') FROM (SELECT ST_GeometryType(geom) || ':' || "
                               "ST_NumGeometries(geom) || ':' || ST_Is3d(geom) || ':' || ST_SRID(geom) "
                               "AS v FROM t ORDER BY n)")),
            QStringLiteral("ST_LineString:1:1:4326 ST_MultiPolygon:2:1:4326 ST_Point:1:1:4326"));
        // The line has z values now, but the text still shows x and y alone.
        QCOMPARE(value(*db, QStringLiteral("SELECT ST_AsText(geom) FROM t WHERE n = 1")),
            QStringLiteral("LINESTRING(0.000000 0.000000,1.000000 1.000000,2.000000 0.000000)"));
        // The z given in the source, 3, survives the trip through the GeoPackage.
        QCOMPARE(value(*db, QStringLiteral("SELECT ST_Z(geom) FROM t WHERE n = 3")), QStringLiteral("3"));
    }
};

QTEST_MAIN(TestSTFunctions)
#include "tst_stfunctions.moc"
