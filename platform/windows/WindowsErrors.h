#pragma once

#include <QtGlobal>

// The Win32 error codes, last-error slot and message texts that the Bluetooth and Winsock stand-ins
// give.
namespace PalloraWindows {

using BOOL = int;
using DWORD = quint32;

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;

constexpr DWORD FORMAT_MESSAGE_IGNORE_INSERTS = 0x200;
constexpr DWORD FORMAT_MESSAGE_FROM_SYSTEM = 0x1000;

// The calling thread's last error, as GetLastError gives it.
DWORD GetLastError();
void SetLastError(DWORD code);

// Writes the system's text for `messageId` into `buffer` (UTF-16, NUL-terminated, at most `size`
// units with the NUL) and returns its length without the NUL; 0 when `buffer` is null or too small.
// Only FORMAT_MESSAGE_FROM_SYSTEM is served; inserts are never expanded. The stand-in has a short
// text of its own for every code it gives, and a generic one for any other code, so the text is never
// empty. Like the system's texts it ends with CR LF.
DWORD FormatMessageW(DWORD flags, const void *source, DWORD messageId, DWORD languageId, char16_t *buffer,
    DWORD size, void *arguments);

} // namespace PalloraWindows
