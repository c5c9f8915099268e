#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QVariant>

#include <memory>

// Real sockets that speak the networking module's socket signals, for the modules that bind to a
// socket by name: `dataReceived(QVariant)` per text line (text mode) or per read (raw bytes),
// `datagramReceived(QVariant, QString, quint16)` per datagram of a bound UDP socket, and
// `errorChanged()`. They have no `readData`, `writeData` or `connected`.
namespace TestSockets {

class TcpSocket : public QObject
{
    Q_OBJECT

public:
    explicit TcpSocket(QObject *parent = nullptr);

    QTcpSocket *socket() { return &m_socket; }
    // Opens read-write, in text mode when asked, as the networking module's connectToHost does.
    void connectToHost(const QHostAddress &address, quint16 port, bool textMode);
    bool textMode() const { return m_socket.isTextModeEnabled(); }

signals:
    void dataReceived(QVariant data);
    void errorChanged();
    void stateChanged();

private:
    void onReadyRead();

    QTcpSocket m_socket;
};

class UdpSocket : public QObject
{
    Q_OBJECT

public:
    // Datagrams come as text (UTF-8), or as bytes when `rawBytes` is set (an unknown text encoding).
    explicit UdpSocket(bool rawBytes = false, QObject *parent = nullptr);

    QUdpSocket *socket() { return &m_socket; }
    // Binds to 127.0.0.1 on a port the system picks.
    bool bind();
    quint16 port() const { return m_socket.localPort(); }

signals:
    void datagramReceived(QVariant datagram, QString address, quint16 port);
    void errorChanged();

private:
    void onReadyRead();

    QUdpSocket m_socket;
    bool m_rawBytes = false;
};

// A TCP server on 127.0.0.1 (a port the system picks) with one client of type TcpSocket connected to
// it; `peer()` is the server's end, which a test writes to.
class TcpLink
{
public:
    // Empty when the link could not be made within the time-out; see `error()`.
    static std::unique_ptr<TcpLink> open(bool textMode, int timeoutMs = 10000);

    TcpSocket *client() { return &m_client; }
    QTcpSocket *peer() { return m_peer; }
    QString error() const { return m_error; }

    // Writes and flushes the bytes on the server's end.
    bool send(const QByteArray &bytes);

private:
    TcpLink() = default;

    QTcpServer m_server;
    TcpSocket m_client;
    QTcpSocket *m_peer = nullptr;
    QString m_error;
};

} // namespace TestSockets
