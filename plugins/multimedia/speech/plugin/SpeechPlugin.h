#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>

class SpeechPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit SpeechPlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;

    static QObject *singletonProvider(QQmlEngine *engine, QJSEngine *scriptEngine);

private:
    // QML deletes a singleton with its engine, so each engine gets its own, parented to it; the guarded
    // pointers let a gone object be made again.
    static QPointer<QObject> m_instance;
    static QPointer<QQmlEngine> m_instanceEngine;
};
