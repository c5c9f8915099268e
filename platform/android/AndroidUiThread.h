#pragma once

// Internal to the stand-in: the one thread that plays Android's UI thread.

#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <functional>
#include <thread>

namespace PalloraAndroid {

class AndroidUiThread
{
public:
    static AndroidUiThread &instance();

    AndroidUiThread() = default;
    AndroidUiThread(const AndroidUiThread &) = delete;
    AndroidUiThread &operator=(const AndroidUiThread &) = delete;
    ~AndroidUiThread();

    // Queues the task, starting the thread on first use; returns the task's number.
    quint64 post(std::function<void()> task);
    // Returns once the task of that number (and every one before it) has run. On the thread itself
    // it returns at once: waiting there would never end.
    void waitFor(quint64 taskNumber);
    // Returns once every task posted so far has run.
    void waitUntilIdle();
    bool isCurrentThread() const;

private:
    void run();

    QMutex m_mutex;
    QWaitCondition m_queued;
    QWaitCondition m_ran;
    std::deque<std::function<void()>> m_tasks;
    quint64 m_posted = 0;
    quint64 m_done = 0;
    bool m_stopping = false;
    std::thread m_thread;
    std::atomic<std::thread::id> m_threadId {};
};

} // namespace PalloraAndroid
