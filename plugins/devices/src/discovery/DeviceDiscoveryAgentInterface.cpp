/*
 * Holds the state that a discovery back-end shares with its agent and runs the two script
 * callbacks, turning what a script returns into a verdict. The filter and its engine belong to one
 * instance, while the active comparator and its engine are shared by the whole process, so the
 * static callSortCompare can order a list without knowing its agent. Either callback may be a
 * plain value instead of a function, and is then taken as the answer itself.
 */
#include "DeviceDiscoveryAgentInterface.h"

#include "Device.h"

#include <QJSEngine>

namespace {

QJSValue g_sortCompare;
// Becomes null by itself when the engine is destroyed; callSortCompare tests it before calling
// into a script.
QPointer<QJSEngine> g_engine;

// A script object for the device that leaves its ownership alone: handing it to a callback must not
// let the collector take a device that the list still holds.
QJSValue wrapped(QJSEngine *engine, Device *device)
{
    return engine->toScriptValue(static_cast<QObject *>(device));
}

} // namespace

DeviceDiscoveryAgentInterface::DeviceDiscoveryAgentInterface(QObject *parent)
    : QObject(parent)
{ }

void DeviceDiscoveryAgentInterface::setDeviceFilter(const QJSValue &deviceFilter)
{
    // Functions are compared by identity, so a new function with the same text still counts as a
    // change.
    if (deviceFilter.strictlyEquals(m_deviceFilter))
        return;
    m_deviceFilter = deviceFilter;
    emit deviceFilterChanged();
}

void DeviceDiscoveryAgentInterface::setSortCompare(const QJSValue &sortCompare)
{
    if (sortCompare.strictlyEquals(m_sortCompare))
        return;
    m_sortCompare = sortCompare;
    g_sortCompare = sortCompare;
    emit sortCompareChanged();
}

void DeviceDiscoveryAgentInterface::setSortEngine(QJSEngine *engine)
{
    g_engine = engine;
}

void DeviceDiscoveryAgentInterface::setRefreshInterval(int refreshInterval)
{
    m_refreshInterval = refreshInterval;
    emit refreshIntervalChanged();
}

void DeviceDiscoveryAgentInterface::setProperties(const QVariantMap &properties)
{
    m_properties = properties;
    emit propertiesChanged();
}

QVariant DeviceDiscoveryAgentInterface::propertyValue(const QString &key) const
{
    return m_properties.value(key);
}

void DeviceDiscoveryAgentInterface::setPropertyValue(const QString &key, const QVariant &value)
{
    auto it = m_properties.find(key);
    // A missing key starts as an invalid value, so one comparison serves old and new keys. Setting
    // an invalid value on a new key therefore adds the key without a signal.
    if (it == m_properties.end())
        it = m_properties.insert(key, QVariant());
    if (*it == value)
        return;
    *it = value;
    emit propertiesChanged();
}

int DeviceDiscoveryAgentInterface::propertyValueInt(const QString &key, int defaultValue) const
{
    const auto it = m_properties.constFind(key);
    if (it == m_properties.constEnd())
        return defaultValue;
    bool ok = false;
    const int value = it->toInt(&ok);
    // A stored "12" gives 12; a stored "abc" does not convert and gives the default.
    return ok ? value : defaultValue;
}

bool DeviceDiscoveryAgentInterface::propertyValueBool(const QString &key, bool defaultValue) const
{
    const auto it = m_properties.constFind(key);
    // The default covers a missing key only. Stored text is converted: "false", "0" and empty text
    // are false, other text is true.
    return it == m_properties.constEnd() ? defaultValue : it->toBool();
}

QVariant DeviceDiscoveryAgentInterface::callDeviceFilter(Device *device) const
{
    QJSValue filter = m_deviceFilter;
    QJSValue value = filter;
    if (filter.isCallable()) {
        // Without an engine nothing may be called; no verdict.
        if (!m_engine)
            return QVariant();
        value = filter.call(QJSValueList { wrapped(m_engine, device) });
    }

    if (value.isNull())
        return QVariant();
    if (value.isBool())
        return value.toBool();
    if (value.isNumber())
        return value.toNumber() != 0;
    bool ok = false;
    // Other results count if they convert to a number: "2" accepts, "0" rejects, while undefined
    // or plain words give no verdict.
    const double number = value.toVariant().toDouble(&ok);
    return ok ? QVariant(number != 0) : QVariant();
}

bool DeviceDiscoveryAgentInterface::callSortCompare(Device *lhs, Device *rhs)
{
    QJSValue compare = g_sortCompare;
    QJSValue value = compare;
    if (compare.isCallable()) {
        if (!g_engine)
            return false;
        value = compare.call(QJSValueList { wrapped(g_engine, lhs), wrapped(g_engine, rhs) });
    }
    // Only a boolean true puts lhs first. A comparator that returns a difference such as -1
    // changes nothing.
    return value.isBool() && value.toBool();
}

void DeviceDiscoveryAgentInterface::setWorker(DeviceDiscoveryAgentWorker *worker)
{
    m_worker = worker;
}
