/*
 * One worker thread, started by the first post(), runs the queued tasks in order. post() numbers
 * tasks from 1 and run() counts the finished ones, so task n has run once m_done reaches n, which
 * is what waitFor() checks. One mutex guards queue, counters and stop flag; it is released while a
 * task runs, so a task may post more.
 */
#include "AndroidUiThread.h"

namespace PalloraAndroid {

AndroidUiThread &AndroidUiThread::instance()
{
    static AndroidUiThread thread;
    return thread;
}

AndroidUiThread::~AndroidUiThread()
{
    {
        QMutexLocker locker(&m_mutex);
        // Tasks still queued at exit would reach objects that are already gone: drop them.
        m_tasks.clear();
        m_stopping = true;
        m_queued.wakeAll();
    }
    if (m_thread.joinable())
        m_thread.join();
}

quint64 AndroidUiThread::post(std::function<void()> task)
{
    QMutexLocker locker(&m_mutex);
    if (!m_thread.joinable()) {
        // The new thread first blocks on the mutex held here, so m_threadId is set before any task
        // can run and ask isCurrentThread().
        m_thread = std::thread([this] { run(); });
        m_threadId = m_thread.get_id();
    }
    m_tasks.push_back(std::move(task));
    m_queued.wakeAll();
    return ++m_posted;
}

void AndroidUiThread::waitFor(quint64 taskNumber)
{
    if (isCurrentThread())
        return;
    QMutexLocker locker(&m_mutex);
    while (m_done < taskNumber && !m_stopping)
        m_ran.wait(&m_mutex);
}

void AndroidUiThread::waitUntilIdle()
{
    quint64 posted = 0;
    {
        QMutexLocker locker(&m_mutex);
        posted = m_posted;
    }
    waitFor(posted);
}

bool AndroidUiThread::isCurrentThread() const
{
    return std::this_thread::get_id() == m_threadId.load();
}

void AndroidUiThread::run()
{
    QMutexLocker locker(&m_mutex);
    while (true) {
        while (m_tasks.empty() && !m_stopping)
            m_queued.wait(&m_mutex);
        if (m_stopping)
            return;
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        locker.unlock();
        task();
        task = nullptr; // what the task holds goes on this thread, before the next one runs
        locker.relock();
        ++m_done;
        m_ran.wakeAll();
    }
}

} // namespace PalloraAndroid
