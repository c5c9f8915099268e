/*
 * Implements the base object's constructor and the handover of objects to the QML engine.
 */
#include "CorvalaObject.h"

#include <QQmlEngine>

CorvalaObject::CorvalaObject(QObject *parent)
    : QObject(parent)
{ }

// The template overload ends here, because a non-template function wins for a plain QObject
// pointer. Null passes through.
QObject *CorvalaObject::setJavaScriptOwnership(QObject *object)
{
    if (object)
        QQmlEngine::setObjectOwnership(object, QQmlEngine::JavaScriptOwnership);
    return object;
}
