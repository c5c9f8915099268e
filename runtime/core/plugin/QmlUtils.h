#pragma once

#include <QPointer>
#include <QQmlEngine>

class QmlImageProvider;

// Registration and per-process set-up of the mapping module, above every area it registers.
class QmlUtils
{
public:
    // Registers the first part of the module's types under uri, then QmlUtils2's, then the enumerations'
    // meta-types.
    static void registerTypes(const char *uri);

    // Switches the module's logging categories off and loads the filter rules that turn some back on.
    static void initializeRuntimeLogging();

    // Makes the process's image provider when there is none, and gives the engine its own provider over it.
    static void initializeImageProvider(QQmlEngine *engine);

    static QPointer<QmlImageProvider> m_ImageProvider;

private:
    static void registerEnumMetaTypes();
};
