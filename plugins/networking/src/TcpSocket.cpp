#include "TcpSocket.h"

TcpSocket::TcpSocket(QObject *parent)
    : AbstractSocket(parent)
{
    connectSignals();
}

TcpSocket::~TcpSocket()
{
    // Destroying the socket aborts a connection, which must not reach a half-destroyed wrapper.
    disconnectSignals();
}
