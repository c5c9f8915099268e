#include "PortalError.h"

#include "CorvalaError.h"

#include <QQmlEngine>

CorvalaError *PortalError::create(QObject *emitter, int code, const QString &message, const QString &details)
{
    QQmlEngine *engine = nullptr;
    for (QObject *object = emitter; object && !engine; object = object->parent())
        engine = qmlEngine(object);

    if (!engine)
        return new CorvalaError(code, message, details, emitter);

    auto error = new CorvalaError(code, message, details);
    // Wrapping it hands it to the collector, which deletes it (later, never during this emission)
    // once no script refers to it.
    QQmlEngine::setObjectOwnership(error, QQmlEngine::JavaScriptOwnership);
    engine->newQObject(error);
    return error;
}
