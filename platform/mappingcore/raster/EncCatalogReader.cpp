/*
 * Parses ISO 8211 files held in memory, either to list the files a chart catalogue names or to
 * check the object class numbers in a chart cell. Both tasks take the same path:
 * iso8211Definitions reads the first record into labels and formats by field tag and reports where
 * the data records start, iso8211DataRecords splits the rest and passes each record to a lambda,
 * and iso8211Values turns a field's bytes into values by label. The definitions must be read
 * first, because the data records carry values without labels. Failures come back as false with a
 * text in error.
 */
#include "EncCatalogReader.h"

#include <QHash>
#include <QList>

#include <cmath>
#include <limits>

namespace QGVImpl {

namespace {

// The unit terminator ends a subfield that has no fixed width; the field terminator ends a whole
// field and also the record's directory.
constexpr char iso8211UnitTerminator = '\x1f';
constexpr char iso8211FieldTerminator = '\x1e';

// One subfield's format: a type letter and a width in bytes (0: up to the unit terminator).
struct Iso8211Format
{
    // The letter of the format control, except that b1n and b2n are kept as 'u' and 's', which
    // iso8211Values decodes as numbers.
    char type = 'A';
    int width = 0;
    bool binary = false;
};

// Labels and formats belong together by index; where one list is longer, iso8211Values ignores its
// surplus.
struct Iso8211FieldDefinition
{
    QList<QByteArray> labels;
    QVector<Iso8211Format> formats;
};

// Reads an unsigned decimal number of fixed width. A sign or any other character fails, so a
// result is never negative, and value is written only on success.
bool iso8211Number(const QByteArray &bytes, int from, int length, int *value)
{
    // Nine digits fit an int; no count or width of a catalogue needs more.
    if (from < 0 || length <= 0 || length > 9 || from + length > bytes.size())
        return false;
    int result = 0;
    for (int i = from; i < from + length; ++i) {
        const char c = bytes.at(i);
        // Spaces are padding only while the number is still 0: "   42" gives 42, "4 2" is refused
        // and a blank field gives 0.
        if (c == ' ' && result == 0)
            continue;
        if (c < '0' || c > '9')
            return false;
        result = result * 10 + (c - '0');
    }
    *value = result;
    return true;
}

// "(A(2),I(10),3A,A(3),4R,2A)": the formats in order, repeat counts expanded. Groups in parentheses
// (repeating fields) are expanded the same way; false for anything else.
bool iso8211Formats(const QByteArray &text, QVector<Iso8211Format> *formats, int depth = 0)
{
    // Each nested group recurses once, so this bounds the recursion that a text full of
    // parentheses can cause.
    if (depth > 4)
        return false;
    QByteArray body = text.trimmed();
    if (body.startsWith('(') && body.endsWith(')'))
        body = body.mid(1, body.size() - 2);
    // Split at the top-level commas.
    QList<QByteArray> items;
    // Commas inside parentheses stay in their item: "A(2),2(I,R)" splits into "A(2)" and "2(I,R)",
    // and the second is taken apart by the recursive call.
    int level = 0;
    QByteArray current;
    for (char c : qAsConst(body)) {
        if (c == '(')
            ++level;
        else if (c == ')')
            --level;
        // A closing parenthesis before its opening one is refused here, even if a later one would
        // even out the count.
        if (level < 0)
            return false;
        if (c == ',' && level == 0) {
            items.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (level != 0)
        return false;
    items.append(current);
    for (QByteArray item : qAsConst(items)) {
        item = item.trimmed();
        if (item.isEmpty())
            continue;
        int repeat = 0;
        int i = 0;
        // The bound on repeat ends the loop before the int can overflow: "99999" stops at 9999,
        // which is then refused.
        while (i < item.size() && item.at(i) >= '0' && item.at(i) <= '9' && repeat < 1000)
            repeat = repeat * 10 + (item.at(i++) - '0');
        // A missing count, and a count of 0, mean once.
        repeat = qMax(repeat, 1);
        if (repeat >= 1000)
            return false;
        const QByteArray rest = item.mid(i);
        QVector<Iso8211Format> unit;
        if (rest.startsWith('(')) {
            // The group is expanded into unit first and then repeated as a whole, so 2(A,I) gives
            // A, I, A, I.
            if (!iso8211Formats(rest, &unit, depth + 1))
                return false;
        } else {
            Iso8211Format format;
            if (rest.isEmpty())
                return false;
            format.type = rest.at(0);
            if (format.type == 'b' || format.type == 'B') {
                // b1n / b2n: unsigned or signed binary integers of n bytes; B(n): n bits.
                format.binary = true;
                if (format.type == 'b') {
                    if (rest.size() != 3 || (rest.at(1) != '1' && rest.at(1) != '2') || rest.at(2) < '1'
                        || rest.at(2) > '8')
                        return false;
                    format.width = rest.at(2) - '0';
                    format.type = rest.at(1) == '1' ? 'u' : 's';
                } else {
                    int bits = 0;
                    // Dropping the letter and both parentheses leaves the digits: "B(40)" is read
                    // from index 2 for 2 characters, giving 40 bits or 5 bytes. Counts that are
                    // not whole bytes are refused, because iso8211Values advances by bytes.
                    if (rest.size() < 4 || !rest.endsWith(')')
                        || !iso8211Number(rest, 2, rest.size() - 3, &bits) || bits <= 0 || bits % 8 != 0
                        || bits > 8 * 4096)
                        return false;
                    format.width = bits / 8;
                }
            } else if (QByteArray("AIRSC").contains(format.type)) {
                // "A(12)" takes 12 bytes. A bare letter keeps width 0, which reads up to the next
                // terminator.
                if (rest.size() > 1) {
                    int width = 0;
                    if (rest.at(1) != '(' || !rest.endsWith(')')
                        || !iso8211Number(rest, 2, rest.size() - 3, &width) || width <= 0 || width > 65535)
                        return false;
                    format.width = width;
                }
            } else {
                return false;
            }
            unit.append(format);
        }
        // The limit is checked after each copy, and a group's unit has passed the same check in
        // its own call, so nested repeat counts cannot multiply without bound.
        for (int r = 0; r < repeat; ++r) {
            *formats += unit;
            if (formats->size() > 4096)
                return false;
        }
    }
    return true;
}

// One record's fields as pairs of tag and raw data, in directory order. A tag may occur more than
// once, so users loop over the list.
struct Iso8211Record
{
    QList<QPair<QByteArray, QByteArray>> fields;
};

// Splits one record at offset; false with the reason when its leader or directory is broken.
bool iso8211Record(const QByteArray &bytes, int offset, Iso8211Record *record, int *length, QString *error)
{
    // The leader takes 24 bytes. Its first five digits are the record's length, and those at byte
    // 12 are the base, where the directory ends and the field data begins.
    int recordLength = 0, base = 0;
    if (offset + 24 > bytes.size() || !iso8211Number(bytes, offset, 5, &recordLength)
        || !iso8211Number(bytes, offset + 12, 5, &base)) {
        *error = QStringLiteral("broken record leader at byte %1").arg(offset);
        return false;
    }
    // Everything after this relies on these bounds: the record lies within bytes, and the base
    // lies within the record.
    if (recordLength < 24 || offset + recordLength > bytes.size() || base < 24 || base > recordLength) {
        *error = QStringLiteral("record at byte %1 leaves the file").arg(offset);
        return false;
    }
    int sizeLength = 0, sizePosition = 0, sizeTag = 0;
    if (!iso8211Number(bytes, offset + 20, 1, &sizeLength)
        || !iso8211Number(bytes, offset + 21, 1, &sizePosition)
        || !iso8211Number(bytes, offset + 23, 1, &sizeTag) || sizeLength <= 0 || sizePosition <= 0
        || sizeTag <= 0) {
        *error = QStringLiteral("broken entry map at byte %1").arg(offset);
        return false;
    }
    // The entry map gives the widths of the parts of a directory entry. With a tag of 4, a length
    // of 3 and a position of 4, an entry takes 11 bytes, and "CATD1230045" means field CATD, 123
    // bytes long, at position 45.
    const int entrySize = sizeLength + sizePosition + sizeTag;
    record->fields.clear();
    // The byte just before the base is the directory's terminator, so no entry starts there.
    for (int entry = offset + 24; entry < offset + base - 1; entry += entrySize) {
        if (bytes.at(entry) == iso8211FieldTerminator)
            break;
        int fieldLength = 0, fieldPosition = 0;
        if (entry + entrySize > offset + base
            || !iso8211Number(bytes, entry + sizeTag, sizeLength, &fieldLength)
            || !iso8211Number(bytes, entry + sizeTag + sizeLength, sizePosition, &fieldPosition)) {
            *error = QStringLiteral("broken directory at byte %1").arg(entry);
            return false;
        }
        // Positions count from the base, not from the start of the record.
        const int start = offset + base + fieldPosition;
        if (fieldLength < 0 || start + fieldLength > offset + recordLength) {
            *error = QStringLiteral("field leaves its record at byte %1").arg(entry);
            return false;
        }
        record->fields.append({ bytes.mid(entry, sizeTag), bytes.mid(start, fieldLength) });
    }
    *length = recordLength;
    return true;
}

// The subfield values of one field's data, by label; repeating fields keep their first values.
QHash<QByteArray, QByteArray> iso8211Values(const Iso8211FieldDefinition &definition, const QByteArray &data)
{
    QHash<QByteArray, QByteArray> values;
    int at = 0;
    for (int i = 0; i < definition.labels.size() && i < definition.formats.size(); ++i) {
        const Iso8211Format &format = definition.formats.at(i);
        QByteArray value;
        // A fixed width is followed directly by the next value, while an open one also uses up its
        // terminator. When the data ends early, mid returns what is left, so the remaining values
        // are short or empty.
        if (format.width > 0) {
            value = data.mid(at, format.width);
            at += format.width;
        } else {
            int end = at;
            while (end < data.size() && data.at(end) != iso8211UnitTerminator
                && data.at(end) != iso8211FieldTerminator)
                ++end;
            value = data.mid(at, end - at);
            at = end + 1;
        }
        if (format.type == 'u' || format.type == 's') {
            quint64 number = 0;
            // The lowest byte comes first, so the loop starts at the last one: the bytes 34 12
            // (hex) give 0x1234, or 4660.
            for (int b = value.size() - 1; b >= 0; --b)
                number = (number << 8) | quint8(value.at(b));
            qint64 signedNumber = qint64(number);
            // Extends the sign of values shorter than 8 bytes: one byte ff gives 255 - 256 = -1.
            // At 8 bytes the cast to qint64 has already done it.
            if (format.type == 's' && !value.isEmpty() && value.size() < 8
                && (number & (quint64(1) << (8 * value.size() - 1))))
                signedNumber -= qint64(quint64(1) << (8 * value.size()));
            // Numbers go back to decimal text, so that callers handle binary and text subfields
            // alike.
            value = format.type == 's' ? QByteArray::number(signedNumber) : QByteArray::number(number);
        }
        if (!values.contains(definition.labels.at(i)))
            values.insert(definition.labels.at(i), value);
    }
    return values;
}

QString encCatalogText(const QByteArray &value)
{
    return QString::fromLatin1(value).trimmed();
}

// The data descriptive record (the file's first): every field's labels and formats; false with the
// reason when it is broken. length is the record's length, where the data records start.
bool iso8211Definitions(const QByteArray &bytes, QHash<QByteArray, Iso8211FieldDefinition> *definitions,
    int *length, QString *error)
{
    if (bytes.size() < 24 || bytes.at(6) != 'L') {
        *error = QStringLiteral("not an ISO 8211 file");
        return false;
    }
    Iso8211Record record;
    if (!iso8211Record(bytes, 0, &record, length, error))
        return false;
    // Each field definition begins with control bytes whose count stands at byte 10 of the leader.
    // If that count is unreadable or above 64, 9 is used.
    int controlLength = 0;
    if (!iso8211Number(bytes, 10, 2, &controlLength) || controlLength > 64)
        controlLength = 9;
    for (const auto &field : qAsConst(record.fields)) {
        const QByteArray body = field.second.mid(controlLength);
        // The parts are the field's name, its labels and its format controls. A field with fewer
        // parts has no subfields to describe and gets no definition.
        const QList<QByteArray> parts = body.split(iso8211UnitTerminator);
        if (parts.size() < 3)
            continue;
        Iso8211FieldDefinition definition;
        QByteArray labels = parts.at(1);
        // The asterisk marks a repeating group and is no part of the first label; left in, it
        // would make the lookup by that label fail.
        if (labels.startsWith('*'))
            labels.remove(0, 1);
        definition.labels = labels.split('!');
        QByteArray format = parts.at(2);
        // The last part still carries the terminator of the whole field, which iso8211Formats
        // would refuse.
        if (format.endsWith(iso8211FieldTerminator))
            format.chop(1);
        if (!iso8211Formats(format, &definition.formats)) {
            *error = QStringLiteral("unreadable format controls of field %1")
                         .arg(QString::fromLatin1(field.first));
            return false;
        }
        definitions->insert(field.first, definition);
    }
    return true;
}

// Calls take(record) for every data record; false with the reason when one is broken or there are too many.
template<typename Take>
bool iso8211DataRecords(const QByteArray &bytes, int offset, int maximumRecords, const QString &tooMany,
    Take take, QString *error)
{
    Iso8211Record record;
    int records = 0;
    int length = 0;
    // iso8211Record accepts no length below 24, so offset grows in every round and the loop ends.
    for (; offset < bytes.size(); offset += length) {
        // Padding after the last record.
        if (bytes.size() - offset < 24 && bytes.mid(offset).trimmed().isEmpty())
            break;
        if (++records > maximumRecords) {
            *error = tooMany;
            return false;
        }
        if (!iso8211Record(bytes, offset, &record, &length, error))
            return false;
        // A take that returns false must set error itself, as this function adds no reason of its
        // own.
        if (!take(record))
            return false;
    }
    return true;
}

} // namespace

bool EncCatalogReader::read(const QByteArray &bytes, QVector<EncCatalogEntry> *entries, QString *error)
{
    if (bytes.size() > MaximumBytes) {
        *error = QStringLiteral("the catalogue is larger than this core reads");
        return false;
    }
    if (bytes.size() < 24 || bytes.at(6) != 'L') {
        *error = QStringLiteral("not an ISO 8211 catalogue");
        return false;
    }
    QHash<QByteArray, Iso8211FieldDefinition> definitions;
    int length = 0;
    if (!iso8211Definitions(bytes, &definitions, &length, error))
        return false;
    const auto catd = definitions.constFind(QByteArrayLiteral("CATD"));
    if (catd == definitions.constEnd()) {
        *error = QStringLiteral("the catalogue defines no CATD field");
        return false;
    }
    // Filled apart from entries, so that a catalogue that breaks halfway leaves the caller's list
    // as it was.
    QVector<EncCatalogEntry> result;
    const auto takeEntries = [&](const Iso8211Record &record) {
        for (const auto &field : qAsConst(record.fields)) {
            if (field.first != "CATD")
                continue;
            const QHash<QByteArray, QByteArray> values = iso8211Values(*catd, field.second);
            EncCatalogEntry entry;
            entry.file = encCatalogText(values.value("FILE")).replace(QLatin1Char('\\'), QLatin1Char('/'));
            entry.longName = encCatalogText(values.value("LFIL"));
            entry.volume = encCatalogText(values.value("VOLM"));
            entry.implementation = encCatalogText(values.value("IMPL"));
            entry.comment = encCatalogText(values.value("COMT"));
            bool ok[4] = {};
            const double bounds[4] = { values.value("SLAT").trimmed().toDouble(&ok[0]),
                values.value("WLON").trimmed().toDouble(&ok[1]),
                values.value("NLAT").trimmed().toDouble(&ok[2]),
                values.value("ELON").trimmed().toDouble(&ok[3]) };
            entry.hasBounds = ok[0] && ok[1] && ok[2] && ok[3] && std::isfinite(bounds[0])
                && std::isfinite(bounds[1]) && std::isfinite(bounds[2]) && std::isfinite(bounds[3]);
            if (entry.hasBounds) {
                entry.south = bounds[0];
                entry.west = bounds[1];
                entry.north = bounds[2];
                entry.east = bounds[3];
            }
            if (!entry.file.isEmpty())
                result.append(entry);
        }
        return true;
    };
    if (!iso8211DataRecords(bytes, length, MaximumRecords,
            QStringLiteral("the catalogue has too many records"), takeEntries, error))
        return false;
    *entries = result;
    return true;
}

bool EncCatalogReader::checkCellClasses(const QByteArray &bytes, QString *error)
{
    QHash<QByteArray, Iso8211FieldDefinition> definitions;
    int length = 0;
    if (!iso8211Definitions(bytes, &definitions, &length, error))
        return false;
    const auto frid = definitions.constFind(QByteArrayLiteral("FRID"));
    // A file that defines no FRID field names no object classes, so there is nothing to refuse.
    if (frid == definitions.constEnd())
        return true;
    const auto checkClass = [&](const Iso8211Record &record) {
        for (const auto &field : record.fields) {
            if (field.first != "FRID")
                continue;
            // Read as the driver reads it: a binary number, or the leading digits of a text.
            const QByteArray text = iso8211Values(*frid, field.second).value("OBJL").trimmed();
            // The loop stops once the number passes 65535, so a long row of digits cannot
            // overflow. "12AB" gives 12, an empty text gives 0 and passes, and "-5" gives -5 and
            // is refused.
            qint64 number = 0;
            int at = text.startsWith('-') || text.startsWith('+') ? 1 : 0;
            for (; at < text.size() && text.at(at) >= '0' && text.at(at) <= '9' && number <= 65535; ++at)
                number = number * 10 + (text.at(at) - '0');
            if (text.startsWith('-') && number > 0)
                number = -number;
            if (number < 0 || number > 65535) {
                *error = QStringLiteral("the chart cell names object class %1, outside 0-65535")
                             .arg(QString::fromLatin1(text.left(20)));
                return false;
            }
        }
        return true;
    };
    // Every record takes at least 24 bytes, so a byte array sized by an int cannot hold this many,
    // and the text for too many records is never used.
    return iso8211DataRecords(bytes, length, std::numeric_limits<int>::max(), QString(), checkClass, error);
}

} // namespace QGVImpl
