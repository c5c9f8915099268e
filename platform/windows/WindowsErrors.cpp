/*
 * Keeps one last-error code per thread and turns codes into message texts. After a failed call the
 * caller reads the code with GetLastError() on the same thread and passes it to FormatMessageW(),
 * which copies the text from errorText() into the caller's buffer. Formatting writes the slot only
 * when it fails itself, so a success leaves the older code in place.
 */
#include "WindowsErrors.h"

#include "Winsock.h"

#include <QString>

namespace PalloraWindows {

namespace {

// Winsock keeps its errors in the same per-thread slot.
thread_local DWORD t_lastError = ERROR_SUCCESS;

QString errorText(DWORD code)
{
    switch (code) {
    case ERROR_SUCCESS:
        return QStringLiteral("The operation completed successfully.");
    case ERROR_INVALID_HANDLE:
        return QStringLiteral("The handle is invalid.");
    case ERROR_NOT_SUPPORTED:
        return QStringLiteral("Windows Bluetooth is not available on this system.");
    case ERROR_INVALID_PARAMETER:
        return QStringLiteral("The parameter is incorrect.");
    case ERROR_NO_MORE_ITEMS:
        return QStringLiteral("No paired Bluetooth device was found.");
    // The Winsock codes are declared as int, while the switch runs on an unsigned DWORD, hence the
    // casts.
    case DWORD(WSAEINVAL):
        return QStringLiteral("An invalid argument was supplied.");
    case DWORD(WSAENOTSOCK):
        return QStringLiteral("An operation was attempted on something that is not a socket.");
    case DWORD(WSAEAFNOSUPPORT):
        return QStringLiteral("Bluetooth sockets are not available on this system.");
    case DWORD(WSAECONNRESET):
        return QStringLiteral("The connection was reset by the remote host.");
    case DWORD(WSAENOTCONN):
        return QStringLiteral("The socket is not connected.");
    case DWORD(WSAVERNOTSUPPORTED):
        return QStringLiteral("This Winsock version is not supported.");
    case DWORD(WSANOTINITIALISED):
        return QStringLiteral("Winsock has not been started.");
    default:
        return QStringLiteral("System error %1.").arg(code);
    }
}

} // namespace

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD code)
{
    t_lastError = code;
}

DWORD FormatMessageW(DWORD flags, const void *source, DWORD messageId, DWORD languageId, char16_t *buffer,
    DWORD size, void *arguments)
{
    Q_UNUSED(source)
    Q_UNUSED(languageId)
    Q_UNUSED(arguments)
    if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer) {
        // This overwrites the code that was pending on the thread, so a caller has to fetch that
        // code before formatting.
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const QString text = errorText(messageId) + QStringLiteral("\r\n");
    // The extra unit is the terminating NUL. "System error 5." with CR LF has 17 units and needs a
    // size of at least 18. A smaller buffer is left untouched; the text is not cut to fit.
    if (DWORD(text.size()) + 1 > size) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const ushort *units = text.utf16();
    for (int i = 0; i < text.size(); ++i)
        buffer[i] = char16_t(units[i]);
    buffer[text.size()] = 0;
    return DWORD(text.size());
}

} // namespace PalloraWindows
