#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>

class PlatformPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit PlatformPlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;

    static QObject *statusBarProvider(QQmlEngine *engine, QJSEngine *scriptEngine);
    static QObject *platformProvider(QQmlEngine *engine, QJSEngine *scriptEngine);

private:
    // A singleton and the engine it was made for. QML deletes a singleton with its engine, so each
    // engine gets its own, parented to it; the guarded pointers let a gone object be made again.
    struct Singleton
    {
        QPointer<QObject> object;
        QPointer<QQmlEngine> engine;
    };

    template<typename T>
    static QObject *provide(Singleton &singleton, QQmlEngine *engine)
    {
        if (!singleton.object || singleton.engine != engine) {
            singleton.object = new T(engine);
            singleton.engine = engine;
        }
        return singleton.object;
    }

    static Singleton m_StatusBar;
    static Singleton m_Platform;
};
