#pragma once

#include <QPointer>
#include <QQmlExtensionPlugin>

class QJSEngine;
class QQmlEngine;

class NetworkingPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit NetworkingPlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;

    static QObject *networkingProvider(QQmlEngine *engine, QJSEngine *scriptEngine);

private:
    // One object for the process, living as long as the engine it was made for. Guarded, so that an
    // engine asking after that one is gone gets a new object instead of a destroyed one.
    static QPointer<QObject> m_networking;
};
