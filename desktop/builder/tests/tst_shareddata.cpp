#include "JsonUtility.h"
#include "LogCapture.h"
#include "Pallforge.h"
#include "SharedData.h"
#include "TestPaths.h"

#include <QLoggingCategory>
#include <QProcess>
#include <QSharedMemory>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <cstring>
#include <memory>

namespace {

constexpr int kSize = 65536;

// A key of the test's own, so runs in parallel never meet.
QString uniqueKey()
{
    return QStringLiteral(" PalloraTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// An object whose compact JSON text takes exactly the given number of bytes.
QVariantMap objectOfSize(int bytes)
{
    // {"k":""} takes 8 bytes.
    return { { QStringLiteral("k"), QString(bytes - 8, QLatin1Char('x')) } };
}

struct Header
{
    qint32 counter = 0;
    qint32 length = 0;
    QByteArray text;
};

// Reads the segment as any other program would.
Header readSegment(const QString &key)
{
    QSharedMemory memory(key);
    Header header;
    if (!memory.attach(QSharedMemory::ReadOnly) || !memory.lock())
        return header;
    const char *data = static_cast<const char *>(memory.constData());
    std::memcpy(&header.counter, data, 4);
    std::memcpy(&header.length, data + 4, 4);
    if (header.length > 0 && header.length <= memory.size() - 8)
        header.text = QByteArray(data + 8, header.length);
    memory.unlock();
    return header;
}

void writeHeader(QSharedMemory &memory, qint32 counter, qint32 length, const QByteArray &text = QByteArray())
{
    QVERIFY(memory.lock());
    char *data = static_cast<char *>(memory.data());
    std::memcpy(data, &counter, 4);
    std::memcpy(data + 4, &length, 4);
    std::memcpy(data + 8, text.constData(), static_cast<size_t>(text.size()));
    memory.unlock();
}

QString peerPath()
{
    return TestPaths::binDir() + QStringLiteral("/../tests/shareddatapeer");
}

// Runs the peer to its end and gives its output.
QString runPeer(const QStringList &arguments)
{
    QProcess peer;
    peer.start(peerPath(), arguments);
    if (!peer.waitForFinished(20000) || peer.exitCode() != 0)
        return QStringLiteral("peer failed: ") + QString::fromUtf8(peer.readAllStandardError());
    return QString::fromUtf8(peer.readAllStandardOutput()).trimmed();
}

} // namespace

// The JSON object the desktop tools share through one shared-memory segment, with a second real process
// where another tool is the point.
class TestSharedData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("Terrik.Pallforge.*=true")); }

    void newSegmentReadsEmpty()
    {
        const QString key = uniqueKey();
        SharedData data(key, kSize, 0);
        QCOMPARE(data.object(), QVariantMap());
        const Header header = readSegment(key);
        QCOMPARE(header.counter, 0);
        QCOMPARE(header.length, 0);
    }

    // The tools' segment: the one PALLORA_SHARED_DATA_KEY names (every test run has a key of its own), else
    // the product's.
    void toolsKeyFromEnvironment()
    {
        QVERIFY2(qEnvironmentVariableIsSet("PALLORA_SHARED_DATA_KEY"), "each test has a key of its own");
        const QByteArray given = qgetenv("PALLORA_SHARED_DATA_KEY");
        qunsetenv("PALLORA_SHARED_DATA_KEY");
        QCOMPARE(Pallforge::sharedDataKeyInUse(), QStringLiteral(" Pallora"));
        const QString key = uniqueKey();
        qputenv("PALLORA_SHARED_DATA_KEY", key.toUtf8());
        {
            Pallforge pallforge;
            pallforge.sharedData()->setObject({ { QStringLiteral("signedIn"), true } });
            QCOMPARE(readSegment(key).text, QByteArray("{\"signedIn\":true}"));
        }
        qputenv("PALLORA_SHARED_DATA_KEY", given);
    }

    // Counter, length and compact JSON at offsets 0, 4 and 8, as another program finds them.
    void layoutSeenFromOutside()
    {
        const QString key = uniqueKey();
        SharedData data(key, kSize, 0);
        const QVariantMap object { { QStringLiteral("signedIn"), true },
            { QStringLiteral("portalUrl"), QStringLiteral("https://portal.example/") } };
        data.setObject(object);
        data.setObject(object);

        const Header header = readSegment(key);
        QCOMPARE(header.counter, 2);
        const QByteArray json = JsonUtility::toBytes(object);
        QCOMPARE(header.length, json.size());
        QCOMPARE(header.text, json);
        QCOMPARE(data.object(), object);
    }

    // An own write is told at once and only once: the poll does not tell it again.
    void ownWriteEmitsOnce()
    {
        SharedData data(uniqueKey(), kSize, 10);
        auto poll = data.findChild<QTimer *>();
        QVERIFY(poll);
        QSignalSpy changed(&data, &SharedData::dataChanged);
        data.setObject({ { QStringLiteral("a"), 1 } });
        QCOMPARE(changed.count(), 1);

        QSignalSpy ticks(poll, &QTimer::timeout);
        QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, 10000);
        QCOMPARE(changed.count(), 1);
    }

    void sizeLimit_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("stored");
        QTest::newRow("65,528 bytes") << 65528 << true;
        QTest::newRow("65,529 bytes") << 65529 << false;
    }

    void sizeLimit()
    {
        QFETCH(int, bytes);
        QFETCH(bool, stored);

        LogCapture log;
        const QString key = uniqueKey();
        SharedData data(key, kSize, 0);
        const QVariantMap before { { QStringLiteral("before"), true } };
        data.setObject(before);
        QSignalSpy changed(&data, &SharedData::dataChanged);

        const QVariantMap object = objectOfSize(bytes);
        QCOMPARE(JsonUtility::toBytes(object).size(), bytes);
        data.setObject(object);

        QCOMPARE(changed.count(), stored ? 1 : 0);
        QCOMPARE(data.object(), stored ? object : before);
        QCOMPARE(readSegment(key).counter, stored ? 2 : 1);
        const QStringList tooLarge = log.matching(QStringLiteral("Object data too large"));
        if (stored) {
            QVERIFY(tooLarge.isEmpty());
        } else {
            QCOMPARE(tooLarge.size(), 1);
            QVERIFY2(tooLarge.first().startsWith(QStringLiteral("Terrik.Pallforge.Core|critical|")),
                qPrintable(tooLarge.first()));
            QVERIFY2(tooLarge.first().endsWith(QStringLiteral("Object data too large 65529 > 65528")),
                qPrintable(tooLarge.first()));
        }
    }

    // A length field that does not fit the segment (damaged, or written by another program under the
    // key) reads as the empty object; nothing outside the segment is read.
    void damagedLengthReadsEmpty_data()
    {
        QTest::addColumn<int>("segmentSize");
        QTest::addColumn<int>("length");

        QTest::newRow("negative") << kSize << -1;
        QTest::newRow("smallest negative") << kSize << int(std::numeric_limits<qint32>::min());
        QTest::newRow("one past the end") << kSize << kSize - 7;
        QTest::newRow("largest") << kSize << int(std::numeric_limits<qint32>::max());
        // Another program made a smaller segment under the key: its real size sets the limit.
        QTest::newRow("past a small segment") << 100 << 93;
        QTest::newRow("segment smaller than the header") << 4 << 0;
    }

    void damagedLengthReadsEmpty()
    {
        QFETCH(int, segmentSize);
        QFETCH(int, length);

        const QString key = uniqueKey();
        QSharedMemory other(key);
        QVERIFY(other.create(segmentSize));
        if (segmentSize >= 8)
            writeHeader(other, 5, length, QByteArray(qMin(segmentSize - 8, 16), '{'));

        LogCapture log;
        SharedData data(key, kSize, 0);
        QCOMPARE(data.object(), QVariantMap());
        QVERIFY(!log.matching(QStringLiteral("Terrik.Pallforge.Core|warning|")).isEmpty());
    }

    // Writes stay within the segment that is really there.
    void writeLimitOfASmallSegment()
    {
        const QString key = uniqueKey();
        QSharedMemory other(key);
        QVERIFY(other.create(100));
        writeHeader(other, 0, 0);

        LogCapture log;
        SharedData data(key, kSize, 0);
        data.setObject(objectOfSize(93));
        QVERIFY(log.contains(QStringLiteral("Object data too large 93 > 92")));
        const QVariantMap fits = objectOfSize(92);
        data.setObject(fits);
        QCOMPARE(data.object(), fits);
    }

    void unreadableTextReadsEmpty()
    {
        const QString key = uniqueKey();
        SharedData data(key, kSize, 0);
        data.setStringData(QStringLiteral("{\"broken\":"));
        QCOMPARE(data.object(), QVariantMap());
        data.setStringData(QStringLiteral("[1,2]"));
        QCOMPARE(data.object(), QVariantMap());
    }

    // The shared object carries the sign-in's refresh token: no log line shows it.
    void tokenNeverLogged()
    {
        const QString token = QStringLiteral("rt-7f3c9a51d2e84b6aa0c1");
        LogCapture log;
        const QString key = uniqueKey();
        {
            SharedData data(key, kSize, 10);
            SharedData other(key, kSize, 10);
            QSignalSpy otherChanged(&other, &SharedData::dataChanged);
            data.setObject(
                { { QStringLiteral("signedIn"), true }, { QStringLiteral("refreshToken"), token } });
            QVERIFY(otherChanged.wait(10000));
            QCOMPARE(other.object().value(QStringLiteral("refreshToken")).toString(), token);
            data.setStringData(QStringLiteral("{\"refreshToken\":\"") + token); // unparsable
            QCOMPARE(data.object(), QVariantMap());
            QVariantMap large = objectOfSize(70000);
            large.insert(QStringLiteral("refreshToken"), token);
            data.setObject(large);
        }
        QVERIFY(!log.lines().isEmpty());
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(token), qPrintable(line));
    }

    // Another tool learns of a write through its poll, within about a second.
    void secondProcessSeesTheWrite()
    {
        const QString key = uniqueKey();
        SharedData data(key, kSize, 0);

        QProcess peer;
        peer.start(peerPath(), { QStringLiteral("wait"), key });
        QVERIFY(peer.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(peer.canReadLine(), 10000);
        QCOMPARE(peer.readLine().trimmed(), QByteArray("ready"));

        const QVariantMap object { { QStringLiteral("portalUrl"),
            QStringLiteral("https://portal.example/") } };
        data.setObject(object);
        QVERIFY(peer.waitForFinished(10000));
        QCOMPARE(peer.exitCode(), 0);
        QCOMPARE(JsonUtility::toVariantMap(QString::fromUtf8(peer.readAllStandardOutput())), object);
    }

    void writeOfASecondProcessArrives()
    {
        const QString key = uniqueKey();
        SharedData data(key, kSize, 20);
        QSignalSpy changed(&data, &SharedData::dataChanged);

        const QVariantMap object { { QStringLiteral("signedIn"), true } };
        QCOMPARE(runPeer({ QStringLiteral("write"), key, JsonUtility::toString(object) }),
            QStringLiteral("written"));
        QVERIFY(changed.wait(10000));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(data.object(), object);
        QCOMPARE(runPeer({ QStringLiteral("read"), key }), JsonUtility::toString(object));

        // The later write wins.
        const QVariantMap later { { QStringLiteral("signedIn"), false } };
        data.setObject(later);
        QCOMPARE(runPeer({ QStringLiteral("read"), key }), JsonUtility::toString(later));
    }

    // A tool that attaches to a segment already written emits on its first poll.
    void attachingToAWrittenSegmentEmitsOnFirstPoll()
    {
        const QString key = uniqueKey();
        SharedData first(key, kSize, 0);
        first.setObject({ { QStringLiteral("a"), 1 } });

        SharedData second(key, kSize, 10);
        QSignalSpy changed(&second, &SharedData::dataChanged);
        QVERIFY(changed.wait(10000));
        QCOMPARE(second.object(), first.object());
    }
};

QTEST_MAIN(TestSharedData)
#include "tst_shareddata.moc"
