#pragma once

#include <QPointer>
#include <QQmlExtensionPlugin>

class QJSEngine;

// Entry of Terrik.Corvala.DevicesWin7: registers the module's types and makes its two singletons.
class DevicesPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit DevicesPlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;

    static QObject *singletonProvider(QQmlEngine *engine, QJSEngine *scriptEngine);
    static QObject *deviceSingletonProvider(QQmlEngine *engine, QJSEngine *scriptEngine);

private:
    // Children of the engine that asked first; guarded, so that a later engine gets a new object once
    // that engine and its singletons are gone.
    static QPointer<QObject> m_Singleton;
    static QPointer<QObject> m_deviceSingleton;
};
