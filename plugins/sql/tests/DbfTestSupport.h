#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>

// Builds dBASE files byte by byte, so that tests can make the oddities writers do not: deleted
// records, language drivers, short records, a missing terminator.
namespace DbfTest {

struct Field
{
    QByteArray name;
    char type;
    int length;
    int decimals = 0;
};

struct Options
{
    quint8 languageDriver = 0;
    bool terminator = true;
    // -1: the number of records given.
    qint32 recordCount = -1;
    // -1: the header's true length.
    int headerLength = -1;
    int recordLength = -1;
};

inline QByteArray le32(qint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(value, bytes.data());
    return bytes;
}

inline QByteArray le16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToLittleEndian<quint16>(value, bytes.data());
    return bytes;
}

// A record is its deletion flag ('*' or ' ') followed by the fields' bytes, each padded or cut to length.
inline QByteArray record(const QList<Field> &fields, const QList<QByteArray> &values, char flag = ' ')
{
    QByteArray bytes(1, flag);
    for (int i = 0; i < fields.size(); ++i) {
        QByteArray value = i < values.size() ? values.at(i) : QByteArray();
        if (value.size() < fields.at(i).length) {
            // Numbers to the right, text to the left, as writers do.
            const QByteArray pad(fields.at(i).length - value.size(), ' ');
            value = fields.at(i).type == 'N' || fields.at(i).type == 'F' ? pad + value : value + pad;
        }
        bytes += value.left(fields.at(i).length);
    }
    return bytes;
}

inline QByteArray file(
    const QList<Field> &fields, const QList<QByteArray> &records, const Options &options = {})
{
    int recordLength = 1;
    for (const Field &field : fields)
        recordLength += field.length;
    const int headerLength = 32 + 32 * fields.size() + (options.terminator ? 1 : 0);
    QByteArray bytes;
    bytes += char(0x03);
    bytes += char(124);
    bytes += char(12);
    bytes += char(15);
    bytes += le32(options.recordCount >= 0 ? options.recordCount : records.size());
    bytes += le16(quint16(options.headerLength >= 0 ? options.headerLength : headerLength));
    bytes += le16(quint16(options.recordLength >= 0 ? options.recordLength : recordLength));
    bytes += QByteArray(17, '\0');
    bytes += char(options.languageDriver);
    bytes += QByteArray(2, '\0');
    for (const Field &field : fields) {
        QByteArray descriptor = field.name.leftJustified(11, '\0', true);
        descriptor += field.type;
        descriptor += QByteArray(4, '\0');
        descriptor += char(field.length);
        descriptor += char(field.decimals);
        descriptor += QByteArray(14, '\0');
        bytes += descriptor;
    }
    if (options.terminator)
        bytes += char(0x0D);
    for (const QByteArray &record : records)
        bytes += record;
    bytes += char(0x1A);
    return bytes;
}

} // namespace DbfTest
