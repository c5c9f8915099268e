/*
 * Follows a tile reply from the network request to its end: success, unusable content, an HTTP
 * error, an abort and early destruction. A small server inside the test process answers over real
 * sockets, and both sides share one event loop, so the tests must wait on signal spies instead of
 * blocking. Each test starts a request, hands the QNetworkReply to a tile reply and watches two
 * things: what the tile reply reports, and that the network reply is destroyed.
 */
#include "NetworkGeoTiledMapReply.h"

#include "LogCapture.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QtLocation/private/qgeotilespec_p.h>

#include <memory>

// Needed, together with the registration in initTestCase, for QSignalSpy to store the first
// argument of the error signal.
Q_DECLARE_METATYPE(QGeoTiledMapReply::Error)

// A tile server on 127.0.0.1: "/tile.png" a PNG, "/text" a text body, "/missing" a 404, and "/slow" an
// answer that never comes.
class TileServer : public QObject
{
    Q_OBJECT

public:
    TileServer()
    {
        // The PNG is encoded once into m_png; the same bytes are sent to clients and later
        // compared with the data the reply delivers.
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(qRgb(200, 30, 30));
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        connect(&m_server, &QTcpServer::newConnection, this, &TileServer::accept);
    }

    // Port 0 lets the system pick a free one, so url is meaningful only after this call has
    // succeeded.
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    QByteArray png() const { return m_png; }

signals:
    void requestReceived(const QString &path);

private:
    void accept()
    {
        // Loops because several connections may be waiting by the time the signal is handled.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    // May run several times for one request, as TCP can deliver it in pieces. The pieces are
    // collected per socket until the blank line that ends the header has arrived.
    void answer(QTcpSocket *socket)
    {
        QByteArray &request = m_requests[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The second word of the request line: "GET /slow HTTP/1.1" gives "/slow". It is copied
        // before the entry is removed, since the reference to the request is invalid afterwards.
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        // A later socket can be made at a freed one's address: it must not find this request.
        m_requests.remove(socket);
        // Emitted before the slow path returns, so that a test can wait until its request is
        // really under way.
        emit requestReceived(path);
        if (path == QLatin1String("/slow"))
            return;
        QByteArray status = "200 OK";
        QByteArray type = "image/png";
        QByteArray body = m_png;
        if (path == QLatin1String("/text")) {
            type = "text/plain";
            body = "hello tiles";
        } else if (path != QLatin1String("/tile.png")) {
            status = "404 Not Found";
            type = "text/plain";
            body = "no such tile";
        }
        // The stated length tells the client where the body ends, and disconnectFromHost sends the
        // waiting bytes before it closes the socket.
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_png;
    // Requests whose header is still incomplete, by socket.
    QHash<QTcpSocket *, QByteArray> m_requests;
};

class TestNetworkReply : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void finishes_data();
    void finishes();
    void abortEndsWithoutError();
    void destroyedBeforeTheAnswer();

private:
    TileServer m_server;
};

void TestNetworkReply::initTestCase()
{
    qRegisterMetaType<QGeoTiledMapReply::Error>();
    QVERIFY(m_server.listen());
}

void TestNetworkReply::finishes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("data");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("log");

    QTest::newRow("PNG") << "/tile.png"
                         << "png" << true << int(QGeoTiledMapReply::NoError) << QString();
    // An unknown format is not an error: the reply finishes with empty data and logs the first
    // four bytes, "hell" of "hello tiles".
    QTest::newRow("text: no data, no error")
        << "/text" << QString() << false << int(QGeoTiledMapReply::NoError)
        << "Unrecognized tile format \"hell\"";
    QTest::newRow("404: communication error")
        << "/missing" << QString() << false << int(QGeoTiledMapReply::CommunicationError) << QString();
}

void TestNetworkReply::finishes()
{
    QFETCH(QString, path);
    QFETCH(QString, format);
    QFETCH(bool, data);
    QFETCH(int, error);
    QFETCH(QString, log);

    QNetworkAccessManager manager;
    QNetworkReply *networkReply = manager.get(QNetworkRequest(m_server.url(path)));
    QString networkError;
    // Connected before the tile reply is made, so this slot runs first and can still read the
    // error text from the network reply.
    connect(networkReply, &QNetworkReply::errorOccurred, this,
        [&networkError, networkReply] { networkError = networkReply->errorString(); });
    // Set up before the tile reply takes over, because the pointer must not be used once the reply
    // has released the object.
    QSignalSpy networkReplyGone(networkReply, &QObject::destroyed);
    const QGeoTileSpec spec("Pallora", 3, 5, 10, 12);
    NetworkGeoTiledMapReply reply(networkReply, spec);
    QCOMPARE(reply.networkReply(), networkReply);
    QCOMPARE(reply.tileSpec(), spec);
    QSignalSpy finished(&reply, &QGeoTiledMapReply::finished);
    QSignalSpy errors(
        &reply, QOverload<QGeoTiledMapReply::Error, const QString &>::of(&QGeoTiledMapReply::error));

    LogCapture capture;
    QVERIFY(finished.wait(10000));
    QVERIFY(reply.isFinished());
    QVERIFY(!reply.networkReply());
    // The network reply is released; once it is gone, nothing else is coming.
    QVERIFY(networkReplyGone.wait(10000));
    // Checked after the network reply is gone, so a second finished signal during the release
    // would be noticed as well.
    QCOMPARE(finished.count(), 1);

    QCOMPARE(reply.mapImageFormat(), format);
    QCOMPARE(reply.mapImageData(), data ? m_server.png() : QByteArray());
    QCOMPARE(int(reply.error()), error);
    QCOMPARE(errors.count(), error ? 1 : 0);
    if (error) {
        QVERIFY(networkError.contains("Not Found"));
        QCOMPARE(reply.errorString(), networkError);
        // The signal carries the code at index 0 and the text at index 1; the text must be that of
        // the network reply, unchanged.
        QCOMPARE(errors.constFirst().at(1).toString(), networkError);
        QVERIFY(!reply.isCached());
    }
    if (log.isEmpty()) {
        QVERIFY2(capture.lines().isEmpty(), qPrintable(capture.lines().join('\n')));
    } else {
        QCOMPARE(capture.lines(),
            QStringList("default|warning|void NetworkGeoTiledMapReply::networkReplyFinished() " + log));
    }
}

void TestNetworkReply::abortEndsWithoutError()
{
    QNetworkAccessManager manager;
    QSignalSpy requests(&m_server, &TileServer::requestReceived);
    QNetworkReply *networkReply = manager.get(QNetworkRequest(m_server.url("/slow")));
    QSignalSpy networkReplyGone(networkReply, &QObject::destroyed);
    NetworkGeoTiledMapReply reply(networkReply, QGeoTileSpec("Pallora", 3, 5, 10, 12));
    QSignalSpy finished(&reply, &QGeoTiledMapReply::finished);
    QSignalSpy errors(
        &reply, QOverload<QGeoTiledMapReply::Error, const QString &>::of(&QGeoTiledMapReply::error));
    // Waits until the server has the request, so the abort hits a transfer that is running and not
    // one that never left.
    QVERIFY(requests.wait(10000));
    QCOMPARE(requests.constFirst().constFirst().toString(), QString("/slow"));
    QVERIFY(!reply.isFinished());

    reply.abort();
    // QNetworkReply::abort reports the cancellation and its end before it returns.
    QCOMPARE(finished.count(), 1);
    QVERIFY(reply.isFinished());
    QVERIFY(!reply.networkReply());
    // Cancelling is no failure to the map: Qt reports an error on the network reply, but the tile
    // reply ends without error, text or data.
    QCOMPARE(reply.error(), QGeoTiledMapReply::NoError);
    QVERIFY(reply.errorString().isEmpty());
    QVERIFY(reply.mapImageData().isEmpty());
    QVERIFY(reply.mapImageFormat().isEmpty());
    QVERIFY(!reply.isCached());
    QVERIFY(networkReplyGone.wait(10000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(errors.count(), 0);

    // Nothing left to abort.
    reply.abort();
    QCOMPARE(finished.count(), 1);
}

// Covers both orders of destruction. If the tile reply goes first, it has to take the unfinished
// network reply with it, though the manager still exists; if the network reply goes first, no
// dangling pointer may remain.
void TestNetworkReply::destroyedBeforeTheAnswer()
{
    QNetworkAccessManager manager;
    QSignalSpy requests(&m_server, &TileServer::requestReceived);
    QNetworkReply *networkReply = manager.get(QNetworkRequest(m_server.url("/slow")));
    QSignalSpy networkReplyGone(networkReply, &QObject::destroyed);
    auto reply
        = std::make_unique<NetworkGeoTiledMapReply>(networkReply, QGeoTileSpec("Pallora", 3, 5, 10, 12));
    QVERIFY(requests.wait(10000));
    // Destroyed while the answer is outstanding; the spy then waits for the network reply to
    // follow.
    reply.reset();
    QVERIFY(networkReplyGone.wait(10000));

    // A network reply that goes first is forgotten.
    networkReply = manager.get(QNetworkRequest(m_server.url("/slow")));
    NetworkGeoTiledMapReply orphan(networkReply, QGeoTileSpec("Pallora", 3, 5, 10, 12));
    delete networkReply;
    QVERIFY(!orphan.networkReply());
    // With no network reply left, abort does nothing and so does not mark the tile reply as
    // finished.
    orphan.abort();
    QVERIFY(!orphan.isFinished());
}

QTEST_GUILESS_MAIN(TestNetworkReply)
#include "tst_networkreply.moc"
