/*
 * Declares the entry point through which the QML engine has the module's types registered.
 */
#pragma once

#include <QQmlExtensionPlugin>

class CorvalaDesktopPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit CorvalaDesktopPlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
};
