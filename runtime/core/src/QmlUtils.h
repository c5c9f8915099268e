#pragma once

#include "QmlRegistration.h"

#include <QPointer>
#include <QQmlEngine>

#include <type_traits>

class QmlImageProvider;

// Registration, per-process set-up and singleton providers of the mapping module.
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

    // The provider of a QML singleton of class T. Each engine gets an object of its own: QML deletes a
    // singleton with the engine that received it, so one object shared by several engines would dangle in
    // the others once the first is gone. The object has the engine as parent; a class constructed from the
    // engine and the script engine is made without parent. The holder is a guarded pointer, so an object
    // that is gone is made again for whichever engine asks next.
    template<typename T>
    static QObject *singletonProvider(QQmlEngine *engine, QJSEngine *scriptEngine)
    {
        static SingletonHolder holder;
        if (!holder.object || holder.engine != engine) {
            if constexpr (std::is_constructible<T, QQmlEngine *, QJSEngine *>::value)
                holder.object = new T(engine, scriptEngine);
            else
                holder.object = new T(engine);
            holder.engine = engine;
        }
        return holder.object;
    }

    template<typename T>
    static void registerSingleton(const char *uri, int minor, const char *qmlName)
    {
        QmlRegistration::singleton<T>(uri, minor, qmlName, &QmlUtils::singletonProvider<T>);
    }

    static QPointer<QmlImageProvider> m_ImageProvider;

private:
    struct SingletonHolder
    {
        QPointer<QObject> object;
        QPointer<QQmlEngine> engine;
    };

    static void registerEnumMetaTypes();
};
