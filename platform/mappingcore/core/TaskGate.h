#pragma once

#include <QList>

#include <functional>
#include <memory>

namespace QGVImpl {

// Orders an object's work that only reads, and may run beside its thread, with its work that writes on
// it: reads run together, a write runs alone, and each waits for what was asked before it, so a read sees
// the state before a write or after it, never halfway. A write asked while reads run waits for them (never
// blocking the thread); a read asked while a write waits begins after that write. Owner's thread only.
class TaskGate : public std::enable_shared_from_this<TaskGate>
{
public:
    // begin runs now or later; each begin is followed by one leaveShared() when that read has ended.
    void enterShared(std::function<void()> begin);
    void leaveShared();
    // run runs now or later, when no read runs.
    void runExclusive(std::function<void()> run);

    int sharedCount() const { return m_shared; }
    int waitingCount() const { return m_waiting.size(); }

private:
    struct Waiting
    {
        bool exclusive = false;
        std::function<void()> run;
    };

    void drain();

    int m_shared = 0;
    QList<Waiting> m_waiting;
};

} // namespace QGVImpl
