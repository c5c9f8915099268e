/*
 * Runs one RFCOMM link per thread run: connect, receive until the peer or a stop ends it, close.
 * prepare() must come before each start, because a stop request stays set until then. Other
 * threads call send() and requestStop() while run() blocks, so the mutex guards the socket, the
 * stop flag and the text buffers. run() alone opens and closes the socket; a stop merely shuts it
 * down.
 */
#include "SocketThread.h"

#include "DevicesLogging.h"

#include <QMutexLocker>
#include <QStringList>

#include <cstring>

namespace {

// Limits one receive, not one line: a longer line is put together in m_pending.
constexpr int kRfcommBufferSize = 1024;

// The Serial Port Profile service class, 00001101-0000-1000-8000-00805F9B34FB.
PalloraWindows::GUID serialPortServiceClass()
{
    PalloraWindows::GUID guid;
    guid.Data1 = 0x00001101;
    guid.Data2 = 0x0000;
    guid.Data3 = 0x1000;
    const quint8 tail[8] = { 0x80, 0x00, 0x00, 0x80, 0x5F, 0x9B, 0x34, 0xFB };
    std::memcpy(guid.Data4, tail, sizeof tail);
    return guid;
}

QString winsockErrorText(int code)
{
    // No insert arguments are passed, so placeholders in the message must be ignored. Trimming
    // removes the line break that ends system messages; a failed lookup has length 0 and gives an
    // empty text.
    char16_t text[512];
    const PalloraWindows::DWORD length = PalloraWindows::FormatMessageW(
        PalloraWindows::FORMAT_MESSAGE_FROM_SYSTEM | PalloraWindows::FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        PalloraWindows::DWORD(code), 0, text, 512, nullptr);
    return QString::fromUtf16(text, int(length)).trimmed();
}

} // namespace

SocketThread::SocketThread(QObject *parent)
    : QThread(parent)
{ }

SocketThread::~SocketThread()
{
    // A QThread must not be destroyed while it runs, and a blocked receive would hold up wait()
    // without the stop request.
    requestStop();
    wait();
}

void SocketThread::prepare(quint64 address)
{
    QMutexLocker locker(&m_mutex);
    m_address = address;
    m_stopRequested = false;
}

// Works at any moment of a run: before the socket exists the flag alone prevents the connection,
// afterwards the shutdown wakes the blocked call. Closing is left to run(), so the handle stays
// valid while that thread uses it.
void SocketThread::requestStop()
{
    QMutexLocker locker(&m_mutex);
    m_stopRequested = true;
    // A receive on a silent peer would never return otherwise.
    if (m_socket != PalloraWindows::INVALID_SOCKET)
        PalloraWindows::shutdown(m_socket, PalloraWindows::SD_BOTH);
}

// The lock keeps the socket from being closed during the call. Winsock takes an int length, so
// larger values are capped; the result is the number of bytes accepted, which may be less than
// `length`.
qint64 SocketThread::send(const char *data, qint64 length)
{
    QMutexLocker locker(&m_mutex);
    if (m_socket == PalloraWindows::INVALID_SOCKET)
        return -1;
    const int sent = PalloraWindows::send(m_socket, data, int(qMin<qint64>(length, INT_MAX)), 0);
    return sent < 0 ? -1 : sent;
}

QString SocketThread::currentLine() const
{
    QMutexLocker locker(&m_mutex);
    return m_currentLine;
}

// Splits only after joining the chunk to the rest of the last one, so a CR LF divided between two
// receives still ends a line. "X\r\nY" emits "X" and keeps "Y"; "Z\r\n" then emits "YZ" and keeps
// nothing.
void SocketThread::receiveStep(const char *data, int length)
{
    QMutexLocker locker(&m_mutex);
    const char *nul = static_cast<const char *>(std::memchr(data, '\0', size_t(qMax(0, length))));
    m_pending += QString::fromLatin1(data, nul ? int(nul - data) : length);
    QStringList parts = m_pending.split(QStringLiteral("\r\n"));
    // The last part is whatever follows the final CR LF: an unfinished line, or empty text when
    // the chunk ended exactly there.
    m_pending = parts.takeLast();
    for (const QString &part : qAsConst(parts)) {
        m_currentLine = part;
        // The mutex is held here, so a directly connected receiver must not call send(),
        // currentLine() or requestStop(): it would deadlock.
        emit readDataAvailable(part);
    }
}

void SocketThread::reportSocketError()
{
    // Read at once and on the thread where the call failed: the error code is per thread and later
    // calls can replace it.
    const QString text = winsockErrorText(PalloraWindows::WSAGetLastError());
    qCDebug(DEVICES_SERIALBLUETOOTH) << Q_FUNC_INFO << "Socket: " << text;
    emit error(-1, text);
}

// Resetting the handle makes send() return -1 and keeps requestStop() from touching a closed
// socket.
void SocketThread::closeSocket()
{
    QMutexLocker locker(&m_mutex);
    if (m_socket != PalloraWindows::INVALID_SOCKET) {
        PalloraWindows::closesocket(m_socket);
        m_socket = PalloraWindows::INVALID_SOCKET;
    }
}

void SocketThread::run()
{
    PalloraWindows::WSADATA wsaData;
    if (PalloraWindows::WSAStartup(PalloraWindows::MAKEWORD(2, 2), &wsaData) != 0)
        emit error(-1, QStringLiteral("Unable to initialize Winsock version 2.2"));

    PalloraWindows::SOCKADDR_BTH address;
    {
        QMutexLocker locker(&m_mutex);
        address.addressFamily = PalloraWindows::AF_BTH;
        address.btAddr = m_address;
        address.serviceClassId = serialPortServiceClass();
        // With port 0, Windows looks up the channel from the service class.
        address.port = 0;
        // Drops an unfinished line of the previous link, which would otherwise join the first line
        // of this one.
        m_pending.clear();
    }

    bool stoppedEarly = false;
    PalloraWindows::SOCKET s = PalloraWindows::INVALID_SOCKET;
    {
        // Flag and socket are handled under one lock: a stop comes either before, and no socket is
        // made, or after, and finds a socket to shut down.
        QMutexLocker locker(&m_mutex);
        // A stop that came before the thread ran leaves nothing to connect.
        stoppedEarly = m_stopRequested;
        if (!stoppedEarly)
            m_socket = PalloraWindows::socket(
                PalloraWindows::AF_BTH, PalloraWindows::SOCK_STREAM, PalloraWindows::BTHPROTO_RFCOMM);
        // The blocking calls below use this copy without the lock, so that send() and
        // requestStop() are not held up.
        s = m_socket;
    }
    if (stoppedEarly) {
        // Nothing to report: the device is already disconnecting.
    } else if (s == PalloraWindows::INVALID_SOCKET) {
        reportSocketError();
    } else if (PalloraWindows::connect(s, &address, int(sizeof address)) != 0) {
        // Reported before the close, which could change the last error. This path emits error()
        // and not socketClosed().
        reportSocketError();
        closeSocket();
    } else {
        char buffer[kRfcommBufferSize];
        for (;;) {
            const int received = PalloraWindows::recv(s, buffer, kRfcommBufferSize, 0);
            // 0 means that the peer closed, a negative value a failure; both end the link without
            // an error text.
            if (received <= 0)
                break;
            {
                QMutexLocker locker(&m_mutex);
                // Data that arrives together with a stop is dropped.
                if (m_stopRequested)
                    break;
            }
            receiveStep(buffer, received);
        }
        {
            QMutexLocker locker(&m_mutex);
            PalloraWindows::shutdown(s, PalloraWindows::SD_BOTH);
        }
        closeSocket();
        emit socketClosed();
    }
    PalloraWindows::WSACleanup();
}
