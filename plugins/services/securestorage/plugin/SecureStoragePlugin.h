#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>

class SecureStorage;

class SecureStoragePlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit SecureStoragePlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;

    static QObject *cloudStorageProvider(QQmlEngine *engine, QJSEngine *scriptEngine);

private:
    // One object for every engine while it lives; made again for an engine that asks after it is gone.
    static QPointer<SecureStorage> m_SecureStorage;
};
