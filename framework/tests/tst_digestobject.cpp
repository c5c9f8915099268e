/*
 * Runs the same checks on a plain hash and on a keyed code through their common base class. make()
 * builds either kind ready for data, and reference() computes the expected value with Qt's own
 * classes, so a test needs only the name of the kind. The checks cover text reaching the digest
 * unshortened, values of a wrong type being refused, and data objects destroyed while still in
 * use.
 */
#include "BinaryData.h"
#include "CryptographicHash.h"
#include "MessageAuthenticationCode.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// make() and reference() must use the same key, or no keyed result would match.
const QByteArray kKey("Jefe");

// A hash (MD5) or a code (HMAC-SHA-256 with a fixed key), ready for data.
std::unique_ptr<DigestObject> make(const QString &kind)
{
    if (kind == QLatin1String("hash")) {
        auto hash = std::make_unique<CryptographicHash>();
        hash->setAlgorithm(CryptographicHash::Md5);
        return hash;
    }
    auto mac = std::make_unique<MessageAuthenticationCode>();
    // This object is gone once make() returns, before any data is set, yet the tests still expect
    // codes computed with its bytes.
    BinaryData key(kKey);
    mac->setKey(&key);
    mac->setAlgorithm(CryptographicHash::Sha_256);
    return mac;
}

// What Qt's own classes give for the same bytes, as hexadecimal text.
QByteArray reference(const QString &kind, const QByteArray &bytes)
{
    if (kind == QLatin1String("hash"))
        return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
    return QMessageAuthenticationCode::hash(bytes, kKey, QCryptographicHash::Sha256).toHex();
}

} // namespace

// What both digest types share through their base: how data is taken, refused and let go.
class TestDigestObject : public QObject
{
    Q_OBJECT

private slots:
    void textIsFedWhole_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("other");
        // Two texts for each of two kinds give four rows. The column "other" holds what a lossy
        // conversion would have left, for example "a?" for a letter followed by the euro sign.
        for (const char *kind : { "hash", "mac" }) {
            QTest::addRow("%s: a character above U+00FF is not replaced", kind)
                << kind << QStringLiteral("a€") << QStringLiteral("a?");
            QTest::addRow("%s: a NUL does not cut the text", kind)
                << kind << QString::fromLatin1("a\0b", 3) << QStringLiteral("a");
        }
    }

    void textIsFedWhole()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, other);
        const auto digest = make(kind);
        digest->setData(text);
        QCOMPARE(digest->resultBytes(), reference(kind, text.toUtf8()));
        const auto otherDigest = make(kind);
        otherDigest->setData(other);
        // Equal digests here would mean that the lost character or the cut tail never reached the
        // computation.
        QVERIFY(digest->resultBytes() != otherDigest->resultBytes());
    }

    void wrongTypeKeepsPreviousData_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("data");
        for (const char *kind : { "hash", "mac" }) {
            QTest::addRow("%s: undefined", kind) << kind << QVariant();
            QTest::addRow("%s: script object", kind)
                << kind << QVariant(QVariantMap { { QStringLiteral("a"), 1 } });
            QTest::addRow("%s: script array", kind) << kind << QVariant(QVariantList { 1, 2 });
        }
    }

    void wrongTypeKeepsPreviousData()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, data);
        const auto digest = make(kind);
        digest->setData(QStringLiteral("abc"));
        QSignalSpy errorSpy(digest.get(), &DigestObject::errorChanged);
        QSignalSpy dataSpy(digest.get(), &DigestObject::dataChanged);

        // The refusal is also logged, and the warning must be announced to the test before the
        // call that causes it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Wrong type for data."));
        digest->setData(data);
        QCOMPARE(digest->error(), QStringLiteral("Wrong type for data."));
        QCOMPARE(errorSpy.count(), 1);
        QCOMPARE(dataSpy.count(), 0);
        QCOMPARE(digest->data(), QVariant(QStringLiteral("abc")));
        // After a refusal the old data is still there but its result no longer counts, so data and
        // result are out of step until a good value arrives.
        QVERIFY(!digest->resultValid());

        // The error stays, also across a good value and a reset.
        digest->setData(QStringLiteral("abd"));
        QVERIFY(digest->resultValid());
        // Calling by name goes through the meta-object, so the base pointer is enough for both
        // kinds.
        QMetaObject::invokeMethod(digest.get(), "reset");
        QCOMPARE(digest->error(), QStringLiteral("Wrong type for data."));
    }

    // The data only points at the object: once the object is gone, the data and the result go with it,
    // and a later recompute reads nothing through a stale pointer.
    void dataObjectDestroyed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("device");
        for (const char *kind : { "hash", "mac" }) {
            QTest::addRow("%s: binary data", kind) << kind << false;
            QTest::addRow("%s: io device", kind) << kind << true;
        }
    }

    void dataObjectDestroyed()
    {
        QFETCH(QString, kind);
        QFETCH(bool, device);
        const auto digest = make(kind);
        QObject *object = nullptr;
        if (device) {
            // Created on the heap without a parent, so that the test itself decides when the
            // object dies. The buffer is left closed, and the digest has to open it.
            auto buffer = new QBuffer;
            buffer->setData("abc");
            object = buffer;
        } else {
            object = new BinaryData(QByteArray("abc"));
        }
        digest->setData(QVariant::fromValue(object));
        QCOMPARE(digest->resultBytes(), reference(kind, "abc"));

        // The spies start after the first result, so the counts below show what the deletion alone
        // sets off.
        QSignalSpy dataSpy(digest.get(), &DigestObject::dataChanged);
        QSignalSpy resultSpy(digest.get(), &DigestObject::resultChanged);
        QSignalSpy validSpy(digest.get(), &DigestObject::resultValidChanged);
        delete object;
        QVERIFY(!digest->data().isValid());
        QVERIFY(!digest->resultValid());
        QVERIFY(digest->resultBytes().isEmpty());
        QCOMPARE(dataSpy.count(), 1);
        QCOMPARE(resultSpy.count(), 1);
        QCOMPARE(validSpy.count(), 1);

        // A change of output form asks for the result again at a time when the data object no
        // longer exists.
        digest->setHexOutput(false);
        QVERIFY(!digest->resultValid());

        // Data replaced before the old object goes: its end changes nothing any more.
        digest->setHexOutput(true);
        BinaryData replaced(QByteArray("abc"));
        auto old = new BinaryData(QByteArray("old"));
        digest->setData(QVariant::fromValue<QObject *>(old));
        digest->setData(QVariant::fromValue<QObject *>(&replaced));
        // Drops the signals of the two setData calls above, leaving only what the deletion of the
        // old object might cause.
        dataSpy.clear();
        delete old;
        QCOMPARE(dataSpy.count(), 0);
        // The result must still come from the second object, so the link to the first was cut when
        // it was replaced.
        QCOMPARE(digest->resultBytes(), reference(kind, "abc"));
    }
};

QTEST_MAIN(TestDigestObject)
#include "tst_digestobject.moc"
