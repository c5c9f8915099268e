// Bytes from a serial line through the Windows module's serial-port device on a pseudo-terminal.
// The input is what the peer sends, followed by a line feed so that the last line ends. Every line
// must come out in order as `readData` values of at most 1,023 bytes each (a longer line in pieces),
// each value read up to its first NUL.
#include "FuzzSupport.h"
#include "PseudoTerminal.h"
#include "SerialPortDevice.h"

#include <QDeadlineTimer>
#include <QStringList>

#include <cstdint>
#include <thread>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A pseudo-terminal per input: keep inputs to a size the line takes quickly.
    const QByteArray bytes
        = QByteArray(reinterpret_cast<const char *>(data), int(qMin<size_t>(size, 65536))) + '\n';

    QStringList expected;
    for (int start = 0; start < bytes.size();) {
        const int end = bytes.indexOf('\n', start);
        const int lineEnd = end + 1;
        for (int piece = start; piece < lineEnd; piece += 1023) {
            const QByteArray value = bytes.mid(piece, qMin(1023, lineEnd - piece));
            const int nul = value.indexOf('\0');
            expected.append(QString::fromLatin1(nul < 0 ? value : value.left(nul)));
        }
        start = lineEnd;
    }

    PseudoTerminal terminal;
    FUZZ_CHECK(terminal.isOpen(), terminal.error());
    auto device = SerialPortDevice::create(
        SerialPortDevice::PortHandling::QtSerialPort, terminal.slavePath(), 4800, nullptr);
    QStringList values;
    QObject::connect(device, &Device::readDataChanged, device, [&values, device] {
        FUZZ_CHECK(device->readData().size() <= 1023, device->readData());
        values.append(device->readData());
    });
    FUZZ_CHECK(device->connect(), device->error());

    // The line holds only a few kilobytes: the peer writes while the device reads.
    std::thread peer([&terminal, &bytes] { terminal.write(bytes); });
    const QDeadlineTimer deadline(20000);
    while (values.size() < expected.size() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    peer.join();
    FUZZ_CHECK(
        values == expected, QStringLiteral("%1 values, %2 expected").arg(values.size()).arg(expected.size()));
    delete device;
    return 0;
}
