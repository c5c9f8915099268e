#pragma once

#include "TcpSocket.h"

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

// A TCP server on 127.0.0.1 (a port the system picks) with one networking TcpSocket connected to it;
// `peer()` is the server's end, which a test writes to.
class TcpLink
{
public:
    // Empty when the link could not be made within the time-out.
    static std::unique_ptr<TcpLink> open(bool textMode, int timeoutMs = 10000);

    TcpSocket *client() { return &m_client; }
    QTcpSocket *peer() { return m_peer; }

    // Writes and flushes the bytes on the server's end.
    bool send(const QByteArray &bytes);

private:
    TcpLink() = default;

    QTcpServer m_server;
    TcpSocket m_client;
    QTcpSocket *m_peer = nullptr;
};
