#pragma once

#include <QQmlExtensionPlugin>

// Brings the mapping toolkit's controls and dialogs into a static iOS build.
class TerrikRuntimeToolkitPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit TerrikRuntimeToolkitPlugin(QObject *parent = nullptr);
    void registerTypes(const char *uri) override;
};
