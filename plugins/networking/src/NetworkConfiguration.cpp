/*
 * Presents a QNetworkConfiguration to QML by forwarding reads to it and casting Qt's enums to the
 * ones declared for scripts. Nothing is cached here, so a read asks the wrapped configuration. The
 * connect timeout is the one value that can be written.
 */
#include "NetworkConfiguration.h"

#include <QQmlEngine>

// Silences deprecation warnings for the bearer classes down to the matching pop at the end.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

NetworkConfiguration::NetworkConfiguration(const QNetworkConfiguration &configuration, QObject *parent)
    : QObject(parent)
    , m_configuration(configuration)
{ }

NetworkConfiguration *NetworkConfiguration::fromConfiguration(
    const QNetworkConfiguration &configuration, QObject *parent)
{
    auto object = new NetworkConfiguration(configuration, parent);
    // Without this a parentless object made in C++ could outlive its last script reference; the
    // engine now collects it.
    QQmlEngine::setObjectOwnership(object, QQmlEngine::JavaScriptOwnership);
    return object;
}

bool NetworkConfiguration::isValid() const
{
    return m_configuration.isValid();
}

QString NetworkConfiguration::name() const
{
    return m_configuration.name();
}

QString NetworkConfiguration::identifier() const
{
    return m_configuration.identifier();
}

NetworkConfiguration::BearerType NetworkConfiguration::bearerType() const
{
    // This cast and the ones below hold only while the enums in the header keep Qt's numbers.
    return static_cast<BearerType>(m_configuration.bearerType());
}

NetworkConfiguration::BearerType NetworkConfiguration::bearerTypeFamily() const
{
    // The family groups related bearers: LTE, for example, reports Bearer4G.
    return static_cast<BearerType>(m_configuration.bearerTypeFamily());
}

QString NetworkConfiguration::bearerTypeName() const
{
    return m_configuration.bearerTypeName();
}

NetworkConfiguration::ConfigurationType NetworkConfiguration::configurationType() const
{
    return static_cast<ConfigurationType>(m_configuration.type());
}

NetworkConfiguration::Purpose NetworkConfiguration::purpose() const
{
    return static_cast<Purpose>(m_configuration.purpose());
}

bool NetworkConfiguration::isRoamingAvailable() const
{
    return m_configuration.isRoamingAvailable();
}

int NetworkConfiguration::state() const
{
    // An int, since scripts test it by bits: an active configuration is 14, and 14 & 6 is 6, so it
    // also counts as discovered.
    return static_cast<int>(m_configuration.state());
}

int NetworkConfiguration::connectTimeout() const
{
    return m_configuration.connectTimeout();
}

void NetworkConfiguration::setConnectTimeout(int timeout)
{
    if (timeout == m_configuration.connectTimeout())
        return;
    // Qt reports whether it took the value; a refused timeout emits nothing.
    if (m_configuration.setConnectTimeout(timeout))
        emit connectTimeoutChanged();
}

QT_WARNING_POP
