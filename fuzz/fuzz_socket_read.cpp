// The sockets' read paths over what a peer sends: stream data in chunks as the socket receives them,
// with text mode on and off, and datagrams, in every text encoding (the undefined ones too); the
// datagrams also go over loopback to a bound socket whose queue is read in batches, and to one read by
// a reader's thread.
// Input: an encoding byte, a flags byte, then chunks, each a length byte followed by its bytes.
#include "DatagramBatch.h"
#include "DatagramReader.h"
#include "SocketReadPath.h"
#include "SocketStreamBuffer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUdpSocket>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "socket_read: %s\n", what);
    std::abort();
}

// The read paths decode up to the first NUL: no text they give may hold one.
void checkText(const QVariant &value, int encoding)
{
    if (value.userType() != QMetaType::QString)
        fail("text mode gave something else than text");
    if (encoding != 3 && value.toString().contains(QChar(0)))
        fail("text holds a NUL character");
}

// More than two batches of the reader, few enough for the smallest system receive buffer.
constexpr int kBatchGroup = 70;

// Every datagram sent arrives whole, in order, from the sender, and the queue is left empty. Loopback
// queues a datagram before its send returns, so the batch finds them all.
void checkBatch(const QList<QByteArray> &datagrams)
{
    static QUdpSocket *receiver = nullptr;
    static QUdpSocket *sender = nullptr;
    static DatagramBatch batch;
    if (!receiver) {
        receiver = new QUdpSocket;
        sender = new QUdpSocket;
        receiver->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 8 * 1024 * 1024);
        if (!receiver->bind(QHostAddress(QHostAddress::LocalHost), 0)
            || !sender->bind(QHostAddress(QHostAddress::LocalHost), 0))
            fail("cannot bind the sockets");
    }
    for (int start = 0; start < datagrams.size(); start += kBatchGroup) {
        const int end = qMin(start + kBatchGroup, datagrams.size());
        for (int i = start; i < end; ++i) {
            if (sender->writeDatagram(datagrams.at(i), QHostAddress::LocalHost, receiver->localPort())
                != datagrams.at(i).size())
                fail("a datagram was not sent");
        }
        int index = start;
        const auto check = [&](const QByteArray &datagram, const QHostAddress &from, quint16 port) {
            if (index >= end || datagram != datagrams.at(index))
                fail("a datagram came out of the batch changed or out of order");
            if (from != QHostAddress(QHostAddress::LocalHost) || port != sender->localPort())
                fail("a datagram's sender came out wrong");
            ++index;
            return true;
        };
        // Read in two parts, the first stopping inside a batch: the rest stays queued, in order.
        const int firstPart = (end - start) / 2;
        if (batch.drain(receiver->socketDescriptor(), firstPart, check) != firstPart
            || index != start + firstPart)
            fail("the batch did not stop at its maximum");
        if (batch.drain(receiver->socketDescriptor(), end - start, check) != end - start - firstPart
            || index != end)
            fail("the batch left datagrams in the queue");
    }
}

// The same through a reader's thread: every datagram arrives whole, in order, from the sender, and
// nothing more.
void checkReader(const QList<QByteArray> &datagrams)
{
    static QUdpSocket *receiver = nullptr;
    static QUdpSocket *sender = nullptr;
    static DatagramReader *reader = nullptr;
    // The reader says when datagrams wait: a take that found none waits for that.
    static std::mutex wakeMutex;
    static std::condition_variable woken;
    static bool waiting = false;
    if (!receiver) {
        receiver = new QUdpSocket;
        sender = new QUdpSocket;
        receiver->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 8 * 1024 * 1024);
        if (!receiver->bind(QHostAddress(QHostAddress::LocalHost), 0)
            || !sender->bind(QHostAddress(QHostAddress::LocalHost), 0))
            fail("cannot bind the sockets");
        reader = new DatagramReader([] {
            const std::lock_guard<std::mutex> lock(wakeMutex);
            waiting = true;
            woken.notify_all();
        });
        if (!reader->start(receiver->socketDescriptor()))
            return;
    }
    if (!reader->running())
        return;
    for (int start = 0; start < datagrams.size(); start += kBatchGroup) {
        const int end = qMin(start + kBatchGroup, datagrams.size());
        for (int i = start; i < end; ++i) {
            if (sender->writeDatagram(datagrams.at(i), QHostAddress::LocalHost, receiver->localPort())
                != datagrams.at(i).size())
                fail("a datagram was not sent");
        }
        int index = start;
        QDeadlineTimer deadline(20000);
        bool more = false;
        while (index < end || more) {
            {
                const std::lock_guard<std::mutex> lock(wakeMutex);
                waiting = false;
            }
            const std::vector<DatagramReader::Datagram> taken = reader->take(end - index + 1, &more);
            for (const DatagramReader::Datagram &datagram : taken) {
                if (index >= end || datagram.data != datagrams.at(index))
                    fail("a datagram came out of the reader changed, out of order or twice");
                if (datagram.sender != QHostAddress(QHostAddress::LocalHost)
                    || datagram.port != sender->localPort())
                    fail("a datagram's sender came out of the reader wrong");
                ++index;
            }
            if (taken.empty()) {
                std::unique_lock<std::mutex> lock(wakeMutex);
                if (!woken.wait_for(
                        lock, std::chrono::milliseconds(deadline.remainingTime()), [] { return waiting; }))
                    fail("the reader lost a datagram");
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static int qtArgc = 1;
    static char *qtArgv[] = { (*argc > 0 ? (*argv)[0] : const_cast<char *>("fuzz")), nullptr };
    new QCoreApplication(qtArgc, qtArgv);
    // Undefined encodings warn on every line.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int encodings[] = { -1, 0, 1, 2, 3, 4, 200 };
    const int encoding = encodings[data[0] % 7];
    const bool textMode = data[1] & 1;
    const bool datagrams = data[1] & 2;

    QList<QByteArray> chunks;
    for (size_t i = 2; i < size;) {
        const size_t length = data[i++];
        const size_t take = qMin(length, size - i);
        chunks.append(QByteArray(reinterpret_cast<const char *>(data + i), int(take)));
        i += take;
    }

    if (datagrams) {
        for (const QByteArray &datagram : qAsConst(chunks)) {
            const QVariant value = SocketReadPath::datagramValue(datagram, encoding);
            if (encoding < 0) {
                if (value.userType() != QMetaType::QByteArray || value.toByteArray() != datagram)
                    fail("a datagram's bytes came back changed");
            } else {
                checkText(value, encoding);
            }
        }
        checkBatch(chunks);
        checkReader(chunks);
        return 0;
    }

    // The buffer a connected UDP socket reads through; a TCP socket's own buffer behaves alike.
    SocketStreamBuffer device;
    device.setTextModeEnabled(textMode);
    QByteArray sent;
    QByteArray bytesRead;
    int lines = 0;
    for (const QByteArray &chunk : qAsConst(chunks)) {
        device.append(chunk);
        sent += chunk;
        SocketReadPath::readStream(device, encoding, [&](const QVariant &value) {
            if (textMode) {
                checkText(value, encoding);
                ++lines;
            } else {
                if (value.userType() != QMetaType::QByteArray || value.toByteArray().isEmpty())
                    fail("text mode off gave no bytes");
                bytesRead += value.toByteArray();
            }
        });
        if (textMode && lines != sent.count('\n'))
            fail("a complete line was not reported, or one was reported twice");
    }
    if (!textMode && bytesRead != sent)
        fail("the bytes read differ from the bytes sent");
    return 0;
}
