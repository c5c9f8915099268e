/*
 * Makes a loopback connection: it listens, connects the client and runs the event loop until both
 * ends are up, then keeps the accepted socket for send to write to.
 */
#include "TcpLink.h"

#include <QDeadlineTimer>
#include <QSignalSpy>

std::unique_ptr<TcpLink> TcpLink::open(bool textMode, int timeoutMs)
{
    std::unique_ptr<TcpLink> link(new TcpLink);
    if (!link->m_server.listen(QHostAddress::LocalHost, 0))
        return nullptr;
    QSignalSpy accepted(&link->m_server, &QTcpServer::newConnection);
    QSignalSpy state(&link->m_client, &AbstractSocket::stateChanged);
    const int mode = textMode ? AbstractSocket::OpenModeReadWrite | AbstractSocket::OpenModeText
                              : AbstractSocket::OpenModeReadWrite;
    link->m_client.connectToHost(QStringLiteral("127.0.0.1"), link->m_server.serverPort(), mode);
    // Both ends must be up: the server's to write on, the client's to read in the mode asked.
    const auto ready = [&link] {
        return link->m_server.hasPendingConnections()
            && link->m_client.state() == AbstractSocket::StateConnected;
    };
    // One deadline covers all waits. The client also reports steps before it is connected, so each
    // wake-up checks both ends again.
    const QDeadlineTimer deadline(timeoutMs);
    while (!ready() && !deadline.hasExpired())
        (link->m_server.hasPendingConnections() ? state : accepted).wait(int(deadline.remainingTime()));
    if (!ready())
        return nullptr;
    // The server owns this socket and deletes it with itself.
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
