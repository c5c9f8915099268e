/*
 * Wraps Qt's TCP and UDP sockets and passes what they receive on as signals carrying a QVariant.
 * Each wrapper connects its inner socket in the constructor, and its onReadyRead turns the waiting
 * input into text or bytes. TcpLink joins a TCP wrapper to a local server, so bytes given to send
 * come out as the client's dataReceived.
 */
#include "TestSockets.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QSignalSpy>

namespace TestSockets {

TcpSocket::TcpSocket(QObject *parent)
    : QObject(parent)
{
    connect(&m_socket, &QTcpSocket::readyRead, this, &TcpSocket::onReadyRead);
    connect(&m_socket, &QAbstractSocket::errorOccurred, this, &TcpSocket::errorChanged);
    connect(&m_socket, &QAbstractSocket::stateChanged, this, &TcpSocket::stateChanged);
}

void TcpSocket::connectToHost(const QHostAddress &address, quint16 port, bool textMode)
{
    m_socket.connectToHost(
        address, port, textMode ? QIODevice::ReadWrite | QIODevice::Text : QIODevice::ReadWrite);
}

// In text mode an unfinished line stays buffered until a later read brings its end; raw bytes go
// out at once, in whatever pieces they arrive.
void TcpSocket::onReadyRead()
{
    if (!m_socket.isTextModeEnabled()) {
        emit dataReceived(m_socket.readAll());
        return;
    }
    // One line per signal; text decoding stops at the first NUL byte.
    while (m_socket.canReadLine())
        emit dataReceived(QString::fromUtf8(m_socket.readLine()));
}

UdpSocket::UdpSocket(bool rawBytes, QObject *parent)
    : QObject(parent)
    , m_rawBytes(rawBytes)
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &UdpSocket::onReadyRead);
    connect(&m_socket, &QAbstractSocket::errorOccurred, this, &UdpSocket::errorChanged);
}

bool UdpSocket::bind()
{
    return m_socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
}

void UdpSocket::onReadyRead()
{
    // Empties the queue, because Qt does not announce further datagrams while one is left unread.
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        const QVariant data
            = m_rawBytes ? QVariant(datagram.data()) : QVariant(QString::fromUtf8(datagram.data()));
        emit datagramReceived(data, datagram.senderAddress().toString(), quint16(datagram.senderPort()));
    }
}

std::unique_ptr<TcpLink> TcpLink::open(bool textMode, int timeoutMs)
{
    std::unique_ptr<TcpLink> link(new TcpLink);
    if (!link->m_server.listen(QHostAddress::LocalHost, 0))
        return nullptr;
    // Both spies must exist before the connection starts, as the loop below relies on their having
    // recorded each signal.
    QSignalSpy accepted(&link->m_server, &QTcpServer::newConnection);
    QSignalSpy connected(link->m_client.socket(), &QTcpSocket::connected);
    link->m_client.connectToHost(QHostAddress::LocalHost, link->m_server.serverPort(), textMode);
    const QDeadlineTimer deadline(timeoutMs);
    while ((accepted.isEmpty() || connected.isEmpty()) && !deadline.hasExpired())
        (accepted.isEmpty() ? accepted : connected).wait(int(deadline.remainingTime()));
    if (accepted.isEmpty() || connected.isEmpty())
        return nullptr;
    // The server stays the owner of this socket, so the link does not delete it.
    link->m_peer = link->m_server.nextPendingConnection();
    return link;
}

bool TcpLink::send(const QByteArray &bytes)
{
    if (!m_peer || m_peer->write(bytes) != bytes.size())
        return false;
    m_peer->flush();
    return true;
}

} // namespace TestSockets
