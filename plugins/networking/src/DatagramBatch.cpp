/*
 * Empties a UDP socket's queue on Linux with recvmmsg, up to 32 datagrams to a call, and passes
 * them one by one to the caller's handler. Every round pairs a header, a sender slot and a 64 KiB
 * stretch of one reused buffer per datagram, reads without blocking, then turns the raw sender
 * into Qt's address and port. On other systems nothing is read and the result is 0.
 */
#include "DatagramBatch.h"

#ifdef Q_OS_LINUX
#include <QNetworkInterface>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace {

// The sender as Qt's own read gives it, so both paths name one sender alike.
void datagramBatchSender(const sockaddr_storage &from, QHostAddress *address, quint16 *port)
{
    if (from.ss_family == AF_INET6) {
        sockaddr_in6 v6;
        std::memcpy(&v6, &from, sizeof v6);
        address->setAddress(v6.sin6_addr.s6_addr);
        // The scope tells which interface a link-local address belongs to: index 2 becomes that
        // interface's name, or the text "2" when no name is found.
        if (v6.sin6_scope_id) {
            QString scope = QNetworkInterface::interfaceNameFromIndex(int(v6.sin6_scope_id));
            address->setScopeId(scope.isEmpty() ? QString::number(v6.sin6_scope_id) : scope);
        }
        *port = ntohs(v6.sin6_port);
        return;
    }
    if (from.ss_family == AF_INET) {
        sockaddr_in v4;
        std::memcpy(&v4, &from, sizeof v4);
        address->setAddress(ntohl(v4.sin_addr.s_addr));
        *port = ntohs(v4.sin_port);
        return;
    }
    address->clear();
    *port = 0;
}

} // namespace

int DatagramBatch::drain(qintptr descriptor, int maximum, const Handler &handler)
{
    if (descriptor < 0 || maximum <= 0)
        return 0;
    if (m_storage.size() != SlotCount * SlotSize)
        m_storage.resize(SlotCount * SlotSize);

    mmsghdr headers[SlotCount];
    iovec vectors[SlotCount];
    sockaddr_storage senders[SlotCount];
    int delivered = 0;
    while (delivered < maximum) {
        // With a maximum of 40 and a full queue, the first round asks for 32 and the second for 8.
        const int wanted = qMin(SlotCount, maximum - delivered);
        for (int i = 0; i < wanted; ++i) {
            vectors[i].iov_base = m_storage.data() + i * SlotSize;
            vectors[i].iov_len = SlotSize;
            // The kernel writes address lengths and flags back into the headers, so they are set
            // up anew before every call.
            std::memset(&headers[i], 0, sizeof headers[i]);
            headers[i].msg_hdr.msg_iov = &vectors[i];
            headers[i].msg_hdr.msg_iovlen = 1;
            headers[i].msg_hdr.msg_name = &senders[i];
            headers[i].msg_hdr.msg_namelen = sizeof senders[i];
        }
        const int count = ::recvmmsg(int(descriptor), headers, unsigned(wanted), MSG_DONTWAIT, nullptr);
        if (count < 0 && errno == EINTR)
            continue;
        // An empty queue ends here too: with MSG_DONTWAIT the call fails instead of waiting.
        if (count <= 0)
            return delivered;
        for (int i = 0; i < count; ++i) {
            QHostAddress sender;
            quint16 port = 0;
            datagramBatchSender(senders[i], &sender, &port);
            // A deep copy, because the next round overwrites the slot while the handler may keep
            // the datagram.
            const QByteArray datagram(m_storage.constData() + i * SlotSize, int(headers[i].msg_len));
            ++delivered;
            if (!handler(datagram, sender, port))
                return delivered;
        }
        // A short batch emptied the queue; asking again would only cost a call.
        if (count < wanted)
            return delivered;
    }
    return delivered;
}

#else

int DatagramBatch::drain(qintptr, int, const Handler &)
{
    return 0;
}

#endif
