/*
 * Turns received bytes into the values a handler gets: text line by line, or raw bytes in one
 * piece.
 */
#include "SocketReadPath.h"

#include "StringUtility.h"

namespace SocketReadPath {

void readStream(QIODevice &device, int textEncoding, const DataHandler &handler)
{
    if (device.isTextModeEnabled()) {
        // A handler may close the device; canReadLine() then ends the loop.
        while (device.canReadLine()) {
            const QByteArray line = device.readLine();
            handler(StringUtility::toString(line, textEncoding));
        }
        return;
    }

    const QByteArray bytes = device.readAll();
    // Nothing to read means no call, so in this mode a handler does not get an empty array.
    if (!bytes.isEmpty())
        handler(bytes);
}

QVariant datagramValue(const QByteArray &datagram, int textEncoding)
{
    if (textEncoding < 0)
        return datagram;
    return StringUtility::toString(datagram, textEncoding);
}

} // namespace SocketReadPath
