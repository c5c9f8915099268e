/*
 * Maps a small set of Winsock calls onto POSIX sockets. After WSAStartup(), socket() takes the one
 * descriptor that connectNextSocketTo() left waiting, connect() merely marks it connected, and
 * recv(), send() and shutdown() then act on it until closesocket() closes it. The waiting
 * descriptor and the socket table share one mutex, while startups are counted in an atomic.
 * Failures leave their code in the thread's last-error slot, except in WSAStartup(), which returns
 * it.
 */
#include "Winsock.h"

#include "WindowsTesting.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace PalloraWindows {

namespace {

struct WinsockState
{
    QMutex mutex;
    // Waits for the next socket() call, -1 when there is none; it is owned here until then.
    int nextDescriptor = -1;
    // Sockets socket() gave, and whether connect() succeeded on them.
    QHash<SOCKET, bool> sockets;
};

WinsockState &winsockState()
{
    static WinsockState instance;
    return instance;
}

std::atomic<int> g_startups { 0 };

int failSocketCall(int code)
{
    SetLastError(DWORD(code));
    return SOCKET_ERROR;
}

int winsockErrorFromErrno(int error)
{
    switch (error) {
    case ECONNRESET:
    // EPIPE, from writing to a peer that has closed, is reported like a reset.
    case EPIPE:
        return WSAECONNRESET;
    case ENOTCONN:
        return WSAENOTCONN;
    case EBADF:
    case ENOTSOCK:
        return WSAENOTSOCK;
    default:
        return WSAEINVAL;
    }
}

// The descriptor of a connected socket; -1 (with the error set) for anything else.
int connectedDescriptor(SOCKET s)
{
    WinsockState &state = winsockState();
    // The lock covers only the lookup, so a blocking recv() does not hold up calls on other
    // sockets.
    QMutexLocker locker(&state.mutex);
    const auto it = state.sockets.constFind(s);
    if (it == state.sockets.constEnd()) {
        SetLastError(WSAENOTSOCK);
        return -1;
    }
    if (!it.value()) {
        SetLastError(WSAENOTCONN);
        return -1;
    }
    // The handle is the descriptor number itself, so no translation is needed.
    return int(s);
}

} // namespace

int WSAStartup(quint16 versionRequested, WSADATA *data)
{
    // The major version is the low byte: 0x0202 is 2.2 and passes, while 0x0302 is 2.3 and is
    // refused.
    const quint8 major = quint8(versionRequested & 0xFF);
    const quint8 minor = quint8(versionRequested >> 8);
    if (major > 2 || (major == 2 && minor > 2) || major == 0)
        return WSAVERNOTSUPPORTED;
    if (data) {
        data->wVersion = versionRequested;
        data->wHighVersion = MAKEWORD(2, 2);
    }
    ++g_startups;
    return 0;
}

int WSACleanup()
{
    int startups = g_startups.load();
    // A failed exchange reloads the count, so the zero check runs again on the current value and
    // concurrent cleanups cannot push it below zero.
    do {
        if (startups <= 0)
            return failSocketCall(WSANOTINITIALISED);
    } while (!g_startups.compare_exchange_weak(startups, startups - 1));
    return 0;
}

int WSAGetLastError()
{
    return int(GetLastError());
}

SOCKET socket(int addressFamily, int type, int protocol)
{
    if (g_startups.load() <= 0) {
        SetLastError(WSANOTINITIALISED);
        return INVALID_SOCKET;
    }
    if (addressFamily != AF_BTH || type != SOCK_STREAM || protocol != BTHPROTO_RFCOMM) {
        SetLastError(WSAEAFNOSUPPORT);
        return INVALID_SOCKET;
    }
    WinsockState &state = winsockState();
    QMutexLocker locker(&state.mutex);
    if (state.nextDescriptor < 0) {
        SetLastError(WSAEAFNOSUPPORT);
        return INVALID_SOCKET;
    }
    const SOCKET s = SOCKET(state.nextDescriptor);
    // A descriptor serves one socket; the next call fails until another is handed in.
    state.nextDescriptor = -1;
    state.sockets.insert(s, false);
    return s;
}

int connect(SOCKET s, const void *address, int length)
{
    if (!address || length != int(sizeof(SOCKADDR_BTH)))
        return failSocketCall(WSAEINVAL);
    SOCKADDR_BTH bth;
    // Copied because the caller's pointer is untyped and may not be aligned.
    std::memcpy(&bth, address, sizeof bth);
    if (bth.addressFamily != AF_BTH)
        return failSocketCall(WSAEAFNOSUPPORT);
    WinsockState &state = winsockState();
    QMutexLocker locker(&state.mutex);
    const auto it = state.sockets.find(s);
    if (it == state.sockets.end())
        return failSocketCall(WSAENOTSOCK);
    // Nothing goes over the network here, as the descriptor is already one end of a connected
    // pair.
    it.value() = true;
    return 0;
}

int recv(SOCKET s, char *buffer, int length, int flags)
{
    const int fd = connectedDescriptor(s);
    if (fd < 0)
        return SOCKET_ERROR;
    ssize_t n;
    do {
        // A negative length would turn into a huge size_t, so it becomes 0. A signal that
        // interrupts the wait restarts the call.
        n = ::recv(fd, buffer, size_t(qMax(0, length)), flags);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return failSocketCall(winsockErrorFromErrno(errno));
    return int(n);
}

int send(SOCKET s, const char *buffer, int length, int flags)
{
    const int fd = connectedDescriptor(s);
    if (fd < 0)
        return SOCKET_ERROR;
    ssize_t n;
    do {
        // Without MSG_NOSIGNAL, writing to a closed peer would raise SIGPIPE, which ends the
        // process by default; with it the call fails with EPIPE. The result may be less than
        // length, and the caller has to send the rest.
        n = ::send(fd, buffer, size_t(qMax(0, length)), flags | MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return failSocketCall(winsockErrorFromErrno(errno));
    return int(n);
}

int shutdown(SOCKET s, int how)
{
    const int fd = connectedDescriptor(s);
    if (fd < 0)
        return SOCKET_ERROR;
    // A value other than SD_RECEIVE or SD_SEND shuts down both directions.
    const int posixHow = how == SD_RECEIVE ? SHUT_RD : how == SD_SEND ? SHUT_WR : SHUT_RDWR;
    // A peer that is already gone leaves nothing to shut down; that is no failure.
    if (::shutdown(fd, posixHow) < 0 && errno != ENOTCONN)
        return failSocketCall(winsockErrorFromErrno(errno));
    return 0;
}

int closesocket(SOCKET s)
{
    WinsockState &state = winsockState();
    QMutexLocker locker(&state.mutex);
    // The entry goes first, so closing the same handle twice fails with WSAENOTSOCK and does not
    // close a descriptor number that may have been reused.
    if (!state.sockets.remove(s))
        return failSocketCall(WSAENOTSOCK);
    ::close(int(s));
    return 0;
}

namespace Testing {

void connectNextSocketTo(int descriptor)
{
    WinsockState &state = winsockState();
    QMutexLocker locker(&state.mutex);
    // A descriptor no socket() has taken yet is still owned here and would leak if merely
    // overwritten.
    if (state.nextDescriptor >= 0)
        ::close(state.nextDescriptor);
    state.nextDescriptor = descriptor;
}

void resetWindows()
{
    resetBluetooth();
    WinsockState &state = winsockState();
    // Only the waiting descriptor is dropped: sockets already given out stay open until
    // closesocket(), and the startup count is unchanged.
    QMutexLocker locker(&state.mutex);
    if (state.nextDescriptor >= 0)
        ::close(state.nextDescriptor);
    state.nextDescriptor = -1;
}

} // namespace Testing

} // namespace PalloraWindows
