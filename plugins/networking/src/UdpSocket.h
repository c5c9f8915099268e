#pragma once

#include "AbstractSocket.h"
#include "DatagramBatch.h"
#include "DatagramReader.h"
#include "SocketStreamBuffer.h"

#include <QUdpSocket>

class NetworkInterface;

class UdpSocket : public AbstractSocket
{
    Q_OBJECT

    // A new interface object at every read; a null interface is ignored when written.
    Q_PROPERTY(NetworkInterface *multicastInterface READ multicastInterface WRITE setMulticastInterface NOTIFY
            multicastInterfaceChanged)

public:
    explicit UdpSocket(QObject *parent = nullptr);
    ~UdpSocket() override;

    QAbstractSocket *socket() override { return &m_socket; }
    const QAbstractSocket *socket() const override { return &m_socket; }

    NetworkInterface *multicastInterface() const;
    void setMulticastInterface(NetworkInterface *networkInterface);

    // Sends one datagram to the address literal and port; null and undefined send nothing.
    Q_INVOKABLE void sendDatagram(const QJSValue &datagram, const QString &address, quint16 port);
    Q_INVOKABLE bool joinMulticastGroup(
        const QJSValue &groupAddress, NetworkInterface *networkInterface = nullptr);
    Q_INVOKABLE bool leaveMulticastGroup(
        const QJSValue &groupAddress, NetworkInterface *networkInterface = nullptr);

signals:
    // The port is a quint16 (ushort): consumers connect by this exact signature.
    void datagramReceived(const QVariant &datagram, const QString &address, quint16 port);
    void multicastInterfaceChanged();

protected slots:
    // Datagrams while bound; the stream read path otherwise (a connected socket), over a buffer of
    // the datagrams' bytes.
    void onReadyRead() override;

private:
    bool changeGroup(const QJSValue &groupAddress, NetworkInterface *networkInterface, bool join);
    void deliver(const QByteArray &datagram, const QHostAddress &sender, quint16 port);
    // The reader follows the socket: it reads while the socket is bound.
    void followState(QAbstractSocket::SocketState state);
    // A share of what the reader took, then the event loop runs again.
    void deliverWaiting();

    // A UDP datagram's length field has 16 bits.
    static constexpr int MaximumDatagramSize = 65536;
    static constexpr int MaximumDatagramsPerRead = 512;
    QUdpSocket m_socket;
    QByteArray m_readBuffer;
    DatagramBatch m_batch;
    DatagramReader m_reader;
    // Counts the reader's starts: a handler that closed and bound again ends the delivery of the old ones.
    int m_readerStarts = 0;
    QHostAddress m_lastSender;
    QString m_lastSenderText;
    SocketStreamBuffer m_stream;
};
