/*
 * Runs TcpSocket and UdpSocket against plain Qt sockets on the loopback interface and checks what
 * arrives, which signals are given and what is logged. TCP tests start with connectedSocket(),
 * which keeps the far end in m_peer, and cleanup() drops that peer and the server after each row.
 * UDP tests bind a socket of their own and send to the port the system gave it. Both ends share
 * one thread, so a signal reaches its handler once the test runs the event loop; the burst tests
 * use this to play a busy receiver by not running it. Script values come from one engine that is
 * shared by the tests.
 */
#include "NetworkAddress.h"
#include "NetworkInterface.h"
#include "TcpSocket.h"
#include "UdpSocket.h"

#include "LogCapture.h"
#include "ResidentMemory.h"

// The devices module's data source, when that module is built too: it binds to a socket by signal
// names only.
#ifdef PALLORA_WITH_DATA_SOURCE
#include "DataSource.h"
#endif

#include <QDeadlineTimer>
#include <QFile>
#include <QJSEngine>
#include <QNetworkInterface>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <memory>

namespace {

// Compared with the captured log, so it has to match the socket's warning word for word.
const QString kNonText = QStringLiteral("Unable to send non-text data when textMode is enabled");
// Sent after the data under test to show where that ends, which also makes "nothing was sent"
// visible without a timeout. No test value may contain it.
const QByteArray kMarker = "<end>";

// Reads from the peer until the marker arrives; returns what came before it.
QByteArray readUntilMarker(QTcpSocket *peer)
{
    QByteArray received;
    QSignalSpy readyRead(peer, &QIODevice::readyRead);
    // The search covers everything received so far, not just the latest piece, because the marker
    // itself may be split between two reads. On a timeout the function returns a text that no row
    // expects, so the comparison fails with a readable message.
    while (!received.contains(kMarker)) {
        // The sender writes from the event loop: wait by running it.
        if (!peer->bytesAvailable() && !readyRead.wait(10000))
            return "<nothing arrived>";
        received += peer->readAll();
    }
    return received.left(received.indexOf(kMarker));
}

// The next datagram the peer receives.
QByteArray nextDatagram(QUdpSocket &peer)
{
    // Blocks without running the event loop, so the datagram must already have been handed to the
    // system when this is called.
    if (!peer.hasPendingDatagrams() && !peer.waitForReadyRead(10000))
        return "<nothing arrived>";
    // The buffer gets the size of the waiting datagram; a shorter one would lose the rest, since a
    // datagram is read in one go.
    QByteArray datagram(int(peer.pendingDatagramSize()), Qt::Uninitialized);
    peer.readDatagram(datagram.data(), datagram.size());
    return datagram;
}

// Why a burst of a few thousand short datagrams would not fit the system's receive buffer, or empty.
QString receiveBufferTooSmall()
{
    // Where the file can't be read the limit counts as 0, so the tests that depend on it are
    // skipped rather than failed.
    QFile limit(QStringLiteral("/proc/sys/net/core/rmem_max"));
    const int systemMaximum = limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toInt() : 0;
    if (systemMaximum >= 4 * 1024 * 1024)
        return QString();
    return QStringLiteral("the system allows receive buffers of %1 bytes only (net.core.rmem_max)")
        .arg(systemMaximum);
}

// The bytes waiting in the system's buffer of the IPv4 UDP socket bound to 127.0.0.1:port, or -1.
qint64 systemQueue(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/udp"));
    if (!table.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray local = "0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray &line : table.readAll().split('\n')) {
        // Columns are padded with a varying number of spaces, so they are collapsed before the
        // split. The receive queue follows the colon of the fifth field: "00000000:00000D40" gives
        // 0xD40, or 3392 bytes.
        const QList<QByteArray> fields = line.simplified().split(' ');
        // sl local_address rem_address st tx_queue:rx_queue ...
        if (fields.size() > 4 && fields.at(1) == local)
            return fields.at(4).mid(fields.at(4).indexOf(':') + 1).toLongLong(nullptr, 16);
    }
    // No such socket is in the table. This must differ from 0, which means a bound socket whose
    // queue is empty.
    return -1;
}

} // namespace

// Holds the TCP server, its end of the current connection and the script engine as shared state.
// Rows run one after another, each starting without a server or a peer because cleanup() ran after
// the one before.
class TestSockets : public QObject
{
    Q_OBJECT

private:
    // A TCP socket connected to a server of this test; the server's end comes back in `peer`.
    std::unique_ptr<TcpSocket> connectedSocket(int mode = 19)
    {
        // The server starts with the first connection a test asks for and keeps listening for
        // further ones. A null result means that listening or connecting failed, so callers check
        // it first.
        if (!m_server.isListening() && !m_server.listen(QHostAddress::LocalHost, 0))
            return nullptr;
        auto socket = std::make_unique<TcpSocket>();
        // Both spies must exist before the connection starts, or an early signal would be missed.
        QSignalSpy accepted(&m_server, &QTcpServer::newConnection);
        QSignalSpy remote(socket.get(), &AbstractSocket::remotePortChanged);
        socket->connectToHost(QStringLiteral("127.0.0.1"), m_server.serverPort(), mode);
        // Either end may report first. While waiting for the server, the client's signal may
        // already have come, and waiting for it again would run into the timeout; hence the look
        // at the spy's count. After this both ends are usable.
        if (!accepted.wait(10000) || (remote.isEmpty() && !remote.wait(10000)))
            return nullptr;
        // Replaces the peer of an earlier connection, which deletes it and so closes that
        // connection.
        m_peer.reset(m_server.nextPendingConnection());
        return socket;
    }

    // What the script value gives in QML: made by a script engine.
    QJSValue scriptValue(const QString &expression) { return m_engine.evaluate(expression); }

    QTcpServer m_server;
    // The server is also this socket's QObject parent. Declared after the server, the pointer is
    // destroyed first and the socket isn't deleted twice.
    std::unique_ptr<QTcpSocket> m_peer;
    QJSEngine m_engine;

private slots:
    // Runs after every row, also when a check failed and left the test early. The peer goes before
    // the server stops listening, and the next test that needs a server gets a new port.
    void cleanup()
    {
        m_peer.reset();
        m_server.close();
    }

    // Mode 19 is what connectedSocket() uses by default, and other tests rely on the result
    // checked here: it turns text mode on, while plain read and write leaves it off.
    void connectSetsTextMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("textMode");
        QTest::newRow("default mode") << 19 << true;
        QTest::newRow("read and write only") << int(AbstractSocket::OpenModeReadWrite) << false;
    }

    void connectSetsTextMode()
    {
        QFETCH(int, mode);
        QFETCH(bool, textMode);

        auto socket = connectedSocket(mode);
        QVERIFY(socket);
        QCOMPARE(socket->textMode(), textMode);
        QCOMPARE(socket->state(), AbstractSocket::StateConnected);
        QVERIFY(socket->isValid());
        QCOMPARE(socket->remoteName(), QStringLiteral("127.0.0.1"));
        QCOMPARE(socket->remotePort(), m_server.serverPort());
        // The address getters return a new object that the caller has to delete.
        std::unique_ptr<NetworkAddress> remote(socket->remoteAddress());
        QCOMPARE(remote->address(), QStringLiteral("127.0.0.1"));
        std::unique_ptr<NetworkAddress> local(socket->localAddress());
        QCOMPARE(local->address(), QStringLiteral("127.0.0.1"));
        // Seen from the two ends of one connection, the client's local port is the peer's remote
        // port.
        QCOMPARE(socket->localPort(), m_peer->peerPort());
    }

    void textSettingsEmitOnChange()
    {
        UdpSocket unopened;
        QSignalSpy unopenedMode(&unopened, &AbstractSocket::textModeChanged);
        // Qt keeps no text flag on a socket that is not open: the write changes nothing.
        unopened.setTextMode(true);
        QVERIFY(!unopened.textMode());
        QCOMPARE(unopenedMode.count(), 0);

        // Opened without text mode, so the first write below is a real change.
        auto socket = connectedSocket(AbstractSocket::OpenModeReadWrite);
        QVERIFY(socket);
        QCOMPARE(socket->textMode(), false);
        QCOMPARE(socket->textEncoding(), AbstractSocket::TextEncodingUtf8);
        QSignalSpy mode(socket.get(), &AbstractSocket::textModeChanged);
        QSignalSpy encoding(socket.get(), &AbstractSocket::textEncodingChanged);
        // Each setting is written twice with the same value; the second write must not signal.
        socket->setTextMode(true);
        socket->setTextMode(true);
        socket->setTextEncoding(AbstractSocket::TextEncodingLatin1);
        socket->setTextEncoding(AbstractSocket::TextEncodingLatin1);
        QCOMPARE(mode.count(), 1);
        QCOMPARE(encoding.count(), 1);
        QVERIFY(socket->textMode());
    }

    // The chunks are written one by one, and expected holds the value of each dataReceived signal
    // in order. Encoding 0 is read as UTF-8 and 1 as Latin-1 in the rows that test them.
    void streamRead_data()
    {
        QTest::addColumn<bool>("textMode");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<QVariantList>("expected");

        QTest::newRow("two lines in one segment")
            << true << 0 << QByteArrayList { "a\nb\n" } << QVariantList { "a\n", "b\n" };
        // Nothing may be reported for "c" alone; once "d\n" arrives, the two come out as one line.
        QTest::newRow("half a line, then the rest")
            << true << 0 << QByteArrayList { "c", "d\n" } << QVariantList { "cd\n" };
        // Text mode drops the carriage return but keeps the line feed, so ten bytes on the wire
        // become nine characters.
        QTest::newRow("carriage return and line feed")
            << true << 0 << QByteArrayList { "$GPGGA,1\r\n" } << QVariantList { "$GPGGA,1\n" };
        // The length is given because a plain C string would stop at the NUL. What follows the NUL
        // is lost, the line end included.
        QTest::newRow("decoded up to the first NUL")
            << true << 0 << QByteArrayList { QByteArray("ab\0cd\n", 6) } << QVariantList { "ab" };
        QTest::newRow("UTF-8") << true << 0 << QByteArrayList { "gr\xc3\xbc\xc3\x9f\n" }
                               << QVariantList { QString::fromUtf8("gr\xc3\xbc\xc3\x9f\n") };
        QTest::newRow("Latin-1") << true << 1 << QByteArrayList { "gr\xfc\xdf\n" }
                                 << QVariantList { QString::fromUtf8("gr\xc3\xbc\xc3\x9f\n") };
        // Without text mode the value is a byte array and not a string, with the NUL and the byte
        // that isn't valid UTF-8 unchanged.
        QTest::newRow("bytes when text mode is off")
            << false << 0 << QByteArrayList { QByteArray("a\0\xff\n", 4) }
            << QVariantList { QByteArray("a\0\xff\n", 4) };
    }

    void streamRead()
    {
        QFETCH(bool, textMode);
        QFETCH(int, encoding);
        QFETCH(QByteArrayList, chunks);
        QFETCH(QVariantList, expected);

        auto socket = connectedSocket(textMode ? 19 : int(AbstractSocket::OpenModeReadWrite));
        QVERIFY(socket);
        socket->setTextEncoding(AbstractSocket::TextEncoding(encoding));
        QSignalSpy received(socket.get(), &AbstractSocket::dataReceived);

        qint64 sent = 0;
        for (int i = 0; i < chunks.size(); ++i) {
            m_peer->write(chunks.at(i));
            sent += chunks.at(i).size();
            // Waiting after each chunk but the last keeps the system from joining two chunks into
            // one segment. In the row "c", "d\n" the socket must hold one byte and have given no
            // signal before the second write.
            if (i + 1 < chunks.size()) {
                // The unfinished line has arrived and waits in the socket; nothing is reported yet.
                QTRY_COMPARE_WITH_TIMEOUT(socket->socket()->bytesAvailable(), sent, 10000);
                QCOMPARE(received.count(), 0);
            }
        }
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), expected.size(), 10000);
        for (int i = 0; i < expected.size(); ++i) {
            // The signal's argument is itself a QVariant, so the spy holds a variant within a
            // variant and one layer has to come off.
            const QVariant value = received.at(i).at(0).value<QVariant>();
            // The types are compared first because comparing variants may convert them, which
            // could let a string pass for equal bytes.
            QCOMPARE(value.userType(), expected.at(i).userType());
            QCOMPARE(value, expected.at(i));
        }
    }

    // The value is a script expression and written is what must reach the peer. In text mode
    // strings get a line end and other types are refused; outside it numbers and booleans go out
    // as their text and nothing is appended. A row without a warning text demands that none is
    // logged.
    void send_data()
    {
        QTest::addColumn<bool>("textMode");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QString>("warning");

        QTest::newRow("text: a line") << true << 0 << "'hello'" << QByteArray("hello\n") << "";
        QTest::newRow("text: the empty string is a line end") << true << 0 << "''" << QByteArray("\n") << "";
        // The doubled backslash leaves the escape for the script engine, which turns it into one
        // character; Latin-1 then sends that as a single byte.
        QTest::newRow("text: Latin-1")
            << true << 1 << "'gr\\u00fc\\u00df'" << QByteArray("gr\xfc\xdf\n") << "";
        QTest::newRow("text: a number is not sent") << true << 0 << "42" << QByteArray() << kNonText;
        QTest::newRow("text: bytes are not sent")
            << true << 0 << "new Uint8Array([65]).buffer" << QByteArray() << kNonText;
        // The text can't be encoded and is dropped, yet the line end still goes out, unlike in the
        // last row, where nothing does.
        QTest::newRow("text: unknown encoding sends the line end")
            << true << -1 << "'abc'" << QByteArray("\n") << "Undefined encoding:";
        QTest::newRow("bytes: a number's decimal text") << false << 0 << "42" << QByteArray("42") << "";
        QTest::newRow("bytes: a boolean") << false << 0 << "true" << QByteArray("true") << "";
        QTest::newRow("bytes: a string in UTF-8")
            << false << 0 << "'gr\\u00fc\\u00df'" << QByteArray("gr\xc3\xbc\xc3\x9f") << "";
        // The bytes 10 and 13 are among the values to show that line ends in binary data aren't
        // translated.
        QTest::newRow("bytes: an ArrayBuffer unchanged")
            << false << 0 << "new Uint8Array([0, 255, 10, 13]).buffer" << QByteArray("\0\xff\n\r", 4) << "";
        QTest::newRow("bytes: the empty string sends nothing") << false << 0 << "''" << QByteArray() << "";
        QTest::newRow("bytes: a plain object")
            << false << 0 << "({a: 1})" << QByteArray() << "Unsupported variant type:";
        QTest::newRow("bytes: an array")
            << false << 0 << "[1, 2]" << QByteArray() << "Unsupported variant type:";
        QTest::newRow("bytes: unknown encoding sends nothing")
            << false << -1 << "'abc'" << QByteArray() << "Undefined encoding:";
    }

    void send()
    {
        QFETCH(bool, textMode);
        QFETCH(int, encoding);
        QFETCH(QString, value);
        QFETCH(QByteArray, written);
        QFETCH(QString, warning);

        auto socket = connectedSocket(textMode ? 19 : int(AbstractSocket::OpenModeReadWrite));
        QVERIFY(socket);
        socket->setTextEncoding(AbstractSocket::TextEncoding(encoding));
        const QJSValue data = scriptValue(value);
        // A mistake in the row's expression gives an error object; caught here, it isn't mistaken
        // for a fault in sending.
        QVERIFY2(!data.isError(), qPrintable(value));

        LogCapture log;
        socket->sendData(data);
        // Written to the underlying Qt socket right after sendData(), so it follows whatever
        // sendData() queued on the same connection. An empty result up to the marker proves that
        // nothing was sent.
        socket->socket()->write(kMarker);
        QCOMPARE(readUntilMarker(m_peer.get()), written);
        if (warning.isEmpty())
            QVERIFY2(log.matching(QStringLiteral("|warning|")).isEmpty(), qPrintable(log.lines().join('\n')));
        else
            QVERIFY2(log.contains(warning), qPrintable(log.lines().join('\n')));
    }

    void errors_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("error");
        QTest::newRow("connection refused") << true << int(AbstractSocket::ErrorConnectionRefused);
        QTest::newRow("remote host closed") << false << int(AbstractSocket::ErrorRemoteHostClosed);
    }

    void errors()
    {
        QFETCH(bool, refused);
        QFETCH(int, error);

        // Declared outside the branches because both end in the same checks of error code and
        // text.
        std::unique_ptr<TcpSocket> socket;
        if (refused) {
            // Listening and closing again yields a port on which nothing listens any more, so the
            // connection is refused at once.
            QVERIFY(m_server.listen(QHostAddress::LocalHost, 0));
            const quint16 closedPort = m_server.serverPort();
            m_server.close();
            socket = std::make_unique<TcpSocket>();
            QSignalSpy errorChanged(socket.get(), &AbstractSocket::errorChanged);
            socket->connectToHost(QStringLiteral("127.0.0.1"), closedPort);
            QVERIFY(errorChanged.wait(10000));
            QCOMPARE(errorChanged.count(), 1);
        } else {
            socket = connectedSocket();
            QVERIFY(socket);
            QSignalSpy errorChanged(socket.get(), &AbstractSocket::errorChanged);
            QSignalSpy remote(socket.get(), &AbstractSocket::remoteChanged);
            // The client didn't ask for this close, so it is reported to it as an error.
            m_peer->close();
            QVERIFY(errorChanged.wait(10000));
            // Polled, since the state may change after the error signal that ended the wait.
            QTRY_COMPARE(socket->state(), AbstractSocket::StateUnconnected);
            QVERIFY(remote.count() >= 1);
        }
        QCOMPARE(int(socket->error()), error);
        QVERIFY(!socket->errorString().isEmpty());
    }

    void longLinesArrive_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("lines");
        // The bound doesn't count the line end: kMaximumLineLength characters and a line feed
        // after them must still be accepted.
        QTest::newRow("one line at the bound") << QByteArray(int(TcpSocket::kMaximumLineLength), 'x') + '\n'
                                               << 1;
        // Far more than the bound waits in the socket at once, all of it in complete lines.
        QTest::newRow("short lines beyond the bound in all")
            << QByteArray(63, 'y').append('\n').repeated(65536) << 65536;
    }

    void longLinesArrive()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, lines);
        auto socket = connectedSocket();
        QVERIFY(socket);
        QSignalSpy received(socket.get(), &AbstractSocket::dataReceived);
        QSignalSpy errorChanged(socket.get(), &AbstractSocket::errorChanged);
        m_peer->write(data);
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), lines, 30000);
        // The lines of a row are equally long, so the division gives the length of one, its line
        // end included: in the second row 4,194,304 / 65,536 = 64, which is 63 letters and the
        // line feed.
        QCOMPARE(received.constLast().at(0).toString().size(), data.size() / lines);
        // Neither row may trip the limit: it applies to a single line and not to the amount
        // waiting in the socket.
        QCOMPARE(errorChanged.count(), 0);
        QCOMPARE(socket->state(), AbstractSocket::StateConnected);
    }

    void lineWithoutEndIsRefused()
    {
        auto socket = connectedSocket();
        QVERIFY(socket);
        QSignalSpy received(socket.get(), &AbstractSocket::dataReceived);
        QSignalSpy errorChanged(socket.get(), &AbstractSocket::errorChanged);
        // Created before any data flows, so the growth measured later is counted from here.
        const ResidentMemory memory;

        // The peer sends "x" as fast as the connection takes it, up to far beyond the bound.
        const QByteArray block(256 * 1024, 'x');
        qint64 left = 64 * TcpSocket::kMaximumLineLength;
        // Tops up the peer's write buffer to about 1 MiB and stops there. Both ends live in this
        // process, so queueing all the data at once would count towards the memory measured below.
        // The loop also ends once the connection is gone.
        const auto feed = [&] {
            while (left > 0 && m_peer->state() == QAbstractSocket::ConnectedState
                && m_peer->bytesToWrite() < 4 * block.size()) {
                m_peer->write(block);
                left -= block.size();
            }
        };
        // Each time the system takes some bytes, the buffer is filled again, so the stream doesn't
        // run dry before the socket gives up.
        connect(m_peer.get(), &QTcpSocket::bytesWritten, this, feed);
        feed();

        QVERIFY(errorChanged.wait(30000));
        // Read right after the error, before the remaining checks can add to the peak.
        const qint64 growth = memory.peakGrowth();
        QCOMPARE(errorChanged.count(), 1);
        QCOMPARE(socket->error(), AbstractSocket::ErrorSocketResource);
        // The message has to name the bound, so that whoever reads it learns why the connection
        // ended.
        QVERIFY2(socket->errorString().contains(QString::number(TcpSocket::kMaximumLineLength)),
            qPrintable(socket->errorString()));
        QCOMPARE(socket->state(), AbstractSocket::StateUnconnected);
        // The unfinished line is thrown away instead of staying in memory, and no part of it was
        // reported as data.
        QCOMPARE(socket->socket()->bytesAvailable(), qint64(0));
        QCOMPARE(received.count(), 0);
        // The peer learns of it as a closed connection, long before it ran out of data to send.
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->state(), QAbstractSocket::UnconnectedState, 10000);
        QVERIFY(left > 0);
        // Sanitizer builds keep freed blocks a while.
        QVERIFY2(growth < 64 * 1024 * 1024,
            qPrintable(QStringLiteral("peak grew by %1 MiB").arg(ResidentMemory::megabytes(growth))));
    }

    void destructionReachesNoHandler()
    {
        // The socket is still connected when it is destroyed below, the case in which tearing it
        // down changes its state.
        auto socket = connectedSocket();
        QVERIFY(socket);
        int reached = 0;
        // A handler that reads the socket while it is torn down would call into a half-destroyed object.
        connect(socket.get(), &AbstractSocket::stateChanged, this, [&] {
            ++reached;
            socket->state();
        });
        socket.reset();
        QCOMPARE(reached, 0);
    }

    // For datagrams an encoding of -1 means that the bytes are delivered as they are, whereas in
    // sending it stops the text from going out.
    void bindAndReceiveDatagrams_data()
    {
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<QVariant>("expected");

        QTest::newRow("text by default") << 0 << QByteArray("hello") << QVariant(QStringLiteral("hello"));
        // Datagrams aren't split into lines or translated: the carriage return that a TCP text
        // stream drops is kept here.
        QTest::newRow("text as it was sent") << 0 << QByteArray("a\r\nb") << QVariant("a\r\nb");
        QTest::newRow("Latin-1") << 1 << QByteArray("\xfc") << QVariant(QString::fromUtf8("\xc3\xbc"));
        QTest::newRow("bytes with the unknown encoding")
            << -1 << QByteArray("he\0llo", 6) << QVariant(QByteArray("he\0llo", 6));
        // An IPv4 packet holds at most 65,535 bytes; less 20 for the IP header and 8 for the UDP
        // header, 65,507 are left.
        const QByteArray largest(65507, 'x');
        QTest::newRow("the largest IPv4 datagram, whole") << -1 << largest << QVariant(largest);
    }

    void bindAndReceiveDatagrams()
    {
        QFETCH(int, encoding);
        QFETCH(QByteArray, datagram);
        QFETCH(QVariant, expected);

        UdpSocket socket;
        socket.setTextEncoding(AbstractSocket::TextEncoding(encoding));
        QSignalSpy state(&socket, &AbstractSocket::stateChanged);
        // Without arguments the socket binds to any address and a port chosen by the system, which
        // is read back for sending.
        QVERIFY(socket.bind());
        QCOMPARE(socket.state(), AbstractSocket::StateBound);
        QCOMPARE(state.count(), 1);
        QVERIFY(socket.localPort() != 0);

        QUdpSocket sender;
        // Binding the sender explicitly fixes its port, so it can be compared with the one the
        // signal names.
        QVERIFY(sender.bind(QHostAddress(QHostAddress::LocalHost), 0));
        QSignalSpy received(&socket, &UdpSocket::datagramReceived);
        QSignalSpy streamed(&socket, &AbstractSocket::dataReceived);
        sender.writeDatagram(datagram, QHostAddress::LocalHost, socket.localPort());
        QVERIFY(received.wait(10000));
        QCOMPARE(received.count(), 1);
        // A bound socket reports through datagramReceived alone; the stream signal is for
        // connected sockets.
        QCOMPARE(streamed.count(), 0);
        const QVariant value = received.at(0).at(0).value<QVariant>();
        QCOMPARE(value.userType(), expected.userType());
        QCOMPARE(value, expected);
        // Bound to either protocol, the socket sees an IPv4 sender as a mapped IPv6 address.
        const QHostAddress senderAddress(received.at(0).at(1).toString());
        QVERIFY(senderAddress.isEqual(QHostAddress::LocalHost, QHostAddress::ConvertV4MappedToIPv4));
        QCOMPARE(received.at(0).at(2).value<quint16>(), sender.localPort());
    }

    void burstWaitsForABusyReceiver_data()
    {
        QTest::addColumn<QString>("address");

        QTest::newRow("IPv4 socket") << "127.0.0.1";
        QTest::newRow("any address of both protocols") << "";
    }

    // A burst written while the receiver is busy (no event loop) waits in the system's buffer: the
    // default buffer of about 200 KB drops most of 3,000 short datagrams. The first of a burst and the
    // rest are read apart; all arrive whole, in order, each naming the same sender.
    void burstWaitsForABusyReceiver()
    {
        QFETCH(QString, address);

        const QString tooSmall = receiveBufferTooSmall();
        if (!tooSmall.isEmpty())
            QSKIP(qPrintable(tooSmall));
        UdpSocket socket;
        // An empty row stands for calling bind() without an address.
        QVERIFY(address.isEmpty() ? socket.bind() : socket.bind(QJSValue(address)));
        QSignalSpy received(&socket, &UdpSocket::datagramReceived);
        QSignalSpy errorChanged(&socket, &AbstractSocket::errorChanged);
        QUdpSocket sender;
        QVERIFY(sender.bind(QHostAddress(QHostAddress::LocalHost), 0));
        const int count = 3000;
        QList<QByteArray> sent;
        // The whole burst is written without going back to the event loop, so the receiver has no
        // chance to deliver a signal in between.
        for (int i = 0; i < count; ++i) {
            QByteArray datagram
                = "<134>1 2018-03-01T12:00:00.123Z host app 42 ID7 - burst " + QByteArray::number(i);
            // The largest datagram loopback carries, inside the burst.
            if (i == 1500)
                datagram = datagram.leftJustified(65507, 'x');
            // A short count or -1 would mean that the datagram never left, which would later look
            // like a loss at the receiver.
            QCOMPARE(sender.writeDatagram(datagram, QHostAddress::LocalHost, socket.localPort()),
                qint64(datagram.size()));
            sent.append(datagram);
        }
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), count, 10000);
        // The first sender's text is the reference for the rest: the loop checks that the address
        // stays the same throughout, including for datagrams read in a different way from the
        // first.
        const QString firstSender = received.at(0).at(1).toString();
        QVERIFY(
            QHostAddress(firstSender).isEqual(QHostAddress::LocalHost, QHostAddress::ConvertV4MappedToIPv4));
        for (int i = 0; i < count; ++i) {
            // The index ties the signals to the order of sending, so a lost, doubled or swapped
            // datagram shows at the first place where it matters.
            QCOMPARE(received.at(i).at(0).toString(), QString::fromLatin1(sent.at(i)));
            QCOMPARE(received.at(i).at(1).toString(), firstSender);
            QCOMPARE(received.at(i).at(2).value<quint16>(), sender.localPort());
        }
        QCOMPARE(errorChanged.count(), 0);
    }

    // A burst longer than one read takes is read in parts, the event loop running between them: what
    // the first datagram's handler posted runs before the burst is through, and nothing is lost.
    void longBurstLetsTheEventLoopRun()
    {
        const QString tooSmall = receiveBufferTooSmall();
        if (!tooSmall.isEmpty())
            QSKIP(qPrintable(tooSmall));
        UdpSocket socket;
        QVERIFY(socket.bind(QJSValue(QStringLiteral("127.0.0.1"))));
        int received = 0;
        // Stays -1 if the posted call never runs, which the last check rejects.
        int receivedWhenPostedRan = -1;
        // The first datagram queues a call that notes the count when the event loop gets to it. If
        // the first part held 100 datagrams, it would note 100; if the burst were delivered in one
        // go, it would note 3000 and the test would fail.
        connect(&socket, &UdpSocket::datagramReceived, this, [this, &received, &receivedWhenPostedRan] {
            if (++received == 1)
                QMetaObject::invokeMethod(
                    this, [&received, &receivedWhenPostedRan] { receivedWhenPostedRan = received; },
                    Qt::QueuedConnection);
        });
        QUdpSocket sender;
        const int count = 3000;
        for (int i = 0; i < count; ++i)
            sender.writeDatagram(
                "datagram " + QByteArray::number(i), QHostAddress::LocalHost, socket.localPort());
        QTRY_COMPARE_WITH_TIMEOUT(received, count, 10000);
        QVERIFY2(receivedWhenPostedRan > 0 && receivedWhenPostedRan < count,
            qPrintable(QString::number(receivedWhenPostedRan)));
    }

    // A burst that fits the receive buffer the socket asks for (8 MB; here 3 MB of datagrams) but is far
    // longer than the system's buffer holds of them (about 10,000 short datagrams) arrives whole while
    // this thread never runs its event loop: the socket's reader takes them off the system's buffer.
    // Each part is sent once the last has left the system's buffer, so a slow reader loses nothing
    // either; without the reader the system's buffer is never emptied and the wait fails.
    void burstLongerThanTheSystemBufferWhileBusy()
    {
        const QString tooSmall = receiveBufferTooSmall();
        if (!tooSmall.isEmpty())
            QSKIP(qPrintable(tooSmall));
        UdpSocket socket;
        QVERIFY(socket.bind(QJSValue(QStringLiteral("127.0.0.1"))));
        const quint16 port = socket.localPort();
        // Makes sure that the socket can be found in the system's table. Otherwise the -1 would
        // keep the wait below going until its deadline and blame the reader.
        QVERIFY(systemQueue(port) >= 0);
        int received = 0;
        bool inOrder = true;
        // Compares and counts without storing the datagrams. The number is padded with spaces to
        // eight places, as the sender does it, and inOrder stays false once a datagram is out of
        // turn.
        connect(&socket, &UdpSocket::datagramReceived, this, [&received, &inOrder](const QVariant &datagram) {
            inOrder = inOrder && datagram.toString() == QStringLiteral("datagram %1").arg(received, 8);
            ++received;
        });
        QUdpSocket sender;
        // Ten parts of 5000 give 50,000 datagrams in all, while one part alone stays below what
        // the system's buffer holds.
        const int parts = 10;
        const int perPart = 5000;
        for (int part = 0; part < parts; ++part) {
            // The numbering runs on across the parts: part 2 sends 10000 to 14999. That lets the
            // handler check the order with a single counter.
            for (int i = part * perPart; i < (part + 1) * perPart; ++i) {
                const QByteArray datagram = "datagram " + QByteArray::number(i).rightJustified(8, ' ');
                QCOMPARE(
                    sender.writeDatagram(datagram, QHostAddress::LocalHost, port), qint64(datagram.size()));
            }
            // Waited for without the event loop: this thread stays as busy as a slow handler keeps it.
            QDeadlineTimer deadline(20000);
            while (systemQueue(port) != 0 && !deadline.hasExpired())
                QThread::msleep(1);
            // Asked once more because the loop also ends when the time is up, and only an empty
            // queue means that the part was read.
            QVERIFY2(systemQueue(port) == 0, qPrintable(QStringLiteral("part %1 was not read").arg(part)));
        }
        // The datagrams have left the system's buffer, yet none was reported: signals reach this
        // thread through its event loop, which hasn't run since the bind.
        QCOMPARE(received, 0);
        QTRY_COMPARE_WITH_TIMEOUT(received, parts * perPart, 20000);
        QVERIFY(inOrder);
    }

    // A burst from two senders in turn: each datagram names its own sender.
    void burstFromTwoSenders()
    {
        UdpSocket socket;
        QVERIFY(socket.bind(QJSValue(QStringLiteral("127.0.0.1"))));
        QSignalSpy received(&socket, &UdpSocket::datagramReceived);
        QUdpSocket first;
        QUdpSocket second;
        QVERIFY(first.bind(QHostAddress(QHostAddress::LocalHost), 0));
        // The second sender needs a loopback address of its own, so that the two differ in address
        // as well as in port.
        if (!second.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0))
            QSKIP("no second loopback address here");
        const int count = 40;
        for (int i = 0; i < count; ++i) {
            // Even numbers go out from the first socket and odd ones from the second, so the
            // sender changes with each datagram. A receiver that kept the last sender for a whole
            // batch would be caught.
            QUdpSocket &sender = i % 2 ? second : first;
            sender.writeDatagram(
                "datagram " + QByteArray::number(i), QHostAddress::LocalHost, socket.localPort());
        }
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), count, 10000);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(received.at(i).at(0).toString(), QStringLiteral("datagram %1").arg(i));
            QCOMPARE(received.at(i).at(1).toString(), QLatin1String(i % 2 ? "127.0.0.2" : "127.0.0.1"));
            QCOMPARE(received.at(i).at(2).value<quint16>(), (i % 2 ? second : first).localPort());
        }
    }

    // A handler that closes the socket in the middle of a burst gets nothing more from it.
    void closedInTheMiddleOfABurst()
    {
        UdpSocket socket;
        QVERIFY(socket.bind(QJSValue(QStringLiteral("127.0.0.1"))));
        const quint16 port = socket.localPort();
        int received = 0;
        // Closes the socket from inside its own signal, while 90 of the 100 datagrams are still to
        // be delivered.
        connect(&socket, &UdpSocket::datagramReceived, this, [&socket, &received] {
            if (++received == 10)
                socket.close();
        });
        QUdpSocket sender;
        for (int i = 0; i < 100; ++i)
            sender.writeDatagram("datagram " + QByteArray::number(i), QHostAddress::LocalHost, port);
        // The burst is queued whole before the first read, so one read delivers all it will: by the
        // time 10 have arrived, any beyond them would have too.
        QTRY_COMPARE_WITH_TIMEOUT(received, 10, 10000);
        QCOMPARE(received, 10);
        // The close made by the handler has taken full effect, although it came in the middle of a
        // read.
        QCOMPARE(socket.state(), AbstractSocket::StateUnconnected);
    }

    // The entries are script expressions; "address" and "other" name objects that the test puts
    // into the engine. Text must be a literal address, because names aren't looked up. The message
    // is the start of the warning for a refused value.
    void bindAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("bound");
        QTest::addColumn<QString>("message");

        QTest::newRow("IPv4 literal") << "'127.0.0.1'" << true << "";
        QTest::newRow("IPv6 literal") << "'::1'" << true << "";
        QTest::newRow("NetworkAddress object") << "address" << true << "";
        QTest::newRow("null means any address") << "null" << true << "";
        QTest::newRow("not an address") << "'not-an-address'" << false << "Invalid address:";
        QTest::newRow("host names are not resolved") << "'localhost'" << false << "Invalid address:";
        QTest::newRow("another QObject") << "other" << false << "Not an NetworkAddress:";
        QTest::newRow("a plain object") << "({})" << false << "Not a storing or QObject:";
        QTest::newRow("a number") << "7" << false << "Not a storing or QObject:";
    }

    void bindAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, bound);
        QFETCH(QString, message);

        auto networkAddress = new NetworkAddress;
        networkAddress->setAddress(QStringLiteral("127.0.0.1"));
        // The engine outlives the row, so these assignments replace the objects of the row before.
        // Without a parent, both objects belong to the engine.
        m_engine.globalObject().setProperty(QStringLiteral("address"), m_engine.newQObject(networkAddress));
        m_engine.globalObject().setProperty(QStringLiteral("other"), m_engine.newQObject(new QObject));

        UdpSocket socket;
        QSignalSpy errorChanged(&socket, &AbstractSocket::errorChanged);
        LogCapture log;
        QCOMPARE(socket.bind(scriptValue(address)), bound);
        QCOMPARE(socket.state(), bound ? AbstractSocket::StateBound : AbstractSocket::StateUnconnected);
        // An unusable argument shows in the return value and the log, not as a socket error; those
        // are for failures of the socket itself, as in bindToAPortInUse().
        QCOMPARE(errorChanged.count(), 0);
        if (!message.isEmpty())
            QVERIFY2(log.contains(message), qPrintable(log.lines().join('\n')));
    }

    void bindToAPortInUse()
    {
        // Has to stay alive until the end, as it is what keeps the port taken.
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress(QHostAddress::LocalHost), 0));
        UdpSocket socket;
        QSignalSpy errorChanged(&socket, &AbstractSocket::errorChanged);
        // Sharing is ruled out explicitly, so that the second bind can't succeed beside the first.
        QVERIFY(!socket.bind(QJSValue(QStringLiteral("127.0.0.1")), holder.localPort(),
            AbstractSocket::BindModeDontShareAddress));
        QVERIFY(errorChanged.count() >= 1);
        QCOMPARE(socket.error(), AbstractSocket::ErrorAddressInUse);
    }

    // Unlike sendData(), sendDatagram() adds no line end in text mode and also takes numbers
    // there. An empty sent column means that no datagram at all may leave.
    void sendDatagram_data()
    {
        QTest::addColumn<bool>("textMode");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("sent");

        QTest::newRow("text mode adds no line end") << true << 0 << "'ping'" << QByteArray("ping");
        QTest::newRow("text in Latin-1") << false << 1 << "'\\u00fc'" << QByteArray("\xfc");
        QTest::newRow("bytes") << false << 0 << "new Uint8Array([0, 1]).buffer" << QByteArray("\0\1", 2);
        QTest::newRow("a number, even in text mode") << true << 0 << "42" << QByteArray("42");
        QTest::newRow("null sends nothing") << false << 0 << "null" << QByteArray();
        QTest::newRow("undefined sends nothing") << false << 0 << "undefined" << QByteArray();
        QTest::newRow("unknown encoding sends nothing") << false << -1 << "'abc'" << QByteArray();
    }

    void sendDatagram()
    {
        QFETCH(bool, textMode);
        QFETCH(int, encoding);
        QFETCH(QString, value);
        QFETCH(QByteArray, sent);

        QUdpSocket peer;
        QVERIFY(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
        UdpSocket socket;
        // Only a socket opened by connecting takes a text mode; it may still send elsewhere.
        QUdpSocket connectedTo;
        QVERIFY(connectedTo.bind(QHostAddress(QHostAddress::LocalHost), 0));
        if (textMode) {
            // Connects to a socket other than the peer, so the test also shows that the datagram
            // goes to the address given in the call and not to the connected one.
            socket.connectToHost(QStringLiteral("127.0.0.1"), connectedTo.localPort());
            QTRY_COMPARE(socket.state(), AbstractSocket::StateConnected);
        }
        QCOMPARE(socket.textMode(), textMode);
        socket.setTextEncoding(AbstractSocket::TextEncoding(encoding));
        // Sent to the system during the call, which lets nextDatagram() wait for it without the
        // event loop.
        socket.sendDatagram(scriptValue(value), QStringLiteral("127.0.0.1"), peer.localPort());
        // A marker sent after it shows what came first.
        QUdpSocket marker;
        marker.writeDatagram(kMarker, QHostAddress::LocalHost, peer.localPort());

        const QByteArray first = nextDatagram(peer);
        // With nothing to send, the marker must come first. Even an empty datagram would show up
        // before it and fail the comparison.
        if (sent.isEmpty()) {
            QCOMPARE(first, kMarker);
        } else {
            QCOMPARE(first, sent);
            QCOMPARE(nextDatagram(peer), kMarker);
        }
    }

    void connectedUdpSocketReadsAsAStream()
    {
        QUdpSocket peer;
        QVERIFY(peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
        UdpSocket socket;
        QSignalSpy state(&socket, &AbstractSocket::stateChanged);
        socket.connectToHost(QStringLiteral("127.0.0.1"), peer.localPort());
        QTRY_COMPARE(socket.state(), AbstractSocket::StateConnected);
        // connectToHost() was called without a mode, and its default turns text mode on, which the
        // split into lines below depends on.
        QVERIFY(socket.textMode());

        QSignalSpy received(&socket, &AbstractSocket::dataReceived);
        QSignalSpy datagrams(&socket, &UdpSocket::datagramReceived);
        // One datagram with two lines must come out as two signals, because a connected socket is
        // read as a stream and the datagram's limits no longer matter.
        peer.writeDatagram("one\ntwo\n", QHostAddress::LocalHost, socket.localPort());
        QTRY_COMPARE_WITH_TIMEOUT(received.count(), 2, 10000);
        QCOMPARE(received.at(0).at(0).value<QVariant>(), QVariant("one\n"));
        QCOMPARE(received.at(1).at(0).value<QVariant>(), QVariant("two\n"));
        // The counterpart to bindAndReceiveDatagrams(): the same data mustn't be reported a second
        // time as a datagram.
        QCOMPARE(datagrams.count(), 0);
    }

    void multicastGroups_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("withInterface");
        QTest::addColumn<bool>("joined");
        QTest::addColumn<QString>("message");

        QTest::newRow("not an address") << "'nope'" << false << false << "Null address:";
        QTest::newRow("null") << "null" << false << false << "Null address:";
        QTest::newRow("group on the loopback interface") << "'239.255.43.21'" << true << true << "";
    }

    void multicastGroups()
    {
        QFETCH(QString, group);
        QFETCH(bool, withInterface);
        QFETCH(bool, joined);
        QFETCH(QString, message);

        std::unique_ptr<NetworkInterface> loopback;
        const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &candidate : interfaces) {
            // Interfaces are told apart by their flag, because the loopback interface's name
            // differs between systems. fromInterface() returns a new object that is owned here.
            if (candidate.flags().testFlag(QNetworkInterface::IsLoopBack))
                loopback.reset(NetworkInterface::fromInterface(candidate));
        }
        QVERIFY(loopback);

        UdpSocket socket;
        // Bound to the IPv4 address explicitly: Qt can't join an IPv4 group on a socket bound to
        // both protocols.
        QVERIFY(socket.bind(QJSValue(QStringLiteral("0.0.0.0")), 0, AbstractSocket::BindModeShareAddress));
        QSignalSpy interfaceChanged(&socket, &UdpSocket::multicastInterfaceChanged);
        QSignalSpy errorChanged(&socket, &AbstractSocket::errorChanged);
        LogCapture log;
        // A null pointer passes on no interface, as when a caller leaves the choice to the system.
        NetworkInterface *on = withInterface ? loopback.get() : nullptr;
        QCOMPARE(socket.joinMulticastGroup(scriptValue(group), on), joined);
        // A successful join signals a change of the multicast interface once; a refused group
        // leaves it alone and, as the next check shows, isn't a socket error.
        QCOMPARE(interfaceChanged.count(), joined ? 1 : 0);
        QCOMPARE(errorChanged.count(), 0);
        if (!message.isEmpty())
            QVERIFY2(log.contains(message), qPrintable(log.lines().join('\n')));
        if (joined) {
            QVERIFY(socket.leaveMulticastGroup(scriptValue(group), on));
            // Leaving the group signals the interface once more, which makes two with the join.
            QCOMPARE(interfaceChanged.count(), 2);
            // Leaving a group that was never joined fails and reports it.
            QVERIFY(!socket.leaveMulticastGroup(scriptValue(group), on));
            QCOMPARE(errorChanged.count(), 1);
        }
    }

    void multicastInterface()
    {
        QNetworkInterface loopbackInterface;
        const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface &candidate : interfaces) {
            if (candidate.flags().testFlag(QNetworkInterface::IsLoopBack))
                loopbackInterface = candidate;
        }
        std::unique_ptr<NetworkInterface> loopback(NetworkInterface::fromInterface(loopbackInterface));

        UdpSocket socket;
        QVERIFY(socket.bind(QJSValue(QStringLiteral("0.0.0.0"))));
        QSignalSpy changed(&socket, &UdpSocket::multicastInterfaceChanged);
        // Null is ignored without a signal, so the interface in use can't be cleared this way.
        socket.setMulticastInterface(nullptr);
        QCOMPARE(changed.count(), 0);
        socket.setMulticastInterface(loopback.get());
        QCOMPARE(changed.count(), 1);
        // The getter builds a new object for the caller to delete, so the test compares names and
        // not pointers.
        std::unique_ptr<NetworkInterface> current(socket.multicastInterface());
        QCOMPARE(current->name(), loopbackInterface.name());
        // Setting the interface that is already in use must stay silent.
        socket.setMulticastInterface(loopback.get());
        QCOMPARE(changed.count(), 1);
    }

    void contractSignatures_data()
    {
        QTest::addColumn<QObject *>("socket");
        QTest::addColumn<bool>("datagrams");
        // The rows hold plain pointers that are used later, so the sockets get the test object as
        // parent and live as long as it does. The cast makes the type match that of the column.
        QTest::newRow("TcpSocket") << static_cast<QObject *>(new TcpSocket(this)) << false;
        QTest::newRow("UdpSocket") << static_cast<QObject *>(new UdpSocket(this)) << true;
    }

    // Other modules reach the sockets only by these names; what they must not find matters too: an
    // object with "connected" would be asked to connect, a read-only "writeData" would be refused.
    void contractSignatures()
    {
        QFETCH(QObject *, socket);
        QFETCH(bool, datagrams);

        const QMetaObject *meta = socket->metaObject();
        QVERIFY(meta->indexOfSignal("dataReceived(QVariant)") >= 0);
        QVERIFY(meta->indexOfSignal("errorChanged()") >= 0);
        // Both spellings of the port's type must lead to the signal on a UDP socket, and neither
        // may on a TCP socket.
        QCOMPARE(meta->indexOfSignal("datagramReceived(QVariant,QString,quint16)") >= 0, datagrams);
        QCOMPARE(meta->indexOfSignal("datagramReceived(QVariant,QString,ushort)") >= 0, datagrams);
        for (const char *property : { "connected", "readData", "writeData" })
            QCOMPARE(meta->indexOfProperty(property), -1);
        QCOMPARE(meta->indexOfSignal("readDataChanged()"), -1);
    }

#ifdef PALLORA_WITH_DATA_SOURCE
    void dataSourceReadsDatagramsAndLines()
    {
        UdpSocket udp;
        QVERIFY(udp.bind(QJSValue(QStringLiteral("127.0.0.1"))));
        DataSource datagramSource;
        // The source gets nothing but an object pointer in a variant and has to find the right
        // signal by itself: datagramReceived here, dataReceived for the TCP socket below.
        datagramSource.setSource(QVariant::fromValue(&udp));
        QSignalSpy datagramReceived(&datagramSource, &DataSource::receivedDataChanged);
        QUdpSocket sender;
        sender.writeDatagram("word\n", QHostAddress::LocalHost, udp.localPort());
        QVERIFY(datagramReceived.wait(10000));
        // The socket delivers the datagram with its line end, so it is the data source that
        // removes it. The same text over TCP must give the same result.
        QCOMPARE(datagramSource.receivedData(), QStringLiteral("word"));

        auto tcp = connectedSocket();
        QVERIFY(tcp);
        DataSource lineSource;
        lineSource.setSource(QVariant::fromValue(tcp.get()));
        QSignalSpy lineReceived(&lineSource, &DataSource::receivedDataChanged);
        m_peer->write("word\n");
        QVERIFY(lineReceived.wait(10000));
        QCOMPARE(lineSource.receivedData(), QStringLiteral("word"));

        // A socket error clears what the source holds.
        QSignalSpy errorChanged(tcp.get(), &AbstractSocket::errorChanged);
        m_peer->close();
        QVERIFY(errorChanged.wait(10000));
        // The value has to be null, not the last word received, so that users of the source don't
        // go on showing data from a dead connection.
        QVERIFY(lineSource.receivedData().isNull());
    }
#endif
};

// Sockets and signals need an event loop but no display, so the tests run on a core application.
QTEST_GUILESS_MAIN(TestSockets)

#include "tst_sockets.moc"
