// Serial lines: 100,000 NMEA sentences written at full speed into a pseudo-terminal, read line by line
// by the Windows 7 module's serial-port device (a consumer on readDataChanged) and by python3-serial's
// readline() on the same kind of pair. Prints lines per second of each and their ratio.
#include "PseudoTerminal.h"
#include "SerialPortDevice.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <thread>

namespace {

// One sentence of the log is 67 bytes with its CR and LF, so 100,000 of them make 6,700,000 bytes.
// Both readers and the Python script stop at this count.
constexpr int kLines = 100000;

QByteArray nmeaLog()
{
    QByteArray log;
    for (int i = 0; i < kLines; ++i) {
        log += QByteArrayLiteral("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
    }
    return log;
}

// Gives lines per second, or 0 if the port can't be opened. If the deadline passes first, the
// result is still the rate of the lines that did arrive, with a message beside it.
double readWithDevice(const QByteArray &log)
{
    PseudoTerminal terminal;
    SerialPortDevice *device = SerialPortDevice::create(
        SerialPortDevice::PortHandling::QtSerialPort, terminal.slavePath(), 115200, nullptr);
    int lines = 0;
    // Connected before the port opens, so no early line is missed. It counts signals with
    // non-empty data, not bytes, so the figure takes one readDataChanged to mean one line.
    QObject::connect(device, &Device::readDataChanged, device, [&lines, device] {
        if (!device->readData().isEmpty())
            ++lines;
    });
    if (!device->connect()) {
        std::printf("cannot open %s: %s\n", qPrintable(terminal.slavePath()), qPrintable(device->error()));
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    // A pseudo-terminal buffers far less than the whole log, so the writing has its own thread
    // while this one runs the event loop that takes the data out.
    std::thread writer([&terminal, &log] { terminal.write(log); });
    const QDeadlineTimer deadline(120000);
    // Control comes back here between passes so that the count and the 120-second deadline are
    // tested again.
    while (lines < kLines && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    const double seconds = timer.nsecsElapsed() / 1e9;
    // The thread holds references to the terminal and the log, so it has to end before they go out
    // of scope. The time was taken above, which keeps the join out of it.
    writer.join();
    delete device;
    if (lines < kLines)
        std::printf("SerialPortDevice delivered only %d lines\n", lines);
    return lines / seconds;
}

double readWithPySerial(const QByteArray &log)
{
    // The system's Python, which carries the Debian package.
    QString python
        = QStandardPaths::findExecutable(QStringLiteral("python3"), { QStringLiteral("/usr/bin") });
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return 0;
    PseudoTerminal terminal;
    // The input buffer is reset before "ready" is printed; done later, the reset could throw away
    // part of the log. After 30 seconds of silence readline() returns nothing and the loop ends
    // with the count so far.
    const QString script = QStringLiteral("import serial, sys\n"
                                          "port = serial.Serial(sys.argv[1], 115200, timeout=30)\n"
                                          "port.reset_input_buffer()\n"
                                          "print('ready', flush=True)\n"
                                          "n = 0\n"
                                          "while n < %1:\n"
                                          "    if not port.readline():\n"
                                          "        break\n"
                                          "    n += 1\n"
                                          "print(n, flush=True)\n")
                               .arg(kLines);
    QProcess peer;
    peer.start(python, { QStringLiteral("-c"), script, terminal.slavePath() });
    // Waiting for "ready" leaves the interpreter's start and the import of serial out of the
    // measured time.
    if (!peer.waitForReadyRead(30000) || !peer.readLine().startsWith("ready")) {
        std::printf("python3-serial did not start: %s\n", peer.readAllStandardError().constData());
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    std::thread writer([&terminal, &log] { terminal.write(log); });
    // The clock runs until the process has ended, so Python's exit is part of its time.
    peer.waitForFinished(120000);
    const double seconds = timer.nsecsElapsed() / 1e9;
    writer.join();
    // "ready" has been consumed, so the count is what remains. Empty output converts to 0.
    const int lines = peer.readAll().trimmed().toInt();
    if (lines < kLines)
        std::printf("python3-serial read only %d lines\n", lines);
    return lines / seconds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("Terrik.*.debug=false"));
    const QByteArray log = nmeaLog();
    std::printf("%d lines, %d bytes\n", kLines, log.size());
    const double ours = readWithDevice(log);
    std::printf("%-40s %12.0f lines/s\n", "SerialPortDevice (readDataChanged)", ours);
    const double peer = readWithPySerial(log);
    // A rate of 0 also stands for a failed start or no lines read. The program still exits with 0,
    // so a missing peer doesn't count as a failure.
    if (peer <= 0) {
        std::printf("python3-serial (Debian package python3-serial) is not available\n");
        return 0;
    }
    std::printf("%-40s %12.0f lines/s\n", "python3-serial readline()", peer);
    std::printf("ratio (ours / python3-serial): %.2fx\n", ours / peer);
    return 0;
}
