#include "UdpSocket.h"

#include "NetworkInterface.h"
#include "SocketReadPath.h"

#include <QDebug>
#include <QNetworkDatagram>

UdpSocket::UdpSocket(QObject *parent)
    : AbstractSocket(parent)
    , m_reader([this] { QMetaObject::invokeMethod(this, &UdpSocket::deliverWaiting, Qt::QueuedConnection); })
{
    connectSignals();
    connect(&m_socket, &QAbstractSocket::stateChanged, this, &UdpSocket::followState);
}

UdpSocket::~UdpSocket()
{
    m_reader.stop();
    disconnectSignals();
}

void UdpSocket::followState(QAbstractSocket::SocketState state)
{
    if (state != QAbstractSocket::BoundState) {
        m_reader.stop();
        return;
    }
    if (!m_reader.running() && m_reader.start(m_socket.socketDescriptor()))
        ++m_readerStarts;
}

void UdpSocket::deliverWaiting()
{
    if (m_socket.state() != QAbstractSocket::BoundState || !m_reader.running())
        return;
    const int starts = m_readerStarts;
    bool more = false;
    for (const DatagramReader::Datagram &datagram : m_reader.take(MaximumDatagramsPerRead, &more)) {
        deliver(datagram.data, datagram.sender, datagram.port);
        // A handler may close the socket, or close and bind it again: what the old reader took goes.
        if (m_readerStarts != starts || m_socket.state() != QAbstractSocket::BoundState)
            return;
    }
    if (more)
        QMetaObject::invokeMethod(this, &UdpSocket::deliverWaiting, Qt::QueuedConnection);
}

NetworkInterface *UdpSocket::multicastInterface() const
{
    return NetworkInterface::fromInterface(m_socket.multicastInterface());
}

void UdpSocket::setMulticastInterface(NetworkInterface *networkInterface)
{
    if (!networkInterface)
        return;
    const QNetworkInterface requested = networkInterface->networkInterface();
    if (requested.index() == m_socket.multicastInterface().index())
        return;
    m_socket.setMulticastInterface(requested);
    emit multicastInterfaceChanged();
}

void UdpSocket::onReadyRead()
{
    if (m_socket.state() != QAbstractSocket::BoundState) {
        while (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = m_socket.receiveDatagram();
            if (!datagram.isValid())
                break;
            m_stream.append(datagram.data());
        }
        m_stream.setTextModeEnabled(textMode());
        SocketReadPath::readStream(
            m_stream, textEncoding(), [this](const QVariant &data) { emit dataReceived(data); });
        return;
    }

    // The reader's thread takes the datagrams where it runs; Qt stops reporting them when they are left.
    if (m_reader.running())
        return;

    // Read into a buffer that holds any UDP datagram rather than asking each one's size first: one
    // system call less per datagram, which counts in a burst.
    if (m_readBuffer.size() != MaximumDatagramSize)
        m_readBuffer.resize(MaximumDatagramSize);
    // A flood that never pauses would keep this loop from returning: after a share of it the event loop
    // runs again (the system's notifier still reports the rest), so the program stays responsive and
    // what the handlers handed on elsewhere is taken up before more is read.
    int left = MaximumDatagramsPerRead;
    // A handler may close the socket, or close and bind it again.
    while (left > 0 && m_socket.state() == QAbstractSocket::BoundState && m_socket.hasPendingDatagrams()) {
        QHostAddress sender;
        quint16 senderPort = 0;
        const qint64 read
            = m_socket.readDatagram(m_readBuffer.data(), m_readBuffer.size(), &sender, &senderPort);
        if (read < 0)
            break;
        --left;
        deliver(QByteArray(m_readBuffer.constData(), static_cast<int>(read)), sender, senderPort);

        // The rest of the burst, while the handlers leave this socket open.
        if (m_socket.state() != QAbstractSocket::BoundState)
            break;
        const qintptr descriptor = m_socket.socketDescriptor();
        left -= m_batch.drain(descriptor, left,
            [this, descriptor](const QByteArray &data, const QHostAddress &from, quint16 port) {
                deliver(data, from, port);
                return m_socket.state() == QAbstractSocket::BoundState
                    && m_socket.socketDescriptor() == descriptor;
            });
    }
}

// Both read paths hand a datagram on alike. A burst mostly comes from one sender: its text is made once.
void UdpSocket::deliver(const QByteArray &datagram, const QHostAddress &sender, quint16 port)
{
    if (m_lastSenderText.isNull() || sender != m_lastSender || sender.scopeId() != m_lastSender.scopeId()) {
        m_lastSender = sender;
        m_lastSenderText = sender.toString();
    }
    emit datagramReceived(SocketReadPath::datagramValue(datagram, textEncoding()), m_lastSenderText, port);
}

void UdpSocket::sendDatagram(const QJSValue &datagram, const QString &address, quint16 port)
{
    if (datagram.isNull() || datagram.isUndefined())
        return;
    const QByteArray bytes = toData(datagram);
    if (bytes.isEmpty())
        return;
    m_socket.writeDatagram(bytes, QHostAddress(address), port);
}

bool UdpSocket::joinMulticastGroup(const QJSValue &groupAddress, NetworkInterface *networkInterface)
{
    return changeGroup(groupAddress, networkInterface, true);
}

bool UdpSocket::leaveMulticastGroup(const QJSValue &groupAddress, NetworkInterface *networkInterface)
{
    return changeGroup(groupAddress, networkInterface, false);
}

bool UdpSocket::changeGroup(const QJSValue &groupAddress, NetworkInterface *networkInterface, bool join)
{
    const QHostAddress group = hostAddress(groupAddress);
    if (group.isNull()) {
        qWarning() << Q_FUNC_INFO << "Null address:" << groupAddress.toString();
        return false;
    }

    bool changed = false;
    if (networkInterface) {
        const QNetworkInterface iface = networkInterface->networkInterface();
        changed
            = join ? m_socket.joinMulticastGroup(group, iface) : m_socket.leaveMulticastGroup(group, iface);
    } else {
        changed = join ? m_socket.joinMulticastGroup(group) : m_socket.leaveMulticastGroup(group);
    }

    if (!changed) {
        emit errorChanged();
        return false;
    }
    emit multicastInterfaceChanged();
    return true;
}
