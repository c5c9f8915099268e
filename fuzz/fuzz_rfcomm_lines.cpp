// Bytes from a serial Bluetooth peer through the Windows link's receive step, in the chunks the input
// cuts. The first part of the input gives the chunk lengths (one byte each, 1 to 256 bytes), the
// second the received bytes. Every complete line must come out once, in order, without its CR LF, each
// chunk counting only up to its first NUL.
#include "FuzzSupport.h"
#include "SocketThread.h"

#include <QStringList>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = FuzzSupport::parts(data, size, 2);
    const QByteArray &cuts = parts.at(0);
    const QByteArray &bytes = parts.at(1);

    SocketThread link;
    QStringList lines;
    QObject::connect(
        &link, &SocketThread::readDataAvailable, &link, [&lines](const QString &line) { lines.append(line); },
        Qt::DirectConnection);

    QByteArray kept;
    int cut = 0;
    for (int start = 0; start < bytes.size(); ++cut) {
        const int length = cuts.isEmpty() ? 1024 : 1 + quint8(cuts.at(cut % cuts.size()));
        const QByteArray chunk = bytes.mid(start, length);
        start += chunk.size();
        const int nul = chunk.indexOf('\0');
        kept += nul < 0 ? chunk : chunk.left(nul);
        link.receiveStep(chunk.constData(), chunk.size());
        FUZZ_CHECK(link.currentLine() == (lines.isEmpty() ? QString() : lines.last()), lines.join('|'));
    }

    QStringList expected = QString::fromLatin1(kept).split(QStringLiteral("\r\n"));
    expected.removeLast();
    FUZZ_CHECK(lines == expected, lines.join('|') + QStringLiteral(" / ") + expected.join('|'));
    return 0;
}
