#pragma once

#include <QMutex>
#include <QObject>

// Paces a discovery from the agent's thread: asks for a scan, waits the refresh interval, and again,
// until stopped.
class DeviceDiscoveryAgentWorker : public QObject
{
    Q_OBJECT

public:
    explicit DeviceDiscoveryAgentWorker(QObject *parent = nullptr);

    int refreshInterval() const { return m_refreshInterval; }
    void setRefreshInterval(int refreshInterval) { m_refreshInterval = refreshInterval; }

    // Clears the stop flag before the thread starts, so that a stop that comes before the loop
    // begins still ends it.
    void prepare();

signals:
    void scan();

public slots:
    void start();
    void stop();

private:
    bool isStopped();

    int m_refreshInterval = 1000;
    bool m_stopped = false;
    QMutex m_mutex;
};
