/*
 * Tests StringUtility's conversions between text, bytes and script values, and its whole-file
 * reads and writes. Two table-driven slots cover opposite directions, bytes to text and text to
 * bytes, for the same encodings, while the rest check byte order, script values and files.
 * LogCapture collects log lines, so a result that should come with a warning can be told from a
 * silent one.
 */
#include "LogCapture.h"
#include "StringUtility.h"

#include <QColor>
#include <QJSEngine>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class TestStringUtility : public QObject
{
    Q_OBJECT

private slots:
    void toString_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("warns");

        const QString ab = QStringLiteral("ab");
        QTest::newRow("utf-8") << QByteArray("h\xc3\xa9llo") << int(StringUtility::TextEncodingUtf8)
                               << QStringLiteral("h\u00e9llo") << false;
        // The explicit length of 5 keeps the bytes after the zero, which a plain literal would
        // lose. Only the text before the zero is expected back.
        QTest::newRow("utf-8 stops at zero")
            << QByteArray("ab\0cd", 5) << int(StringUtility::TextEncodingUtf8) << ab << false;
        QTest::newRow("latin-1") << QByteArray("\xe9") << int(StringUtility::TextEncodingLatin1)
                                 << QStringLiteral("\u00e9") << false;
        QTest::newRow("local 8-bit") << QByteArray("ab\0c", 4) << int(StringUtility::TextEncodingLocal8Bit)
                                     << ab << false;
        // Two UTF-16 units of two bytes each make 4 bytes in host order, without the terminator.
        const QByteArray utf16(reinterpret_cast<const char *>(ab.utf16()), 4);
        QTest::newRow("utf-16") << utf16 << int(StringUtility::TextEncodingUtf16) << ab << false;
        QTest::newRow("utf-16, odd byte ignored")
            << utf16 + QByteArray("x") << int(StringUtility::TextEncodingUtf16) << ab << false;
        // The units are a, b, 0, a, b, and reading ends at the third.
        QTest::newRow("utf-16 stops at zero unit")
            << utf16 + QByteArray(2, '\0') + utf16 << int(StringUtility::TextEncodingUtf16) << ab << false;
        // An unknown encoding still yields text up to the zero, but logs a warning.
        QTest::newRow("unknown encoding") << QByteArray("ab\0c", 4) << 7 << ab << true;
        QTest::newRow("null bytes") << QByteArray() << int(StringUtility::TextEncodingUtf8) << QString()
                                    << false;
    }

    void toString()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        QFETCH(QString, expected);
        QFETCH(bool, warns);

        // Must exist before the conversion, or the warning would go uncaught.
        LogCapture log;
        const QString text = StringUtility::toString(bytes, encoding);
        QCOMPARE(text, expected);
        // QString treats null and empty as equal, so the comparison above cannot tell them apart
        // and nullness is checked separately.
        QCOMPARE(text.isNull(), expected.isNull());
        QCOMPARE(log.contains(QStringLiteral("|warning|Undefined encoding: %1").arg(encoding)), warns);
    }

    void toStringData_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("expected");

        // The same single character takes two bytes in UTF-8 and one, e9, in Latin-1.
        QTest::newRow("utf-8") << QStringLiteral("\u00e9") << int(StringUtility::TextEncodingUtf8)
                               << QByteArray("\xc3\xa9");
        QTest::newRow("latin-1") << QStringLiteral("\u00e9") << int(StringUtility::TextEncodingLatin1)
                                 << QByteArray("\xe9");
        QTest::newRow("local 8-bit") << QStringLiteral("ab") << int(StringUtility::TextEncodingLocal8Bit)
                                     << QByteArray("ab");
        const QString ab = QStringLiteral("ab");
        const QByteArray utf16(reinterpret_cast<const char *>(ab.utf16()), 4);
        QTest::newRow("utf-16") << ab << int(StringUtility::TextEncodingUtf16) << utf16;
        QTest::newRow("utf-16 stops at zero unit")
            << ab + QChar(0) + ab << int(StringUtility::TextEncodingUtf16) << utf16;
        // In this direction an unknown encoding gives no bytes, whereas toString fell back to text
        // for encoding 7.
        QTest::newRow("unknown encoding") << ab << int(StringUtility::TextEncodingUnknown) << QByteArray();
    }

    void toStringData()
    {
        QFETCH(QString, text);
        QFETCH(int, encoding);
        QFETCH(QByteArray, expected);
        QCOMPARE(StringUtility::toStringData(text, encoding), expected);
    }

    void utf16IsHostOrderWithoutMark()
    {
        const QByteArray data
            = StringUtility::toStringData(QStringLiteral("ab"), StringUtility::TextEncodingUtf16);
        // The exact length of 4 also shows that no byte order mark is written, as a mark would add
        // two bytes.
        if (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
            QCOMPARE(data, QByteArray("a\0b\0", 4));
        else
            QCOMPARE(data, QByteArray("\0a\0b", 4));
    }

    void toValueData()
    {
        QJSEngine engine;
        LogCapture log;
        QCOMPARE(
            StringUtility::toValueData(QJSValue(QStringLiteral("\u00e9")), StringUtility::TextEncodingLatin1),
            QByteArray("\xe9"));
        // A colour held in a script value is written as its hex name.
        QCOMPARE(StringUtility::toValueData(
                     engine.toScriptValue(QColor(Qt::red)), StringUtility::TextEncodingUtf8),
            QByteArray("#ff0000"));
        // Must come before the calls below, because their warnings land in the same log.
        QVERIFY(log.lines().isEmpty());

        // A wrapped QUrl and a plain number are refused with different warnings. An undefined
        // value, the last case, also gives empty bytes.
        QCOMPARE(StringUtility::toValueData(engine.toScriptValue(QUrl("http://h/")), 0), QByteArray());
        QVERIFY(log.contains(QStringLiteral("|warning|Unsupported variant type: QVariant(QUrl")));
        QCOMPARE(StringUtility::toValueData(QJSValue(5), 0), QByteArray());
        QVERIFY(log.contains(QStringLiteral("|warning|Unsupported data type: QVariant(int, 5)")));
        QCOMPARE(StringUtility::toValueData(QJSValue(), 0), QByteArray());
    }

    void files()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("t.txt"));
        QVERIFY(StringUtility::writeFile(path, QStringLiteral("\u00e9 line\n")));
        QCOMPARE(StringUtility::readFile(path), QStringLiteral("\u00e9 line\n"));

        // Writing a null string succeeds and empties the file, which then reads back as null. A
        // null from readFile therefore means either an empty file or a failed read, as with the
        // missing file and the directory below.
        QVERIFY(StringUtility::writeFile(path, QString()));
        QVERIFY(StringUtility::readFile(path).isNull());
        QVERIFY(StringUtility::readFile(dir.filePath(QStringLiteral("missing"))).isNull());
        QVERIFY(StringUtility::readFile(dir.path()).isNull());
        QVERIFY(!StringUtility::writeFile(dir.path(), QStringLiteral("x")));
    }
};

QTEST_GUILESS_MAIN(TestStringUtility)
#include "tst_stringutility.moc"
