/*
 * Drives the CSV, DBF and SHAPEFILE virtual table modules through SQL and compares the answers as
 * plain text. exec() gives an empty string on success and text starting with "error:" on failure;
 * rows() joins cells with '|' and rows with a newline, and writes NULL as "NULL". Most tests write
 * a small file, create a table over it and query that table. A new database is opened before each
 * test or data row, but the temporary directory is shared by the whole run, so files stay until
 * they are overwritten or removed. A few tests call the parameter parser and the line splitter
 * directly, without SQL.
 */
#include "CsvModule.h"
#include "DbfTestSupport.h"
#include "SQLiteModule.h"
#include "SqlTestSupport.h"
#include "TestPaths.h"
#include "VirtualTableTestSupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <functional>

using namespace VTableTest;

// Qt Test runs each private slot as a test, apart from init() and the slots ending in _data, which
// supply the rows for the slot of the same name.
class tst_CsvTable : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and again before every data row, so each starts without the
    // tables of the one before and the name x can be used again.
    void init();
    void arguments_data();
    void arguments();
    void samePathForms();
    void missingFile_data();
    void missingFile();
    void queryReadsFilesAsTheyAreNow_data();
    void queryReadsFilesAsTheyAreNow();
    void dequote_data();
    void dequote();
    void parameters();
    void reopenedDatabase();
    void dropLeavesFile();
    void basicTable();
    void tokenizer_data();
    void tokenizer();
    void splitAgreesWithExpression_data();
    void splitAgreesWithExpression();
    void rowsAndShortLines();
    void selfJoin();
    void storedViewIsRefused();
    void quotedHeaderName();

private:
    // Writes the content into the shared directory and returns the full path. Calls that leave out
    // the name all write f.csv, so a second such call in one test would replace the file under the
    // first table.
    QString csv(const QByteArray &content, const QString &name = QStringLiteral("f.csv"));

    // Lives as long as the test object, so a file name used by two tests or two data rows refers
    // to the same file.
    QTemporaryDir m_dir;
    // Declared after m_dir and therefore destroyed before it: the database is closed by the time
    // the directory is deleted.
    std::unique_ptr<SqlDatabase> m_db;
};

void tst_CsvTable::init()
{
    m_db = openDatabase();
    QVERIFY(m_db);
}

QString tst_CsvTable::csv(const QByteArray &content, const QString &name)
{
    const QString path = m_dir.filePath(name);
    writeFile(path, content);
    return path;
}

// The marker %1 stands for the path of an existing CSV file. An empty expected text means that the
// table is created.
void tst_CsvTable::arguments_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QString()
                          << "error:Parameter error: Insufficient parameters for module:CSV table:x";
    // Keys are compared in lower case, so separator and Separator are the same key, and the
    // message shows the lower-case form.
    QTest::newRow("duplicate key after lower-casing") << "'%1', separator=';', Separator=';'"
                                                      << "error:Parameter error: Duplicate separator=;";
    QTest::newRow("second path wins") << "'/nowhere.csv', '%1'"
                                      << "";
    QTest::newRow("missing file") << "'/nowhere/f.csv'"
                                  << "error:vtable constructor failed: x";
}

void tst_CsvTable::arguments()
{
    QFETCH(QString, arguments);
    QFETCH(QString, expected);
    const QString path = csv("a,b\n1,2\n");
    // The path goes into the arguments first and the result into the statement. Rows without %1
    // keep their text unchanged.
    const QString sql = QStringLiteral("CREATE VIRTUAL TABLE x USING CSV(%1)").arg(arguments.arg(path));
    QCOMPARE(exec(*m_db, sql), expected);
}

void tst_CsvTable::samePathForms()
{
    const QString path = csv("id,name\n1,Smith\n");
    // Four ways to give the path: bare, with the key filepath, with an empty key, and with a
    // mixed-case key, blanks around the equals sign and double quotes.
    const QStringList forms { QStringLiteral("'%1'"), QStringLiteral("filepath='%1'"),
        QStringLiteral("='%1'"), QStringLiteral("FilePath = \"%1\"") };
    for (int i = 0; i < forms.size(); ++i) {
        // All four tables live in one database, so each form gets its own name, t0 to t3.
        const QString name = QStringLiteral("t%1").arg(i);
        QCOMPARE(
            exec(*m_db,
                QStringLiteral("CREATE VIRTUAL TABLE %1 USING CSV(%2)").arg(name, forms.at(i).arg(path))),
            QString());
        // The header line is not counted: the first data line has rowid 1.
        QCOMPARE(rows(*m_db, QStringLiteral("SELECT rowid, id, name FROM %1").arg(name)),
            QStringLiteral("1|1|Smith"));
    }
}

void tst_CsvTable::missingFile_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("CSV") << "CSV" << QStringList { "gone.csv" };
    QTest::newRow("DBF") << "DBF" << QStringList { "gone.dbf" };
    // The first name is the one passed to CREATE VIRTUAL TABLE; the other two are put beside it
    // under the same base name.
    QTest::newRow("SHAPEFILE") << "SHAPEFILE" << QStringList { "gone.shp", "gone.shx", "gone.dbf" };
}

// A table whose file has gone answers no rows through the single column FILENOTFOUND, and the rest of
// the database stays usable.
void tst_CsvTable::missingFile()
{
    QFETCH(QString, module);
    QFETCH(QStringList, files);
    // The database has to be a file, since it is opened twice. The module is part of its name
    // because the directory is shared, and a second table x in the same file would be refused.
    const QString dbPath = m_dir.filePath(QStringLiteral("missing-%1.db").arg(module));
    const QList<DbfTest::Field> fields { { "A", 'C', 4 } };
    const QString shapes = TestPaths::testData() + QStringLiteral("/shapefiles/points.");
    for (const QString &name : files) {
        const QString path = m_dir.filePath(name);
        // CSV and DBF files are generated, while the shapefile parts are copied from the test data
        // by extension: gone.shx comes from points.shx. The gone.dbf of the SHAPEFILE row takes
        // the copy branch too, because the DBF branch tests the module and not the extension.
        if (name.endsWith(QLatin1String(".csv")))
            writeFile(path, "a,b\n1,2\n");
        else if (module == QLatin1String("DBF"))
            writeFile(path, DbfTest::file(fields, { DbfTest::record(fields, { "x" }) }));
        else
            QVERIFY(QFile::copy(shapes + name.section(QLatin1Char('.'), -1), path));
    }
    const QString path = m_dir.filePath(files.first());
    {
        // This handle is closed at the end of the block, before the files are removed. The second
        // open then has to bring x back from the stored schema alone, with its files gone.
        auto db = openDatabase(dbPath);
        QVERIFY(db);
        QCOMPARE(
            exec(*db, QStringLiteral("CREATE VIRTUAL TABLE x USING %1('%2')").arg(module, path)), QString());
        QCOMPARE(exec(*db, QStringLiteral("CREATE TABLE plain(v)")), QString());
        QCOMPARE(exec(*db, QStringLiteral("INSERT INTO plain VALUES (7)")), QString());
    }
    // Removing the files also prepares the next data row: QFile::copy does not overwrite, so the
    // gone.dbf of the DBF row must not be there when the SHAPEFILE row copies its own.
    for (const QString &name : files)
        QVERIFY(QFile::remove(m_dir.filePath(name)));
    auto db = openDatabase(dbPath);
    QVERIFY(db);
    QCOMPARE(
        rows(*db, QStringLiteral("SELECT name FROM pragma_table_info('x')")), QStringLiteral("FILENOTFOUND"));
    QCOMPARE(rows(*db, QStringLiteral("SELECT count(*) FROM x")), QStringLiteral("0"));
    // An error would show up as text, so the empty string means that the query ran and gave no
    // rows.
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM x")), QString());
    QCOMPARE(rows(*db, QStringLiteral("SELECT v FROM plain")), QStringLiteral("7"));
}

void tst_CsvTable::queryReadsFilesAsTheyAreNow_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("columns");
    QTest::newRow("CSV") << "CSV"
                         << "rowid, a, b";
    QTest::newRow("DBF") << "DBF"
                         << "rowid, A";
    // The geometry is a blob, so it is compared as hexadecimal text.
    QTest::newRow("SHAPEFILE") << "SHAPEFILE"
                               << "rowid, hex(Shape)";
}

// A table made before its file changed answers the next query as a table made after the change does.
void tst_CsvTable::queryReadsFilesAsTheyAreNow()
{
    QFETCH(QString, module);
    QFETCH(QString, columns);
    const QString base = m_dir.filePath(QStringLiteral("now-%1.").arg(module));
    QString path;
    // Form 1 of a file differs from form 0 in one value, at the same place.
    std::function<bool(int)> write;
    if (module == QLatin1String("CSV")) {
        path = base + QStringLiteral("csv");
        write = [path](int form) { return writeFile(path, form ? "a,b\n3,4\n" : "a,b\n1,2\n"); };
    } else if (module == QLatin1String("DBF")) {
        path = base + QStringLiteral("dbf");
        const QList<DbfTest::Field> fields { { "A", 'C', 4 } };
        write = [path, fields](int form) {
            return writeFile(path, DbfTest::file(fields, { DbfTest::record(fields, { form ? "y" : "x" }) }));
        };
    } else {
        path = base + QStringLiteral("shp");
        const QString points = TestPaths::testData() + QStringLiteral("/shapefiles/points.");
        // Only the .shp changes between the forms. The .shx and .dbf are copied once and stay
        // valid, because the new value has the same size and position as the old one.
        QVERIFY(QFile::copy(points + QStringLiteral("shx"), base + QStringLiteral("shx")));
        QVERIFY(QFile::copy(points + QStringLiteral("dbf"), base + QStringLiteral("dbf")));
        QFile source(points + QStringLiteral("shp"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray main = source.readAll();
        write = [path, main](int form) {
            // A copy for each call, so the patch below leaves the captured bytes as they were
            // read.
            QByteArray bytes = main;
            // The first point's x, after the file header, the record header and the shape type.
            if (form)
                qToLittleEndian<double>(7.25, bytes.data() + 100 + 8 + 4);
            return writeFile(path, bytes);
        };
    }
    // Form 0 must be in place before x is created, so that x has seen the old content, and has
    // been queried on it, when the file changes.
    QVERIFY(write(0));
    QCOMPARE(
        exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE x USING %1('%2')").arg(module, path)), QString());
    const QString before = rows(*m_db, QStringLiteral("SELECT %1 FROM x").arg(columns));
    QVERIFY(!before.startsWith(QLatin1String("error:")));

    QVERIFY(write(1));
    QCOMPARE(
        exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE y USING %1('%2')").arg(module, path)), QString());
    // The table y, made after the change, supplies the reference answer for x.
    const QString after = rows(*m_db, QStringLiteral("SELECT %1 FROM y").arg(columns));
    // Without this check the last comparison would prove nothing: if the change did not show in
    // the chosen columns, a table x with old data would match as well.
    QVERIFY(after != before);
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT %1 FROM x").arg(columns)), after);
}

// One pair of quotes is removed when the first and last characters are the same quote and are two
// separate characters. Quotes inside are left as they are, doubled ones included, so "a""b"
// becomes a""b.
void tst_CsvTable::dequote_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("single quotes") << "'abc'"
                                   << "abc";
    QTest::newRow("double quotes") << "\"abc\""
                                   << "abc";
    QTest::newRow("one quote stays") << "'abc"
                                     << "'abc";
    QTest::newRow("two single quotes") << "''"
                                       << "";
    QTest::newRow("doubled quotes inside stay") << "\"a\"\"b\""
                                                << "a\"\"b";
    QTest::newRow("mixed quotes stay") << "'abc\""
                                       << "'abc\"";
    QTest::newRow("one character") << "'"
                                   << "'";
}

void tst_CsvTable::dequote()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(SQLiteModule::dequote(text), expected);
}

void tst_CsvTable::parameters()
{
    // SQLite passes the module, database and table names first and the arguments from index 3 on,
    // as raw text with blanks and quotes. Here " Separator = ' ; ' " must become the key separator
    // with the value " ; ".
    const char *const argv[]
        = { "CSV", "main", "t", "'a.csv'", " Separator = ' ; ' ", "b.csv", "quote=\"'\"" };
    const SQLiteModule::Parameters parameters(7, argv, 1, SQLiteModule::kParamFilePath);
    QVERIFY(!parameters.m_Error);
    QCOMPARE(parameters.m_ModuleName, QStringLiteral("CSV"));
    QCOMPARE(parameters.m_DatabaseName, QStringLiteral("main"));
    QCOMPARE(parameters.m_TableName, QStringLiteral("t"));
    // Two arguments without a key: the later path wins, without an error.
    QCOMPARE(parameters.m_FilePath, QStringLiteral("b.csv"));
    // Trimmed before dequoting: the blanks inside the quotes stay.
    QCOMPARE(parameters.value(QStringLiteral("separator")), QStringLiteral(" ; "));
    QCOMPARE(parameters.value(QStringLiteral("quote")), QStringLiteral("'"));
    // The path is kept in m_FilePath alone and does not appear among the key values.
    QVERIFY(!parameters.m_Values.contains(QStringLiteral("filepath")));

    // Three entries are just the names, with no argument after them. The message repeats the
    // module name as it was spelled, Csv.
    const char *const none[] = { "Csv", "main", "t" };
    const SQLiteModule::Parameters insufficient(3, none, 1, SQLiteModule::kParamFilePath);
    QVERIFY(insufficient.m_Error);
    // The caller owns the returned string and must release it with sqlite3_free, not with free or
    // delete.
    char *error = insufficient.toError();
    QCOMPARE(QString::fromUtf8(error),
        QStringLiteral("Parameter error: Insufficient parameters for module:Csv table:t"));
    sqlite3_free(error);
}

// Every open registers the modules again, on that open's handle.
void tst_CsvTable::reopenedDatabase()
{
    const QString path = csv("a\n1\n");
    // SQLite ties module registrations to a connection, so closing drops them. If open() did not
    // register again, the CREATE below would fail for lack of a module named CSV.
    m_db->close();
    QVERIFY(m_db->open());
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE x USING CSV('%1')").arg(path)), QString());
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT a FROM x")), QStringLiteral("1"));
}

void tst_CsvTable::dropLeavesFile()
{
    const QString path = csv("a\n1\n");
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE x USING CSV('%1')").arg(path)), QString());
    // Dropping the table removes only its entry in the database; the file must remain and must
    // serve a new table.
    QCOMPARE(exec(*m_db, QStringLiteral("DROP TABLE x")), QString());
    QVERIFY(QFile::exists(path));
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE y USING CSV('%1')").arg(path)), QString());
    // The table is read-only. Only the prefix is checked, so the wording of the message is left
    // open.
    QVERIFY(exec(*m_db, QStringLiteral("INSERT INTO y VALUES ('2')")).startsWith(QLatin1String("error:")));
}

void tst_CsvTable::basicTable()
{
    const QString path = csv("id,name\n1,\"Smith, John\"\n");
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE x USING CSV('%1')").arg(path)), QString());
    // Columns are declared TEXT, and the value 1 arrives as text too, with no guess at a number
    // type.
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT name, type FROM pragma_table_info('x')")),
        QStringLiteral("id|TEXT\nname|TEXT"));
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT rowid, id, name, typeof(id) FROM x")),
        QStringLiteral("1|1|Smith, John|text"));

    // SpatiaLite's VirtualText reads the file the same way.
    if (SqlTest::peer(QStringLiteral("spatialite")).isEmpty())
        return;
    const QString peer = SqlTest::runPeer(SqlTest::peer(QStringLiteral("spatialite")),
        { QStringLiteral("-batch"), QStringLiteral(":memory:"),
            QStringLiteral(
                "CREATE VIRTUAL TABLE v USING VirtualText('%1', 'UTF-8', 1, COMMA, DOUBLEQUOTE, ',');"
                "SELECT ROWNO, id, name FROM v;")
                .arg(path) });
    // Only the last line of output is compared, so anything printed before it does not matter.
    // ROWNO counts from 0 where rowid counts from 1, hence 0 here for the same row.
    QCOMPARE(peer.trimmed().split(QLatin1Char('\n')).last(), QStringLiteral("0|1|Smith, John"));
}

void tst_CsvTable::tokenizer_data()
{
    // The options are appended directly after the quoted path, which is why the ones that are not
    // empty begin with a comma.
    QTest::addColumn<QString>("options");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("expected");
    const QString none;
    QTest::newRow("quoted separator")
        << none << QByteArray("1,\"Smith, John\",2") << QStringList { "1", "Smith, John", "2" };
    QTest::newRow("doubled quotes") << none << QByteArray("\"say \"\"hi\"\"\"")
                                    << QStringList { "say \"hi\"" };
    QTest::newRow("blanks around quotes")
        << none << QByteArray("a, \"b\" ,c") << QStringList { "a", "b", "c" };
    // Text between a closing quote and the next separator is dropped: "a"b,c gives a and c.
    QTest::newRow("text after closing quote") << none << QByteArray("\"a\"b,c") << QStringList { "a", "c" };
    // Without a closing quote the quote is ordinary text and separators split again, so "abc,d
    // gives "abc and d.
    QTest::newRow("unclosed quote") << none << QByteArray("\"abc,d") << QStringList { "\"abc", "d" };
    QTest::newRow("empty middle") << none << QByteArray("a,,c") << QStringList { "a", "", "c" };
    QTest::newRow("empty last") << none << QByteArray("a,b,") << QStringList { "a", "b", "" };
    QTest::newRow("blank field trimmed") << none << QByteArray(" a ,  b\t") << QStringList { "a", "b" };
    QTest::newRow("separator ;") << ", separator=';'" << QByteArray("a,b;c") << QStringList { "a,b", "c" };
    QTest::newRow("quote ' doubled") << ", quote=\"'\"" << QByteArray("'x''y',z")
                                     << QStringList { "x'y", "z" };
    QTest::newRow("quote ' keeps separator")
        << ", quote=\"'\"" << QByteArray("'a,b',c") << QStringList { "a,b", "c" };
    QTest::newRow("tab separator") << ", separator='\t'" << QByteArray("a b\tc")
                                   << QStringList { "a b", "c" };
    QTest::newRow("UTF-8") << none << QByteArray("Zürich,Café") << QStringList { "Zürich", "Café" };
    // The length 6 is given because the constructor would otherwise stop at the NUL and the bytes
    // after it would never reach the file.
    QTest::newRow("NUL ends line") << none << QByteArray("a,b\0,c", 6) << QStringList { "a", "b" };
}

void tst_CsvTable::tokenizer()
{
    QFETCH(QString, options);
    QFETCH(QByteArray, line);
    QFETCH(QStringList, expected);
    // The header gets as many columns as there are expected fields, c0, c1 and so on, so a field
    // too few would show up as NULL.
    QStringList header;
    for (int i = 0; i < expected.size(); ++i)
        header.append(QStringLiteral("c%1").arg(i));
    // Takes the text between the first two single quotes, so ", separator=';'" gives ;. The header
    // must use the same separator as the line, or it would be read as a single column.
    const QString separator = options.contains(QLatin1String("separator"))
        ? options.section(QLatin1Char('\''), 1, 1)
        : QStringLiteral(",");
    const QString path = csv(header.join(separator).toUtf8() + "\n" + line + "\n");
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE x USING CSV('%1'%2)").arg(path, options)),
        QString());
    // A field that is empty compares as empty text, not as NULL: a,,c gives a||c.
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT * FROM x")), expected.join(QLatin1Char('|')));
}

void tst_CsvTable::splitAgreesWithExpression_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("quote");
    QTest::addColumn<QString>("line");
    // Each line runs under both settings below, so what is a quote or separator in one is plain
    // text in the other. They cover empty fields, unclosed and doubled quotes, and text or blanks
    // around quoted parts.
    const QStringList lines { "", ",", ",,", "a", "\"", "\"\"", "\"\"\"", "\"a\"\"", "\"a\"\"b", "'a''b',c'",
        "x\"y\",z", "\"a\"b\"c\",d", " \"q\" , r ", "a;b,c;", "\"x;y\";z" };
    // An unclosed quote before a long field: the expression must not give up half way.
    QTest::newRow("long unclosed quote") << ","
                                         << "\""
                                         << "\"a" + QString(200, QChar(0xFFFD)) + "c,d";
    for (const QString &line : lines) {
        QTest::addRow("comma %s", qPrintable(line)) << ","
                                                    << "\"" << line;
        QTest::addRow("semicolon quote ' %s", qPrintable(line)) << ";"
                                                                << "'" << line;
    }
}

// The one-character fast path gives what the split expression gives.
void tst_CsvTable::splitAgreesWithExpression()
{
    QFETCH(QString, separator);
    QFETCH(QString, quote);
    QFETCH(QString, line);
    // No database is needed, since splitting depends only on the separator and the quote.
    CsvTable table(nullptr);
    table.m_Separator = separator;
    table.m_Quote = quote;
    // Comes after both assignments so that the expression is built from this row's separator and
    // quote.
    table.updateRegEx();
    // One function takes UTF-8 bytes and the other a QString, so the same text is passed in two
    // forms.
    QCOMPARE(table.splitLine(line.toUtf8()), table.splitLineRegEx(line));
}

void tst_CsvTable::rowsAndShortLines()
{
    // Blank lines count in the rowids; a short line has NULL for the columns it lacks.
    const QString path = csv("a,b,c\n1,2,3\n\n4\r\n5,6,7");
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE x USING CSV('%1')").arg(path)), QString());
    // The blank line is row 2, with an empty first field and NULL for the others. The \r after 4
    // is not part of the value, and the last line counts although no newline follows it.
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT rowid, a, b, c FROM x")),
        QStringLiteral("1|1|2|3\n2||NULL|NULL\n3|4|NULL|NULL\n4|5|6|7"));
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT count(*) FROM x WHERE b IS NULL")), QStringLiteral("2"));

    const QString headerOnly = csv("a,b\n", QStringLiteral("header.csv"));
    QCOMPARE(
        exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE h USING CSV('%1')").arg(headerOnly)), QString());
    // The newline that ends the header does not start an empty row.
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT count(*) FROM h")), QStringLiteral("0"));

    // Every query reads the file's current content.
    writeFile(headerOnly, "a,b\nx,y\n");
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT a, b FROM h")), QStringLiteral("x|y"));
}

void tst_CsvTable::selfJoin()
{
    const QString path = csv("n\n1\n2\n3\n");
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE x USING CSV('%1')").arg(path)), QString());
    // Both sides read the same table at the same time, so each scan needs its own position. If
    // they shared one, the inner scan would use up the outer one and there would be fewer than 3 *
    // 3 = 9 pairs. The order shows that b restarts for each row of a.
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT count(*), group_concat(a.n || b.n) FROM x a, x b")),
        QStringLiteral("9|11,12,13,21,22,23,31,32,33"));
}

void tst_CsvTable::storedViewIsRefused()
{
    const QString dbPath = m_dir.filePath(QStringLiteral("stored.db"));
    const QString path = csv("a,b\n1,2\n");
    // The sqlite3 program has no CSV module: the table goes into the schema as text.
    SqlTest::sqlite3(dbPath,
        QStringLiteral(
            "PRAGMA writable_schema=ON; INSERT INTO sqlite_master(type, name, tbl_name, rootpage, sql) "
            "VALUES ('table', 'c', 'c', 0, 'CREATE VIRTUAL TABLE c USING CSV(''%1'')');")
            .arg(path));
    // Creating a view does not look up the tables it names, so this works without the module.
    SqlTest::sqlite3(dbPath, QStringLiteral("CREATE VIEW v AS SELECT * FROM c;"));
    auto db = openDatabase(dbPath);
    QVERIFY(db);
    // A view stored in the database file may not read the table, while a direct query and a
    // temporary view, which belongs to this connection, may. The checks below cover both of these.
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM v")),
        QStringLiteral("error:unsafe use of virtual table \"c\""));
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM c")), QStringLiteral("1|2"));
    QCOMPARE(exec(*db, QStringLiteral("CREATE TEMP VIEW t AS SELECT b FROM c")), QString());
    QCOMPARE(rows(*db, QStringLiteral("SELECT * FROM t")), QStringLiteral("2"));
}

void tst_CsvTable::quotedHeaderName()
{
    // The header holds one quoted name, a" INTEGER, "b. Put into the table declaration without
    // doubling its quotes, it would read as two columns, "a" INTEGER and "b", so a single TEXT
    // column shows that the name was escaped.
    const QString path = csv("\"a\"\" INTEGER, \"\"b\"\n1\n");
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE x USING CSV('%1')").arg(path)), QString());
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT name, type FROM pragma_table_info('x')")),
        QStringLiteral("a\" INTEGER, \"b|TEXT"));
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT typeof(\"a\"\" INTEGER, \"\"b\") FROM x")),
        QStringLiteral("text"));
    // The table name is quoted the same way.
    QCOMPARE(
        exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE \"q\"\"t\" USING CSV('%1')").arg(path)), QString());
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT count(*) FROM \"q\"\"t\"")), QStringLiteral("1"));
}

// The class is declared in a .cpp file, so the moc output is included here, after the full
// declaration it refers to.
QTEST_MAIN(tst_CsvTable)
#include "tst_csvtable.moc"
