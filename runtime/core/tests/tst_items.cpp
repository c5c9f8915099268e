/*
 * Tests the QML wrappers around core item objects: property setters and their signals, links to
 * extents and spatial references, and the asynchronous fetch of an item's data. A test usually
 * builds a core object, wraps it, calls the wrapper and then checks the wrapper, the core object
 * or the files on disk. Fetches finish through the event loop, so their results are awaited with
 * the QTRY macros. Data comes from a small local HTTP server or from files in one temporary
 * directory shared by the tests, and TestHooks can hold back or fail completions until cleanup()
 * resets it.
 */
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "LocalItemImpl.h"
#include "PortalItemImpl.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlLocalItem.h"
#include "QmlSpatialReference.h"
#include "QmlTerrikItem.h"
#include "QmlUtils.h"
#include "SpatialReferenceImpl.h"
#include "TestHooks.h"

#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using QGVImpl::TestHooks;
using TaskStatus = QmlEnums::TaskStatus;

namespace {

// Serves one body at /data.bin and 404 on every other path, one request per connection.
class DataServer : public QTcpServer
{
public:
    explicit DataServer(const QByteArray &body)
        : m_body(body)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket *socket = nextPendingConnection()) {
                // deleteLater() is needed because the socket is still emitting its own signal at
                // this point.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            }
        });
    }

    QUrl url(const QString &path) const
    {
        // The port is known only after listen() has picked a free one, so this must not be called
        // earlier.
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }

private:
    void answer(QTcpSocket *socket)
    {
        // A request may arrive in pieces. They are gathered per socket, and nothing is answered
        // until the blank line that ends the headers has come.
        m_requests[socket] += socket->readAll();
        const QByteArray request = m_requests.value(socket);
        if (!request.contains("\r\n\r\n"))
            return;
        // Dropped before answering, so that no entry is left behind under the pointer of a deleted
        // socket.
        m_requests.remove(socket);
        // "GET /data.bin HTTP/1.1" split at the blanks has the path at index 1. value() gives an
        // empty path if there is no such piece, which ends in the 404 answer.
        const QByteArray path = request.split(' ').value(1);
        const bool found = path == "/data.bin";
        const QByteArray body = found ? m_body : QByteArray("not here");
        socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
            + QByteArray("Content-Type: application/octet-stream\r\nContent-Length: ")
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the written bytes have been sent, so a large body is not cut off.
        socket->disconnectFromHost();
    }

    QByteArray m_body;
    // Request bytes received so far, for sockets whose headers are not complete yet.
    QHash<QTcpSocket *, QByteArray> m_requests;
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    // The marker keeps a missing file from comparing equal to an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // A failed check returns from this function only; the calling test is marked as failed but
    // runs on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is closed and flushed when it goes out of scope, so the data is on disk when the
    // caller goes on.
    file.write(data);
}

std::shared_ptr<QGVImpl::EnvelopeImpl> envelope(double size)
{
    // A square from (0, 0) to (size, size), so different sizes give envelopes that can be told
    // apart; envelope(1) has an xMax of 1.
    return std::make_shared<QGVImpl::EnvelopeImpl>(0, 0, size, size);
}

} // namespace

class TestItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QmlUtils::registerTypes("Qelvo.TerrikRuntime"); }

    void init() { QVERIFY(m_dir.isValid()); }

    void cleanup()
    {
        // Runs after each test row, failed ones included, so that a hook set by one test does not
        // act on the next. Events still posted are then delivered here and not in the middle of
        // another test.
        TestHooks::reset();
        QCoreApplication::sendPostedEvents();
    }

    void setters_data()
    {
        QTest::addColumn<QByteArray>("property");
        // QVariant lets the same test body handle strings and the string list of tags.
        QTest::addColumn<QVariant>("value");
        QTest::newRow("description") << QByteArray("description") << QVariant("text");
        QTest::newRow("itemId") << QByteArray("itemId") << QVariant("a1b2");
        QTest::newRow("snippet") << QByteArray("snippet") << QVariant("short");
        QTest::newRow("title") << QByteArray("title") << QVariant("Title");
        QTest::newRow("accessInformation") << QByteArray("accessInformation") << QVariant("credits");
        QTest::newRow("termsOfUse") << QByteArray("termsOfUse") << QVariant("terms");
        QTest::newRow("tags") << QByteArray("tags") << QVariant(QStringList { "a", "b" });
    }

    void setters()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QmlTerrikItem item(std::make_shared<QGVImpl::PortalItemImpl>(), nullptr);
        // The notify signal is found through the property's name, so a row needs no signal of its
        // own. A property without a notify signal would leave the spy without anything to count.
        const QMetaProperty meta = item.metaObject()->property(item.metaObject()->indexOfProperty(property));
        QSignalSpy spy(&item, meta.notifySignal());
        QVERIFY(item.setProperty(property, value));
        // Setting an equal value again succeeds but emits nothing, hence the single signal below.
        QVERIFY(item.setProperty(property, value));
        QCOMPARE(item.property(property), value);
        QCOMPARE(spy.count(), 1);
    }

    void thumbnailUrl()
    {
        QmlTerrikItem item(std::make_shared<QGVImpl::PortalItemImpl>(), nullptr);
        QSignalSpy spy(&item, &QmlTerrikItem::thumbnailUrlChanged);
        item.setThumbnailUrl(QUrl());
        // The unclosed bracket makes the host invalid. Like the empty URL before it, this one is
        // ignored without a signal.
        item.setThumbnailUrl(QUrl(QStringLiteral("http://[bad")));
        QCOMPARE(spy.count(), 0);
        const QUrl url(QStringLiteral("https://host.example/thumb.png"));
        item.setThumbnailUrl(url);
        // Unlike the setters tested above, this one emits even when the value is unchanged, so two
        // calls give 2 signals.
        item.setThumbnailUrl(url);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(item.thumbnailUrl(), url);
    }

    void extentFollowsOnlyTheLastValue()
    {
        auto core = std::make_shared<QGVImpl::PortalItemImpl>();
        QmlTerrikItem item(core, nullptr);
        QmlEnvelope a(envelope(1), nullptr);
        QmlEnvelope b(envelope(2), nullptr);
        QSignalSpy spy(&item, &QmlTerrikItem::extentChanged);
        item.setExtent(&a);
        item.setExtent(&b);
        // The item has moved on to b, so a change in a must not be passed on: the count stays at
        // the 2 from the two setExtent() calls, and the change in b makes it 3.
        emit a.objectChanged();
        QCOMPARE(core->extent(), b.rtEnvelopeImplSP());
        QCOMPARE(spy.count(), 2);
        emit b.objectChanged();
        QCOMPARE(spy.count(), 3);

        item.setExtent(&a);
        item.setExtent(nullptr);
        // Setting a and then null brought the count from 3 to 5. With no extent left, this change
        // in a adds nothing.
        emit a.objectChanged();
        QCOMPARE(core->extent(), nullptr);
        QCOMPARE(item.extent(), nullptr);
        QCOMPARE(spy.count(), 5);
    }

    void linksDieWithTheWrapper()
    {
        auto core = std::make_shared<QGVImpl::PortalItemImpl>();
        QmlEnvelope extent(envelope(1), nullptr);
        QmlSpatialReference spatialReference(QGVImpl::SpatialReferenceImpl::wgs84(), nullptr);
        {
            // The item lives only in this block, while the core object, the extent and the spatial
            // reference outlive it. Their signals afterwards must not reach the destroyed wrapper.
            QmlTerrikItem item(core, nullptr);
            item.setExtent(&extent);
            item.setSpatialReference(&spatialReference);
        }
        // The core item keeps the links' records; the wrapper they served is gone.
        emit extent.objectChanged();
        emit spatialReference.objectChanged();
        QmlTerrikItem again(core, nullptr);
        // A new wrapper on the same core object reads the values set through the old one.
        std::unique_ptr<QmlEnvelope> read(again.extent());
        QCOMPARE(read->xMax(), 1.0);
        QCOMPARE(again.spatialReference()->wkid(), 4326);
    }

    void fetchFromLocalServer()
    {
        // 100003 bytes, large enough to arrive in several reads; the different ending makes a
        // cut-off download show up.
        DataServer server(QByteArray(100000, 'x') + "end");
        QVERIFY(server.listen(QHostAddress::LocalHost));
        auto core = std::make_shared<QGVImpl::PortalItemImpl>();
        core->setDataUrl(server.url(QStringLiteral("/data.bin")));
        QmlTerrikItem item(core, nullptr);
        QSignalSpy status(&item, &QmlTerrikItem::fetchDataStatusChanged);
        const QString target = m_dir.filePath(QStringLiteral("fetched.bin"));
        item.fetchData(QUrl::fromLocalFile(target));
        // The status changes within the call itself, while the result needs the event loop. That
        // makes the 2 signals awaited next: InProgress, then Completed.
        QCOMPARE(item.fetchDataStatus(), TaskStatus::TaskStatusInProgress);
        QTRY_COMPARE_WITH_TIMEOUT(status.count(), 2, 10000);
        QCOMPARE(item.fetchDataStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(contents(target), QByteArray(100000, 'x') + "end");
        QCOMPARE(item.error(), nullptr);
    }

    void failedFetchLeavesTheTarget_data()
    {
        // The start of the source decides how it is used: "/missing" becomes a URL on the test
        // server, "file:missing" loses its first 5 characters and names a file in the temporary
        // directory, and anything else is taken as the URL itself.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("errorStart");
        QTest::newRow("404") << "/missing"
                             << "Failed to download the item's data: ";
        QTest::newRow("missing local file") << "file:missing"
                                            << "Failed to read the item's data: ";
        QTest::newRow("not a local file") << "ftp://127.0.0.1/data.bin"
                                          << "The item's data cannot be fetched from: ";
        QTest::newRow("no data URL") << ""
                                     << "The item's data cannot be fetched from: ";
    }

    void failedFetchLeavesTheTarget()
    {
        QFETCH(QString, source);
        QFETCH(QString, errorStart);
        DataServer server("data");
        QVERIFY(server.listen(QHostAddress::LocalHost));
        auto core = std::make_shared<QGVImpl::PortalItemImpl>();
        if (source.startsWith(QLatin1Char('/')))
            core->setDataUrl(server.url(source));
        else if (source.startsWith(QLatin1String("file:")))
            core->setDataUrl(QUrl::fromLocalFile(m_dir.filePath(source.mid(5))));
        else
            core->setDataUrl(QUrl(source));
        QmlTerrikItem item(core, nullptr);
        const QString target = m_dir.filePath(QStringLiteral("kept.bin"));
        writeFile(target, "earlier");
        // Listed after the target is written, so the comparison at the end also catches a partial
        // or temporary file left by the failed fetch.
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);

        // Set from inside the status signal: a handler that sees Errored must already be able to
        // read the error, so the error has to be stored first.
        bool errorBeforeStatus = false;
        connect(&item, &QmlTerrikItem::fetchDataStatusChanged, this, [&] {
            if (item.fetchDataStatus() == TaskStatus::TaskStatusErrored)
                errorBeforeStatus = !errorText(item).isEmpty();
        });
        item.fetchData(QUrl::fromLocalFile(target));
        QTRY_COMPARE_WITH_TIMEOUT(item.fetchDataStatus(), TaskStatus::TaskStatusErrored, 10000);
        QVERIFY(errorBeforeStatus);
        // Only the start is compared, because the rest depends on the URL or on the system's own
        // error text.
        QVERIFY2(errorText(item).startsWith(errorStart), qPrintable(errorText(item)));
        QCOMPARE(contents(target), QByteArray("earlier"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);

        // A finished fetch makes way for the next one.
        item.fetchData(QUrl::fromLocalFile(target));
        // The status is back to InProgress at once, so the wait below cannot be satisfied by the
        // earlier Errored.
        QCOMPARE(item.fetchDataStatus(), TaskStatus::TaskStatusInProgress);
        QTRY_COMPARE_WITH_TIMEOUT(item.fetchDataStatus(), TaskStatus::TaskStatusErrored, 10000);
    }

    void emptyLocalPath()
    {
        auto core = std::make_shared<QGVImpl::PortalItemImpl>();
        // This file does not exist either, yet the error below is about the target, so the missing
        // target is reported ahead of the missing source.
        core->setDataUrl(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("whatever"))));
        QmlTerrikItem item(core, nullptr);
        item.fetchData(QUrl());
        QTRY_COMPARE(item.fetchDataStatus(), TaskStatus::TaskStatusErrored);
        QCOMPARE(errorText(item), QStringLiteral("No local path to fetch the item's data to."));
    }

    void localItemCopiesItsFile()
    {
        const QString source = m_dir.filePath(QStringLiteral("package.mmpk"));
        writeFile(source, "package bytes");
        // No data URL is set for a local item; the fetch takes its bytes from the path.
        auto core = std::make_shared<QGVImpl::LocalItemImpl>();
        core->setPath(source);
        core->setOriginalPortalItemId(QStringLiteral("orig"));
        core->setLocalItemType(Qelvo::TerrikRuntime::LocalItemType::LocalItemTypeMobileMapPackage);
        QmlLocalItem item(core, nullptr);
        QCOMPARE(item.itemType(), QmlEnums::ItemType::ItemTypeLocalItem);
        QCOMPARE(item.path(), QUrl::fromLocalFile(source));
        QCOMPARE(item.originalPortalItemId(), QStringLiteral("orig"));
        QCOMPARE(item.localItemType(), QmlEnums::LocalItemType::LocalItemTypeMobileMapPackage);

        const QString target = m_dir.filePath(QStringLiteral("copy.mmpk"));
        item.fetchData(QUrl::fromLocalFile(target));
        QTRY_COMPARE(item.fetchDataStatus(), TaskStatus::TaskStatusCompleted);
        QCOMPARE(contents(target), QByteArray("package bytes"));
    }

    void secondCallWhileInProgress_data()
    {
        QTest::addColumn<bool>("fetch");
        QTest::newRow("fetchData") << true;
        QTest::newRow("updateItemProperties") << false;
    }

    void secondCallWhileInProgress()
    {
        QFETCH(bool, fetch);
        const QString source = m_dir.filePath(QStringLiteral("source.bin"));
        writeFile(source, "data");
        auto core = std::make_shared<QGVImpl::PortalItemImpl>();
        core->setDataUrl(QUrl::fromLocalFile(source));
        QmlTerrikItem item(core, nullptr);
        const auto call = [&] {
            if (fetch)
                item.fetchData(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("out.bin"))));
            else
                item.updateItemProperties();
        };
        const auto status
            = [&] { return fetch ? item.fetchDataStatus() : item.updateItemPropertiesStatus(); };

        // Must come before the first call. With its completion held, the operation is certain to
        // be in progress when the second call is made.
        TestHooks::holdCompletions();
        call();
        QCOMPARE(TestHooks::heldCompletionCount(), 1);
        // Created after the first call, so it counts only the error of the rejected second one.
        QSignalSpy errors(&item, &QmlObject::errorChanged);
        call();
        QCOMPARE(status(), TaskStatus::TaskStatusInProgress);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errorText(item),
            QStringLiteral("There is a %1 operation currently in progress.Please try again after the current "
                           "operation completes.")
                .arg(fetch ? "fetchData" : "updateItemProperties"));
        // Still 1: the rejected call started no work of its own, and the operation under way was
        // not disturbed.
        QCOMPARE(TestHooks::heldCompletionCount(), 1);

        TestHooks::releaseCompletions();
        QTRY_VERIFY(status() != TaskStatus::TaskStatusInProgress);
        // The first call now ends on its own terms. The fetch succeeds, while the update fails
        // because this core item belongs to no portal.
        QCOMPARE(status(), fetch ? TaskStatus::TaskStatusCompleted : TaskStatus::TaskStatusErrored);
        if (!fetch)
            QVERIFY2(errorText(item).contains(QStringLiteral("no portal")), qPrintable(errorText(item)));
    }

    void failedCompletionHook()
    {
        const QString source = m_dir.filePath(QStringLiteral("hooked.bin"));
        writeFile(source, "data");
        auto core = std::make_shared<QGVImpl::PortalItemImpl>();
        core->setDataUrl(QUrl::fromLocalFile(source));
        QmlTerrikItem item(core, nullptr);
        // Must be set before the fetch starts. The source file exists, so the error can only come
        // from the hook, and even then no target file may appear.
        TestHooks::failNextItemCompletion(
            std::make_shared<QGVImpl::ErrorImpl>(QGVImpl::ErrorImpl::CodeNetwork));
        item.fetchData(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("never.bin"))));
        QTRY_COMPARE(item.fetchDataStatus(), TaskStatus::TaskStatusErrored);
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("never.bin"))));
    }

private:
    // Lives as long as the test object, so files stay from one test to the next. A new test needs
    // file names of its own or has to rewrite what it reads, as the kept.bin rows do.
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestItems)
#include "tst_items.moc"
