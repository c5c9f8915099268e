/*
 * Loads the raw bytes of one record and converts slices of them to typed values. read() fills the
 * buffer and sets the valid flag; fieldData() and fieldSize() cut out a field by its descriptor's
 * offset and length, and the typed getters build on those two. Content that cannot be parsed gives
 * a fallback rather than an error: NaN for reals, 0 for integers, false for logicals and an
 * invalid date.
 */
#include "DbfRecord.h"

#include "DbfFile.h"
#include "SqlLogging.h"

#include <cmath>

DbfRecord::DbfRecord(DbfFile &file)
    : m_File(file)
{ }

// The bytes stay in the buffer; the cleared flag alone keeps the getters from using them.
void DbfRecord::clear()
{
    m_RecordNumber = -1;
    m_Valid = false;
}

// The index is checked against the header's count, which may exceed what the file holds; a record
// beyond the end is caught by the short read below. After a failure m_RecordNumber still names the
// last record that was read.
bool DbfRecord::read(int index)
{
    if (index < 0 || index >= m_File.m_RecordCount) {
        qCCritical(SQL_DBF) << "bool DbfRecord::read(int)"
                            << "Invalid record number:" << index;
        m_Valid = false;
        return false;
    }
    const int length = m_File.m_RecordLength;
    m_Data.resize(length);
    const qint64 got = m_File.m_File.readAt(m_File.recordOffset(index), m_Data.data(), length);
    if (got < length) {
        // The lower bound of 0 guards resize() against a negative count.
        m_Data.resize(int(qMax<qint64>(got, 0)));
        qCCritical(SQL_DBF) << "bool DbfRecord::read(int)"
                            << "Error reading record:" << index;
        m_Valid = false;
        return false;
    }
    m_RecordNumber = index;
    m_Valid = true;
    return true;
}

bool DbfRecord::isDeleted() const
{
    return m_Valid && !m_Data.isEmpty() && m_Data.at(0) == '*';
}

const char *DbfRecord::fieldData(int i) const
{
    if (!m_Valid || i < 0 || i >= m_File.m_Fields.size())
        return nullptr;
    // The offset comes from the descriptors and the buffer size from the header's record length,
    // and the two need not agree.
    const int offset = m_File.m_Fields.at(i).m_Offset;
    return offset < m_Data.size() ? m_Data.constData() + offset : nullptr;
}

int DbfRecord::fieldSize(int i) const
{
    if (!fieldData(i))
        return 0;
    const DbfField &field = m_File.m_Fields.at(i);
    // In a 50-byte record, a field of length 10 at offset 45 has only 5 bytes. The difference is
    // positive because fieldData() has already refused an offset past the end.
    return qMin(int(field.m_Length), m_Data.size() - field.m_Offset);
}

// Only trailing whitespace is trimmed, as leading spaces belong to the text. Trimming follows
// decoding so that it works on characters, not on single bytes of a multi-byte code page.
QString DbfRecord::fieldString(int i, bool trim) const
{
    const char *data = fieldData(i);
    if (!data)
        return QString();
    QString text = m_File.decode(data, fieldSize(i));
    if (trim) {
        int end = text.size();
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        text.truncate(end);
    }
    return text;
}

bool DbfRecord::fieldLogical(int i) const
{
    const char *data = fieldData(i);
    if (!data || fieldSize(i) < 1)
        return false;
    switch (data[0]) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
    case '1':
        return true;
    default:
        return false;
    }
}

// Numbers and dates are ASCII in every code page the table knows: they are read from the bytes.
QByteArray DbfRecord::trimmedBytes(int i) const
{
    const char *data = fieldData(i);
    return data ? QByteArray(data, fieldSize(i)).trimmed() : QByteArray();
}

// A blank field does not parse either, so NaN keeps it apart from a stored 0.
double DbfRecord::fieldDouble(int i) const
{
    bool ok = false;
    const double value = trimmedBytes(i).toDouble(&ok);
    return ok ? value : std::nan("");
}

// The whole text must be an integer: "12.5" gives 0, as does a blank field.
qint64 DbfRecord::fieldInt(int i) const
{
    bool ok = false;
    const qint64 value = trimmedBytes(i).toLongLong(&ok);
    return ok ? value : 0;
}

QDate DbfRecord::fieldDate(int i) const
{
    const QByteArray text = trimmedBytes(i);
    if (text.isEmpty())
        return QDate();
    // Cuts "19991231" into 1999, 12 and 31. A part that is missing or not a number becomes 0,
    // which makes the whole date invalid.
    const auto number = [&text](int from, int length) {
        bool ok = false;
        const int value = text.mid(from, length).toInt(&ok);
        return ok ? value : 0;
    };
    QDate date;
    date.setDate(number(0, 4), number(4, 2), number(6, 2));
    return date;
}

// A field without bytes counts as null too: its size is 0, so the loop never touches the null
// pointer.
bool DbfRecord::isFieldNull(int i) const
{
    const char *data = fieldData(i);
    const int size = fieldSize(i);
    for (int b = 0; b < size; ++b) {
        if (data[b] != ' ')
            return false;
    }
    return true;
}

QVariant DbfRecord::value(int i) const
{
    if (i < 0 || i >= m_File.m_Fields.size())
        return QVariant();
    const DbfField &field = m_File.m_Fields.at(i);
    if (!m_Valid)
        return field.m_FieldType == DbfField::FieldCharacter ? QVariant(QString(QLatin1String("")))
                                                             : QVariant();
    switch (field.m_FieldType) {
    case DbfField::FieldCharacter: {
        // Never null: a blank field is empty text.
        const QString text = fieldString(i, true);
        return text.isNull() ? QString(QLatin1String("")) : text;
    }
    // A blank real is returned as a NaN double, not as a null variant.
    case DbfField::FieldNumeric:
        if (field.isReal())
            return fieldDouble(i);
        return QVariant(fieldInt(i));
    case DbfField::FieldLogical:
        return fieldLogical(i);
    case DbfField::FieldDate:
        return fieldDate(i);
    case DbfField::FieldNull:
        break;
    }
    return QVariant();
}
