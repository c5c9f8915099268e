/*
 * The class the QML engine loads as the module's plugin: it calls registerTypes() first, then
 * initializeEngine().
 */
#pragma once

#include <QQmlExtensionPlugin>

class InterAppCommunicationPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit InterAppCommunicationPlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;
};
