/*
 * Declares the QML extension plugin that registers the module's types and prepares an engine for
 * them; its static functions need no plugin object.
 */
#pragma once

#include <QQmlExtensionPlugin>

class QJSEngine;

class CorvalaPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit CorvalaPlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;

    static void initializeNetwork();
    static QObject *corvalaProvider(QQmlEngine *engine, QJSEngine *scriptEngine);
};
