#include "NetworkingPlugin.h"

#include "AbstractSocket.h"
#include "NetworkAddress.h"
#include "NetworkConfiguration.h"
#include "NetworkHost.h"
#include "NetworkInterface.h"
#include "Networking.h"
#include "TcpSocket.h"
#include "TypeRegistration.h"
#include "UdpSocket.h"

#include <QDebug>
#include <QQmlEngine>
#include <qqml.h>

using namespace TypeRegistration;

QPointer<QObject> NetworkingPlugin::m_networking;

NetworkingPlugin::NetworkingPlugin(QObject *parent)
    : QQmlExtensionPlugin(parent)
{ }

void NetworkingPlugin::registerTypes(const char *uri)
{
    Q_ASSERT(QLatin1String(uri) == QLatin1String("Terrik.Corvala.Networking"));

    // The singleton and its uncreatable twin (which makes its enumerations reachable) share a name:
    // the later registration wins, so the twin goes first and the singleton last.
    qmlRegisterUncreatableType<Networking>(uri, 1, 0, "Networking", notCreatable("Networking"));
    qmlRegisterType<NetworkAddress>(uri, 1, 0, "NetworkAddress");
    qmlRegisterType<NetworkHost>(uri, 1, 0, "NetworkHost");
    qmlRegisterUncreatableType<NetworkInterface>(
        uri, 1, 0, "NetworkInterface", notCreatable("NetworkInterface"));
    qmlRegisterUncreatableType<NetworkConfiguration>(
        uri, 1, 0, "NetworkConfiguration", notCreatable("NetworkConfiguration"));
    qmlRegisterUncreatableType<AbstractSocket>(uri, 1, 0, "AbstractSocket", notCreatable("AbstractSocket"));
    qmlRegisterType<TcpSocket>(uri, 1, 0, "TcpSocket");
    qmlRegisterType<UdpSocket>(uri, 1, 0, "UdpSocket");
    qmlRegisterSingletonType<Networking>(uri, 1, 0, "Networking", &NetworkingPlugin::networkingProvider);
}

void NetworkingPlugin::initializeEngine(QQmlEngine *engine, const char *uri)
{
    Q_INIT_RESOURCE(CorvalaNetworkingPlugin_qmldir);
    QQmlExtensionPlugin::initializeEngine(engine, uri);
}

QObject *NetworkingPlugin::networkingProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
{
    Q_UNUSED(scriptEngine)
    qDebug() << Q_FUNC_INFO << m_networking.data();
    if (!m_networking) {
        m_networking = new Networking(engine);
        // Its engine deletes it; a second engine that is handed the same object must not.
        QQmlEngine::setObjectOwnership(m_networking, QQmlEngine::CppOwnership);
    }
    return m_networking;
}
