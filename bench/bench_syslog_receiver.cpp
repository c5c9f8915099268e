// The console's syslog receiver: bursts of 10,000 and 100,000 RFC 5424 datagrams over loopback to
// SyslogService and to rsyslog's UDP input, each counted as received, first into new receivers and then
// into ones that have been running; the two sides in turn, every burst repeated and the median of the
// pairs' rate ratios compared. Aim: at least 0.5x rsyslog's rate, and no loss at 10,000.
#include "BenchQmlSource.h"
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
#include <QTest>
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

// SyslogService in an engine of its own (a new receiver compiles its script as it goes and grows its
// heap), on a free port of 127.0.0.1; emptied before each burst.
class OurReceiver
{
public:
    bool start()
    {
        m_engine.addImportPath(QStringLiteral(PALLORA_QML_DIR));
        QQmlComponent component(&m_engine);
        const QByteArray source = benchQmlSource(
            QStringLiteral(PALLORA_SOURCE_DIR "/desktop/launcher/pallterm/qml/"), {}, "SyslogService {}\n");
        component.setData(source, QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/bench.qml")));
        m_service.reset(component.create());
        if (!m_service) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return false;
        }
        QVariant started;
        QMetaObject::invokeMethod(m_service.get(), "start", Q_RETURN_ARG(QVariant, started),
            Q_ARG(QVariant, QStringLiteral("127.0.0.1")), Q_ARG(QVariant, -1));
        m_port = quint16(m_service->property("port").toInt());
        m_messages = m_service->property("messages").value<QObject *>();
        return started.toBool() && m_messages;
    }

    ReceiverFigures burst(int count)
    {
        QMetaObject::invokeMethod(m_service.get(), "clear");
        QObject *messages = m_messages;
        return receiverBurst(m_port, count, [messages] { return messages->property("count").toInt(); });
    }

private:
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_service;
    QObject *m_messages = nullptr;
    quint16 m_port = 0;
};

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

// rsyslogd with its UDP input on a free port of 127.0.0.1, writing a line per message to a file.
class RsyslogReceiver
{
public:
    ~RsyslogReceiver()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(10000);
        }
    }

    bool start()
    {
        m_port = receiverFreePort();
        const QString output = m_dir.filePath(QStringLiteral("out.txt"));
        QFile config(m_dir.filePath(QStringLiteral("rsyslog.conf")));
        if (!m_dir.isValid() || !config.open(QIODevice::WriteOnly))
            return false;
        config.write(QStringLiteral(
            "global(workDirectory=\"%1\")\nmodule(load=\"imudp\")\n"
            "input(type=\"imudp\" port=\"%2\" address=\"127.0.0.1\")\n"
            "template(name=\"fields\" type=\"string\" string=\"%syslogseverity% %app-name% "
            "%msgid% %msg%\\n\")\n*.* action(type=\"omfile\" file=\"%3\" template=\"fields\")\n")
                         .arg(m_dir.path())
                         .arg(m_port)
                         .arg(output)
                         .toUtf8());
        config.close();
        m_process.start(QStringLiteral("rsyslogd"),
            { QStringLiteral("-n"), QStringLiteral("-f"), config.fileName(), QStringLiteral("-i"),
                m_dir.filePath(QStringLiteral("pid")) });
        if (!m_process.waitForStarted(10000))
            return false;
        // Ready once its input holds the port, as the system's socket table shows: a probe that bound the
        // port itself could hold it just when rsyslogd binds, which then runs on without its input.
        const quint16 port = m_port;
        m_file.setFileName(output);
        return QTest::qWaitFor([port] { return receiverPortBound(port); }, 10000);
    }

    // Only what was written since the last look is read: reading the whole file each time took the
    // processor from rsyslog on a small machine.
    ReceiverFigures burst(int count)
    {
        const int before = m_lines;
        return receiverBurst(m_port, count, [this, before] {
            if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly))
                return 0;
            m_lines += int(m_file.readAll().count('\n'));
            return m_lines - before;
        });
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QFile m_file;
    int m_lines = 0;
    quint16 m_port = 0;
};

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

// The median of the pairs' rate ratios (ours over rsyslog's), with the lowest and highest.
struct RatioSummary
{
    double median = 0;
    double lowest = 0;
    double highest = 0;
};

RatioSummary receiverRatios(const QVector<ReceiverFigures> &ours, const QVector<ReceiverFigures> &theirs)
{
    QVector<double> ratios;
    for (int i = 0; i < ours.size() && i < theirs.size(); ++i) {
        const double their = receiverRate(theirs.at(i));
        ratios.append(their > 0 ? receiverRate(ours.at(i)) / their : 0.0);
    }
    RatioSummary summary;
    if (ratios.isEmpty())
        return summary;
    std::sort(ratios.begin(), ratios.end());
    summary.median = ratios.at(ratios.size() / 2);
    summary.lowest = ratios.first();
    summary.highest = ratios.last();
    return summary;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The process as the console prepares it.
    DesktopLauncher::keepLocalTimeZone();
    QGuiApplication application(argc, argv);
    // A first burst meets a new receiver on each side (a new engine compiles as it goes and grows its
    // heap); the next ones meet the last of those, running. A burst of 10,000 lasts about a tenth of a
    // second, and this machine's speed can change by half from one second to the next: every run is a
    // pair, the two sides one right after the other (which side goes first changes from pair to pair),
    // and the median of the pairs' rate ratios is compared, with each side's median rate and the range
    // of its runs beside it. Every group has five pairs: the median of three moved with one slow pair.
    struct Group
    {
        int count;
        int repeats;
        bool fresh;
        const char *label;
    };
    const Group groups[] = { { 10000, 5, true, "first burst of a new receiver" },
        { 10000, 5, false, "receiver running" }, { 100000, 5, false, "receiver running" } };
    std::unique_ptr<OurReceiver> ours;
    std::unique_ptr<RsyslogReceiver> theirs;
    int pair = 0;
    for (const Group &group : groups) {
        QVector<ReceiverFigures> ourRuns, theirRuns;
        for (int repeat = 0; repeat < group.repeats; ++repeat, ++pair) {
            if (group.fresh || !ours) {
                // The old pair goes first: two engines and two rsyslogds would share the processors.
                ours.reset();
                theirs.reset();
                ours = std::make_unique<OurReceiver>();
                theirs = std::make_unique<RsyslogReceiver>();
                if (!ours->start() || !theirs->start()) {
                    std::fprintf(stderr, "A receiver did not start\n");
                    return 1;
                }
            }
            if (pair % 2 == 0) {
                ourRuns.append(ours->burst(group.count));
                theirRuns.append(theirs->burst(group.count));
            } else {
                theirRuns.append(theirs->burst(group.count));
                ourRuns.append(ours->burst(group.count));
            }
        }
        const ReceiverSummary our = receiverSummary(ourRuns);
        const ReceiverSummary their = receiverSummary(theirRuns);
        const RatioSummary ratio = receiverRatios(ourRuns, theirRuns);
        std::printf(
            "burst %d (%s, %d pairs): SyslogService median %d received in %lld ms (%.0f/s; runs %lld-%lld "
            "ms, fewest received %d); rsyslog median %d in %lld ms (%.0f/s; runs %lld-%lld ms, fewest "
            "received %d); rate ratio %.2f (median of the pairs, range %.2f-%.2f; aim >= 0.5)\n",
            group.count, group.label, group.repeats, our.median.received, our.median.ms, our.rate,
            our.fastest, our.slowest, our.fewest, their.median.received, their.median.ms, their.rate,
            their.fastest, their.slowest, their.fewest, ratio.median, ratio.lowest, ratio.highest);
    }
    return 0;
}
