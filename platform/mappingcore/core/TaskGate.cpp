/*
 * Lets shared tasks overlap, while an exclusive call starts only once the shared count is zero;
 * whoever must wait queues in arrival order.
 */
#include "TaskGate.h"

namespace QGVImpl {

void TaskGate::enterShared(std::function<void()> begin)
{
    // Joining the queue keeps a waiting exclusive call from being overtaken: with A inside, then B
    // exclusive and C shared waiting, A's leaving runs B, then C.
    if (!m_waiting.isEmpty()) {
        m_waiting.append({ false, std::move(begin) });
        return;
    }
    ++m_shared;
    begin();
}

void TaskGate::leaveShared()
{
    if (m_shared > 0)
        --m_shared;
    drain();
}

void TaskGate::runExclusive(std::function<void()> run)
{
    if (m_shared > 0 || !m_waiting.isEmpty()) {
        m_waiting.append({ true, std::move(run) });
        return;
    }
    run();
}

void TaskGate::drain()
{
    // What runs here may emit signals whose receivers drop the gate's last other holder.
    const auto keep = shared_from_this();
    while (!m_waiting.isEmpty()) {
        if (m_waiting.first().exclusive && m_shared > 0)
            return;
        Waiting next = m_waiting.takeFirst();
        if (!next.exclusive)
            ++m_shared;
        next.run();
    }
}

} // namespace QGVImpl
