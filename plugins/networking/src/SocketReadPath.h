#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QVariant>

#include <functional>

// What a socket makes of the bytes it receives, apart from the socket itself.
namespace SocketReadPath {

using DataHandler = std::function<void(const QVariant &data)>;

// Text mode on: every complete line (with its "\n") as text in the encoding, decoded up to its first
// NUL byte; an incomplete last line stays in the device until its line end arrives. Text mode off:
// everything available as bytes.
void readStream(QIODevice &device, int textEncoding, const DataHandler &handler);

// A datagram as bytes when the encoding is negative (unknown), otherwise as text in the encoding.
QVariant datagramValue(const QByteArray &datagram, int textEncoding);

} // namespace SocketReadPath
