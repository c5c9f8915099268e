#pragma once

#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>

class Device;
class DeviceDiscoveryAgentInterface;
class DeviceDiscoveryAgentWorker;
class DeviceListModel;

class QThread;

// Finds devices: a thin QML face over a platform back-end, paced by a worker in a thread of its own.
class DeviceDiscoveryAgent : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    // Milliseconds between scan passes; a running search keeps the interval it started with.
    Q_PROPERTY(
        int refreshInterval READ refreshInterval WRITE setRefreshInterval NOTIFY refreshIntervalChanged)
    // Called with each device found; true or a non-zero number lists it.
    Q_PROPERTY(QJSValue deviceFilter READ deviceFilter WRITE setDeviceFilter NOTIFY deviceFilterChanged)
    // Called with two devices; true when the first comes first. The last one set on any agent orders
    // the device lists of all of them.
    Q_PROPERTY(QJSValue sortCompare READ sortCompare WRITE setSortCompare NOTIFY sortCompareChanged)
    Q_PROPERTY(DeviceListModel *devices READ devices NOTIFY devicesChanged)
    Q_PROPERTY(bool running READ isRunning NOTIFY runningChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QVariantMap properties READ properties WRITE setProperties NOTIFY propertiesChanged)

public:
    enum DeviceFilter { None = 0, Bluetooth = 1, SerialPort = 2, USB = 4 };
    Q_ENUM(DeviceFilter)

    explicit DeviceDiscoveryAgent(QObject *parent = nullptr);
    // Stops, waits for the worker thread and releases the back-end and the worker.
    ~DeviceDiscoveryAgent() override;

    void classBegin() override;
    void componentComplete() override;

    int refreshInterval() const;
    void setRefreshInterval(int refreshInterval);
    QJSValue deviceFilter() const;
    void setDeviceFilter(const QJSValue &deviceFilter);
    QJSValue sortCompare() const;
    void setSortCompare(const QJSValue &sortCompare);
    DeviceListModel *devices() const;
    bool isRunning() const;
    QString error() const;
    QVariantMap properties() const;
    void setProperties(const QVariantMap &properties);

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE QVariant propertyValue(const QString &key) const;
    Q_INVOKABLE void setPropertyValue(const QString &key, const QVariant &value);
    int propertyValueInt(const QString &key, int defaultValue) const;
    bool propertyValueBool(const QString &key, bool defaultValue) const;

    DeviceDiscoveryAgentInterface *backEnd() const { return m_backEnd; }

protected:
    // Over a back-end that runs its own loop on the agent's thread when started (no pacing worker):
    // start() moves it to the thread, whose start runs the back-end's start().
    DeviceDiscoveryAgent(DeviceDiscoveryAgentInterface *backEnd, QObject *parent);

signals:
    void devicesChanged();
    void deviceDiscovered(Device *device);
    void discoverDevicesCompleted();
    void deviceFilterChanged();
    void sortCompareChanged();
    void refreshIntervalChanged();
    void errorChanged();
    void runningChanged();
    void propertiesChanged();

private:
    void relayBackEnd();

    QPointer<QJSEngine> m_engine;
    DeviceDiscoveryAgentInterface *m_backEnd = nullptr;
    DeviceDiscoveryAgentWorker *m_worker = nullptr;
    QThread *m_thread = nullptr;
    // A back-end that loops by itself sets its running flag only once its thread runs.
    bool m_started = false;
};
