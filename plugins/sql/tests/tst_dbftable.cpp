/*
 * Checks the two ways a dBASE file is shown to the outside: as a read-only style SQL virtual table
 * named DBF and as the Qt item model DbfModel. Both are fed from the same sample of four records,
 * written to a temporary file, so that their answers can be compared. The table leaves out the
 * deleted record and keeps the record numbers as rowids, while the model shows it as a row. init()
 * opens a new database before each test function, which lets the tests reuse the table name d.
 */
#include "DbfModel.h"
#include "DbfTestSupport.h"
#include "SqlTestSupport.h"
#include "VirtualTableTestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using DbfTest::Field;
using namespace VTableTest;

namespace {

// The widths are picked for the limits of the type mapping: ten digits (ID) are still an integer,
// eleven (BIG) already a decimal. One record takes 1 + 20 + 12 + 4 + 8 + 1 + 11 + 10 = 67 bytes.
const QList<Field> kFields { { "NAME", 'C', 20 }, { "AMOUNT", 'N', 12, 3 }, { "COUNT", 'N', 4 },
    { "DAY", 'D', 8 }, { "OK", 'L', 1 }, { "BIG", 'N', 11 }, { "ID", 'N', 10 } };

// Gives a full record, a deleted one, a blank one and one with leading blanks, negative numbers
// and the largest ten-digit value. Tests rely on this order: the deleted record is number 1, so
// live rows carry the numbers 0, 2 and 3.
QByteArray sample(const DbfTest::Options &options = {})
{
    return DbfTest::file(kFields,
        { DbfTest::record(kFields, { "Alpha", "12.500", "7", "20240131", "T", "12345678901", "4294967296" }),
            DbfTest::record(kFields, { "Gone", "1", "1", "20240101", "F", "1", "1" }, '*'),
            DbfTest::record(kFields, { "", "", "", "", " ", "", "" }),
            DbfTest::record(kFields, { "  Lead  ", "-0.25", "-3", "19991231", "n", "0", "9999999999" }) },
        options);
}

} // namespace

class tst_DbfTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void declaration();
    void values();
    void matchesDbfread();
    void arguments();
    void emptyAndTruncated();
    void codePage();
    void model();
    void modelFailedPath();

private:
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("t.dbf"));

    QTemporaryDir m_dir;
    // Replaced by init() before each test function; the assignment there releases the previous
    // database along with its tables.
    std::unique_ptr<SqlDatabase> m_db;
};

// Qt Test calls a slot of this name before every test function. A failed check here keeps the test
// function from running with a null database.
void tst_DbfTable::init()
{
    m_db = openDatabase();
    QVERIFY(m_db);
}

// With the default name a later call overwrites the earlier file. A test that has several tables
// open at once must give each file a name of its own.
QString tst_DbfTable::write(const QByteArray &bytes, const QString &name)
{
    const QString path = m_dir.filePath(name);
    writeFile(path, bytes);
    return path;
}

void tst_DbfTable::declaration()
{
    const QString path = write(sample());
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE d USING DBF('%1')").arg(path)), QString());
    // The declared type follows width and decimals: COUNT with 4 digits and ID with 10 become
    // INTEGER, while BIG with 11 is declared DECIMAL(11,0) although it has no decimals.
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT name, type FROM pragma_table_info('d')")),
        QStringLiteral(
            "NAME|CHAR(20)\nAMOUNT|DECIMAL(12,3)\nCOUNT|INTEGER\nDAY|DATE\nOK|BOOLEAN\nBIG|DECIMAL(11,0)\n"
            "ID|INTEGER"));
}

void tst_DbfTable::values()
{
    // In the blank record (rowid 2) the column type decides what SQL sees: reals and dates turn
    // into NULL, integers and logicals into 0, and text into an empty string rather than NULL.
    const QString path = write(sample());
    QCOMPARE(
        exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE d USING DBF(filepath='%1')").arg(path)), QString());
    // The deleted record is no row; rowids stay the record numbers.
    QCOMPARE(
        rows(*m_db,
            QStringLiteral(
                "SELECT rowid, NAME, AMOUNT, COUNT, DAY, OK, BIG, ID, typeof(COUNT), typeof(BIG) FROM d")),
        QStringLiteral("0|Alpha|12.5|7|2024-01-31|1|12345678901|4294967296|integer|real\n"
                       "2||NULL|0|NULL|0|NULL|0|integer|null\n"
                       "3|  Lead|-0.25|-3|1999-12-31|0|0|9999999999|integer|real"));
}

// python3-dbfread reads the same values (it skips deleted records too).
void tst_DbfTable::matchesDbfread()
{
    // placeholder
    const QString python = QStringLiteral("/usr/bin/python3");
    // A null result means that the peer could not be run, here because Python or the module is
    // absent. The test is then skipped, not failed, since the comparison needs outside software.
    if (SqlTest::runPeer(python, { QStringLiteral("-c"), QStringLiteral("import dbfread") }).isNull())
        QSKIP("python3-dbfread is not installed");
    const QString path = write(sample());
    // Prints one line per record with '|' between values, the form that rows() gives. The test for
    // bool comes before str(), which would print True and False instead of 1 and 0.
    const QString script = QStringLiteral("import sys, dbfread\n"
                                          "def text(v):\n"
                                          "    if v is None: return 'NULL'\n"
                                          "    if isinstance(v, bool): return '1' if v else '0'\n"
                                          "    return str(v)\n"
                                          "for r in dbfread.DBF(sys.argv[1]):\n"
                                          "    print('|'.join(text(v) for v in r.values()))\n");
    const QString peer = SqlTest::runPeer(python, { QStringLiteral("-c"), script, path });
    QVERIFY(!peer.isNull());
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE d USING DBF('%1')").arg(path)), QString());
    QStringList ours = rows(*m_db, QStringLiteral("SELECT * FROM d")).split(QLatin1Char('\n'));
    // Trimming removes the line break after the last record. It would also eat blanks at the very
    // front, which does no harm as the first record starts with "Alpha"; the text with leading
    // blanks stands in a later row.
    QStringList theirs = peer.trimmed().split(QLatin1Char('\n'));
    QCOMPARE(ours.size(), theirs.size());
    for (int r = 0; r < ours.size(); ++r) {
        const QStringList a = ours.at(r).split(QLatin1Char('|'));
        const QStringList b = theirs.at(r).split(QLatin1Char('|'));
        QCOMPARE(a.size(), b.size());
        for (int c = 0; c < a.size(); ++c) {
            // dbfread keeps leading blanks of text too, gives blank numbers as None and blank logicals as
            // None.
            if (a.at(c) == b.at(c))
                continue;
            // Numbers may be spelled differently by the two readers, so texts that differ are
            // compared again as numbers. Both must convert: a text against a number still ends in
            // the failure below.
            bool na = false;
            bool nb = false;
            const double x = a.at(c).toDouble(&na);
            const double y = b.at(c).toDouble(&nb);
            if (na && nb && qFuzzyCompare(x, y))
                continue;
            // Where the dBASE reader gives 0 for a blank int field or a blank logical, dbfread gives None.
            if (b.at(c) == QLatin1String("NULL") && a.at(c) == QLatin1String("0"))
                continue;
            QFAIL(qPrintable(QStringLiteral("row %1 column %2: %3 against dbfread's %4")
                                 .arg(r)
                                 .arg(c)
                                 .arg(a.at(c), b.at(c))));
        }
    }
}

void tst_DbfTable::arguments()
{
    const QString path = write(sample());
    // Two failures with different sources: without an argument the module reports its own message
    // with module and table name, while a file that cannot be opened shows up as SQLite's general
    // constructor error.
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE d USING DBF()")),
        QStringLiteral("error:Parameter error: Insufficient parameters for module:DBF table:d"));
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE d USING DBF('%1/none.dbf')").arg(m_dir.path())),
        QStringLiteral("error:vtable constructor failed: d"));
    QVERIFY(exec(*m_db, QStringLiteral("INSERT INTO d VALUES (1)")).startsWith(QLatin1String("error:")));
}

void tst_DbfTable::emptyAndTruncated()
{
    const QString empty = write(DbfTest::file(kFields, {}), QStringLiteral("empty.dbf"));
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE e USING DBF('%1')").arg(empty)), QString());
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT count(*) FROM e")), QStringLiteral("0"));

    // Cut inside the fourth record: the three whole records remain (one of them deleted).
    QByteArray bytes = sample();
    // The last record and the end-of-file mark take 67 + 1 bytes. Taking 20 off leaves 48 bytes of
    // that record, so it no longer counts, and of the three before it number 1 is deleted.
    bytes.chop(20);
    const QString cut = write(bytes, QStringLiteral("cut.dbf"));
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE c USING DBF('%1')").arg(cut)), QString());
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT group_concat(rowid) FROM c")), QStringLiteral("0,2"));

    // A record count far beyond the file's bytes.
    DbfTest::Options options;
    // The scan must be bounded by the bytes present and not by this count: four records are there,
    // one of them deleted, which leaves 3.
    options.recordCount = 2000000000;
    const QString big = write(sample(options), QStringLiteral("big.dbf"));
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE b USING DBF('%1')").arg(big)), QString());
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT count(*) FROM b")), QStringLiteral("3"));
}

void tst_DbfTable::codePage()
{
    const QList<Field> fields { { "CITY", 'C', 10 } };
    DbfTest::Options options;
    options.languageDriver = 0x03;
    const QString path = write(DbfTest::file(fields, { DbfTest::record(fields, { "Caf\xE9" }) }, options));
    QCOMPARE(exec(*m_db, QStringLiteral("CREATE VIRTUAL TABLE d USING DBF('%1')").arg(path)), QString());
    // The byte E9 is é in code page 1252. A length of 4 shows that SQLite received proper UTF-8
    // and counts characters, since é alone takes two bytes there.
    QCOMPARE(rows(*m_db, QStringLiteral("SELECT CITY, length(CITY) FROM d")), QStringLiteral("Café|4"));
}

void tst_DbfTable::model()
{
    const QString path = write(sample());
    DbfModel model;
    // Attached while the model is still empty, so that the tester also watches the change of rows
    // and columns that setPath() causes.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy pathChanged(&model, &DbfModel::pathChanged);
    QSignalSpy roleNamesChanged(&model, &DbfModel::roleNamesChanged);
    model.setPath(path);
    QCOMPARE(pathChanged.count(), 1);
    QCOMPARE(roleNamesChanged.count(), 1);
    // All four records are rows here, the deleted one included, so row numbers equal record
    // numbers.
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.columnCount(), 7);
    QCOMPARE(model.property("count").toInt(), 4);
    QCOMPARE(model.property("roleNames").toStringList(),
        QStringList({ "NAME", "AMOUNT", "COUNT", "DAY", "OK", "BIG", "ID" }));
    // The display role gives the first field whatever the column: the index names column 3, DAY,
    // and still yields the name. Other fields are reached by role, Qt::UserRole plus the field's
    // position, so + 6 is ID and + 7 lies past the last field.
    QCOMPARE(model.data(model.index(0, 3), Qt::DisplayRole), QVariant(QStringLiteral("Alpha")));
    QCOMPARE(model.data(model.index(0, 0), Qt::UserRole + 6), QVariant(qlonglong(4294967296LL)));
    QCOMPARE(model.data(model.index(0, 0), Qt::UserRole + 7), QVariant());
    const QVariantMap row = model.get(3);
    QCOMPARE(row.value(QStringLiteral("NAME")), QVariant(QStringLiteral("  Lead")));
    QCOMPARE(row.value(QStringLiteral("DAY")), QVariant(QDate(1999, 12, 31)));
    QVERIFY(model.get(4).isEmpty());

    const SqlField amount = model.field(1);
    QCOMPARE(amount.name(), QStringLiteral("AMOUNT"));
    QCOMPARE(amount.length(), 12);
    QCOMPARE(amount.precision(), 3);
    QCOMPARE(model.dbfField(0).m_Length, quint8(20));

    // Setting the path it already has must not announce a change.
    model.setPath(path);
    QCOMPARE(pathChanged.count(), 1);
}

void tst_DbfTable::modelFailedPath()
{
    DbfModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A good file is loaded first so that the failure has something to clear: rows, columns,
    // fields and role names of the old file must all go.
    model.setPath(write(sample()));
    QCOMPARE(model.rowCount(), 4);
    // Has to be set up before the call that logs. Qt Test also fails the function if the announced
    // message does not come, so this checks the message as well.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("Error opening: .*none\\.dbf")));
    model.setPath(m_dir.filePath(QStringLiteral("none.dbf")));
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    QCOMPARE(model.fieldCount(), 0);
    QVERIFY(model.roleNames().isEmpty());
}

QTEST_MAIN(tst_DbfTable)
#include "tst_dbftable.moc"
