// The console's syslog receiver: bursts of 10,000 and 100,000 RFC 5424 datagrams over loopback to
// SyslogService and to rsyslog's UDP input, each counted as received, first into a new receiver and then
// into one that has been running (those bursts repeated, the median compared). Aim: at least 0.5x
// rsyslog's rate, and no loss at 10,000.
#include "DesktopLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QVector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

struct ReceiverFigures
{
    int received = 0;
    qint64 ms = 0;
};

// Sends count datagrams to 127.0.0.1:port as fast as the socket takes them.
void receiverSend(quint16 port, int count)
{
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < count; ++i) {
        const QByteArray line = "<134>1 2018-03-01T12:00:00.123Z benchhost benchapp 42 ID7 [meta seq=\""
            + QByteArray::number(i) + "\"] message number " + QByteArray::number(i);
        ::sendto(s, line.constData(), size_t(line.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
    }
    ::close(s);
}

// Waits until count arrived or nothing more arrives for a second; the time runs to the last arrival.
// The loop sleeps between events as a program's event loop does: spinning here took a processor that
// rsyslog needs on a small machine.
template<typename Counter>
ReceiverFigures receiverWait(int count, Counter counted, const QElapsedTimer &timer)
{
    ReceiverFigures figures;
    qint64 lastChange = timer.elapsed();
    int last = -1;
    QTimer tick;
    tick.start(2);
    while (true) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const int now = counted();
        if (now != last) {
            last = now;
            lastChange = timer.elapsed();
        }
        if (now >= count || timer.elapsed() - lastChange > 1000)
            break;
    }
    figures.received = last;
    figures.ms = lastChange;
    return figures;
}

// One burst to 127.0.0.1:port, counted as counted() sees it.
template<typename Counter>
ReceiverFigures receiverBurst(quint16 port, int count, Counter counted)
{
    QElapsedTimer timer;
    timer.start();
    std::thread sender(receiverSend, port, count);
    const ReceiverFigures figures = receiverWait(count, counted, timer);
    sender.join();
    return figures;
}

// The bursts in order into one receiver, emptied between them.
QVector<ReceiverFigures> receiverOurs(QQmlEngine &engine, const QVector<int> &counts)
{
    QQmlComponent component(&engine);
    const QByteArray source = "import QtQuick 2.12\nimport \""
        + QUrl::fromLocalFile(QStringLiteral(PALLORA_SOURCE_DIR "/desktop/launcher/pallterm/qml/"))
              .toString()
              .toUtf8()
        + "\"\nSyslogService {}\n";
    component.setData(source, QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/bench.qml")));
    std::unique_ptr<QObject> service(component.create());
    if (!service) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return QVector<ReceiverFigures>(counts.size());
    }
    QVariant started;
    QMetaObject::invokeMethod(service.get(), "start", Q_RETURN_ARG(QVariant, started),
        Q_ARG(QVariant, QStringLiteral("127.0.0.1")), Q_ARG(QVariant, -1));
    const quint16 port = quint16(service->property("port").toInt());
    QObject *messages = service->property("messages").value<QObject *>();
    QVector<ReceiverFigures> figures;
    for (const int count : counts) {
        QMetaObject::invokeMethod(service.get(), "clear");
        figures.append(
            receiverBurst(port, count, [messages] { return messages->property("count").toInt(); }));
    }
    return figures;
}

quint16 receiverFreePort()
{
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(s);
    return ntohs(address.sin_port);
}

// Whether a socket is bound to 127.0.0.1:port.
bool receiverPortBound(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/udp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local
        = " 0100007F:" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0') + ' ';
    return table.readAll().contains(local);
}

// The bursts in order into one rsyslogd.
QVector<ReceiverFigures> receiverRsyslog(const QVector<int> &counts)
{
    QTemporaryDir dir;
    const quint16 port = receiverFreePort();
    const QString output = dir.filePath(QStringLiteral("out.txt"));
    QFile config(dir.filePath(QStringLiteral("rsyslog.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return QVector<ReceiverFigures>(counts.size());
    config.write(
        QStringLiteral("global(workDirectory=\"%1\")\nmodule(load=\"imudp\")\n"
                       "input(type=\"imudp\" port=\"%2\" address=\"127.0.0.1\")\n"
                       "template(name=\"fields\" type=\"string\" string=\"%syslogseverity% %app-name% "
                       "%msgid% %msg%\\n\")\n*.* action(type=\"omfile\" file=\"%3\" template=\"fields\")\n")
            .arg(dir.path())
            .arg(port)
            .arg(output)
            .toUtf8());
    config.close();
    QProcess rsyslogd;
    rsyslogd.start(QStringLiteral("rsyslogd"),
        { QStringLiteral("-n"), QStringLiteral("-f"), config.fileName(), QStringLiteral("-i"),
            dir.filePath(QStringLiteral("pid")) });
    if (!rsyslogd.waitForStarted(10000))
        return QVector<ReceiverFigures>(counts.size());
    // Ready once its input holds the port, as the system's socket table shows: a probe that bound the
    // port itself could hold it just when rsyslogd binds, which then runs on without its input.
    for (int i = 0; i < 500 && !receiverPortBound(port); ++i)
        QThread::msleep(20);
    // Only what was written since the last look is read: reading the whole file each time took the
    // processor from rsyslog on a small machine.
    QFile file(output);
    QVector<ReceiverFigures> figures;
    for (const int count : counts) {
        int lines = 0;
        figures.append(receiverBurst(port, count, [&file, &lines] {
            if (!file.isOpen() && !file.open(QIODevice::ReadOnly))
                return 0;
            lines += int(file.readAll().count('\n'));
            return lines;
        }));
    }
    rsyslogd.terminate();
    rsyslogd.waitForFinished(10000);
    return figures;
}

struct ReceiverSummary
{
    ReceiverFigures median;
    double rate = 0;
    qint64 fastest = 0;
    qint64 slowest = 0;
    int fewest = 0;
};

double receiverRate(const ReceiverFigures &figures)
{
    return figures.ms > 0 ? figures.received * 1000.0 / figures.ms : 0;
}

// The run of median rate among runs, and their spread.
ReceiverSummary receiverSummary(QVector<ReceiverFigures> runs)
{
    ReceiverSummary summary;
    if (runs.isEmpty())
        return summary;
    std::sort(runs.begin(), runs.end(),
        [](const ReceiverFigures &a, const ReceiverFigures &b) { return receiverRate(a) < receiverRate(b); });
    summary.median = runs.at(runs.size() / 2);
    summary.rate = receiverRate(summary.median);
    summary.fastest = summary.slowest = runs.first().ms;
    summary.fewest = runs.first().received;
    for (const ReceiverFigures &run : qAsConst(runs)) {
        summary.fastest = qMin(summary.fastest, run.ms);
        summary.slowest = qMax(summary.slowest, run.ms);
        summary.fewest = qMin(summary.fewest, run.received);
    }
    return summary;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The process as the console prepares it.
    DesktopLauncher::keepLocalTimeZone();
    QGuiApplication application(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(PALLORA_QML_DIR));
    // The first burst meets a new receiver (the script engine compiles as it goes and its heap grows);
    // the next ones show the rate of a receiver that has been running. A burst of 10,000 lasts about a
    // tenth of a second, which a busy machine can double: the running bursts are repeated and each
    // side's median rate compared, with the range of the runs beside it.
    struct Group
    {
        int count;
        int repeats;
        const char *label;
    };
    const Group groups[] = { { 10000, 1, "first burst of a new receiver" }, { 10000, 5, "receiver running" },
        { 100000, 3, "receiver running" } };
    QVector<int> counts;
    for (const Group &group : groups)
        counts += QVector<int>(group.repeats, group.count);
    const QVector<ReceiverFigures> ours = receiverOurs(engine, counts);
    const QVector<ReceiverFigures> theirs = receiverRsyslog(counts);
    int first = 0;
    for (const Group &group : groups) {
        const ReceiverSummary our = receiverSummary(ours.mid(first, group.repeats));
        const ReceiverSummary their = receiverSummary(theirs.mid(first, group.repeats));
        first += group.repeats;
        const QByteArray runs = group.repeats > 1 ? ", median of " + QByteArray::number(group.repeats) : "";
        std::printf(
            "burst %d (%s%s): SyslogService %d received in %lld ms (%.0f/s; runs %lld-%lld ms, fewest "
            "received %d); rsyslog %d in %lld ms (%.0f/s; runs %lld-%lld ms, fewest received %d); rate "
            "ratio %.2f (aim >= 0.5)\n",
            group.count, group.label, runs.constData(), our.median.received, our.median.ms, our.rate,
            our.fastest, our.slowest, our.fewest, their.median.received, their.median.ms, their.rate,
            their.fastest, their.slowest, their.fewest, their.rate > 0 ? our.rate / their.rate : 0.0);
    }
    return 0;
}
