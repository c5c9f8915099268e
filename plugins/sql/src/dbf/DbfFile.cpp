/*
 * Opens a table file, decodes its 32-byte header and the field descriptors after it, and works out
 * where each record starts. open() runs readHeader(), which picks the text codec before it reads
 * the fields because their names are decoded with it. Records are then located from the header
 * length and the record length alone. close() empties the field list but leaves the header values
 * as they were last read.
 */
#include "DbfFile.h"

#include "PermissionUtility.h"
#include "SqlUtility.h"

#include <QTextCodec>
#include <QtEndian>

namespace {

struct DbfLanguageDriver
{
    quint8 id;
    quint16 codePage;
    const char *description;
};

const DbfLanguageDriver kDbfLanguageDrivers[] = {
    { 0x01, 437, "U.S. MS-DOS" },
    { 0x02, 850, "International MS-DOS" },
    { 0x03, 1252, "Windows ANSI" },
    { 0x04, 10000, "Standard Macintosh" },
    { 0x08, 865, "Danish" },
    { 0x09, 437, "Dutch (primary)" },
    { 0x0A, 850, "Dutch (secondary)" },
    { 0x0B, 437, "Finnish" },
    { 0x0D, 437, "French (primary)" },
    { 0x0E, 850, "French (secondary)" },
    { 0x0F, 437, "German (primary)" },
    { 0x10, 850, "German (secondary)" },
    { 0x11, 437, "Italian (primary)" },
    { 0x12, 850, "Italian (secondary)" },
    { 0x13, 932, "Japanese Shift-JIS" },
    { 0x14, 850, "Spanish (secondary)" },
    { 0x15, 437, "Swedish (primary)" },
    { 0x16, 850, "Swedish (secondary)" },
    { 0x17, 865, "Norwegian" },
    { 0x18, 437, "Spanish (primary)" },
    { 0x19, 437, "UK (primary)" },
    { 0x1A, 850, "UK (secondary)" },
    { 0x1B, 437, "US (primary)" },
    { 0x1C, 863, "French Canadian (primary)" },
    { 0x1D, 850, "French Canadian (secondary)" },
    { 0x1F, 852, "Czech (primary)" },
    { 0x20, 867, "Czech (secondary)" },
    { 0x22, 852, "Hungarian" },
    { 0x23, 852, "Polish" },
    { 0x24, 860, "Portuguese (primary)" },
    { 0x25, 850, "Portuguese (secondary)" },
    { 0x26, 866, "Russian" },
    { 0x37, 850, "US (secondary)" },
    { 0x40, 852, "Romanian" },
    { 0x4D, 936, "Chinese" },
    { 0x4E, 949, "Korean" },
    { 0x4F, 950, "Taiwanese" },
    { 0x50, 874, "Thai" },
    { 0x57, 1252, "ANSI" },
    { 0x58, 1252, "Western European ANSI" },
    { 0x59, 1252, "Spanish ANSI" },
    { 0x64, 852, "Eastern European MS-DOS " },
    { 0x65, 866, "Russian MS-DOS" },
    { 0x66, 865, "Nordic MS-DOS" },
    { 0x67, 861, "Icelandic MS-DOS" },
    { 0x68, 895, "Kamenicky (Czech) MS-DOS" },
    { 0x69, 620, "Mazovia (Polish) MS-DOS" },
    { 0x6A, 737, "Greek MS-DOS (437G)" },
    { 0x6B, 857, "Turkish MS-DOS" },
    { 0x6C, 863, "French-Canadian MS-DOS" },
    { 0x78, 950, "Taiwan Big 5" },
    { 0x79, 949, "Hangul(Wansung)" },
    { 0x7A, 936, "PRC GBK" },
    { 0x7B, 932, "Japanese Shift-JIS" },
    { 0x7C, 874, "Thai Windows/MS-DOS" },
    { 0x86, 737, "Greek (secondary)" },
    { 0x87, 852, "Slovene" },
    { 0x88, 857, "Turkish" },
    { 0x96, 10007, "Russian Macintosh" },
    { 0x97, 10029, "Macintosh EE" },
    { 0x98, 10006, "Greek Macintosh" },
    { 0xC8, 1250, "Eastern European Windows" },
    { 0xC9, 1251, "Russian Windows" },
    { 0xCA, 1254, "Turkish Windows" },
    { 0xCB, 1253, "Greek Windows" },
    { 0xCC, 1257, "Baltic Windows" },
};

// Linear search; an id the table does not list, such as 0x05, gives null.
const DbfLanguageDriver *dbfLanguageDriver(quint8 id)
{
    for (const DbfLanguageDriver &driver : kDbfLanguageDrivers) {
        if (driver.id == id)
            return &driver;
    }
    return nullptr;
}

} // namespace

// Stands for an unknown language driver: codecForCodePage() answers 0 with null, and text is then
// decoded with the local 8-bit codec.
const quint16 DbfFile::m_DefaultCodePage = 0;

DbfFile::DbfFile(QObject *parent)
    : QObject(parent)
{ }

DbfFile::~DbfFile()
{
    close();
}

// True means that the file could be opened, not that it holds a table: an empty file gives a
// header of zeros, no fields and no records. A refused permission is logged, and the result still
// depends on opening the file.
bool DbfFile::open(const QString &path)
{
    if (!PermissionUtility::requestPermission(PermissionUtility::READ_EXTERNAL_STORAGE, path)) {
        SqlUtility::info(this,
            { QStringLiteral("bool DbfFile::open(const QString&)"),
                QStringLiteral("PermissionUtility::READ_EXTERNAL_STORAGE"), QStringLiteral(" false") });
    }
    // Closing first also drops the old fields, so none of them remain if the new path fails to
    // open.
    close();
    m_File.setFileName(path);
    if (!m_File.open(QIODevice::ReadOnly))
        return false;
    readHeader();
    return true;
}

void DbfFile::close()
{
    m_Fields.clear();
    m_File.close();
}

void DbfFile::readHeader()
{
    m_File.seek(0);
    QByteArray header = m_File.read(32);
    // Values whose bytes are missing read as 0.
    header.append(QByteArray(32 - header.size(), '\0'));
    const uchar *bytes = reinterpret_cast<const uchar *>(header.constData());
    m_Version = bytes[0];
    m_UpdateYear = bytes[1];
    m_UpdateMonth = bytes[2];
    m_UpdateDay = bytes[3];
    // The numbers are little-endian in the file whatever the platform: the bytes E8 03 00 00 give
    // 1000 records.
    m_RecordCount = qFromLittleEndian<qint32>(bytes + 4);
    m_HeaderLength = qFromLittleEndian<quint16>(bytes + 8);
    m_RecordLength = qFromLittleEndian<quint16>(bytes + 10);
    m_LanguageDriver = bytes[29];
    m_CodePage = cpidCodePage(m_LanguageDriver);
    m_Codec = codecForCodePage(m_CodePage);

    m_Fields.clear();
    // Byte 0 of a record is its deletion flag, so the first field starts at 1. Fields of lengths
    // 10, 8 and 1 get the offsets 1, 11 and 19.
    qint32 offset = 1;
    // Without a terminator the descriptors end where the header or the file ends.
    for (qint64 position = 32; position + 32 <= m_HeaderLength; position += 32) {
        // A header length of 97 has room for two descriptors, at 32 and 64; the byte left at 96 is
        // too little for a third.
        DbfField field;
        if (!m_File.seek(position) || !field.read(m_File, m_Codec))
            break;
        field.m_Offset = offset;
        offset += field.m_Length;
        m_Fields.append(field);
    }
    emit fieldsChanged();
    seekRecord(0);
}

// The operands are widened before the multiplication, since a large table passes the range of a
// 32-bit int. With a 97-byte header and 50-byte records, record 3 starts at 97 + 3 * 50 = 247.
qint64 DbfFile::recordOffset(int index) const
{
    return qint64(m_HeaderLength) + qint64(index) * qint64(m_RecordLength);
}

bool DbfFile::seekRecord(int index)
{
    return m_File.seek(recordOffset(index));
}

// Takes the smaller of the header's count and the whole records that fit in the file. With a
// 97-byte header and 50-byte records, a file of 1000 bytes holds 903 / 50 = 18 records, even if
// the header claims 20. The record length is tested for zero first because it is the divisor.
int DbfFile::availableRecordCount() const
{
    // A record holds its deletion flag at least.
    if (!m_File.isOpen() || m_RecordCount <= 0 || m_RecordLength == 0)
        return 0;
    const qint64 bytes = m_File.size() - m_HeaderLength;
    if (bytes <= 0)
        return 0;
    return int(qMin<qint64>(m_RecordCount, bytes / m_RecordLength));
}

QString DbfFile::decode(const char *data, int size) const
{
    return m_Codec ? m_Codec->toUnicode(data, size) : QString::fromLocal8Bit(data, size);
}

quint16 DbfFile::cpidCodePage(quint8 id)
{
    const DbfLanguageDriver *driver = dbfLanguageDriver(id);
    return driver ? driver->codePage : m_DefaultCodePage;
}

// The text belongs to the static table, so callers must not free it; an unknown id gives null.
const char *DbfFile::cpidDescription(quint8 id)
{
    const DbfLanguageDriver *driver = dbfLanguageDriver(id);
    return driver ? driver->description : nullptr;
}

// The pages named one by one do not follow the two numeric patterns below, which build
// windows-1252 from 1252 and IBM850 from 850. Numbers that match no rule, such as 895 or 10007,
// give null, so callers must be ready for it even with a known language driver.
QTextCodec *DbfFile::codecForCodePage(int codePage)
{
    switch (codePage) {
    case 0:
        return nullptr;
    case 932:
        return QTextCodec::codecForName("Shift_JIS");
    case 936:
        return QTextCodec::codecForName("GBK");
    case 949:
        return QTextCodec::codecForName("windows-949");
    case 950:
        return QTextCodec::codecForName("Big5");
    case 10000:
        return QTextCodec::codecForName("macintosh");
    default:
        break;
    }
    if (codePage == 874 || (codePage >= 1250 && codePage <= 1258))
        return QTextCodec::codecForName(QByteArray("windows-") + QByteArray::number(codePage));
    if (codePage >= 437 && codePage <= 869)
        return QTextCodec::codecForName(QByteArray("IBM") + QByteArray::number(codePage));
    return nullptr;
}
