/*
 * Runs a device search on a second thread and presents it to QML as one object. The default
 * back-end stays on the agent's thread while a worker moves to the second one; a back-end passed
 * in has no worker and moves there itself, which is why start() and stop() branch on m_worker.
 * Settings and results are not kept here: the accessors pass through to the back-end, and its
 * signals are relayed. stop() does not wait for the thread, so start() and the destructor do.
 */
#include "DeviceDiscoveryAgent.h"

#include "DeviceDiscoveryAgentOther.h"
#include "DeviceDiscoveryAgentWorker.h"
#include "DeviceListModel.h"

#include <QQmlEngine>
#include <QThread>

// The worker has no parent because Qt refuses to move a child object to another thread; the
// destructor deletes it and the back-end.
DeviceDiscoveryAgent::DeviceDiscoveryAgent(QObject *parent)
    : QObject(parent)
    , m_backEnd(new DeviceDiscoveryAgentOther(nullptr))
    , m_worker(new DeviceDiscoveryAgentWorker(nullptr))
    , m_thread(new QThread(this))
{
    m_worker->setRefreshInterval(m_backEnd->refreshInterval());
    m_backEnd->setWorker(m_worker);

    connect(m_thread, &QThread::started, m_worker, &DeviceDiscoveryAgentWorker::start);
    connect(m_backEnd, &DeviceDiscoveryAgentInterface::stopDiscovery, m_worker,
        &DeviceDiscoveryAgentWorker::stop);
    relayBackEnd();
}

// Takes ownership of backEnd, which must have no parent, or the move in start() would fail.
DeviceDiscoveryAgent::DeviceDiscoveryAgent(DeviceDiscoveryAgentInterface *backEnd, QObject *parent)
    : QObject(parent)
    , m_backEnd(backEnd)
    , m_thread(new QThread(this))
{
    // Queued connections look up argument types by registered name, so Device* must be known
    // before a signal carrying it crosses threads.
    qRegisterMetaType<Device *>("Device*");
    // Direct: the back-end lives in the thread by then, and its start() loops there until stopped.
    connect(
        m_thread, &QThread::started, m_backEnd, &DeviceDiscoveryAgentInterface::start, Qt::DirectConnection);
    relayBackEnd();
}

void DeviceDiscoveryAgent::relayBackEnd()
{
    connect(m_backEnd, &DeviceDiscoveryAgentInterface::deviceDiscovered, this,
        &DeviceDiscoveryAgent::deviceDiscovered);
    connect(m_backEnd, &DeviceDiscoveryAgentInterface::discoverDevicesCompleted, this,
        &DeviceDiscoveryAgent::discoverDevicesCompleted);
    connect(
        m_backEnd, &DeviceDiscoveryAgentInterface::errorChanged, this, &DeviceDiscoveryAgent::errorChanged);
    connect(m_backEnd, &DeviceDiscoveryAgentInterface::runningChanged, this,
        &DeviceDiscoveryAgent::runningChanged);
    connect(m_backEnd, &DeviceDiscoveryAgentInterface::deviceFilterChanged, this,
        &DeviceDiscoveryAgent::deviceFilterChanged);
    connect(m_backEnd, &DeviceDiscoveryAgentInterface::sortCompareChanged, this,
        &DeviceDiscoveryAgent::sortCompareChanged);
    connect(m_backEnd, &DeviceDiscoveryAgentInterface::propertiesChanged, this,
        &DeviceDiscoveryAgent::propertiesChanged);
}

DeviceDiscoveryAgent::~DeviceDiscoveryAgent()
{
    stop();
    // Also when the back-end stopped on its own: the thread may still run its event loop.
    m_thread->quit();
    m_thread->wait();
    // Deleted only after wait(), when the thread can no longer be running code in either object.
    delete m_backEnd;
    delete m_worker;
}

void DeviceDiscoveryAgent::classBegin() { }

void DeviceDiscoveryAgent::componentComplete()
{
    // An agent created outside QML has no engine, and the back-end is then left without one.
    if (QQmlEngine *engine = qmlEngine(this)) {
        m_engine = engine;
        m_backEnd->setEngine(engine);
        DeviceDiscoveryAgentInterface::setSortEngine(engine);
    }
}

void DeviceDiscoveryAgent::start()
{
    if (!m_worker) {
        // Tracks the request, not isRunning(): a second start() is ignored until stop() has been
        // called.
        if (m_started)
            return;
        m_started = true;
        // The previous run's thread ends as soon as its loop has; the back-end is then back here.
        m_thread->quit();
        m_thread->wait();
        // Preparation runs on the agent's thread and so comes before the move; afterwards this
        // thread could not pull the back-end back itself.
        m_backEnd->prepareStart();
        m_backEnd->moveToThread(m_thread);
        m_thread->start(QThread::InheritPriority);
        return;
    }
    if (m_backEnd->isRunning())
        return;
    // A stop asks the thread to quit and ends its wait at once; let that finish so that the worker is
    // back on this thread and the thread can start again.
    m_thread->quit();
    m_thread->wait();
    m_worker->prepare();
    m_worker->moveToThread(m_thread);
    m_backEnd->start();
    m_thread->start(QThread::InheritPriority);
}

void DeviceDiscoveryAgent::stop()
{
    if (!m_worker) {
        if (!m_started)
            return;
        m_started = false;
        // Called directly from the agent's thread while start() may still be looping in the other
        // one, so a back-end's stop() has to allow for that.
        m_backEnd->stop();
        m_thread->quit();
        return;
    }
    if (!m_backEnd->isRunning())
        return;
    m_backEnd->stop();
    m_thread->quit();
}

int DeviceDiscoveryAgent::refreshInterval() const
{
    return m_backEnd->refreshInterval();
}

void DeviceDiscoveryAgent::setRefreshInterval(int refreshInterval)
{
    m_backEnd->setRefreshInterval(refreshInterval);
}

QJSValue DeviceDiscoveryAgent::deviceFilter() const
{
    return m_backEnd->deviceFilter();
}

void DeviceDiscoveryAgent::setDeviceFilter(const QJSValue &deviceFilter)
{
    m_backEnd->setDeviceFilter(deviceFilter);
}

QJSValue DeviceDiscoveryAgent::sortCompare() const
{
    return m_backEnd->sortCompare();
}

void DeviceDiscoveryAgent::setSortCompare(const QJSValue &sortCompare)
{
    m_backEnd->setSortCompare(sortCompare);
}

DeviceListModel *DeviceDiscoveryAgent::devices() const
{
    return m_backEnd->devices();
}

bool DeviceDiscoveryAgent::isRunning() const
{
    // Can differ from m_started: a back-end without a worker may have ended on its own while
    // m_started still waits for stop().
    return m_backEnd->isRunning();
}

QString DeviceDiscoveryAgent::error() const
{
    return m_backEnd->error();
}

QVariantMap DeviceDiscoveryAgent::properties() const
{
    return m_backEnd->properties();
}

void DeviceDiscoveryAgent::setProperties(const QVariantMap &properties)
{
    m_backEnd->setProperties(properties);
}

QVariant DeviceDiscoveryAgent::propertyValue(const QString &key) const
{
    return m_backEnd->propertyValue(key);
}

void DeviceDiscoveryAgent::setPropertyValue(const QString &key, const QVariant &value)
{
    m_backEnd->setPropertyValue(key, value);
}

int DeviceDiscoveryAgent::propertyValueInt(const QString &key, int defaultValue) const
{
    return m_backEnd->propertyValueInt(key, defaultValue);
}

bool DeviceDiscoveryAgent::propertyValueBool(const QString &key, bool defaultValue) const
{
    return m_backEnd->propertyValueBool(key, defaultValue);
}
