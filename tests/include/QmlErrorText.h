#pragma once

#include "QmlError.h"
#include "QmlObject.h"

#include <QString>
#include <memory>

// The message of an object's last error, empty without one (the object hands out a copy).
inline QString errorText(const QmlObject *object)
{
    const std::unique_ptr<QmlError> error(object->error());
    return error ? error->message() : QString();
}

inline QString errorText(const QmlObject &object)
{
    return errorText(&object);
}

// The message of a loadable object's load error, empty without one.
template<typename Loadable>
QString loadErrorText(const Loadable *object)
{
    const std::unique_ptr<QmlError> error(object->loadError());
    return error ? error->message() : QString();
}
