/*
 * Exercises BinaryData, a byte buffer that is read and written as typed numbers, base64 or encoded
 * text. Many of the tests are table driven: a slot ending in _data adds columns and rows, and Qt
 * Test runs the slot of the same base name once per row, where QFETCH picks the values up by
 * column name and type. Signal spies are attached once the starting bytes are in place, so the
 * expected counts of dataChanged and sizeChanged belong to the contract just as the bytes do. No
 * object is shared between tests, so their order does not matter.
 */
#include "BinaryData.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <limits>

Q_DECLARE_METATYPE(BinaryData::Type)

namespace {

// Two digits make one byte, written in memory order: "0102" puts 01 at offset 0 and 02 at offset
// 1, whatever the byte order of the host.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Gives the eight bytes of the value as they lie in memory, so the expectation follows the host
// instead of a hard-coded pattern. QByteArray copies them, so the result outlives the parameter.
QByteArray hostDouble(double value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
}

// The parameter has to stay a float: with a double, sizeof would give eight bytes and a TypeSingle
// row would no longer match.
QByteArray hostFloat(float value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
}

} // namespace

class TestBinaryData : public QObject
{
    Q_OBJECT

private slots:
    void newObjectIsNull()
    {
        BinaryData data;
        QVERIFY(data.isNull());
        // A fresh object is null and empty at once; setBase64() with real bytes later ends both
        // states, while clear() brings the null state back.
        QVERIFY(data.isEmpty());
        QCOMPARE(data.size(), 0);
        QCOMPARE(data.base64(), QString());
        QCOMPARE(data.textEncoding(), BinaryData::TextEncodingUtf8);
        // Pins the platform order to little-endian. Expected bytes elsewhere, such as 61006200 for
        // UTF-16 "ab", are spelled out for that order and would fail on another host.
        QCOMPARE(int(BinaryData::PlatformByteOrder), int(BinaryData::LittleEndian));
    }

    void typeWidthsMatchMetaTypes()
    {
        const QList<int> types = { BinaryData::TypeUInt8, BinaryData::TypeInt8, BinaryData::TypeUInt16,
            BinaryData::TypeInt16, BinaryData::TypeUInt32, BinaryData::TypeInt32, BinaryData::TypeUInt64,
            BinaryData::TypeInt64, BinaryData::TypeSingle, BinaryData::TypeDouble };
        // The same number goes to both functions, so this holds only while each enumerator is also
        // the QMetaType id of a type with the same width. Renumbering the enum would break it.
        for (int type : types)
            QCOMPARE(BinaryData::typeWidth(type), QMetaType::sizeOf(type));
    }

    void dataAt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("byteOrder");
        // A QVariant lets rows give an int or a double. Both are turned into a double before the
        // comparison, which is why values beyond the int range are written with a decimal point.
        QTest::addColumn<QVariant>("expected");

        const int le = BinaryData::LittleEndian;
        const int be = BinaryData::BigEndian;
        QTest::newRow("uint8 ff") << hex("ff") << 0 << int(BinaryData::TypeUInt8) << le << QVariant(255);
        QTest::newRow("int8 ff") << hex("ff") << 0 << int(BinaryData::TypeInt8) << le << QVariant(-1);
        // The first byte is the low one: 0x01 + 0x02 * 256 = 513.
        QTest::newRow("uint16 0102 little-endian")
            << hex("0102") << 0 << int(BinaryData::TypeUInt16) << le << QVariant(513);
        // The same two bytes with the high one first: 0x01 * 256 + 0x02 = 258.
        QTest::newRow("uint16 0102 big-endian")
            << hex("0102") << 0 << int(BinaryData::TypeUInt16) << be << QVariant(258);
        // 7 is neither order, and the result is the big-endian 258, so an invalid order is not
        // refused.
        QTest::newRow("any order but 1 reads big-endian")
            << hex("0102") << 0 << int(BinaryData::TypeUInt16) << 7 << QVariant(258);
        QTest::newRow("int16 fffe big-endian")
            << hex("fffe") << 0 << int(BinaryData::TypeInt16) << be << QVariant(-2);
        // Reading starts at byte 1, so ff and 01 are used: 255 + 1 * 256 = 511. The bytes on
        // either side must not leak in.
        QTest::newRow("uint16 at an offset")
            << hex("00ff0100") << 1 << int(BinaryData::TypeUInt16) << le << QVariant(511);
        // Together with the int32 row below this shows that the type alone decides the sign: the
        // same four bytes give 4294967295 or -1.
        QTest::newRow("uint32 all ones")
            << hex("ffffffff") << 0 << int(BinaryData::TypeUInt32) << le << QVariant(4294967295.0);
        QTest::newRow("int32 all ones")
            << hex("ffffffff") << 0 << int(BinaryData::TypeInt32) << le << QVariant(-1);
        QTest::newRow("int32 big-endian")
            << hex("00010203") << 0 << int(BinaryData::TypeInt32) << be << QVariant(0x010203);
        // The set bit is in the sixth byte, index 5, which weighs 2^(5 * 8) = 2^40. A read cut
        // down to 32 bits would give 0.
        QTest::newRow("uint64 2^40 little-endian")
            << hex("0000000000010000") << 0 << int(BinaryData::TypeUInt64) << le << QVariant(1099511627776.0);
        QTest::newRow("int64 -2 big-endian")
            << hex("fffffffffffffffe") << 0 << int(BinaryData::TypeInt64) << be << QVariant(-2.0);
        // The bytes are in host order although big-endian is asked for. Getting 1.5 back shows
        // that the order argument has no effect on floating-point types.
        QTest::newRow("single ignores big-endian")
            << hostFloat(1.5f) << 0 << int(BinaryData::TypeSingle) << be << QVariant(1.5);
        QTest::newRow("double ignores big-endian")
            << hostDouble(-0.25) << 0 << int(BinaryData::TypeDouble) << be << QVariant(-0.25);
    }

    void dataAt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, offset);
        QFETCH(int, type);
        QFETCH(int, byteOrder);
        QFETCH(QVariant, expected);

        const BinaryData data(bytes);
        const QJSValue value = data.dataAt(offset, type, byteOrder);
        // Checked before the value, because toNumber() also turns an undefined result into a
        // number, NaN, and the failure would then be harder to read.
        QVERIFY(value.isNumber());
        QCOMPARE(value.toNumber(), expected.toDouble());
    }

    void dataAtOutsideIsUndefinedWithWarning_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("warning");

        // A fragment of the message is enough, since the pattern built from it may match anywhere
        // in the warning.
        const QString outside = QStringLiteral("are outside the");
        // Two bytes from offset 1 would need bytes 1 and 2, but the data ends with byte 1. The
        // start being valid is not enough.
        QTest::newRow("uint16 one byte short") << hex("0102") << 1 << int(BinaryData::TypeUInt16) << outside;
        QTest::newRow("offset at the end") << hex("0102") << 2 << int(BinaryData::TypeUInt8) << outside;
        QTest::newRow("negative offset") << hex("0102") << -1 << int(BinaryData::TypeUInt8) << outside;
        QTest::newRow("empty data") << QByteArray() << 0 << int(BinaryData::TypeUInt8) << outside;
        QTest::newRow("double past the end")
            << hex("00000000") << 0 << int(BinaryData::TypeDouble) << outside;
        // The largest int plus a width of 8 does not fit an int, so a bounds check that adds the
        // two in int arithmetic would overflow. The row expects a plain refusal.
        QTest::newRow("offset near the int limit")
            << hex("0102") << std::numeric_limits<int>::max() << int(BinaryData::TypeInt64) << outside;
        // Offset 0 is valid here, so the type is what gets refused, with a warning of its own.
        QTest::newRow("unknown type") << hex("0102") << 0 << 99 << QStringLiteral("unsupported type");
    }

    void dataAtOutsideIsUndefinedWithWarning()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, offset);
        QFETCH(int, type);
        QFETCH(QString, warning);

        const BinaryData data(bytes);
        // Has to come before the call that warns. It also works as a check: the test fails if no
        // matching warning arrives. Escaping makes the text match literally.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
        QVERIFY(data.dataAt(offset, type).isUndefined());
    }

    void setDataAt_data()
    {
        QTest::addColumn<QJSValue>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("byteOrder");
        QTest::addColumn<QByteArray>("expected");

        const int le = BinaryData::LittleEndian;
        const int be = BinaryData::BigEndian;
        // 300 is 0x12c; the upper bits are dropped and 0x2c, or 44, is stored. Values out of range
        // are cut, not clamped or refused.
        QTest::newRow("uint8 keeps the low 8 bits")
            << QJSValue(300) << int(BinaryData::TypeUInt8) << le << hex("2c");
        QTest::newRow("int8 -1") << QJSValue(-1) << int(BinaryData::TypeInt8) << le << hex("ff");
        // 513 is 0x0201, so little-endian stores 01 then 02, and the big-endian row below stores
        // 02 then 01.
        QTest::newRow("uint16 513 little-endian")
            << QJSValue(513) << int(BinaryData::TypeUInt16) << le << hex("0102");
        QTest::newRow("uint16 513 big-endian")
            << QJSValue(513) << int(BinaryData::TypeUInt16) << be << hex("0201");
        QTest::newRow("int16 -2 big-endian")
            << QJSValue(-2) << int(BinaryData::TypeInt16) << be << hex("fffe");
        QTest::newRow("uint32 max") << QJSValue(4294967295.0) << int(BinaryData::TypeUInt32) << le
                                    << hex("ffffffff");
        QTest::newRow("int32 big-endian")
            << QJSValue(0x010203) << int(BinaryData::TypeInt32) << be << hex("00010203");
        QTest::newRow("int64 -1") << QJSValue(-1) << int(BinaryData::TypeInt64) << le
                                  << hex("ffffffffffffffff");
        // 5000000000 - 2^32 = 705032704, which is 0x2a05f200. Its bytes come low end first as 00
        // f2 05 2a, and the upper four bytes are zero because that 32-bit value is positive.
        QTest::newRow("int64 keeps only the 32-bit form of 5000000000")
            << QJSValue(5000000000.0) << int(BinaryData::TypeInt64) << le << hex("00f2052a00000000");
        // Text is converted to a number before it is stored: "258" becomes 0x0102, not the
        // characters of the string.
        QTest::newRow("numeric text")
            << QJSValue(QStringLiteral("258")) << int(BinaryData::TypeUInt16) << be << hex("0102");
        // Counterpart of the reading rows: big-endian is asked for, yet the bytes are expected in
        // host order.
        QTest::newRow("single in platform order")
            << QJSValue(1.5) << int(BinaryData::TypeSingle) << be << hostFloat(1.5f);
        QTest::newRow("double in platform order")
            << QJSValue(-0.25) << int(BinaryData::TypeDouble) << be << hostDouble(-0.25);
    }

    void setDataAt()
    {
        QFETCH(QJSValue, value);
        QFETCH(int, type);
        QFETCH(int, byteOrder);
        QFETCH(QByteArray, expected);

        BinaryData data;
        QSignalSpy dataSpy(&data, &BinaryData::dataChanged);
        QSignalSpy sizeSpy(&data, &BinaryData::sizeChanged);
        // Writing at index 0 of a null object makes it grow to the width of the type. The result
        // -1 also comes back for an unknown type, so the comparison of the bytes is what proves
        // the write.
        QCOMPARE(data.setDataAt(0, value, type, byteOrder), -1);
        QCOMPARE(data.byteArray(), expected);
        QCOMPARE(dataSpy.count(), 1);
        // One signal for the whole value, not one per byte added.
        QCOMPARE(sizeSpy.count(), 1);
    }

    void readBackInEitherOrder_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("byteOrder");

        // The row name carries the order, as rows with equal names could not be told apart in a
        // failure.
        for (int order : { int(BinaryData::LittleEndian), int(BinaryData::BigEndian) }) {
            const char *name = order == BinaryData::LittleEndian ? "little" : "big";
            QTest::addRow("int16 %s", name) << int(BinaryData::TypeInt16) << -12345.0 << order;
            // 4000000000 is above the int32 maximum of 2147483647, so treating the type as signed
            // anywhere on the way would show up as a negative number.
            QTest::addRow("uint32 %s", name) << int(BinaryData::TypeUInt32) << 4000000000.0 << order;
            // Stays within 32 bits on purpose, since a larger int64 would lose its upper part when
            // written. Being negative, it also checks that the sign is extended into the upper
            // four bytes.
            QTest::addRow("int64 %s", name) << int(BinaryData::TypeInt64) << -2000000000.0 << order;
            QTest::addRow("double %s", name) << int(BinaryData::TypeDouble) << 3.141592653589793 << order;
        }
    }

    void readBackInEitherOrder()
    {
        QFETCH(int, type);
        QFETCH(double, value);
        QFETCH(int, byteOrder);

        BinaryData data;
        // The offset of 3 on a null object forces padding and an unaligned position: an int16 ends
        // up at bytes 3 and 4, for a size of 5.
        data.setDataAt(3, QJSValue(value), type, byteOrder);
        QCOMPARE(data.size(), 3 + BinaryData::typeWidth(type));
        QCOMPARE(data.dataAt(3, type, byteOrder).toNumber(), value);
    }

    void doubleIsAlwaysPlatformOrder()
    {
        BinaryData data;
        data.setDataAt(0, QJSValue(2.5), BinaryData::TypeDouble, BinaryData::BigEndian);
        QCOMPARE(data.byteArray(), hostDouble(2.5));
        // Both orders are asked for in turn. If either swapped the bytes, one of the two reads
        // would not return 2.5.
        QCOMPARE(data.dataAt(0, BinaryData::TypeDouble, BinaryData::LittleEndian).toNumber(), 2.5);
        QCOMPARE(data.dataAt(0, BinaryData::TypeDouble, BinaryData::BigEndian).toNumber(), 2.5);
    }

    void setDataAtPastTheEndGrows()
    {
        BinaryData data(hex("01020304"));
        QSignalSpy dataSpy(&data, &BinaryData::dataChanged);
        QSignalSpy sizeSpy(&data, &BinaryData::sizeChanged);
        // The gap from byte 4 to byte 9 is filled with zeros and the value takes bytes 10 to 13,
        // which makes 14. The default order is little-endian, hence 01 before the three zeros.
        data.setDataAt(10, QJSValue(1), BinaryData::TypeUInt32);
        QCOMPARE(data.size(), 14);
        QCOMPARE(data.byteArray(), hex("0102030400000000000001000000"));
        QCOMPARE(dataSpy.count(), 1);
        QCOMPARE(sizeSpy.count(), 1);

        // Inside the bytes: data changes, the size does not.
        data.setDataAt(0, QJSValue(9));
        // The counts add up over the whole test: the growing write gave one of each, this one adds
        // to dataChanged alone.
        QCOMPARE(dataSpy.count(), 2);
        QCOMPARE(sizeSpy.count(), 1);
    }

    void setDataAtRefusals_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QJSValue>("value");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("dataSignals");

        // A default QJSValue is undefined. Undefined and null are refused without a warning
        // instead of being stored as 0.
        QTest::newRow("undefined") << 0 << QJSValue() << 0 << 0;
        QTest::newRow("null") << 0 << QJSValue(QJSValue::NullValue) << 0 << 0;
        QTest::newRow("negative index") << -1 << QJSValue(1) << 0 << 0;
        // Index 2147483647 plus any width exceeds an int. This is the one row that also warns.
        QTest::newRow("index beyond what data can hold")
            << std::numeric_limits<int>::max() << QJSValue(1) << 0 << 0;
    }

    void setDataAtRefusals()
    {
        QFETCH(int, index);
        QFETCH(QJSValue, value);
        QFETCH(int, result);
        QFETCH(int, dataSignals);

        BinaryData data(hex("0102"));
        QSignalSpy dataSpy(&data, &BinaryData::dataChanged);
        QSignalSpy sizeSpy(&data, &BinaryData::sizeChanged);
        // Registered for that row alone: an expected message that does not arrive fails the test,
        // so the silent rows must not announce one.
        if (index == std::numeric_limits<int>::max())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("beyond what the data can hold"));
        // A refusal returns 0, while an accepted write returns -1.
        QCOMPARE(data.setDataAt(index, value), result);
        QCOMPARE(data.byteArray(), hex("0102"));
        QCOMPARE(dataSpy.count(), dataSignals);
        QCOMPARE(sizeSpy.count(), 0);
    }

    void setDataAtUnknownTypeWritesNothing()
    {
        BinaryData data(hex("0102"));
        QSignalSpy dataSpy(&data, &BinaryData::dataChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unsupported type"));
        // Differs from the refusals above: the result is -1 and dataChanged is emitted although
        // the bytes stay the same. Neither can be taken as a sign that something was written.
        QCOMPARE(data.setDataAt(0, QJSValue(5), 99), -1);
        QCOMPARE(data.byteArray(), hex("0102"));
        QCOMPARE(dataSpy.count(), 1);
    }

    void base64()
    {
        BinaryData data;
        QSignalSpy dataSpy(&data, &BinaryData::dataChanged);
        QSignalSpy sizeSpy(&data, &BinaryData::sizeChanged);
        // Four characters of 6 bits each give three bytes: "AQID" is 01 02 03.
        data.setBase64(QStringLiteral("AQID"));
        QCOMPARE(data.byteArray(), hex("010203"));
        QCOMPARE(data.size(), 3);
        QVERIFY(!data.isNull());
        QCOMPARE(data.base64(), QStringLiteral("AQID"));
        QCOMPARE(dataSpy.count(), 1);
        QCOMPARE(sizeSpy.count(), 1);

        // Setting the same content again emits nothing, which keeps a two-way binding from
        // looping.
        data.setBase64(QStringLiteral("AQID"));
        QCOMPARE(dataSpy.count(), 1);

        // One byte needs two characters and two padding signs. The slash belongs to the standard
        // alphabet, so a switch to the URL-safe one would fail here.
        data.setBase64(QStringLiteral("/w=="));
        QCOMPARE(data.byteArray(), hex("ff"));
        QCOMPARE(data.base64(), QStringLiteral("/w=="));
    }

    void fill_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("byteValue");
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<int>("sizeSignals");

        QTest::newRow("16 zeros on empty") << QByteArray() << 0 << 16 << QByteArray(16, '\0') << 1;
        // A size of -1 means the current size, here 3, and of 0x1ff the low 8 bits, ff, are used.
        QTest::newRow("keeps the size") << hex("010203") << 0x1ff << -1 << hex("ffffff") << 0;
        // The size was 2 and is 2, yet sizeChanged is expected, because a size was passed. The row
        // above, with -1, expects none.
        QTest::newRow("same size still signals") << hex("0102") << 7 << 2 << hex("0707") << 1;
        QTest::newRow("shrinks") << hex("01020304") << 1 << 1 << hex("01") << 1;
    }

    void fill()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, byteValue);
        QFETCH(int, size);
        QFETCH(QByteArray, expected);
        QFETCH(int, sizeSignals);

        BinaryData data(bytes);
        QSignalSpy dataSpy(&data, &BinaryData::dataChanged);
        QSignalSpy sizeSpy(&data, &BinaryData::sizeChanged);
        data.fill(byteValue, size);
        QCOMPARE(data.byteArray(), expected);
        QCOMPARE(sizeSpy.count(), sizeSignals);
        // Once in every row, whether the data grows, shrinks or keeps its size.
        QCOMPARE(dataSpy.count(), 1);
    }

    void fillBeyondWhatDataCanHold()
    {
        BinaryData data(hex("01"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than the data can hold"));
        // Refused before anything is touched: the old byte is neither overwritten nor dropped.
        data.fill(0, std::numeric_limits<int>::max());
        QCOMPARE(data.byteArray(), hex("01"));
    }

    void size()
    {
        BinaryData data(hex("0102"));
        QSignalSpy dataSpy(&data, &BinaryData::dataChanged);
        QSignalSpy sizeSpy(&data, &BinaryData::sizeChanged);

        // No change, so neither signal is emitted, unlike fill() with an equal size.
        data.setSize(2);
        QCOMPARE(sizeSpy.count(), 0);
        QCOMPARE(dataSpy.count(), 0);

        // The new bytes at the end are zeros, and the old ones keep their place. Shrinking later
        // cuts from the end.
        data.setSize(4);
        QCOMPARE(data.byteArray(), hex("01020000"));
        QCOMPARE(sizeSpy.count(), 1);
        QCOMPARE(dataSpy.count(), 1);

        data.setSize(1);
        QCOMPARE(data.byteArray(), hex("01"));
        QCOMPARE(sizeSpy.count(), 2);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than the data can hold"));
        data.setSize(std::numeric_limits<int>::max());
        QCOMPARE(data.size(), 1);
    }

    void clear()
    {
        BinaryData data(hex("01"));
        QSignalSpy dataSpy(&data, &BinaryData::dataChanged);
        QSignalSpy sizeSpy(&data, &BinaryData::sizeChanged);
        data.clear();
        // Null, not just empty: the object is back in the state of a new one.
        QVERIFY(data.isNull());
        QCOMPARE(dataSpy.count(), 1);
        QCOMPARE(sizeSpy.count(), 1);
    }

    void setData_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("textEncoding");
        QTest::addColumn<QByteArray>("expected");

        const int utf8 = BinaryData::TextEncodingUtf8;
        QTest::newRow("bytes") << QVariant(hex("00ff80")) << utf8 << hex("00ff80");
        QTest::newRow("bytes ignore the text encoding")
            << QVariant(hex("00ff80")) << int(BinaryData::TextEncodingUtf16) << hex("00ff80");
        // The expected bytes are those of the literal in the source, so the file has to be stored
        // and compiled as UTF-8. The two characters take 2 + 3 = 5 bytes.
        QTest::newRow("text as UTF-8") << QVariant(QStringLiteral("é€")) << utf8 << QByteArray("é€");
        QTest::newRow("text as Latin-1")
            << QVariant(QStringLiteral("é")) << int(BinaryData::TextEncodingLatin1) << hex("e9");
        // Each character takes two bytes, low one first, and no byte order mark is put in front.
        QTest::newRow("text as UTF-16")
            << QVariant(QStringLiteral("ab")) << int(BinaryData::TextEncodingUtf16) << hex("61006200");
        // Stored as the characters 4 and 2, bytes 34 32, not as a binary integer. Binary numbers
        // go through setDataAt().
        QTest::newRow("number as its text") << QVariant(42) << utf8 << QByteArray("42");
        QTest::newRow("url as its text")
            << QVariant(QUrl(QStringLiteral("http://a/b"))) << utf8 << QByteArray("http://a/b");
    }

    void setData()
    {
        QFETCH(QVariant, value);
        QFETCH(int, textEncoding);
        QFETCH(QByteArray, expected);

        BinaryData data;
        // Has to be set before setData(), which converts text with the encoding in force at that
        // moment.
        data.setTextEncoding(BinaryData::TextEncoding(textEncoding));
        QSignalSpy dataSpy(&data, &BinaryData::dataChanged);
        QSignalSpy sizeSpy(&data, &BinaryData::sizeChanged);
        data.setData(value);
        QCOMPARE(data.byteArray(), expected);
        QCOMPARE(data.data().toByteArray(), expected);
        QCOMPARE(dataSpy.count(), 1);
        QCOMPARE(sizeSpy.count(), 1);

        // The value is converted again but gives equal bytes, so both counts stay at 1.
        data.setData(value);
        QCOMPARE(dataSpy.count(), 1);
        QCOMPARE(sizeSpy.count(), 1);
    }

    void setDataSameSizeSignalsDataOnly()
    {
        BinaryData data(hex("0102"));
        QSignalSpy dataSpy(&data, &BinaryData::dataChanged);
        QSignalSpy sizeSpy(&data, &BinaryData::sizeChanged);
        data.setData(hex("0304"));
        QCOMPARE(dataSpy.count(), 1);
        QCOMPARE(sizeSpy.count(), 0);
    }

    void setDataUnsupportedKeepsBytes()
    {
        BinaryData data(hex("0102"));
        QSignalSpy dataSpy(&data, &BinaryData::dataChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unsupported:"));
        // A map has no byte form here. It warns, keeps the old bytes and emits nothing.
        data.setData(QVariantMap { { QStringLiteral("a"), 1 } });
        QCOMPARE(data.byteArray(), hex("0102"));
        QCOMPARE(dataSpy.count(), 0);
    }

    void textEncoding()
    {
        BinaryData data;
        QSignalSpy spy(&data, &BinaryData::textEncodingChanged);
        data.setTextEncoding(BinaryData::TextEncodingLatin1);
        // The repeated value is meant to be silent, so the count below is 1 and not 2.
        data.setTextEncoding(BinaryData::TextEncodingLatin1);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(data.textEncoding(), BinaryData::TextEncodingLatin1);
    }

    void stringData_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("utf-8") << QStringLiteral("aé€") << int(BinaryData::TextEncodingUtf8)
                               << QByteArray("aé€");
        // Leaves out the euro sign of the other rows, which Latin-1 cannot hold and so could not
        // be read back.
        QTest::newRow("latin-1") << QStringLiteral("aé") << int(BinaryData::TextEncodingLatin1)
                                 << hex("61e9");
        // The euro sign is U+20AC and is stored low byte first as ac 20, after 61 00 for the
        // letter.
        QTest::newRow("utf-16 host order")
            << QStringLiteral("a€") << int(BinaryData::TextEncodingUtf16) << hex("6100ac20");
    }

    void stringData()
    {
        QFETCH(QString, text);
        QFETCH(int, encoding);
        QFETCH(QByteArray, bytes);

        BinaryData data;
        QSignalSpy dataSpy(&data, &BinaryData::dataChanged);
        data.setStringData(text, encoding);
        QCOMPARE(data.byteArray(), bytes);
        QCOMPARE(dataSpy.count(), 1);
        QCOMPARE(data.stringData(encoding), text);
    }

    void setStringDataUnknownUsesTextEncoding()
    {
        BinaryData data;
        data.setTextEncoding(BinaryData::TextEncodingLatin1);
        // Unknown falls back on the object's own encoding. Latin-1 gives the single byte e9, where
        // the UTF-8 default would give c3 a9.
        data.setStringData(QStringLiteral("é"), BinaryData::TextEncodingUnknown);
        QCOMPARE(data.byteArray(), hex("e9"));
    }

    void setStringDataNullClears()
    {
        BinaryData data(hex("01"));
        QSignalSpy dataSpy(&data, &BinaryData::dataChanged);
        // A null string clears to null instead of storing an empty text. Repeating it on the null
        // object emits nothing.
        data.setStringData(QString());
        QVERIFY(data.isNull());
        QCOMPARE(dataSpy.count(), 1);
        data.setStringData(QString());
        QCOMPARE(dataSpy.count(), 1);
    }

    void fromByteArrayAndValue()
    {
        // Needed for toScriptValue(), which makes the QJSValue passed to fromValue().
        QJSEngine engine;
        // The factory returns an object without a parent, and JavaScript ownership lets the
        // garbage collector delete it once a script holds it. No script gets it here, so the
        // scoped pointer has to free it.
        QScopedPointer<BinaryData> copy(BinaryData::fromByteArray(hex("0102")));
        QCOMPARE(copy->byteArray(), hex("0102"));
        QCOMPARE(QQmlEngine::objectOwnership(copy.data()), QQmlEngine::JavaScriptOwnership);
        QVERIFY(!copy->parent());

        QScopedPointer<BinaryData> text(BinaryData::fromValue(engine.toScriptValue(QStringLiteral("é"))));
        QCOMPARE(text->byteArray(), QByteArray("é"));
        QCOMPARE(QQmlEngine::objectOwnership(text.data()), QQmlEngine::JavaScriptOwnership);
    }
};

QTEST_MAIN(TestBinaryData)
#include "tst_binarydata.moc"
