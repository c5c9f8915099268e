#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

// Whether this thread stays free while work runs: a timer of the thread ticks every 20 ms and the longest
// gap between two ticks is kept. Work that runs on a worker leaves about one tick each 20 ms.
class GuiTicks
{
public:
    GuiTicks()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            if (m_ticks++ > 0)
                m_longestGap = qMax(m_longestGap, m_sinceTick.elapsed());
            m_sinceTick.restart();
        });
        m_timer.start();
    }

    int ticks() const { return m_ticks; }
    qint64 longestGap() const { return m_longestGap; }
    // At least a quarter of the ticks due in took milliseconds, none later than maxGap after the one before.
    bool keptTicking(qint64 took, qint64 maxGap) const
    {
        return m_ticks >= took / 20 / 4 && m_longestGap < maxGap;
    }
    QString describe(qint64 took) const
    {
        return QStringLiteral("%1 ticks in %2 ms, at most %3 ms apart")
            .arg(m_ticks)
            .arg(took)
            .arg(m_longestGap);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    int m_ticks = 0;
    qint64 m_longestGap = 0;
};
