/*
 * Declares the plugin object through which a QML engine gets the module's types and its own setup.
 */
#pragma once

#include <QQmlExtensionPlugin>

// The QML module Terrik.Corvala.Positioning.
class PositioningPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit PositioningPlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;
};
