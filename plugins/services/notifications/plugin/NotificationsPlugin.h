#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>

class NotificationsPlugin : public QQmlExtensionPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)

public:
    explicit NotificationsPlugin(QObject *parent = nullptr);

    void registerTypes(const char *uri) override;
    void initializeEngine(QQmlEngine *engine, const char *uri) override;

    static QObject *vibrationProvider(QQmlEngine *engine, QJSEngine *scriptEngine);
    static QObject *hapticFeedbackProvider(QQmlEngine *engine, QJSEngine *scriptEngine);

private:
    // One object each for every engine while it lives; made again for an engine that asks after it is gone.
    static QPointer<QObject> m_Vibration;
    static QPointer<QObject> m_HapticFeedback;
};
