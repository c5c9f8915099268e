#pragma once

#include <QQmlExtensionPlugin>

// The QML module Qelvo.TerrikRuntime. Its types live in the TerrikRuntime library.
class TerrikRuntimePlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit TerrikRuntimePlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;

private:
    // Set by the first initializeEngine of the process, which alone sets up logging and the API information.
    static bool s_initialized;
};
