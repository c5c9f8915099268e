#include "BinaryData.h"
#include "MessageAuthenticationCode.h"
#include "OpensslPeer.h"

#include <QQmlEngine>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(CryptographicHash::Algorithm)

namespace {

// RFC 4231, test case 2.
const QByteArray jefeData("what do ya want for nothing?");
const QByteArray jefeSha256("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");

QByteArray hmacOf(MessageAuthenticationCode &mac, const QVariant &data, const QVariant &key, bool keyAsBytes)
{
    QScopedPointer<BinaryData> result(mac.hmacSHA256(data, key, keyAsBytes));
    return result ? result->byteArray() : QByteArray("(null)");
}

} // namespace

class TestMessageAuthenticationCode : public QObject
{
    Q_OBJECT

private slots:
    void knownCodes_data()
    {
        QTest::addColumn<CryptographicHash::Algorithm>("algorithm");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("rfc 4231 case 2") << CryptographicHash::Sha_256 << QByteArray("Jefe")
                                         << QVariant(QString::fromLatin1(jefeData)) << jefeSha256;
        QTest::newRow("rfc 2104 md5")
            << CryptographicHash::Md5 << QByteArray("Jefe") << QVariant(QString::fromLatin1(jefeData))
            << QByteArray("750c783e6ab0b503eaa86e310a5db738");
        QTest::newRow("text after a NUL and above U+00FF")
            << CryptographicHash::Sha_256 << QByteArray("key") << QVariant(QString::fromUtf8("a\0b€", 6))
            << QByteArray("a4b181bd3c5cf2d84d7ed2c224aaaa1ff7e9ec7fdc8612be3136d745725c4864");
        QTest::newRow("no key is an empty key")
            << CryptographicHash::Sha_256 << QByteArray() << QVariant(QStringLiteral("abc"))
            << QByteArray("fd7adb152c05ef80dccf50a1fa4c05d5a3ec6da95575fc312ae7c5d091836351");
    }

    void knownCodes()
    {
        QFETCH(CryptographicHash::Algorithm, algorithm);
        QFETCH(QByteArray, key);
        QFETCH(QVariant, data);
        QFETCH(QByteArray, expected);

        MessageAuthenticationCode mac;
        BinaryData keyData(key);
        if (!key.isNull())
            mac.setKey(&keyData);
        mac.setAlgorithm(algorithm);
        mac.setData(data);
        QVERIFY(mac.resultValid());
        QCOMPARE(mac.resultBytes(), expected);

        mac.setHexOutput(false);
        QCOMPARE(mac.resultBytes(), QByteArray::fromHex(expected));
    }

    void hmacSHA256MatchesOpenssl_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("data");

        QTest::newRow("ascii") << QByteArray("Jefe") << QString::fromLatin1(jefeData);
        QTest::newRow("unicode text") << QByteArray("s3cr3t") << QStringLiteral("Grüße € ✓");
        QTest::newRow("text with a NUL") << QByteArray("key") << QString::fromUtf8("a\0b", 3);
        QTest::newRow("key longer than a block") << QByteArray(100, 'k') << QStringLiteral("abc");
    }

    void hmacSHA256MatchesOpenssl()
    {
        QFETCH(QByteArray, key);
        QFETCH(QString, data);

        if (!OpensslPeer::isInstalled())
            QSKIP("openssl is not installed");
        const QByteArray expected = OpensslPeer::digest(
            { QStringLiteral("-sha256"), QStringLiteral("-hmac"), QString::fromLatin1(key) }, data.toUtf8());
        QVERIFY(!expected.isEmpty());

        MessageAuthenticationCode mac;
        BinaryData textKey(key);
        QCOMPARE(hmacOf(mac, data, QVariant::fromValue<QObject *>(&textKey), false), expected);
        BinaryData hexKey(key.toHex());
        QCOMPARE(hmacOf(mac, data, QVariant::fromValue<QObject *>(&hexKey), true), expected);
        QCOMPARE(hmacOf(mac, data, QString::fromLatin1(key), false), expected);

        const QByteArray hexExpected = OpensslPeer::digest(
            { QStringLiteral("-sha256"), QStringLiteral("-mac"), QStringLiteral("HMAC"),
                QStringLiteral("-macopt"), QStringLiteral("hexkey:") + QString::fromLatin1(key.toHex()) },
            data.toUtf8());
        QCOMPARE(hexExpected, expected);

        // The same through the properties.
        mac.setKey(&textKey);
        mac.setAlgorithm(CryptographicHash::Sha_256);
        mac.setData(data);
        QCOMPARE(mac.resultBytes(), expected);
    }

    void hmacSHA256KeyForms()
    {
        MessageAuthenticationCode mac;
        // Hexadecimal key text stands for half as many bytes.
        BinaryData hexKey(QByteArray("4a656665"));
        QCOMPARE(hmacOf(mac, QString::fromLatin1(jefeData), QVariant::fromValue<QObject *>(&hexKey), true),
            jefeSha256);
        QVERIFY(hmacOf(mac, QString::fromLatin1(jefeData), QVariant::fromValue<QObject *>(&hexKey), false)
            != jefeSha256);
        // A null key is an empty key.
        QCOMPARE(hmacOf(mac, QStringLiteral("abc"), QVariant(), true),
            QByteArray("fd7adb152c05ef80dccf50a1fa4c05d5a3ec6da95575fc312ae7c5d091836351"));
        // The one-shot leaves the object alone.
        QVERIFY(!mac.resultValid());
        QVERIFY(!mac.data().isValid());
    }

    void hmacSHA256Refusals()
    {
        MessageAuthenticationCode mac;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Wrong type for data."));
        QCOMPARE(hmacOf(mac, QVariantMap(), QVariant(), true), QByteArray("(null)"));
        QObject other;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("neither BinaryData nor text"));
        QCOMPARE(hmacOf(mac, QStringLiteral("abc"), QVariant::fromValue<QObject *>(&other), true),
            QByteArray("(null)"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("neither BinaryData nor text"));
        QCOMPARE(hmacOf(mac, QStringLiteral("abc"), QVariantMap(), true), QByteArray("(null)"));
        // A key meant as hexadecimal text that is not.
        BinaryData textKey(QByteArray("Jefe"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not hexadecimal text"));
        QCOMPARE(hmacOf(mac, QStringLiteral("abc"), QVariant::fromValue<QObject *>(&textKey), true),
            QByteArray("(null)"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not hexadecimal text"));
        QCOMPARE(hmacOf(mac, QStringLiteral("abc"), QStringLiteral("4a6"), true), QByteArray("(null)"));
    }

    void keyChanges()
    {
        MessageAuthenticationCode mac;
        mac.setAlgorithm(CryptographicHash::Sha_256);
        mac.setData(QString::fromLatin1(jefeData));
        QSignalSpy keySpy(&mac, &MessageAuthenticationCode::keyChanged);
        QSignalSpy resultSpy(&mac, &MessageAuthenticationCode::resultChanged);

        BinaryData key(QByteArray("Jefe"));
        mac.setKey(&key);
        QCOMPARE(keySpy.count(), 1);
        QCOMPARE(resultSpy.count(), 1);
        QCOMPARE(mac.resultBytes(), jefeSha256);

        BinaryData sameBytes(QByteArray("Jefe"));
        mac.setKey(&sameBytes);
        mac.setKey(nullptr);
        QCOMPARE(keySpy.count(), 1);
        QCOMPARE(resultSpy.count(), 1);
        QCOMPARE(mac.keyBytes(), QByteArray("Jefe"));

        // The key getter hands out a copy.
        QScopedPointer<BinaryData> copy(mac.key());
        QCOMPARE(copy->byteArray(), QByteArray("Jefe"));
        copy->setData(QByteArray("x"));
        QCOMPARE(mac.keyBytes(), QByteArray("Jefe"));
    }

    void keyAsBytesConvertsTheKey()
    {
        MessageAuthenticationCode mac;
        mac.setAlgorithm(CryptographicHash::Sha_256);
        mac.setData(QString::fromLatin1(jefeData));
        BinaryData key(QByteArray("Jefe"));
        mac.setKey(&key);

        QSignalSpy flagSpy(&mac, &MessageAuthenticationCode::keyAsBytesChanged);
        QSignalSpy keySpy(&mac, &MessageAuthenticationCode::keyChanged);
        mac.setKeyAsBytes(false);
        QCOMPARE(mac.keyBytes(), QByteArray("4a656665"));
        QCOMPARE(flagSpy.count(), 1);
        QCOMPARE(keySpy.count(), 1);
        QVERIFY(mac.resultBytes() != jefeSha256);

        // Writing the same value again leaves the key alone.
        mac.setKeyAsBytes(false);
        QCOMPARE(mac.keyBytes(), QByteArray("4a656665"));
        QCOMPARE(flagSpy.count(), 1);

        mac.setKeyAsBytes(true);
        QCOMPARE(mac.keyBytes(), QByteArray("Jefe"));
        QCOMPARE(mac.resultBytes(), jefeSha256);
    }

    void keyAsBytesRefusesTextThatIsNotHex_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("not hex at all") << QByteArray("zz-not-hex");
        QTest::newRow("odd length") << QByteArray("4a6");
        QTest::newRow("hex with a blank") << QByteArray("4a 65");
    }

    // The same refusal as the one-shot function's: the key stays text and no code is reported.
    void keyAsBytesRefusesTextThatIsNotHex()
    {
        QFETCH(QByteArray, key);
        MessageAuthenticationCode mac;
        mac.setKeyAsBytes(false);
        mac.setAlgorithm(CryptographicHash::Sha_256);
        mac.setData(QString::fromLatin1(jefeData));
        BinaryData keyData(key);
        mac.setKey(&keyData);
        QVERIFY(mac.resultValid());

        QSignalSpy errorSpy(&mac, &MessageAuthenticationCode::errorChanged);
        QSignalSpy validSpy(&mac, &MessageAuthenticationCode::resultValidChanged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The key is not hexadecimal text."));
        mac.setKeyAsBytes(true);
        QVERIFY(!mac.keyAsBytes());
        QCOMPARE(mac.keyBytes(), key);
        QVERIFY(!mac.resultValid());
        QVERIFY(mac.resultBytes().isEmpty());
        QCOMPARE(mac.error(), QStringLiteral("The key is not hexadecimal text."));
        QCOMPARE(errorSpy.count(), 1);
        QCOMPARE(validSpy.count(), 1);
    }

    // Refused data is the shared base's (tst_digestobject); what is the code's own is the key that goes
    // with a reset, while the error stays.
    void wrongTypeAndReset()
    {
        MessageAuthenticationCode mac;
        BinaryData key(QByteArray("Jefe"));
        mac.setKey(&key);
        mac.setAlgorithm(CryptographicHash::Sha_256);
        mac.setData(QString::fromLatin1(jefeData));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Wrong type for data."));
        mac.setData(QVariantList { 1 });
        QCOMPARE(mac.error(), QStringLiteral("Wrong type for data."));

        QSignalSpy keySpy(&mac, &MessageAuthenticationCode::keyChanged);
        mac.reset();
        QVERIFY(mac.keyBytes().isNull());
        QVERIFY(!mac.data().isValid());
        QCOMPARE(mac.algorithm(), CryptographicHash::Unknown);
        QVERIFY(!mac.resultValid());
        QCOMPARE(keySpy.count(), 1);
        QCOMPARE(mac.error(), QStringLiteral("Wrong type for data."));
    }

    void resultOwnedByScript()
    {
        MessageAuthenticationCode mac;
        QScopedPointer<BinaryData> result(mac.hmacSHA256(QStringLiteral("abc"), QVariant(), true));
        QCOMPARE(QQmlEngine::objectOwnership(result.data()), QQmlEngine::JavaScriptOwnership);
        QVERIFY(!result->parent());
    }
};

QTEST_MAIN(TestMessageAuthenticationCode)
#include "tst_messageauthenticationcode.moc"
