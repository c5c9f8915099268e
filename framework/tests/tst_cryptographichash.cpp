/*
 * Checks a digest object that takes an algorithm and data in either order and computes once both
 * are set. Fixed digests of "abc" and the openssl command serve as two independent references,
 * while signal spies watch when the result appears, stays or goes. Data may be text, raw bytes, a
 * number, an I/O device or a binary data object, and reaches the digest as bytes. Each test works
 * on hash objects of its own, so the tests do not depend on their order.
 */
#include "BinaryData.h"
#include "CryptographicHash.h"
#include "OpensslPeer.h"

#include <QBuffer>
#include <QFile>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Lets the enum travel inside a QVariant, which the algorithm column of the test table and its
// QFETCH need.
Q_DECLARE_METATYPE(CryptographicHash::Algorithm)

class TestCryptographicHash : public QObject
{
    Q_OBJECT

private slots:
    void knownDigests_data()
    {
        QTest::addColumn<CryptographicHash::Algorithm>("algorithm");
        QTest::addColumn<QByteArray>("expected");

        // Every expected value in this table is the digest of the three bytes "abc", the text
        // knownDigests() feeds, written in lowercase hexadecimal.
        QTest::newRow("md4") << CryptographicHash::Md4 << QByteArray("a448017aaf21d8525fc10ae87aa6729d");
        QTest::newRow("md5") << CryptographicHash::Md5 << QByteArray("900150983cd24fb0d6963f7d28e17f72");
        QTest::newRow("sha1") << CryptographicHash::Sha1
                              << QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d");
        QTest::newRow("sha-224") << CryptographicHash::Sha_224
                                 << QByteArray("23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7");
        QTest::newRow("sha-256") << CryptographicHash::Sha_256
                                 << QByteArray(
                                        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        QTest::newRow("sha-512") << CryptographicHash::Sha_512
                                 << QByteArray(
                                        "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
                                        "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f");
        // Keccak-256 and SHA3-256 differ only in their padding, yet give unrelated digests for the
        // same input. This row and the last one would catch the two being swapped.
        QTest::newRow("keccak-256")
            << CryptographicHash::Keccak_256
            << QByteArray("4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45");
        QTest::newRow("sha3-224 (FIPS 202)")
            << CryptographicHash::Sha3_224
            << QByteArray("e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf");
        QTest::newRow("sha3-256 (FIPS 202)")
            << CryptographicHash::Sha3_256
            << QByteArray("3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532");
    }

    void knownDigests()
    {
        QFETCH(CryptographicHash::Algorithm, algorithm);
        QFETCH(QByteArray, expected);

        CryptographicHash hash;
        hash.setAlgorithm(algorithm);
        hash.setData(QStringLiteral("abc"));
        QVERIFY(hash.resultValid());
        // Hexadecimal text is the output form when none is chosen, so the table value compares
        // directly.
        QCOMPARE(hash.resultBytes(), expected);

        // Changing the output form after the digest exists must convert it without making it
        // invalid. For MD5 the 32 hexadecimal characters become 16 raw bytes.
        hash.setHexOutput(false);
        QCOMPARE(hash.resultBytes(), QByteArray::fromHex(expected));
        QVERIFY(hash.resultValid());
    }

    // Text goes in as UTF-8, whole: characters above U+00FF and text after a NUL both count.
    void matchesOpenssl_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QByteArray>("input");

        QTest::newRow("ascii text") << QVariant(QStringLiteral("abc")) << QByteArray("abc");
        QTest::newRow("text above U+00FF")
            << QVariant(QStringLiteral("a€✓")) << QStringLiteral("a€✓").toUtf8();
        // U+00E9 is the single byte e9 in Latin-1 but the two bytes c3 a9 in UTF-8, so this row
        // tells the two encodings apart.
        QTest::newRow("latin-1 range text as UTF-8")
            << QVariant(QStringLiteral("é")) << QByteArray("\xc3\xa9");
        // The explicit length keeps the part after the NUL, where a plain literal would end. The 6
        // bytes are one each for a, NUL and b, and three for the euro sign.
        QTest::newRow("text with a NUL")
            << QVariant(QString::fromUtf8("a\0b€", 6)) << QByteArray("a\0b\xe2\x82\xac", 6);
        QTest::newRow("binary bytes")
            << QVariant(QByteArray::fromHex("00ff80c3")) << QByteArray::fromHex("00ff80c3");
        QTest::newRow("number as text") << QVariant(42) << QByteArray("42");
        QTest::newRow("empty text") << QVariant(QString(QLatin1String(""))) << QByteArray();
    }

    void matchesOpenssl()
    {
        QFETCH(QVariant, data);
        QFETCH(QByteArray, input);

        // The reference digests come from the installed command, so without it the row is skipped
        // and does not fail.
        if (!OpensslPeer::isInstalled())
            QSKIP("openssl is not installed");

        // MD4 and Keccak-256 are not in this list and rest on the fixed digests of
        // knownDigests_data(). In turn SHA-384, SHA3-384 and SHA3-512 have no fixed digest there
        // and are compared only here.
        const QList<QPair<CryptographicHash::Algorithm, QString>> algorithms = {
            { CryptographicHash::Md5, QStringLiteral("-md5") },
            { CryptographicHash::Sha1, QStringLiteral("-sha1") },
            { CryptographicHash::Sha_224, QStringLiteral("-sha224") },
            { CryptographicHash::Sha_256, QStringLiteral("-sha256") },
            { CryptographicHash::Sha_384, QStringLiteral("-sha384") },
            { CryptographicHash::Sha_512, QStringLiteral("-sha512") },
            { CryptographicHash::Sha3_224, QStringLiteral("-sha3-224") },
            { CryptographicHash::Sha3_256, QStringLiteral("-sha3-256") },
            { CryptographicHash::Sha3_384, QStringLiteral("-sha3-384") },
            { CryptographicHash::Sha3_512, QStringLiteral("-sha3-512") },
        };
        for (const auto &[algorithm, option] : algorithms) {
            CryptographicHash hash;
            // Data goes in before the algorithm, the reverse of knownDigests(), so both orders are
            // compared with a reference.
            hash.setData(data);
            hash.setAlgorithm(algorithm);
            const QByteArray expected = OpensslPeer::digest({ option }, input);
            // Even empty input has a digest, so an empty answer means that the command gave none.
            // Checking this first makes the failure name the option instead of showing a puzzling
            // mismatch.
            QVERIFY2(!expected.isEmpty(), qPrintable(option));
            QCOMPARE(hash.resultBytes(), expected);
        }
    }

    void computesOnceBothAreSet()
    {
        CryptographicHash hash;
        QSignalSpy resultSpy(&hash, &CryptographicHash::resultChanged);
        QSignalSpy validSpy(&hash, &CryptographicHash::resultValidChanged);
        QSignalSpy algorithmSpy(&hash, &CryptographicHash::algorithmChanged);
        QSignalSpy dataSpy(&hash, &CryptographicHash::dataChanged);

        hash.setAlgorithm(CryptographicHash::Md5);
        QCOMPARE(algorithmSpy.count(), 1);
        QVERIFY(!hash.resultValid());
        QVERIFY(hash.resultBytes().isEmpty());
        // The result was empty before and still is, so an algorithm without data must not announce
        // a change.
        QCOMPARE(resultSpy.count(), 0);

        hash.setData(QStringLiteral("abc"));
        QCOMPARE(dataSpy.count(), 1);
        QCOMPARE(resultSpy.count(), 1);
        QCOMPARE(validSpy.count(), 1);
        QCOMPARE(hash.resultBytes(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));

        // Unchanged values change nothing.
        hash.setData(QStringLiteral("abc"));
        hash.setAlgorithm(CryptographicHash::Md5);
        // Hexadecimal output is already on, so this call belongs to the unchanged values too and
        // must not signal a new result.
        hash.setHexOutput(true);
        QCOMPARE(dataSpy.count(), 1);
        QCOMPARE(algorithmSpy.count(), 1);
        QCOMPARE(resultSpy.count(), 1);
        QCOMPARE(validSpy.count(), 1);

        // Back to no algorithm: the result goes and says so.
        hash.setAlgorithm(CryptographicHash::Unknown);
        QVERIFY(!hash.resultValid());
        QVERIFY(hash.resultBytes().isEmpty());
        // The first signal came with the digest, the second with its removal; validity went on and
        // off in the same two steps.
        QCOMPARE(resultSpy.count(), 2);
        QCOMPARE(validSpy.count(), 2);
    }

    void dataFirstThenAlgorithm()
    {
        CryptographicHash hash;
        hash.setData(QStringLiteral("abc"));
        QVERIFY(!hash.resultValid());
        // The spy starts after the data is set, so the one signal it counts belongs to
        // setAlgorithm.
        QSignalSpy resultSpy(&hash, &CryptographicHash::resultChanged);
        hash.setAlgorithm(CryptographicHash::Sha1);
        QCOMPARE(resultSpy.count(), 1);
        QCOMPARE(hash.resultBytes(), QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d"));
    }

    void ioDeviceContents()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("data.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("abc");
        // Closing writes the buffered bytes to disk and leaves the file in the closed state this
        // case is about.
        file.close();

        // A closed file is opened, read and closed again.
        CryptographicHash hash;
        hash.setAlgorithm(CryptographicHash::Md5);
        // The pointer is passed as a plain QObject, so that it is a device can be found out only
        // at run time.
        hash.setData(QVariant::fromValue<QObject *>(&file));
        QCOMPARE(hash.resultBytes(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
        QVERIFY(!file.isOpen());

        // An open device is read whole and left at its position.
        QBuffer buffer;
        buffer.setData("abc");
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        // Position 2 of 3 makes the start of reading visible: from here only "c" would be hashed,
        // and the digest of "abc" would not match. The final check wants the position back at 2,
        // so a caller in the middle of reading is not disturbed.
        buffer.seek(2);
        CryptographicHash fromBuffer;
        fromBuffer.setAlgorithm(CryptographicHash::Md5);
        fromBuffer.setData(QVariant::fromValue<QObject *>(&buffer));
        QCOMPARE(fromBuffer.resultBytes(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
        QCOMPARE(buffer.pos(), qint64(2));
    }

    void binaryDataAndOtherObjects()
    {
        BinaryData bytes(QByteArray("abc"));
        CryptographicHash hash;
        hash.setAlgorithm(CryptographicHash::Md5);
        hash.setData(QVariant::fromValue<QObject *>(&bytes));
        QCOMPARE(hash.resultBytes(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));

        // Any other object feeds nothing: the digest of no bytes.
        QObject other;
        // The object is declared after the hash and is therefore destroyed first, while it is
        // still set as data. The hash has to cope with that, which tst_digestobject.cpp checks on
        // its own.
        hash.setData(QVariant::fromValue<QObject *>(&other));
        QCOMPARE(hash.resultBytes(), QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
    }

    void resultIsACopyOwnedByScript()
    {
        CryptographicHash hash;
        hash.setAlgorithm(CryptographicHash::Md5);
        hash.setData(QStringLiteral("abc"));
        // Each call to result() gives a new object. No QML engine runs here to collect them, so
        // the scoped pointers delete both.
        QScopedPointer<BinaryData> first(hash.result());
        QScopedPointer<BinaryData> second(hash.result());
        QVERIFY(first.data() != second.data());
        QCOMPARE(first->byteArray(), hash.resultBytes());
        QCOMPARE(QQmlEngine::objectOwnership(first.data()), QQmlEngine::JavaScriptOwnership);
        // Writing to the returned object must not reach back into the hash, whose digest is
        // compared again below.
        first->setData(QByteArray("changed"));
        QCOMPARE(hash.resultBytes(), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
    }

    void resetClearsAndSignalsChanges()
    {
        CryptographicHash hash;
        hash.setAlgorithm(CryptographicHash::Md5);
        hash.setData(QStringLiteral("abc"));
        // The spies are attached once the digest exists, so each count of one below comes from
        // reset() alone.
        QSignalSpy dataSpy(&hash, &CryptographicHash::dataChanged);
        QSignalSpy algorithmSpy(&hash, &CryptographicHash::algorithmChanged);
        QSignalSpy validSpy(&hash, &CryptographicHash::resultValidChanged);
        hash.reset();
        QVERIFY(!hash.data().isValid());
        QCOMPARE(hash.algorithm(), CryptographicHash::Unknown);
        QVERIFY(!hash.resultValid());
        QVERIFY(hash.resultBytes().isEmpty());
        QCOMPARE(dataSpy.count(), 1);
        QCOMPARE(algorithmSpy.count(), 1);
        QCOMPARE(validSpy.count(), 1);
    }

    void unknownAlgorithmNumberIsRefused()
    {
        CryptographicHash hash;
        hash.setAlgorithm(CryptographicHash::Md5);
        // The expected warning has to be announced before the call that logs it, and the test
        // fails if it does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unknown algorithm 99"));
        // The cast makes a number that no enumerator has. Refusing it means keeping the earlier
        // MD5 setting, not falling back to Unknown.
        hash.setAlgorithm(CryptographicHash::Algorithm(99));
        QCOMPARE(hash.algorithm(), CryptographicHash::Md5);
    }
};

QTEST_MAIN(TestCryptographicHash)
#include "tst_cryptographichash.moc"
