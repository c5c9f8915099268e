#pragma once

#include <QAtomicInteger>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>

// The live back-ends of one kind by the handle they give the Java side. A handle is never an address:
// it is a number of this run (a random run prefix and a serial), so a handle from an earlier run, a
// made-up one, zero, or one of a destroyed back-end names nothing, even when memory is reused.
// Natives on other threads look a back-end up and use it under the lock, and a back-end leaves the
// table in its destructor before anything of it is gone. Recursive, because a native reached inside
// a Java call on the GUI thread may lead to the same lookup again.
template<typename Backend>
class BackendRegistry
{
public:
    qint64 add(Backend *backend)
    {
        static const quint64 run = (QRandomGenerator::system()->generate() | 1u);
        static QAtomicInteger<quint32> serial;
        const qint64 handle = qint64((run << 32) | quint64(serial.fetchAndAddRelaxed(1) + 1));
        QMutexLocker locker(&m_mutex);
        m_backends.insert(handle, backend);
        return handle;
    }

    void remove(qint64 handle)
    {
        QMutexLocker locker(&m_mutex);
        m_backends.remove(handle);
    }

    // Runs the task with the back-end the handle names; false, without running it, when none does.
    template<typename Task>
    bool with(qint64 handle, Task task)
    {
        if (handle == 0)
            return false;
        QMutexLocker locker(&m_mutex);
        Backend *backend = m_backends.value(handle);
        if (!backend)
            return false;
        task(backend);
        return true;
    }

private:
    QRecursiveMutex m_mutex;
    QHash<qint64, Backend *> m_backends;
};
