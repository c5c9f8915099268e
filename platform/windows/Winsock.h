#pragma once

#include "WindowsErrors.h"

#include <QtGlobal>

// The Winsock calls of an RFCOMM link, as the devices module makes them. Linux has no Windows
// Bluetooth sockets: socket() for AF_BTH fails with WSAEAFNOSUPPORT, unless a test handed the next
// socket a connected descriptor (WinsockTesting.h); recv, send, shutdown and closesocket are then the
// real calls on that descriptor.
namespace PalloraWindows {

using SOCKET = quintptr;
constexpr SOCKET INVALID_SOCKET = ~SOCKET(0);
constexpr int SOCKET_ERROR = -1;

constexpr int AF_BTH = 32;
constexpr int SOCK_STREAM = 1;
constexpr int BTHPROTO_RFCOMM = 3;
constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

constexpr int WSAEINVAL = 10022;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEAFNOSUPPORT = 10047;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOTCONN = 10057;
constexpr int WSANOTINITIALISED = 10093;
constexpr int WSAVERNOTSUPPORTED = 10092;

constexpr quint16 MAKEWORD(quint8 low, quint8 high)
{
    return quint16(low | (quint16(high) << 8));
}

struct WSADATA
{
    quint16 wVersion = 0;
    quint16 wHighVersion = 0;
};

#pragma pack(push, 1)
// Packed, as it sits unaligned inside SOCKADDR_BTH.
struct GUID
{
    quint32 Data1 = 0;
    quint16 Data2 = 0;
    quint16 Data3 = 0;
    quint8 Data4[8] = {};
};
// The Bluetooth socket address: 30 bytes, packed.
struct SOCKADDR_BTH
{
    quint16 addressFamily = 0;
    quint64 btAddr = 0;
    GUID serviceClassId;
    quint32 port = 0;
};
#pragma pack(pop)
static_assert(sizeof(SOCKADDR_BTH) == 30, "SOCKADDR_BTH is 30 bytes");

// Version 2.2 and below start; a higher one fails with WSAVERNOTSUPPORTED. Returns 0 or the error.
int WSAStartup(quint16 versionRequested, WSADATA *data);
int WSACleanup();
// The calling thread's last Winsock error.
int WSAGetLastError();

SOCKET socket(int addressFamily, int type, int protocol);
// Only SOCKADDR_BTH of the RFCOMM family (`length` 30) on a socket that socket() gave.
int connect(SOCKET s, const void *address, int length);
int recv(SOCKET s, char *buffer, int length, int flags);
int send(SOCKET s, const char *buffer, int length, int flags);
int shutdown(SOCKET s, int how);
int closesocket(SOCKET s);

} // namespace PalloraWindows
