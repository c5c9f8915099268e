#pragma once

class QJSEngine;
class QObject;
class QQmlEngine;

// The QML types of Terrik.Corvala 1.0: the plugin registers them under its URI, and tests can register
// them under any URI without loading the plugin.
class CorvalaRegistration
{
public:
    CorvalaRegistration() = delete;

    static void registerTypes(const char *uri);
    // The Corvala singleton: one per requesting engine, with the engine as its parent.
    static QObject *corvalaProvider(QQmlEngine *engine, QJSEngine *scriptEngine);
};
