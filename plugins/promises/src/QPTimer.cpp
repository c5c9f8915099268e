/*
 * Runs script functions once from Qt's timer events. A timeout sits in two hashes, by the id
 * handed out and by Qt's timer id; setting, clearing and firing change both together, so an entry
 * in one has its partner in the other.
 */
#include "QPTimer.h"

#include <QDebug>
#include <QTimerEvent>

#include <limits>

QPTimer::QPTimer(QObject *parent)
    : QObject(parent)
{ }

int QPTimer::setTimeout(QJSValue func, int interval)
{
    const int timerId = startTimer(qMax(0, interval), Qt::CoarseTimer);
    // startTimer gives 0 when it fails; 0 is never an id, since ids start at 1.
    if (timerId == 0)
        return 0;
    const int id = nextId();
    m_pending.insert(id, Pending { timerId, func });
    m_idOfTimer.insert(timerId, id);
    return id;
}

void QPTimer::clearTimeout(int id)
{
    const auto pending = m_pending.constFind(id);
    if (pending == m_pending.constEnd())
        return;
    killTimer(pending->timerId);
    m_idOfTimer.remove(pending->timerId);
    m_pending.erase(pending);
}

void QPTimer::timerEvent(QTimerEvent *event)
{
    // Qt timers repeat until killed.
    killTimer(event->timerId());
    const auto found = m_idOfTimer.constFind(event->timerId());
    if (found == m_idOfTimer.constEnd())
        return;
    const int id = found.value();
    m_idOfTimer.erase(found);
    // Both entries are gone before the call, so the callback may set or clear timeouts, its own id
    // included.
    QJSValue func = m_pending.take(id).func;

    const QJSValue result = func.call();
    if (result.isError()) {
        qDebug().noquote() << "Q.setTimeout() - Uncaught exception at line"
                           << result.property(QStringLiteral("lineNumber")).toInt() << ":"
                           << result.toString();
    }
}

int QPTimer::nextId()
{
    // Ids count up from 1; only after 2^31 timeouts do they wrap, and then skip those still pending.
    do {
        m_lastId = m_lastId == std::numeric_limits<int>::max() ? 1 : m_lastId + 1;
    } while (m_pending.contains(m_lastId));
    return m_lastId;
}
