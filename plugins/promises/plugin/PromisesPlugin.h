#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>

class PromisesPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit PromisesPlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;

    static QObject *qptimerProvider(QQmlEngine *engine, QJSEngine *scriptEngine);

private:
    // QML deletes a singleton with its engine, so each engine gets its own timer, parented to it; the
    // guarded pointers let a gone timer be made again.
    static QPointer<QObject> m_timer;
    static QPointer<QQmlEngine> m_timerEngine;
};
