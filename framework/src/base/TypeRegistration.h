#pragma once

#include <QMetaType>
#include <QString>
#include <qqml.h>

// How the Corvala modules register their QML types: at version 1.0, and with one message for a type
// that QML cannot create.
namespace TypeRegistration {

constexpr int kMajor = 1;
constexpr int kMinor = 0;

inline QString notCreatable(const char *qmlName)
{
    return QStringLiteral("The Terrik type %1 is not creatable").arg(QLatin1String(qmlName));
}

template<typename T>
void registerUncreatable(const char *uri, const char *qmlName)
{
    qmlRegisterUncreatableType<T>(uri, kMajor, kMinor, qmlName, notCreatable(qmlName));
}

template<typename T>
void registerCreatable(const char *uri, const char *qmlName)
{
    qmlRegisterType<T>(uri, kMajor, kMinor, qmlName);
}

// A value type keeps the registration another module may have made first.
template<typename T>
void registerValueType(const char *typeName)
{
    if (QMetaType::type(typeName) == QMetaType::UnknownType)
        qRegisterMetaType<T>(typeName);
}

} // namespace TypeRegistration
