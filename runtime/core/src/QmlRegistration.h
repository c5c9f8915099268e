#pragma once

#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <qqml.h>

#include <type_traits>

// How the mapping module registers a type: major version 100, the minor version that introduced the name
// or added members to it (0 to 4), and for a later registration the revision equal to that minor version.
// Qt 5.15 lets the later registration of a name win under one URI and version: register an uncreatable
// twin of a singleton first and the singleton last.
class QmlRegistration
{
public:
    static constexpr int majorVersion = 100;
    static constexpr int latestMinorVersion = 4;

    // Makes every minor version importable, also one that no registered type has reached yet.
    static void module(const char *uri);

    // "The Terrik type <name> is not creatable"
    static QString notCreatableReason(const char *qmlName);

    template<typename T, int Revision = 0>
    static void creatable(const char *uri, int minor, const char *qmlName)
    {
        qmlRegisterType<T, Revision>(uri, majorVersion, minor, qmlName);
    }

    template<typename T, int Revision = 0>
    static void uncreatable(const char *uri, int minor, const char *qmlName)
    {
        qmlRegisterUncreatableType<T, Revision>(
            uri, majorVersion, minor, qmlName, notCreatableReason(qmlName));
    }

    // For gadgets such as QmlEnums, which QML reaches only for their enumerations.
    static void uncreatableMetaObject(
        const QMetaObject &metaObject, const char *uri, int minor, const char *qmlName);

    // A singleton served by singletonProvider<T>.
    template<typename T>
    static void singleton(const char *uri, int minor, const char *qmlName)
    {
        qmlRegisterSingletonType<T>(uri, majorVersion, minor, qmlName, &singletonProvider<T>);
    }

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

    // Known to the engine as a property type only, without a QML name.
    template<typename T>
    static void anonymous(const char *uri)
    {
        qmlRegisterAnonymousType<T>(uri, majorVersion);
    }

private:
    struct SingletonHolder
    {
        QPointer<QObject> object;
        QPointer<QQmlEngine> engine;
    };
};
