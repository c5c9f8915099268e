/*
 * Declares the QML extension plugin, which registers the module's type and prepares its resources
 * for an engine.
 */
#pragma once

#include <QQmlExtensionPlugin>

class LocalNotificationsPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit LocalNotificationsPlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;
};
