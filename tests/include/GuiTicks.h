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
    // The thread was free for most of the took milliseconds the work ran: no gap between ticks took half
    // of it, and a tenth of the ticks due came. Work on this thread leaves one gap about as long as the
    // work; measured against the work's own time, a loaded machine slows both alike.
    bool keptTicking(qint64 took) const { return m_ticks >= took / 20 / 10 && m_longestGap < took / 2; }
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
