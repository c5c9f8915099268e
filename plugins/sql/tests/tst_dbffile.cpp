/*
 * Checks the dBASE file reader against small files built byte by byte. Each test describes its
 * fields, has DbfTest assemble header, descriptors and records, stores the result through write()
 * in a temporary directory and opens it with DbfFile. Tests that look at content then put a
 * DbfRecord on the open file and read a record before asking it for values. The _data slots fill
 * tables that Qt Test feeds row by row to the slot of the same name. Damaged files are made
 * through DbfTest::Options, which lets the header claim something other than what the bytes hold.
 */
#include "DbfFile.h"
#include "DbfRecord.h"
#include "DbfTestSupport.h"
#include "LogCapture.h"
#include "VirtualTableTestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using DbfTest::Field;

class tst_DbfFile : public QObject
{
    Q_OBJECT

private slots:
    void header();
    void descriptorNames();
    void fieldTypes_data();
    void fieldTypes();
    void values_data();
    void values();
    void languageDrivers_data();
    void languageDrivers();
    void missingTerminator_data();
    void missingTerminator();
    void recordBounds();
    void shortRecords();
    void deletedFlag();

private:
    QString write(const QByteArray &bytes);

    QTemporaryDir m_dir;
    // Numbers the files, because one directory serves the whole run: each test and each data row
    // gets a file of its own and cannot meet the bytes of an earlier one.
    int m_files = 0;
};

QString tst_DbfFile::write(const QByteArray &bytes)
{
    const QString path = m_dir.filePath(QStringLiteral("f%1.dbf").arg(++m_files));
    VTableTest::writeFile(path, bytes);
    return path;
}

void tst_DbfFile::header()
{
    const QList<Field> fields { { "NAME", 'C', 8 }, { "N", 'N', 4 } };
    DbfTest::Options options;
    options.languageDriver = 0x57;
    const QString path = write(DbfTest::file(fields, { DbfTest::record(fields, { "a", "1" }) }, options));
    DbfFile file;
    // The spy has to be attached before open(), since the signal is sent while the file is being
    // opened.
    QSignalSpy fieldsChanged(&file, &DbfFile::fieldsChanged);
    QVERIFY(file.open(path));
    QCOMPARE(fieldsChanged.count(), 1);
    QCOMPARE(int(file.m_Version), 3);
    // The header stores the year as an offset from 1900, so 124 stands for 2024.
    QCOMPARE(int(file.m_UpdateYear), 124);
    QCOMPARE(int(file.m_UpdateMonth), 12);
    QCOMPARE(int(file.m_UpdateDay), 15);
    QCOMPARE(file.m_RecordCount, 1);
    // 32 bytes of fixed header, two descriptors of 32 bytes each and the terminator byte: 32 + 64
    // + 1 = 97. The record length below is the deletion flag plus both fields: 1 + 8 + 4 = 13.
    QCOMPARE(int(file.m_HeaderLength), 97);
    QCOMPARE(int(file.m_RecordLength), 13);
    QCOMPARE(int(file.m_CodePage), 1252);
    QCOMPARE(file.cpidDescription(0x57), "ANSI");
    QCOMPARE(file.m_Fields.size(), 2);
    // Offsets count from the start of the record, with the deletion flag at 0. NAME therefore
    // starts at 1 and N at 1 + 8 = 9.
    QCOMPARE(file.field(1).m_Offset, 9);
    // 78 is the character code of the type letter 'N'; length and decimals follow it.
    QCOMPARE(file.field(1).toString(), QStringLiteral("N [78 4 0]"));

    // Closing drops the field list, and a failed open must leave it empty too, so that nobody
    // reads a new path with the old layout.
    file.close();
    QVERIFY(file.m_Fields.isEmpty());
    QVERIFY(!file.open(m_dir.filePath(QStringLiteral("none.dbf"))));
    QVERIFY(file.m_Fields.isEmpty());
}

void tst_DbfFile::descriptorNames()
{
    // A descriptor has 11 bytes for the name. The first name is padded with NULs, the second fills
    // all 11 bytes and loses its last character, because the reader takes at most 10, and the
    // third shows that blanks around a name are trimmed.
    const QList<Field> fields { { QByteArray("ABCD\0\0\0\0\0\0\0", 11), 'C', 1 }, { "ELEVENCHARS", 'C', 1 },
        { " PAD ", 'C', 1 } };
    DbfFile file;
    QVERIFY(file.open(write(DbfTest::file(fields, {}))));
    QCOMPARE(file.m_Fields.size(), 3);
    QCOMPARE(file.field(0).m_Name, QStringLiteral("ABCD"));
    QCOMPARE(file.field(1).m_Name, QStringLiteral("ELEVENCHAR"));
    QCOMPARE(file.field(2).m_Name, QStringLiteral("PAD"));
}

void tst_DbfFile::fieldTypes_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("fieldType");
    QTest::addColumn<QString>("typeName");
    QTest::newRow("F with decimals") << 'F' << 8 << 3 << int(DbfField::FieldNumeric) << "double";
    // Ten digits is the widest whole number given as an integer. 9999999999 does not fit 32 bits,
    // hence qlonglong; from eleven digits on, as in the next row, the value becomes a double.
    QTest::newRow("N10") << 'N' << 10 << 0 << int(DbfField::FieldNumeric) << "qlonglong";
    QTest::newRow("N11") << 'N' << 11 << 0 << int(DbfField::FieldNumeric) << "double";
    QTest::newRow("L") << 'L' << 1 << 0 << int(DbfField::FieldLogical) << "bool";
    QTest::newRow("D") << 'D' << 8 << 0 << int(DbfField::FieldDate) << "QDate";
    QTest::newRow("M memo as text") << 'M' << 10 << 0 << int(DbfField::FieldCharacter) << "QString";
    // Type letters are matched by case: a small n is not a number, and a letter that is not
    // recognised falls back to text.
    QTest::newRow("lower-case n as text") << 'n' << 4 << 0 << int(DbfField::FieldCharacter) << "QString";
}

void tst_DbfFile::fieldTypes()
{
    QFETCH(char, letter);
    QFETCH(int, length);
    QFETCH(int, decimals);
    QFETCH(int, fieldType);
    QFETCH(QString, typeName);
    DbfFile file;
    QVERIFY(file.open(write(DbfTest::file({ { "F", letter, length, decimals } }, {}))));
    QCOMPARE(int(file.field(0).m_FieldType), fieldType);
    QCOMPARE(file.field(0).typeName(), typeName);
}

void tst_DbfFile::values_data()
{
    QTest::addColumn<char>("letter");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("blank");
    // The blank column tells "nothing was entered" from "entered but unusable". Asterisks, which
    // dBASE writes when a number does not fit its field, and an impossible date give NaN, 0 or a
    // null date without counting as blank.
    const double nan = std::nan("");
    QTest::newRow("real after blanks") << 'N' << 8 << 2 << QByteArray("   12.50") << QVariant(12.5) << false;
    QTest::newRow("real of asterisks") << 'N' << 8 << 2 << QByteArray("********") << QVariant(nan) << false;
    QTest::newRow("int of asterisks")
        << 'N' << 4 << 0 << QByteArray("****") << QVariant(qlonglong(0)) << false;
    QTest::newRow("int beyond 32 bits")
        << 'N' << 10 << 0 << QByteArray("4294967296") << QVariant(qlonglong(4294967296LL)) << false;
    QTest::newRow("negative int") << 'N' << 6 << 0 << QByteArray("   -42") << QVariant(qlonglong(-42))
                                  << false;
    // A blank integer also yields 0, so the value alone cannot tell it from a stored 0;
    // isFieldNull() is what separates the two.
    QTest::newRow("blank int") << 'N' << 4 << 0 << QByteArray("    ") << QVariant(qlonglong(0)) << true;
    QTest::newRow("logical ?") << 'L' << 1 << 0 << QByteArray("?") << QVariant(false) << false;
    QTest::newRow("logical blank") << 'L' << 1 << 0 << QByteArray(" ") << QVariant(false) << true;
    QTest::newRow("logical t") << 'L' << 1 << 0 << QByteArray("t") << QVariant(true) << false;
    QTest::newRow("logical Y") << 'L' << 1 << 0 << QByteArray("Y") << QVariant(true) << false;
    QTest::newRow("date") << 'D' << 8 << 0 << QByteArray("19991231") << QVariant(QDate(1999, 12, 31))
                          << false;
    QTest::newRow("date 30 February")
        << 'D' << 8 << 0 << QByteArray("19990230") << QVariant(QDate()) << false;
    QTest::newRow("blank date") << 'D' << 8 << 0 << QByteArray("        ") << QVariant(QDate()) << true;
    QTest::newRow("blank text") << 'C' << 4 << 0 << QByteArray("    ") << QVariant(QString("")) << true;
    // Text loses its trailing blanks but keeps the leading ones, in contrast to field names, which
    // are trimmed on both sides.
    QTest::newRow("text keeps leading blanks")
        << 'C' << 6 << 0 << QByteArray(" ab   ") << QVariant(QString(" ab")) << false;
    QTest::newRow("memo block number")
        << 'M' << 10 << 0 << QByteArray("        12") << QVariant(QString("        12")) << false;
}

void tst_DbfFile::values()
{
    QFETCH(char, letter);
    QFETCH(int, length);
    QFETCH(int, decimals);
    QFETCH(QByteArray, bytes);
    QFETCH(QVariant, expected);
    QFETCH(bool, blank);
    const QList<Field> fields { { "F", letter, length, decimals } };
    // A record begins with its deletion flag, a blank for a live record. The bytes of each row
    // fill the field's whole length, so flag and bytes together make one complete record.
    QByteArray content(1, ' ');
    content += bytes;
    DbfFile file;
    QVERIFY(file.open(write(DbfTest::file(fields, { content }))));
    DbfRecord record(file);
    QVERIFY(record.read(0));
    const QVariant value = record.value(0);
    QCOMPARE(record.isFieldNull(0), blank);
    // NaN is unequal to itself, so the plain comparison below would fail even for the right
    // result.
    if (expected.userType() == QMetaType::Double && std::isnan(expected.toDouble())) {
        QVERIFY(std::isnan(value.toDouble()));
        return;
    }
    // The type is compared first because QVariant's equality converts between number types:
    // without this line an int 0 would pass for a qlonglong 0.
    QCOMPARE(value.userType(), expected.userType());
    QCOMPARE(value, expected);
}

void tst_DbfFile::languageDrivers_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");
    QTest::newRow("0x03 CP1252") << 0x03 << QByteArray("Caf\xE9") << 1252 << QStringLiteral("Café");
    QTest::newRow("0x01 CP437") << 0x01 << QByteArray("Caf\x82") << 437 << QStringLiteral("Café");
    QTest::newRow("0xC9 CP1251") << 0xC9 << QByteArray("\xCC\xE8\xF0") << 1251 << QStringLiteral("Мир");
    // Without a driver, and for a code page Qt has no codec for, the local 8-bit codec (UTF-8 here).
    QTest::newRow("0x00 local") << 0x00 << QByteArray("Caf\xC3\xA9") << 0 << QStringLiteral("Café");
    QTest::newRow("unknown id") << 0xEE << QByteArray("Caf\xC3\xA9") << 0 << QStringLiteral("Café");
    // Code page 620 is known by number and has a description, yet has no codec, so its text is
    // decoded like that of a file without a driver.
    QTest::newRow("0x69 Mazovia") << 0x69 << QByteArray("Caf\xC3\xA9") << 620 << QStringLiteral("Café");
}

void tst_DbfFile::languageDrivers()
{
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(int, codePage);
    QFETCH(QString, text);
    // The same bytes serve as field name and as content, which shows that descriptors and records
    // go through the same codec.
    const QList<Field> fields { { bytes, 'C', 8 } };
    DbfTest::Options options;
    options.languageDriver = quint8(id);
    DbfFile file;
    QVERIFY(file.open(write(DbfTest::file(fields, { DbfTest::record(fields, { bytes }) }, options))));
    QCOMPARE(int(file.m_CodePage), codePage);
    // Both sides are booleans: a description is missing exactly when no code page was found.
    QCOMPARE(file.cpidDescription(quint8(id)) == nullptr, codePage == 0);
    QCOMPARE(file.field(0).m_Name, text);
    DbfRecord record(file);
    QVERIFY(record.read(0));
    QCOMPARE(record.value(0).toString(), text);
}

void tst_DbfFile::missingTerminator_data()
{
    QTest::addColumn<int>("headerLength");
    QTest::addColumn<int>("fieldCount");
    // The header length that a writer with a terminator would have given.
    QTest::newRow("at the header length") << 32 + 64 << 2;
    // 80 bytes end in the middle of the second descriptor, which covers bytes 64 to 95. A
    // descriptor must lie wholly inside the header to count, so one field is left.
    QTest::newRow("header length cuts a descriptor") << 32 + 48 << 1;
    QTest::newRow("header length beyond the file") << 60000 << 2;
}

void tst_DbfFile::missingTerminator()
{
    QFETCH(int, headerLength);
    QFETCH(int, fieldCount);
    const QList<Field> fields { { "A", 'C', 2 }, { "B", 'C', 2 } };
    DbfTest::Options options;
    options.terminator = false;
    options.headerLength = headerLength;
    QByteArray bytes = DbfTest::file(fields, {}, options);
    // Takes off the end-of-file mark, so that no stray byte after the descriptors can be mistaken
    // for more header.
    bytes.chop(1);
    DbfFile file;
    QVERIFY(file.open(write(bytes)));
    QCOMPARE(file.m_Fields.size(), fieldCount);
    QCOMPARE(file.availableRecordCount(), 0);
}

void tst_DbfFile::recordBounds()
{
    const QList<Field> fields { { "A", 'C', 2 } };
    DbfTest::Options options;
    // The header promises five records while the file holds one. availableRecordCount() goes by
    // the bytes, whereas read() accepts numbers up to the header's count and fails later, at the
    // missing bytes; that is why the two failures below log different messages.
    options.recordCount = 5;
    DbfFile file;
    QVERIFY(file.open(write(DbfTest::file(fields, { DbfTest::record(fields, { "x" }) }, options))));
    QCOMPARE(file.availableRecordCount(), 1);
    DbfRecord record(file);
    LogCapture log;
    QVERIFY(!record.read(-1));
    QVERIFY(!record.read(5));
    QVERIFY(log.contains(QStringLiteral("Invalid record number: 5")));
    QVERIFY(record.read(0));
    QCOMPARE(record.m_RecordNumber, 0);
    // Only the end-of-file mark follows: record 1 is cut short.
    QVERIFY(!record.read(1));
    QVERIFY(log.contains(QStringLiteral("Error reading record: 1")));
    // A failed read leaves the number of the last record that was read successfully.
    QCOMPARE(record.m_RecordNumber, 0);
}

// After a failed read, and for fields that reach past the record, nothing past the bytes held is read.
void tst_DbfFile::shortRecords()
{
    const QList<Field> fields { { "T", 'C', 4 }, { "N", 'N', 4 }, { "R", 'N', 6, 2 }, { "D", 'D', 8 } };
    DbfTest::Options options;
    // The fields need 1 + 4 + 4 + 6 + 8 = 23 bytes, but the header says 6. T fits at 1 to 4, N
    // starts at 5 and gets a single byte, and R and D start beyond the record.
    options.recordLength = 6;
    const QByteArray records = QByteArray(" abcd1") + QByteArray(" efgh2");
    DbfFile file;
    QVERIFY(file.open(write(DbfTest::file(fields, { records.left(6), records.mid(6, 3) }, options))));
    DbfRecord record(file);
    QVERIFY(record.read(0));
    QCOMPARE(record.value(0), QVariant(QStringLiteral("abcd")));
    QCOMPARE(record.fieldSize(1), 1);
    QCOMPARE(record.value(1), QVariant(qlonglong(1)));
    QCOMPARE(record.fieldSize(2), 0);
    QVERIFY(std::isnan(record.value(2).toDouble()));
    QVERIFY(record.value(3).toDate().isNull());

    QVERIFY(!record.read(1));
    // Record 1 holds three of its six bytes, and the end-of-file mark makes the fourth. What was
    // read stays in m_Data, but the field accessors no longer hand it out: text becomes empty and
    // a number an invalid variant.
    QCOMPARE(record.m_Data.size(), 4);
    QCOMPARE(record.fieldData(0), nullptr);
    QCOMPARE(record.value(0), QVariant(QStringLiteral("")));
    QVERIFY(!record.value(1).isValid());
    QVERIFY(!record.isDeleted());
}

void tst_DbfFile::deletedFlag()
{
    const QList<Field> fields { { "A", 'C', 2 } };
    DbfFile file;
    QVERIFY(file.open(write(DbfTest::file(fields, { DbfTest::record(fields, { "x" }, '*') }))));
    DbfRecord record(file);
    QVERIFY(record.read(0));
    QVERIFY(record.isDeleted());
    // Deletion only sets the flag byte to '*'; the values remain readable, and leaving the record
    // out is up to the caller.
    QCOMPARE(record.value(0), QVariant(QStringLiteral("x")));
}

QTEST_MAIN(tst_DbfFile)
#include "tst_dbffile.moc"
