#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>

class BiometricAuthenticator;

class AuthenticationPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit AuthenticationPlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;

    static QObject *biometricAuthenticatorProvider(QQmlEngine *engine, QJSEngine *scriptEngine);

private:
    // One object for every engine while it lives; made again for an engine that asks after it is gone.
    static QPointer<BiometricAuthenticator> m_BiometricAuthenticator;
};
