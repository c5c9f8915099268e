#pragma once

#include <QPointer>
#include <QQmlExtensionPlugin>

class QJSEngine;
class QQmlEngine;

class PallforgePlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit PallforgePlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;

    static QObject *pallforgeProvider(QQmlEngine *engine, QJSEngine *scriptEngine);

private:
    static void installTranslators(QQmlEngine *engine);

    // The engine that asked first owns the object; later engines share it while it lives.
    static QPointer<QObject> m_pallforge;
};
