#pragma once

#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>

class Device;
class DeviceDiscoveryAgentWorker;
class DeviceListModel;

// What every discovery back-end shares: the running flag, the script filter and comparator with the
// engine that calls them, the refresh interval and a free-form properties map.
class DeviceDiscoveryAgentInterface : public QObject
{
    Q_OBJECT

    Q_PROPERTY(DeviceListModel *devices READ devices NOTIFY devicesChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    explicit DeviceDiscoveryAgentInterface(QObject *parent = nullptr);

    bool isRunning() const { return m_running; }

    QJSEngine *engine() const { return m_engine; }
    void setEngine(QJSEngine *engine) { m_engine = engine; }
    DeviceDiscoveryAgentWorker *worker() const { return m_worker; }

    QJSValue deviceFilter() const { return m_deviceFilter; }
    void setDeviceFilter(const QJSValue &deviceFilter);
    QJSValue sortCompare() const { return m_sortCompare; }
    // The comparator last set on any agent orders the device lists of all of them.
    void setSortCompare(const QJSValue &sortCompare);

    int refreshInterval() const { return m_refreshInterval; }
    // Emits `refreshIntervalChanged` every time.
    void setRefreshInterval(int refreshInterval);

    QVariantMap properties() const { return m_properties; }
    // Emits `propertiesChanged` every time.
    void setProperties(const QVariantMap &properties);
    Q_INVOKABLE QVariant propertyValue(const QString &key) const;
    Q_INVOKABLE void setPropertyValue(const QString &key, const QVariant &value);
    int propertyValueInt(const QString &key, int defaultValue) const;
    bool propertyValueBool(const QString &key, bool defaultValue) const;

    // The filter's verdict on a device: true or false, or an invalid value for no verdict.
    QVariant callDeviceFilter(Device *device) const;
    // Whether `lhs` comes before `rhs` by the comparator last set on any agent.
    static bool callSortCompare(Device *lhs, Device *rhs);
    // The engine of the agent whose component completed last.
    static void setSortEngine(QJSEngine *engine);

    virtual DeviceListModel *devices() = 0;
    virtual QString error() const = 0;
    virtual void setWorker(DeviceDiscoveryAgentWorker *worker);
    // Called on the agent's thread before a back-end that loops by itself is started on its own
    // thread: a stop that comes before the loop begins must still end it.
    virtual void prepareStart() { }

signals:
    void deviceDiscovered(Device *device);
    void discoverDevicesCompleted();
    void errorChanged();
    void devicesChanged();
    void deviceFilterChanged();
    void refreshIntervalChanged();
    void runningChanged();
    void stopDiscovery();
    void clearList();
    void removeItem(const QString &name);
    void sortCompareChanged();
    void propertiesChanged();

public slots:
    virtual void stop() = 0;
    virtual void start() = 0;

protected:
    bool m_running = false;

private:
    QPointer<QJSEngine> m_engine;
    DeviceDiscoveryAgentWorker *m_worker = nullptr;
    QJSValue m_sortCompare;
    QJSValue m_deviceFilter;
    int m_refreshInterval = 1000;
    QVariantMap m_properties;
};
