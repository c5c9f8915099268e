/*
 * Checks that compressed answers are inflated under a byte bound, first on ServiceRequest::send
 * itself and then through three kinds of loadable object. Both tests use one local server, started
 * in initTestCase, whose paths name encoding and inflated size, as in /compressed/gzip/1000. Qt
 * Test runs each test function once per row of its _data function.
 */
#include "ErrorImpl.h"
#include "HttpTestServer.h"
#include "KmlDatasetImpl.h"
#include "LoadableImpl.h"
#include "PortalImpl.h"
#include "ResidentMemory.h"
#include "ServiceFeatureTableImpl.h"
#include "ServiceRequest.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::LoadStatus;

namespace {

// 8 GiB of zeros, compressed to 8 MB on the wire.
constexpr qint64 bombSize = qint64(8) << 30;

// Names match the "kind" column of bombsEndWithTheSizeError_data; a name that is neither of the
// two tested here gives a portal, so a new kind needs its own branch before the end.
std::shared_ptr<LoadableImpl> loadable(const QString &kind, const QUrl &url)
{
    if (kind == QLatin1String("kml"))
        return std::make_shared<KmlDatasetImpl>(url);
    if (kind == QLatin1String("feature service"))
        return std::make_shared<ServiceFeatureTableImpl>(url);
    auto portal = std::make_shared<PortalImpl>();
    portal->setUrl(url);
    return portal;
}

} // namespace

// The core's request layer against compressed answers of the local peer (tests/servers/httpserver.py):
// they are inflated here, counted against each reader's bound as they inflate.
class TestCompressedAnswers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void inflatedAndBounded_data();
    void inflatedAndBounded();
    void bombsEndWithTheSizeError_data();
    void bombsEndWithTheSizeError();

private:
    // Null until initTestCase has run; it then lives as long as the test object, across all rows.
    std::unique_ptr<HttpTestServer> m_server;
};

void TestCompressedAnswers::initTestCase()
{
    m_server = std::make_unique<HttpTestServer>();
    // A failure here keeps Qt Test from running the test functions, so they can use m_server
    // without a check.
    QVERIFY(m_server->start());
}

void TestCompressedAnswers::inflatedAndBounded_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<bool>("received");

    // 10,485,760 bytes. The row of exactly this size has to pass and the one of 10,485,761 has to
    // fail, which pins the bound as inclusive.
    constexpr qint64 bound = 10 * 1024 * 1024;
    // Five rows for each encoding, ten in all; the last two of each five take the body through a
    // callback and not from the answer.
    for (const char *encoding : { "gzip", "deflate" }) {
        const QString name = QLatin1String(encoding);
        QTest::addRow("%s small", encoding) << name << qint64(1000) << bound << false;
        QTest::addRow("%s at the bound", encoding) << name << bound << bound << false;
        QTest::addRow("%s one byte over", encoding) << name << bound + 1 << bound << false;
        QTest::addRow("%s to a receiver", encoding) << name << bound << bound << true;
        QTest::addRow("%s bomb to a receiver", encoding) << name << bombSize << bound << true;
    }
}

void TestCompressedAnswers::inflatedAndBounded()
{
    QFETCH(QString, encoding);
    QFETCH(qint64, size);
    QFETCH(qint64, bound);
    QFETCH(bool, received);

    ServiceRequest::Request request;
    request.url = m_server->url(QStringLiteral("/compressed/%1/%2").arg(encoding).arg(size));
    qint64 receivedBytes = 0;
    bool onlyZeros = true;
    if (received) {
        // Blocks are counted and checked as they arrive and are not kept, so even the bomb rows
        // need no room for the body in the test.
        request.receive = [&](const QByteArray &block) {
            receivedBytes += block.size();
            onlyZeros = onlyZeros && block.count('\0') == block.size();
            return true;
        };
    }
    QObject context;
    std::unique_ptr<ServiceRequest::Answer> answer;
    ServiceRequest::send(&context, request, nullptr, bound,
        [&answer](const ServiceRequest::Answer &a) { answer = std::make_unique<ServiceRequest::Answer>(a); });
    // Runs the event loop until the callback has stored its copy of the answer, for at most 60
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(answer, 60000);

    const QUrl where = request.url;
    // Taken by the "one byte over" and bomb rows. The receiver may already have had some blocks by
    // then, but never more than the bound in total; without a receiver the count stays 0.
    if (size > bound) {
        QCOMPARE(answer->error,
            QStringLiteral("The answer of %1 is larger than %2 bytes").arg(where.toString()).arg(bound));
        QVERIFY(answer->networkFailure);
        QVERIFY(answer->body.isEmpty());
        QVERIFY(receivedBytes <= bound);
        return;
    }
    QVERIFY2(answer->ok(), qPrintable(answer->error));
    QCOMPARE(answer->httpStatus, 200);
    // What the compressed length would be is nothing the reader can use; Qt left it out too.
    QCOMPARE(answer->contentLength, qint64(-1));
    // With a receiver the length comes from the counted blocks, otherwise from the body.
    const QByteArray body = received ? QByteArray() : answer->body;
    QCOMPARE(received ? receivedBytes : qint64(body.size()), size);
    QVERIFY(received ? onlyZeros : body.count('\0') == body.size());
}

void TestCompressedAnswers::bombsEndWithTheSizeError_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("requested");

    QTest::newRow("KML document") << QStringLiteral("kml") << QStringLiteral("gzip")
                                  << QStringLiteral("/doc.kml") << QStringLiteral("/doc.kml");
    QTest::newRow("feature service") << QStringLiteral("feature service") << QStringLiteral("gzip")
                                     << QStringLiteral("/FeatureServer/0")
                                     << QStringLiteral("/FeatureServer/0");
    // The only row where the two paths differ: the portal asks for an address below the one it was
    // given, and the error names the address requested.
    QTest::newRow("portal") << QStringLiteral("portal") << QStringLiteral("deflate")
                            << QStringLiteral("/portal")
                            << QStringLiteral("/portal/sharing/rest/portals/self");
}

void TestCompressedAnswers::bombsEndWithTheSizeError()
{
    QFETCH(QString, kind);
    QFETCH(QString, encoding);
    QFETCH(QString, path);
    QFETCH(QString, requested);

    // The object's own path follows the size, giving for example
    // /compressed/gzip/8589934592/doc.kml, so the address still ends the way the reader expects.
    const QString bomb = QStringLiteral("/compressed/%1/%2").arg(encoding).arg(bombSize);
    const auto object = loadable(kind, m_server->url(bomb + path));
    // Made before load(), so that the growth read after the failure covers the whole load.
    const ResidentMemory memory;
    object->load();
    QTRY_VERIFY_WITH_TIMEOUT(object->loadStatus() == LoadStatus::LoadStatusFailedToLoad, 60000);
    const qint64 growth = memory.peakGrowth();

    QVERIFY(object->loadError());
    // Both texts are joined because the check below does not depend on which of them carries the
    // size message.
    const QString error
        = object->loadError()->message() + QLatin1Char(' ') + object->loadError()->additionalMessage();
    // Stops before the number of bytes, since the bound belongs to each reader and is not known
    // here.
    QVERIFY2(error.contains(QStringLiteral("The answer of %1 is larger than")
                                .arg(m_server->url(bomb + requested).toString())),
        qPrintable(error));
    // Each reader keeps at most its bound (64 MiB here) and a piece more; without the inflation here Qt
    // took gigabytes. A generous figure, for AddressSanitizer's kept blocks.
    QVERIFY2(growth < 400 * 1024 * 1024,
        qPrintable(QStringLiteral("peak grew by %1 MiB").arg(ResidentMemory::megabytes(growth))));
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestCompressedAnswers)
#include "tst_compressedanswers.moc"
