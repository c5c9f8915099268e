/*
 * Declares the plugin class whose two overrides register the module's QML types and then prepare
 * an importing engine.
 */
#pragma once

#include <QQmlExtensionPlugin>

// The QML module Terrik.Corvala.Sql.
class SqlPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit SqlPlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;
};
