/*
 * Checks a virtual table that serves a shapefile set as SQL rows, from the bytes of its geometry
 * blobs to its answers on damaged files. The table tests take the database that init() opened,
 * create a SHAPEFILE table with exec() and compare the text from rows(), which joins columns by |
 * and rows by line breaks; an empty text from exec() means success. The data comes from fixture
 * files, from altered copies in a temporary folder or from bytes built in memory. matchesOgrinfo()
 * adds an outside opinion from ogrinfo and SpatiaLite.
 */
#include "DbfTestSupport.h"
#include "ShapeTestSupport.h"
#include "Shapefile.h"
#include "SqlTestSupport.h"
#include "TestPaths.h"
#include "VirtualTableTestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace VTableTest;

namespace {

QString fixture(const QString &name)
{
    return TestPaths::testData() + QStringLiteral("/shapefiles/") + name;
}

// The numbers of a WKT text, and its kind without Z/M suffixes, for comparing two writers.
QList<double> wktNumbers(const QString &wkt)
{
    QList<double> numbers;
    // Turning the digits into doubles makes 2.50 and 2.5 equal, however each program pads its
    // output: "POINT Z (1 2.50 -3e-05)" gives 1, 2.5 and -0.00003.
    static const QRegularExpression pattern(QStringLiteral("-?[0-9]+(\\.[0-9]+)?(e[-+]?[0-9]+)?"));
    auto matches = pattern.globalMatch(wkt);
    while (matches.hasNext())
        numbers.append(matches.next().captured().toDouble());
    return numbers;
}

// Keeps the text before the first bracket: "MULTIPOLYGON ZM (((" becomes MULTIPOLYGONZM and then
// MULTIPOLYGON. The word EMPTY has no bracket and no such suffix, so it comes back unchanged.
QString wktKind(const QString &wkt)
{
    return wkt.section(QLatin1Char('('), 0, 0)
        .remove(QLatin1Char(' '))
        .remove(QRegularExpression(QStringLiteral("(ZM|Z|M)$")));
}

} // namespace

class tst_ShapefileTable : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and before each data row, which is why all the
    // rows can create a table named s.
    void init();
    void blobs_data();
    void blobs();
    void srid_data();
    void srid();
    void declaration();
    void componentFiles();
    void matchesOgrinfo_data();
    void matchesOgrinfo();
    void attributeRows();
    void badFiles_data();
    void badFiles();
    void projectionRules_data();
    void projectionRules();

private:
    QString copySet(const QString &base, const QString &newBase);

    QTemporaryDir m_dir;
    // Declared after m_dir and therefore destroyed first, so the database is gone before the
    // folder with its table files is deleted.
    std::unique_ptr<SqlDatabase> m_db;
};

void tst_ShapefileTable::init()
{
    m_db = openDatabase();
    QVERIFY(m_db);
}

QString tst_ShapefileTable::copySet(const QString &base, const QString &newBase)
{
    for (const char *extension : { "shp", "shx", "dbf", "prj" }) {
        const QString target = m_dir.filePath(newBase + QLatin1Char('.') + QLatin1String(extension));
        // QFile::copy() does not overwrite, so an older copy would otherwise stay in place.
        QFile::remove(target);
        QFile::copy(fixture(base + QLatin1Char('.') + QLatin1String(extension)), target);
        // The copy takes over the fixture's permissions; it has to be writable because
        // attributeRows() then overwrites the .dbf.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    return m_dir.filePath(newBase + QStringLiteral(".shp"));
}

void tst_ShapefileTable::blobs_data()
{
    // The prefix is the start of a GeoPackage blob: the letters GP (4750), version 00 and a flag
    // byte. Bit 0 of the flags means little-endian, bits 1 to 3 give the kind of envelope and bit
    // 4 marks an empty geometry. So 01 has no envelope, 03 has an XY one, 09 an XYZM one, and 11
    // is empty.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("length");
    QTest::newRow("Point") << "points.shp" << 0 << "47500001" << 29;
    QTest::newRow("Polygon") << "polygons.shp" << 0 << "47500003" << 217;
    // 72 is the 8-byte header plus an XYZM envelope of 64. Then come 9 bytes for the multi line
    // string (byte order, type, count), 9 for each of two parts and 32 for each of five points:
    // 259 in all.
    QTest::newRow("PolylineZ") << "linesz.shp" << 0 << "47500009" << 72 + 9 + 2 * 9 + 5 * 32;
    // A null shape is still a blob with the empty flag set, while a missing or damaged shape is an
    // SQL NULL, as attributeRows() and badFiles() show.
    QTest::newRow("Null") << "polygons.shp" << 2 << "47500011" << 13;
}

void tst_ShapefileTable::blobs()
{
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(QString, prefix);
    QFETCH(int, length);
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE s USING SHAPEFILE('%1')").arg(fixture(file))),
        QString());
    QCOMPARE(rows(*m_db,
                 QStringLiteral("SELECT hex(substr(Shape, 1, 4)), length(Shape) FROM s WHERE rowid = %1")
                     .arg(row)),
        QStringLiteral("%1|%2").arg(prefix).arg(length));
}

void tst_ShapefileTable::srid_data()
{
    // The expected text is the blob's SRID field, bytes 5 to 8, in little-endian order: E6100000
    // is 0x10E6 or 4326, 110F0000 is 0x0F11 or 3857, and FFFFFFFF is -1 for an unknown system.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("srid");
    QTest::newRow("WGS 84 projection file") << "points.shp"
                                            << ""
                                            << "E6100000";
    QTest::newRow("Web Mercator projection file") << "polygons.shp"
                                                  << ""
                                                  << "110F0000";
    QTest::newRow("no projection file") << "linesz.shp"
                                        << ""
                                        << "FFFFFFFF";
    QTest::newRow("srid argument") << "linesz.shp"
                                   << ", srid=4326"
                                   << "E6100000";
    QTest::newRow("srid argument wins") << "polygons.shp"
                                        << ", srid = '4326'"
                                        << "E6100000";
    QTest::newRow("srid not a number") << "points.shp"
                                       << ", srid=abc"
                                       << "E6100000";
    QTest::newRow("projection file of a number") << "UPPER.SHP"
                                                 << ""
                                                 << "E6100000";
}

void tst_ShapefileTable::srid()
{
    QFETCH(QString, file);
    QFETCH(QString, options);
    QFETCH(QString, srid);
    QCOMPARE(
        exec(*m_db,
            QStringLiteral("CREATE VIRTUAL TABLE s USING SHAPEFILE('%1'%2)").arg(fixture(file), options)),
        QString());
    // DISTINCT folds equal values into one line, so a table whose shapes carry different SRIDs
    // gives several lines and fails.
    QCOMPARE(rows(*m_db,
                 QStringLiteral("SELECT DISTINCT hex(substr(Shape, 5, 4)) FROM s WHERE Shape IS NOT NULL")),
        srid);
}

void tst_ShapefileTable::declaration()
{
    const QString path = fixture(QStringLiteral("polygons.shp"));
    QCOMPARE(
        exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE a USING SHAPEFILE('%1')").arg(path)), QString());
    // The attribute columns come first, and the geometry column is last with the shape type's name
    // as its type. After two attributes it has cid 2, which the queries below select.
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT name, type FROM pragma_table_info('a')")),
        QStringLiteral("NAME|CHAR(20)\nAREA|DECIMAL(12,3)\nShape|Polygon"));
    QCOMPARE(
        exec(*m_db,
            QStringLiteral("CREATE VIRTUAL TABLE b USING SHAPEFILE('%1', shapefieldname=geom)").arg(path)),
        QString());
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT name, type FROM pragma_table_info('b') WHERE cid = 2")),
        QStringLiteral("geom|Polygon"));
    QCOMPARE(exec(*m_db,
                 QStringLiteral("CREATE VIRTUAL TABLE c USING SHAPEFILE('%1', shapefieldname=)").arg(path)),
        QString());
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT name FROM pragma_table_info('c') WHERE cid = 2")),
        QStringLiteral("Shape"));
    // The geometry column's name is quoted like the others.
    QCOMPARE(
        exec(*m_db,
            QStringLiteral("CREATE VIRTUAL TABLE d USING SHAPEFILE('%1', shapefieldname='a\" INTEGER, \"b')")
                .arg(path)),
        QString());
    // Without escaping, this name would end at its own quote and declare two columns, a and b. The
    // condition cid >= 2 would list the extra column, so a single row shows that the name stayed
    // whole.
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT name, type FROM pragma_table_info('d') WHERE cid >= 2")),
        QStringLiteral("a\" INTEGER, \"b|Polygon"));

    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE e USING SHAPEFILE()")),
        QStringLiteral("error:Parameter error: Insufficient parameters for module:SHAPEFILE table:e"));
    QCOMPARE(
        exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE e USING SHAPEFILE('%1')").arg(fixture("none.shp"))),
        QStringLiteral("error:vtable constructor failed: e"));
    // The spatial SQL reads the column.
    QCOMPARE(
        rows(*m_db,
            QStringLiteral("SELECT NAME, ST_GeometryType(Shape), ST_SRID(Shape) FROM a WHERE rowid = 1")),
        QStringLiteral("islands|ST_MultiPolygon|3857"));
}

// Guards how the companion paths are derived from the .shp path: only the last suffix may be
// replaced, and names in capitals must be found where the file system tells the cases apart.
void tst_ShapefileTable::componentFiles()
{
    // city.roads.shp takes its attributes from city.roads.dbf, not from the layer city.
    QCOMPARE(
        exec(*m_db,
            QStringLiteral("CREATE VIRTUAL TABLE r USING SHAPEFILE('%1')").arg(fixture("city.roads.shp"))),
        QString());
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT ROAD, hex(substr(Shape, 1, 4)) FROM r")),
        QStringLiteral("Main Street|47500003"));
    // A set named in capitals throughout.
    QCOMPARE(
        exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE u USING SHAPEFILE('%1')").arg(fixture("UPPER.SHP"))),
        QString());
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT ID, length(Shape) FROM u")), QStringLiteral("1|29"));
}

void tst_ShapefileTable::matchesOgrinfo_data()
{
    QTest::addColumn<QString>("file");
    for (const QString &file :
        QDir(fixture(QString())).entryList({ "*.shp", "*.SHP" }, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(file)) << file;
}

// SpatiaLite reads our blobs as ogrinfo reads the files.
void tst_ShapefileTable::matchesOgrinfo()
{
    // Both ours and theirs get one WKT text per row or feature, in file order, with EMPTY where
    // there is no geometry, so that they can be compared index by index.
    QFETCH(QString, file);
    const QString ogrinfo = SqlTest::peer(QStringLiteral("ogrinfo"));
    const QString spatialite = SqlTest::peer(QStringLiteral("spatialite"));
    if (ogrinfo.isEmpty() || spatialite.isEmpty())
        QSKIP("ogrinfo (gdal-bin) or spatialite is not installed");
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE s USING SHAPEFILE('%1')").arg(fixture(file))),
        QString());
    const QStringList blobs
        = rows(*m_db, QStringLiteral("SELECT coalesce(hex(Shape), '') FROM s")).split(QLatin1Char('\n'));
    QStringList selects;
    // The coalesce() makes spatialite print a line even when it finds no geometry in a blob; a row
    // without a line would shift all the later ones.
    for (const QString &blob : blobs)
        selects.append(QStringLiteral("SELECT coalesce(AsText(GeomFromGPB(X'%1')), 'EMPTY');").arg(blob));
    const QStringList ours = SqlTest::runPeer(spatialite,
        { QStringLiteral("-batch"), QStringLiteral(":memory:") }, selects.join(QLatin1Char('\n')).toUtf8())
                                 .trimmed()
                                 .split(QLatin1Char('\n'));

    const QString info
        = SqlTest::runPeer(ogrinfo, { QStringLiteral("-q"), QStringLiteral("-al"), fixture(file) });
    QStringList theirs;
    // ogrinfo starts each feature with a line such as OGRFeature(points):0. Splitting there leaves
    // whatever precedes the first feature as the first piece, which mid(1) drops.
    for (const QString &feature :
        info.split(QRegularExpression(QStringLiteral("OGRFeature\\([^)]*\\):\\d+\n"))).mid(1)) {
        const QRegularExpressionMatch geometry = QRegularExpression(
            QStringLiteral("^  ((MULTI)?(POINT|LINESTRING|POLYGON).*)$"), QRegularExpression::MultilineOption)
                                                     .match(feature);
        theirs.append(geometry.hasMatch() ? geometry.captured(1) : QStringLiteral("EMPTY"));
    }
    // Must come before the loop: QCOMPARE returns on a mismatch, which keeps theirs.at(i) within
    // its bounds.
    QCOMPARE(ours.size(), theirs.size());
    for (int i = 0; i < ours.size(); ++i) {
        QString kind = wktKind(ours.at(i));
        // A polyline of one part is a line string to GDAL; we write every polyline as a multi line string.
        if (kind == QLatin1String("MULTILINESTRING") && wktKind(theirs.at(i)) == QLatin1String("LINESTRING"))
            kind = QStringLiteral("LINESTRING");
        QCOMPARE(kind, wktKind(theirs.at(i)));
        QCOMPARE(wktNumbers(ours.at(i)), wktNumbers(theirs.at(i)));
    }
}

void tst_ShapefileTable::attributeRows()
{
    // More attribute records than shapes: the extra rows have no geometry. A deleted record is no row.
    const QString more = copySet(QStringLiteral("points"), QStringLiteral("more"));
    const QList<DbfTest::Field> fields { { "N", 'N', 4 } };
    writeFile(m_dir.filePath(QStringLiteral("more.dbf")),
        DbfTest::file(fields,
            { DbfTest::record(fields, { "0" }), DbfTest::record(fields, { "1" }, '*'),
                DbfTest::record(fields, { "2" }), DbfTest::record(fields, { "3" }),
                DbfTest::record(fields, { "4" }) }));
    QCOMPARE(
        exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE m USING SHAPEFILE('%1')").arg(more)), QString());
    // Row ids are record numbers, so the deleted record 1 leaves a gap and record 2 still gets the
    // third shape; numbering the live rows anew would pair it with the wrong one. hex() turns NULL
    // into an empty text, which nullif() and ifnull() spell out.
    QCOMPARE(
        rows(*m_db,
            QStringLiteral("SELECT rowid, N, ifnull(nullif(hex(substr(Shape, 1, 4)), ''), 'NULL') FROM m")),
        QStringLiteral("0|0|47500001\n2|2|47500001\n3|3|NULL\n4|4|NULL"));

    // Fewer attribute records than shapes: as many rows as attribute records.
    const QString fewer = copySet(QStringLiteral("points"), QStringLiteral("fewer"));
    writeFile(m_dir.filePath(QStringLiteral("fewer.dbf")),
        DbfTest::file(fields, { DbfTest::record(fields, { "9" }) }));
    QCOMPARE(
        exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE f USING SHAPEFILE('%1')").arg(fewer)), QString());
    QCOMPARE(
        rows(*m_db, QStringLiteral("SELECT count(*), sum(length(Shape)) FROM f")), QStringLiteral("1|29"));

    // A self-join reads each row's own shape.
    QCOMPARE(exec(*m_db,
                 QStringLiteral("CREATE VIRTUAL TABLE p USING SHAPEFILE('%1')").arg(fixture("points.shp"))),
        QString());
    // Both sides of the join step through the same file at once. The three points differ, so each
    // matches only itself; cursors that shared one current shape could match up to nine times.
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT count(*) FROM p a, p b WHERE a.Shape = b.Shape")),
        QStringLiteral("3"));
}

void tst_ShapefileTable::badFiles_data()
{
    QTest::addColumn<QByteArray>("main");
    QTest::addColumn<QByteArray>("index");
    QTest::addColumn<QString>("expected");
    using namespace ShapeTest;
    // The content is 20 bytes, the shape type and two doubles. After the 100-byte file header each
    // record has 8 bytes of header before its content, so record 2 starts at 128 and the file is
    // 156 bytes long. The index has 8-byte entries, offset then length, which puts entry 2 at 108.
    const QByteArray point = le32(1) + doubles({ 1, 2 });
    QByteArray main;
    QByteArray index;
    shapefile(1, { point, point }, main, index);
    QTest::newRow("whole") << main << index << "29\n29";
    QTest::newRow("main cut inside record 2") << main.left(main.size() - 4) << index << "29\nNULL";
    QTest::newRow("index cut after record 1") << main << index.left(108) << "29\nNULL";
    QByteArray far = index;
    // Offsets count 16-bit words, so this one points almost 2 GB into a file of 156 bytes.
    far.replace(108, 4, be32(0x3fffffff));
    QTest::newRow("index entry beyond the file") << main << far << "29\nNULL";
    QByteArray longer = index;
    longer.replace(112, 4, be32(100));
    QTest::newRow("index length differs from the record's") << main << longer << "29\nNULL";
    QByteArray numbered = main;
    numbered.replace(100 + 28 + 4, 4, be32(0x7fffffff));
    QTest::newRow("record length past the file") << numbered << index << "29\nNULL";

    QByteArray line;
    QByteArray lineIndex;
    QByteArray content = poly(3, { { { 0, 0 }, { 1, 1 } } });
    // The point count is at 40, after 4 bytes of type, 32 of box and 4 of part count. The content
    // holds two points and now claims 1000.
    content.replace(40, 4, le32(1000));
    shapefile(3, { content }, line, lineIndex);
    // The first row has the wrong point count; the second has no shape at all, because the .dbf
    // written by badFiles() has two records.
    QTest::newRow("point count past the record") << line << lineIndex << "NULL\nNULL";

    QByteArray version = main;
    // The version is at 28 and the shape type at 32. Unlike a damaged record, these wrong values
    // refuse the whole table.
    version.replace(28, 4, le32(999));
    QTest::newRow("version 999") << version << index << "error:vtable constructor failed: s";
    QByteArray nullType = main;
    nullType.replace(32, 4, le32(0));
    QTest::newRow("shape type 0") << nullType << index << "error:vtable constructor failed: s";
    QByteArray code = main;
    code.replace(0, 4, be32(9993));
    QTest::newRow("file code 9993") << code << index << "error:vtable constructor failed: s";
    QByteArray littleEndian = main;
    // Only the file code changes its byte order. The table still opens, but both rows have NULL
    // geometries.
    littleEndian.replace(0, 4, le32(9994));
    QTest::newRow("header order little-endian") << littleEndian << index << "NULL\nNULL";
    QTest::newRow("header cut short") << main.left(99) << index << "error:vtable constructor failed: s";
}

// Damaged files give NULL geometries, fewer rows or a clear error; never bytes of another record.
void tst_ShapefileTable::badFiles()
{
    QFETCH(QByteArray, main);
    QFETCH(QByteArray, index);
    QFETCH(QString, expected);
    writeFile(m_dir.filePath(QStringLiteral("bad.shp")), main);
    writeFile(m_dir.filePath(QStringLiteral("bad.shx")), index);
    const QList<DbfTest::Field> fields { { "N", 'N', 4 } };
    writeFile(m_dir.filePath(QStringLiteral("bad.dbf")),
        DbfTest::file(fields, { DbfTest::record(fields, { "1" }), DbfTest::record(fields, { "2" }) }));
    const QString created = exec(
        *m_db, QStringLiteral("CREATE VIRTUAL TABLE s USING SHAPEFILE('%1')").arg(m_dir.filePath("bad.shp")));
    // This also reports an error where lengths were expected. A table that opens against
    // expectation fails at the comparison below instead.
    if (!created.isEmpty()) {
        QCOMPARE(created, expected);
        return;
    }
    QString result = rows(*m_db, QStringLiteral("SELECT coalesce(length(Shape), 'NULL') FROM s"));
    QCOMPARE(result, expected);
}

void tst_ShapefileTable::projectionRules_data()
{
    // The text is what a .prj file holds, and -1 means that no SRID could be told from it. Known
    // names match in any letter case, a bare number is the SRID itself, and a name without its
    // closing quote is not recognised.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("srid");
    QTest::newRow("geographic WGS 84") << "GEOGCS[\"WGS 84\",DATUM[]]" << 4326;
    QTest::newRow("geographic GCS name, lower case") << "geogcs[\"gcs_wgs_1984\",DATUM[]]" << 4326;
    QTest::newRow("pseudo-Mercator, lower case") << "projcs[\"wgs 84 / pseudo-mercator\",GEOGCS[]]" << 3857;
    QTest::newRow("number and line break") << "2193\n" << 2193;
    QTest::newRow("other projection") << "PROJCS[\"NZGD2000\"]" << -1;
    QTest::newRow("name without closing quote") << "GEOGCS[\"WGS 84" << -1;
    QTest::newRow("none") << QString() << -1;
}

void tst_ShapefileTable::projectionRules()
{
    QFETCH(QString, text);
    QFETCH(int, srid);
    QCOMPARE(Shapefile::sridOf(text), srid);
}

QTEST_MAIN(tst_ShapefileTable)
#include "tst_shapefiletable.moc"
