#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

// The test process's resident memory (Linux, /proc/self), for tests that bound what hostile input may
// take: take a baseline, restart the peak there, run the case, then read how far the peak rose above it.
class ResidentMemory
{
public:
    ResidentMemory()
        : m_baseline(field("VmRSS:"))
    {
        // Linux 4.0 and later restart the peak ("VmHWM") at the current figure; where that is refused,
        // the peak of the whole run is read, which can only overstate the growth.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }

    // Bytes the peak rose above the baseline, or -1 when /proc gives no figures.
    qint64 peakGrowth() const
    {
        const qint64 peak = field("VmHWM:");
        return peak < 0 || m_baseline < 0 ? -1 : qMax<qint64>(0, peak - m_baseline);
    }

    static QString megabytes(qint64 bytes) { return QString::number(bytes / (1024.0 * 1024.0), 'f', 1); }

private:
    // A "<name> <number> kB" line of /proc/self/status, in bytes.
    static qint64 field(const char *name)
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        const QByteArrayList lines = status.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith(name))
                return line.mid(int(qstrlen(name))).trimmed().split(' ').value(0).toLongLong() * 1024;
        }
        return -1;
    }

    qint64 m_baseline = -1;
};
