#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QVector>

#include <functional>

// Reads the datagrams already queued on a UDP socket's descriptor many to a system call where the
// system has such a call: a burst then costs a small part of one call per datagram instead of two
// (Qt asks whether one is pending before each read). Used only after Qt's own read of the first
// datagram, which clears Qt's pending state and re-arms its notifier.
class DatagramBatch
{
public:
    // Returns whether to go on; false once the socket was closed or replaced by the handler.
    using Handler = std::function<bool(const QByteArray &datagram, const QHostAddress &sender, quint16 port)>;

    // Hands over the queued datagrams, in order, until the queue is empty, maximum were handed over,
    // the handler says stop or the read fails (the caller's own read then meets the error). Returns how
    // many were handed over; reads nothing where the system has no batch read.
    int drain(qintptr descriptor, int maximum, const Handler &handler);

private:
    static constexpr int SlotCount = 32;
    // Any UDP datagram fits: its length field has 16 bits.
    static constexpr int SlotSize = 65536;
    // Allocated on first use and never written beyond what arrives, so only touched pages take memory.
    QByteArray m_storage;
};
