// Bytes from a serial Bluetooth peer through the read path of a device whose connection adopted one
// end of a socketpair. The first part of the input gives the write lengths (one byte each, 1 to 256
// bytes), the second the bytes, followed by a line feed so that the last line ends. Every line must
// come out in order as `readData` values of at most 1,023 bytes each, each read up to its first NUL.
#include "DevicesTestHooks.h"
#include "FuzzSupport.h"
#include "SerialBluetoothDevice.h"
#include "SerialBluetoothDeviceOther.h"

#include <QBluetoothDeviceInfo>
#include <QDeadlineTimer>
#include <QStringList>

#include <cstdint>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = FuzzSupport::parts(data, size, 2);
    const QByteArray &cuts = parts.at(0);
    const QByteArray bytes = parts.at(1).left(65536) + '\n';

    QStringList expected;
    for (int start = 0; start < bytes.size();) {
        const int lineEnd = bytes.indexOf('\n', start) + 1;
        for (int piece = start; piece < lineEnd; piece += 1023) {
            const QByteArray value = bytes.mid(piece, qMin(1023, lineEnd - piece));
            const int nul = value.indexOf('\0');
            expected.append(QString::fromLatin1(nul < 0 ? value : value.left(nul)));
        }
        start = lineEnd;
    }

    int ends[2];
    FUZZ_CHECK(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0, QStringLiteral("socketpair"));
    DevicesTestHooks::adoptNextConnection(ends[1]);
    QBluetoothDeviceInfo info(QBluetoothAddress(QStringLiteral("00:11:22:33:44:55")), "GPS", 7936);
    auto device
        = std::make_unique<SerialBluetoothDevice>(new SerialBluetoothDeviceOther(info, nullptr), nullptr);
    QStringList values;
    QObject::connect(device.get(), &Device::readDataChanged, device.get(), [&values, &device] {
        FUZZ_CHECK(device->readData().size() <= 1023, device->readData());
        values.append(device->readData());
    });
    device->setConnected(true);
    FUZZ_CHECK(device->isConnected(), device->error());

    int cut = 0;
    for (int start = 0; start < bytes.size(); ++cut) {
        const int length = cuts.isEmpty() ? 1024 : 1 + quint8(cuts.at(cut % cuts.size()));
        const QByteArray chunk = bytes.mid(start, length);
        for (int sent = 0; sent < chunk.size();) {
            const ssize_t n
                = ::send(ends[0], chunk.constData() + sent, size_t(chunk.size() - sent), MSG_DONTWAIT);
            if (n > 0)
                sent += int(n);
            else
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        start += chunk.size();
        QCoreApplication::processEvents();
    }
    const QDeadlineTimer deadline(20000);
    while (values.size() < expected.size() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    FUZZ_CHECK(
        values == expected, QStringLiteral("%1 values, %2 expected").arg(values.size()).arg(expected.size()));
    device.reset();
    ::close(ends[0]);
    return 0;
}
