/*
 * Emits scan, waits the refresh interval in a local event loop and repeats until the stop flag is
 * seen. start does not clear that flag, so prepare has to run before it.
 */
#include "DeviceDiscoveryAgentWorker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

DeviceDiscoveryAgentWorker::DeviceDiscoveryAgentWorker(QObject *parent)
    : QObject(parent)
{ }

void DeviceDiscoveryAgentWorker::prepare()
{
    QMutexLocker locker(&m_mutex);
    m_stopped = false;
}

void DeviceDiscoveryAgentWorker::stop()
{
    QMutexLocker locker(&m_mutex);
    m_stopped = true;
}

bool DeviceDiscoveryAgentWorker::isStopped()
{
    QMutexLocker locker(&m_mutex);
    return m_stopped;
}

void DeviceDiscoveryAgentWorker::start()
{
    while (!isStopped()) {
        emit scan();
        // Asking the thread to quit ends this wait at once.
        QEventLoop wait;
        QTimer::singleShot(m_refreshInterval, &wait, &QEventLoop::quit);
        wait.exec();
    }
    // An object can only be moved away by the thread it lives in, so the loop's own thread hands
    // the worker to the main thread as its last act.
    if (const QCoreApplication *application = QCoreApplication::instance())
        moveToThread(application->thread());
}
